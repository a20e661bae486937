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

#include "clicks/phrases.h"
#include "grid/grid_tables.h"
#include "library/association.h"
#include "output/commit.h"
#include "shell/startup.h"
#include "text/gbk.h"
#include "grid/state.h"

namespace ziziz::bench {

// ---- Text -------------------------------------------------------------------------------

CharClass Classify(char32_t c) {
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF))
    return CharClass::Hanzi;
  // CJK symbols and punctuation (、。《》「」【】…), full-width forms (，！？：；（）％),
  // and the general punctuation a Chinese text uses (“”‘’ — … ·).
  // Full-width digits and Latin letters are not punctuation.
  const bool fullWidthLetterOrDigit =
      (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
  if ((c >= 0x3001 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF5E && !fullWidthLetterOrDigit) ||
      (c >= 0xFFE0 && c <= 0xFFE6) ||
      c == 0x2014 || c == 0x2015 || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D || c == 0x2026 ||
      c == 0x00B7)
    return CharClass::Punctuation;
  return CharClass::Other;
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      ++i;
      continue;
    }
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
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string result;
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
    result.assign(out, static_cast<std::size_t>(outp - out));
  return cache[c] = result;
}

std::vector<std::u32string> ChineseRuns(const std::u32string& text) {
  std::vector<std::u32string> runs;
  std::u32string run;
  for (char32_t c : text) {
    if (Classify(c) != CharClass::Other) {
      run.push_back(c);
    } else if (!run.empty()) {
      runs.push_back(std::move(run));
      run.clear();
    }
  }
  if (!run.empty()) runs.push_back(std::move(run));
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
      while (at < text_.size()) {
        last = at;
        at += text::IsLeadByte(text_[at]) ? 2 : 1;
      }
      text_.erase(last);
    }
    return true;
  }

  std::string Take() { return std::exchange(text_, {}); }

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
  desktop_ = std::make_unique<Desktop>(Desktop{m, m, *editor_, m, m, m, m, m.files(), m});
  panel_ = std::make_unique<Panel>(*desktop_, AllHandlers());
  StartProcess(*panel_);
  if (!m.Errors().empty() || m.MainFormClosed()) {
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
}

PanelRig::~PanelRig() {
  panel_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(workDir_, ignored);
}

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
  if (grid::StateOf((*panel_)).Level != 0) return false;
  for (int i = 0; i < role::kKeyCount; ++i)
    if (grid::StateOf((*panel_)).KeyLabels[i]->Text() != grid::StateOf((*panel_)).PinyinKeyCaptions[i] || !grid::StateOf((*panel_)).TipLabels[i]->Text().empty()) return false;
  return true;
}

std::string PanelRig::TakeEntered() { return editor_->Take(); }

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

Outcome FireFromTop(PanelRig& rig, const Clicks& clicks) {
  rig.BackToTop();
  rig.TakeEntered();
  Outcome out;
  for (std::size_t i = 0; i < clicks.size(); ++i) {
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

RouteMap ExploreFromTop(PanelRig& rig) {
  RouteMap map;
  auto offer = [&](const Clicks& clicks) -> Outcome {
    ++map.sequencesFired;
    Outcome o = FireFromTop(rig, clicks);
    if (!o.reached || o.entered.empty()) return o;
    if (!o.atTop) {
      ++map.leftAwayFromTop;
      return o;
    }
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
    return o.reached && o.entered.empty() && grid::StateOf(rig.panel()).Level == static_cast<int>(clicks.size());
  };
  std::vector<int> level1;
  for (int k = 0; k < role::kKeyCount; ++k)
    if (opens({R(k)})) level1.push_back(k);
  for (int a : level1)
    for (int k = 0; k < role::kKeyCount; ++k) offer({R(a), L(k)});
  for (int a : level1)
    for (int b = 0; b < role::kKeyCount; ++b) {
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
  words_[word] = candidate;
  longestWord_ = std::max(longestWord_, word.size());
}

std::optional<int> Yardsticks::CharClicks(char32_t c) const {
  auto it = chars_.find(c);
  if (it == chars_.end()) return std::nullopt;
  return it->second.Clicks();
}

void Yardsticks::WordByWord(const std::u32string& run, long long& clicks, long long& unknown) const {
  std::size_t i = 0;
  while (i < run.size()) {
    std::size_t taken = 0;
    for (std::size_t n = std::min(longestWord_, run.size() - i); n >= 2; --n) {
      auto it = words_.find(run.substr(i, n));
      if (it != words_.end()) {
        clicks += it->second.Clicks();
        taken = n;
        break;
      }
    }
    if (taken == 0) {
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
  for (const auto& [c, n] : o.notEntered) notEntered[c] += n;
  for (const auto& [c, m] : o.punctuationMarks) {
    punctuationMarks[c].first += m.first;
    punctuationMarks[c].second = m.second;
  }
  mismatches += o.mismatches;
  replayed += o.replayed;
  greedyHanziClicks += o.greedyHanziClicks;
  yardstickHanzi += o.yardstickHanzi;
  pinyinCharClicks += o.pinyinCharClicks;
  pinyinWordClicks += o.pinyinWordClicks;
  pinyinUnknown += o.pinyinUnknown;
  return *this;
}

Replayer::Replayer(PanelRig& rig, const RouteMap& routes, const Yardsticks* yardsticks)
    : rig_(rig), routes_(routes), yardsticks_(yardsticks) {}

Replayer::~Replayer() = default;

void Replayer::RereadPhrases() { phraseRows_.reset(); }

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
  if (fire) {
    const std::size_t errors = rig_.ErrorCount();
    rig_.TakeEntered();
    bool rowsAsPlanned = true;
    for (const Step& step : plan) {
      if (!step.phrase) {
        rig_.Press(*piece.routes[step.from]);
        continue;
      }
      // The click on the row: the grid makes it the current row, then reports the cell click.
      auto& grid = *rig_.panel().form["DBGrid2"].Rows();
      rowsAsPlanned = rowsAsPlanned && grid.RowText(step.row) == phraseOf(step);
      grid.SetCurrentRow(step.row);
      rig_.panel().Fire("DBGrid2", EventKind::CellClick);
    }
    std::string expected;
    for (const std::string& c : piece.gbk) expected += c;
    t.replayed += static_cast<long long>(piece.gbk.size());
    if (!rowsAsPlanned || rig_.TakeEntered() != expected || rig_.ErrorCount() != errors || !rig_.AtTopLevel()) {
      t.mismatches += static_cast<long long>(piece.gbk.size());
      rig_.BackToTop();
      piece = {};
      return;
    }
  }
  for (const Step& step : plan) {
    if (step.phrase) {
      const auto added = static_cast<long long>(step.to - step.from - 1);
      t.hanziEntered += added;
      t.hanziClicks += step.clicks;
      t.hanziByPath[static_cast<int>(Path::Phrase)] += added;
      continue;
    }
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
  for (const Step& step : PlanRun(piece.gbk, clicks, *phraseRows_, true))
    if (step.phrase || piece.hanzi[step.from]) t.greedyHanziClicks += step.clicks;
  piece = {};
}

Tally Replayer::Enter(const std::string& utf8Text, const ReplayOptions& options) {
  Tally t;
  const int every = std::max(1, options.sampleEvery);
  Piece piece;
  for (const std::u32string& run : ChineseRuns(DecodeUtf8(utf8Text))) {
    const bool fire = runIndex_++ % every == 0;
    std::u32string hanziRun;  // for the word-by-word yardstick: hanzi between punctuation
    auto flushWords = [&] {
      if (yardsticks_ && !hanziRun.empty()) yardsticks_->WordByWord(hanziRun, t.pinyinWordClicks, t.pinyinUnknown);
      hanziRun.clear();
    };
    // The next piece of text is one character: the grid's routes. After a character, a
    // phrase row of the phrase grid is the other choice once the phrase grid takes clicks.
    for (char32_t c : run) {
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
      if (!route) {
        if (options.phrases) EnterWithPhrases(piece, fire, t);
        ++t.notEntered[EncodeUtf8(c)];
        continue;
      }
      if (options.phrases) {
        piece.gbk.push_back(gbk);
        piece.routes.push_back(route);
        piece.hanzi.push_back(hanzi);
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
    if (options.phrases) EnterWithPhrases(piece, fire, t);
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
  return whole ? Fixed(100.0 * double(part) / double(whole), 1) + "%" : "-";
}

double Per(long long a, long long b) { return b ? double(a) / double(b) : 0.0; }

}  // namespace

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
    << (options.sampleEvery > 1 ? " (every " + std::to_string(options.sampleEvery) + "th run of Chinese text)"
                                : " (every character)")
    << "; " << all.mismatches << " did not enter what the route promised.\n\n";

  o << "| text | hanzi | entered | clicks per hanzi | 1 click | 2 clicks | 3 clicks | phrase | punctuation | clicks per "
       "punctuation mark | not entered (distinct / occurrences) |\n";
  o << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [name, t] : rows) {
    long long notEntered = 0;
    for (const auto& [c, n] : t.notEntered) notEntered += n;
    o << "| " << name << " | " << t.hanzi << " | " << t.hanziEntered << " | " << Fixed(t.ClicksPerHanzi()) << " | "
      << Pct(t.hanziByPath[0], t.hanziEntered) << " | " << Pct(t.hanziByPath[1], t.hanziEntered) << " | "
      << Pct(t.hanziByPath[2], t.hanziEntered) << " | " << Pct(t.hanziByPath[3], t.hanziEntered) << " | "
      << t.punctuation << " | " << Fixed(Per(t.punctuationClicks, t.punctuationEntered)) << " | "
      << t.notEntered.size() << " / " << notEntered << " |\n";
  }

  if (options.phrases)
    o << "\nPhrase grid: " << kPhraseGridRows << " rows shown without scrolling; a row further down costs one "
      << "scroll-bar click per page before it. Cheapest choice (dynamic programming over each run) "
      << Fixed(all.ClicksPerHanzi()) << " clicks per hanzi, greedy choice (longest phrase among the rows shown) "
      << Fixed(Per(all.greedyHanziClicks, all.hanziEntered)) << "; hanzi entered through phrases "
      << Pct(all.hanziByPath[static_cast<int>(Path::Phrase)], all.hanziEntered) << ".\n";

  o << "\nPunctuation by path (all texts): 1 click " << Pct(all.punctuationByPath[0], all.punctuationEntered)
    << ", 2 clicks " << Pct(all.punctuationByPath[1], all.punctuationEntered) << ", 3 clicks "
    << Pct(all.punctuationByPath[2], all.punctuationEntered) << ". Most used marks (occurrences, clicks):";
  std::vector<std::pair<long long, std::string>> marks;
  for (const auto& [c, m] : all.punctuationMarks) marks.push_back({m.first, c});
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

}  // namespace ziziz::bench
