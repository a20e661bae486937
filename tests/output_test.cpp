// Output to the target window and the remote editing keys: every operation is compared call by
// call, whole, against what the in-memory desktop recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "library/association.h"
#include "output/commit.h"
#include "shell/shutdown.h"
#include "grid/state.h"
#include "output/state.h"
#include "tracking/state.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;

constexpr std::uint32_t kDown = 1;  // KEYEVENTF_EXTENDEDKEY
constexpr std::uint32_t kUp = 3;    // KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY

// Window handles as the in-memory desktop hands them out, in the order the fixture adds them.
constexpr WindowHandle kSignalForm = 256, kTarget = 260, kApplication = 264, kPanelWindow = 0x500, kStaleTarget = 77;

// The expected log, written the way the operations read.
struct Calls {
  V v;
  Calls& Call(std::string entry) {
    v.push_back(std::move(entry));
    return *this;
  }
  Calls& Key(int vk, int scan, std::uint32_t flags) {
    return Call("keybd_event(" + std::to_string(vk) + ", " + std::to_string(scan) + ", " + std::to_string(flags) + ")");
  }
  Calls& Down(int vk, int scan) { return Key(vk, scan, kDown); }
  Calls& Up(int vk, int scan) { return Key(vk, scan, kUp); }
  Calls& Tap(int vk, int scan) { return Down(vk, scan).Up(vk, scan); }
  Calls& Act(WindowHandle w) {
    return Call("SetActiveWindow(" + std::to_string(w) + ")").Call("SetForegroundWindow(" + std::to_string(w) + ")");
  }
  Calls& Chord(int vk, int scan) { return Down(0x11, 0x1D).Tap(vk, scan).Up(0x11, 0x1D); }
  Calls& ReadSignal() { return Call("FindWindowA(\"TmipForm2\", null)").Call("GetWindowTextA(" + std::to_string(kSignalForm) + ", 30)"); }
  Calls& Put(const std::string& text, bool empty = true) {
    Call("OpenClipboard()");
    if (empty) Call("EmptyClipboard()");
    return Call("SetClipboardText(\"" + text + "\")").Call("CloseClipboard()");
  }
  Calls& Then(const Calls& more) {
    v.insert(v.end(), more.v.begin(), more.v.end());
    return *this;
  }
};


struct OutputFixture : testing::PanelFixture {
  WindowHandle signal = desktop.AddWindow("TmipForm2", "mipForm2");
  WindowHandle target = desktop.AddWindow("Notepad", "Untitled");
  WindowHandle application = desktop.AddWindow("TApplication", "ziziz");
  std::vector<std::string> clicks;  // stand-ins of the later subsystems record here

  OutputFixture() {
    EXPECT_EQ(signal, kSignalForm);
    EXPECT_EQ(target, kTarget);
    EXPECT_EQ(application, kApplication);
    tracking::StateOf(p()).PanelWindow = kPanelWindow;
    p().context.TargetWindow = kStaleTarget;
    // Stand-ins for what follows a commit: the Wubi level restart and the refilter.
    current = this;
    output::StateOf(p()).RestartWubiLevel = [](Panel&) {
      current->clicks.push_back("RestartWubiLevel after " + std::to_string(current->desktop.Log().size()));
    };
    output::StateOf(p()).Refilter = [](Panel&) {
      current->clicks.push_back("Refilter after " + std::to_string(current->desktop.Log().size()));
    };
  }
  ~OutputFixture() { current = nullptr; }
  static inline OutputFixture* current = nullptr;
  void Announce(const std::string& caption) { desktop.window(signal).caption = caption; }
  void AddTargetChild(const std::string& className) { desktop.AddWindow(className, "", target); }
  void Down(const char* control, MouseButton button) {
    EventArgs args;
    args.button = button;
    ASSERT_TRUE(p().Fire(control, EventKind::MouseDown, args)) << control;
  }
  void Click(const char* control) { ASSERT_TRUE(p().Fire(control, EventKind::Click)) << control; }
  void Move(const char* control) { ASSERT_TRUE(p().Fire(control, EventKind::MouseMove)) << control; }
};

struct SequenceCase {
  const char* name;
  std::function<void(OutputFixture&)> arrange;
  std::function<void(OutputFixture&)> act;
  V expected;
  std::function<void(OutputFixture&)> check;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;
constexpr auto M = MouseButton::Middle;

const Calls kCommitToTarget =
    Calls().Act(kTarget).Put("中").Act(kTarget).Chord(0x56, 0x2F).Act(kTarget);

std::vector<SequenceCase> Cases() {
  auto none = [](OutputFixture&) {};
  auto announce = [](const char* caption) {
    return [caption](OutputFixture& f) {
      f.Announce(caption);
      f.p().context.OutputText = "中";
      output::StateOf(f.p()).PendingScanCode = 0x1C;
    };
  };
  auto commit = [](OutputFixture& f) { f.Click("Panel2"); };
  auto untouched = [](WindowHandle target) {
    return [target](OutputFixture& f) {
      EXPECT_EQ(f.p().context.TargetWindow, target);
      EXPECT_EQ(f.p().context.OutputText, "中");
      EXPECT_EQ(f.desktop.ClipboardText(), std::nullopt);
      EXPECT_TRUE(f.desktop.Errors().empty());
      EXPECT_TRUE(f.clicks.empty());
    };
  };
  auto phrase = [](const char* memo1, const char* caption) {
    return [memo1, caption](OutputFixture& f) {
      f.p()["Memo1"].SetText(memo1);
      f.Announce(caption);
      grid::StateOf(f.p()).WubiKeyCount = 3;
    };
  };
  auto panelText = [](const char* text, int current) {
    return [text, current](OutputFixture& f) {
      f.p()["Memo3"].SetText(text);
      f.p()["ListBox1"].SetItems({"一", "二", "三"});
      f.p()["ListBox1"].SetItemIndex(current);
    };
  };
  auto sentences = [](V items, int current) {
    return [items, current](OutputFixture& f) {
      EXPECT_EQ(f.p()["ListBox1"].Items(), items);
      EXPECT_EQ(f.p()["ListBox1"].ItemIndex(), current);
      EXPECT_EQ(f.p()["Memo3"].Text(), "");
    };
  };
  auto shiftWithKey = [](int value) { return [value](OutputFixture& f) { output::StateOf(f.p()).ShiftWithKey = value; }; };
  auto remoteCopyPending = [](int value) {
    return [value](OutputFixture& f) { output::StateOf(f.p()).RemoteCopyPending = value; };
  };
  auto pendingAfterwards = [](int value) {
    return [value](OutputFixture& f) { EXPECT_EQ(output::StateOf(f.p()).RemoteCopyPending, value); };
  };
  auto sentenceListWindow = [](OutputFixture& f) {
    f.desktop.AddControlWindow("ListBox1", "TListBox");
    f.p()["Panel16"].SetVisible(true);
  };
  const WindowHandle T = kTarget;
  const Calls kSelectLine = Calls().Act(kStaleTarget).Tap(0x23, 0x4F).Down(0x10, 0x2A).Tap(0x24, 0x47)
                                .Up(0x10, 0x2A).Act(kPanelWindow);

  return {
      // --- CommitText: what the signal caption announces ---
      {"commit, nothing announced yet", announce("mipForm2"), commit, Calls().ReadSignal().v, untouched(kStaleTarget)},
      {"commit, empty caption", announce(""), commit, Calls().ReadSignal().v, untouched(kStaleTarget)},
      {"commit, caption no number", announce("Untitled - Notepad"), commit, Calls().ReadSignal().v,
       untouched(kStaleTarget)},
      {"commit, caption 0", announce("0"), commit, Calls().ReadSignal().v, untouched(0)},
      {"commit, caption -5", announce("-5"), commit, Calls().ReadSignal().v, untouched(-5)},
      {"commit, target without children", announce("260"), commit,
       Calls().ReadSignal().Call("GetTopWindow(260)").Then(kCommitToTarget).v,
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().context.TargetWindow, kTarget);
         EXPECT_EQ(f.desktop.ClipboardText(), "中");  // left there for "重复"
         EXPECT_FALSE(f.desktop.ClipboardOpen());
         EXPECT_EQ(f.p().context.OutputText, "中");
         EXPECT_EQ(f.clicks, V{"Refilter after " + std::to_string(f.desktop.Log().size())});  // runs last
       }},
      // --- CommitText: list views and combo boxes get a Left/Right nudge first ---
      {"commit, list view child",
       [=](OutputFixture& f) { announce("260")(f), f.AddTargetChild("SysListView32"); }, commit,
       Calls().ReadSignal().Call("GetTopWindow(260)").Call("GetClassNameA(268, 30)").Act(T)
           .Tap(0x25, 0x1C).Tap(0x27, 0x4D).Put("中").Act(T).Chord(0x56, 0x2F).Act(T).v,
       none},
      {"commit, combo box child", [=](OutputFixture& f) { announce("260")(f), f.AddTargetChild("ComboBox"); }, commit,
       Calls().ReadSignal().Call("GetTopWindow(260)").Call("GetClassNameA(268, 30)").Act(T)
           .Tap(0x25, 0x1C).Tap(0x27, 0x4D).Put("中").Act(T).Chord(0x56, 0x2F).Act(T).v,
       none},
      {"commit, edit child", [=](OutputFixture& f) { announce("260")(f), f.AddTargetChild("Edit"); }, commit,
       Calls().ReadSignal().Call("GetTopWindow(260)").Call("GetClassNameA(268, 30)").Then(kCommitToTarget).v, none},
      // --- CommitText in Wubi mode: two mode switches bring the grid back to the first Wubi level ---
      {"commit, Wubi mode", [=](OutputFixture& f) { announce("260")(f), f.p().context.SetChineseMode(Mode::Wubi); }, commit,
       Calls().ReadSignal().Call("GetTopWindow(260)").Then(kCommitToTarget).v,
       [](OutputFixture& f) {
         const std::string end = " after " + std::to_string(f.desktop.Log().size());
         EXPECT_EQ(f.clicks, (V{"RestartWubiLevel" + end, "Refilter" + end}));
       }},

      // --- PasteIntoTarget ---
      {"paste into target", [](OutputFixture& f) { f.p().context.TargetWindow = 0x1A2B; grid::StateOf(f.p()).WubiKeyCount = 2; },
       [](OutputFixture& f) { f.Click("Panel1"); },
       Calls().Act(0x1A2B).Down(0x11, 0x30).Tap(0x56, 0x30).Up(0x11, 0x30).Act(0x1A2B).v,
       [](OutputFixture& f) {
         EXPECT_EQ(f.p()["Edit3"].Text(), "00001A2B...Bsendid");
         EXPECT_EQ(grid::StateOf(f.p()).WubiKeyCount, 0);
       }},

      // --- DeliverPhrase ---
      {"phrase with marker", phrase("中国▲", "260"), [](OutputFixture& f) { f.Click("Panel22"); },
       Calls().Put("中国", false).ReadSignal().Act(T).Tap(0x08, 0x0E)
           .Act(T).Down(0x11, 0x30).Tap(0x56, 0x30).Up(0x11, 0x30).Act(T).Act(T).v,
       [](OutputFixture& f) {
         EXPECT_EQ(f.desktop.ClipboardText(), "中国");
         EXPECT_EQ(output::StateOf(f.p()).SkipNextCapture, 1);
         EXPECT_EQ(output::StateOf(f.p()).PanelUsesClipboard, 1);
         EXPECT_EQ(f.p().context.TargetWindow, kTarget);
         EXPECT_EQ(grid::StateOf(f.p()).WubiKeyCount, 0);
         EXPECT_EQ(f.p()["Edit3"].Text(), "00000104...Bsendid");
       }},
      {"phrase in the middle of the buffer", phrase("中▲国", "260"), [](OutputFixture& f) { f.Click("Panel13"); },
       Calls().Put("中国", false).ReadSignal().Act(T).Tap(0x08, 0x0E)
           .Act(T).Down(0x11, 0x30).Tap(0x56, 0x30).Up(0x11, 0x30).Act(T).Act(T).v,
       none},
      {"phrase without marker loses its first byte", phrase("x中国", "mipForm2"),
       [](OutputFixture& f) { f.Click("Panel22"); }, Calls().Put("中国", false).ReadSignal().v,
       [](OutputFixture& f) {
         EXPECT_EQ(output::StateOf(f.p()).SkipNextCapture, 1);
         EXPECT_EQ(output::StateOf(f.p()).PanelUsesClipboard, 0);  // stopped before the end
       }},
      {"phrase, target 0", phrase("中国▲", "0"), [](OutputFixture& f) { f.Click("Panel22"); },
       Calls().Put("中国", false).ReadSignal().Act(0).v,
       [](OutputFixture& f) { EXPECT_EQ(output::StateOf(f.p()).PanelUsesClipboard, 1); }},
      {"phrase is the clipboard line", phrase("智能粘贴板▲", "260"), [](OutputFixture& f) { f.Click("Panel22"); },
       V{},
       [](OutputFixture& f) {
         EXPECT_EQ(output::StateOf(f.p()).SkipNextCapture, 0);
         EXPECT_EQ(output::StateOf(f.p()).PanelUsesClipboard, 0);
         EXPECT_EQ(f.p().context.TargetWindow, kStaleTarget);
       }},
      {"phrase is an area line", phrase("[--临时信息区--]▲", "260"), [](OutputFixture& f) { f.Click("Panel22"); }, V{},
       none},

      // --- SendPanelText: pastes into the current target without reading the signal caption ---
      {"send 6 bytes", panelText("中文字", 1), [](OutputFixture& f) { f.Click("Button11"); },
       Calls().Put("中文字").Act(kStaleTarget).Chord(0x56, 0x2F).Act(kStaleTarget).v,
       sentences({"一", "二", "三"}, 1)},
      {"send 7 bytes", panelText("中文字a", 1), [](OutputFixture& f) { f.Click("Button11"); },
       Calls().Put("中文字a").Act(kStaleTarget).Chord(0x56, 0x2F).Act(kStaleTarget).v,
       sentences({"一", "二", "中文字a", "三"}, 2)},
      {"send 7 bytes, no current line", panelText("中文字a", -1), [](OutputFixture& f) { f.Click("Button11"); },
       Calls().Put("中文字a").Act(kStaleTarget).Chord(0x56, 0x2F).Act(kStaleTarget).v,
       sentences({"中文字a", "一", "二", "三"}, 0)},

      // --- The bars: Enter with the left button, Backspace with the others ---
      {"silver bar, left", none, [](OutputFixture& f) { f.Down("Panel61", L); },
       Calls().Act(kStaleTarget).Tap(0x0D, 0x1C).Act(kStaleTarget).v,
       [](OutputFixture& f) { EXPECT_EQ(output::StateOf(f.p()).PendingVirtualKey, 0x0D); }},
      {"silver bar, middle", none, [](OutputFixture& f) { f.Down("Panel61", M); },
       Calls().Act(kStaleTarget).Tap(0x08, 0x0E).Act(kStaleTarget).v, none},
      {"green bar, left, minimises", none, [](OutputFixture& f) { f.Down("Panel62", L); },
       Calls().Act(kStaleTarget).Tap(0x0D, 0x1C).Act(kStaleTarget)
           .Call("FindWindowA(\"TApplication\", \"ziziz\")").Call("ShowWindow(" + std::to_string(kApplication) + ", 2)").v,
       none},
      {"green bar, right", none, [](OutputFixture& f) { f.Down("Panel62", R); },
       Calls().Act(kStaleTarget).Tap(0x08, 0x0E).Act(kStaleTarget)
           .Call("FindWindowA(\"TApplication\", \"ziziz\")").Call("ShowWindow(" + std::to_string(kApplication) + ", 2)").v,
       none},

      // --- Stroke keys: Shift with the right button only ---
      {"left arrow, right button", none, [](OutputFixture& f) { f.Down("Label24", R); },
       Calls().Act(kStaleTarget).Down(0x10, 0x2A).Tap(0x25, 0x4B).Up(0x10, 0x2A).v,
       [](OutputFixture& f) {
         EXPECT_EQ(output::StateOf(f.p()).ShiftWithKey, 1);
         EXPECT_EQ(f.p()["Panel45"].Background(), clSilver);  // the per-stroke flag is not the latch
       }},
      {"left arrow, left button", shiftWithKey(1), [](OutputFixture& f) { f.Down("Label2", L); },
       Calls().Act(kStaleTarget).Tap(0x25, 0x4B).v,
       [](OutputFixture& f) { EXPECT_EQ(output::StateOf(f.p()).ShiftWithKey, 0); }},
      {"left arrow, middle button", none, [](OutputFixture& f) { f.Down("Label24", M); },
       Calls().Act(kStaleTarget).Tap(0x25, 0x4B).v, none},
      {"forward delete, right button", none, [](OutputFixture& f) { f.Down("Label19", R); },
       Calls().Act(kStaleTarget).Down(0x10, 0x2A).Tap(0x2E, 0x53).Up(0x10, 0x2A).Act(kStaleTarget).v, none},
      {"forward delete, left button", none, [](OutputFixture& f) { f.Down("Label42", L); },
       Calls().Act(kStaleTarget).Tap(0x2E, 0x53).Act(kStaleTarget).v, none},
      {"forward delete, middle button", none, [](OutputFixture& f) { f.Down("Label19", M); },
       Calls().Act(kStaleTarget).Tap(0x2E, 0x53).Act(kStaleTarget).v, none},

      // --- " > .": Shift with the left button only ---
      {"shift-delete, left button", remoteCopyPending(1), [](OutputFixture& f) { f.Down("Label27", L); },
       Calls().Act(kStaleTarget).Down(0x10, 0x2A).Tap(0x2E, 0x34).Up(0x10, 0x2A).Act(kStaleTarget).v,
       pendingAfterwards(0)},
      {"shift-delete, right button", none, [](OutputFixture& f) { f.Down("Label27", R); },
       Calls().Act(kStaleTarget).Tap(0x2E, 0x34).Act(kStaleTarget).v, none},
      {"shift-delete, middle button", none, [](OutputFixture& f) { f.Down("Label27", M); },
       Calls().Act(kStaleTarget).Tap(0x2E, 0x34).Act(kStaleTarget).v, none},

      // --- Chord keys ---
      {"cut", remoteCopyPending(1), [](OutputFixture& f) { f.Click("Label13"); },
       Calls().Act(kStaleTarget).Chord(0x58, 0x2D).Act(kStaleTarget).v, pendingAfterwards(0)},
      // The clipboard is the target's to write: the copy key does not open it.
      {"copy", [](OutputFixture& f) { output::StateOf(f.p()).PanelUsesClipboard = 1; }, [](OutputFixture& f) { f.Click("Label11"); },
       Calls().Act(kStaleTarget).Chord(0x43, 0x2E).v,
       [](OutputFixture& f) {
         EXPECT_EQ(output::StateOf(f.p()).RemoteCopyPending, 1);
         EXPECT_EQ(output::StateOf(f.p()).PanelUsesClipboard, 0);
         EXPECT_FALSE(f.p()["Timer2"].Enabled());
       }},
      {"paste", remoteCopyPending(1), [](OutputFixture& f) { f.Down("Label12", R); },
       Calls().Act(kStaleTarget).Chord(0x56, 0x2F).Act(kStaleTarget).v, pendingAfterwards(0)},
      {"repeat", none, [](OutputFixture& f) { f.Down("Label33", L); },
       Calls().Act(kStaleTarget).Chord(0x56, 0x2F).Act(kStaleTarget).v, none},
      {"undo, upper row: Page Down, then Ctrl+Z", remoteCopyPending(1),
       [](OutputFixture& f) { f.Down("Label35", R), f.Click("Label35"); },
       Calls().Act(kStaleTarget).Down(0x10, 0x2A).Tap(0x22, 0x51).Up(0x10, 0x2A)
           .Act(kStaleTarget).Chord(0x5A, 0x2C).Act(kStaleTarget).v,
       pendingAfterwards(0)},
      {"undo, block", none, [](OutputFixture& f) { f.Click("Label26"); },
       Calls().Act(kStaleTarget).Chord(0x5A, 0x2C).Act(kStaleTarget).v, none},

      // --- Pending-key keys: the key the pointer passed over last ---
      {"backspace star", none, [](OutputFixture& f) { f.Move("Label9"), f.Click("Label9"); },
       Calls().Act(kStaleTarget).Tap(0x08, 0x0E).v, none},
      {"tab", shiftWithKey(1), [](OutputFixture& f) { f.Move("Panel11"), f.Click("Panel11"); },
       Calls().Act(kStaleTarget).Tap(0x09, 0x0F).v, none},
      {"tab clicked without a move sends the pending key",
       [](OutputFixture& f) { output::StateOf(f.p()).PendingVirtualKey = 0x25, output::StateOf(f.p()).PendingScanCode = 0x4B; },
       [](OutputFixture& f) { f.Click("Panel11"); }, Calls().Act(kStaleTarget).Tap(0x25, 0x4B).v, none},

      // --- Select line, and select line then cut ---
      {"select line", none, [](OutputFixture& f) { f.Down("Panel12", R); }, kSelectLine.v,
       [](OutputFixture& f) {
         EXPECT_EQ(output::StateOf(f.p()).ShiftWithKey, 1);
         EXPECT_EQ(output::StateOf(f.p()).PendingVirtualKey, 0x24);
       }},
      {"select line and cut", none, [](OutputFixture& f) { f.Down("Label25", L), f.Click("Label25"); },
       Calls(kSelectLine).Act(kStaleTarget).Chord(0x58, 0x2D).Act(kStaleTarget).v,
       none},

      // --- Latches: the key stays down until the second click ---
      {"ctrl latch twice", none,
       [](OutputFixture& f) {
         f.Down("Panel44", L), f.Click("Panel44");
         EXPECT_EQ(f.p()["Panel44"].Background(), clWhite);
         EXPECT_EQ(output::StateOf(f.p()).CtrlLatched, 1);
         f.Down("Panel44", L), f.Click("Panel44");
       },
       Calls().Act(kStaleTarget).Down(0x11, 0x38).Act(kStaleTarget).Up(0x11, 0x38).v,
       [](OutputFixture& f) {
         EXPECT_EQ(f.p()["Panel44"].Background(), clSilver);
         EXPECT_EQ(output::StateOf(f.p()).CtrlLatched, 0);
       }},
      {"shift latch twice keeps the pending scan code",
       [](OutputFixture& f) { output::StateOf(f.p()).PendingVirtualKey = 0x25, output::StateOf(f.p()).PendingScanCode = 0x4B; },
       [](OutputFixture& f) {
         f.Click("Panel45");
         EXPECT_EQ(f.p()["Panel45"].Background(), clWhite);
         f.Click("Panel45");
       },
       Calls().Act(kStaleTarget).Down(0x10, 0x4B).Act(kStaleTarget).Up(0x10, 0x4B).v,
       [](OutputFixture& f) {
         EXPECT_EQ(f.p()["Panel45"].Background(), clSilver);
         EXPECT_EQ(output::StateOf(f.p()).ShiftWithKey, 0);
         EXPECT_EQ(output::StateOf(f.p()).PendingVirtualKey, 0x10);
       }},
      {"right arrow then shift latch releases Shift", none,
       [](OutputFixture& f) { f.Down("Label10", R), f.Click("Panel45"); },
       Calls().Act(kStaleTarget).Down(0x10, 0x2A).Tap(0x27, 0x4D).Up(0x10, 0x2A).Act(kStaleTarget).Up(0x10, 0x4D).v,
       [](OutputFixture& f) {
         EXPECT_EQ(output::StateOf(f.p()).ShiftWithKey, 0);
         EXPECT_EQ(f.p()["Panel45"].Background(), clSilver);
       }},

      // --- The editing block's background: the right button makes the sentence list the target ---
      {"block background, right button", sentenceListWindow, [](OutputFixture& f) { f.Down("Panel10", R); },
       V{"ControlWindow(\"ListBox1\")"},
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().context.TargetWindow, f.desktop.FormWindow("ListBox1"));
         EXPECT_NE(f.p().context.TargetWindow, 0);
         EXPECT_FALSE(f.p()["Panel16"].Visible());
       }},
      {"block background, left button", sentenceListWindow, [](OutputFixture& f) { f.Down("Panel10", L); }, V{},
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().context.TargetWindow, kStaleTarget);
         EXPECT_TRUE(f.p()["Panel16"].Visible());
       }},

  };
}

class OutputSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(OutputSequence, LogMatchesWhole) {
  const SequenceCase& c = GetParam();
  OutputFixture f;
  c.arrange(f);
  f.desktop.ClearLog();
  c.act(f);
  EXPECT_EQ(f.desktop.Log(), c.expected);
  EXPECT_FALSE(f.desktop.ClipboardOpen());
  if (c.check) c.check(f);
}

std::string CaseName(const ::testing::TestParamInfo<SequenceCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Output, OutputSequence, ::testing::ValuesIn(Cases()), CaseName);

// Both rows of keys: each control reaches the stroke of its caption, Shift added for the right button.
TEST(EditingKeys, EveryStrokeKeySendsItsCode) {
  struct Stroke {
    const char* control;
    int vk, scan;
  };
  const Stroke strokes[] = {
      {"Label7", 0x24, 0x47},  {"Label23", 0x24, 0x47}, {"Label2", 0x25, 0x4B},  {"Label24", 0x25, 0x4B},
      {"Label4", 0x27, 0x4D},  {"Label10", 0x27, 0x4D}, {"Label6", 0x26, 0x48},  {"Label14", 0x26, 0x48},
      {"Label15", 0x28, 0x50}, {"Label34", 0x21, 0x49}, {"Label16", 0x21, 0x49}, {"Label17", 0x22, 0x51},
      {"Label35", 0x22, 0x51}, {"Label36", 0x23, 0x4F}, {"Label18", 0x23, 0x4F},
  };
  for (const Stroke& stroke : strokes) {
    OutputFixture f;
    f.desktop.ClearLog();
    f.Down(stroke.control, R);
    EXPECT_EQ(f.desktop.Log(), Calls().Act(kStaleTarget).Down(0x10, 0x2A).Tap(stroke.vk, stroke.scan).Up(0x10, 0x2A).v)
        << stroke.control;
    EXPECT_EQ(output::StateOf(f.p()).PendingVirtualKey, stroke.vk) << stroke.control;
    EXPECT_EQ(output::StateOf(f.p()).PendingScanCode, stroke.scan) << stroke.control;
  }
}

// The system refuses synthesized input (a target of higher integrity): the trace line says so, once
// per refused run, instead of the text vanishing; accepted input says nothing.
TEST(Output, RefusedKeysAreReportedOnTheTraceLineOnce) {
  for (const bool refused : {false, true}) {
    OutputFixture f;
    f.p()["Edit3"].SetText("bbq.txt不存在");
    f.desktop.RefuseKeys(refused);
    f.Announce(std::to_string(kTarget));
    f.p().context.OutputText = "中";
    f.Click("Panel2");
    f.Down("Panel61", R);
    EXPECT_EQ(f.p()["Edit3"].Text(), refused ? std::string("bbq.txt不存在") + output::kInputRefusedMessage
                                             : std::string("bbq.txt不存在"))
        << "refused " << refused;
  }
}

// The synthesized key events in order: "down 17/29", "up 86/47".
V KeyEvents(MemoryDesktop& desktop) {
  V out;
  for (const std::string& entry : desktop.Log()) {
    int vk = 0, scan = 0;
    unsigned flags = 0;
    if (std::sscanf(entry.c_str(), "keybd_event(%d, %d, %u)", &vk, &scan, &flags) != 3) continue;
    if (entry.find("refused") != std::string::npos) continue;
    out.push_back(std::string(flags & 2 ? "up " : "down ") + std::to_string(vk) + "/" + std::to_string(scan));
  }
  return out;
}

bool TraceEndsWith(Panel& panel, const std::string& tail) {
  const std::string& trace = panel["Edit3"].Text();
  return trace.size() >= tail.size() && trace.compare(trace.size() - tail.size(), tail.size(), tail) == 0;
}

// Another program holds the clipboard at the write: nothing is pasted (a Ctrl+V would paste what
// the clipboard held before), the trace line says so, no error box, and the user's text stays
// for a second try, which pastes it once the clipboard is free.
TEST(Output, AFailedClipboardWriteSendsNoPasteAndKeepsTheText) {
  struct Case {
    const char* name;
    std::function<void(OutputFixture&)> arrange;
    const char* control;
    std::string pasted;
    std::function<void(OutputFixture&)> kept;
  };
  const std::vector<Case> cases = {
      {"commit", [](OutputFixture& f) { f.p().context.OutputText = "中"; }, "Panel2", "中",
       [](OutputFixture& f) { EXPECT_EQ(f.p().context.OutputText, "中"); }},
      {"phrase: no Backspace either, the character entered stays", [](OutputFixture& f) { f.p()["Memo1"].SetText("中国▲"); },
       "Panel22", "中国", [](OutputFixture& f) { EXPECT_EQ(output::StateOf(f.p()).SkipNextCapture, 0); }},
      {"send key",
       [](OutputFixture& f) {
         f.p()["Memo3"].SetText("中文字a");
         f.p()["ListBox1"].SetItems({"一", "二", "三"});
         f.p().context.TargetWindow = kTarget;
       },
       "Button11", "中文字a",
       [](OutputFixture& f) {
         EXPECT_EQ(f.p()["Memo3"].Text(), "中文字a");
         EXPECT_EQ(f.p()["ListBox1"].Items(), (V{"一", "二", "三"}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputFixture f;
    f.Announce("260");
    c.arrange(f);
    f.desktop.HoldClipboard(true);
    f.desktop.ClearLog();
    f.Click(c.control);
    // Asked again at later pumps while the clipboard stays held, then given up.
    EXPECT_FALSE(f.p().outbox.Empty());
    EXPECT_FALSE(TraceEndsWith(f.p(), output::kClipboardWriteFailedMessage));
    f.desktop.AdvanceClock(output::kClipboardOpenWaitMs);
    f.p().outbox.Pump();
    EXPECT_TRUE(f.desktop.Pastes().empty());
    EXPECT_EQ(KeyEvents(f.desktop), V{});
    EXPECT_TRUE(TraceEndsWith(f.p(), output::kClipboardWriteFailedMessage)) << f.p()["Edit3"].Text();
    EXPECT_TRUE(f.desktop.Errors().empty());
    EXPECT_TRUE(f.p().outbox.Empty());
    c.kept(f);

    f.desktop.HoldClipboard(false);
    f.Click(c.control);
    ASSERT_EQ(f.desktop.Pastes().size(), 1u);
    EXPECT_EQ(f.desktop.Pastes()[0].text, c.pasted);
    EXPECT_EQ(f.desktop.Pastes()[0].window, kTarget);
  }
}

// The target holds the clipboard for a moment while it pastes the text before (seen under load):
// the next write asks again at the next pumps and then pastes, nothing lost, nothing out of order.
TEST(Output, AClipboardHeldForAMomentDelaysThePasteAndLosesNothing) {
  OutputFixture f;
  f.Announce("260");
  f.p().context.OutputText = "中";
  f.desktop.HoldClipboard(true);
  f.Click("Panel2");
  f.p().context.OutputText = "文";
  f.Click("Panel2");  // queued behind the first
  EXPECT_TRUE(f.desktop.Pastes().empty());
  f.desktop.AdvanceClock(output::kClipboardOpenWaitMs - 1);
  f.p().outbox.Pump();
  EXPECT_TRUE(f.desktop.Pastes().empty());
  f.desktop.HoldClipboard(false);
  f.p().outbox.Pump();
  ASSERT_EQ(f.desktop.Pastes().size(), 2u);
  EXPECT_EQ(f.desktop.Pastes()[0].text, "中");
  EXPECT_EQ(f.desktop.Pastes()[1].text, "文");
  EXPECT_FALSE(TraceEndsWith(f.p(), output::kClipboardWriteFailedMessage));
  EXPECT_TRUE(f.p().outbox.Empty());
}

// "剪切" and "※" leave the removing to the target's Ctrl+X: exactly the selection goes, onto the
// clipboard; no Delete and no Backspace that would take a character more.
TEST(EditingKeys, CutSendsCtrlXAndNothingThatDeletes) {
  struct Case {
    const char* name;
    std::function<void(OutputFixture&)> act;
    V keys;
  };
  const V selectLine = {"down 35/79", "up 35/79", "down 16/42", "down 36/71", "up 36/71", "up 16/42"};
  const V cut = {"down 17/29", "down 88/45", "up 88/45", "up 17/29"};
  V selectAndCut = selectLine;
  selectAndCut.insert(selectAndCut.end(), cut.begin(), cut.end());
  const std::vector<Case> cases = {
      {"剪切", [](OutputFixture& f) { f.Click("Label13"); }, cut},
      {"※, left button: select line, then cut", [](OutputFixture& f) { f.Down("Label25", L), f.Click("Label25"); },
       selectAndCut},
      {"※, right button", [](OutputFixture& f) { f.Down("Label25", R), f.Click("Label25"); }, selectAndCut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputFixture f;
    output::StateOf(f.p()).RemoteCopyPending = 1;
    f.desktop.ClearLog();
    c.act(f);
    EXPECT_EQ(KeyEvents(f.desktop), c.keys);
    EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
    EXPECT_EQ(output::StateOf(f.p()).RemoteCopyPending, 0);
  }
}

// A started panel typing into notepad.
struct StartedFixture : testing::PanelFixture {
  WindowHandle notepad = 0;
  StartedFixture() {
    WriteUserFiles();
    Start();
    EXPECT_TRUE(desktop.Errors().empty());
    notepad = AnnounceNotepad();
    p().context.TargetWindow = notepad;
    desktop.ClearLog();
  }
  void Key(int index, MouseButton button = MouseButton::Left) {
    EventArgs args;
    args.button = button;
    ASSERT_TRUE(p().Fire("l" + std::to_string(index + 1), EventKind::MouseDown, args));
  }
  // The character grid key `index` enters with the left button.
  static std::string CharacterOf(int index) { return testing::TopLevelCaptions()[static_cast<std::size_t>(index)].substr(1, 2); }
  void Fire(const char* control, EventKind kind, MouseButton button = MouseButton::Left) {
    EventArgs args;
    args.button = button;
    ASSERT_TRUE(p().Fire(control, kind, args)) << control;
  }
  V Pasted() {
    V out;
    for (const auto& paste : desktop.Pastes()) out.push_back(paste.text.value_or("(nothing)"));
    return out;
  }
};

// The latched Ctrl and Shift, and every other way a key can stay down, end released at the close
// and at the end of the session; the latch panels show silver.
TEST(EditingKeys, HeldKeysAreReleasedAtCloseAndAtSessionEnd) {
  struct Case {
    const char* name;
    std::function<void(StartedFixture&)> act;
    std::vector<std::uint8_t> downBefore;
  };
  const std::vector<Case> cases = {
      {"Ctrl latch", [](StartedFixture& f) { f.Fire("Panel44", EventKind::MouseDown), f.Fire("Panel44", EventKind::Click); },
       {0x11}},
      {"Shift latch", [](StartedFixture& f) { f.Fire("Panel45", EventKind::Click); }, {0x10}},
      {"both latches", [](StartedFixture& f) { f.Fire("Panel44", EventKind::Click), f.Fire("Panel45", EventKind::Click); },
       {0x10, 0x11}},
      // A left-button stroke takes ShiftWithKey back to 0 while the latch's Shift is still down.
      {"Shift latch, then a left-button arrow",
       [](StartedFixture& f) { f.Fire("Panel45", EventKind::Click), f.Fire("Label2", EventKind::MouseDown); },
       {0x10}},
      // The system refused the release: the latch shows silver, the key is still down.
      {"Ctrl latch whose release was refused",
       [](StartedFixture& f) {
         f.Fire("Panel44", EventKind::Click);
         f.desktop.RefuseKeys(true);
         f.Fire("Panel44", EventKind::Click);
         EXPECT_EQ(f.p()["Panel44"].Background(), clSilver);
         f.desktop.RefuseKeys(false);
       },
       {0x11}},
      // A commit waits behind a foreground switch that has not landed, with the Ctrl latch down:
      // the waiting keys are never sent.
      {"Ctrl latch and a commit waiting for the foreground",
       [](StartedFixture& f) {
         f.Fire("Panel44", EventKind::Click);
         f.desktop.SetForeground(0);
         f.desktop.DeferForegroundSwitches(true);
         f.Key(5);
         EXPECT_FALSE(f.p().outbox.Empty());
       },
       {0x11}},
  };
  for (const bool sessionEnd : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sessionEnd ? ", session end" : ", close"));
      StartedFixture f;
      f.files().Write(kInstalledProgram, "exe");
      c.act(f);
      EXPECT_EQ(f.desktop.KeysDown(), c.downBefore);
      if (sessionEnd)
        EndSession(f.p());
      else
        FormClose(f.p());
      EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
      EXPECT_EQ(f.p()["Panel44"].Background(), clSilver);
      EXPECT_EQ(f.p()["Panel45"].Background(), clSilver);
      EXPECT_EQ(output::StateOf(f.p()).CtrlLatched, 0);
      EXPECT_EQ(output::StateOf(f.p()).ShiftWithKey, 0);
      // Nothing queued before the close is sent after it.
      f.desktop.CompleteForegroundSwitch();
      f.desktop.AdvanceClock(output::kPasteReadWaitMs);
      f.Fire("OutboxTimer", EventKind::Timer);
      EXPECT_TRUE(f.desktop.Pastes().empty());
      EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
    }
  }
}

// Fast clicks: the clipboard is not written again until the target has read the paste before,
// so each paste reads its own character.
TEST(Output, EachPasteReadsItsOwnTextWhenTheTargetReadsLate) {
  StartedFixture f;
  f.desktop.DeferPasteReads(true);
  const int keys[] = {5, 11, 20};
  for (int key : keys) f.Key(key);
  EXPECT_EQ(f.desktop.ClipboardText(), StartedFixture::CharacterOf(5));  // the second write waits
  EXPECT_EQ(f.desktop.PendingPastes(), 1u);
  EXPECT_FALSE(f.p().outbox.Empty());
  while (f.desktop.ReadPendingPaste()) f.Fire("OutboxTimer", EventKind::Timer);
  EXPECT_EQ(f.Pasted(), (V{StartedFixture::CharacterOf(5), StartedFixture::CharacterOf(11), StartedFixture::CharacterOf(20)}));
  for (const auto& paste : f.desktop.Pastes()) EXPECT_EQ(paste.window, f.notepad);
  EXPECT_TRUE(f.p().outbox.Empty());
  EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
}

// A target that never reads: each write waits kPasteReadWaitMs, then goes on.
TEST(Output, TheWaitForTheTargetsReadIsBounded) {
  StartedFixture f;
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  f.Key(11);
  f.Key(20);
  for (const int key : {11, 20}) {
    SCOPED_TRACE(key);
    // The association after the paste before waits its own while, then this key's write starts waiting.
    f.desktop.AdvanceClock(output::kAfterPasteWaitMs);
    f.p().outbox.Pump();
    f.desktop.AdvanceClock(output::kPasteReadWaitMs - 1);
    f.p().outbox.Pump();
    EXPECT_NE(f.desktop.ClipboardText(), StartedFixture::CharacterOf(key));
    f.desktop.AdvanceClock(1);
    f.p().outbox.Pump();
    EXPECT_EQ(f.desktop.ClipboardText(), StartedFixture::CharacterOf(key));
  }
  EXPECT_EQ(f.desktop.PendingPastes(), 3u);  // every Ctrl+V went out
  f.desktop.AdvanceClock(output::kAfterPasteWaitMs);
  f.p().outbox.Pump();
  EXPECT_TRUE(f.p().outbox.Empty());
}

// A foreground switch that lands late holds the paste until it lands, or until kForegroundWaitMs
// have passed for each activation.
TEST(Output, APasteWaitsForTheForegroundSwitch) {
  for (const bool lands : {true, false}) {
    SCOPED_TRACE(lands ? "the switch lands" : "the switch never lands");
    StartedFixture f;
    const WindowHandle other = f.desktop.AddWindow("Other", "other");
    f.desktop.SetForeground(other);
    f.desktop.DeferForegroundSwitches(true);
    const std::optional<std::string> before = f.desktop.ClipboardText();
    f.Key(5);
    f.desktop.AdvanceClock(output::kForegroundWaitMs - 1);
    f.p().outbox.Pump();
    EXPECT_TRUE(f.desktop.Pastes().empty());
    EXPECT_EQ(f.desktop.ClipboardText(), before);  // not even the clipboard write went ahead
    if (lands) {
      f.desktop.CompleteForegroundSwitch();
      f.p().outbox.Pump();
    } else {
      for (int activation = 0; activation < 3; ++activation) {
        f.desktop.AdvanceClock(output::kForegroundWaitMs);
        f.p().outbox.Pump();
      }
    }
    ASSERT_EQ(f.desktop.Pastes().size(), 1u);
    EXPECT_EQ(f.desktop.Pastes()[0].text, StartedFixture::CharacterOf(5));
    EXPECT_EQ(f.desktop.Pastes()[0].window, lands ? f.notepad : other);
    EXPECT_TRUE(f.p().outbox.Empty());
  }
}

// Keys clicked while a paste waits go after it, in the order clicked.
// The phrase association after a commit waits for the target to read the text (the target's request
// is answered before that work), at most kAfterPasteWaitMs; a target that reads at once sees no wait.
TEST(Output, ThePhraseAssociationFollowsTheTargetsRead) {
  StartedFixture f;
  const std::string character = StartedFixture::CharacterOf(5);
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  EXPECT_NE(library::Phrases(f.p())->query2.Prefix(), character);
  f.desktop.ReadPendingPaste();
  f.p().outbox.Pump();
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), character);

  f.Key(11);  // never read: the association comes after the bounded wait
  EXPECT_NE(library::Phrases(f.p())->query2.Prefix(), StartedFixture::CharacterOf(11));
  f.p().outbox.Pump();
  f.desktop.AdvanceClock(output::kAfterPasteWaitMs);
  f.p().outbox.Pump();
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), StartedFixture::CharacterOf(11));
  EXPECT_TRUE(f.p().outbox.Empty());

  f.desktop.ReadPendingPaste();  // late, but read
  f.desktop.DeferPasteReads(false);
  f.Key(20);
  EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), StartedFixture::CharacterOf(20));
}

TEST(Output, KeysClickedWhileAPasteWaitsFollowIt) {
  StartedFixture f;
  f.desktop.DeferPasteReads(true);
  f.Key(5);
  f.Key(11);                                 // its clipboard write waits for the first read
  f.Fire("Panel61", EventKind::MouseDown);   // Enter
  f.Fire("Label2", EventKind::MouseDown);    // Left
  const V before = KeyEvents(f.desktop);
  EXPECT_EQ(std::count(before.begin(), before.end(), "down 86/47"), 1);
  EXPECT_EQ(std::count(before.begin(), before.end(), "down 13/28"), 0);
  EXPECT_EQ(std::count(before.begin(), before.end(), "down 37/75"), 0);
  f.desktop.ReadPendingPaste();             // the target reads the first paste: the second goes out
  f.Fire("OutboxTimer", EventKind::Timer);
  f.desktop.ReadPendingPaste();             // and once it is read, the keys clicked meanwhile
  f.Fire("OutboxTimer", EventKind::Timer);
  const V after = KeyEvents(f.desktop);
  const V tail(after.end() - 8, after.end());
  EXPECT_EQ(tail, (V{"down 17/29", "down 86/47", "up 86/47", "up 17/29", "down 13/28", "up 13/28", "down 37/75",
                     "up 37/75"}));
  EXPECT_EQ(f.Pasted(), (V{StartedFixture::CharacterOf(5), StartedFixture::CharacterOf(11)}));
  EXPECT_TRUE(f.p().outbox.Empty());
}

TEST(Output, MemoDoubleClickClearsTheTextWindow) {
  OutputFixture f;
  for (const char* memo : {"Memo3", "Memo1"}) {
    f.p()["Memo3"].SetText("abc");
    ASSERT_TRUE(f.p().Fire(memo, EventKind::DblClick));
    EXPECT_EQ(f.p()["Memo3"].Text(), "") << memo;
  }
}

}  // namespace
}  // namespace ziziz
