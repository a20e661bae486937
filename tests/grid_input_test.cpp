#include <gtest/gtest.h>

#include "fixture.h"
#include "grid/grid_tables.h"
#include "text/gbk.h"
#include "output/commit.h"

namespace ziziz {
namespace {

using testing::PanelFixture;
using testing::TopLevelCaptions;
using V = std::vector<std::string>;

// A started panel with a target window announced in the signal caption and a small set
// of level files: q -> finals (key 10 "a" carries the final "ian"), and the syllable qian.
class GridInput : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteUserFiles();
    f.WriteLines("newq.dat", {"去u", "全uan", "却ue", "亲in", "请ing", "求iu", "区u-x", "群un", "桥iao", "巧iao-s",
                              "前ian", "强iang", "穷iong", "七i-hs"});
    f.WriteLines("bbqian.txt", {"前", "钱", "千", "签", "浅", "欠", "潜", "嵌", "谦", "黔", "歉", "遣"});
    f.WriteLines("bbshang.txt", {"上", "商"});
    f.WriteLines("newi.dat", {"是i", "上ang"});
    f.Start();
    ASSERT_TRUE(f.desktop.Errors().empty());
    target = f.AnnounceNotepad();
    f.desktop.ClearLog();
  }

  // The texts pasted: what the clipboard held at each synthesized Ctrl+V.
  V Committed() { return f.Committed(); }

  void Mouse(int key, MouseButton button) {
    EventArgs args;
    args.button = button;
    f.p().Fire("l" + std::to_string(key + 1), EventKind::MouseDown, args);
  }
  // Types a key into Memo3; returns the key as it reaches Memo3 (0 = swallowed).
  char Type(char key) {
    EventArgs args;
    args.key = &key;
    f.p().Fire("Memo3", EventKind::KeyPress, args);
    return key;
  }

  PanelFixture f;
  WindowHandle target = 0;
};

TEST_F(GridInput, MouseWalkThroughTheLevels) {
  struct Step {
    int key;
    MouseButton button;
    int levelAfter;
    const char* key0Caption;  // what l1 shows afterwards
    const char* output;
    V committed;
  };
  const Step walk[] = {
      {0, MouseButton::Left, 0, "q求", "求", {"求"}},            // top level: enter
      {0, MouseButton::Right, 1, "q去u", "求", {}},              // open newq.dat
      {10, MouseButton::Right, 2, "q前", "前", {}},              // final "ian" -> bbqian.txt
      {1, MouseButton::Right, 0, "q前", "钱", {"钱"}},           // level 2 right: enter, keys stay
      {2, MouseButton::Left, 0, "q求", "千", {"千"}},            // left on a level-2 key still showing
      {0, MouseButton::Right, 1, "q去u", "求", {}},
      {5, MouseButton::Left, 0, "q求", "求", {"求"}},            // left at level 1 enters, back to top
      {0, MouseButton::Middle, 1, "q去u", "求", {}},             // any other button descends
  };
  for (const auto& step : walk) {
    f.desktop.ClearLog();
    Mouse(step.key, step.button);
    SCOPED_TRACE(std::string("key ") + std::to_string(step.key));
    EXPECT_EQ(grid::Level(f.p()), step.levelAfter);
    EXPECT_EQ(f.p().form["l1"].Text(), step.key0Caption);
    EXPECT_EQ(output::ReadyText(f.p()), step.output);
    EXPECT_EQ(Committed(), step.committed);
  }
}

TEST_F(GridInput, LevelTwoRightClickPutsTheCharacterOnTheClipboardAndTracesIt) {
  Mouse(0, MouseButton::Right);
  Mouse(10, MouseButton::Right);
  Mouse(0, MouseButton::Right);
  EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);  // pasted, and the clipboard the user's (empty) again
  EXPECT_EQ(f.p().form["Edit3"].Text(), "前");
  EXPECT_EQ(f.p().form["l2"].Text(), "w钱");
  // The keys show level 2 while Level is 0: the next right click opens level 1 of the key's letter.
  Mouse(1, MouseButton::Right);
  EXPECT_EQ(grid::SyllableFile(f.p()), "neww.dat");
  EXPECT_EQ(f.p().form["Edit3"].Text(), "neww.dat不存在");
  EXPECT_EQ(grid::Level(f.p()), 0);
}

TEST_F(GridInput, MissingFinalsFileLeavesTheTopLevelAndCommitsNothing) {
  Mouse(1, MouseButton::Right);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_EQ(f.p().form["Edit3"].Text(), "neww.dat不存在");
  EXPECT_TRUE(Committed().empty());
}

TEST_F(GridInput, PicturesBesideTheGridCommitNothingAndFindNoKey) {
  Mouse(0, MouseButton::Right);
  f.desktop.ClearLog();
  EventArgs left;
  f.p().Fire("Image2", EventKind::MouseDown, left);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(output::ReadyText(f.p()), "");
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_TRUE(Committed().empty());
  EventArgs right;
  right.button = MouseButton::Right;
  Mouse(0, MouseButton::Right);
  f.p().Fire("Image3", EventKind::MouseDown, right);
  EXPECT_EQ(grid::Level(f.p()), 1);  // no key letter: the level stays as it was
}

TEST_F(GridInput, ClipboardCaptureBusyDropsTheEntry) {
  const std::string copied = f.WhileCaptureWorks([&] {
    Mouse(0, MouseButton::Left);
    Mouse(0, MouseButton::Right);
    Mouse(10, MouseButton::Right);
    Mouse(0, MouseButton::Right);
  });
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.p().form["Edit3"].Text(), "前");
  EXPECT_TRUE(Committed().empty());
  EXPECT_EQ(f.desktop.ClipboardText(), copied);  // the other program's copy, nothing of the panel's
}

TEST_F(GridInput, HoverTurnsExactlyOneKeyRed) {
  f.p().Fire("l1", EventKind::MouseMove);
  f.p().Fire("l2", EventKind::MouseMove);
  int red = 0;
  for (int i = 1; i <= 27; ++i) red += f.p().form["l" + std::to_string(i)].FontColor() == clRed;
  EXPECT_EQ(red, 1);
  EXPECT_EQ(f.p().form["l2"].FontColor(), clRed);
  f.p().Fire("Image3", EventKind::MouseMove);
  EXPECT_EQ(f.p().form["l2"].FontColor(), clSilver);
  f.p().Fire("Image2", EventKind::MouseMove);
  EXPECT_EQ(f.p().form["l2"].FontColor(), clRed);
}

TEST_F(GridInput, WubiHoverLoadsTheKeyPictureAndKeepsItWhenOneIsMissing) {
  f.files().Write("wb-q.bmp", "BM" + std::string(60, '\0'));
  f.p().context.SetChineseMode(Mode::Wubi);
  grid::ShowTopLevel(f.p());
  f.p().Fire("l1", EventKind::MouseMove);
  EXPECT_EQ(f.p().form["Image4"].Picture(), "wb-q.bmp");
  f.p().Fire("l2", EventKind::MouseMove);  // wb-w.bmp is missing
  EXPECT_EQ(f.p().form["Image4"].Picture(), "wb-q.bmp");
  EXPECT_EQ(f.p().form["l2"].FontColor(), clRed);
  EXPECT_TRUE(f.desktop.Errors().empty());
  f.files().Write("wb-m.bmp", "BM" + std::string(60, '\0'));
  f.p().Fire("l20", EventKind::MouseMove);  // the ";" key shows "m同" but never a picture
  EXPECT_EQ(f.p().form["Image4"].Picture(), "wb-q.bmp");
}

TEST_F(GridInput, ResetLabelsBringBackTheTopLevel) {
  Mouse(0, MouseButton::Right);
  f.p().Fire("Label8", EventKind::MouseDown);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());  // a Wubi code ends there too (wubi_test.cpp)
}

TEST_F(GridInput, KeyboardWalkThroughTheLevels) {
  struct Step {
    char typed;
    char reaches;  // what Memo3 gets
    int levelAfter;
    const char* key0Caption;
    V committed;
  };
  const Step walk[] = {
      {'q', 0, 1, "q去u", {}},        {'a', 0, 2, "q前", {}},         {'s', 0, 0, "q求", {"遣"}},
      {'q', 0, 1, "q去u", {}},        {' ', 0, 0, "q求", {"求"}},     // space right after q
      {' ', ' ', 0, "q求", {"求"}},   // space at level 0 enters the ready text again and types a space
      {'Q', 'Q', 0, "q求", {}},       {'7', '7', 0, "q求", {}},
      {'\'', 8, 0, "q求", {}},        // apostrophe at level 0 is Backspace
      {'w', 0, 0, "q求", {}},         // missing neww.dat: swallowed all the same
      {';', ';', 0, "q求", {}},       // missing new;.dat at level 0: ";" is typed
  };
  for (const auto& step : walk) {
    f.desktop.ClearLog();
    SCOPED_TRACE(std::string("typed ") + step.typed);
    EXPECT_EQ(Type(step.typed), step.reaches);
    EXPECT_EQ(grid::Level(f.p()), step.levelAfter);
    EXPECT_EQ(f.p().form["l1"].Text(), step.key0Caption);
    EXPECT_EQ(Committed(), step.committed);
  }
  EXPECT_EQ(f.p().form["Edit3"].Text(), "new;.dat不存在");
}

TEST_F(GridInput, KeyboardDescentActivatesTheTargetAndUsesTheInitialRule) {
  f.p().Fire("Timer6", EventKind::Timer);  // the target poll takes the announced target up
  ASSERT_EQ(f.p().context.TargetWindow, target);
  const WindowHandle elsewhere = f.desktop.AddWindow("Other", "other");
  f.desktop.SetForeground(elsewhere);
  Type('i');
  EXPECT_EQ(f.desktop.Foreground(), target);
  Type('w');  // key 1 carries "ang" in newi.dat
  EXPECT_EQ(grid::SyllableFile(f.p()), "bbshang.txt");
  EXPECT_EQ(f.p().form["l2"].Text(), "w商");
}

TEST_F(GridInput, ApostropheAtLevelTwoRestoresLevelOneExactly) {
  Type('q');
  const V captions = f.KeyCaptions();
  const V tips = f.TipCaptions();
  Type('a');
  ASSERT_NE(f.KeyCaptions(), captions);
  EXPECT_EQ(Type('\''), 0);
  EXPECT_EQ(grid::Level(f.p()), 1);
  EXPECT_EQ(f.KeyCaptions(), captions);
  EXPECT_EQ(f.TipCaptions(), tips);
  EXPECT_EQ(Type('\''), 0);
  EXPECT_EQ(grid::Level(f.p()), 0);
  EXPECT_EQ(f.KeyCaptions(), TopLevelCaptions());
  EXPECT_EQ(f.TipCaptions(), V(27, ""));
}

TEST_F(GridInput, EnglishModeLeavesKeysToTheTextWindow) {
  f.p().Fire("RadioButton2", EventKind::Click);
  EXPECT_EQ(Type('q'), 'q');
  EXPECT_EQ(grid::Level(f.p()), 0);
  Mouse(0, MouseButton::Left);
  EXPECT_EQ(Committed(), V{"q"});
}

}  // namespace
}  // namespace ziziz
