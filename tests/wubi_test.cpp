// Wubi mode: the switch, the keyboard step typed into the text window, the mouse walk through the
// Wubi lists, and what reaches the target window.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "fixture.h"
#include "grid/grid_tables.h"
#include "shell/shutdown.h"
#include "text/gbk.h"
#include "wubi/entry.h"
#include "wubi/wubi_lists.h"
#include "output/commit.h"
#include "library/association.h"
#include "library/clipboard_capture.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using testing::TopLevelCaptions;
using V = std::vector<std::string>;

// 26 distinct characters per pool; a list line is a key letter followed by a character.
const char* const kFirstPool = "甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳午未申酉戌亥东南西北";
const char* const kSecondPool = "春夏秋冬金木水火土日月星山川河海风云雷电花草树林鸟鱼";
const char* const kFallbackPool = "天地玄黄宇宙洪荒寒来暑往收藏闰余成岁律吕调阳腾致雨露";

std::string Char(const char* pool, int i) { return std::string(pool + 2 * i, 2); }

// A Wubi list of n lines: line i is the i-th first-level letter followed by pool character i.
V WubiList(const char* pool, int n = 26) {
  V lines;
  for (int i = 0; i < n; ++i) lines.push_back(wubi::kWubiFirstLevelLetters[i] + Char(pool, i));
  return lines;
}

V WubiCaptions() { return V(grid::kWubiKeyCaptions.begin(), grid::kWubiKeyCaptions.end()); }

// A key sent to the Wubi step directly, as the panel's own code does, whatever the mode.
void SendCodeKey(Panel& panel, char key) {
  EventArgs args;
  args.key = &key;
  panel.Fire("Edit5", EventKind::KeyPress, args);
}

int Position(char letter) {
  for (int i = 0; i < 26; ++i)
    if (wubi::kWubiFirstLevelLetters[i] == std::string(1, letter)) return i;
  return -1;
}

// A started panel with notepad announced as the target and a few Wubi lists: g's first list and
// its h list, the z lists, the fallback list, and w's lists cut short.
class Wubi : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteUserFiles();
    f.WriteLines("wb一.txt", WubiList(kFirstPool));
    f.WriteLines("wb一h.txt", WubiList(kSecondPool));
    f.WriteLines("wbz.txt", WubiList(kFirstPool));
    f.WriteLines("wbxx.txt", WubiList(kFallbackPool));
    f.WriteLines("wbza.txt", WubiList(kSecondPool));
    f.WriteLines("wb人.txt", WubiList(kFirstPool, 3));
    f.WriteLines("wb人q.txt", WubiList(kSecondPool, 2));
    f.Start();
    ASSERT_TRUE(f.desktop.Errors().empty());
    target = f.AnnounceNotepad();
    f.desktop.ClearLog();
  }

  // The texts pasted into the target: what the clipboard held at each synthesized Ctrl+V.
  V Committed() { return f.Committed(); }
  // Types a key into Memo3; returns the key as Memo3 gets it (0: swallowed).
  char Type(char key) {
    EventArgs args;
    args.key = &key;
    f.p().Fire("Memo3", EventKind::KeyPress, args);
    return key;
  }
  void Mouse(int key, MouseButton button) {
    EventArgs args;
    args.button = button;
    f.p().Fire("l" + std::to_string(key + 1), EventKind::MouseDown, args);
  }
  void SwitchToWubi() {
    f.p().Fire("Panel15", EventKind::Click);
    ASSERT_TRUE(f.p().WubiMode());
  }
  void CodeKey(char key) { SendCodeKey(f.p(), key); }
  std::string ListName() { return f.p().form["Label1"].Text(); }

  PanelFixture f;
  WindowHandle target = 0;
};

TEST_F(Wubi, KeyboardStepsThroughTheCodes) {
  SwitchToWubi();
  const std::string gh = Char(kFirstPool, Position('h'));    // g's list, line of h
  const std::string ghj = Char(kSecondPool, Position('j'));  // gh's list, line of j
  const std::string fallbackA = Char(kFallbackPool, Position('a'));
  struct Step {
    char typed;
    char reaches;  // what Memo3 gets
    int countAfter;
    std::string output;
    std::string list;  // Label1
    V committed;
  };
  const Step walk[] = {
      {'g', 0, 1, "一", "wb一.txt", {}},
      {' ', 0, 0, "一", "wb一.txt", {"一"}},           // g then space: its first-level character
      {' ', 0, 0, "一", "wb一.txt", {"一"}},           // space with nothing typed enters it again
      {'g', 0, 1, "一", "wb一.txt", {}},
      {'G', 'G', 1, "一", "wb一.txt", {}},             // upper case: no code letter, typed into Memo3
      {'h', 0, 2, gh, "wb一h.txt", {}},
      {'7', '7', 2, gh, "wb一h.txt", {}},
      {'j', 0, 0, ghj, "wb一h.txt", {}},               // three letters choose, commit nothing
      {' ', 0, 0, ghj, "wb一h.txt", {ghj}},            // the next space enters it
      {'g', 0, 1, "一", "wb一.txt", {}},
      {'h', 0, 2, gh, "wb一h.txt", {}},
      {'j', 0, 0, ghj, "wb一h.txt", {}},
      {'g', 0, 1, "一", "wb一.txt", {}},               // a fourth letter starts a new code
      {' ', 0, 0, "一", "wb一.txt", {"一"}},
      {'z', 0, 1, "z", "wbz.txt", {}},
      {' ', 0, 0, "z", "wbz.txt", {"z"}},              // z enters the letter z
      {';', ';', 1, "z", "wbxx.txt", {}},              // no code letter first: the fallback list
      {'a', 0, 2, fallbackA, "wbza.txt", {}},          // line 10 of wbxx.txt, then z's a list
      {' ', 0, 0, fallbackA, "wbza.txt", {fallbackA}},
      {'Q', 'Q', 1, fallbackA, "wbxx.txt", {}},        // upper case first: the fallback list too
  };
  for (const Step& step : walk) {
    SCOPED_TRACE(std::string("typed '") + step.typed + "'");
    f.desktop.ClearLog();
    EXPECT_EQ(Type(step.typed), step.reaches);
    EXPECT_EQ(wubi::TypedKeyCount(f.p()), step.countAfter);
    EXPECT_EQ(output::ReadyText(f.p()), step.output);
    EXPECT_EQ(ListName(), step.list);
    EXPECT_EQ(Committed(), step.committed);
    EXPECT_EQ(grid::Level(f.p()), 0);
    EXPECT_EQ(f.KeyCaptions(), WubiCaptions());  // at level 0 the keys keep the top level
    EXPECT_TRUE(f.p().WubiMode());
  }
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST_F(Wubi, ClipboardUseFollowsTheSteps) {
  SwitchToWubi();
  for (char c : {'g', 'h', 'j'}) Type(c);
  EXPECT_FALSE(library::PanelUsesClipboard(f.p()));  // a chosen character waits for the space
  Type(' ');
  EXPECT_TRUE(library::PanelUsesClipboard(f.p()));
  // The phrase grid associates from the character that went out.
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), Char(kSecondPool, Position('j')));
}

TEST_F(Wubi, NoWubiStepInPinyinOrEnglishMode) {
  f.p().Fire("RadioButton2", EventKind::Click);
  SwitchToWubi();
  EXPECT_EQ(Type('g'), 'g');
  EXPECT_EQ(Type(' '), ' ');
  EXPECT_EQ(wubi::TypedKeyCount(f.p()), 0);
  EXPECT_EQ(ListName(), "Label1");
  EXPECT_TRUE(Committed().empty());
  f.p().Fire("RadioButton1", EventKind::Click);
  f.p().Fire("Panel15", EventKind::Click);
  Type('g');  // pinyin: newg.dat is missing
  EXPECT_EQ(ListName(), "Label1");
  EXPECT_EQ(wubi::TypedKeyCount(f.p()), 0);
}

TEST_F(Wubi, TheSwitchTwiceReturnsToTheSameModeAtItsTopLevel) {
  grid::SetLevel(f.p(), 2);
  CodeKey('g');
  CodeKey('h');
  ASSERT_EQ(wubi::TypedKeyCount(f.p()), 2);
  f.p().form["tip3"].SetText("x");
  struct Expect {
    const char* caption;
    V keys;
    bool shown;  // ListBox2 and Panel16
  };
  const Expect after[] = {{"拼音", WubiCaptions(), true}, {"五笔", TopLevelCaptions(), false},
                          {"拼音", WubiCaptions(), true}, {"五笔", TopLevelCaptions(), false}};
  for (const Expect& e : after) {
    SCOPED_TRACE(e.caption);
    EXPECT_TRUE(f.p().Fire("Panel15", EventKind::Click));
    EXPECT_EQ(f.p().form["Panel15"].Text(), e.caption);
    EXPECT_EQ(f.KeyCaptions(), e.keys);
    EXPECT_EQ(f.TipCaptions(), V(27, ""));
    EXPECT_EQ(f.p().form["ListBox2"].Visible(), e.shown);
    EXPECT_EQ(f.p().form["Panel16"].Visible(), e.shown);
    EXPECT_EQ(wubi::TypedKeyCount(f.p()), 0);
    EXPECT_EQ(grid::Level(f.p()), 2);
    CodeKey('g');  // a code letter typed again before the next click
    ASSERT_EQ(wubi::TypedKeyCount(f.p()), 1);
  }
}

// What follows a commit in Wubi mode: the panel as two clicks of the switch leave it, from a grid
// walked half-way with its switch, lists and keys out of step, in each mode.
TEST(WubiRestart, LeavesThePanelAsTwoClicksOfTheSwitchDo) {
  struct Case {
    const char* name;
    Mode chinese;
    bool english;
  };
  const Case cases[] = {{"Wubi", Mode::Wubi, false}, {"Wubi under English", Mode::Wubi, true}, {"pinyin", Mode::Pinyin, false}};
  // Everything of the panel the switch touches.
  auto shown = [](PanelFixture& f) {
    V out = f.KeyCaptions();
    for (const std::string& tip : f.TipCaptions()) out.push_back("tip " + tip);
    out.push_back("switch " + f.p().form["Panel15"].Text());
    out.push_back(std::string("candidates ") + (f.p().form["ListBox2"].Visible() ? "shown" : "hidden"));
    out.push_back(std::string("picture ") + (f.p().form["Panel16"].Visible() ? "shown" : "hidden"));
    out.push_back("typed " + std::to_string(wubi::TypedKeyCount(f.p())));
    out.push_back("level " + std::to_string(grid::Level(f.p())));
    out.push_back("mode " + std::to_string(static_cast<int>(f.p().context.CurrentMode())));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelFixture clicked, restarted;
    for (PanelFixture* f : {&clicked, &restarted}) {
      f->WriteUserFiles();
      f->WriteLines("wb一.txt", WubiList(kFirstPool));
      f->WriteLines("wb一h.txt", WubiList(kSecondPool));
      f->Start();
      f->p().context.SetChineseMode(c.chinese);
      f->p().context.SetEnglish(c.english);
      // Two code letters typed half-way down the grid's levels.
      grid::SetLevel(f->p(), 2);
      for (char letter : {'g', 'h'}) SendCodeKey(f->p(), letter);
      ASSERT_EQ(wubi::TypedKeyCount(f->p()), 2);
      f->p().form["l1"].SetText("q前");
      f->p().form["tip3"].SetText("x");
      f->p().form["Panel15"].SetText("?");
      f->p().form["ListBox2"].SetVisible(c.chinese != Mode::Wubi);
      f->p().form["Panel16"].SetVisible(c.chinese != Mode::Wubi);
    }
    const V before = shown(restarted);
    clicked.p().Fire("Panel15", EventKind::Click);
    clicked.p().Fire("Panel15", EventKind::Click);
    wubi::RestartLevel(restarted.p());
    EXPECT_EQ(shown(restarted), shown(clicked));
    EXPECT_NE(shown(restarted), before);
    EXPECT_TRUE(restarted.desktop.Errors().empty());
  }
}

TEST_F(Wubi, AltKPressesTheSwitch) {
  EXPECT_TRUE(f.p().Fire("Button8", EventKind::Click));
  EXPECT_TRUE(f.p().WubiMode());
  EXPECT_EQ(f.KeyCaptions(), WubiCaptions());
  EXPECT_TRUE(f.p().Fire("Button8", EventKind::Click));
  EXPECT_FALSE(f.p().WubiMode());
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
}

// A list that cannot be loaded, or has no line for the letter: the error box, and the state as
// the step left it before the failing load.
TEST_F(Wubi, ListsThatFailLeaveTheCodeWhereItWas) {
  SwitchToWubi();
  struct Case {
    const char* name;
    std::string keys;  // typed before the failing key
    char failing;
    int count;
    std::string code, output, list;
    V items;  // user list 0 afterwards
  };
  const Case cases[] = {
      // No wb中.txt: the label names it, code and output are set, the count stays.
      {"missing first list", "", 'k', 0, "中", "中", "wb中.txt", {}},
      // No wb一k.txt: the first list is still the one loaded.
      {"missing second list", "g", 'k', 1, Char(kFirstPool, Position('k')), Char(kFirstPool, Position('k')),
       "wb一k.txt", WubiList(kFirstPool)},
      // wb人.txt has 3 lines, p is position 9: nothing changes.
      {"short first list", "w", 'p', 1, "人", "人", "wb人.txt", WubiList(kFirstPool, 3)},
      // wb人q.txt has 2 lines, b is position 24.
      {"short second list", "wq", 'b', 2, Char(kFirstPool, 0), Char(kFirstPool, 0), "wb人q.txt",
       WubiList(kSecondPool, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.p().Fire("Label5", EventKind::MouseDown);  // back to the top, count 0
    for (char k : c.keys) Type(k);
    const std::size_t errors = f.desktop.Errors().size();
    f.desktop.ClearLog();
    Type(c.failing);
    EXPECT_EQ(f.desktop.Errors().size(), errors + 1);
    EXPECT_EQ(wubi::TypedKeyCount(f.p()), c.count);
    EXPECT_EQ(wubi::TypedCode(f.p()), c.code);
    EXPECT_EQ(output::ReadyText(f.p()), c.output);
    EXPECT_EQ(ListName(), c.list);
    if (!c.items.empty()) {
      EXPECT_EQ(grid::UserList(f.p(), 0).Items(), c.items);
    }
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(f.KeyCaptions(), WubiCaptions());
  }
}

// A code being typed ends whenever the grid's own keys bring it back to its top level, every time:
// the next letter starts a new code.
TEST_F(Wubi, ACodeEndsAtEachWalkBackToTheTopLevel) {
  SwitchToWubi();
  output::SetDeliverToTarget(f.p(), false);  // a click enters nothing: no commit restarts the level
  const std::pair<const char*, std::function<void()>> walkEnds[] = {
      {"reset label", [&] { f.p().Fire("Label5", EventKind::MouseDown); }},
      {"the other reset label", [&] { f.p().Fire("Label8", EventKind::MouseDown); }},
      {"a left click on a key", [&] { Mouse(14, MouseButton::Left); }},
  };
  for (const auto& [name, walkEnd] : walkEnds) {
    SCOPED_TRACE(name);
    for (int time = 0; time < 2; ++time) {
      Type('g');
      Type('h');
      ASSERT_EQ(ListName(), "wb一h.txt");
      walkEnd();
      Type('g');  // a first letter again, not the third of gh
      EXPECT_EQ(ListName(), "wb一.txt") << "time " << time;
      walkEnd();
    }
  }
  EXPECT_TRUE(Committed().empty());
  EXPECT_TRUE(f.desktop.Errors().empty());
}

// Typed below the top level (the mouse opened a list), a loaded list shows on the keys.
TEST_F(Wubi, BelowTheTopLevelTheTypedListShowsOnTheKeys) {
  SwitchToWubi();
  Mouse(1, MouseButton::Right);  // w人 -> wb人.txt (3 lines), level 1
  ASSERT_EQ(grid::Level(f.p()), 1);
  Type('g');
  V keys = WubiCaptions();
  V tips(27, "");
  for (int i = 0; i < 26; ++i) {
    keys[i] = keys[i].substr(0, 1) + Char(kFirstPool, i);
    tips[i] = wubi::kWubiFirstLevelLetters[i];
  }
  EXPECT_EQ(f.KeyCaptions(), keys);
  EXPECT_EQ(f.TipCaptions(), tips);
  EXPECT_EQ(wubi::TypedKeyCount(f.p()), 1);
  // The tips shown are kept as the level's: one level down (wb人q.txt) and, in pinyin mode, back
  // up, key 5 shows its tip again.
  f.WriteLines("wb人q.txt", V(27, "!地"));
  Mouse(0, MouseButton::Right);
  ASSERT_EQ(grid::Level(f.p()), 2);
  ASSERT_EQ(f.TipCaptions()[5], "!");
  f.p().Fire("Panel15", EventKind::Click);
  EXPECT_EQ(Type('\''), 0);
  EXPECT_EQ(grid::Level(f.p()), 1);
  EXPECT_EQ(f.TipCaptions()[5], "y");
}

TEST_F(Wubi, RenderingShowsAtMostTwentySevenLinesAndKeepsTheRest) {
  SwitchToWubi();
  grid::SetLevel(f.p(), 2);
  grid::UserList(f.p(), 0).SetItems(WubiList(kSecondPool, 5));
  grid::ShowWubiList(f.p());
  V keys = WubiCaptions();
  for (int i = 0; i < 5; ++i) keys[i] = keys[i].substr(0, 1) + Char(kSecondPool, i);
  EXPECT_EQ(f.KeyCaptions(), keys);
  EXPECT_EQ(f.p().form["tip4"].Text(), "t");
  EXPECT_EQ(f.p().form["tip5"].Text(), "");

  V forty = WubiList(kFirstPool);
  forty.push_back("#天");        // line 26: key l27, which shows no letter
  for (int i = 27; i < 40; ++i) forty.push_back("!地");
  grid::UserList(f.p(), 0).SetItems(forty);
  grid::ShowWubiList(f.p());
  EXPECT_EQ(f.p().form["l1"].Text(), "q" + Char(kFirstPool, 0));
  EXPECT_EQ(f.p().form["l22"].Text(), "x" + Char(kFirstPool, 21));  // the grid's x key and the keyboard's x: line 21
  EXPECT_EQ(f.p().form["l27"].Text(), "天");
  EXPECT_EQ(f.p().form["tip26"].Text(), "#");
  EXPECT_EQ(wubi::Candidate(f.p(), 39), "地");
}

// The mouse in Wubi mode: right clicks open the lists of the characters on the keys, a left click
// or a third right click enters one, and the grid is back at the Wubi top level.
TEST_F(Wubi, MouseWalkEntersAndReturnsToTheWubiTopLevel) {
  SwitchToWubi();
  const int g = 14, h = 15, j = 16;
  struct Step {
    int key;
    MouseButton button;
    std::string key0;  // l1 afterwards
    V committed;
  };
  const Step walk[] = {
      {g, MouseButton::Left, "q我", {"一"}},                                 // top level: its character
      {g, MouseButton::Right, "q" + Char(kFirstPool, 0), {}},                // wb一.txt
      {h, MouseButton::Right, "q" + Char(kSecondPool, 0), {}},               // wb一h.txt
      {j, MouseButton::Left, "q我", {Char(kSecondPool, j)}},             // a left click enters
      {g, MouseButton::Right, "q" + Char(kFirstPool, 0), {}},
      {h, MouseButton::Right, "q" + Char(kSecondPool, 0), {}},
      {j, MouseButton::Right, "q我", {Char(kSecondPool, j)}},            // so does a third right click
      {25, MouseButton::Left, "q我", {"z"}},                                 // the key "zz" enters z
  };
  for (const Step& step : walk) {
    SCOPED_TRACE("key " + std::to_string(step.key));
    f.desktop.ClearLog();
    Mouse(step.key, step.button);
    EXPECT_EQ(f.p().form["l1"].Text(), step.key0);
    EXPECT_EQ(Committed(), step.committed);
    EXPECT_TRUE(f.p().WubiMode());
  }
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.KeyCaptions(), WubiCaptions());
  EXPECT_EQ(f.TipCaptions(), V(27, ""));
  EXPECT_EQ(wubi::TypedKeyCount(f.p()), 0);
  EXPECT_TRUE(f.desktop.Errors().empty());
}

TEST_F(Wubi, HoverPutsTheKeyPictureOnTheShownFrame) {
  f.files().Write("wb-g.bmp", "BM" + std::string(60, '\0'));
  f.p().Fire("l15", EventKind::MouseMove);
  EXPECT_EQ(f.p().form["Image4"].Picture(), "");  // pinyin mode: no picture
  SwitchToWubi();
  f.p().Fire("l15", EventKind::MouseMove);
  EXPECT_EQ(f.p().form["Image4"].Picture(), "wb-g.bmp");
  EXPECT_TRUE(f.p().form["Panel16"].Visible());
}

// The close writes the list over the file: what the file held must come back from the start.
TEST(WubiUserList, TheFileKeepsItsLinesFromStartToClose) {
  PanelFixture f;
  f.WriteUserFiles();
  f.WriteLines("mywb.txt", {"a工", "b了"});
  f.files().Write(shell::kInstalledProgram, "exe");
  f.Start();
  EXPECT_EQ(f.p().form["ListBox3"].Items(), (V{"a工", "b了"}));
  EXPECT_TRUE(f.desktop.Errors().empty());
  f.p().Fire("mipForm1", EventKind::Close);
  EXPECT_EQ(f.files().Read("mywb.txt"), "a工\r\nb了\r\n");

  PanelFixture none;
  none.WriteUserFiles();
  none.Start();
  EXPECT_TRUE(none.p().form["ListBox3"].Items().empty());
  EXPECT_TRUE(none.desktop.Errors().empty());
  EXPECT_FALSE(none.files().Exists("mywb.txt"));
}

}  // namespace
}  // namespace ziziz
