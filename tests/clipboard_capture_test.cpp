// The smart clipboard: what a capture tick takes from the clipboard, what it leaves, and the flags
// and the switch that keep it out of the panel's own clipboard traffic.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "library/clipboard_capture.h"
#include "platform/clipboard_retry.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;
constexpr const char* kLabel = "智能粘贴板";

struct CaptureFixture : testing::PanelFixture {
  CaptureFixture() {
    WriteUserFiles();
    WriteLines("email.txt", {"甲句", "乙句"});  // list: 甲句 label 乙句
    Start();
    p()["ListBox1"].SetItemIndex(0);
    p()["Memo3"].SetText("");
    desktop.ClearLog();
  }
  void Tick() { p().Fire("Timer2", EventKind::Timer); }
  void Copy(const std::string& text) {  // another program copies text
    desktop.SetClipboardText(text);
    Tick();
  }
  std::string Memo() { return p()["Memo3"].Text(); }
  V Sentences() { return p()["ListBox1"].Items(); }
};

TEST(ClipboardCapture, NewTextGoesToTheTextWindowAndLongTextAlsoToTheSentenceList) {
  struct Case {
    const char* name;
    std::string text;
    V sentences;
  };
  const std::vector<Case> cases = {
      {"three characters, 6 bytes: text window only", "三个字", {"甲句", kLabel, "乙句"}},
      {"four characters, 8 bytes: also a line after the current one", "四个汉字", {"甲句", "四个汉字", kLabel, "乙句"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureFixture f;
    f.p()["Memo3"].SetText("前文");
    f.Copy(c.text);
    EXPECT_EQ(f.Memo(), "前文" + c.text);  // no separator
    EXPECT_EQ(f.Sentences(), c.sentences);
    EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);  // it left the clipboard
    EXPECT_EQ(f.p().state.LastCapturedClip, c.text);
    EXPECT_EQ(f.p().state.ClipboardCaptureBusy, 0);
    EXPECT_FALSE(f.desktop.ClipboardOpen());
  }
}

TEST(ClipboardCapture, TextsThatAreNeverCapturedStayOnTheClipboard) {
  const std::vector<std::string> texts = {"[--保存信息区--]", kLabel, ""};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    CaptureFixture f;
    f.Copy(text);
    EXPECT_EQ(f.Memo(), "");
    EXPECT_EQ(f.Sentences(), (V{"甲句", kLabel, "乙句"}));
    EXPECT_EQ(f.desktop.ClipboardText(), std::optional<std::string>(text));
    EXPECT_EQ(f.p().state.ClipboardCaptureBusy, 0);
  }
}

TEST(ClipboardCapture, TheSameTextTwiceInARowIsCapturedOnce) {
  CaptureFixture f;
  f.Copy("复制的文字");
  f.Copy("复制的文字");
  f.Tick();
  EXPECT_EQ(f.Memo(), "复制的文字");
  EXPECT_EQ(f.Sentences(), (V{"甲句", "复制的文字", kLabel, "乙句"}));
  // Once an entering handler forgot it, the same text is taken again.
  f.p().state.LastCapturedClip = "";
  f.Copy("复制的文字");
  EXPECT_EQ(f.Memo(), "复制的文字复制的文字");
}

TEST(ClipboardCapture, TheSentenceKeysOwnTextIsSkippedAndTheNextOneTaken) {
  CaptureFixture f;
  f.p().state.SkipNextCapture = 1;
  f.Copy("短语送出");
  EXPECT_EQ(f.Memo(), "");
  EXPECT_EQ(f.p().state.SkipNextCapture, 0);
  EXPECT_EQ(f.desktop.ClipboardText(), std::optional<std::string>("短语送出"));
  f.Copy("别的文字");
  EXPECT_EQ(f.Memo(), "别的文字");
}

TEST(ClipboardCapture, PanelTrafficFlagsBlockEveryTick) {
  for (int flag = 0; flag < 2; ++flag) {
    CaptureFixture f;
    (flag == 0 ? f.p().state.PanelUsesClipboard : f.p().state.RemoteCopyPending) = 1;
    f.p().state.ClipboardCaptureBusy = 1;
    f.Copy("面板自己的文字");
    EXPECT_EQ(f.Memo(), "");
    EXPECT_EQ(f.p().state.ClipboardCaptureBusy, 0);
    EXPECT_TRUE(f.desktop.Log().empty());  // the clipboard is not even opened
  }
}

TEST(ClipboardCapture, BusyFlagIsOneWhileTheTickWorks) {
  CaptureFixture f;
  std::vector<int> seen;
  f.p().form.Subscribe([&](const Control& control, Property) {
    if (control.Name() == "Memo3" || control.Name() == "ListBox1") seen.push_back(f.p().state.ClipboardCaptureBusy);
  });
  f.Copy("忙碌时的文字");
  EXPECT_FALSE(seen.empty());
  for (int busy : seen) EXPECT_EQ(busy, 1);
  EXPECT_EQ(f.p().state.ClipboardCaptureBusy, 0);
}

TEST(ClipboardCapture, AClipboardHeldByAnotherProgramEndsTheTickQuietly) {
  CaptureFixture f;
  f.desktop.SetClipboardText("被占用的文字");
  f.desktop.HoldClipboard(true);
  // Two seconds of ticks at 50 ms.
  for (int tick = 0; tick < 40; ++tick) {
    f.Tick();
    ASSERT_EQ(f.p().state.ClipboardCaptureBusy, 0);
  }
  EXPECT_EQ(f.Memo(), "");
  EXPECT_TRUE(f.desktop.Errors().empty());
  EXPECT_TRUE(f.desktop.Messages().empty());
  f.desktop.HoldClipboard(false);
  f.Tick();
  f.Tick();
  EXPECT_EQ(f.Memo(), "被占用的文字");
  EXPECT_EQ(f.Sentences(), (V{"甲句", "被占用的文字", kLabel, "乙句"}));
}

TEST(ClipboardCapture, OpeningIsRetriedWhileAnotherProgramHoldsTheClipboardForAMoment) {
  CaptureFixture f;
  f.desktop.SetClipboardText("稍后放开的文字");
  f.desktop.HoldClipboardFor(kClipboardOpenAttempts - 1);  // freed at the last attempt
  f.Tick();
  EXPECT_EQ(f.Memo(), "稍后放开的文字");
  // Held longer than the attempts last: this tick gives up, the next one captures.
  CaptureFixture g;
  g.desktop.SetClipboardText("稍后放开的文字");
  g.desktop.HoldClipboardFor(kClipboardOpenAttempts);
  g.Tick();
  EXPECT_EQ(g.Memo(), "");
  g.Tick();
  EXPECT_EQ(g.Memo(), "稍后放开的文字");
}

TEST(ClipboardCapture, HelpButtonPressesSwitchTheCaptureOffAndOn) {
  CaptureFixture f;
  EventArgs right;
  right.button = MouseButton::Right;
  f.p().Fire("Button9", EventKind::MouseDown, right);
  EXPECT_FALSE(f.p()["Timer2"].Enabled());
  EventArgs middle;
  middle.button = MouseButton::Middle;
  f.p().Fire("Button9", EventKind::MouseDown, middle);
  EXPECT_FALSE(f.p()["Timer2"].Enabled());
  EventArgs left;
  f.p().Fire("Button9", EventKind::MouseDown, left);
  EXPECT_TRUE(f.p()["Timer2"].Enabled());
}

TEST(ClipboardCapture, ABoardHandsItsTextToTheNextTick) {
  CaptureFixture f;
  f.p().state.PanelUsesClipboard = 1;
  f.p().state.PanelWindow = 0x500;
  library::HandToCapture(f.p(), "。");
  EXPECT_EQ(f.desktop.ClipboardText(), std::optional<std::string>("。"));
  EXPECT_EQ(f.p().state.PanelUsesClipboard, 0);
  f.Tick();
  EXPECT_EQ(f.Memo(), "。");
  EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);
}

}  // namespace
}  // namespace ziziz
