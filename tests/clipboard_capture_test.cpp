// The smart clipboard: what a capture tick takes from the clipboard (and that it takes nothing
// away), which clips it never takes, and the flags and the switch that keep it out of the panel's
// own clipboard traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "library/clipboard_capture.h"
#include "platform/clipboard_retry.h"
#include "tracking/tracking.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;
constexpr const char* kLabel = "智能粘贴板";

struct CaptureFixture : testing::PanelFixture {
  CaptureFixture() {
    WriteUserFiles();
    WriteLines("email.txt", {"甲句", "乙句"});  // list: 甲句 label 乙句
    Start();
    p().form["ListBox1"].SetItemIndex(0);
    p().form["Memo3"].SetText("");
    desktop.ClearLog();
  }
  void Tick() { p().Fire("Timer2", EventKind::Timer); }
  void Copy(const std::string& text) {  // another program copies text
    desktop.SetClipboardText(text);
    Tick();
  }
  std::string Memo() { return p().form["Memo3"].Text(); }
  V Sentences() { return p().form["ListBox1"].Items(); }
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
    f.p().form["Memo3"].SetText("前文");
    f.Copy(c.text);
    EXPECT_EQ(f.Memo(), "前文" + c.text);  // no separator
    EXPECT_EQ(f.Sentences(), c.sentences);
    EXPECT_EQ(f.desktop.ClipboardText(), std::optional<std::string>(c.text));  // still there to paste
    EXPECT_EQ(library::LastCapture(f.p()), c.text);
    EXPECT_FALSE(library::CaptureBusy(f.p()));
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
    EXPECT_FALSE(library::CaptureBusy(f.p()));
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
  library::ForgetLastCapture(f.p());
  f.Copy("复制的文字");
  EXPECT_EQ(f.Memo(), "复制的文字复制的文字");
}

// Another program's copy: taken in, and left on the clipboard as it was, with every format.
TEST(ClipboardCapture, ACopyInAnotherProgramStaysOnTheClipboardWithItsOtherFormats) {
  CaptureFixture f;
  const std::map<std::string, std::string> formats = {{"HTML Format", "<b>复制的文字</b>"},
                                                      {"Rich Text Format", "{\\rtf1 x}"}};
  f.desktop.OtherProgramCopies("复制的文字", formats);
  const std::uint32_t sequence = f.desktop.ClipboardSequence();
  f.Tick();
  EXPECT_EQ(f.Memo(), "复制的文字");
  EXPECT_EQ(f.desktop.ClipboardText(), std::optional<std::string>("复制的文字"));
  EXPECT_EQ(f.desktop.ClipboardFormats(), formats);
  EXPECT_EQ(f.desktop.ClipboardSequence(), sequence);  // nothing was written
  EXPECT_FALSE(f.desktop.ClipboardOwnedByPanel());
}

std::string Dword(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The convention for private data (password managers): such a clip is never captured, nor is its
// text read; the history flag marks it only when it is 0.
TEST(ClipboardCapture, APrivateClipIsNeverCaptured) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> formats;
    bool captured;
  };
  const std::vector<Case> cases = {
      {"excluded from monitors", {{"ExcludeClipboardContentFromMonitorProcessing", ""}}, false},
      {"kept out of the history", {{"CanIncludeInClipboardHistory", Dword(0)}}, false},
      {"viewers told to ignore it", {{"Clipboard Viewer Ignore", ""}}, false},
      {"a history flag too short to read", {{"CanIncludeInClipboardHistory", "\x01"}}, false},
      {"allowed into the history", {{"CanIncludeInClipboardHistory", Dword(1)}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureFixture f;
    f.desktop.OtherProgramCopies("密码是12345678", c.formats);
    f.Tick();
    // Not later either, once the panel's own traffic has come and gone.
    library::SetPanelUsesClipboard(f.p(), true);
    f.Tick();
    library::SetPanelUsesClipboard(f.p(), false);
    f.Tick();
    const bool read = std::count(f.desktop.Log().begin(), f.desktop.Log().end(), "GetClipboardText()") > 0;
    EXPECT_EQ(read, c.captured);
    EXPECT_EQ(f.Memo(), c.captured ? "密码是12345678" : "");
    EXPECT_EQ(library::LastCapture(f.p()), c.captured ? "密码是12345678" : "");
    EXPECT_EQ(f.Sentences(), c.captured ? (V{"甲句", "密码是12345678", kLabel, "乙句"}) : (V{"甲句", kLabel, "乙句"}));
    EXPECT_EQ(f.desktop.ClipboardText(), std::optional<std::string>("密码是12345678"));
    EXPECT_EQ(f.desktop.ClipboardFormats(), c.formats);
  }
}

// Text the panel's code page cannot hold exactly would come back with "?" in it: it is left alone.
TEST(ClipboardCapture, AClipGbkCannotHoldIsLeftAlone) {
  CaptureFixture f;
  f.desktop.OtherProgramCopies("emoji ?", {{"HTML Format", "emoji &#128512;"}}, false);
  const std::uint32_t sequence = f.desktop.ClipboardSequence();
  f.Tick();
  f.Tick();
  EXPECT_EQ(f.Memo(), "");
  EXPECT_EQ(f.Sentences(), (V{"甲句", kLabel, "乙句"}));
  EXPECT_EQ(f.desktop.ClipboardSequence(), sequence);
  EXPECT_EQ(f.desktop.ClipboardFormats().size(), 1u);
  f.Copy("其后的文字");  // the next clip is taken as usual
  EXPECT_EQ(f.Memo(), "其后的文字");
}

// A clip is looked at once: later ticks do not open the clipboard, and do not take it again even
// after an entering handler forgot the last captured text. Copied again, it is a new clip.
TEST(ClipboardCapture, AClipIsCapturedOnce) {
  CaptureFixture f;
  f.Copy("一次就够了");
  EXPECT_EQ(f.Memo(), "一次就够了");
  f.desktop.ClearLog();
  library::ForgetLastCapture(f.p());  // a grid key entered something
  for (int tick = 0; tick < 5; ++tick) f.Tick();
  EXPECT_EQ(f.Memo(), "一次就够了");
  EXPECT_EQ(std::count(f.desktop.Log().begin(), f.desktop.Log().end(), "OpenClipboard()"), 0);
  f.Copy("一次就够了");
  EXPECT_EQ(f.Memo(), "一次就够了一次就够了");
}

// What the panel put on the clipboard itself (a commit, a phrase, the send key) is never taken
// back into the text window; SkipNextCapture, set for the phrase, is cleared by the tick that meets
// it, and the next copy of another program is taken.
TEST(ClipboardCapture, ThePanelsOwnClipsAreNeverCaptured) {
  struct Case {
    const char* name;
    std::function<void(CaptureFixture&)> act;
    std::string memoAfter;
  };
  const std::vector<Case> cases = {
      {"a grid key's commit, then the capture on again",
       [](CaptureFixture& f) {
         f.p().Fire("l6", EventKind::MouseDown);
         EXPECT_EQ(f.desktop.Pastes().size(), 1u);
         library::SetPanelUsesClipboard(f.p(), false);  // the copy key or the Wubi path
       },
       ""},
      {"the phrase key",
       [](CaptureFixture& f) {
         f.p().form["Memo1"].SetText("短语送出▲");
         f.p().Fire("Panel22", EventKind::Click);
         EXPECT_TRUE(library::SkipsNextClip(f.p()));
         library::SetPanelUsesClipboard(f.p(), false);
       },
       ""},
      {"the send key", [](CaptureFixture& f) { f.p().form["Memo3"].SetText("送出的文字"), f.p().Fire("Button11", EventKind::Click); },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureFixture f;
    f.AnnounceNotepad();
    c.act(f);
    ASSERT_TRUE(f.desktop.ClipboardOwnedByPanel());
    const V sentences = f.Sentences();
    f.Tick();
    f.Tick();
    EXPECT_EQ(f.Memo(), c.memoAfter);
    EXPECT_EQ(f.Sentences(), sentences);
    EXPECT_FALSE(library::SkipsNextClip(f.p()));
    f.Copy("别的文字");
    EXPECT_EQ(f.Memo(), c.memoAfter + "别的文字");
  }
}

TEST(ClipboardCapture, PanelTrafficFlagsBlockEveryTick) {
  // The panel enters text; keys asked of the target that use the clipboard are on their way.
  const std::vector<std::function<void(CaptureFixture&)>> flags = {
      [](CaptureFixture& f) { library::SetPanelUsesClipboard(f.p(), true); },
      [](CaptureFixture& f) { f.TellClipboardAsked(); },
  };
  for (std::size_t flag = 0; flag < flags.size(); ++flag) {
    SCOPED_TRACE(flag);
    CaptureFixture f;
    // A tick that begins while another one works, once the flag is up: it ends at once, busy no more.
    const std::string taken = f.WhileCaptureWorks([&] {
      flags[flag](f);
      f.desktop.ClearLog();
      f.Copy("面板自己的文字");
      EXPECT_FALSE(library::CaptureBusy(f.p()));
      EXPECT_TRUE(f.desktop.Log().empty());  // the clipboard is not even opened
    });
    EXPECT_EQ(f.Memo(), taken);
    EXPECT_FALSE(library::CaptureBusy(f.p()));
    f.Copy("面板自己的文字");
    EXPECT_EQ(f.Memo(), taken);
  }
}

TEST(ClipboardCapture, BusyFlagIsOneWhileTheTickWorks) {
  CaptureFixture f;
  std::vector<int> seen;
  f.p().form.Subscribe([&](const Control& control, Property) {
    if (control.Name() == "Memo3" || control.Name() == "ListBox1") seen.push_back(library::CaptureBusy(f.p()));
  });
  f.Copy("忙碌时的文字");
  EXPECT_FALSE(seen.empty());
  for (int busy : seen) EXPECT_EQ(busy, 1);
  EXPECT_FALSE(library::CaptureBusy(f.p()));
}

TEST(ClipboardCapture, AClipboardHeldByAnotherProgramEndsTheTickQuietly) {
  CaptureFixture f;
  f.desktop.SetClipboardText("被占用的文字");
  f.desktop.HoldClipboard(true);
  // Two seconds of ticks at 50 ms.
  for (int tick = 0; tick < 40; ++tick) {
    f.Tick();
    ASSERT_FALSE(library::CaptureBusy(f.p()));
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
  EXPECT_FALSE(f.p().form["Timer2"].Enabled());
  EventArgs middle;
  middle.button = MouseButton::Middle;
  f.p().Fire("Button9", EventKind::MouseDown, middle);
  EXPECT_FALSE(f.p().form["Timer2"].Enabled());
  EventArgs left;
  f.p().Fire("Button9", EventKind::MouseDown, left);
  EXPECT_TRUE(f.p().form["Timer2"].Enabled());
}

// ListBox6 enters its symbol as a capture would: into the text window at once, leaving the user's
// copy on the clipboard; the ticks after it do not take anything a second time.
TEST(ClipboardCapture, ABoardHandsItsTextToTheCapture) {
  CaptureFixture f;
  f.p().form["Memo3"].SetText("前文");
  library::SetPanelUsesClipboard(f.p(), true);
  tracking::SetPanelWindow(f.p(), 0x500);
  const std::uint32_t sequence = f.desktop.ClipboardSequence();
  library::HandToCapture(f.p(), "。");
  EXPECT_EQ(f.Memo(), "前文。");
  EXPECT_EQ(library::LastCapture(f.p()), "。");
  EXPECT_EQ(f.desktop.ClipboardSequence(), sequence);  // the user's clipboard is not touched
  EXPECT_FALSE(library::PanelUsesClipboard(f.p()));
  f.Tick();
  f.Tick();
  EXPECT_EQ(f.Memo(), "前文。");
  EXPECT_EQ(f.Sentences(), (V{"甲句", kLabel, "乙句"}));  // one character: no sentence
}

}  // namespace
}  // namespace ziziz
