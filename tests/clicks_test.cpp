// The clicks-per-character tool (bench/clicks) on a tiny data folder and a text with a known answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "clicks/ascii.h"
#include "clicks/clicks.h"
#include "clicks/phrases.h"
#include "extras/banner.h"
#include "library/prediction.h"
#include "predict/model.h"
#include "fixture.h"
#include "text/line_file.h"

namespace ziziz::bench {
namespace {

using ziziz::testing::TempDir;
using ziziz::testing::TopLevelCaptions;
using V = std::vector<std::string>;

// Corpus text is UTF-8; the string literals of this file are compiled to GBK.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
char32_t C(const char8_t* s) { return DecodeUtf8(U8(s)).at(0); }

// A data folder with the layout of the tests, the finals of q (key 10 "a" carries "ian"), one
// syllable file, and the punctuation level with one board. Every other key's file is missing.
class ClicksTool : public ::testing::Test {
 protected:
  void SetUp() override {
    DiskFiles files(dir.path());
    auto write = [&](const std::string& name, const V& lines) { files.Write(name, text::JoinLines(lines)); };
    for (int k = 0; k < 5; ++k) write("user" + std::to_string(k) + ".txt", {"天", "不"});
    write("user5.txt", TopLevelCaptions());
    write("email.txt", {"[--临时信息区--]", "[--保存信息区--]"});
    write("newq.dat", {"去u", "全uan", "却ue", "亲in", "请ing", "求iu", "区u-x", "群un", "桥iao", "巧iao-s", "前ian",
                       "强iang", "穷iong", "七i-hs"});
    write("bbqian.txt", {"前", "钱", "千"});
    write("new;.dat", {"，bd", "。bd"});
    write("bb;bd.txt", {"，", "。", "、"});
    files.Write("cz.dbf", ziziz::testing::DbaseFile({{"CIZU", 18}}, {{"前人"}, {"爱"}, {"前钱"}}));
    // The next-word table: 钱 follows 求.
    files.Write(predict::kModelFile, ziziz::testing::PredictFile({{"求", 30, {{"钱", 4}}}, {"钱", 34, {}}}));
    files.Write(extras::kBannerFile, std::string(extras::kBannerMarkerOffset, '\0') + extras::kBannerMarker + '\0');
    // 繁 output's table: 钱 錢, and a made-up word in which both characters take other forms.
    std::vector<std::pair<std::string, std::string>> fanti = {{"钱", "錢"}, {"求钱", "裘銭"}};
    std::sort(fanti.begin(), fanti.end());
    files.Write("fanti.dat", ziziz::testing::FantiFile(fanti));
    rig = std::make_unique<PanelRig>(dir.path());
    routes = ExploreFromTop(*rig);
  }

  std::string RouteOf(const char8_t* c) {
    const Clicks* route = routes.Find(ToGbk(C(c)));
    return route ? Describe(*route) : "none";
  }

  TempDir dir;
  std::unique_ptr<PanelRig> rig;
  RouteMap routes;
};

TEST_F(ClicksTool, ExplorationFindsTheCheapestRouteHomeForEachText) {
  const std::pair<const char8_t*, const char*> cases[] = {
      {u8"求", "Lq"},         // top level; also on level 1 of q, which costs more
      {u8"为", "L;"},         // the ";" key's top-level character
      {u8"去", "Rq Lq"},      // head of a level-1 group
      {u8"前", "Rq La"},      // level 1 beats its own syllable file
      {u8"钱", "Rq Ra Lw"},   // level 2, ended by a left click that goes home
      {u8"，", "R; Lq"},      // punctuation level
      {u8"、", "R; Rq Le"},   // its board
      {u8"龘", "none"},
  };
  for (const auto& [text, route] : cases) EXPECT_EQ(RouteOf(text), route) << reinterpret_cast<const char*>(text);
  // Level-2 right clicks enter too but leave level 2 on the keys; they are never a route.
  EXPECT_GT(routes.leftAwayFromTop, 0);
  EXPECT_TRUE(rig->AtTopLevel());
}

TEST_F(ClicksTool, ReplayEntersTheTextThroughTheHandlersAndCounts) {
  const std::string text = U8(u8"求钱，abc 前去、龘为 ０１");
  for (int sample : {1, 2}) {
    SCOPED_TRACE(sample);
    Replayer replayer(*rig, routes, nullptr);
    const Tally t = replayer.Enter(text, {.sampleEvery = sample});
    EXPECT_EQ(t.hanzi, 6);
    EXPECT_EQ(t.hanziEntered, 5);
    EXPECT_EQ(t.hanziClicks, 1 + 3 + 2 + 2 + 1);
    EXPECT_EQ(t.hanziByPath, (std::array<long long, kPathCount>{2, 2, 1, 0}));
    EXPECT_EQ(t.punctuation, 2);  // full-width digits are not punctuation
    EXPECT_EQ(t.punctuationClicks, 2 + 3);
    EXPECT_EQ(t.notEntered, (std::map<std::string, long long>{{U8(u8"龘"), 1}}));
    EXPECT_EQ(t.mismatches, 0);
    // Sampling fires every second run only: the first run, 求钱，.
    EXPECT_EQ(t.replayed, sample == 1 ? 7 : 3);
    EXPECT_DOUBLE_EQ(t.ClicksPerHanzi(), 9.0 / 5.0);
  }
}

TEST_F(ClicksTool, ScanningCostsEachClickItsRowAndItemAndARightClickThePickOfTheRightKeyFirst) {
  // 求 is Lq (l1: the first row's first key); 钱 is Rq Ra Lw (l1, l11, l2). In the panel's order 右 is
  // a row of its own after the first key row: one place and one press more than that row.
  Replayer replayer(*rig, routes, nullptr);
  const Tally t = replayer.Enter(U8(u8"求钱"), {.phrases = true, .scan = true});
  ASSERT_EQ(t.hanziEntered, 2);
  const int built = static_cast<int>(ScanOrder::Built), first = static_cast<int>(ScanOrder::RightFirst),
            afterKeys = static_cast<int>(ScanOrder::RightAfterKeys);
  // l1: row 1, item 1; l11: the third row; 右: the second row, one press.
  EXPECT_EQ(t.scanShown[built], 2 + (2 + 2) + (4 + 2) + 3);
  EXPECT_EQ(t.scanPresses[built], 2 + (3 + 3 + 2));
  // 右 first of all: every key row one place later.
  EXPECT_EQ(t.scanShown[first], 3 + (3 + 1) + (4 + 1) + 4);
  // 右 after the three key rows: 4 places and a press each time.
  EXPECT_EQ(t.scanShown[afterKeys], 2 + (2 + 4) + (3 + 4) + 3);
  EXPECT_NE(ScanReport({{"t", t}}, false).find("| 2 | 2.00 | 7.50 | 5.00 | 7.50 s |"), std::string::npos)
      << ScanReport({{"t", t}}, false);
}

TEST_F(ClicksTool, ARouteThatEntersSomethingElseIsAMismatchAndTheRigRecovers) {
  routes.routes[ToGbk(C(u8"求"))] = {{1, MouseButton::Left}};           // enters 万
  routes.routes[ToGbk(C(u8"前"))] = {{0, MouseButton::Right}};          // enters nothing, stays on level 1
  Replayer replayer(*rig, routes, nullptr);
  const Tally t = replayer.Enter(U8(u8"求前为钱"));
  EXPECT_EQ(t.mismatches, 2);
  EXPECT_EQ(t.hanziEntered, 2);  // 为 and 钱 still enter from the top level
  EXPECT_EQ(t.hanziClicks, 1 + 3);
}

TEST_F(ClicksTool, ReportShowsTheFiguresAndTheRatios) {
  Yardsticks y;
  y.AddChar(C(u8"求"), {3, 0});
  y.AddChar(C(u8"为"), {3, 9});
  Replayer replayer(*rig, routes, &y);
  const std::string report = Report({{"t.txt", replayer.Enter(U8(u8"求为"))}}, routes, {}, true);
  EXPECT_NE(report.find("| **all** | 2 | 2 | 1.00 | 100.0% |"), std::string::npos) << report;
  // Pinyin: (3 + 1) + (3 + 1 + 1) = 9 clicks for 2 hanzi; the panel needs 2: ratio 0.22.
  EXPECT_NE(report.find("| **all** | 2 | 1.00 | 4.50 | 4.50 | 1.00 | 0.22 | 0.22 | 1.00 |"), std::string::npos)
      << report;
}

TEST_F(ClicksTool, APhraseRowReplacesTheCharacterBeforeItThroughTheHandlers) {
  Replayer replayer(*rig, routes, nullptr);
  const Tally t = replayer.Enter(U8(u8"前钱前"), {.phrases = true});
  EXPECT_EQ(t.mismatches, 0);
  EXPECT_EQ(t.replayed, 3);
  EXPECT_EQ(t.hanziEntered, 3);
  EXPECT_EQ(t.hanziClicks, 2 + 1 + 2);  // 前, the row 前钱, 前
  EXPECT_EQ(t.hanziByPath, (std::array<long long, kPathCount>{0, 2, 0, 1}));
  EXPECT_EQ(t.greedyHanziClicks, 5);
}

TEST_F(ClicksTool, WithPredictionTheGreedyUsersChoicesGoThroughTheHandlersAndTheSecondPassGainsFromTheFirstOnlyWithLearning) {
  // After 前 the grid lists the completion 前钱 (it replaces 前); after 求 it offers 钱 as the next
  // word (appended): 前 2, the row 前钱 1, 前 2, then 求 1 and the row 钱 1, every click a handler's.
  // Entered again, the panel has learnt that 前 follows 前钱: one click instead of two.
  using Paths = std::array<long long, kPathCount>;
  for (bool allRows : {false, true}) {
    SCOPED_TRACE(allRows);
    PanelRig fresh(dir.path());
    Replayer replayer(fresh, routes, nullptr);
    const ReplayOptions predict{.phrases = true, .predict = true, .allRows = allRows};
    const Tally first = replayer.Enter(U8(u8"前钱前 求钱"), predict);
    EXPECT_TRUE(library::PredictionOn(fresh.panel()));
    EXPECT_EQ(first.mismatches, 0);
    EXPECT_EQ(first.replayed, 5);
    EXPECT_EQ(first.hanziEntered, 5);
    EXPECT_EQ(first.hanziClicks, 2 + 1 + 2 + 1 + 1);
    EXPECT_EQ(first.greedyHanziClicks, first.hanziClicks);
    EXPECT_EQ(first.hanziByPath, (Paths{1, 2, 0, 1, 1}));
    EXPECT_EQ(first.greedyHanziByPath, first.hanziByPath);
    const Tally second = replayer.Enter(U8(u8"前钱前 求钱"), predict);
    EXPECT_EQ(second.mismatches, 0);
    EXPECT_EQ(second.greedyHanziClicks, 2 + 1 + 1 + 1 + 1);
    EXPECT_EQ(second.greedyHanziByPath, (Paths{1, 1, 0, 1, 2}));
  }
  {
    // With learning off the second pass costs what the first did: the model's next words alone.
    PanelRig fresh(dir.path());
    Replayer replayer(fresh, routes, nullptr);
    const ReplayOptions modelAlone{.phrases = true, .predict = true, .noLearning = true};
    EXPECT_EQ(replayer.Enter(U8(u8"前钱前 求钱"), modelAlone).greedyHanziClicks, 2 + 1 + 2 + 1 + 1);
    EXPECT_EQ(replayer.Enter(U8(u8"前钱前 求钱"), modelAlone).greedyHanziClicks, 2 + 1 + 2 + 1 + 1);
  }
  // A route that enters something else is a failed stretch, and the next one enters all the same.
  routes.routes[ToGbk(C(u8"前"))] = {{1, MouseButton::Left}};  // enters 万
  Replayer replayer(*rig, routes, nullptr);
  const Tally t = replayer.Enter(U8(u8"求前龘为"), {.phrases = true, .predict = true});
  EXPECT_EQ(t.mismatches, 2);
  EXPECT_EQ(t.hanziEntered, 1);
  EXPECT_EQ(t.hanziClicks, 1);
}

TEST_F(ClicksTool, WithPredictionTheMarksClicksCountBesideTheHanziAndTheNextWordInSightIsCounted) {
  // 求 1 click, the predicted row 钱 1. A mark first costs its 2 clicks on the grid (the grid is not
  // read before anything was entered); after 钱 the comma is a row: 1 click. Once learnt after 钱,
  // the comma is 钱's end cell too: 钱， in the one click.
  struct Case {
    const char8_t* text;
    long long hanziClicks, punctuationClicks, chances, inSight, withWords;
    const char* reportRow;
  };
  const std::vector<Case> cases = {
      {u8"，求钱", 2, 2, 2, 1, 0, "| **all** | 2 | cheapest | 1.00 | 2.00 |"},
      {u8"求钱，", 2, 1, 2, 2, 0, "| **all** | 2 | cheapest | 1.00 | 1.50 |"},
      {u8"求钱，求钱，", 4, 1, 4, 3, 1, "| **all** | 4 | cheapest | 1.00 | 1.25 |"},
      // The text between the runs reaches the panel (uncounted), and the grid is read after it:
      // after a word of English the comma is a row, after a space it is not.
      {u8"求钱 OK，", 2, 1, 2, 2, 0, "| **all** | 2 | cheapest | 1.00 | 1.50 |"},
      {u8"求钱\nOK，", 2, 1, 2, 2, 0, "| **all** | 2 | cheapest | 1.00 | 1.50 |"},
      {u8"求钱 ，", 2, 2, 2, 1, 0, "| **all** | 2 | cheapest | 1.00 | 2.00 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.text));
    PanelRig fresh(dir.path());
    Replayer replayer(fresh, routes, nullptr);
    const Tally t = replayer.Enter(U8(c.text), {.phrases = true, .predict = true});
    EXPECT_EQ(t.mismatches, 0);
    EXPECT_EQ(t.hanziClicks, c.hanziClicks);
    EXPECT_EQ(t.punctuationClicks, c.punctuationClicks);
    EXPECT_DOUBLE_EQ(t.ClicksPerHanziWithPunctuation(), double(c.hanziClicks + c.punctuationClicks) / double(t.hanziEntered));
    EXPECT_EQ(t.greedyPunctuationClicks, c.punctuationClicks);
    EXPECT_EQ(t.nextWordChances, c.chances);
    EXPECT_EQ(t.nextWordInSight, c.inSight);
    EXPECT_EQ(t.punctuationWithWords, c.withWords);
    const std::string report = Report({{"t.txt", t}}, routes, {.phrases = true, .predict = true}, false);
    EXPECT_NE(report.find(c.reportRow), std::string::npos) << report;
  }
}

TEST_F(ClicksTool, TheGridsRowsReadAsPredictionGivesThem) {
  Replayer(*rig, routes, nullptr).Enter(U8(u8"前"));
  const auto same = [](const std::vector<library::GridRow>& a, const std::vector<library::GridRow>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
             return x.text == y.text && x.predicted == y.predicted;
           });
  };
  const auto rows = library::PhraseGridRows(rig->panel());
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(same(ReadGridRows(rig->panel(), 100), rows));
  EXPECT_EQ(ReadGridRows(rig->panel(), 1).size(), 1u);
  // A predicted word is shown after its mark; the mark is no part of the word.
  struct Shown final : RowSource {
    int RowCount() override { return 2; }
    std::string RowText(int row) override { return row == 0 ? std::string(library::kPredictionMark) + "前钱" : "前人"; }
    int CurrentRow() override { return 0; }
    void SetCurrentRow(int) override {}
    bool DeleteCurrentRow() override { return false; }
  } shown;
  Control& grid = rig->panel().form["DBGrid2"];
  RowSource* const phrases = grid.Rows();
  grid.SetRows(&shown);
  EXPECT_TRUE(same(ReadGridRows(rig->panel(), 100), {{"前钱", true}, {"前人", false}}));
  grid.SetRows(phrases);
}

TEST_F(ClicksTool, WithTraditionalOutputTheSameClicksEnterTheTextAndEachHanziIsCheckedAgainstTheReference) {
  // 前钱 by a phrase row; 求 goes out before the 钱 that makes it 裘, while 钱 after 求 is decided
  // by it; the separate 求 and 钱 are not one word: the line end between them ends the look back.
  const std::string text = U8(u8"前钱，求钱 求 钱");
  const std::string reference = U8(u8"前錢，裘銭 求 錢");
  const Tally plain = Replayer(*rig, routes, nullptr).Enter(text, {.phrases = true});
  ASSERT_TRUE(rig->SetTraditional(true));
  Replayer replayer(*rig, routes, nullptr);
  const Tally t = replayer.Enter(text, {.phrases = true}, &reference);
  EXPECT_EQ(t.mismatches, 0);
  EXPECT_EQ(t.hanziEntered, 6);
  EXPECT_EQ(t.hanziClicks, plain.hanziClicks);
  EXPECT_EQ(t.hanziByPath, plain.hanziByPath);
  EXPECT_EQ(t.formsCompared, 6);
  EXPECT_EQ(t.formsExact, 5);
  ASSERT_EQ(t.forms.size(), 1u);
  const auto& [kind, mismatch] = *t.forms.begin();
  EXPECT_EQ(kind, (FormKey{FormWhy::LaterDelivery, U8(u8"裘"), U8(u8"求")}));
  EXPECT_EQ(mismatch.occurrences, 1);
  EXPECT_EQ(mismatch.example, U8(u8"前钱，求钱: 前錢，裘銭 / 前錢，求銭"));
  // Clicks: 前 2, the row 前钱 1, 求 1, 钱 3, 求 1, 钱 3 = 11 for 6 hanzi, with the mode off and on.
  const std::string report = TraditionalReport({{"t.txt", plain}}, {{"t.txt", t}});
  EXPECT_NE(report.find("| **all** | 6 | 5 | 83.33% | 1 | 1.83 | 1.83 |"), std::string::npos) << report;
  EXPECT_NE(report.find(U8(u8"| 裘 | 求 | 1 | ") + Describe(FormWhy::LaterDelivery)), std::string::npos) << report;
  // A text that differs from the reference other than in a hanzi's form is a failed stretch.
  const std::string wrongMark = U8(u8"前錢。裘銭");
  EXPECT_EQ(replayer.Enter(U8(u8"前钱，求钱"), {.phrases = true}, &wrongMark).mismatches, 5);
  // A reference that is not the text converted character for character, or 繁 output off: refused.
  const std::string shorter = U8(u8"前錢");
  EXPECT_THROW(replayer.Enter(text, {.phrases = true}, &shorter), std::runtime_error);
  ASSERT_FALSE(rig->SetTraditional(false));
  EXPECT_THROW(replayer.Enter(text, {.phrases = true}, &reference), std::runtime_error);
}

TEST(ClicksPhrases, RowsFurtherDownCostAPageClickEachAndTheCheapestPlanBeatsGreedy) {
  EXPECT_EQ(RowClicks(0), 1);
  EXPECT_EQ(RowClicks(kPhraseGridRows - 1), 1);
  EXPECT_EQ(RowClicks(kPhraseGridRows), 2);
  EXPECT_EQ(RowClicks(2 * kPhraseGridRows), 3);
  // After 甲乙 is picked the grid lists every phrase, 乙丙丁 on the second page; after 乙 it
  // would be the first row.
  std::vector<std::string> table;
  for (int i = 0; i < kPhraseGridRows; ++i) table.push_back("子" + std::to_string(i));
  table.push_back("甲乙");
  table.push_back("乙丙丁");
  const PhraseRows rows(table);
  const V text{"甲", "乙", "丙", "丁"};
  const std::vector<int> clicks{1, 3, 3, 3};
  auto total = [](const std::vector<Step>& plan) {
    int sum = 0;
    for (const Step& s : plan) sum += s.clicks;
    return sum;
  };
  const auto best = PlanRun(text, clicks, rows, false);
  EXPECT_EQ(total(best), 1 + 1 + 2);  // 甲, the row 甲乙, 乙丙丁 a page down
  ASSERT_EQ(best.size(), 3u);
  EXPECT_TRUE(best[2].phrase);
  EXPECT_EQ(best[2].row, kPhraseGridRows + 1);
  EXPECT_EQ(total(PlanRun(text, clicks, rows, true)), 1 + 1 + 3 + 3);
}

// A plan as text: a grid character as itself, a completion "+" and its row's text, a predicted
// word ">" and the word; then the clicks.
std::string Show(const std::vector<Step>& plan, const V& chars) {
  std::string out;
  int clicks = 0;
  for (const Step& s : plan) {
    out += !s.phrase ? "" : s.predicted ? ">" : "+";
    for (std::size_t k = s.from; k < s.to; ++k) out += chars[k];
    out += ' ';
    clicks += s.clicks;
  }
  return out + std::to_string(clicks);
}

TEST(ClicksPrediction, RowsSeenAtEachCharacterGiveTheCheapestAndTheGreedyPlans) {
  using Rows = std::vector<library::GridRow>;
  auto P = [](const char* word) { return library::GridRow{word, true}; };
  auto F = [](const char* phrase) { return library::GridRow{phrase, false}; };
  struct Case {
    const char* what;
    std::map<std::size_t, Rows> seen;  // the grid's rows once that many characters were entered
    const char* best;
    const char* greedy;
  };
  // 甲乙丙丁 at 3, 3, 1, 3 clicks from the grid; two rows show without scrolling.
  const V text{"甲", "乙", "丙", "丁"};
  const std::vector<int> clicks{3, 3, 1, 3};
  const Case cases[] = {
      {"a completion replaces the character entered last", {{1, {F("甲乙丙")}}}, "甲 +甲乙丙 丁 7", "甲 +甲乙丙 丁 7"},
      {"a predicted word is appended", {{1, {P("乙丙")}}, {3, {P("丁")}}}, "甲 >乙丙 >丁 5", "甲 >乙丙 >丁 5"},
      {"rows that do not run on with the text are no choice",
       {{1, {F("乙丙"), F("甲"), P("乙丙丁戊"), P("丙"), F("甲乙丁")}}},
       "甲 乙 丙 丁 10", "甲 乙 丙 丁 10"},
      {"the greedy user takes the visible row that runs on furthest, the topmost of equals",
       {{1, {P("乙"), F("甲乙丙")}}, {3, {P("丁"), F("丙丁")}}},
       "甲 +甲乙丙 >丁 5", "甲 +甲乙丙 >丁 5"},
      {"a row further down costs a click per page: the cheapest plan scrolls, the greedy user does not",
       {{1, {P("乙"), F("甲"), F("甲乙丙丁")}}, {2, {P("丙")}}, {3, {}}},
       "甲 +甲乙丙丁 5", "甲 >乙 >丙 丁 8"},
      {"a deep row loses to the grid", {{3, {F("丙"), F("丙"), F("丙"), F("丙"), F("丙"), F("丙"), F("丙丁")}}},
       "甲 乙 丙 丁 10", "甲 乙 丙 丁 10"},
  };
  const Stretch stretch(text);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<RowMatch>> offers(text.size());
    for (const auto& [at, rows] : c.seen) offers[at] = stretch.Match(rows, at);
    EXPECT_EQ(Show(PlanWithRows(clicks, offers, 2, false), text), c.best);
    EXPECT_EQ(Show(PlanWithRows(clicks, offers, 2, true), text), c.greedy);
  }
  // A row must end where a character ends: the first byte of 乙 is no word.
  EXPECT_TRUE(stretch.Match({P(std::string("乙").substr(0, 1).c_str())}, 1).empty());
  EXPECT_TRUE(stretch.Match({F("甲乙")}, 0).empty());  // nothing entered yet, nothing to complete
}

TEST(ClicksText, ClassesAndRuns) {
  const std::pair<const char8_t*, CharClass> cases[] = {
      {u8"中", CharClass::Hanzi},       {u8"㐀", CharClass::Hanzi},       {u8"，", CharClass::Punctuation},
      {u8"「", CharClass::Punctuation}, {u8"…", CharClass::Punctuation},  {u8"“", CharClass::Punctuation},
      {u8"０", CharClass::Other},       {u8"Ａ", CharClass::Other},       {u8"a", CharClass::Other},
      {u8"é", CharClass::Other},
  };
  for (const auto& [c, cls] : cases) EXPECT_EQ(Classify(C(c)), cls) << reinterpret_cast<const char*>(c);
  // Invalid bytes are dropped; runs break at everything that is neither hanzi nor punctuation.
  const auto runs = ChineseRuns(DecodeUtf8("\xff" + U8(u8"中文，x\xe4 好")));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], DecodeUtf8(U8(u8"中文，")));
  EXPECT_EQ(runs[1], DecodeUtf8(U8(u8"好")));
  EXPECT_EQ(ToGbk(C(u8"中")), "中");
  EXPECT_EQ(ToGbk(U'\U0001F600'), "");  // beyond GBK
}

TEST(ClicksYardsticks, CharacterAndGreedyWordCosts) {
  TempDir dir;
  const std::string path = dir.path() + "/y.tsv";
  std::ofstream(path) << U8(u8"# kind text letters rank\n"
                            u8"c\t我\t2\t0\nc\t们\t3\t10\nc\t是\t3\t0\n"
                            u8"w\t我们\t5\t0\nw\t我们是\t8\t9\n");
  const Yardsticks y = Yardsticks::Load(path);
  EXPECT_EQ(y.CharClicks(C(u8"们")), 3 + 1 + 1);  // rank 10: one page flip
  EXPECT_EQ(y.CharClicks(C(u8"龘")), std::nullopt);
  struct Case {
    const char8_t* run;
    long long clicks, unknown;
  };
  const Case cases[] = {
      {u8"我们是我", 10 + 3, 0},  // the longest word first, then a lone character
      {u8"我们我们", 6 + 6, 0},
      {u8"们我", 5 + 3, 0},
      {u8"我龘们", 3 + 5, 1},     // an unknown character breaks the word and costs nothing
  };
  for (const auto& c : cases) {
    long long clicks = 0, unknown = 0;
    y.WordByWord(DecodeUtf8(U8(c.run)), clicks, unknown);
    EXPECT_EQ(clicks, c.clicks) << reinterpret_cast<const char*>(c.run);
    EXPECT_EQ(unknown, c.unknown);
  }
  std::ofstream(path) << "c\tab\t2\t0\n";
  EXPECT_THROW(Yardsticks::Load(path), std::runtime_error);
  EXPECT_THROW(Yardsticks::Load(dir.path() + "/missing.tsv"), std::runtime_error);
}

TEST_F(ClicksTool, YardsticksRunOverHanziBetweenPunctuation) {
  Yardsticks y;
  y.AddChar(C(u8"求"), {3, 0});
  y.AddChar(C(u8"钱"), {4, 9});
  y.AddWord(DecodeUtf8(U8(u8"求钱")), {7, 0});
  Replayer replayer(*rig, routes, &y);
  const Tally joined = replayer.Enter(U8(u8"求钱"));
  EXPECT_EQ(joined.pinyinCharClicks, 4 + 6);
  EXPECT_EQ(joined.pinyinWordClicks, 8);
  const Tally split = replayer.Enter(U8(u8"求，钱"));
  EXPECT_EQ(split.pinyinWordClicks, 4 + 6);
  EXPECT_EQ(split.yardstickHanzi, 2);
}

TEST_F(ClicksTool, AsciiReplayEntersLettersInEnglishModeAndSymbolsFromTheBoard) {
  AsciiReplayer ascii(*rig);
  // 英 before "a", 中 before the last 求: two switches of one click each, charged to the letters.
  const AsciiTally t = ascii.Enter(U8(u8"求ab C1!求\n"));
  EXPECT_EQ(t.count, (std::array<long long, kAsciiClassCount>{3, 1, 1, 1}));
  EXPECT_EQ(t.clicks, (std::array<long long, kAsciiClassCount>{3, 1, 1, 1}));
  EXPECT_EQ(t.keyboard, (std::array<long long, kAsciiClassCount>{4, 1, 2, 1}));  // Shift for C and !
  EXPECT_EQ(t.switches, 2);
  EXPECT_EQ(t.replayed, 6);
  EXPECT_EQ(t.mismatches, 0);
  EXPECT_DOUBLE_EQ(t.PanelPerChar(), (6.0 + 2) / 6.0);
  EXPECT_DOUBLE_EQ(t.KeyboardPerChar(), 8.0 / 6.0);
  // A text that ends in English leaves the panel in Chinese mode at the top level all the same.
  EXPECT_EQ(ascii.Enter("x").switches, 1);
  EXPECT_TRUE(rig->panel().form["RadioButton1"].Checked());
  EXPECT_TRUE(rig->AtTopLevel());
}

TEST_F(ClicksTool, EveryPrintableAsciiCharacterHasOneClickThatEntersIt) {
  std::string all;
  for (char c = 0x20; c < 0x7F; ++c) all += c;
  AsciiReplayer ascii(*rig);
  const AsciiTally t = ascii.Enter(all);
  EXPECT_EQ(t.Count(), 95);
  EXPECT_EQ(t.replayed, 95);
  EXPECT_EQ(t.mismatches, 0);
  EXPECT_EQ(t.count, (std::array<long long, kAsciiClassCount>{52, 10, 32, 1}));
  // A symbol key that enters something else is caught.
  rig->panel().form["Panel49"].SetText("?1");
  EXPECT_EQ(ascii.Enter("!").mismatches, 1);
}

}  // namespace
}  // namespace ziziz::bench
