/*
 * Prices ASCII text in mouse clicks on the panel and checks the price by firing those clicks.
 * AsciiClicks reads a map from character to click off the panel's controls; AsciiReplayer builds
 * it once and refuses a panel whose map has a gap. Enter then walks a text, counts each ASCII
 * character beside its on-screen keyboard cost and fires the sampled lines. Mode changes are fired
 * on the lines left out too, so the panel's mode stays in step with Enter's own flag. Tallies add
 * up with += and AsciiReport tabulates them.
 */
#include "clicks/ascii.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "grid/grid_tables.h"
#include "grid/state.h"

namespace ziziz::bench {

// The last range takes what the tests before it left: 0x21 to 0x7E are 94 characters, less 52
// letters and 10 digits gives the 32 marks. Control characters, 0x7F and the code points beyond it
// give nullopt.
std::optional<AsciiClass> ClassifyAscii(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return AsciiClass::Letter;
  if (c >= '0' && c <= '9') return AsciiClass::Digit;
  if (c == ' ') return AsciiClass::Space;
  if (c > 0x20 && c < 0x7F) return AsciiClass::Punctuation;
  return std::nullopt;
}

int KeyboardClicks(char32_t c) {
  if (c >= 'A' && c <= 'Z') return 2;
  static const std::string shifted = "!@#$%^&*()_+{}|:\"<>?~";
  // The range test has to come before the cast: U+0121 cut down to a char would be 0x21, the '!',
  // and count as shifted.
  return c < 0x80 && shifted.find(static_cast<char>(c)) != std::string::npos ? 2 : 1;
}

std::map<char, BoardClick> AsciiClicks(Panel& panel) {
  std::map<char, BoardClick> map;
  auto add = [&](const std::string& symbol, BoardClick click) {
    // The first click offered for a character stays, so the order of the add calls decides which
    // control wins. An empty caption part is dropped here.
    if (symbol.size() == 1) map.try_emplace(symbol[0], std::move(click));
  };
  // First, as they need no mode: the symbol keys of the silver board, in creation order (the first "-_" wins), and its background.
  for (const auto& control : panel.form.Controls()) {
    const ControlDesign& d = control->Design();
    if (d.parent != "Panel48" || d.events.empty() || d.events.front().handler != "Panel17MouseDown") continue;
    if (d.text.size() != 2) continue;
    add(d.text.substr(0, 1), {d.name, MouseButton::Left, false});
    add(d.text.substr(1, 1), {d.name, MouseButton::Right, false});
  }
  add(" ", {"Panel48", MouseButton::Left, false});
  // The letters: grid keys in English mode: the caption shows what the left and the right button enter.
  for (int i = 0; i < role::kKeyCount; ++i) {
    const std::string caption = grid::EnglishKeyCaption(i);
    const std::string& key = grid::StateOf(panel).KeyLabels[static_cast<std::size_t>(i)]->Name();
    add(caption.substr(0, 1), {key, MouseButton::Left, true});
    // A caption "ab" gives a to the left button and b to the right. A caption of one letter is
    // offered twice, and the left click stays because it came first.
    add(caption.size() > 1 ? caption.substr(1, 1) : caption.substr(0, 1), {key, MouseButton::Right, true});
  }
  return map;
}

AsciiTally& AsciiTally::operator+=(const AsciiTally& o) {
  for (int k = 0; k < kAsciiClassCount; ++k) {
    count[k] += o.count[k];
    clicks[k] += o.clicks[k];
    keyboard[k] += o.keyboard[k];
  }
  switches += o.switches;
  mismatches += o.mismatches;
  replayed += o.replayed;
  return *this;
}

long long AsciiTally::Count() const { return count[0] + count[1] + count[2] + count[3]; }

double AsciiTally::PanelPerChar() const {
  const long long n = Count();
  // Ten characters in 10 clicks with 2 switches cost (10 + 1 * 2) / 10 = 1.20. An empty tally
  // gives 0 instead of a division by zero.
  return n ? double(clicks[0] + clicks[1] + clicks[2] + clicks[3] + kClicksPerSwitch * switches) / double(n) : 0;
}

double AsciiTally::KeyboardPerChar() const {
  const long long n = Count();
  return n ? double(keyboard[0] + keyboard[1] + keyboard[2] + keyboard[3]) / double(n) : 0;
}

AsciiReplayer::AsciiReplayer(PanelRig& rig) : rig_(rig), clicks_(AsciiClicks(rig.panel())) {
  // The range 0x20 to 0x7E is just what ClassifyAscii accepts, so the at() in Enter finds an entry
  // for each character that gets that far.
  for (char32_t c = 0x20; c < 0x7F; ++c)
    if (!clicks_.count(static_cast<char>(c)))
      throw std::runtime_error(std::string("the panel has no click for '") + static_cast<char>(c) + "'");
}

void AsciiReplayer::Fire(const std::string& control, EventKind event, MouseButton button) {
  EventArgs args;
  args.button = button;
  rig_.panel().Fire(control, event, args);
  rig_.desktop().ClearLog();  // the record of calls is not read here and would only grow
}

// A click on "英" or "中": the button checks itself as it takes the click, then its click action runs.
void AsciiReplayer::SetEnglish(bool english) {
  Fire(english ? "RadioButton2" : "RadioButton1", EventKind::Click);
}

AsciiTally AsciiReplayer::Enter(const std::string& utf8Text, const ReplayOptions& options) {
  AsciiTally t;
  const int every = std::max(1, options.sampleEvery);
  bool english = false;
  bool fire = lineIndex_++ % every == 0;
  for (char32_t c : DecodeUtf8(utf8Text)) {
    if (c == '\n') fire = lineIndex_++ % every == 0;
    if (Classify(c) != CharClass::Other) {
      // A space between letters leaves the mode alone, so a hanzi, "a b" and another hanzi make
      // two switches: one before a, one before the second hanzi.
      if (english) {
        ++t.switches;
        SetEnglish(false);
        english = false;
      }
      continue;
    }
    const std::optional<AsciiClass> kind = ClassifyAscii(c);
    if (!kind) continue;
    const int k = static_cast<int>(*kind);
    const BoardClick& click = clicks_.at(static_cast<char>(c));
    if (click.english && !english) {
      ++t.switches;
      SetEnglish(true);
      english = true;
    }
    ++t.count[k];
    ++t.clicks[k];
    t.keyboard[k] += KeyboardClicks(c);
    if (!fire) continue;
    const std::size_t errors = rig_.ErrorCount();
    Fire(click.control, EventKind::MouseDown, click.button);
    ++t.replayed;
    // TakeEntered comes first in the test and empties the editor, so the next character is
    // compared alone even after a mismatch.
    if (rig_.TakeEntered() != std::string(1, static_cast<char>(c)) || rig_.ErrorCount() != errors) ++t.mismatches;
  }
  if (english) SetEnglish(false);  // the next text starts in Chinese; its switch is not this text's
  rig_.BackToTop();
  rig_.TakeEntered();
  return t;
}

namespace {

std::string Fixed(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

double Per(long long a, long long b) { return b ? double(a) / double(b) : 0.0; }

}  // namespace

std::string AsciiReport(const std::vector<NamedAsciiTally>& texts) {
  AsciiTally all;
  for (const auto& t : texts) all += t.tally;
  std::vector<NamedAsciiTally> rows = texts;
  rows.push_back({"**all**", all});
  const int L = 0, D = 1, P = 2, S = 3;

  std::ostringstream o;
  o << "ASCII replay: " << all.replayed << " characters entered by firing their clicks; " << all.mismatches
    << " did not enter their character.\n\n";
  o << "| text | ASCII characters | panel | keyboard | panel / keyboard | letters | panel, switches included | "
       "keyboard | digits | panel | keyboard | punctuation | panel | keyboard | spaces | panel | keyboard | "
       "switches |\n";
  o << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [name, t] : rows) {
    const double panel = t.PanelPerChar(), keyboard = t.KeyboardPerChar();
    // Switches are charged to the letters alone: 50 letters in 50 clicks with 10 switches show 60
    // / 50 = 1.20 in their column.
    o << "| " << name << " | " << t.Count() << " | " << Fixed(panel) << " | " << Fixed(keyboard) << " | "
      << Fixed(keyboard ? panel / keyboard : 0) << " | " << t.count[L] << " | "
      << Fixed(Per(t.clicks[L] + kClicksPerSwitch * t.switches, t.count[L])) << " | " << Fixed(Per(t.keyboard[L], t.count[L])) << " | "
      << t.count[D] << " | " << Fixed(Per(t.clicks[D], t.count[D])) << " | " << Fixed(Per(t.keyboard[D], t.count[D]))
      << " | " << t.count[P] << " | " << Fixed(Per(t.clicks[P], t.count[P])) << " | "
      << Fixed(Per(t.keyboard[P], t.count[P])) << " | " << t.count[S] << " | " << Fixed(Per(t.clicks[S], t.count[S]))
      << " | " << Fixed(Per(t.keyboard[S], t.count[S])) << " | " << t.switches << " |\n";
  }
  return o.str();
}

}  // namespace ziziz::bench
