// The user's clipboard across the panel's deliveries: what the user copied is kept before the
// panel's text goes on and comes back once the target has read the paste; direct typing leaves the
// clipboard alone; a target the panel cannot reach gets nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "output/commit.h"
#include "output/deliver.h"
#include "output/state.h"
#include "panel/settings.h"
#include "shell/shutdown.h"
#include "library/clipboard_capture.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;
using Formats = std::map<std::string, std::string>;

// A copy as a word processor leaves it: its text with rich text, HTML and a private format.
const Formats kRichCopy = {{"Rich Text Format", "{\\rtf1 \\b 粗体}"}, {"HTML Format", "<b>粗体</b>"},
                           {"Wordpad private", std::string("\x01\x02\x00\x03", 4)}};

struct UserClipboard : testing::PanelFixture {
  WindowHandle notepad = 0;
  WindowHandle edit = 0;
  UserClipboard() {
    WriteUserFiles();
    Start();
    EXPECT_TRUE(desktop.Errors().empty());
    notepad = TakeUpNotepad();
    edit = desktop.window(notepad).topChild;
    desktop.ClearLog();
  }
  void Fire(const std::string& control, EventKind kind, MouseButton button = MouseButton::Left) {
    EventArgs args;
    args.button = button;
    ASSERT_TRUE(p().Fire(control, kind, args)) << control;
  }
  void Key(int index, MouseButton button = MouseButton::Left) {
    Fire("l" + std::to_string(index + 1), EventKind::MouseDown, button);
  }
  static std::string CharacterOf(int index) {
    return testing::TopLevelCaptions()[static_cast<std::size_t>(index)].substr(1, 2);
  }
  void Pick(const std::string& memo1) {
    p().form["Memo1"].SetText(memo1);
    Fire("Panel22", EventKind::Click);
  }
  void Send(const std::string& text) {
    p().form["Memo3"].SetText(text);
    Fire("Button11", EventKind::Click);
  }
  void Later(std::int64_t milliseconds) {
    desktop.AdvanceClock(milliseconds);
    p().outbox.Pump();
  }
  bool Logged(const std::string& call) {
    return std::find(desktop.Log().begin(), desktop.Log().end(), call) != desktop.Log().end();
  }
  bool TraceEndsWith(const std::string& tail) {
    const std::string& trace = p().form["Edit3"].Text();
    return trace.size() >= tail.size() && trace.compare(trace.size() - tail.size(), tail.size(), tail) == 0;
  }
};

// Every way text goes out: the target pastes the panel's text, and then the user's copy is back with
// all its formats, its program's private one too.
TEST(UserClipboard, TheCopyComesBackWithAllItsFormatsOnceTheTargetHasRead) {
  struct Case {
    const char* name;
    std::function<void(UserClipboard&)> deliver;
    std::string pasted;
  };
  const std::vector<Case> cases = {
      {"grid key", [](UserClipboard& f) { f.Key(5); }, UserClipboard::CharacterOf(5)},
      {"phrase", [](UserClipboard& f) { f.Pick("中国▲"); }, "中国"},
      {"发送", [](UserClipboard& f) { f.Send("一句话"); }, "一句话"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserClipboard f;
    f.desktop.OtherProgramCopies("粗体", kRichCopy);
    f.desktop.DeferPasteReads(true);
    c.deliver(f);
    // Until the target reads, the clipboard holds the panel's text, marked for monitors and history.
    EXPECT_EQ(f.desktop.ClipboardText(), c.pasted);
    EXPECT_EQ(f.desktop.ClipboardFormats().count(kExcludeFromMonitorFormat), 1u);
    EXPECT_EQ(f.desktop.ClipboardFormats().at(kHistoryFormat), std::string(4, '\0'));
    EXPECT_EQ(f.desktop.ClipboardFormats().at(kCloudFormat), std::string(4, '\0'));
    f.Later(0);
    EXPECT_EQ(f.desktop.ClipboardText(), c.pasted);  // not given back before the read
    ASSERT_TRUE(f.desktop.ReadPendingPaste());
    f.Later(0);
    EXPECT_EQ(f.Pasted(), V{c.pasted});
    EXPECT_EQ(f.desktop.ClipboardText(), "粗体");
    EXPECT_EQ(f.desktop.ClipboardFormats(), kRichCopy);
    EXPECT_TRUE(f.p().outbox.Empty());
  }
}

// A target that never reads: the copy comes back when the wait for the read is over.
TEST(UserClipboard, ATargetThatNeverReadsGetsTheCopyBackAfterTheWait) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("原文");
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  f.Later(output::kPasteReadWaitMs - 1);
  EXPECT_EQ(f.desktop.ClipboardText(), UserClipboard::CharacterOf(5));
  f.Later(1);
  EXPECT_EQ(f.desktop.ClipboardText(), "原文");
}

// Someone copies after the panel's text went on: that newer copy stays, the older one is dropped.
TEST(UserClipboard, ACopyMadeMeanwhileWins) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("旧的");
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  f.desktop.OtherProgramCopies("新的", {{"HTML Format", "<i>新的</i>"}});
  ASSERT_TRUE(f.desktop.ReadPendingPaste());
  f.Later(0);
  EXPECT_EQ(f.desktop.ClipboardText(), "新的");
  EXPECT_EQ(f.desktop.ClipboardFormats(), (Formats{{"HTML Format", "<i>新的</i>"}}));
  EXPECT_TRUE(f.p().outbox.Empty());
  // The next delivery keeps the newer copy and gives it back.
  f.desktop.DeferPasteReads(false);
  f.Key(11);
  EXPECT_EQ(f.desktop.ClipboardText(), "新的");
}

// Fast clicks: one copy kept for the whole burst, given back once, after the last read.
TEST(UserClipboard, ABurstOfDeliveriesGivesTheOneCopyBackOnce) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("原文", kRichCopy);
  const std::uint32_t before = f.desktop.ClipboardSequence();
  f.desktop.DeferPasteReads(true);
  const int keys[] = {5, 11, 20};
  for (int key : keys) f.Key(key);
  for (int key : keys) {
    EXPECT_EQ(f.desktop.ClipboardText(), UserClipboard::CharacterOf(key));
    ASSERT_TRUE(f.desktop.ReadPendingPaste());
    f.Later(0);
  }
  EXPECT_EQ(f.Pasted(), (V{UserClipboard::CharacterOf(5), UserClipboard::CharacterOf(11), UserClipboard::CharacterOf(20)}));
  EXPECT_EQ(f.desktop.ClipboardText(), "原文");
  EXPECT_EQ(f.desktop.ClipboardFormats(), kRichCopy);
  EXPECT_EQ(f.desktop.ClipboardSequence() - before, 2u * (3u + 1u));  // three texts, one give-back, each closed
}

// Another program holds the clipboard when the copy is due back: asked again without holding up the
// panel, for kGiveBackHeldWaitMs; then the trace line says the copy could not come back.
TEST(UserClipboard, AClipboardHeldAtTheGiveBackIsAskedAgainThenSaid) {
  for (const bool freed : {true, false}) {
    SCOPED_TRACE(freed ? "freed in time" : "held on");
    UserClipboard f;
    f.desktop.OtherProgramCopies("原文");
    f.desktop.DeferPasteReads(true);
    f.Key(5);
    f.desktop.HoldClipboard(true);
    ASSERT_TRUE(f.desktop.ReadPendingPaste());
    f.Later(0);
    f.Later(output::kGiveBackHeldWaitMs - 1);
    EXPECT_EQ(f.desktop.ClipboardText(), UserClipboard::CharacterOf(5));
    EXPECT_FALSE(f.TraceEndsWith(output::kGiveBackFailedMessage));
    EXPECT_EQ(f.p().outbox.Waiting(), 0u);  // the panel goes on meanwhile
    if (freed) f.desktop.HoldClipboard(false);
    f.Later(1);
    EXPECT_EQ(f.desktop.ClipboardText(), freed ? std::optional<std::string>("原文") : UserClipboard::CharacterOf(5));
    EXPECT_EQ(f.TraceEndsWith(output::kGiveBackFailedMessage), !freed);
    EXPECT_TRUE(f.p().outbox.Empty());
    f.desktop.HoldClipboard(false);
  }
}

// A password manager's copy: no copy of it is made, and after the read the clipboard is empty, not
// the panel's text and not the password.
TEST(UserClipboard, APrivateCopyIsNeitherKeptNorGivenBack) {
  const Formats marks[] = {{{kExcludeFromMonitorFormat, ""}}, {{kViewerIgnoreFormat, ""}},
                           {{kHistoryFormat, std::string(4, '\0')}}};
  for (const Formats& mark : marks) {
    SCOPED_TRACE(mark.begin()->first);
    UserClipboard f;
    f.desktop.OtherProgramCopies("密码12345678", mark);
    f.Key(5);
    EXPECT_EQ(f.Pasted(), V{UserClipboard::CharacterOf(5)});
    EXPECT_FALSE(f.Logged("KeepClipboard()"));
    EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);
    EXPECT_TRUE(f.desktop.ClipboardFormats().empty());
  }
}

// A format the copy cannot take is named on the trace line once; the rest comes back.
TEST(UserClipboard, FormatsThatCannotBeKeptAreNamedOnceAndTheRestComesBack) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("图文", {{"HTML Format", "<p>图文</p>"}, {"Owner Drawn", "?"}});
  f.desktop.MakeUncopyable("Owner Drawn");
  f.Key(5);
  f.Key(11);  // a second delivery right after: said once
  const std::string said = std::string(output::kFormatsNotKeptMessage) + "Owner Drawn";
  const std::string& trace = f.p().form["Edit3"].Text();
  EXPECT_NE(trace.find(said), std::string::npos) << trace;
  EXPECT_EQ(trace.find(said), trace.rfind(said));
  EXPECT_EQ(f.desktop.ClipboardText(), "图文");
  EXPECT_EQ(f.desktop.ClipboardFormats(), (Formats{{"HTML Format", "<p>图文</p>"}}));
}

// The capture takes in neither the panel's text nor the copy given back.
TEST(UserClipboard, TheCaptureTakesNeitherThePanelsTextNorTheCopyGivenBack) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("复制的一段文字");
  f.Fire("Timer2", EventKind::Timer);
  const std::string memo = f.p().form["Memo3"].Text();
  ASSERT_NE(memo.find("复制的一段文字"), std::string::npos);  // the user's copy, taken once
  const auto sentences = f.p().form["ListBox1"].Items();
  f.desktop.DeferPasteReads(true);
  f.Key(5);  // empties the capture's memory of the last clip
  library::SetPanelUsesClipboard(f.p(), false);
  f.Fire("Timer2", EventKind::Timer);  // the panel's text is on the clipboard
  ASSERT_TRUE(f.desktop.ReadPendingPaste());
  f.Later(0);
  ASSERT_EQ(f.desktop.ClipboardText(), "复制的一段文字");  // given back
  f.Fire("Timer2", EventKind::Timer);
  EXPECT_EQ(f.p().form["Memo3"].Text(), memo);
  EXPECT_EQ(f.p().form["ListBox1"].Items(), sentences);
}

// 粘贴 pastes what the user has, even while the copy is not back yet; 重复 enters the last delivery
// again, and the copy comes back after it too.
TEST(UserClipboard, ThePasteKeyPastesTheUsersCopyAndTheRepeatKeyTheLastDelivery) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("原文", kRichCopy);
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  f.Fire("Label12", EventKind::MouseDown);  // 粘贴
  ASSERT_TRUE(f.desktop.ReadPendingPaste());
  f.Later(0);
  ASSERT_TRUE(f.desktop.ReadPendingPaste());
  f.Later(0);
  f.desktop.DeferPasteReads(false);
  f.Fire("Label33", EventKind::MouseDown);  // 重复
  EXPECT_EQ(f.Pasted(), (V{UserClipboard::CharacterOf(5), "原文", UserClipboard::CharacterOf(5)}));
  EXPECT_EQ(f.desktop.ClipboardText(), "原文");
  EXPECT_EQ(f.desktop.ClipboardFormats(), kRichCopy);
}

// 复制 and 剪切 leave the target's text on the clipboard, also when they come while a copy of the
// user's is still due back.
TEST(UserClipboard, CopyAndCutLeaveTheTargetsTextOnTheClipboard) {
  for (const char* key : {"Label11", "Label13"}) {
    SCOPED_TRACE(key);
    UserClipboard f;
    f.desktop.OtherProgramCopies("原文");
    f.desktop.window(f.edit).selection = "选中的字";
    f.desktop.DeferPasteReads(true);
    f.Key(5);
    f.Fire(key, EventKind::Click);
    ASSERT_TRUE(f.desktop.ReadPendingPaste());
    f.Later(0);
    f.Later(output::kPasteReadWaitMs);
    EXPECT_EQ(f.desktop.ClipboardText(), "选中的字");
    EXPECT_TRUE(f.p().outbox.Empty());
  }
}

// The close gives the copy back when the target has not read yet.
TEST(UserClipboard, TheCloseGivesTheCopyBack) {
  UserClipboard f;
  f.desktop.OtherProgramCopies("原文");
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  f.files().Write(shell::kInstalledProgram, "exe");
  shell::FormClose(f.p());
  EXPECT_EQ(f.desktop.ClipboardText(), "原文");
}

// ---- Direct typing

struct DirectTyping : UserClipboard {
  DirectTyping() {
    Fire("Panel66", EventKind::Click);
    desktop.OtherProgramCopies("原文", kRichCopy);
    desktop.ClearLog();
  }
  V Typed() {
    V out;
    for (const auto& typing : desktop.TypedTexts()) out.push_back(typing.text);
    return out;
  }
};

// Every kind of delivery is typed as characters; a replacing pick sends its Backspace first; the
// clipboard is never opened; the switch is kept in the settings.
TEST(DirectTypingTest, EveryDeliveryIsTypedAndTheClipboardIsNeverOpened) {
  DirectTyping f;
  const std::uint32_t sequence = f.desktop.ClipboardSequence();
  f.Key(5);
  f.Pick("中国▲");
  f.Send("你好\r\n世界");
  EXPECT_EQ(f.Typed(), (V{UserClipboard::CharacterOf(5), "中国", "你好\n世界"}));
  EXPECT_EQ(f.KeyEvents(), (V{"down 8/14", "up 8/14"}));  // the Backspace of the pick
  EXPECT_FALSE(f.Logged("OpenClipboard()"));
  EXPECT_EQ(f.desktop.ClipboardSequence(), sequence);
  EXPECT_EQ(f.desktop.ClipboardText(), "原文");
  EXPECT_EQ(f.p().form["Memo3"].Text(), "");
  EXPECT_NE(f.files().Read(kSettingsFile).find("direct=1"), std::string::npos);
  EXPECT_EQ(f.p().form["Panel66"].Background(), clLime);
  EXPECT_TRUE(f.p().form["Direct1"].Checked());
}

// The system takes only part of the batch: the keys held are let go of, the trace line says so, the
// text stays in the text window.
TEST(DirectTypingTest, ABatchTakenInPartLetsGoOfTheKeysSaysSoAndKeepsTheText) {
  DirectTyping f;
  f.Fire("Panel44", EventKind::Click);  // Ctrl latched
  ASSERT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{0x11});
  f.p().form["Memo3"].SetText("前面");
  f.desktop.LimitTypedEvents(1);
  f.Key(5);
  EXPECT_TRUE(f.TraceEndsWith(output::kTypingCutShortMessage)) << f.p().form["Edit3"].Text();
  EXPECT_EQ(f.p().form["Memo3"].Text(), "前面" + UserClipboard::CharacterOf(5));
  EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
  EXPECT_EQ(f.p().form["Panel44"].Background(), clSilver);
}

// Windows that take no typed characters get the paste, with the copy given back.
TEST(DirectTypingTest, WindowsThatTakeNoTypedCharactersGetThePaste) {
  struct Case {
    const char* topClass;
    const char* childClass;  // the window pressed, inside the top-level one; none: the top-level one
    bool typed;
  };
  const Case cases[] = {
      {"ConsoleWindowClass", nullptr, false},
      {"CASCADIA_HOSTING_WINDOW_CLASS", "Windows.UI.Composition.DesktopWindowContentBridge", false},
      {"TscShellContainerClass", "OPContainerClass", false},
      {"WordPadClass", "RICHEDIT50W", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topClass);
    DirectTyping f;
    const WindowHandle top = f.desktop.AddWindow(c.topClass, "");
    const WindowHandle target = c.childClass ? f.desktop.AddWindow(c.childClass, "", top) : top;
    f.desktop.window(f.desktop.FormWindow("mipForm2")).caption = std::to_string(target);
    f.Key(5);
    EXPECT_EQ(f.Typed(), c.typed ? V{UserClipboard::CharacterOf(5)} : V{});
    EXPECT_EQ(f.Pasted(), c.typed ? V{} : V{UserClipboard::CharacterOf(5)});
    EXPECT_EQ(f.desktop.ClipboardText(), "原文");
  }
}

// ---- A target of higher integrity

TEST(UserClipboard, AnElevatedTargetGetsNothingAndTheTextIsKept) {
  for (const bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "direct typing" : "clipboard");
    UserClipboard f;
    if (direct) f.Fire("Panel66", EventKind::Click);
    f.desktop.OtherProgramCopies("原文");
    f.desktop.window(f.notepad).elevated = true;
    const std::uint32_t sequence = f.desktop.ClipboardSequence();
    const int beeps = f.desktop.Beeps();
    f.p().form["Memo3"].SetText("");
    f.Key(5);
    f.Send("要发送的");  // 发送 keeps its own text where it is
    EXPECT_EQ(f.KeyEvents(), V{});
    EXPECT_TRUE(f.desktop.TypedTexts().empty());
    EXPECT_EQ(f.desktop.ClipboardSequence(), sequence);
    EXPECT_TRUE(f.TraceEndsWith(output::kElevatedTargetMessage)) << f.p().form["Edit3"].Text();
    EXPECT_EQ(f.desktop.Beeps() - beeps, 2);
    EXPECT_EQ(f.p().form["Memo3"].Text(), "要发送的");
    f.p().form["Memo3"].SetText("");
    f.Key(11);
    EXPECT_EQ(f.p().form["Memo3"].Text(), UserClipboard::CharacterOf(11));
  }
}

}  // namespace
}  // namespace ziziz
