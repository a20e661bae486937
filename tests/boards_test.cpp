#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "shell/handlers.h"
#include "boards/letter_lists.h"
#include "fixture.h"
#include "platform/errors.h"
#include "shell/startup.h"
#include "text/gbk.h"
#include "boards/state.h"
#include "grid/grid_tables.h"
#include "tracking/tracking.h"
#include "output/commit.h"
#include "library/association.h"
#include "library/clipboard_capture.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using testing::TopLevelCaptions;
using V = std::vector<std::string>;

// The files of the working directory, where chosen files exist but cannot be read.
class UnreadableFiles final : public testing::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  // Names put here exist for Exists whether or not there is such a file on disk, so a test need
  // not create the file it wants to fail.
  std::set<std::string> unreadable;

  // Existence and readability have to disagree here: a name reported as absent would take the
  // panel down its path for a missing file, and LoadLines would not get the chance to throw.
  bool Exists(const std::string& name) override { return inner_.Exists(name) || unreadable.count(name); }
  std::vector<std::string> LoadLines(const std::string& name) override {
    if (unreadable.count(name)) throw FileError("Cannot read file \"" + name + "\"");
    return inner_.LoadLines(name);
  }
};

// The keyboard of the desktop, watched: every key pressed other than the Ctrl and V of a paste,
// as "key/scan code" with the window that was in the foreground, the one that got it.
class WatchedKeys final : public KeyInput {
 public:
  explicit WatchedKeys(MemoryDesktop& desktop) : desktop_(desktop) {}
  std::vector<std::pair<WindowHandle, std::string>> pressed;

  bool SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override {
    constexpr std::uint8_t kCtrl = 0x11, kV = 0x56;
    if (!(flags & win::KEYEVENTF_KEYUP) && virtualKey != kCtrl && virtualKey != kV)
      pressed.emplace_back(desktop_.Foreground(), std::to_string(virtualKey) + "/" + std::to_string(scanCode));
    return desktop_.SendKeyEvent(virtualKey, scanCode, flags);
  }
  Typed TypeText(const std::string& text) override { return desktop_.TypeText(text); }

 private:
  MemoryDesktop& desktop_;
};

// A started panel whose lists carry their designed items (the letter lists are letter lists
// again, the user lists hold the designed characters), with notepad's edit as the target.
class Boards : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteUserFiles();
    f.panel = std::make_unique<Panel>(desktop, shell::AllHandlers());
    f.Start();
    ASSERT_TRUE(f.desktop.Errors().empty());
    ResetLists();
    target = f.TakeUpNotepad();
    elsewhere = f.desktop.AddWindow("Other", "other");
    f.desktop.ClearLog();
  }

  // The texts pasted: what the clipboard held at each synthesized Ctrl+V.
  V Committed() { return f.Committed(); }
  // A window of another program in the foreground, where no board sends anything: a switch to the
  // target (or the panel) shows.
  void ElsewhereInFront() { f.desktop.SetForeground(elsewhere); }
  // What the desktop shows of the panel's work: the clipboard's writes, the foreground window, the
  // keys pressed, the pastes.
  V Outcomes() {
    // Four numbers that together show that nothing happened: compare the value from before an
    // action with the one after. The clipboard is judged by its sequence number, so writing the
    // same text again would still count as a change.
    return {std::to_string(f.desktop.ClipboardSequence()), std::to_string(f.desktop.Foreground()),
            std::to_string(keys.pressed.size()), std::to_string(f.desktop.Pastes().size())};
  }

  void Press(const std::string& control, MouseButton button, int y = 0) {
    EventArgs args;
    args.button = button;
    args.y = y;
    f.p().Fire(control, EventKind::MouseDown, args);
  }
  // A press on the item of a list: the left press selects it as the list takes it; another press acts
  // on the item the hover chose, which this selects first.
  void PressItem(const std::string& list, const std::string& item, MouseButton button) {
    const V& items = f.p().form[list].Items();
    const auto at = std::find(items.begin(), items.end(), item);
    ASSERT_NE(at, items.end()) << list << " has no item " << item;
    const int row = static_cast<int>(at - items.begin());
    if (button != MouseButton::Left) f.p().form[list].SetItemIndex(row);
    EventArgs args;
    args.button = button;
    args.row = row;
    f.p().Fire(list, EventKind::MouseDown, args);
  }
  void Hover(const std::string& list, int y) {
    EventArgs args;
    args.y = y;
    f.p().Fire(list, EventKind::MouseMove, args);
  }
  // The user lists in their first order with their designed items.
  void ResetLists() {
    Control& first = f.p().form["ListB0"];
    Control& second = f.p().form["ListB1"];
    Control& third = f.p().form["ListB2"];
    grid::OrderFirstUserLists(f.p(), {&first, &second, &third});
    for (int k = 0; k < 5; ++k) {
      Control& list = f.p().form["ListB" + std::to_string(k)];
      list.SetItems(list.Design().items);
    }
  }
  V Order() {
    V out;
    for (int k = 0; k < grid::kUserListCount; ++k) out.push_back(grid::UserList(f.p(), k).Name());
    return out;
  }
  // Right clicks on the grid's keys of these letters, from the top level: the initial a walk
  // leaves for the lists.
  void WalkGrid(const std::string& letters) {
    f.p().Fire("Label5", EventKind::MouseDown);
    for (char letter : letters) Press("l" + std::to_string(grid::MatchedKey(std::string(1, letter)) + 1), MouseButton::Right);
  }
  std::string Trace() { return f.p().form["Edit3"].Text(); }

  // The members are built in the order they are declared: f must come first, since files and keys
  // refer to its parts, and desktop must come after both because it binds to them.
  PanelFixture f;
  UnreadableFiles files{f.files()};
  WatchedKeys keys{f.desktop};
  // One in-memory desktop fills every place except two, the keyboard and the files, where the
  // watching and failing versions stand in front of it.
  Desktop desktop{f.desktop, f.desktop, keys, f.desktop, f.desktop, f.desktop, f.desktop, files, f.desktop};
  WindowHandle target = 0;
  WindowHandle elsewhere = 0;
};

// ---- The list boards

TEST_F(Boards, LetterAndDigitListsEnterOneCharacterOfTheItem) {
  struct Case {
    const char* list;
    const char* item;
    MouseButton button;
    const char* entered;
    const char* traced;  // appended to Edit3
  };
  const Case cases[] = {
      {"ListB3", "aA", MouseButton::Left, "a", "a"},      // letter list: left lower case, traced
      {"ListB3", "aA", MouseButton::Right, "A", "A"},     // right upper case, traced
      {"ListB3", "/?", MouseButton::Middle, "?", "?"},    // any other button is a right click
      {"ListB4", "22", MouseButton::Left, "2", "2"},
      {"ListB4", "22", MouseButton::Right, "2", "2"},
      {"ListB4", "[{", MouseButton::Left, "[", "["},
      {"ListB4", "[{", MouseButton::Right, "{", "{"},
      {"ListBox4", "。.", MouseButton::Left, "。", ""},  // digit list: characters, not bytes; no trace
      {"ListBox4", "。.", MouseButton::Right, ".", ""},
      {"ListBox4", "、\\", MouseButton::Left, "、", ""},
      {"ListBox4", "、\\", MouseButton::Right, "\\", ""},
      {"ListBox4", "“”", MouseButton::Left, "“", ""},
      {"ListBox4", "“”", MouseButton::Right, "”", ""},
      {"ListBox4", ",+", MouseButton::Left, ",", ""},
      {"ListBox4", ",+", MouseButton::Right, "+", ""},
      {"ListBox4", "7&", MouseButton::Left, "7", ""},
      {"ListBox4", "7&", MouseButton::Right, "&", ""},
  };
  for (const Case& c : cases) {
    f.p().form["Edit3"].SetText("");
    f.desktop.ClearLog();
    PressItem(c.list, c.item, c.button);
    const std::string where = std::string(c.list) + " " + c.item;
    EXPECT_EQ(Committed(), V{c.entered}) << where;
    EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt) << where;  // the clipboard the user's again
    EXPECT_EQ(output::ReadyText(f.p()), c.entered) << where;
    EXPECT_EQ(Trace(), c.traced) << where;
  }
}

TEST_F(Boards, LeftClickTracesOnlyWhileTheSentenceKeysFontIsBlue) {
  f.p()[role::kSentenceKey].SetFontColor(clBlack);
  PressItem("ListB3", "bB", MouseButton::Left);
  EXPECT_EQ(Committed(), V{"b"});
  EXPECT_EQ(Trace(), "");
  PressItem("ListB3", "bB", MouseButton::Right);  // the upper case is traced all the same
  EXPECT_EQ(Trace(), "B");
}

// An item with nothing after its character has no syllable to open, so the right button enters it
// just as the left one does. The order of the lists must stay as it was, unlike after opening a
// syllable.
TEST_F(Boards, CharacterWithoutSyllableFileEntersItselfWithEitherButton) {
  for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    f.desktop.ClearLog();
    PressItem("ListB0", "天", button);
    EXPECT_EQ(Committed(), V{"天"});
  }
  EXPECT_EQ(Order(), (V{"ListB0", "ListB1", "ListB2", "ListB3", "ListB4", "ListB5"}));
  EXPECT_EQ(Trace(), "");
}

TEST_F(Boards, SyllableFileNameFromInitialAndItem) {
  struct Case {
    const char* walk;  // the grid's keys right-clicked first
    const char* initial;
    const char* list;
    const char* item;
    const char* file;
  };
  const Case cases[] = {
      {"vq", "zh", "ListB0", "爱ai", "bbzhai.txt"},  // v, then its final: the initial zh
      {"a", "a", "ListB0", "爱ai", "bbai.txt"},      // a, o and e stand for no initial
      {"o", "o", "ListB0", "爱ai", "bbai.txt"},
      {"e", "e", "ListB0", "爱ai", "bbai.txt"},
      {"b", "b", "ListB3", "aA", "bbb.txt"},         // every kind of list names a file
      {"q", "q", "ListBox4", "1!", "bbq.txt"},
  };
  f.WriteLines("newv.dat", {"正eng-h"});
  for (const Case& c : cases) {
    WalkGrid(c.walk);
    ASSERT_EQ(grid::CurrentInitial(f.p()), c.initial);
    f.p().form["ListB0"].SetItems({"天", "爱ai"});
    PressItem(c.list, c.item, MouseButton::Left);
    EXPECT_EQ(grid::SyllableFile(f.p()), c.file) << c.initial << " " << c.item;
  }
}

TEST_F(Boards, LeftClickOnACharacterWithPinyinEntersTheCharacter) {
  f.p().form["ListB0"].SetItems({"天", "爱ai"});
  PressItem("ListB0", "爱ai", MouseButton::Left);
  EXPECT_EQ(Committed(), V{"爱"});
  EXPECT_EQ(Trace(), "爱");
}

// The n lines "c1" .. "cn" of a syllable file.
V Lines(int n) {
  V out;
  for (int k = 1; k <= n; ++k) out.push_back("c" + std::to_string(k));
  return out;
}
// The padding stands for the empty rows of a page that is not full: Range(37, 40, 14) is c37 ..
// c40 and 14 empty strings, 18 rows in all.
V Range(int first, int last, int emptyAfter = 0) {
  V out;
  for (int k = first; k <= last; ++k) out.push_back("c" + std::to_string(k));
  out.resize(out.size() + static_cast<std::size_t>(emptyAfter));
  return out;
}

TEST_F(Boards, OpeningASyllableSpreadsItsFileOverTheUserLists) {
  struct Case {
    int lines;
    const char* from;
    std::vector<std::pair<const char*, V>> shown;  // list -> items afterwards
    V order;                                       // the first three user lists afterwards
  };
  // In this order each opening follows a longer one (36 lines after 40, 19 after 18): the rows of a
  // page past the file's end show empty, nothing of the file opened before.
  const Case cases[] = {
      {40, "ListB0",
       {{"ListB1", Range(1, 18)}, {"ListB2", Range(19, 36)}, {"ListB0", Range(37, 40, 14)}},
       {"ListB0", "ListB1", "ListB2"}},
      {36, "ListB0",
       {{"ListB1", Range(1, 18)}, {"ListB2", Range(19, 36)}, {"ListB0", V(18)}},
       {"ListB0", "ListB1", "ListB2"}},
      {10, "ListB0", {{"ListB1", Range(1, 10)}}, {"ListB1", "ListB2", "ListB0"}},
      {10, "ListB1", {{"ListB0", Range(1, 10)}}, {"ListB0", "ListB2", "ListB1"}},
      {18, "ListB2", {{"ListB0", Range(1, 18)}}, {"ListB0", "ListB1", "ListB2"}},
      {19, "ListB1", {{"ListB0", Range(1, 18)}, {"ListB2", Range(19, 19, 17)}}, {"ListB0", "ListB1", "ListB2"}},
      {200, "ListB0",
       {{"ListB1", Range(1, 18)}, {"ListB2", Range(19, 36)}, {"ListB0", Range(37, 54)}, {"ListB3", Range(55, 72)},
        {"ListB4", Range(73, 90)}, {"ListB5", Range(91, 104, 4)}},
       {"ListB0", "ListB1", "ListB2"}},
  };
  for (const Case& c : cases) {
    ResetLists();
    f.p().form["Edit3"].SetText("");
    f.desktop.ClearLog();
    ElsewhereInFront();
    const std::string where = std::to_string(c.lines) + " lines from " + c.from;
    f.WriteLines("bbtian.txt", Lines(c.lines));
    f.p().form[c.from].SetItems({"天tian"});
    PressItem(c.from, "天tian", MouseButton::Right);
    EXPECT_TRUE(Committed().empty()) << where;
    for (const auto& [list, items] : c.shown) EXPECT_EQ(f.p().form[list].Items(), items) << where << ": " << list;
    const V order = Order();
    EXPECT_EQ(V(order.begin(), order.begin() + 3), c.order) << where;
    EXPECT_EQ(Trace(), "tian") << where;
    EXPECT_EQ(f.desktop.Foreground(), target) << where;  // the target is activated
  }
}

TEST_F(Boards, PagesBeyondTheThirdTurnLetterListsIntoCharacterLists) {
  f.WriteLines("bbtian.txt", Lines(60));
  f.p().form["ListB0"].SetItems({"天tian"});
  PressItem("ListB0", "天tian", MouseButton::Right);
  ASSERT_EQ(f.p().form["ListB3"].Items().front(), "c55");
  EXPECT_EQ(boards::KindOf(f.p().form["ListB3"]), boards::ListKind::Characters);
  f.desktop.ClearLog();
  PressItem("ListB3", "c56", MouseButton::Left);
  EXPECT_EQ(Committed(), V{"c5"});  // bytes 1 .. 2 of a character item
}

TEST_F(Boards, MissingSyllableFileIsReportedAndOnlyTheOrderChanges) {
  f.p().form["ListB0"].SetItems({"天tian"});
  for (int level : {2, 0}) {
    grid::SetLevel(f.p(), level);
    ResetLists();
    f.p().form["ListB0"].SetItems({"天tian"});
    f.desktop.ClearLog();
    ElsewhereInFront();
    PressItem("ListB0", "天tian", MouseButton::Right);
    EXPECT_EQ(Trace(), "bbtian.txt不存在");
    EXPECT_EQ(grid::Level(f.p()), level == 2 ? 1 : 0);
    EXPECT_EQ(Order(), (V{"ListB1", "ListB2", "ListB0", "ListB3", "ListB4", "ListB5"}));
    EXPECT_EQ(f.p().form["ListB0"].Items(), V{"天tian"});
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(f.desktop.Foreground(), elsewhere);  // nothing activated
  }
}

TEST_F(Boards, UnreadableSyllableFileLeavesEveryListAsItWas) {
  files.unreadable.insert("bbtian.txt");
  f.p().form["ListB0"].SetItems({"天tian"});
  const V before = f.p().form["ListB1"].Items();
  PressItem("ListB0", "天tian", MouseButton::Right);
  EXPECT_EQ(f.desktop.Errors(), V{"Cannot read file \"bbtian.txt\""});
  EXPECT_EQ(Order(), (V{"ListB0", "ListB1", "ListB2", "ListB3", "ListB4", "ListB5"}));
  EXPECT_EQ(f.p().form["ListB1"].Items(), before);
  EXPECT_EQ(f.p().form["ListB0"].Items(), V{"天tian"});
}

TEST_F(Boards, HoverSelectsTheRowUnderThePointer) {
  struct Case {
    const char* list;
    int y;
    int selected;
  };
  // The row is y divided by the step, rounded down: at y 50 a step of 17 gives row 2 and a step of
  // 16 gives row 3. A row past the last item clears the selection, while a pointer above the list
  // selects row 0.
  const Case cases[] = {
      {"ListB3", 50, 2},     // "cC": row step 17
      {"ListB3", 16, 0},     // the step is not the item height (16)
      {"ListB3", 17, 1},
      {"ListB3", 254, 14},   // "/?", the last of 15
      {"ListB3", 255, -1},   // the row after the last: no item
      {"ListB3", 2000, -1},
      {"ListB3", -40, 0},
      {"ListBox4", 50, 2},
      {"ListBox5", 68, 4},
      {"ListBox6", 34, 2},
      {"ListBox8", 50, 2},   // ListBox8MouseMove: row step 17 too
      {"ListBox13", 119, -1},
      {"ListB0", 50, 3},     // l1MouseMove: row step 16
      {"ListB1", 207, 12},
      {"ListB2", 16 * 24, -1},
  };
  for (const Case& c : cases) {
    // No row expects 5, so a handler that left the selection alone would be noticed.
    f.p().form[c.list].SetItemIndex(5);
    Hover(c.list, c.y);
    EXPECT_EQ(f.p().form[c.list].ItemIndex(), c.selected) << c.list << " at " << c.y;
  }
}

TEST_F(Boards, ClickWithoutSelectionOrOnAnEmptyItemDoesNothing) {
  ElsewhereInFront();
  const V before = Outcomes();
  const std::string output = output::ReadyText(f.p());
  for (const char* list : {"ListB3", "ListBox4", "ListB0", "ListBox5", "ListBox6", "ListBox8"}) {
    f.p().form[list].SetItemIndex(-1);
    Press(list, MouseButton::Left);
    Press(list, MouseButton::Right);
  }
  f.p().form["ListB0"].SetItems({"天", ""});
  f.p().form["ListB0"].SetItemIndex(1);
  Press("ListB0", MouseButton::Right);
  EXPECT_EQ(Outcomes(), before);
  EXPECT_EQ(output::ReadyText(f.p()), output);
  EXPECT_EQ(Trace(), "");
  EXPECT_EQ(Order(), (V{"ListB0", "ListB1", "ListB2", "ListB3", "ListB4", "ListB5"}));
}

TEST_F(Boards, ReloadingTheUserListsFollowsTheirCurrentOrder) {
  for (int k = 0; k < 6; ++k) f.WriteLines("user" + std::to_string(k) + ".txt", {"u" + std::to_string(k)});
  f.p().form["ListB0"].SetItems({"天tian"});
  PressItem("ListB0", "天tian", MouseButton::Right);  // no file: the order becomes B1, B2, B0
  f.p().Fire("Panel58", EventKind::Click);
  EXPECT_EQ(f.p().form["ListB1"].Items(), V{"u0"});
  EXPECT_EQ(f.p().form["ListB2"].Items(), V{"u1"});
  EXPECT_EQ(f.p().form["ListB0"].Items(), V{"u2"});
  EXPECT_EQ(f.p().form["ListB5"].Items(), V{"u5"});
}

TEST_F(Boards, ReloadWithAMissingUserFileChangesNoList) {
  std::vector<V> before;
  for (int k = 0; k < grid::kUserListCount; ++k) before.push_back(grid::UserList(f.p(), k).Items());
  f.WriteLines("user0.txt", {"new"});
  std::filesystem::remove(f.files().PathOf("user4.txt"));
  f.p().Fire("Panel58", EventKind::Click);
  ASSERT_EQ(f.desktop.Errors().size(), 1u);
  EXPECT_NE(f.desktop.Errors()[0].find("user4.txt"), std::string::npos);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(grid::UserList(f.p(), k).Items(), before[k]) << k;
}

// ---- English mode

TEST_F(Boards, AltJTogglesEnglishModeAndTheKeysShowWhatAClickEnters) {
  // The same button switches both ways, and the two radio buttons must stay opposite to each other
  // after each click.
  f.p().Fire("Button7", EventKind::Click);
  EXPECT_TRUE(f.p().form["RadioButton2"].Checked());
  EXPECT_FALSE(f.p().form["RadioButton1"].Checked());
  // In the order of the keys l1 .. l27, so "bB" at index 24 is key l25 and the lone ";" at index
  // 19 is key l20.
  const V english = {"qQ", "wW", "eE", "rR", "tT", "yY", "uU", "iI", "oO", "pP", "aA", "sS", "dD", "fF",
                     "gG", "hH", "jJ", "kK", "lL", ";",  "zZ", "xX", "cC", "vV", "bB", "nN", "mM"};
  EXPECT_EQ(f.KeyCaptions(), english);
  f.p().Fire("Button7", EventKind::Click);
  EXPECT_TRUE(f.p().form["RadioButton1"].Checked());
  EXPECT_FALSE(f.p().form["RadioButton2"].Checked());
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
}

TEST_F(Boards, TheModeButtonsChooseTheModeAndItsKeys) {
  // The click checks the button (and unchecks the other) before its click action runs.
  f.p().Fire("RadioButton2", EventKind::Click);
  EXPECT_TRUE(f.p().form["RadioButton2"].Checked());
  EXPECT_FALSE(f.p().form["RadioButton1"].Checked());
  EXPECT_EQ(f.KeyCaptions()[0], "qQ");
  f.p().Fire("RadioButton1", EventKind::Click);
  EXPECT_TRUE(f.p().form["RadioButton1"].Checked());
  EXPECT_FALSE(f.p().form["RadioButton2"].Checked());
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
}

TEST_F(Boards, EnglishModeGridKeysEnterLowerCaseLeftAndUpperCaseRight) {
  struct Case {
    const char* key;
    MouseButton button;
    const char* entered;
  };
  const Case cases[] = {
      {"l25", MouseButton::Left, "b"}, {"l25", MouseButton::Right, "B"}, {"l25", MouseButton::Middle, "B"},
      {"l20", MouseButton::Left, ";"}, {"l20", MouseButton::Right, ";"}, {"l1", MouseButton::Right, "Q"},
  };
  f.p().Fire("Button7", EventKind::Click);
  output::SetReadyText(f.p(), "前");
  std::string trace;
  for (const Case& c : cases) {
    trace += output::ReadyText(f.p());  // the previous output is appended to the trace line
    f.desktop.ClearLog();
    Press(c.key, c.button);
    EXPECT_EQ(Committed(), V{c.entered}) << c.key;
    // No phrase of the table begins with the letter: the association moves it before the marker.
    const std::string buffer = f.p().form["Memo1"].Text();
    EXPECT_EQ(buffer.substr(buffer.size() - 3), std::string(c.entered) + "▲");
    EXPECT_EQ(library::Phrases(f.p())->query1.Prefix(), "爱");
    EXPECT_EQ(grid::Level(f.p()), 0);
    EXPECT_TRUE(library::PanelUsesClipboard(f.p()));
  }
  EXPECT_EQ(Trace(), trace);
  EXPECT_EQ(f.KeyCaptions()[24], "bB");
}

TEST_F(Boards, EnglishModeFromADeeperLevelStartsAtTheLetters) {
  f.WriteLines("newb.dat", {"北ei", "不u"});
  Press("l25", MouseButton::Right);  // b: the finals of b
  ASSERT_EQ(grid::Level(f.p()), 1);
  ASSERT_EQ(f.KeyCaptions()[0], "q北ei");
  f.p().Fire("Button7", EventKind::Click);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.KeyCaptions()[0], "qQ");
  EXPECT_EQ(f.TipCaptions(), V(27, ""));
  // A caption that starts with a Chinese character, or none at all (the pictures), enters nothing.
  f.p().form["l1"].SetText("北ei");
  Press("l1", MouseButton::Left);
  Press("Image2", MouseButton::Left);
  EXPECT_TRUE(Committed().empty());
  // Back in Chinese mode, a key enters its character again.
  f.p().Fire("Button7", EventKind::Click);
  Press("l25", MouseButton::Left);
  EXPECT_EQ(Committed(), V{"帮"});
}

TEST_F(Boards, EnglishModeWithoutTheCommitSwitchRemembersTheLetterOnly) {
  f.p().Fire("CheckBox2", EventKind::Click);  // the click unchecks it
  ASSERT_FALSE(f.p().form["CheckBox2"].Checked());
  f.p().Fire("Button7", EventKind::Click);
  output::SetReadyText(f.p(), "x");
  Press("l25", MouseButton::Right);
  EXPECT_TRUE(Committed().empty());
  EXPECT_EQ(output::ReadyText(f.p()), "x");
  // The letter is the pending text now: no phrase begins with it, so the refilter puts it before
  // the marker.
  f.p().Fire("Button5", EventKind::Click);
  EXPECT_EQ(f.p().form["Memo1"].Text(), "B▲");
}

// ---- The symbol board

TEST_F(Boards, SymbolKeysEnterTheFirstSymbolLeftAndTheSecondRight) {
  struct Case {
    const char* key;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"Panel49", "!", "1"}, {"Panel54", "@", "2"}, {"Panel52", "#", "3"},   {"Panel51", "$", "4"},
      {"Panel50", "%", "5"}, {"Panel55", "^", "6"}, {"Panel57", "&", "7"},   {"Panel56", "*", "8"},
      {"Panel41", "(", "9"}, {"Panel19", ")", "0"}, {"Panel18", "-", "_"},   {"Panel35", "-", "_"},
      {"Panel20", "+", "="}, {"Panel32", "{", "["}, {"Panel31", "}", "]"},   {"Panel30", "~", "`"},
      {"Panel29", ":", ";"}, {"Panel26", "'", "\""}, {"Panel25", "|", "\\"}, {"Panel24", "/", "?"},
      {"Panel23", "<", ","}, {"Panel21", ">", "."}, {"Panel17", "P", "a"},
      // The pair keys: one mark of the pair, never both.
      {"Panel37", "《", "》"}, {"Panel38", "“", "”"}, {"Panel33", "。", "、"}, {"Panel34", "→", "←"},
      {"Panel36", "↑", "↓"},
  };
  for (const Case& c : cases) {
    for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
      grid::SetLevel(f.p(), 2);
      f.desktop.ClearLog();
      Press(c.key, button);
      EXPECT_EQ(Committed(), V{button == MouseButton::Left ? c.left : c.right}) << c.key;
      EXPECT_EQ(grid::Level(f.p()), 0) << c.key;
      EXPECT_TRUE(library::PanelUsesClipboard(f.p())) << c.key;
    }
  }
}

TEST_F(Boards, SingleSymbolKeysForgetTheLastEntryPairKeysTraceThePreviousOutput) {
  library::SetLastEntry(f.p(), "b");
  library::SetLastCharacter(f.p(), "b");
  output::SetReadyText(f.p(), "前");
  Press("Panel49", MouseButton::Left);
  // Refiltered after the commit on nothing: both grids list every phrase.
  EXPECT_EQ(library::Phrases(f.p())->query1.Prefix(), "");
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), "");
  EXPECT_EQ(Trace(), "");
  Press("Panel37", MouseButton::Left);
  Press("Panel37", MouseButton::Right);
  EXPECT_EQ(Trace(), "!《");
}

TEST_F(Boards, BoardBackgroundEntersASpaceOrSendsBackspace) {
  Press("Panel48", MouseButton::Left);
  EXPECT_EQ(Committed(), V{" "});
  f.desktop.ClearLog();
  output::SetReadyText(f.p(), "x");
  ElsewhereInFront();
  keys.pressed.clear();
  Press("Panel48", MouseButton::Right);
  EXPECT_TRUE(Committed().empty());
  // Backspace, pressed and let go, reaches the target.
  EXPECT_EQ(keys.pressed, (std::vector<std::pair<WindowHandle, std::string>>{{target, "8/14"}}));
  EXPECT_TRUE(f.desktop.KeysDown().empty());
  EXPECT_EQ(f.desktop.Foreground(), target);
  EXPECT_EQ(output::ReadyText(f.p()), "x");
  // Backspace is the pending key now: a click on "★" (no pointer move over it to choose) sends it again.
  keys.pressed.clear();
  f.p().Fire("Label9", EventKind::Click);
  EXPECT_EQ(keys.pressed, (std::vector<std::pair<WindowHandle, std::string>>{{target, "8/14"}}));
}

TEST_F(Boards, SymbolListsEnterTheSecondCharacterLeftAndTheFirstRight) {
  struct Case {
    const char* list;
    const char* item;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"ListBox5", "^6", "6", "^"},  {"ListBox7", ":;", ";", ":"},   {"ListBox9", "1!", "!", "1"},
      {"ListBox12", "!1", "1", "!"}, {"ListBox8", "[{", "{", "["},   {"ListBox10", "]}", "}", "]"},
      {"ListBox11", "\"'", "'", "\""}, {"ListBox13", ">.", ".", ">"}, {"ListBox13", "Bb", "b", "B"},
  };
  for (const Case& c : cases) {
    for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
      // Another program copies x, and the capture takes it.
      library::SetPanelUsesClipboard(f.p(), false);
      f.desktop.SetClipboardText("x");
      f.p().Fire("Timer2", EventKind::Timer);
      ASSERT_EQ(library::LastCapture(f.p()), "x");
      f.desktop.ClearLog();
      PressItem(c.list, c.item, button);
      const char* entered = button == MouseButton::Left ? c.left : c.right;
      EXPECT_EQ(Committed(), V{entered}) << c.list << " " << c.item;
      EXPECT_EQ(f.desktop.ClipboardText(), "x");  // pasted, and the clipboard the user's again
      EXPECT_EQ(library::LastCapture(f.p()), "");
    }
  }
}

TEST_F(Boards, PunctuationListHandsItsMarkToTheCaptureOfThePanelsTextWindow) {
  struct Case {
    const char* item;
    const char* left;
    const char* right;
  };
  const Case cases[] = {{"。;", "。", ";"}, {"、\\", "、", "\\"}, {"“”", "“", "”"}, {"-_", "-", "_"}, {"=+", "=", "+"}};
  const WindowHandle panelWindow = tracking::PanelWindow(f.p());
  ASSERT_NE(panelWindow, 0);
  for (const Case& c : cases) {
    for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
      library::SetPanelUsesClipboard(f.p(), true);
      f.desktop.ClearLog();
      f.desktop.SetForeground(target);
      PressItem("ListBox6", c.item, button);
      EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt) << c.item;  // the clipboard the user's again
      EXPECT_TRUE(Committed().empty());
      EXPECT_FALSE(library::PanelUsesClipboard(f.p()));
      EXPECT_EQ(f.desktop.Foreground(), panelWindow);  // the panel is activated, not the target
    }
  }
}

// The tick of Timer2 carries the mark from the clipboard into Memo3. Both rounds put the same text
// there, and the second must not be dropped as a repeat of the first.
TEST_F(Boards, TwoClicksOnOnePunctuationItemEnterItTwiceIntoTheTextWindow) {
  f.p().form["Memo3"].SetText("");
  for (int i = 0; i < 2; ++i) {
    PressItem("ListBox6", "“”", MouseButton::Right);
    f.p().Fire("Timer2", EventKind::Timer);
  }
  EXPECT_EQ(f.p().form["Memo3"].Text(), "””");
  EXPECT_TRUE(Committed().empty());
}

TEST_F(Boards, SymbolUserListEntersTheWholeItemWithTheRightButton) {
  f.p().form["ListB5"].SetItems({"1!", "2@", "3#"});
  PressItem("ListB5", "3#", MouseButton::Right);
  EXPECT_EQ(Committed(), V{"3#"});
  // The left button shows the sentence at the same index as the sentence list's hint, and
  // does nothing when the sentence list is shorter.
  f.p().form["ListBox1"].SetItems({"a", "b"});
  // Index 2 lies past the end of a sentence list of two items, so the hint must keep the value
  // read here; index 1 then gives "b". The log is not cleared in between, so the single "3#" at
  // the end is still the paste of the right click.
  const std::string hint = f.p().form["ListBox1"].Hint();
  PressItem("ListB5", "3#", MouseButton::Left);
  EXPECT_EQ(f.p().form["ListBox1"].Hint(), hint);
  PressItem("ListB5", "2@", MouseButton::Left);
  EXPECT_EQ(f.p().form["ListBox1"].Hint(), "b");
  EXPECT_EQ(Committed(), V{"3#"});
}

// ---- While the clipboard capture works

TEST_F(Boards, BusyCaptureStopsTheBoardsButNotTheirTraceNorBackspace) {
  struct Case {
    const char* control;
    const char* item;  // selected first, for a list
    MouseButton button;
    bool commits;
    const char* traced;
  };
  const Case cases[] = {
      {"ListB3", "aA", MouseButton::Left, false, ""},
      {"ListB3", "aA", MouseButton::Right, false, "A"},   // the trace comes before the test
      {"ListBox4", "1!", MouseButton::Left, false, ""},
      {"ListB0", "天", MouseButton::Left, false, ""},
      {"Panel49", nullptr, MouseButton::Left, false, ""},
      {"Panel37", nullptr, MouseButton::Left, false, "前"},  // the previous output
      {"Panel48", nullptr, MouseButton::Left, false, ""},
      {"l25", nullptr, MouseButton::Left, false, "前"},      // English mode, below
      {"ListBox5", "^6", MouseButton::Left, true, ""},       // the symbol lists do not ask
  };
  for (const Case& c : cases) {
    if (std::string(c.control) == "l25") f.p().Fire("Button7", EventKind::Click);
    output::SetReadyText(f.p(), "前");
    f.p().form["Edit3"].SetText("");
    f.desktop.ClearLog();
    f.WhileCaptureWorks([&] {
      if (c.item) {
        PressItem(c.control, c.item, c.button);
      } else {
        Press(c.control, c.button);
      }
    });
    EXPECT_EQ(Committed().size(), c.commits ? 1u : 0u) << c.control;
    EXPECT_EQ(Trace(), c.traced) << c.control;
    if (!c.commits) {
      EXPECT_EQ(output::ReadyText(f.p()), "前") << c.control;
    }
  }
  keys.pressed.clear();
  f.WhileCaptureWorks([&] { Press("Panel48", MouseButton::Right); });
  EXPECT_EQ(keys.pressed, (std::vector<std::pair<WindowHandle, std::string>>{{target, "8/14"}}));
}

}  // namespace
}  // namespace ziziz
