// Clicks per character: the panel's data in the real core on the in-memory desktop, a text
// entered as a user of the panel would enter it, and the on-screen pinyin keyboards it is
// measured against.
//
// Nothing here models the levels: every click is a handler call, and what counts as entered
// is what the target window received through the clipboard and the synthesized Ctrl+V.
#pragma once

#include <array>
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/prediction.h"
#include "memory/memory_desktop.h"
#include "panel/panel.h"

namespace ziziz::bench {

// ---- Text -------------------------------------------------------------------------------

enum class CharClass { Hanzi, Punctuation, Other };

// Hanzi: the CJK unified ideographs (with extension A and the compatibility block).
// Punctuation: the Chinese (full-width) punctuation and symbols a Chinese text is typed with.
CharClass Classify(char32_t c);

std::u32string DecodeUtf8(const std::string& s);  // invalid bytes are dropped
std::string EncodeUtf8(char32_t c);

// The GBK bytes of one character, "" when GBK has no such character.
std::string ToGbk(char32_t c);

// The characters of GBK bytes, "" when they are not whole GBK characters.
std::u32string DecodeGbk(const std::string& gbk);

// The runs of hanzi and Chinese punctuation of a text: what a Chinese input panel types.
std::vector<std::u32string> ChineseRuns(const std::u32string& text);

// ---- The panel --------------------------------------------------------------------------

struct Click {
  int key;  // 0 .. 26, grid key l(key + 1)
  MouseButton button;
  bool operator==(const Click&) const = default;
};
using Clicks = std::vector<Click>;

// "R;" "Lq": button and key letter, one per click.
std::string Describe(const Clicks& clicks);

// A started panel in a data folder, with a target editor announced to it that takes what the
// panel pastes (Ctrl+V inserts the clipboard text, Backspace removes one character).
class PanelRig {
 public:
  // Starts the whole process on a copy of the files of dataDir, so that what the phrase table
  // learns stays out of them; the copy goes away with the rig.
  explicit PanelRig(const std::string& dataDir);
  ~PanelRig();
  PanelRig(const PanelRig&) = delete;
  PanelRig& operator=(const PanelRig&) = delete;

  Panel& panel() { return *panel_; }
  MemoryDesktop& desktop() { return memory_; }

  void Press(const Click& click);
  void Press(const Clicks& clicks) {
    for (const Click& c : clicks) Press(c);
  }
  // The "back to the start" label: the grid shows the top level again.
  void BackToTop();
  // Level 0 and every key shows its top-level caption.
  bool AtTopLevel();
  // The text (GBK) the target received since the last call.
  std::string TakeEntered();
  // The same without taking it.
  const std::string& Entered() const;
  // 繁 output turned on or off by a click on its check box, as the view does it (the box turns
  // over, then its click runs); whether the mode is on afterwards.
  bool SetTraditional(bool on);
  // Enter into the target, by a left click on the silver bar.
  void EnterBar();
  // A text (GBK) delivered as the panel delivers what its keys make, its clicks not counted: the
  // text between the runs the tool enters (English words, digits), so that the panel follows it;
  // last is its last character.
  void DeliverAside(const std::string& gbk, const std::string& last);
  // Errors the panel reported in its error box so far.
  std::size_t ErrorCount() const { return memory_.Errors().size(); }

 private:
  class TargetEditor;
  std::string workDir_;
  MemoryDesktop memory_;
  std::unique_ptr<TargetEditor> editor_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<Panel> panel_;
};

// ---- Routes: the cheapest click sequences ------------------------------------------------

// How a character was entered: by 1, 2 or 3 clicks on the grid, on a phrase row after the
// character before it (a completion), or on a predicted word's row (prediction on).
enum class Path { OneClick = 0, TwoClicks = 1, ThreeClicks = 2, Phrase = 3, Prediction = 4 };
inline constexpr int kPathCount = 5;

struct RouteMap {
  // GBK text -> the cheapest click sequence that starts at the top level, enters exactly that
  // text and leaves the grid at the top level again (first found wins a tie: left before
  // right, keys in key order).
  std::unordered_map<std::string, Clicks> routes;
  long long sequencesFired = 0;
  // Sequences that entered a text but left the keys at level 2 (the level-2 right click):
  // never needed, since a left click on the same key enters the same text and goes home.
  long long leftAwayFromTop = 0;

  const Clicks* Find(const std::string& gbk) const {
    auto it = routes.find(gbk);
    return it == routes.end() ? nullptr : &it->second;
  }
};

// Fires every sequence of up to three clicks the grid offers from the top level: a left
// click; a right click then a left click; two right clicks then a left or right click.
RouteMap ExploreFromTop(PanelRig& rig);

// ---- Yardsticks: full pinyin on an on-screen keyboard -------------------------------------

// A candidate of a pinyin keyboard: the letters of its pinyin and its place in the list of
// candidates for those letters (0 = first). Picking it costs one click, plus one page flip
// per page of nine before it.
struct Candidate {
  int letters = 0;
  int rank = 0;
  int Clicks() const { return letters + 1 + rank / 9; }
};

class Yardsticks {
 public:
  // Lines "c<TAB>char<TAB>letters<TAB>rank" and "w<TAB>word<TAB>letters<TAB>rank", UTF-8.
  static Yardsticks Load(const std::string& path);
  void AddChar(char32_t c, Candidate candidate) { chars_[c] = candidate; }
  void AddWord(const std::u32string& word, Candidate candidate);

  std::optional<int> CharClicks(char32_t c) const;
  // A run of hanzi segmented greedily into the longest known words (single characters where
  // no word starts); adds to clicks and to the count of characters without a candidate.
  void WordByWord(const std::u32string& run, long long& clicks, long long& unknown) const;
  std::size_t CharCount() const { return chars_.size(); }
  std::size_t WordCount() const { return words_.size(); }

 private:
  std::unordered_map<char32_t, Candidate> chars_;
  std::unordered_map<std::u32string, Candidate> words_;
  std::size_t longestWord_ = 1;
};

class PhraseRows;
struct Step;

// The live phrases of the panel's table (0 before the start).
std::size_t PhraseCount(Panel& panel);

// ---- Replay -----------------------------------------------------------------------------

// Why a hanzi reached the target in 繁 mode in another form than the reference text gives it.
enum class FormWhy {
  // The reference form is outside GBK: the panel's text cannot hold it.
  OutsideGbk,
  // The table, converting the whole stretch at once, gives another form too, and a phrase of
  // cz.dbf is the table's segment there or one beside it (the table holds cz.dbf's phrases as
  // wholes, which moves the segmentation away from OpenCC's).
  CzPhrase,
  // The same, with no phrase of cz.dbf at hand.
  Table,
  // The table gives the reference form for the whole stretch, but the target got the text in
  // deliveries (a grid character, a phrase row), each converted as it went out, after the hanzi
  // delivered before it (output/traditional.h). The word of the hanzi in the whole stretch runs on
  // past its delivery: its form went out before the characters that decide it.
  LaterDelivery,
  // The delivery begins inside a word of the whole stretch (begun in the delivery before), so its
  // own segmentation differs, and the hanzi delivered before did not decide the form.
  EarlierDelivery,
  // The delivery lines up with the whole stretch's words; the look back into the hanzi delivered
  // before took another word for its first character.
  LookBack,
};
inline constexpr int kFormWhyCount = 6;
const char* Describe(FormWhy why);

struct FormKey {
  FormWhy why;
  std::string expected, received;  // UTF-8 characters
  auto operator<=>(const FormKey&) const = default;
};
struct FormMismatch {
  long long occurrences = 0;
  std::string example;  // the first one: "source: reference / received", a few characters either side
};

struct Tally {
  long long hanzi = 0;         // hanzi in the text
  long long hanziEntered = 0;  // hanzi entered through the handlers and checked
  long long hanziClicks = 0;
  std::array<long long, kPathCount> hanziByPath{};
  long long punctuation = 0;
  long long punctuationEntered = 0;
  long long punctuationClicks = 0;
  std::array<long long, kPathCount> punctuationByPath{};
  long long punctuationWithWords = 0;  // of them: in a row with hanzi (its end cell), no click of their own
  std::map<std::string, std::pair<long long, int>> punctuationMarks;  // UTF-8 mark -> occurrences, clicks
  std::map<std::string, long long> notEntered;  // UTF-8 character -> occurrences
  // A route that did not enter its text, or a click that raised an error: a fault of the panel.
  long long mismatches = 0;
  long long replayed = 0;  // characters entered by firing the handlers (the rest: by the route's length)
  // With the phrase grid: the hanzi clicks of the greedy choice, beside the cheapest one above.
  long long greedyHanziClicks = 0;
  // With prediction: the hanzi of the greedy choice by path (the cheapest choice's are above), and
  // the clicks its punctuation marks took.
  std::array<long long, kPathCount> greedyHanziByPath{};
  long long greedyPunctuationClicks = 0;
  // With prediction: the places after an entry where the grid was read, and at how many of them a
  // predicted row shown without scrolling ran on with the text (the next word was in sight).
  long long nextWordChances = 0;
  long long nextWordInSight = 0;

  // With --scan: the highlight places shown and the switch presses of the greedy choice's steps as a
  // scanning user makes them, charged to the hanzi as the clicks are, for each scan order.
  std::array<long long, 4> scanShown{};
  std::array<long long, 4> scanPresses{};
  // The same with the steps that add marks alone (with prediction on).
  std::array<long long, 4> scanShownWithMarks{};

  // Yardsticks over the hanzi that have a pinyin candidate.
  long long yardstickHanzi = 0;
  long long pinyinCharClicks = 0;
  long long pinyinWordClicks = 0;
  long long pinyinUnknown = 0;

  // With 繁 output on and a reference text: the hanzi of the stretches entered (fired), compared with
  // the reference, those that came in its form, and the others by kind.
  long long formsCompared = 0;
  long long formsExact = 0;
  std::map<FormKey, FormMismatch> forms;

  Tally& operator+=(const Tally& other);
  double ClicksPerHanzi() const { return hanziEntered ? double(hanziClicks) / double(hanziEntered) : 0; }
  // The clicks for the hanzi and for the punctuation marks among them, over the hanzi.
  double ClicksPerHanziWithPunctuation() const {
    return hanziEntered ? double(hanziClicks + punctuationClicks) / double(hanziEntered) : 0;
  }
};

struct ReplayOptions {
  // Fire the handlers for every sampleEvery-th run; the other runs are costed from their
  // routes without firing (1 = every character through the handlers).
  int sampleEvery = 1;
  // Offer the phrase grid after every entry and take the cheapest mix of grid entries and
  // phrase rows (dynamic programming over each run); false: the grid's routes alone.
  bool phrases = false;
  // Prediction on (library::SetPrediction): the text is entered as the greedy user enters it, the
  // phrase grid's rows read after every entry (library::PhraseGridRows) and the rows that run on
  // with the text noted; the cheapest plan over the rows seen is reported beside it. Runs that
  // sampling leaves out are not entered and not counted. Turns prediction and learning on (they
  // stay on). Wants phrases.
  bool predict = false;
  // With prediction: every row of the grid read through library::PhraseGridRows after each entry;
  // false: the rows of DBGrid2 (its RowSource, a predicted word marked by library::kPredictionMark)
  // down to the last one a plan could take (ReadGridRows).
  bool allRows = false;
  // With prediction: the switch left off, learning alone on (the completions in the order of what
  // the panel learnt, and the words learnt in pieces among them): what learning alone moves.
  bool learnOnly = false;
  // With prediction: nothing learnt from what the greedy user delivers (library::SetLearning off),
  // so the rows come from the model alone, as on text unlike any the panel has seen.
  bool noLearning = false;
  // With prediction: the rows the panel ranks first and the user sees without scrolling, when not
  // the layout's (library::SetShownRows): what more rows in sight would give.
  int shownRows = 0;
  // Count what switch scanning costs the greedy choice (Tally::scanShown, scanPresses).
  bool scan = false;
  // Decimals of the clicks per hanzi in the prediction table (two tell 1.30 from 1.31 only).
  int digits = 2;
};

// The scan orders --scan compares: the panel's own (access::ScanRows: the phrase grid's rows first
// while prediction shows words there, the right-click key 右 a row of its own after the first row);
// the keys always first (the grid after them); and the panel's with the 右 row first of all or right
// after the key rows.
enum class ScanOrder { Built = 0, KeysFirst = 1, RightFirst = 2, RightAfterKeys = 3 };
inline constexpr int kScanOrderCount = 4;
const char* Describe(ScanOrder order);

// What one click costs a scanning user: highlight places shown (the first row counts as one) and
// presses of the switch, a row's press and an item's (a row of one: one press).
struct ScanCost {
  long long shown = 0, presses = 0;
  ScanCost& operator+=(const ScanCost& o) {
    shown += o.shown;
    presses += o.presses;
    return *this;
  }
};
// A left click on a key (l1 ..) or a row of the phrase grid (DBGrid2, its row), over the rows the
// panel scans now, in that order; a right click picks 右 first.
ScanCost ScanCostOf(Panel& panel, ScanOrder order, const std::string& control, int row, bool right, int column = 0);

// The rows DBGrid2 lists now, as library::PhraseGridRows gives them (the mark taken off a
// predicted word), read from the grid's RowSource: the first `limit` only.
std::vector<library::GridRow> ReadGridRows(Panel& panel, int limit);

// Enters the Chinese runs of a text through the handlers and counts.
class Replayer {
 public:
  Replayer(PanelRig& rig, const RouteMap& routes, const Yardsticks* yardsticks);
  ~Replayer();

  // With a reference (the same text in traditional characters, as long as the text in characters)
  // 繁 output must be on and the phrase grid in use: the text is entered as without it (the same
  // plan, the same clicks), and what the target received is checked against the reference, hanzi
  // in another form counted apart (Tally::forms) rather than as a failed stretch. Throws when the
  // reference's length differs, the mode is off or the phrase grid is not in use.
  Tally Enter(const std::string& utf8Text, const ReplayOptions& options = {}, const std::string* reference = nullptr);
  // The phrase rows are read again from the table at the next entry (after the table learnt).
  void RereadPhrases();

 private:
  // A stretch of characters that all have a route: planned with the phrase grid and entered.
  struct Piece {
    std::vector<std::string> gbk;
    std::vector<const Clicks*> routes;
    std::vector<bool> hanzi;
    std::vector<char32_t> source, reference;  // with a reference only
  };
  void EnterWithPhrases(Piece& piece, bool fire, Tally& t);
  // The same with prediction on: entered step by step as the greedy user chooses.
  void EnterPredicted(Piece& piece, bool allRows, Tally& t);
  // What the target received for a piece against its reference: false when it differs other than
  // in the form of hanzi; else counts the hanzi and files those in another form.
  bool CheckForms(const std::string& received, const Piece& piece, const std::vector<Step>& plan, Tally& t);

  PanelRig& rig_;
  const RouteMap& routes_;
  const Yardsticks* yardsticks_;
  long long runIndex_ = 0;
  bool scan_ = false;  // ReplayOptions::scan of the entry under way
  // Text was delivered aside right before the piece: its first character may come from a row too.
  bool afterAside_ = false;
  std::unique_ptr<PhraseRows> phraseRows_;  // built on first use from the table as it is then
};

// ---- Report -----------------------------------------------------------------------------

struct NamedTally {
  std::string name;
  Tally tally;
};

// The scanning figures beside the clicks: per hanzi, steps (highlight places), presses, clicks of the
// greedy choice, and the time at 1.0 s a step.
std::string ScanReport(const std::vector<NamedTally>& texts, bool predict);

// A Markdown report: per text and overall, with the yardsticks and the ratios to them.
std::string Report(const std::vector<NamedTally>& texts, const RouteMap& routes, const ReplayOptions& options,
                   bool withYardsticks);

// The 繁 replay beside the plain one (the same texts, in the same order): hanzi in the reference
// form, clicks per hanzi of both, and every other form by kind, the most frequent first.
std::string TraditionalReport(const std::vector<NamedTally>& plain, const std::vector<NamedTally>& traditional);

}  // namespace ziziz::bench
