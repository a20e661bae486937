// Prediction (预测) and learning on a started panel: the phrase grid's rows with the mode on and off,
// a next word appended and a completion replacing, the context across every kind of delivery, the
// learnt counts across a restart, damaged files, and 清除学习.
#include <gtest/gtest.h>

#include <algorithm>

#include "access/scanning.h"
#include "fixture.h"
#include "layout/roles.h"
#include "library/association.h"
#include "library/learnt.h"
#include "library/prediction.h"
#include "output/commit.h"
#include "panel/settings.h"
#include "panel/user_files.h"
#include "predict/model.h"
#include "shell/handlers.h"
#include "text/gbk.h"
#include "text/line_file.h"

namespace ziziz::library {
namespace {

using testing::FixturePhrases;
using V = std::vector<std::string>;

// The next-word table of these tests: 中国 is followed by 人民, 你 by 好, 好 by 朋友.
std::string SmallModel() {
  return testing::PredictFile({{"中", 30, {}},
                               {"国", 34, {}},
                               {"中国", 40, {{"人民", 6}}},
                               {"人民", 44, {}},
                               {"你", 30, {{"好", 4}}},
                               {"你们", 50, {}},
                               {"你好", 46, {}},
                               {"好", 32, {{"朋友", 8}}},
                               {"朋友", 48, {}},
                               {"好人", 52, {}}});
}

struct Predicting : testing::PanelFixture {
  WindowHandle notepad = 0;

  explicit Predicting(const std::string& model = SmallModel(), bool start = true) {
    WriteUserFiles();
    files().Write(predict::kModelFile, model);
    if (start) Begin();
  }
  void Begin() {
    Start();
    notepad = AnnounceNotepad();
    desktop.ClearLog();
  }

  // What a left click on a grid key does: the character goes out, the grid follows.
  void Enter(const std::string& character) {
    SetLastCharacter(p(), character);
    output::CommitText(p(), character);
  }
  // A text the panel delivers at once (a Wubi word, a symbol, a sentence-list line).
  void Deliver(const std::string& text) {
    output::CommitText(p(), text);
  }
  void SwitchPrediction() { p().Fire(role::kPredictionSwitch.name, EventKind::Click); }
  V Rows() {
    V out;
    RowSource* rows = p()[role::kPhraseGrid].Rows();
    for (int row = 0; row < rows->RowCount(); ++row) out.push_back(rows->RowText(row));
    return out;
  }
  V VisibleRows() {
    V rows = Rows();
    if (rows.size() > static_cast<std::size_t>(PhraseGridVisibleRows(p()))) rows.resize(PhraseGridVisibleRows(p()));
    return rows;
  }
  bool Shows(const std::string& row) {
    const V rows = VisibleRows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // The row of the phrase grid showing `row`, -1 for none.
  int RowOf(const std::string& row) {
    const V rows = Rows();
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
  }
  // A click on the row (column 1: on its end cell).
  void Pick(const std::string& row, int column = 0) {
    EventArgs click;
    click.row = RowOf(row);
    ASSERT_GE(click.row, 0) << row;
    click.column = column;
    p().Fire(role::kPhraseGrid.name, EventKind::CellClick, click);
  }
  void PickEnd(const std::string& row) { Pick(row, 1); }
  // The end cell of a row ("" none).
  std::string EndOf(const std::string& row) {
    const int at = RowOf(row);
    return at < 0 ? "(no row " + row + ")" : p()[role::kPhraseGrid].Rows()->RowEnd(at);
  }
  // The save timer's ticks over this many milliseconds.
  void Wait(int milliseconds) {
    for (int t = 0; t < milliseconds; t += kSaveTickMs) {
      desktop.AdvanceClock(kSaveTickMs);
      p().Fire(role::kSaveTimer.name, EventKind::Timer);
    }
  }
};

V Since(const V& all, std::size_t from) { return V(all.begin() + static_cast<long>(from), all.end()); }

const V kPaste = {"down 17/29", "down 86/47", "up 86/47", "up 17/29"};
const V kBackspaceThenPaste = {"down 8/14", "up 8/14", "down 17/29", "down 86/47", "up 86/47", "up 17/29"};

TEST(Prediction, OffTheGridListsTheTablesCompletionsInItsOrderAsBefore) {
  Predicting f;
  EXPECT_FALSE(PredictionOn(f.p()));
  f.Enter("你");
  EXPECT_EQ(f.Rows(), (V{"你好", "你们"}));
  f.Enter("中");
  EXPECT_EQ(f.Rows(), (V{"中国", "中国人"}));
  // After a pick the grid lists the whole table, as before.
  f.Pick("中国");
  EXPECT_EQ(f.Rows(), FixturePhrases());
}

TEST(Prediction, OnTheVisibleRowsHoldCompletionsAndMarkedNextWords) {
  Predicting f;
  f.SwitchPrediction();
  ASSERT_TRUE(PredictionOn(f.p()));
  EXPECT_TRUE(f.p()[role::kPredictionMenuItem].Checked());
  f.Enter("你");
  EXPECT_TRUE(f.Shows("你好"));
  EXPECT_TRUE(f.Shows("你们"));
  EXPECT_TRUE(f.Shows("→好"));  // 你 is followed by 好
  // A completion the model finds likelier comes first: 你好 (cost 46) before 你们 (cost 50).
  const V rows = f.Rows();
  EXPECT_LT(std::find(rows.begin(), rows.end(), "你好"), std::find(rows.begin(), rows.end(), "你们"));
  // Every phrase of the table that begins with the character is still listed, once.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "你好"), 1);

  // Off again: today's rows.
  f.SwitchPrediction();
  f.Enter("你");
  EXPECT_EQ(f.Rows(), (V{"你好", "你们"}));
}

// More next words than visible rows: the visible rows hold the best of them, and below those the
// table's completions follow in its order, with no next word among them.
TEST(Prediction, BelowTheVisibleRowsOnlyTheTablesCompletionsFollowInItsOrder) {
  const V seconds = {"们", "好", "的", "是", "在", "有", "和", "人", "大", "上", "中", "国", "年", "到", "说", "要"};
  std::vector<testing::PredictWord> words = {{"你", 30, {}}};
  std::vector<std::string> table;
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    words.push_back({seconds[i], 40, {}});
    words[0].next.emplace_back(seconds[i], static_cast<std::uint8_t>(4 + i));
    table.push_back("你" + seconds[i]);
  }
  Predicting f(testing::PredictFile(words), false);
  f.WritePhraseTable(table);
  f.Begin();
  f.SwitchPrediction();
  // Ranked: the phrase grid's own rows alone (the strip's are seen in PredictionStrip below).
  SetShownRows(f.p(), PhraseGridVisibleRows(f.p()));
  f.Enter("你");
  const std::size_t visible = static_cast<std::size_t>(ShownRows(f.p()));
  const V rows = f.Rows();
  ASSERT_GT(seconds.size(), visible);
  ASSERT_GT(rows.size(), visible);
  EXPECT_NE(std::find(rows.begin(), rows.begin() + static_cast<long>(visible), "→们"), rows.begin() + static_cast<long>(visible));
  V below(rows.begin() + static_cast<long>(visible), rows.end());
  V expected;
  for (const std::string& phrase : table)
    if (std::find(rows.begin(), rows.begin() + static_cast<long>(visible), phrase) == rows.begin() + static_cast<long>(visible))
      expected.push_back(phrase);
  EXPECT_EQ(below, expected);
}

// The prediction strip: a model with 40 next words after 你, and a table with 12 completions of 你
// that the model knows as words, so that the rows after the phrase grid's own hold completions and next words both.
struct Striped : Predicting {
  // fontLeading: pixels the fonts take on screen above their character heights.
  explicit Striped(int fontLeading = 0) : Predicting(Model(), false) {
    desktop.SetFontLeading(fontLeading);
    std::vector<std::string> table;
    for (std::size_t i = 0; i < 12; ++i) table.push_back("你" + Seconds()[i]);
    WritePhraseTable(table);
    Begin();
  }
  static V Seconds() {
    return {"们", "好", "的", "是", "在", "有", "和", "人", "大", "上", "中", "国", "年", "到",
            "说", "要", "这", "个", "来", "为", "会", "就", "也", "出", "时", "地", "可", "下",
            "对", "生", "能", "而", "子", "那", "得", "于", "着", "自", "之", "经"};
  }
  static std::string Model() {
    std::vector<testing::PredictWord> words = {{"你", 30, {}}};
    const V seconds = Seconds();
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      words.push_back({seconds[i], 40, {}});
      words[0].next.emplace_back(seconds[i], static_cast<std::uint8_t>(4 + i));
      if (i < 12) words.push_back({"你" + seconds[i], 40, {}});
    }
    return testing::PredictFile(words);
  }
  // The rows the strip's grids list, one grid after the other.
  V StripRows() {
    V out;
    for (const ControlId& grid : role::kPredictionStrip) {
      RowSource* rows = p()[grid].Rows();
      for (int row = 0; row < rows->RowCount(); ++row) out.push_back(rows->RowText(row));
    }
    return out;
  }
  bool StripShown() {
    int shown = 0;
    for (const ControlId& grid : role::kPredictionStrip) shown += p()[grid].Visible() ? 1 : 0;
    EXPECT_TRUE(shown == 0 || shown == static_cast<int>(role::kPredictionStrip.size())) << shown;
    return shown > 0;
  }
  // A click on row `row` of the phrase grid's rows: on the phrase grid, or on the strip's grid that lists it.
  void Click(int row, bool onStrip) {
    EventArgs click;
    if (!onStrip) {
      click.row = row;
      p().Fire(role::kPhraseGrid.name, EventKind::CellClick, click);
      return;
    }
    int first = PhraseGridVisibleRows(p());
    for (const ControlId& grid : role::kPredictionStrip) {
      RowSource* rows = p()[grid].Rows();
      if (row < first + rows->RowCount()) {
        click.row = row - first;
        p().Fire(grid.name, EventKind::CellClick, click);
        return;
      }
      first += rows->RowCount();
    }
    ADD_FAILURE() << "no grid of the strip lists row " << row;
  }
};

TEST(PredictionStrip, ShowsWithPredictionAndListsTheRowsAfterThePhraseGridsOwnInTheSameRanking) {
  Striped f;
  EXPECT_FALSE(f.StripShown());
  f.SwitchPrediction();
  EXPECT_TRUE(f.StripShown());
  f.Enter("你");
  const V rows = f.Rows();
  const long own = PhraseGridVisibleRows(f.p()), inSight = own + PredictionStripRows();
  EXPECT_EQ(ShownRows(f.p()), inSight);
  ASSERT_GE(static_cast<long>(rows.size()), inSight);
  EXPECT_EQ(f.StripRows(), V(rows.begin() + own, rows.begin() + inSight));
  // The strip holds next words and completions both, in the one ranking.
  const V strip = f.StripRows();
  EXPECT_TRUE(std::any_of(strip.begin(), strip.end(), [](const std::string& r) { return r.rfind("→", 0) == 0; }));
  EXPECT_TRUE(std::any_of(strip.begin(), strip.end(), [](const std::string& r) { return r.rfind("你", 0) == 0; }));
  // More rows in sight change no row's place: the first rows are those ranked with fewer or more.
  for (const int ranked : {static_cast<int>(own), static_cast<int>(inSight) + 10}) {
    SetShownRows(f.p(), ranked);
    const V other = f.Rows();
    const long same = std::min<long>(ranked, inSight);
    EXPECT_EQ(V(other.begin(), other.begin() + same), V(rows.begin(), rows.begin() + same)) << ranked;
  }
  SetShownRows(f.p(), 0);
  // The menu's 预测 item hides it as the box does.
  f.p().Fire(role::kPredictionMenuItem.name, EventKind::Click);
  EXPECT_FALSE(PredictionOn(f.p()));
  EXPECT_FALSE(f.StripShown());
}

// The rows in sight follow the grid font's height on screen, which may exceed its designed 13
// pixels: the phrase grid (207 high, less its edge and its title row of 18) holds 11 rows of 13 + 3,
// 10 of 14 + 3 and 9 of 16 + 3. The strip goes on right after them, and a scan offers just those.
TEST(PredictionStrip, WhereTheGridFontIsTallerThanDesignedTheRowsInSightFollowIt) {
  const struct {
    int leading;
    int own;
  } cases[] = {{0, 11}, {1, 10}, {3, 9}};
  for (const auto& c : cases) {
    Striped f(c.leading);
    f.SwitchPrediction();
    f.Enter("你");
    const V rows = f.Rows();
    const int inSight = c.own + PredictionStripRows();
    EXPECT_EQ(PhraseGridVisibleRows(f.p()), c.own) << c.leading;
    EXPECT_EQ(ShownRows(f.p()), inSight) << c.leading;
    ASSERT_GE(static_cast<int>(rows.size()), inSight) << c.leading;
    EXPECT_EQ(f.StripRows(), V(rows.begin() + c.own, rows.begin() + inSight)) << c.leading;
    access::SetScan(f.p(), true);
    int scanned = -1;
    for (const access::ScanRow& row : access::ScanRows(f.p()))
      if (row.front().control == role::kPhraseGrid.name)
        scanned = static_cast<int>(std::count_if(row.begin(), row.end(), [](const access::ScanItem& i) { return i.column == 0; }));
    EXPECT_EQ(scanned, c.own) << c.leading;
  }
}

// A click on a row of the strip does what a click on the same row of the phrase grid does: a next
// word is appended, a completion replaces the character entered, and the grid goes on alike.
TEST(PredictionStrip, ARowOfTheStripIsPickedAsTheSameRowOfThePhraseGrid) {
  Striped probe;
  probe.SwitchPrediction();
  probe.Enter("你");
  const V rows = probe.Rows();
  const int own = PhraseGridVisibleRows(probe.p()), inSight = own + PredictionStripRows();
  auto firstInStrip = [&](bool predicted) {
    for (int row = own; row < inSight && row < static_cast<int>(rows.size()); ++row)
      if ((rows[static_cast<std::size_t>(row)].rfind("→", 0) == 0) == predicted) return row;
    return -1;
  };
  const struct {
    int row;
    const V* keys;
  } cases[] = {{firstInStrip(true), &kPaste}, {firstInStrip(false), &kBackspaceThenPaste}};
  for (const auto& c : cases) {
    ASSERT_GE(c.row, own);
    const std::string shown = rows[static_cast<std::size_t>(c.row)];
    const std::string word = shown.rfind("→", 0) == 0 ? shown.substr(std::string("→").size()) : shown;
    struct Outcome {
      V keys, pasted, rowsAfter;
      std::string context;
    };
    auto run = [&](bool onStrip) {
      Striped f;
      f.SwitchPrediction();
      f.Enter("你");
      const std::size_t keys = f.KeyEvents().size(), pastes = f.Pasted().size();
      f.Click(c.row, onStrip);
      return Outcome{Since(f.KeyEvents(), keys), Since(f.Pasted(), pastes), f.Rows(), PredictionContext(f.p())};
    };
    const Outcome strip = run(true), grid = run(false);
    EXPECT_EQ(strip.keys, *c.keys) << shown;
    EXPECT_EQ(strip.pasted, V{word}) << shown;
    EXPECT_EQ(strip.keys, grid.keys) << shown;
    EXPECT_EQ(strip.pasted, grid.pasted) << shown;
    EXPECT_EQ(strip.context, grid.context) << shown;
    EXPECT_EQ(strip.rowsAfter, grid.rowsAfter) << shown;
  }
}

TEST(Prediction, APickedNextWordIsAppendedAndAPickedCompletionReplaces) {
  Predicting f;
  f.SwitchPrediction();
  f.Enter("中");
  std::size_t keys = f.KeyEvents().size(), pastes = f.Pasted().size();
  f.Pick("中国");
  EXPECT_EQ(Since(f.KeyEvents(), keys), kBackspaceThenPaste);
  EXPECT_EQ(Since(f.Pasted(), pastes), V{"中国"});
  EXPECT_EQ(PredictionContext(f.p()), "中国");
  // The grid goes on after 中国: its next word, then the completions of 国.
  ASSERT_TRUE(f.Shows("→人民"));
  keys = f.KeyEvents().size();
  pastes = f.Pasted().size();
  f.Pick("→人民");
  EXPECT_EQ(Since(f.KeyEvents(), keys), kPaste);  // no Backspace: appended
  EXPECT_EQ(Since(f.Pasted(), pastes), V{"人民"});
  EXPECT_EQ(PredictionContext(f.p()), "中国人民");
}

TEST(Prediction, AfterAWordAMarkIsOneClickAwayAndTheMarksThatFollowAWordAreLearnt) {
  Predicting f;
  f.SwitchPrediction();
  f.Enter("你");
  f.Pick("→好");
  // After a word the common marks are offered among the visible rows, the comma before the full stop.
  const V rows = f.VisibleRows();
  const auto comma = std::find(rows.begin(), rows.end(), "→，"), stop = std::find(rows.begin(), rows.end(), "→。");
  ASSERT_NE(comma, rows.end());
  ASSERT_NE(stop, rows.end());
  EXPECT_LT(comma, stop);
  EXPECT_FALSE(f.Shows("→？"));  // a rarer mark waits until it was learnt after the word
  const std::size_t keys = f.KeyEvents().size(), pastes = f.Pasted().size();
  f.Pick("→，");
  EXPECT_EQ(Since(f.KeyEvents(), keys), kPaste);  // appended
  EXPECT_EQ(Since(f.Pasted(), pastes), V{"，"});
  EXPECT_EQ(PredictionContext(f.p()), "");  // a mark ends the words before it

  // 你好 followed by ？ twice (the mark from the symbol keys): then ？ is offered after 你好, first of
  // the marks.
  for (int i = 0; i < 2; ++i) {
    f.Enter("你");
    f.Pick("你好");
    f.Deliver("？");
  }
  f.Enter("你");
  f.Pick("你好");
  const V after = f.VisibleRows();
  const auto question = std::find(after.begin(), after.end(), "→？");
  ASSERT_NE(question, after.end());
  EXPECT_LT(question, std::find(after.begin(), after.end(), "→，"));
  // Not before a word that came before no mark: after 你们 only the marks any word may take.
  f.Enter("你");
  f.Pick("你们");
  EXPECT_FALSE(f.Shows("→？"));
}

TEST(Prediction, ABracketTheTextOpenedIsOfferedClosedAndMarksMayFollowIt) {
  Predicting f;
  f.SwitchPrediction();
  f.Deliver("「");
  f.Enter("你");
  f.Pick("你好");
  V rows = f.VisibleRows();
  const auto closing = std::find(rows.begin(), rows.end(), "→」");
  ASSERT_NE(closing, rows.end());
  EXPECT_LT(closing, std::find(rows.begin(), rows.end(), "→，"));
  f.Pick("→」");
  EXPECT_EQ(f.Pasted().back(), "」");
  // After the closing mark: the marks that may follow it, and no closing mark any more.
  EXPECT_TRUE(f.Shows("→。"));
  EXPECT_FALSE(f.Shows("→」"));
  // Open, a closing mark is offered after any word; after a line break it is not (中国 never came
  // before one).
  f.Deliver("「");
  f.Enter("中");
  f.Pick("中国");
  EXPECT_TRUE(f.Shows("→」"));
  f.Deliver("「");
  output::SendKeyStroke(f.p(), output::key::Enter, output::key::EnterScan, false);
  f.Enter("中");
  f.Pick("中国");
  EXPECT_FALSE(f.Shows("→」"));
}

// After a word of English or a number the marks are one click away, and so is the closing mark of
// a bracket opened before it, also after a space or a sentence's end; the marks are not after a
// space, and the closing mark not after a comma. A line break ends the bracket.
TEST(Prediction, AfterEnglishOrDigitsTheMarksAndTheOpenBracketsCloseAreOneClickAway) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // delivered in turn ("\n": the Enter key)
    bool marks;                       // ， and 。 offered
    bool closing;                     // 」 offered
  };
  const Case cases[] = {
      {"a word of English", {"Debian"}, true, false},
      {"a number", {"42"}, true, false},
      {"English inside a bracket", {"「", "Tools"}, true, true},
      {"a space after the word", {"「", "Tools "}, false, true},
      {"a space, the bracket just opened", {"「 "}, false, true},
      {"the bracket just opened", {"「"}, false, false},
      {"a word after a line break", {"「", "\n", "Tools"}, true, false},
      {"a comma after the word", {"「", "Tools", "，"}, false, false},
      {"a full stop after the word", {"「", "Tools", "。"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Predicting f;
    f.SwitchPrediction();
    for (const std::string& text : c.before) {
      if (text == "\n")
        output::SendKeyStroke(f.p(), output::key::Enter, output::key::EnterScan, false);
      else
        f.Deliver(text);
    }
    EXPECT_EQ(f.Shows("→，"), c.marks);
    EXPECT_EQ(f.Shows("→。"), c.marks);
    EXPECT_EQ(f.Shows("→」"), c.closing);
  }
  // The closing mark picked goes out after the word.
  Predicting f;
  f.SwitchPrediction();
  f.Deliver("「");
  f.Deliver("Tools");
  f.Pick("→」");
  EXPECT_EQ(f.Pasted().back(), "」");
  EXPECT_FALSE(f.Shows("→」"));
}

TEST(Prediction, TheContextFollowsEveryKindOfDeliveryAndPunctuationEndsIt) {
  Predicting f;
  f.SwitchPrediction();
  f.Enter("你");
  f.Pick("你们");  // a phrase replaces 你
  EXPECT_EQ(PredictionContext(f.p()), "你们");
  f.Deliver("好");  // a Wubi entry
  EXPECT_EQ(PredictionContext(f.p()), "你们好");
  EXPECT_TRUE(f.Shows("→朋友"));  // after 好
  f.Deliver("，");  // a symbol
  EXPECT_EQ(PredictionContext(f.p()), "");
  f.Deliver("我们是中国");  // a sentence-list line
  EXPECT_EQ(PredictionContext(f.p()), "我们是中国");
  output::SendKeyStroke(f.p(), output::key::Backspace, output::key::BackspaceScan, false);
  EXPECT_EQ(PredictionContext(f.p()), "我们是中");
  output::SendKeyStroke(f.p(), output::key::Enter, output::key::EnterScan, false);
  EXPECT_EQ(PredictionContext(f.p()), "");
  // Ctrl+Backspace takes off what the editor calls a word, not one character: the context is over.
  f.Deliver("我们是中国");
  f.p().Fire("Panel44", EventKind::Click);  // the Ctrl latch
  output::SendKeyStroke(f.p(), output::key::Backspace, output::key::BackspaceScan, false);
  EXPECT_EQ(PredictionContext(f.p()), "");
  f.p().Fire("Panel44", EventKind::Click);
}

// The words before the caret are those of one window: in another target the context starts
// afresh, and back in the first it starts afresh again.
TEST(Prediction, TheContextStartsAfreshInAnotherWindow) {
  Predicting f;
  f.SwitchPrediction();
  f.Enter("中");
  EXPECT_EQ(PredictionContext(f.p()), "中");
  const WindowHandle wordpad = f.desktop.AddWindow("WordPadClass", "doc");
  f.desktop.window(f.desktop.FormWindow("mipForm2")).caption = text::Decimal(wordpad);
  f.Deliver("国");
  EXPECT_EQ(PredictionContext(f.p()), "国");
  EXPECT_FALSE(f.Shows("→人民"));  // 中国 was not typed anywhere
  f.desktop.window(f.desktop.FormWindow("mipForm2")).caption = text::Decimal(f.notepad);
  f.Enter("中");
  f.Deliver("国");
  EXPECT_EQ(PredictionContext(f.p()), "中国");
  EXPECT_TRUE(f.Shows("→人民"));
}

TEST(Prediction, AWordEnteredTwiceInPiecesIsOfferedAndWhatWasLearntSurvivesARestart) {
  std::string saved;
  {
    Predicting f;  // prediction off: learning orders the completions all the same
    f.Enter("朋");
    EXPECT_EQ(f.Rows(), V{});  // the table has no phrase of 朋
    for (int i = 0; i < 2; ++i) {
      f.Enter("朋");
      f.Enter("友");
      f.Deliver("。");
    }
    f.Enter("朋");
    EXPECT_EQ(f.VisibleRows().front(), "朋友");
    f.Wait(3000);
    ASSERT_TRUE(f.files().Exists(kLearntFile));
    saved = f.files().Read(kLearntFile);
  }
  Predicting again(SmallModel(), false);
  again.files().Write(kLearntFile, saved);
  again.Begin();
  again.Enter("朋");
  EXPECT_EQ(again.VisibleRows().front(), "朋友");
  EXPECT_EQ(again.desktop.Messages(), V{});
}

TEST(Prediction, WhatWasLearntKeepsTheSaveTimerOnUntilItIsInItsFile) {
  Predicting f;
  Control& timer = f.p()[role::kSaveTimer];
  f.Wait(kSaveTickMs);
  EXPECT_FALSE(timer.Enabled());  // nothing learnt, nothing to save
  f.Enter("朋");
  f.Enter("友");
  f.Deliver("。");
  EXPECT_TRUE(timer.Enabled());
  EXPECT_FALSE(f.files().Exists(kLearntFile));
  f.Wait(3000);
  ASSERT_TRUE(f.files().Exists(kLearntFile));
  EXPECT_FALSE(timer.Enabled());
}

TEST(Prediction, CompletionsTheUserPicksComeFirstWithPredictionOff) {
  Predicting f;
  f.Enter("你");
  EXPECT_EQ(f.Rows(), (V{"你好", "你们"}));
  f.Pick("你们");
  f.Enter("你");
  EXPECT_EQ(f.Rows(), (V{"你们", "你好"}));
}

TEST(Prediction, ADamagedLearntFileIsCopiedAsideAndThePanelLearnsAfresh) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"another file's first line", "hello\r\nw\t中国\t1\t1\r\n"},
      {"a line of neither kind", std::string(kLearntHeader) + "\r\nx\t中国\r\n"},
      {"a weight that is no number", std::string(kLearntHeader) + "\r\nw\t中国\tmany\t1\r\n"},
      {"half a character", std::string(kLearntHeader) + "\r\nw\t中\xB9\t1\t1\r\n"},
      {"a word twice", std::string(kLearntHeader) + "\r\nw\t中国\t1\t1\r\nw\t中国\t2\t2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Predicting f(SmallModel(), false);
    f.files().Write(kLearntFile, c.bytes);
    f.Begin();
    ASSERT_EQ(f.desktop.Messages().size(), 1u);
    EXPECT_NE(f.desktop.Messages()[0].find("已损坏"), std::string::npos);
    EXPECT_NE(f.desktop.Messages()[0].find(kDamagedLearntFile), std::string::npos);
    EXPECT_TRUE(f.files().Exists(kDamagedLearntFile));
    EXPECT_EQ(f.files().Read(kLearntFile), c.bytes);  // untouched until there is something to save
    f.Enter("你");
    f.Pick("你们");
    f.Wait(3000);
    const std::string now = f.files().Read(kLearntFile);
    EXPECT_EQ(now.rfind(kLearntHeader, 0), 0u) << now;
    EXPECT_NE(now.find("你们"), std::string::npos);
  }
}

TEST(Prediction, AMissingOrDamagedModelKeepsPredictionOffWithAMessageAndTheGridAsBefore) {
  std::string model = SmallModel();
  for (const std::string& bytes : {std::string("not a model"), model.substr(0, model.size() / 2)}) {
    Predicting f(bytes);
    f.SwitchPrediction();
    EXPECT_FALSE(PredictionOn(f.p()));
    EXPECT_FALSE(f.p()[role::kPredictionSwitch].Checked());
    ASSERT_EQ(f.desktop.Messages().size(), 1u);
    EXPECT_NE(f.desktop.Messages()[0].find("预测模型不能用"), std::string::npos);
    f.Enter("你");
    EXPECT_EQ(f.Rows(), (V{"你好", "你们"}));
  }
}

TEST(Prediction, TheSwitchIsKeptInTheSettings) {
  {
    Predicting f;
    f.SwitchPrediction();
    EXPECT_NE(f.files().Read(kSettingsFile).find("predict=1"), std::string::npos);
  }
  Predicting f(SmallModel(), false);
  f.files().Write(kSettingsFile, "predict=1\r\n");
  f.Begin();
  EXPECT_TRUE(PredictionOn(f.p()));
  EXPECT_TRUE(f.p()[role::kPredictionSwitch].Checked());
}

TEST(Prediction, ClearLearningAsksFirstThenEmptiesTheFile) {
  Predicting f;
  f.Enter("你");
  f.Pick("你们");
  f.Wait(3000);
  ASSERT_NE(f.files().Read(kLearntFile).find("你们"), std::string::npos);

  f.desktop.AnswerQuestions(false);
  f.p().Fire(role::kClearLearningMenuItem.name, EventKind::Click);
  EXPECT_EQ(f.desktop.Questions().size(), 1u);
  EXPECT_NE(f.files().Read(kLearntFile).find("你们"), std::string::npos);

  f.desktop.AnswerQuestions(true);
  f.p().Fire(role::kClearLearningMenuItem.name, EventKind::Click);
  EXPECT_EQ(f.files().Read(kLearntFile), std::string(kLearntHeader) + "\r\n");
  f.Enter("你");
  EXPECT_EQ(f.Rows(), (V{"你好", "你们"}));
}


// A two-character GBK word, different for every n below 6768 * 6768.
std::string FillerWord(int n) {
  auto hanzi = [](int k) { return std::string{static_cast<char>(0xB0 + k / 94), static_cast<char>(0xA1 + k % 94)}; };
  return hanzi(n / 6768 % 72 * 94 + n / 6768 / 72) + hanzi(n % 6768);
}

std::size_t FileSize(const Learnt& learnt) { return text::JoinLines(learnt.Lines()).size(); }

TEST(Learning, AFileOverTheBoundIsPrunedLeastWeightFirstAndWhatRemainsRanksAsBefore) {
  // 60,000 light pairs (weights 1 .. 60,000) and three heavy ones: about 1.6 MB.
  V lines = {kLearntHeader, "w\t中国\t3000000\t9"};
  constexpr int kFillers = 60000;
  for (int n = 1; n <= kFillers; ++n) lines.push_back("p\t" + FillerWord(n) + "\t中国\t" + std::to_string(n));
  for (const auto& [next, weight] : std::vector<std::pair<std::string, std::string>>{
           {"人民", "1000000"}, {"经济", "500000"}, {"文化", "200000"}})
    lines.push_back("p\t中国\t" + next + "\t" + weight);
  ASSERT_GT(text::JoinLines(lines).size(), kLearntBound);

  std::string problem;
  const std::optional<Learnt> learnt = Learnt::Parse(lines, &problem);
  ASSERT_TRUE(learnt) << problem;
  EXPECT_LE(FileSize(*learnt), kLearntBound);
  EXPECT_LE(FileSize(*learnt), learnt->FileBytes());
  EXPECT_GT(FileSize(*learnt), kLearntPrunedTo / 2);  // pruned to the bound, not emptied
  // The lightest went, the heaviest stayed: every pair that went weighs less than every one kept.
  int lightestKept = 0;
  for (int n = 1; n <= kFillers && lightestKept == 0; ++n)
    if (learnt->PairWeight(FillerWord(n), "中国") > 0) lightestKept = n;
  ASSERT_GT(lightestKept, 1);
  for (int n = lightestKept; n <= kFillers; ++n) ASSERT_EQ(learnt->PairWeight(FillerWord(n), "中国"), n) << n;
  // The heavy entries, as before, in the same order.
  EXPECT_EQ(learnt->Weight("中国"), 3000000);
  EXPECT_EQ(learnt->PairWeight("中国", "人民"), 1000000);
  EXPECT_EQ(learnt->PairWeight("中国", "经济"), 500000);
  EXPECT_EQ(learnt->PairWeight("中国", "文化"), 200000);
  EXPECT_EQ(learnt->NextTotal("中国"), 1700000);
}

TEST(Learning, CountsInUseStayUnderTheBoundAndTheOldestGoFirst) {
  Learnt learnt;
  constexpr int kWords = 45000;
  for (int n = 0; n < kWords; ++n) learnt.Count(FillerWord(n), n > 0 ? FillerWord(n - 1) : "");
  EXPECT_LE(learnt.FileBytes(), kLearntBound);
  EXPECT_LE(FileSize(learnt), kLearntBound);
  EXPECT_EQ(learnt.Weight(FillerWord(0)), 0);  // counted first: weighs least now
  EXPECT_GT(learnt.Weight(FillerWord(kWords - 1)), 0);
  EXPECT_GT(learnt.PairWeight(FillerWord(kWords - 2), FillerWord(kWords - 1)), 0);
  // What a file of these counts gives back is the same.
  const std::optional<Learnt> again = Learnt::Parse(learnt.Lines(), nullptr);
  ASSERT_TRUE(again);
  V before = learnt.Lines(), after = again->Lines();
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

// Files as on disk, except that saving the learnt file fails while `failing` is set.
class FailingLearntSaves final : public testing::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  bool failing = true;
  int attempts = 0;
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override {
    if (name == kLearntFile) {
      ++attempts;
      if (failing) throw FileError("Cannot create file \"learnt.txt\"");
    }
    inner_.SaveLines(name, lines);
  }
};

TEST(Learning, AFailedSaveIsSaidOnceAndTriedAgainAfterABackOff) {
  Predicting f(SmallModel(), false);
  FailingLearntSaves files(f.files());
  Desktop filtered{f.desktop, f.desktop, f.desktop, f.desktop, f.desktop, f.desktop, f.desktop, files, f.desktop};
  f.panel = std::make_unique<Panel>(filtered, shell::AllHandlers());
  f.Begin();
  f.Enter("你");
  f.Pick("你们");
  f.Wait(20000);
  // Every 250 ms would be 76 tries; the back-off (2, 4, 8 s ...) leaves a handful.
  EXPECT_GE(files.attempts, 2);
  EXPECT_LE(files.attempts, 5);
  const std::string trace = f.p()[role::kTraceLine].Text();
  EXPECT_EQ(trace.find("保存失败"), trace.rfind("保存失败"));
  EXPECT_NE(trace.find("保存失败"), std::string::npos);
  EXPECT_FALSE(f.files().Exists(kLearntFile));

  files.failing = false;
  f.Wait(40000);
  EXPECT_NE(f.files().Read(kLearntFile).find("你们"), std::string::npos);
  // The close saves at once, back-off or not.
  files.failing = true;
  f.Enter("你");
  f.Pick("你好");
  f.Wait(1500);
  files.failing = false;
  SaveLearntNow(f.p());
  EXPECT_NE(f.files().Read(kLearntFile).find("你好"), std::string::npos);
}

}  // namespace
}  // namespace ziziz::library

namespace ziziz::library {
namespace {

// With prediction on a word's row ends in a cell with the mark most likely after the word, where it
// follows the word often enough: once learnt after it, and the closing mark while a bracket is open.
// A click on the cell delivers the word with its mark; a mark's row has no such cell.
TEST(Prediction, AWordsEndCellHoldsTheMarkLikelyAfterItAndAClickThereDeliversBoth) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // delivered in turn, before 中国
    const char* end;                  // the end cell of →人民
  };
  const Case cases[] = {
      {"nothing learnt", {}, ""},
      {"learnt after the word", {"人民", "。", "人民", "。"}, "。"},
      {"learnt after the word, over a bracket's close", {"人民", "，", "「"}, "，"},
      {"a bracket open", {"「"}, "」"},
      {"the bracket closed", {"「", "朋友", "」"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Predicting f;
    f.SwitchPrediction();
    for (const std::string& text : c.before) f.Deliver(text);
    f.Enter("中");
    f.Pick("中国");
    ASSERT_TRUE(f.Shows("→人民"));
    EXPECT_EQ(f.EndOf("→人民"), c.end);
    EXPECT_EQ(f.EndOf("→，"), "");
    if (*c.end == 0) continue;
    f.PickEnd("→人民");
    EXPECT_EQ(f.Pasted().back(), std::string("人民") + c.end);
  }
  // A completion's end cell: the phrase replaces the character with its mark after it, and the
  // phrase table learns no phrase with the mark.
  Predicting f;
  f.SwitchPrediction();
  f.Deliver("中国");
  f.Deliver("，");
  f.Enter("中");
  ASSERT_EQ(f.EndOf("中国"), "，");
  f.PickEnd("中国");
  EXPECT_EQ(f.Pasted().back(), "中国，");
  EXPECT_FALSE(Phrases(f.p())->table.Holds("中国，"));
  // With prediction off no row has an end cell.
  Predicting off;
  off.Enter("中");
  EXPECT_EQ(off.EndOf("中国"), "");
}

}  // namespace
}  // namespace ziziz::library
