// Phrase association on a started panel: the buffer with its marker, the refilter, picking and
// learning phrases, the title clicks, and a start without a usable phrase table.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "layout/help_text.h"
#include "fixture.h"
#include "library/association.h"
#include "output/commit.h"

namespace ziziz::library {
namespace {

using testing::FixturePhrases;
using V = std::vector<std::string>;

V Listed(const char* grid, testing::PanelFixture& f) {
  V out;
  RowSource* rows = f.p().form[grid].Rows();
  for (int row = 0; row < rows->RowCount(); ++row) out.push_back(rows->RowText(row));
  return out;
}

struct Association : testing::PanelFixture {
  WindowHandle target = 0;

  explicit Association(const V& phrases = FixturePhrases()) {
    WritePhraseTable(phrases);
    WriteUserFiles();
    Start();
    target = desktop.AddWindow("Notepad", "target");
    desktop.window(desktop.FormWindow("mipForm2")).caption = std::to_string(target);
    EXPECT_EQ(KeyEvents(), V{});  // the start sends no key
  }

  std::string Buffer() { return p().form["Memo1"].Text(); }
  // The character entered through the grid: LastCharacter, then the refilter, as CommitText ends.
  void Entered(const std::string& character) {
    SetLastCharacter(p(), character);
    Refilter(p());
  }
  // The grid's current row moved by its keys: Home, then Down.
  void MoveToRow(const char* grid, int row) {
    for (int i = 0, key = 0x24; i <= row; ++i, key = 0x28) {
      int virtualKey = key;
      EventArgs args;
      args.virtualKey = &virtualKey;
      p().Fire(grid, EventKind::KeyDown, args);
    }
  }
  void ClickRow(const char* grid, int row) {
    EventArgs click;
    click.row = row;
    p().Fire(grid, EventKind::CellClick, click);
  }
  V TableOnDisk() {
    PhraseTable table(files());
    PhraseQuery all(table);
    V out;
    for (int row = 0; row < all.RowCount(); ++row) out.push_back(all.RowText(row));
    return out;
  }
};

// A phrase replaces the character entered before it: Backspace, then Ctrl+V.
const V kPhraseDelivery = {"down 8/14", "up 8/14", "down 17/29", "down 86/47", "up 86/47", "up 17/29"};

TEST(PhraseAssociation, TheStartLeavesTheMarkerAloneAndEveryPhraseListed) {
  Association f;
  EXPECT_EQ(f.Buffer(), "▲");
  EXPECT_EQ(Listed("DBGrid2", f), FixturePhrases());
  EXPECT_EQ(Listed("DBGrid1", f), (V{"爱情", "爱国"}));
  EXPECT_EQ(library::Phrases(f.p())->query1.FilterText(), "CIZU='爱*'");
  EXPECT_EQ(library::Phrases(f.p())->query2.FilterText(), "CIZU='*'");
  // The marker stands first: a pick from the entry grid goes before it.
  f.ClickRow("DBGrid1", 0);
  EXPECT_EQ(f.Buffer(), "爱情▲");
}

TEST(PhraseAssociation, TheBufferDecidesWhatTheGridOffers) {
  struct Case {
    const char* buffer;
    const char* lastCharacter;
    const char* lastEntry;
    V grid;
  };
  const std::vector<Case> cases = {
      {"你▲", "", "爱", FixturePhrases()},           // one character and the marker: no association
      {"中你▲", "你", "爱", {"你好", "你们"}},       // two: the second one
      {"a好▲", "好", "爱", {"好人"}},
      {"▲中国", "国", "中国", V{}},                  // pending text: its last two bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer);
    Association f;
    SetBuffer(f.p(), c.buffer);
    EXPECT_EQ(f.Buffer(), c.buffer);
    EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), c.lastCharacter);
    EXPECT_EQ(library::Phrases(f.p())->query1.Prefix(), c.lastEntry);
    EXPECT_EQ(Listed("DBGrid2", f), c.grid);
  }
}

TEST(PhraseAssociation, AnEnteredCharacterListsItsPhrasesAndAClickReplacesItWithThePhrase) {
  Association f;
  f.Entered("你");
  EXPECT_EQ(Listed("DBGrid2", f), (V{"你好", "你们"}));
  f.ClickRow("DBGrid2", 1);
  EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);  // pasted, and the clipboard the user's (empty) again
  EXPECT_EQ(f.KeyEvents(), kPhraseDelivery);
  EXPECT_EQ(f.KeyWindows(), std::vector<WindowHandle>{f.target});
  EXPECT_EQ(f.Pasted(), V{"你们"});
  // Picked with nothing before the marker: equal to the picked phrase, so not learnt again.
  EXPECT_EQ(f.TableOnDisk(), FixturePhrases());
  EXPECT_EQ(LastPickedPhrase(f.p()), "你们");
  EXPECT_EQ(f.Buffer(), "▲");
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), "");
  EXPECT_EQ(Listed("DBGrid2", f), FixturePhrases());
}

TEST(PhraseAssociation, LettersGatherBeforeTheMarkerAndAreLearntWithThePickedPhrase) {
  Association f;
  for (const char* letter : {"a", "b"}) {
    SetLastEntry(f.p(), letter);
    f.Entered(letter);
  }
  EXPECT_EQ(f.Buffer(), "ab▲");
  EXPECT_EQ(library::Phrases(f.p())->query1.Prefix(), "爱");
  f.Entered("中");
  f.ClickRow("DBGrid2", 1);
  EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);  // pasted, and the clipboard the user's (empty) again
  V learnt = FixturePhrases();
  learnt.push_back("ab中国人");
  EXPECT_EQ(f.TableOnDisk(), learnt);
  EXPECT_EQ(f.Buffer(), "▲");
  // Both queries see the new record at once.
  f.Entered("a");
  EXPECT_EQ(Listed("DBGrid2", f), (V{"ab中国人"}));
}

TEST(PhraseAssociation, APickedTextTheTableHoldsIsNotAppendedAgain) {
  // Text before the marker and the phrase picked after it, already in the table (though not among
  // the rows of the pending text's filter); and a text longer than the field, held in its cut form.
  struct Case {
    const char* what;
    V table;
    std::string picked;
  };
  const std::vector<Case> cases = {
      {"held whole", {"爱情", "中国人", "ab中国人"}, "ab中国人"},
      {"held cut to the field", {"爱情", "中国人民共和国万岁", "ab中国人民共和国万"}, "ab中国人民共和国万岁"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Association f(c.table);
    // The phrase after "ab" picked from the entry grid.
    SetBuffer(f.p(), "ab▲中");
    f.ClickRow("DBGrid1", 0);
    ASSERT_EQ(f.Buffer(), c.picked + "▲");
    f.p().Fire("Button6", EventKind::Click);
    EXPECT_EQ(f.Pasted(), V{c.picked});
    EXPECT_EQ(f.TableOnDisk(), c.table);
  }
}

TEST(PhraseAssociation, ALongPickKeepsWholeCharactersAndPutsThePhraseNotTheTextWindowInTheSentenceList) {
  Association f(V{"九十", "爱情"});
  f.p().form["ListBox1"].SetItemIndex(0);
  // The text window still holds its help text, some 2 KB: it must not reach the sentence list.
  ASSERT_EQ(f.p().form["Memo3"].Text(), kHelpText);
  const std::size_t before = f.p().form["ListBox1"].Items().size();
  SetBuffer(f.p(), "a一二三四五六七八▲");
  f.Entered("九");
  f.ClickRow("DBGrid2", 0);
  EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);  // pasted, and the clipboard the user's (empty) again
  // 21 bytes: the field keeps the first 17, since byte 18 is half of a character.
  EXPECT_EQ(f.TableOnDisk(), (V{"九十", "爱情", "a一二三四五六七八"}));
  EXPECT_EQ(f.p().form["ListBox1"].Items().at(1), "a一二三四五六七八九十");
  EXPECT_EQ(f.p().form["ListBox1"].Items().size(), before + 1);
  // The same pick again adds no copy.
  SetBuffer(f.p(), "a一二三四五六七八▲");
  f.Entered("九");
  f.ClickRow("DBGrid2", 0);
  EXPECT_EQ(f.p().form["ListBox1"].Items().size(), before + 1);
}

TEST(PhraseAssociation, ShortPicksAddNothingToTheSentenceList) {
  Association f;
  const V before = f.p().form["ListBox1"].Items();
  SetBuffer(f.p(), "中国人▲");  // 6 bytes before the marker
  f.Entered("爱");
  f.ClickRow("DBGrid2", 0);  // "中国人爱情": 10 bytes
  EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);  // pasted, and the clipboard the user's (empty) again
  EXPECT_EQ(f.p().form["ListBox1"].Items(), before);
}

TEST(PhraseAssociation, TheEntryGridPicksWithoutDeliveringAndItsTitleDeletes) {
  Association f;
  SetLastEntry(f.p(), "中");
  Refilter(f.p());
  EXPECT_EQ(Listed("DBGrid1", f), (V{"中国", "中国人"}));
  f.ClickRow("DBGrid1", 1);
  EXPECT_EQ(f.Buffer(), "中国人▲");
  EXPECT_EQ(LastPickedPhrase(f.p()), "中国人");
  EXPECT_EQ(f.KeyEvents(), V{});
  // The title of DBGrid1 deletes its current record, at once and without a question.
  SetLastEntry(f.p(), "中国");
  Refilter(f.p());
  f.MoveToRow("DBGrid1", 1);
  f.p().Fire("DBGrid1", EventKind::TitleClick);
  EXPECT_EQ(f.TableOnDisk(), (V{"你好", "你们", "好人", "爱情", "中国", "爱国"}));
  EXPECT_EQ(Listed("DBGrid1", f), (V{"中国"}));
  EXPECT_TRUE(f.desktop.Messages().empty());
}

TEST(PhraseAssociation, TheTitleOfThePhraseGridAssociatesFromTheCurrentPhrase) {
  Association f;
  f.Entered("中");
  f.MoveToRow("DBGrid2", 1);  // 中国人
  f.p().Fire("DBGrid2", EventKind::TitleClick);
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), "人");
  // The association goes on from it: the refilter keeps it.
  f.p().Fire("Button5", EventKind::Click);
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), "人");
}

TEST(PhraseAssociation, WithoutAPhraseForTheEmptyPendingKeyTheMarkerStopsAndTitleClickGivesYi) {
  for (const V& phrases : {V{"你好", "好人"}, V{}}) {
    SCOPED_TRACE(phrases.size());
    Association f(phrases);  // the start itself must end
    EXPECT_EQ(f.Buffer(), "▲");
    EXPECT_EQ(library::Phrases(f.p())->query1.Prefix(), "爱");
    EXPECT_EQ(Listed("DBGrid1", f), V{});
    // A letter with no phrase moves before the marker once, then the advance stops.
    SetLastEntry(f.p(), "q");
    f.Entered("q");
    EXPECT_EQ(f.Buffer(), "q▲");
    library::Phrases(f.p())->query2.SetPrefix("q");
    EXPECT_EQ(Listed("DBGrid2", f), V{});
    f.p().Fire("DBGrid2", EventKind::TitleClick);
    EXPECT_EQ(library::Phrases(f.p())->query2.FilterText(), "CIZU='一*'");
    f.p().Fire("Button5", EventKind::Click);  // the refilter keeps it
    EXPECT_EQ(library::Phrases(f.p())->query2.FilterText(), "CIZU='一*'");
  }
}

TEST(PhraseAssociation, PendingTextMovesBeforeTheMarkerCharacterByCharacterUntilAPhraseFits) {
  Association f;
  SetBuffer(f.p(), "▲国人中国");  // nothing begins with 国人中国, 人中国; 中国 does
  EXPECT_EQ(f.Buffer(), "国人▲中国");
  EXPECT_EQ(library::Phrases(f.p())->query1.Prefix(), "中国");
  EXPECT_EQ(Listed("DBGrid1", f), (V{"中国", "中国人"}));
  // A letter followed by a character moves alone: a character is never split.
  SetBuffer(f.p(), "▲x你好");
  EXPECT_EQ(f.Buffer(), "x▲你好");
}

// The grid's keys as the window reports them: the arrows, page and end keys move the current row; Ctrl+Delete
// deletes the current record after the question, answered Yes or No (in a box dwell and scanning answer too).
TEST(PhraseAssociation, TheGridsKeysMoveTheCurrentRowAndCtrlDeleteDeletesTheRecordOnlyOnYes) {
  constexpr int kDown = 0x28, kUp = 0x26, kEnd = 0x23, kHome = 0x24, kPageDown = 0x22, kDelete = 0x2E, kF1 = 0x70;
  Association f;  // DBGrid2 lists 你好 你们 好人 爱情 中国 中国人 爱国
  auto press = [&](int key, unsigned state = 0) {
    int virtualKey = key;
    EventArgs args;
    args.virtualKey = &virtualKey;
    args.shift = state;
    args.page = 3;
    f.p().Fire("DBGrid2", EventKind::KeyDown, args);
    return virtualKey;  // 0: the grid used the key
  };
  RowSource& rows = *f.p().form["DBGrid2"].Rows();
  struct Move {
    int key;
    int row;
  };
  for (const Move& m : {Move{kDown, 1}, Move{kDown, 2}, Move{kUp, 1}, Move{kPageDown, 4}, Move{kPageDown, 6},
                        Move{kDown, 6}, Move{kHome, 0}, Move{kUp, 0}, Move{kEnd, 6}}) {
    EXPECT_EQ(press(m.key), 0) << m.key;
    EXPECT_EQ(rows.CurrentRow(), m.row) << m.key;
  }
  EXPECT_EQ(press(kF1), kF1);  // not the grid's
  EXPECT_EQ(press(kDelete), kDelete);  // Delete alone deletes nothing and asks nothing
  EXPECT_TRUE(f.desktop.Questions().empty());

  press(kHome);
  press(kDown);  // 你们
  f.desktop.AnswerQuestions(false);
  EXPECT_EQ(press(kDelete, shift::Ctrl), 0);
  EXPECT_EQ(f.desktop.Questions(), V{"删除这条记录？"});
  EXPECT_EQ(f.TableOnDisk(), FixturePhrases());
  f.desktop.AnswerQuestions(true);
  EXPECT_EQ(press(kDelete, shift::Ctrl), 0);
  EXPECT_EQ(f.desktop.Questions(), (V{"删除这条记录？", "删除这条记录？"}));
  EXPECT_EQ(f.TableOnDisk(), (V{"你好", "好人", "爱情", "中国", "中国人", "爱国"}));
  EXPECT_EQ(Listed("DBGrid2", f), f.TableOnDisk());
  EXPECT_EQ(f.KeyEvents(), V{});
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST(PhraseAssociation, TypingIntoTheBufferReachesItBeforeItsChangeHandlerRuns) {
  Association f;
  const std::string typed = "中你▲";  // as the window holds it once the user typed
  EventArgs args;
  args.text = &typed;
  EXPECT_TRUE(f.p().Fire("Memo1", EventKind::Change, args));
  EXPECT_EQ(f.Buffer(), typed);
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), "你");
  EXPECT_EQ(Listed("DBGrid2", f), (V{"你好", "你们"}));
}

TEST(PhraseAssociation, TheFilterHandlerAcceptsEveryRecordAndTheGridEventsDoNothing) {
  Association f;
  bool accept = true;
  EventArgs args;
  args.accept = &accept;
  EXPECT_TRUE(f.p().Fire("Query1", EventKind::FilterRecord, args));
  EXPECT_TRUE(accept);
  for (EventKind kind : {EventKind::Enter, EventKind::ColEnter, EventKind::EditButtonClick})
    EXPECT_TRUE(f.p().Fire("DBGrid2", kind));
  EXPECT_EQ(f.KeyEvents(), V{});
}

TEST(PhraseAssociationStart, AMissingOrUnusableTableStopsTheStartWithItsReason) {
  struct Case {
    const char* what;
    std::function<void(testing::PanelFixture&)> prepare;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing", [](testing::PanelFixture& f) { std::filesystem::remove(f.files().PathOf("cz.dbf")); },
       "The file does not exist"},
      {"not a table", [](testing::PanelFixture& f) { f.WriteLines("cz.dbf", {"你好", "好人", "这不是一个数据表文件"}); },
       "not a dBASE"},
      {"other layout",
       [](testing::PanelFixture& f) { f.files().Write("cz.dbf", testing::DbaseFile({{"PY", 8}}, {{"nihao"}})); },
       "CIZU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::PanelFixture f;
    f.WriteUserFiles();
    c.prepare(f);
    f.Start();
    ASSERT_EQ(f.desktop.Errors().size(), 1u);
    EXPECT_NE(f.desktop.Errors()[0].find("\"cz.dbf\""), std::string::npos) << f.desktop.Errors()[0];
    EXPECT_NE(f.desktop.Errors()[0].find(c.reason), std::string::npos) << f.desktop.Errors()[0];
    EXPECT_EQ(f.desktop.ExitCode(), 1);
    EXPECT_EQ(f.desktop.FormWindow("mipForm1"), 0);  // the panel never came up
    EXPECT_FALSE(f.desktop.HookInstalled());
  }
}

}  // namespace
}  // namespace ziziz::library
