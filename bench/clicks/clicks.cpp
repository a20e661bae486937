/*
 * Enters Chinese text into a panel running on an in-memory desktop and counts the clicks it takes.
 * PanelRig starts the panel on a copy of its data folder, with TargetEditor catching what the
 * panel types. ExploreFromTop comes before any replay: it fires click sequences and yields the
 * route of each text it could enter. Replayer::Enter splits a text into Chinese runs and either
 * presses routes one by one or gathers a Piece, which EnterWithPhrases or EnterPredicted enters,
 * counts and empties. The tallies are then summed and printed by the report functions.
 */
#include "shell/handlers.h"
#include "clicks/clicks.h"

#include <iconv.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "access/scanning.h"
#include "clicks/phrases.h"
#include "grid/grid_tables.h"
#include "layout/roles.h"
#include "library/association.h"
#include "library/prediction.h"
#include "output/commit.h"
#include "output/deliver.h"
#include "output/state.h"
#include "output/traditional.h"
#include "shell/startup.h"
#include "text/gbk.h"
#include "grid/state.h"
#include "traditional/table.h"

namespace ziziz::bench {

// ---- Text -------------------------------------------------------------------------------

CharClass Classify(char32_t c) {
  // Only these three blocks count as hanzi. A code point above 0xFFFF falls through to Other, so
  // it ends a run and takes no part in the hanzi counts.
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF))
    return CharClass::Hanzi;
  // CJK symbols and punctuation (、。《》「」【】…), full-width forms (，！？：；（）％),
  // and the general punctuation a Chinese text uses (“”‘’ — … ·).
  // Full-width digits and Latin letters are not punctuation.
  const bool fullWidthLetterOrDigit =
      (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
  // The range starts at 0x3001, so the ideographic space 0x3000 is Other and splits a run as an
  // ASCII space does.
  if ((c >= 0x3001 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E && !fullWidthLetterOrDigit) ||
      (c >= 0xFFE0 && c <= 0xFFE6) ||
      c == 0x2014 || c == 0x2015 || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D || c == 0x2026 ||
      c == 0x00B7)
    return CharClass::Punctuation;
  return CharClass::Other;
}

// Malformed input is dropped byte by byte, with no replacement character and no exception.
// Positions in the result are therefore characters, and can't be mapped back to bytes of the
// input.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the number of bytes that follow: 0xE4 >> 4 is 14, so
    // two more. A continuation byte met here matches none of the patterns and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is skipped: with two more bytes wanted at i = 1 of
    // 3, 1 + 2 >= 3. A single byte gets a limit one higher, or the last ASCII character would be
    // lost.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      ++i;
      continue;
    }
    // The mask keeps the payload of the first byte, 0x0F for a sequence of three. E4 B8 AD runs 4,
    // then 0x138, then 0x4E2D.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t >> 6) != 2) {
        ok = false;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    if (!ok) {
      // Only the first byte is given up: the byte that broke the sequence may itself start a
      // character and is read again.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: 0x4E2D splits into 4, 0x38 and 0x2D and becomes E4 B8 AD.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// An empty result means that GBK has no such character; Enter and CheckForms rely on that.
// Failures are cached as well, so a character is converted once. The cache and the converter are
// statics without a lock, so calls have to come from one thread at a time.
std::string ToGbk(char32_t c) {
  static std::unordered_map<char32_t, std::string> cache;
  if (auto it = cache.find(c); it != cache.end()) return it->second;
  static iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no GBK");
  std::string in = EncodeUtf8(c);
  char out[8];
  char* inp = in.data();
  char* outp = out;
  std::size_t inLeft = in.size(), outLeft = sizeof out;
  // The converter is shared by successive calls; this puts it back to its initial state, whatever
  // the call before left behind.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string result;
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
    result.assign(out, static_cast<std::size_t>(outp - out));
  return cache[c] = result;
}

// Converts all or nothing: one bad byte gives an empty string, which CheckForms then sees as a
// wrong length.
std::u32string DecodeGbk(const std::string& gbk) {
  static iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no GBK");
  std::string in = gbk;
  // A hanzi grows from two bytes to three, so twice the input leaves room: 4 bytes in, 6 out, 12
  // provided. The spare part is cut off after the conversion.
  std::string out(gbk.size() * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return {};
  out.resize(out.size() - outLeft);
  return DecodeUtf8(out);
}

namespace {
// A run of ChineseRuns and where it starts in the text, in characters.
struct RunAt {
  // Counted in characters of the decoded text, so that Enter can find the gap before a run and the
  // matching place in a reference text.
  std::size_t at;
  std::u32string text;
};
std::vector<RunAt> ChineseRunsAt(const std::u32string& text) {
  std::vector<RunAt> runs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Classify(text[i]) == CharClass::Other) continue;
    // A new run starts when the last one does not end right before i. In "a中文b国" the first run
    // starts at 1 and ends at 3; at i = 4 that no longer fits, so 国 opens a second run.
    if (runs.empty() || runs.back().at + runs.back().text.size() != i) runs.push_back({i, {}});
    runs.back().text.push_back(text[i]);
  }
  return runs;
}
}  // namespace

std::vector<std::u32string> ChineseRuns(const std::u32string& text) {
  std::vector<std::u32string> runs;
  for (RunAt& run : ChineseRunsAt(text)) runs.push_back(std::move(run.text));
  return runs;
}

// ---- The panel --------------------------------------------------------------------------

std::string Describe(const Clicks& clicks) {
  std::string out;
  for (const Click& c : clicks) {
    if (!out.empty()) out += ' ';
    out += c.button == MouseButton::Left ? 'L' : 'R';
    out += grid::kKeyOrder[static_cast<std::size_t>(c.key)];
  }
  return out;
}

// The editor of another program: it takes a paste (Ctrl+V) and a Backspace, as a text
// editor does, and passes every key event on to the desktop's own record.
class PanelRig::TargetEditor final : public KeyInput {
 public:
  explicit TargetEditor(MemoryDesktop& memory) : memory_(memory) {}

  // Only presses act on the text. Releases matter for Ctrl alone, as they decide whether a later V
  // is a paste. Each event is passed to the desktop first, so its record is complete whatever the
  // editor does with it.
  bool SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override {
    memory_.SendKeyEvent(virtualKey, scanCode, flags);
    const bool press = (flags & win::KEYEVENTF_KEYUP) == 0;
    if (virtualKey == output::key::Ctrl) {
      ctrlDown_ = press;
      return true;
    }
    if (!press) return true;
    if (virtualKey == output::key::V && ctrlDown_) {
      text_ += memory_.ClipboardText().value_or("");
    } else if (virtualKey == output::key::Backspace && !text_.empty()) {
      // One character back: two bytes for a GBK character, one for ASCII.
      std::size_t at = 0, last = 0;
      // The walk has to start at the front, since the second byte of a GBK character may look like
      // a first byte or like ASCII. With "a中", three bytes, last goes 0, 1 and the erase leaves
      // "a".
      while (at < text_.size()) {
        last = at;
        at += text::IsLeadByte(text_[at]) ? 2 : 1;
      }
      text_.erase(last);
    }
    return true;
  }
  // Typed characters go in as they are.
  Typed TypeText(const std::string& text) override {
    text_ += text;
    return memory_.TypeText(text);
  }

  // Hands over the text and leaves the editor empty, so each call returns only what came in since
  // the one before. Checks that compare a single entry depend on that.
  std::string Take() { return std::exchange(text_, {}); }
  const std::string& Text() const { return text_; }

 private:
  MemoryDesktop& memory_;
  bool ctrlDown_ = false;
  std::string text_;
};

namespace {
// "l1" .. "l27" (built in two steps: GCC 12 warns wrongly on "l" + std::to_string at -O2).
std::string KeyName(int key) {
  std::string name = "l";
  name += std::to_string(key + 1);
  return name;
}
}  // namespace

namespace {
// Gives each rig a folder of its own, so what the panel writes there does not reach the source
// data. mkdtemp puts the real name into the pattern in place, which is why the string is returned
// after the call.
std::string CopyToTemp(const std::string& dataDir) {
  std::string pattern = (std::filesystem::temp_directory_path() / "ziziz-clicks-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  std::filesystem::copy(dataDir, pattern, std::filesystem::copy_options::recursive);
  return pattern;
}
}  // namespace

std::size_t PhraseCount(Panel& panel) { return library::Phrases(panel) ? library::Phrases(panel)->table.LiveCount() : 0; }

PanelRig::PanelRig(const std::string& dataDir)
    : workDir_(CopyToTemp(dataDir)), memory_(workDir_), editor_(std::make_unique<TargetEditor>(memory_)) {
  MemoryDesktop& m = memory_;
  // The third place, the key input, is the editor; it forwards to the memory desktop but keeps the
  // text that arrives. The editor therefore has to exist before the desktop, and the desktop
  // before the panel.
  desktop_ = std::make_unique<Desktop>(Desktop{m, m, *editor_, m, m, m, m, m.files(), m});
  panel_ = std::make_unique<Panel>(*desktop_, shell::AllHandlers());
  shell::StartProcess(*panel_);
  if (!m.Errors().empty() || m.MainFormClosed()) {
    // The message is composed before the clean-up. A constructor that throws gets no destructor
    // call, so the panel and the temporary folder are disposed of here by hand, in the order the
    // destructor uses.
    const std::string why = m.Errors().empty() ? "the panel closed at start in " + dataDir
                                               : "the panel did not start in " + dataDir + ": " + m.Errors()[0];
    panel_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(workDir_, ignored);
    throw std::runtime_error(why);
  }
  // A text editor the user clicked into, as the mouse hook announces it.
  const WindowHandle target = m.AddWindow("Notepad", "target");
  m.AddWindow("Edit", "", target);
  m.window(m.FormWindow("mipForm2")).caption = text::Decimal(target);
  m.ClearLog();
  // The figures of the grid and of the phrase rows in the table's order: nothing learnt reorders them.
  library::SetLearning(*panel_, false);
}

// The panel goes first, while its folder still exists. Errors in removing the folder are
// swallowed, because a destructor must not throw.
PanelRig::~PanelRig() {
  panel_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(workDir_, ignored);
}

// Fires a mouse-down, with the button telling a choice on the key from a descent. Key indices
// count from 0 and control names from 1, so key 4 is "l5".
void PanelRig::Press(const Click& click) {
  EventArgs args;
  args.button = click.button;
  panel_->Fire(KeyName(click.key), EventKind::MouseDown, args);
  memory_.ClearLog();  // the record of calls is not read here and would only grow
}

void PanelRig::BackToTop() {
  panel_->Fire("Label5", EventKind::MouseDown);
  memory_.ClearLog();
}

bool PanelRig::AtTopLevel() {
  // Level 0 alone does not settle it: each key must also show its own pinyin caption again and
  // have an empty tip label.
  if (grid::StateOf((*panel_)).Level != 0) return false;
  for (int i = 0; i < role::kKeyCount; ++i)
    if (grid::StateOf((*panel_)).KeyLabels[i]->Text() != grid::StateOf((*panel_)).PinyinKeyCaptions[i] || !grid::StateOf((*panel_)).TipLabels[i]->Text().empty()) return false;
  return true;
}

std::string PanelRig::TakeEntered() { return editor_->Take(); }
const std::string& PanelRig::Entered() const { return editor_->Text(); }

// The box is clicked only if it is not yet in the wanted state, as a click would turn it over. The
// result is the state the output code reports afterwards, so a caller can tell if the change did
// not take.
bool PanelRig::SetTraditional(bool on) {
  // A click on the box turns it over, then runs its click action.
  if (panel_->form["CheckBox3"].Checked() != on) panel_->Fire("CheckBox3", EventKind::Click);
  memory_.ClearLog();
  return output::TraditionalOn(*panel_);
}

void PanelRig::EnterBar() {
  EventArgs args;
  args.button = MouseButton::Left;
  panel_->Fire("Panel61", EventKind::MouseDown, args);
  memory_.ClearLog();
}

// The parameter last must be the final character of gbk; Enter keeps both while it collects the
// text between runs, and does not call this with an empty text.
void PanelRig::DeliverAside(const std::string& gbk, const std::string& last) {
  // As the English keys and the symbol boards deliver: the phrase grid follows the last character
  // (what is pending in the association is left as it was: the tool does not model the switch to
  // English and back).
  library::SetLastCharacter(*panel_, last);
  panel_->outbox.BeginDelivery();
  output::CommitText(*panel_, gbk);
  memory_.ClearLog();
}

// ---- Routes -----------------------------------------------------------------------------

namespace {

constexpr Click L(int key) { return {key, MouseButton::Left}; }
constexpr Click R(int key) { return {key, MouseButton::Right}; }

// Fires clicks from the top level. Returns the text entered by the last click when the
// clicks before it entered nothing and reached the expected levels; "" otherwise.
struct Outcome {
  bool reached = false;  // every right click but a committing one descended one level
  std::string entered;
  bool atTop = false;
};

// Starts from a known state by going to the top and emptying the editor, so whatever an earlier
// sequence left open does not matter. On an early return reached stays false and entered empty.
Outcome FireFromTop(PanelRig& rig, const Clicks& clicks) {
  rig.BackToTop();
  rig.TakeEntered();
  Outcome out;
  for (std::size_t i = 0; i < clicks.size(); ++i) {
    // After click i the level must be i + 1: in a sequence of three, level 1 after the first and
    // level 2 after the second. The last click is free to enter text.
    rig.Press(clicks[i]);
    const std::string entered = rig.TakeEntered();
    if (i + 1 < clicks.size()) {
      // A right click on the way down: it must open the next level and enter nothing.
      if (!entered.empty() || grid::StateOf(rig.panel()).Level != static_cast<int>(i) + 1) return out;
    } else {
      out.entered = entered;
    }
  }
  out.reached = true;
  out.atTop = rig.AtTopLevel();
  return out;
}

}  // namespace

// Finds the routes by trial, not from the panel's tables: one left click, then a descent and a
// left click, then two descents and either button. The map is keyed by the GBK text that arrived,
// and routes have one to three clicks, which is what lets the replay use the length less one as a
// path index.
RouteMap ExploreFromTop(PanelRig& rig) {
  RouteMap map;
  auto offer = [&](const Clicks& clicks) -> Outcome {
    ++map.sequencesFired;
    Outcome o = FireFromTop(rig, clicks);
    // Only a sequence that enters something and ends at the top becomes a route, since the replay
    // presses routes one after the other without going back in between. Those that enter text but
    // stay elsewhere are just counted.
    if (!o.reached || o.entered.empty()) return o;
    if (!o.atTop) {
      ++map.leftAwayFromTop;
      return o;
    }
    // The first route for a text stays unless a strictly shorter one turns up.
    auto [it, fresh] = map.routes.try_emplace(o.entered, clicks);
    if (!fresh && it->second.size() > clicks.size()) it->second = clicks;
    return o;
  };
  // Shorter sequences first, so that a tie keeps the shorter and earlier one.
  for (int k = 0; k < role::kKeyCount; ++k) offer({L(k)});
  // Right clicks that open the next level (a missing level file leaves the level as it was).
  auto opens = [&](const Clicks& clicks) {
    ++map.sequencesFired;
    const Outcome o = FireFromTop(rig, clicks);
    // The level is tested here as well, because FireFromTop checks it only for clicks before the
    // last. For a single right click, reached is true even when nothing opened.
    return o.reached && o.entered.empty() && grid::StateOf(rig.panel()).Level == static_cast<int>(clicks.size());
  };
  std::vector<int> level1;
  for (int k = 0; k < role::kKeyCount; ++k)
    if (opens({R(k)})) level1.push_back(k);
  for (int a : level1)
    for (int k = 0; k < role::kKeyCount; ++k) offer({R(a), L(k)});
  for (int a : level1)
    for (int b = 0; b < role::kKeyCount; ++b) {
      // A pair that opens nothing is dropped at once, which saves the sequences of three below it.
      // At the second level both buttons can enter text, so both are offered.
      if (!opens({R(a), R(b)})) continue;
      for (int k = 0; k < role::kKeyCount; ++k) {
        offer({R(a), R(b), L(k)});
        offer({R(a), R(b), R(k)});
      }
    }
  rig.BackToTop();
  return map;
}

// ---- Yardsticks -------------------------------------------------------------------------

Yardsticks Yardsticks::Load(const std::string& path) {
  // Reads lines of kind, tab, text, tab, letters and rank; blank lines and those starting with #
  // are passed over. A line that does not fit stops the load with its number, so a damaged table
  // can't lower a yardstick unnoticed.
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Yardsticks y;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind, text;
    Candidate c;
    if (!std::getline(fields, kind, '\t') || !std::getline(fields, text, '\t') || !(fields >> c.letters >> c.rank))
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": expected kind, text, letters, rank");
    const std::u32string t = DecodeUtf8(text);
    // Kind c takes exactly one character and kind w at least two. WordByWord depends on this
    // split: it looks up words from length 2 and leaves single characters to CharClicks.
    if (kind == "c" && t.size() == 1)
      y.AddChar(t[0], c);
    else if (kind == "w" && t.size() >= 2)
      y.AddWord(t, c);
    else
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": bad entry");
  }
  return y;
}

void Yardsticks::AddWord(const std::u32string& word, Candidate candidate) {
  // A word given twice keeps its later candidate. The longest length seen bounds the search in
  // WordByWord.
  words_[word] = candidate;
  longestWord_ = std::max(longestWord_, word.size());
}

std::optional<int> Yardsticks::CharClicks(char32_t c) const {
  auto it = chars_.find(c);
  if (it == chars_.end()) return std::nullopt;
  return it->second.Clicks();
}

// Takes the longest known word at each place and moves on behind it. If the longest word has 4
// characters and the run is ABCDE with ABC known, it tries ABCD, takes ABC, tries DE, then goes on
// character by character.
void Yardsticks::WordByWord(const std::u32string& run, long long& clicks, long long& unknown) const {
  std::size_t i = 0;
  while (i < run.size()) {
    std::size_t taken = 0;
    // The lower bound of 2 also keeps the unsigned counter from wrapping, and skips the loop when
    // no word is loaded or one character is left.
    for (std::size_t n = std::min(longestWord_, run.size() - i); n >= 2; --n) {
      auto it = words_.find(run.substr(i, n));
      if (it != words_.end()) {
        clicks += it->second.Clicks();
        taken = n;
        break;
      }
    }
    if (taken == 0) {
      // A character without a candidate adds no clicks and is counted as unknown, so it can't pass
      // for a free one.
      if (auto c = CharClicks(run[i]))
        clicks += *c;
      else
        ++unknown;
      taken = 1;
    }
    i += taken;
  }
}

// ---- Replay -----------------------------------------------------------------------------

Tally& Tally::operator+=(const Tally& o) {
  hanzi += o.hanzi;
  hanziEntered += o.hanziEntered;
  hanziClicks += o.hanziClicks;
  punctuation += o.punctuation;
  punctuationEntered += o.punctuationEntered;
  punctuationClicks += o.punctuationClicks;
  for (int p = 0; p < kPathCount; ++p) {
    hanziByPath[p] += o.hanziByPath[p];
    punctuationByPath[p] += o.punctuationByPath[p];
  }
  punctuationWithWords += o.punctuationWithWords;
  for (const auto& [c, n] : o.notEntered) notEntered[c] += n;
  for (const auto& [c, m] : o.punctuationMarks) {
    // Occurrences add up, but the second number is the length of the mark's route and is carried
    // over, not summed.
    punctuationMarks[c].first += m.first;
    punctuationMarks[c].second = m.second;
  }
  mismatches += o.mismatches;
  replayed += o.replayed;
  greedyHanziClicks += o.greedyHanziClicks;
  for (int p = 0; p < kPathCount; ++p) greedyHanziByPath[p] += o.greedyHanziByPath[p];
  greedyPunctuationClicks += o.greedyPunctuationClicks;
  for (int i = 0; i < kScanOrderCount; ++i) {
    scanShown[i] += o.scanShown[i];
    scanPresses[i] += o.scanPresses[i];
    scanShownWithMarks[i] += o.scanShownWithMarks[i];
  }
  nextWordChances += o.nextWordChances;
  nextWordInSight += o.nextWordInSight;
  yardstickHanzi += o.yardstickHanzi;
  pinyinCharClicks += o.pinyinCharClicks;
  pinyinWordClicks += o.pinyinWordClicks;
  pinyinUnknown += o.pinyinUnknown;
  formsCompared += o.formsCompared;
  formsExact += o.formsExact;
  for (const auto& [key, m] : o.forms) {
    FormMismatch& mine = forms[key];
    // The example of the tally added first is kept. The test has to come before the addition, as a
    // zero count is what marks an entry just created.
    if (mine.occurrences == 0) mine.example = m.example;
    mine.occurrences += m.occurrences;
  }
  return *this;
}

const char* Describe(FormWhy why) {
  switch (why) {
    case FormWhy::OutsideGbk: return "the reference form is outside GBK";
    case FormWhy::CzPhrase: return "the table's segmentation: a phrase of cz.dbf in or beside the segment";
    case FormWhy::Table: return "the table's segmentation or forms, no phrase of cz.dbf at hand";
    case FormWhy::LaterDelivery: return "a word runs on past the delivery: its form went out before the hanzi that decide it";
    case FormWhy::EarlierDelivery: return "the delivery begins inside a word begun before it, and the hanzi before did not decide it";
    case FormWhy::LookBack: return "the look back into the hanzi delivered before took another word";
  }
  return "?";
}

const char* Describe(ScanOrder order) {
  switch (order) {
    case ScanOrder::Built: return "the panel's: the phrase grid first while prediction shows words there, then the right-click key";
    case ScanOrder::KeysFirst: return "the key rows always first, the phrase grid after them";
    case ScanOrder::RightFirst: return "the panel's, with the right-click key's row first of all";
    case ScanOrder::RightAfterKeys: return "the panel's, with the right-click key's row right after the key rows";
  }
  return "?";
}

// Costs one pick with a single switch: the highlight steps through the rows, then through the
// items of the chosen row. An item at row index 3 and item index 4 takes 4 + 5 = 9 places shown
// and 2 presses. A row of one item is picked by the row press alone.
ScanCost ScanCostOf(Panel& panel, ScanOrder order, const std::string& control, int row, bool right, int column) {
  // The rows change with what the hanzi replay changes: whether the grid comes first, and how many
  // of its rows are in sight. Built once for each (the panel's own rows are slow to build).
  const std::string grid(role::kPhraseGrid.name);
  RowSource* gridRows = panel[role::kPhraseGrid].Rows();
  const int inSight = std::min(gridRows ? gridRows->RowCount() : 0, library::ShownRows(panel));
  // Kept for the life of the process and shared by all callers. Whatever else changes the scan
  // rows would have to become part of the key, or old rows would be used.
  static std::map<std::pair<bool, int>, std::vector<access::ScanRow>> built;
  const auto key = std::make_pair(library::PredictionOn(panel), inSight);
  auto found = built.find(key);
  if (found == built.end()) {
    // The grids' end cells come and go with the rows: they are counted from the rows below.
    std::vector<access::ScanRow> scanned = access::ScanRows(panel);
    for (access::ScanRow& r : scanned) std::erase_if(r, [](const access::ScanItem& i) { return i.column != 0; });
    found = built.emplace(key, std::move(scanned)).first;
  }
  // Worked on as a copy, since the orders below rearrange rows and the cached ones must stay in
  // the panel's order.
  std::vector<access::ScanRow> rows = found->second;
  // The items a grid's row lies after within its scan row: the rows before it and their end cells.
  auto itemsBefore = [&panel](const std::string& name, int item) {
    // Each row before counts one place, and one more if it has an end cell. With item 3 and end
    // cells on rows 0 and 2, column 0 lies at index 5 and column 1 at index 6.
    long long before = item;
    if (RowSource* source = panel.form[name].Rows())
      for (int r = 0; r < item && r < source->RowCount(); ++r) before += !source->RowEnd(r).empty();
    return before;
  };
  auto isGrid = [&](const access::ScanRow& r) { return !r.empty() && r.front().control == grid; };
  // A row taken out and put back right after the last key row (or first of all).
  auto move = [&](auto which, bool toFront) {
    const auto at = std::find_if(rows.begin(), rows.end(), which);
    if (at == rows.end()) return;
    // Copied out before the erase, and the target is looked up after it, because erasing
    // invalidates iterators into the vector. If no row begins with l21, the moved row goes to the
    // end.
    const access::ScanRow moved = *at;
    rows.erase(at);
    auto to = rows.begin();
    if (!toFront) {
      to = std::find_if(rows.begin(), rows.end(), [](const access::ScanRow& r) { return !r.empty() && r.front().control == "l21"; });
      if (to != rows.end()) ++to;
    }
    rows.insert(to, moved);
  };
  const access::ScanItem rightKey{std::string(role::kDwellRightKey.name), -1};
  auto isRight = [&](const access::ScanRow& r) { return r.size() == 1 && r.front() == rightKey; };
  // The grid is moved only if it leads; anywhere else it is left where the panel has it.
  if (order == ScanOrder::KeysFirst && !rows.empty() && isGrid(rows.front())) move(isGrid, false);
  if (order == ScanOrder::RightFirst) move(isRight, true);
  if (order == ScanOrder::RightAfterKeys) move(isRight, false);
  auto cost = [&](const std::string& name, int item) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // A row of the grid is costed by its place even where the grid shows fewer rows just now.
      const bool gridRow = name == grid && isGrid(rows[r]);
      for (std::size_t i = 0; i < rows[r].size() || (gridRow && i == 0); ++i) {
        const bool here = gridRow || (i < rows[r].size() && rows[r][i] == access::ScanItem{name, item});
        if (!here) continue;
        // A grid item is placed by counting its rows and end cells, since the end cells were taken
        // out of the cached rows. Other controls pass -1 and use their index in the scan row.
        const long long at = item >= 0 ? itemsBefore(name, item) + column : static_cast<long long>(i);
        if (rows[r].size() == 1 && !gridRow && column == 0) return ScanCost{static_cast<long long>(r) + 1, 1};
        return ScanCost{static_cast<long long>(r) + 1 + at + 1, 2};
      }
    }
    // The grid shows no rows now: where its row would be, after the keys.
    if (name == grid) return ScanCost{3 + 1 + itemsBefore(name, item) + column + 1, 2};
    throw std::runtime_error("the scan does not reach " + name);
  };
  // A phrase row past the grid's own rows is a row of the prediction strip, scanned as the strip's.
  std::string name = control;
  int item = row;
  const int gridShows = library::PhraseGridVisibleRows(panel);
  const int perStripGrid = library::PredictionStripRows() / static_cast<int>(role::kPredictionStrip.size());
  if (name == grid && row >= gridShows && row < gridShows + library::PredictionStripRows() &&
      library::ShownRows(panel) > gridShows) {
    // The rows past the grid are dealt out to the strip's grids in turn. If the grid showed 10
    // rows and each strip grid 3, row 14 would be (14 - 10) / 3 = 1, the second strip grid, at
    // item 4 % 3 = 1.
    name = std::string(role::kPredictionStrip[static_cast<std::size_t>((row - gridShows) / perStripGrid)].name);
    item = (row - gridShows) % perStripGrid;
  }
  ScanCost total = cost(name, item);
  // A right click is two picks, each starting from the first row again, so the cost of the
  // right-click key is added in full.
  if (right) total += cost(std::string(role::kDwellRightKey.name), -1);
  return total;
}

Replayer::Replayer(PanelRig& rig, const RouteMap& routes, const Yardsticks* yardsticks)
    : rig_(rig), routes_(routes), yardsticks_(yardsticks) {}

Replayer::~Replayer() = default;

// Drops the phrase rows read from the panel; EnterWithPhrases reads them again when next needed.
// To be called after the phrases change, or plans would go by the old rows.
void Replayer::RereadPhrases() { phraseRows_.reset(); }

// Plans the cheapest way through the stretch, fires it if the run is sampled, and only then counts
// it. The greedy plan made afterwards is costed but not fired. The piece is emptied on success and
// on failure, so the caller can start gathering again.
void Replayer::EnterWithPhrases(Piece& piece, bool fire, Tally& t) {
  if (piece.gbk.empty()) return;
  if (!phraseRows_) phraseRows_ = std::make_unique<PhraseRows>(rig_.panel());
  std::vector<int> clicks;
  for (const Clicks* route : piece.routes) clicks.push_back(static_cast<int>(route->size()));
  const std::vector<Step> plan = PlanRun(piece.gbk, clicks, *phraseRows_, false);
  auto phraseOf = [&](const Step& step) {
    std::string phrase;
    for (std::size_t k = step.from; k < step.to; ++k) phrase += piece.gbk[k];
    return phrase;
  };
  const bool forms = !piece.reference.empty();
  if (fire) {
    // The text between two stretches (ASCII, line ends, a character without a route) is not typed
    // here; typed, it ends the hanzi that decide the form of the next ones. A line end stands for it.
    if (forms) rig_.EnterBar();
    const std::size_t errors = rig_.ErrorCount();
    rig_.TakeEntered();
    bool rowsAsPlanned = true;
    for (const Step& step : plan) {
      if (!step.phrase) {
        rig_.Press(*piece.routes[step.from]);
        continue;
      }
      // The click on the row: the cell click reports it.
      auto& grid = *rig_.panel().form["DBGrid2"].Rows();
      // The row must hold the planned phrase at the moment of the click. The click goes ahead all
      // the same, and a difference fails the whole stretch below.
      rowsAsPlanned = rowsAsPlanned && grid.RowText(step.row) == phraseOf(step);
      EventArgs click;
      click.row = step.row;
      click.column = step.column;
      rig_.panel().Fire("DBGrid2", EventKind::CellClick, click);
    }
    std::string expected;
    for (const std::string& c : piece.gbk) expected += c;
    t.replayed += static_cast<long long>(piece.gbk.size());
    const std::string received = rig_.TakeEntered();
    // CheckForms has to stay last in this chain: it adds to the tally, and should do so only when
    // the rows, the error count and the level were in order.
    const bool entered = rowsAsPlanned && rig_.ErrorCount() == errors && rig_.AtTopLevel() &&
                         (forms ? CheckForms(received, piece, plan, t) : received == expected);
    if (!entered) {
      // The stretch fails as a whole: all its characters are mismatches and none of them reaches
      // the entered counts or the clicks.
      t.mismatches += static_cast<long long>(piece.gbk.size());
      rig_.BackToTop();
      piece = {};
      return;
    }
  }
  for (const Step& step : plan) {
    if (step.phrase) {
      // A phrase row begins with the character entered just before, which was already counted. A
      // step from 2 to 5 covers three characters and adds two.
      const auto added = static_cast<long long>(step.to - step.from - 1);
      t.hanziEntered += added;
      t.hanziClicks += step.clicks;
      t.hanziByPath[static_cast<int>(Path::Phrase)] += added;
      continue;
    }
    // Routes of one, two and three clicks fill the first three path slots, so the slot is the
    // number of clicks less one.
    const int path = step.clicks - 1;
    if (piece.hanzi[step.from]) {
      ++t.hanziEntered;
      t.hanziClicks += step.clicks;
      ++t.hanziByPath[path];
    } else {
      ++t.punctuationEntered;
      t.punctuationClicks += step.clicks;
      ++t.punctuationByPath[path];
    }
  }
  const int visible = library::ShownRows(rig_.panel());
  // The last argument asks for the greedy plan. Nothing is pressed in this loop, so the scan costs
  // are read from the rows as the replay left them.
  for (const Step& step : PlanRun(piece.gbk, clicks, *phraseRows_, true)) {
    if (!(step.phrase || piece.hanzi[step.from])) continue;
    t.greedyHanziClicks += step.clicks;
    if (!scan_) continue;
    // A scanning user reaches the rows in sight only; a row further down: its characters' keys.
    for (int order = 0; order < kScanOrderCount; ++order) {
      ScanCost cost;
      if (step.phrase && step.row < visible) {
        cost = ScanCostOf(rig_.panel(), static_cast<ScanOrder>(order), std::string(role::kPhraseGrid.name), step.row, false);
      } else {
        // For a phrase out of sight the first character is passed over, as it has been entered
        // already; only the rest goes by the keys.
        for (std::size_t k = step.phrase ? step.from + 1 : step.from; k < step.to; ++k)
          for (const Click& c : *piece.routes[k])
            cost += ScanCostOf(rig_.panel(), static_cast<ScanOrder>(order), "l" + std::to_string(c.key + 1), -1,
                               c.button != MouseButton::Left);
      }
      t.scanShown[order] += cost.shown;
      t.scanPresses[order] += cost.presses;
    }
  }
  piece = {};
}

namespace {
// The characters a plan adds, by path (a row's clicks are charged to the hanzi, as a phrase row's,
// unless it adds punctuation marks alone).
void CountPlan(const std::vector<Step>& plan, const std::vector<bool>& hanzi, long long& hanziClicks,
               std::array<long long, kPathCount>& hanziByPath, long long* punctuationClicks,
               std::array<long long, kPathCount>* punctuationByPath, long long* punctuationWithWords = nullptr) {
  // Splits the clicks and characters of a plan between hanzi and marks. A row that adds two hanzi
  // and a comma for one click gives hanziClicks 1, two hanzi and one mark on its path, one mark
  // with words, and no punctuation click. A null pointer leaves that count out.
  for (const Step& step : plan) {
    const int path = !step.phrase ? step.clicks - 1 : static_cast<int>(step.predicted ? Path::Prediction : Path::Phrase);
    bool marksAlone = true;
    // Only the characters at the end of the step that it really adds are looked at; a completion's
    // first character is in the target already.
    for (std::size_t k = step.to - step.Added(); k < step.to; ++k) marksAlone = marksAlone && !hanzi[k];
    if (!marksAlone)
      hanziClicks += step.clicks;
    else if (punctuationClicks)
      *punctuationClicks += step.clicks;
    for (std::size_t k = step.to - step.Added(); k < step.to; ++k) {
      if (hanzi[k])
        ++hanziByPath[path];
      else if (punctuationByPath)
        ++(*punctuationByPath)[path];
      if (!hanzi[k] && !marksAlone && punctuationWithWords) ++*punctuationWithWords;
    }
  }
}
}  // namespace

// Reads the grid from the top down to the limit at most; no row source gives an empty result. The
// prediction mark is cut off and kept as a flag, so that Stretch::Match compares bare text.
std::vector<library::GridRow> ReadGridRows(Panel& panel, int limit) {
  std::vector<library::GridRow> out;
  RowSource* grid = panel[role::kPhraseGrid].Rows();
  if (!grid) return out;
  const int count = std::min(grid->RowCount(), limit);
  const std::string_view mark = library::kPredictionMark;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int row = 0; row < count; ++row) {
    std::string text = grid->RowText(row);
    const bool predicted = text.starts_with(mark);
    if (predicted) text.erase(0, mark.size());
    out.push_back({std::move(text), predicted, grid->RowEnd(row)});
  }
  return out;
}

// Replays the greedy choice, since with learning and prediction the rows at one place depend on
// what was entered before. The rows seen on the way are kept, and the cheapest plan is worked out
// from them afterwards without being fired. Each step is checked as it is made, and the loop stops
// at the first that goes wrong.
void Replayer::EnterPredicted(Piece& piece, bool allRows, Tally& t) {
  if (piece.gbk.empty()) return;
  Panel& panel = rig_.panel();
  const std::size_t n = piece.gbk.size();
  const Stretch stretch(piece.gbk);
  const int visible = library::ShownRows(panel);
  std::vector<int> clicks;
  for (const Clicks* route : piece.routes) clicks.push_back(static_cast<int>(route->size()));
  // A row no plan could take is not read: one that costs more than the grid routes of everything
  // it could bring (a row holds at most kLongestRow characters) loses to them.
  std::vector<int> worth(n + 1, 0);
  // Runs backwards as a sliding sum of the route clicks of the next kLongestRow characters. With a
  // window of 3 and clicks 2, 1, 3, 2 the sums are 6, 6, 5, 2.
  for (std::size_t i = n; i-- > 0;)
    worth[i] = worth[i + 1] + clicks[i] - (i + kLongestRow < n ? clicks[i + kLongestRow] : 0);
  // The rows that ran on with the text at each character the greedy user stood at.
  std::vector<std::vector<RowMatch>> offers(n);
  std::vector<Step> greedy;
  std::vector<std::array<ScanCost, kScanOrderCount>> scanCosts;
  const std::size_t errors = rig_.ErrorCount();
  rig_.TakeEntered();
  t.replayed += static_cast<long long>(n);
  bool entered = true;
  // The flag holds for one stretch only. Without text delivered just before, the rows at the first
  // character are not read and it goes by its grid route.
  const bool rowsAtStart = std::exchange(afterAside_, false);
  for (std::size_t at = 0; at < n && entered; at = greedy.back().to) {
    if (at > 0 || rowsAtStart) {
      // A page costs one scroll click, so worth times the visible rows is far enough: with worth 6
      // and 10 rows a page, row 60 needs 6 scroll clicks and the pick, 7 in all, and can't win.
      offers[at] = stretch.Match(allRows ? library::PhraseGridRows(panel) : ReadGridRows(panel, worth[at] * visible), at);
      ++t.nextWordChances;
      if (std::any_of(offers[at].begin(), offers[at].end(),
                      [&](const RowMatch& m) { return m.predicted && m.row < visible; }))
        ++t.nextWordInSight;
    }
    const Step step = GreedyStep(offers[at], at, clicks[at], visible);
    greedy.push_back(step);
    std::array<ScanCost, kScanOrderCount> cost{};
    // The cost is taken before the click, because the click changes the rows the highlight would
    // run through.
    if (scan_ && step.phrase)
      for (int order = 0; order < kScanOrderCount; ++order)
        cost[order] = ScanCostOf(panel, static_cast<ScanOrder>(order), std::string(role::kPhraseGrid.name), step.row, false,
                                 step.column);
    if (scan_ && !step.phrase) {
      // Click by click: the rows as they are before each (the phrase grid's place among them too).
      for (const Click& c : *piece.routes[at]) {
        for (int order = 0; order < kScanOrderCount; ++order)
          cost[order] += ScanCostOf(panel, static_cast<ScanOrder>(order), "l" + std::to_string(c.key + 1), -1,
                                    c.button != MouseButton::Left);
        // Pressed here, between two cost readings, since a right click changes what is shown for
        // the next one.
        rig_.Press(c);
      }
    }
    scanCosts.push_back(cost);
    if (step.phrase) {
      // The click on the row: the cell click reports it.
      EventArgs click;
      click.row = step.row;
      click.column = step.column;
      panel.Fire(role::kPhraseGrid.name, EventKind::CellClick, click);
      rig_.desktop().ClearLog();
    } else if (!scan_) {
      // Only without scanning: with it, the route was already pressed above, click by click.
      rig_.Press(*piece.routes[at]);
    }
    // The target holds the stretch up to the step's end, the step's part (a completion: from the
    // character it replaced) as it should be.
    const std::string& got = rig_.Entered();
    // Byte offsets into the stretch. Only the part of this step is compared, as the steps before
    // it passed the same test; the total length shows that nothing extra arrived.
    const std::size_t from = stretch.Start(step.from), end = stretch.Start(step.to);
    entered = got.size() == end && got.compare(from, end - from, stretch.Bytes(), from, end - from) == 0;
  }
  // TakeEntered is reached only if the earlier conditions hold, so the failure branch empties the
  // editor itself. Leftover text would spoil the next stretch.
  entered = entered && rig_.ErrorCount() == errors && rig_.AtTopLevel() && rig_.TakeEntered() == stretch.Bytes();
  if (!entered) {
    t.mismatches += static_cast<long long>(n);
    rig_.BackToTop();
    rig_.TakeEntered();
    piece = {};
    return;
  }
  for (std::size_t i = 0; i < n; ++i) (piece.hanzi[i] ? t.hanziEntered : t.punctuationEntered) += 1;
  // The cheapest plan fills the main counters and the greedy one the greedy counters. Both are
  // divided by the same number of entered hanzi in the report, so they compare directly.
  CountPlan(PlanWithRows(clicks, offers, visible, false), piece.hanzi, t.hanziClicks, t.hanziByPath,
            &t.punctuationClicks, &t.punctuationByPath, &t.punctuationWithWords);
  CountPlan(greedy, piece.hanzi, t.greedyHanziClicks, t.greedyHanziByPath, &t.greedyPunctuationClicks, nullptr);
  // The scan's cost of a step goes where its clicks go: to the hanzi, unless it adds marks alone.
  for (std::size_t i = 0; i < greedy.size() && i < scanCosts.size(); ++i) {
    bool marksAlone = true;
    for (std::size_t k = greedy[i].to - greedy[i].Added(); k < greedy[i].to; ++k) marksAlone = marksAlone && !piece.hanzi[k];
    // Added before marks alone are passed over: this total includes their steps, while scanShown
    // and scanPresses leave them out.
    for (int order = 0; order < kScanOrderCount; ++order) t.scanShownWithMarks[order] += scanCosts[i][order].shown;
    if (marksAlone) continue;
    for (int order = 0; order < kScanOrderCount; ++order) {
      t.scanShown[order] += scanCosts[i][order].shown;
      t.scanPresses[order] += scanCosts[i][order].presses;
    }
  }
  piece = {};
}

// Accepts a stretch whose hanzi differ from the reference only in form, and files each difference
// under a reason. A wrong length, a wrong mark or something other than a hanzi gives false, and
// the caller counts a mismatch.
bool Replayer::CheckForms(const std::string& received, const Piece& piece, const std::vector<Step>& plan, Tally& t) {
  const std::u32string got = DecodeGbk(received);
  const std::size_t n = piece.gbk.size();
  if (got.size() != n) return false;
  std::vector<std::size_t> other;  // hanzi in another form than the reference's
  long long compared = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (piece.hanzi[i]) ++compared;
    if (got[i] == piece.reference[i]) continue;
    if (!piece.hanzi[i] || Classify(got[i]) != CharClass::Hanzi) return false;
    other.push_back(i);
  }
  // Added only after the whole stretch has passed, so a rejected one leaves both totals untouched.
  t.formsCompared += compared;
  t.formsExact += compared - static_cast<long long>(other.size());
  if (other.empty()) return true;

  // The table's conversion of the whole stretch at once, and the segment of each character in it.
  const traditional::Table& table = *output::StateOf(rig_.panel()).TraditionalTable;
  std::string all;
  std::vector<std::size_t> offset;
  for (const std::string& c : piece.gbk) {
    offset.push_back(all.size());
    all += c;
  }
  // One offset past the last character, so that the byte length of a segment is a plain difference
  // even at the end of the stretch.
  offset.push_back(all.size());
  std::u32string whole;
  std::vector<std::pair<std::size_t, std::size_t>> segment(n);
  for (std::size_t i = 0; i < n;) {
    // The longest match at each place makes a segment. A match of 4 bytes at character 2, with two
    // bytes a character, runs from offset 4 to 8, so its segment is 2 to 4. Without a match the
    // source character stands alone.
    const traditional::Table::Match match = table.LongestAt(std::string_view(all).substr(offset[i]));
    std::size_t end = i + 1;
    if (match.bytes > 0) {
      while (offset[end] < offset[i] + match.bytes) ++end;
      whole += DecodeGbk(std::string(match.traditional));
    } else {
      whole += piece.source[i];
    }
    for (std::size_t k = i; k < end; ++k) segment[k] = {i, end};
    i = end;
  }
  // From here on whole is indexed by character side by side with the reference, which only works
  // if the lengths agree.
  if (whole.size() != n) throw std::runtime_error("the conversion table changed the length of a stretch");
  auto czPhrase = [&](std::pair<std::size_t, std::size_t> seg) {
    // A single character is no phrase; the rest is looked up among the phrase rows by its bytes.
    if (seg.second - seg.first < 2) return false;
    return phraseRows_->InAll(all.substr(offset[seg.first], offset[seg.second] - offset[seg.first])) >= 0;
  };
  // The step whose delivery put each character into the target last.
  std::vector<std::size_t> delivery(n, 0);
  // Later steps overwrite earlier ones: a completion delivers its first character anew, so that
  // character belongs to the phrase step and not to the key that entered it first.
  for (std::size_t s = 0; s < plan.size(); ++s)
    for (std::size_t k = plan[s].from; k < plan[s].to; ++k) delivery[k] = s;

  for (std::size_t i : other) {
    FormWhy why;
    const auto [start, end] = segment[i];
    // The tests go from the most basic cause to the narrowest: no GBK code at all, then a table
    // that gives another form even for the whole stretch, and only then the way the text was cut
    // into deliveries.
    if (ToGbk(piece.reference[i]).empty()) {
      why = FormWhy::OutsideGbk;
    } else if (whole[i] != piece.reference[i]) {
      // The segments on both sides are looked at too: start - 1 lies in the one before and end in
      // the one after, each guarded at the edge of the stretch.
      const bool cz = czPhrase(segment[i]) || (start > 0 && czPhrase(segment[start - 1])) || (end < n && czPhrase(segment[end]));
      why = cz ? FormWhy::CzPhrase : FormWhy::Table;
    } else {
      // Converted alone, a delivery is segmented as the whole stretch is, but for the word that runs
      // on past its end, when it begins where a word of the whole stretch begins; the look back into
      // the hanzi before may then change its first character only.
      const Step& step = plan[delivery[i]];
      // A word at 3 to 6 whose character came with a step ending at 5 is a LaterDelivery: the rest
      // of the word was still to come.
      why = end > step.to                      ? FormWhy::LaterDelivery
            : segment[step.from].first < step.from ? FormWhy::EarlierDelivery
                                                   : FormWhy::LookBack;
    }
    FormMismatch& m = t.forms[{why, EncodeUtf8(piece.reference[i]), EncodeUtf8(got[i])}];
    if (m.occurrences++ == 0) {
      // The example shows up to three characters on each side: for i = 5 in a stretch of 20 it is
      // 2 up to but not including 9, seven characters. Near an edge it is shorter.
      const std::size_t a = i >= 3 ? i - 3 : 0, b = std::min(n, i + 4);
      auto utf8 = [&](const std::u32string& text) {
        std::string out;
        for (std::size_t k = a; k < b; ++k) out += EncodeUtf8(text[k]);
        return out;
      };
      m.example = utf8(std::u32string(piece.source.begin(), piece.source.end())) + ": " +
                  utf8(std::u32string(piece.reference.begin(), piece.reference.end())) + " / " + utf8(got);
    }
  }
  return true;
}

// Counts a text run by run and enters it by the means the options choose. Without prediction the
// runs left out by sampling are still counted at the cost of their routes or plan. With it they
// are skipped whole, as their rows are known only from entering them.
Tally Replayer::Enter(const std::string& utf8Text, const ReplayOptions& options, const std::string* reference) {
  Tally t;
  scan_ = options.scan;
  const int every = std::max(1, options.sampleEvery);
  const std::u32string text = DecodeUtf8(utf8Text);
  std::u32string referenceText;
  if (reference) {
    // A reference is compared stretch by stretch in EnterWithPhrases only, so option sets that
    // would not get there, or would not yield traditional text, are refused before anything is
    // fired.
    if (!options.phrases) throw std::runtime_error("a reference text is compared with the phrase grid in use only");
    if (options.predict) throw std::runtime_error("a reference text is compared with prediction off only");
    if (!output::TraditionalOn(rig_.panel())) throw std::runtime_error("a reference text wants traditional output on");
    referenceText = DecodeUtf8(*reference);
    // Both texts are read with one index, at + k, so they must match in length character for
    // character.
    if (referenceText.size() != text.size())
      throw std::runtime_error("the reference text has " + std::to_string(referenceText.size()) + " characters and the text " +
                               std::to_string(text.size()) + ": it is not the text converted character for character");
  }
  if (options.predict) {
    if (!options.phrases) throw std::runtime_error("prediction offers its rows in the phrase grid: it wants phrases");
    library::SetPrediction(rig_.panel(), !options.learnOnly);
    if (options.shownRows > 0) library::SetShownRows(rig_.panel(), options.shownRows);
    // What the user delivers is learnt, as in use: the rows depend on it (unless the model is
    // measured alone).
    library::SetLearning(rig_.panel(), !options.noLearning);
  }
  Piece piece;
  auto enterPiece = [&](bool fire) {
    if (options.predict)
      EnterPredicted(piece, options.allRows, t);
    else
      EnterWithPhrases(piece, fire, t);
  };
  std::size_t end = 0;  // of the run before
  for (const auto& [at, run] : ChineseRunsAt(text)) {
    // The run counter goes on over texts: with sampleEvery 10, runs 0, 10, 20 and so on of all of
    // them together are fired.
    const bool fire = runIndex_++ % every == 0;
    const std::size_t gapAt = end;
    // Moved on before a run may be skipped, so the next gap starts behind the skipped run and does
    // not take in its text.
    end = at + run.size();
    // Prediction's rows exist only where the text was entered: a run left out is left out whole.
    if (options.predict && !fire) continue;
    // With prediction, what lies between the runs reaches the target too (uncounted): the words
    // of English and the digits as text, a line break as the Enter bar's key. The rows that follow
    // it are those after such text in use.
    if (options.predict) {
      std::string aside, last;
      for (std::size_t k = gapAt; k < at; ++k) {
        if (text[k] == U'\n') {
          // What was collected goes out before the line break, to keep the order of the text. A
          // carriage return is dropped, so a pair of both makes one break; characters outside GBK
          // are dropped too.
          if (!aside.empty()) rig_.DeliverAside(aside, last);
          aside.clear();
          rig_.EnterBar();
        } else if (const std::string c = text[k] == U'\r' ? "" : ToGbk(text[k]); !c.empty()) {
          aside += c;
          last = c;
        }
      }
      if (!aside.empty()) rig_.DeliverAside(aside, last);
      // Only text after the last line break counts. The gap "ab\ncd" sets the flag, while "ab\n"
      // leaves nothing collected and clears it.
      afterAside_ = !aside.empty();
      // Empties the editor, since the stretch that follows is compared from its first byte.
      rig_.TakeEntered();
    }
    std::u32string hanziRun;  // for the word-by-word yardstick: hanzi between punctuation
    // Ends the word search at a mark or at a hanzi without a pinyin candidate, so no word is
    // matched across either. Both pinyin figures thus cover the same hanzi.
    auto flushWords = [&] {
      if (yardsticks_ && !hanziRun.empty()) yardsticks_->WordByWord(hanziRun, t.pinyinWordClicks, t.pinyinUnknown);
      hanziRun.clear();
    };
    // The next piece of text is one character: the grid's routes. After a character, a
    // phrase row of the phrase grid is the other choice once the phrase grid takes clicks.
    for (std::size_t k = 0; k < run.size(); ++k) {
      const char32_t c = run[k];
      const bool hanzi = Classify(c) == CharClass::Hanzi;
      (hanzi ? t.hanzi : t.punctuation) += 1;
      if (hanzi && yardsticks_) {
        if (auto clicks = yardsticks_->CharClicks(c)) {
          ++t.yardstickHanzi;
          t.pinyinCharClicks += *clicks;
          hanziRun.push_back(c);
        } else {
          flushWords();
        }
      } else {
        flushWords();
      }
      const std::string gbk = ToGbk(c);
      const Clicks* route = gbk.empty() ? nullptr : routes_.Find(gbk);
      // A character without a route ends the stretch: what was gathered is entered first, the
      // character is noted as not entered, and the next one starts a new stretch.
      if (!route) {
        if (options.phrases) enterPiece(fire);
        ++t.notEntered[EncodeUtf8(c)];
        continue;
      }
      // With phrases on, a character is only gathered here; its clicks are known once the stretch
      // is planned. The three lists grow together and share one index.
      if (options.phrases) {
        piece.gbk.push_back(gbk);
        piece.routes.push_back(route);
        piece.hanzi.push_back(hanzi);
        if (reference) {
          piece.source.push_back(c);
          piece.reference.push_back(referenceText[at + k]);
        }
        if (!hanzi) {
          auto& mark = t.punctuationMarks[EncodeUtf8(c)];
          ++mark.first;
          mark.second = static_cast<int>(route->size());
        }
        continue;
      }
      if (fire) {
        const std::size_t errors = rig_.ErrorCount();
        rig_.Press(*route);
        const std::string entered = rig_.TakeEntered();
        ++t.replayed;
        // A route that goes wrong is counted as a mismatch and skips the counters below, so it is
        // neither an entered character nor a cost. Going back to the top gives the next character
        // a proper start.
        if (entered != gbk || rig_.ErrorCount() != errors || !rig_.AtTopLevel()) {
          ++t.mismatches;
          rig_.BackToTop();
          continue;
        }
      }
      const int path = static_cast<int>(route->size()) - 1;
      if (hanzi) {
        ++t.hanziEntered;
        t.hanziClicks += static_cast<long long>(route->size());
        ++t.hanziByPath[path];
      } else {
        ++t.punctuationEntered;
        t.punctuationClicks += static_cast<long long>(route->size());
        ++t.punctuationByPath[path];
        auto& mark = t.punctuationMarks[EncodeUtf8(c)];
        ++mark.first;
        mark.second = static_cast<int>(route->size());
      }
    }
    // The end of a run ends the stretch as well, so a phrase is not planned across the ASCII text
    // that follows.
    if (options.phrases) enterPiece(fire);
    flushWords();
  }
  return t;
}

// ---- Report -----------------------------------------------------------------------------

namespace {

std::string Fixed(double v, int digits = 2) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

std::string Pct(long long part, long long whole) {
  // Nothing to divide by shows as "-", which keeps an empty column apart from a true 0.0%.
  return whole ? Fixed(100.0 * double(part) / double(whole), 1) + "%" : "-";
}

double Per(long long a, long long b) { return b ? double(a) / double(b) : 0.0; }

}  // namespace

// Builds the Markdown from finished tallies and fires nothing. The total is summed first and added
// as a last row, so texts and total go through the same formatting.
std::string Report(const std::vector<NamedTally>& texts, const RouteMap& routes, const ReplayOptions& options,
                   bool withYardsticks) {
  Tally all;
  for (const auto& t : texts) all += t.tally;
  std::vector<NamedTally> rows = texts;
  rows.push_back({"**all**", all});

  std::ostringstream o;
  o << "Routes: " << routes.routes.size() << " texts reachable from the top level and back, found by firing "
    << routes.sequencesFired << " click sequences.\n";
  o << "Replay: " << all.replayed << " characters entered by firing their clicks"
    << (options.sampleEvery > 1 ? " (every " + std::to_string(options.sampleEvery) + "th run of Chinese text" +
                                      (options.predict ? "; the other runs are left out" : "") + ")"
                                : " (every character)")
    << "; " << all.mismatches << " did not enter what the route promised.\n\n";

  const int prediction = static_cast<int>(Path::Prediction);
  o << "| text | hanzi | entered | clicks per hanzi | 1 click | 2 clicks | 3 clicks | phrase | "
    << (options.predict ? "predicted word | " : "") << "punctuation | clicks per "
       "punctuation mark | not entered (distinct / occurrences) |\n";
  // Prediction adds a column to the header, to this rule and to each row; the three have to change
  // together or the table breaks.
  o << (options.predict ? "|---" : "") << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [name, t] : rows) {
    long long notEntered = 0;
    for (const auto& [c, n] : t.notEntered) notEntered += n;
    o << "| " << name << " | " << t.hanzi << " | " << t.hanziEntered << " | " << Fixed(t.ClicksPerHanzi()) << " | "
      << Pct(t.hanziByPath[0], t.hanziEntered) << " | " << Pct(t.hanziByPath[1], t.hanziEntered) << " | "
      << Pct(t.hanziByPath[2], t.hanziEntered) << " | " << Pct(t.hanziByPath[3], t.hanziEntered) << " | "
      << (options.predict ? Pct(t.hanziByPath[prediction], t.hanziEntered) + " | " : "")
      << t.punctuation << " | " << Fixed(Per(t.punctuationClicks, t.punctuationEntered)) << " | "
      << t.notEntered.size() << " / " << notEntered << " |\n";
  }

  if (options.predict) {
    // The three route lengths together make the share entered by the keys alone.
    auto grid = [](const std::array<long long, kPathCount>& byPath) { return byPath[0] + byPath[1] + byPath[2]; };
    o << (options.learnOnly    ? "\nPrediction off, learning on"
          : options.noLearning ? "\nPrediction on, learning off (the next words of the model alone)"
                               : "\nPrediction on")
      << ": after every entry the tool read the phrase grid's rows ("
      << (options.allRows ? "all of them, through library::PhraseGridRows"
                          : "DBGrid2's rows as library::PhraseGridRows gives them, down to the last one a plan could take")
      << "; " << (options.shownRows > 0 ? options.shownRows
                                         : library::PhraseGridDesignedRows() +
                                               (options.learnOnly ? 0 : library::PredictionStripRows()))
      << " rows shown without scrolling"
      << (options.learnOnly || options.shownRows > 0 ? "" : ", the phrase grid's and the prediction strip's")
      << ", a row further down costs one "
      << "scroll-bar click per page before it) and entered the text as the greedy user does: the visible row "
      << "that runs on furthest with the text (a completion replaces the character entered last, a predicted "
      << "word is appended), else the next character's grid route. Every choice went through the handlers"
      << (options.noLearning ? ", and the panel learnt nothing from them" : ", so what the panel learnt is what that user delivered")
      << ". The cheapest choice is planned afterwards by "
      << "dynamic programming over the rows seen where the greedy user stood (inside a picked row the grid was "
      << "not read: there only the grid routes count).\n\n";
    o << "Clicks per hanzi: the clicks for the hanzi over the hanzi; with punctuation: the clicks for the hanzi "
      << "and for the punctuation marks between them, over the hanzi. Next word in sight: of the places after an "
      << "entry where the grid was read, the share where a predicted row among those shown ran on with the text.\n\n";
    o << "| text | hanzi entered | choice | clicks per hanzi | with punctuation | grid | completion | predicted word | "
         "next word in sight |\n"
      << "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& [name, t] : rows) {
      const std::string inSight = Pct(t.nextWordInSight, t.nextWordChances);
      o << "| " << name << " | " << t.hanziEntered << " | cheapest | " << Fixed(t.ClicksPerHanzi(), options.digits) << " | "
        << Fixed(t.ClicksPerHanziWithPunctuation(), options.digits) << " | " << Pct(grid(t.hanziByPath), t.hanziEntered) << " | "
        << Pct(t.hanziByPath[3], t.hanziEntered) << " | " << Pct(t.hanziByPath[prediction], t.hanziEntered) << " | "
        << inSight << " |\n";
      o << "| " << name << " | " << t.hanziEntered << " | greedy (replayed) | "
        << Fixed(Per(t.greedyHanziClicks, t.hanziEntered), options.digits) << " | "
        << Fixed(Per(t.greedyHanziClicks + t.greedyPunctuationClicks, t.hanziEntered), options.digits) << " | "
        << Pct(grid(t.greedyHanziByPath), t.hanziEntered) << " | " << Pct(t.greedyHanziByPath[3], t.hanziEntered)
        << " | " << Pct(t.greedyHanziByPath[prediction], t.hanziEntered) << " | " << inSight << " |\n";
    }
  } else if (options.phrases)
    o << "\nPhrase grid: " << kPhraseGridRows << " rows shown without scrolling; a row further down costs one "
      << "scroll-bar click per page before it. Cheapest choice (dynamic programming over each run) "
      << Fixed(all.ClicksPerHanzi()) << " clicks per hanzi, greedy choice (longest phrase among the rows shown) "
      << Fixed(Per(all.greedyHanziClicks, all.hanziEntered)) << "; hanzi entered through phrases "
      << Pct(all.hanziByPath[static_cast<int>(Path::Phrase)], all.hanziEntered) << ".\n";

  o << "\nPunctuation by path (all texts): 1 click " << Pct(all.punctuationByPath[0], all.punctuationEntered)
    << ", 2 clicks " << Pct(all.punctuationByPath[1], all.punctuationEntered) << ", 3 clicks "
    << Pct(all.punctuationByPath[2], all.punctuationEntered)
    << (options.predict ? ", a predicted row " + Pct(all.punctuationByPath[prediction], all.punctuationEntered) +
                              ", a phrase row " + Pct(all.punctuationByPath[static_cast<int>(Path::Phrase)], all.punctuationEntered) +
                              "; with a word, in its row's end cell (no click of its own) " +
                              Pct(all.punctuationWithWords, all.punctuationEntered)
                        : "")
    << ". Most used marks (occurrences, clicks on the grid):";
  std::vector<std::pair<long long, std::string>> marks;
  for (const auto& [c, m] : all.punctuationMarks) marks.push_back({m.first, c});
  // Most frequent first, with ties in the order of the text, so that two runs with the same counts
  // print the same list.
  std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  for (std::size_t i = 0; i < marks.size() && i < 16; ++i)
    o << (i ? ", " : " ") << marks[i].second << " " << marks[i].first << " (" << all.punctuationMarks[marks[i].second].second
      << ")";
  o << ".\n";

  if (withYardsticks) {
    o << "\nYardsticks (clicks per hanzi, on the hanzi that have a pinyin candidate):\n\n";
    o << "| text | hanzi | panel | pinyin, one character at a time | pinyin, word by word | floor | panel / "
         "character pinyin | panel / word pinyin | panel / floor |\n";
    o << "|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& [name, t] : rows) {
      const double panel = t.ClicksPerHanzi();
      const double byChar = Per(t.pinyinCharClicks, t.yardstickHanzi);
      const double byWord = Per(t.pinyinWordClicks, t.yardstickHanzi);
      o << "| " << name << " | " << t.yardstickHanzi << " | " << Fixed(panel) << " | " << Fixed(byChar) << " | "
        << Fixed(byWord) << " | 1.00 | " << Fixed(byChar ? panel / byChar : 0) << " | "
        << Fixed(byWord ? panel / byWord : 0) << " | " << Fixed(panel) << " |\n";
    }
  }

  std::vector<std::pair<long long, std::string>> missing;
  for (const auto& [c, n] : all.notEntered) missing.push_back({n, c});
  // Sorted as the marks are; 40 at most are printed, and the count in the heading still covers all
  // of them.
  std::sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  o << "\nNot entered (" << missing.size() << " distinct)";
  if (!missing.empty()) {
    o << ":";
    for (std::size_t i = 0; i < missing.size() && i < 40; ++i)
      o << (i ? ", " : " ") << missing[i].second << " " << missing[i].first;
    if (missing.size() > 40) o << ", ...";
  }
  o << "\n";
  return o.str();
}

// Prints the scan costs gathered while the greedy plan was counted, so it has figures only for a
// replay made with the scan option. At one second a step, steps and time are the same number.
std::string ScanReport(const std::vector<NamedTally>& texts, bool predict) {
  Tally all;
  for (const auto& t : texts) all += t.tally;
  std::ostringstream o;
  auto per = [&](long long n) { return Fixed(Per(n, all.hanziEntered)); };
  o << "\n## Switch scanning (prediction " << (predict ? "on" : "off") << ")\n\n"
    << "The greedy choice as above, entered with one switch: each click is a pick of its row and then of its "
       "item (a row of one item: one press), the highlight starting at the first row after every pick; a right "
       "click is a pick of the right-click key first. Steps are the highlight places shown (the first row counts as one); at 1.0 s "
       "a step they are the seconds.\n\n"
    << "| scan order | hanzi | clicks per hanzi | steps per hanzi | presses per hanzi | time per hanzi at 1.0 s |"
    << (predict ? " steps per hanzi, the marks' steps counted too |" : "") << "\n"
    << "|---|---:|---:|---:|---:|---:|" << (predict ? "---:|" : "") << "\n";
  for (int order = 0; order < kScanOrderCount; ++order)
    o << "| " << Describe(static_cast<ScanOrder>(order)) << " | " << all.hanziEntered << " | "
      << per(all.greedyHanziClicks) << " | " << per(all.scanShown[order]) << " | " << per(all.scanPresses[order])
      << " | " << per(all.scanShown[order]) << " s |" << (predict ? " " + per(all.scanShownWithMarks[order]) + " |" : "")
      << "\n";
  return o.str();
}

// Sets a replay with traditional output beside a plain one. Texts are paired by position, so both
// lists must be in the same order; where the plain list is shorter, an empty tally fills the gap.
std::string TraditionalReport(const std::vector<NamedTally>& plain, const std::vector<NamedTally>& traditional) {
  Tally allPlain, allTraditional;
  for (const auto& t : plain) allPlain += t.tally;
  for (const auto& t : traditional) allTraditional += t.tally;
  std::vector<std::pair<std::string, std::pair<Tally, Tally>>> rows;
  for (std::size_t i = 0; i < traditional.size(); ++i)
    rows.push_back({traditional[i].name, {i < plain.size() ? plain[i].tally : Tally{}, traditional[i].tally}});
  rows.push_back({"**all**", {allPlain, allTraditional}});

  const Tally& all = allTraditional;
  std::ostringstream o;
  o << "Replay with traditional output on: " << all.replayed << " characters entered by firing their clicks; "
    << all.mismatches << " did not enter what the route promised (other than in the form of a hanzi).\n\n";
  o << "| text | hanzi compared | in the reference form | share | other form | clicks per hanzi, simplified | "
       "clicks per hanzi, traditional |\n";
  o << "|---|---|---|---|---|---|---|\n";
  for (const auto& [name, pair] : rows) {
    const auto& [p, t] = pair;
    o << "| " << name << " | " << t.formsCompared << " | " << t.formsExact << " | "
      << (t.formsCompared ? Fixed(100.0 * double(t.formsExact) / double(t.formsCompared), 2) + "%" : "-") << " | "
      << t.formsCompared - t.formsExact << " | " << Fixed(p.ClicksPerHanzi()) << " | " << Fixed(t.ClicksPerHanzi()) << " |\n";
  }

  std::array<long long, kFormWhyCount> byWhy{}, kindsByWhy{};
  std::vector<std::pair<long long, FormKey>> sorted;
  for (const auto& [key, m] : all.forms) {
    // Occurrences and kinds are kept apart: one pair of forms seen five times for one reason adds
    // 5 to the first and 1 to the second.
    byWhy[static_cast<int>(key.why)] += m.occurrences;
    ++kindsByWhy[static_cast<int>(key.why)];
    sorted.push_back({m.occurrences, key});
  }
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  // Agrees with the sum of the occurrences, as CheckForms files one entry for each compared hanzi
  // that is not exact.
  const long long other = all.formsCompared - all.formsExact;
  o << "\nHanzi in another form: " << other << " (" << sorted.size() << " kinds), by why:\n\n";
  o << "| why | hanzi | kinds |\n|---|---|---|\n";
  for (int w = 0; w < kFormWhyCount; ++w)
    if (byWhy[w]) o << "| " << Describe(static_cast<FormWhy>(w)) << " | " << byWhy[w] << " | " << kindsByWhy[w] << " |\n";
  o << "| **all** | " << other << " | " << sorted.size() << " |\n";
  if (!sorted.empty()) {
    o << "\nThe kinds, most frequent first (reference form, form received; the first occurrence: source: reference / "
         "received):\n\n";
    o << "| reference | received | hanzi | why | first seen |\n|---|---|---|---|---|\n";
    for (const auto& [occurrences, key] : sorted)
      o << "| " << key.expected << " | " << key.received << " | " << occurrences << " | " << Describe(key.why) << " | "
        << all.forms.at(key).example << " |\n";
  }
  return o.str();
}

}  // namespace ziziz::bench
