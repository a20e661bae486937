// Output to the target window and the remote editing keys: what each operation leaves behind on the
// in-memory desktop (the windows asked to the foreground, the key events each window took, the
// clipboard, what the target pasted).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "grid/grid_tables.h"
#include "library/association.h"
#include "output/commit.h"
#include "output/editing_keys.h"
#include "output/deliver.h"
#include "output/went_out.h"
#include "shell/shutdown.h"
#include "tracking/tracking.h"
#include "wubi/wubi_lists.h"
#include "library/clipboard_capture.h"

namespace ziziz {
namespace {

using V = std::vector<std::string>;
using Windows = std::vector<WindowHandle>;
using Pastes = std::vector<std::pair<WindowHandle, std::string>>;

// Window handles as the in-memory desktop hands them out, in the order the fixture adds them; the
// target before this operation, and the panel's own window.
constexpr WindowHandle kSignalForm = 256, kTarget = 260, kApplication = 264, kStaleTarget = 268, kPanelWindow = 272;

// What an operation leaves behind, written the way the operation reads: the windows it asks to the
// foreground, its key events (each into the window asked last), its clipboard writes, and the
// texts pasted (what the clipboard held at each Ctrl+V, into the window that had the foreground).
struct Expect {
  Windows activations;
  V keys;
  Windows keyWindows;
  std::optional<std::string> clip;   // the clipboard's text afterwards; it starts empty
  std::uint32_t clipboardSteps = 0;  // 2 for each write and 2 for each copy given back (its close adds one)
  Pastes pastes;
  bool ctrl = false;

  Expect& Act(WindowHandle w) {
    activations.push_back(w);
    return *this;
  }
  Expect& Key(int vk, int scan, bool down) {
    keys.push_back(std::string(down ? "down " : "up ") + std::to_string(vk) + "/" + std::to_string(scan));
    const WindowHandle window = activations.empty() ? 0 : activations.back();
    if (std::find(keyWindows.begin(), keyWindows.end(), window) == keyWindows.end()) keyWindows.push_back(window);
    if (vk == 0x11) ctrl = down;
    if (vk == 0x56 && down && ctrl) pastes.push_back({window, clip.value_or("(nothing)")});
    return *this;
  }
  Expect& Down(int vk, int scan) { return Key(vk, scan, true); }
  Expect& Up(int vk, int scan) { return Key(vk, scan, false); }
  Expect& Tap(int vk, int scan) { return Down(vk, scan).Up(vk, scan); }
  Expect& Chord(int vk, int scan) { return Down(0x11, 0x1D).Tap(vk, scan).Up(0x11, 0x1D); }
  // The panel's text goes on the clipboard in place of what the user had.
  Expect& Put(const std::string& text) {
    clip = text;
    clipboardSteps += 2;
    return *this;
  }
  // The target has read it: the user's copy (an empty clipboard here) is back.
  Expect& Back() {
    clip.reset();
    clipboardSteps += 2;
    return *this;
  }
  // The target put its selection on the clipboard.
  Expect& Copied(const std::string& text) {
    clip = text;
    clipboardSteps += 1;
    return *this;
  }
};

struct OutputFixture : testing::PanelFixture {
  WindowHandle signal = desktop.AddWindow("TmipForm2", "mipForm2");
  WindowHandle target = desktop.AddWindow("Notepad", "Untitled");
  WindowHandle application = desktop.AddWindow("TApplication", "ziziz");
  WindowHandle stale = desktop.AddWindow("Wordpad", "the target before");
  WindowHandle panelWindow = desktop.AddWindow("TmipForm1", "");

  OutputFixture() {
    EXPECT_EQ(signal, kSignalForm);
    EXPECT_EQ(target, kTarget);
    EXPECT_EQ(application, kApplication);
    EXPECT_EQ(stale, kStaleTarget);
    EXPECT_EQ(panelWindow, kPanelWindow);
    tracking::SetPanelWindow(p(), kPanelWindow);
    p().context.TargetWindow = kStaleTarget;
  }
  void Announce(const std::string& caption) { desktop.window(signal).caption = caption; }
  void AddTargetChild(const std::string& className) { desktop.AddWindow(className, "", target); }
  void Down(const char* control, MouseButton button) {
    EventArgs args;
    args.button = button;
    ASSERT_TRUE(p().Fire(control, EventKind::MouseDown, args)) << control;
  }
  void Click(const char* control) { ASSERT_TRUE(p().Fire(control, EventKind::Click)) << control; }
  void Move(const char* control) { ASSERT_TRUE(p().Fire(control, EventKind::MouseMove)) << control; }
  Pastes TargetPastes() {
    Pastes out;
    for (const auto& paste : desktop.Pastes()) out.push_back({paste.window, paste.text.value_or("(nothing)")});
    return out;
  }
};

// What the panel keeps between clicks, read the way the next click shows it.

// The key the next "Tab" clicked without a move sends (the key stroked or passed over last).
V PendingKeyStroke(testing::PanelFixture& f) {
  const std::size_t before = f.KeyEvents().size();
  EXPECT_TRUE(f.p().Fire("Panel11", EventKind::Click));
  const V keys = f.KeyEvents();
  return V(keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end());
}
V Tapped(int vk, int scan) {
  const std::string code = std::to_string(vk) + "/" + std::to_string(scan);
  return {"down " + code, "up " + code};
}

// Whether a click on the latch (Panel44 Ctrl, Panel45 Shift) now holds its key down rather than
// letting go of it; a key it holds is let go of again.
bool LatchClickHolds(testing::PanelFixture& f, const char* latch, std::uint8_t key) {
  EXPECT_TRUE(f.p().Fire(latch, EventKind::Click)) << latch;
  const std::vector<std::uint8_t> down = f.desktop.KeysDown();
  const bool holds = std::find(down.begin(), down.end(), key) != down.end();
  if (holds) {
    EXPECT_TRUE(f.p().Fire(latch, EventKind::Click)) << latch;
  }
  return holds;
}
bool CtrlLatchClickHolds(testing::PanelFixture& f) { return LatchClickHolds(f, "Panel44", 0x11); }
// Shift goes with the stroke before (a right-button stroke, select line): the Shift latch's click
// then lets go of Shift instead of holding it.
bool ShiftLatchClickHolds(testing::PanelFixture& f) { return LatchClickHolds(f, "Panel45", 0x10); }

// Wubi code keys typed into the candidate box.
void TypeWubi(testing::PanelFixture& f, char key) {
  EventArgs args;
  args.key = &key;
  EXPECT_TRUE(f.p().Fire("Edit5", EventKind::KeyPress, args));
}
std::string WubiFirstListOf(char letter) {
  for (std::size_t i = 0; i < wubi::kWubiFirstLevelLetters.size(); ++i)
    if (wubi::kWubiFirstLevelLetters[i][0] == letter) return grid::WubiFirstFileName(wubi::kWubiFirstLevelChars[i]);
  return "";
}
// Two code keys typed: a key that is no code letter (the fallback list), then "a" (its list for "a");
// the next code letter picks a character. The lists are written first.
void TypeTwoWubiKeys(testing::PanelFixture& f) {
  V list;
  for (const char* letter : wubi::kWubiFirstLevelLetters) list.push_back(std::string(letter) + "字");
  for (const std::string& name : {std::string("wbxx.txt"), std::string("wbza.txt"), WubiFirstListOf('a')})
    f.WriteLines(name, list);
  TypeWubi(f, '1');
  TypeWubi(f, 'a');
  EXPECT_EQ(f.p().form["Label1"].Text(), "wbza.txt");
}
// Whether the code typed so far was forgotten: a code letter now starts a new code from its first
// list (else it picks a character of the list typed last, which the list's label still names).
bool WubiCodeForgotten(testing::PanelFixture& f) {
  TypeWubi(f, 'a');
  return f.p().form["Label1"].Text() == WubiFirstListOf('a');
}

struct SequenceCase {
  const char* name;
  std::function<void(OutputFixture&)> arrange;
  std::function<void(OutputFixture&)> act;
  Expect expected;
  std::function<void(OutputFixture&)> check;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;
constexpr auto M = MouseButton::Middle;

// One activation, one clipboard write, Ctrl+V, and the user's clipboard back once the paste is read.
const Expect kCommitToTarget = Expect().Act(kTarget).Put("中").Chord(0x56, 0x2F).Back();

std::vector<SequenceCase> Cases() {
  auto none = [](OutputFixture&) {};
  auto announce = [](const char* caption) {
    return [caption](OutputFixture& f) {
      f.Announce(caption);
      output::SetReadyText(f.p(), "中");
      output::SetPendingKey(f.p(), output::key::Enter, output::key::EnterScan);
    };
  };
  auto commit = [](OutputFixture& f) { f.Click("Panel2"); };
  auto untouched = [](WindowHandle target) {
    return [target](OutputFixture& f) {
      EXPECT_EQ(f.p().context.TargetWindow, target);
      EXPECT_EQ(output::ReadyText(f.p()), "中");
      EXPECT_EQ(f.desktop.Foreground(), 0);
      EXPECT_TRUE(f.desktop.Errors().empty());
      EXPECT_TRUE(f.p().outbox.Empty());  // nothing waits to follow
    };
  };
  auto phrase = [](const char* memo1, const char* caption) {
    return [memo1, caption](OutputFixture& f) {
      f.p().form["Memo1"].SetText(memo1);
      f.Announce(caption);
      grid::TakeControls(f.p());  // the lists the Wubi keys fill, as the start takes them
      TypeTwoWubiKeys(f);
    };
  };
  auto panelText = [](const char* text, int current) {
    return [text, current](OutputFixture& f) {
      f.p().form["Memo3"].SetText(text);
      f.p().form["ListBox1"].SetItems({"一", "二", "三"});
      f.p().form["ListBox1"].SetItemIndex(current);
    };
  };
  auto sentences = [](V items, int current) {
    return [items, current](OutputFixture& f) {
      EXPECT_EQ(f.p().form["ListBox1"].Items(), items);
      EXPECT_EQ(f.p().form["ListBox1"].ItemIndex(), current);
      EXPECT_EQ(f.p().form["Memo3"].Text(), "");
    };
  };
  // The pointer passed over the left arrow last.
  auto leftArrowPending = [](OutputFixture& f) { output::SetPendingKey(f.p(), output::key::Left, output::key::LeftScan); };
  // Keys asked of the target earlier that use the clipboard are still on their way.
  auto remoteCopyPending = [](OutputFixture& f) { f.TellClipboardAsked(); };
  auto pendingAfterwards = [](int value) {
    return [value](OutputFixture& f) { EXPECT_EQ(library::TargetClipboardPending(f.p()), value == 1); };
  };
  auto minimised = [](OutputFixture& f) { EXPECT_TRUE(f.desktop.window(kApplication).iconic); };
  auto notMinimised = [](OutputFixture& f) { EXPECT_FALSE(f.desktop.window(kApplication).iconic); };
  auto sentenceListWindow = [](OutputFixture& f) {
    f.desktop.AddControlWindow("ListBox1", "TListBox");
    f.p().form["Panel16"].SetVisible(true);
  };
  const WindowHandle T = kTarget, S = kStaleTarget;
  const Expect kSelectLine = Expect().Act(S).Tap(0x23, 0x4F).Down(0x10, 0x2A).Tap(0x24, 0x47).Up(0x10, 0x2A).Act(kPanelWindow);

  return {
      // --- CommitText: what the signal caption announces ---
      {"commit, nothing announced yet", announce("mipForm2"), commit, Expect(), untouched(S)},
      {"commit, empty caption", announce(""), commit, Expect(), untouched(S)},
      {"commit, caption no number", announce("Untitled - Notepad"), commit, Expect(), untouched(S)},
      {"commit, caption 0", announce("0"), commit, Expect(), untouched(0)},
      {"commit, caption -5", announce("-5"), commit, Expect(), untouched(-5)},
      {"commit, target without children", announce("260"), commit, kCommitToTarget,
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().context.TargetWindow, kTarget);
         EXPECT_EQ(f.desktop.Foreground(), kTarget);
         EXPECT_EQ(output::ReadyText(f.p()), "中");
         EXPECT_TRUE(f.p().outbox.Empty());
       }},
      // --- CommitText: list views and combo boxes get a Left/Right nudge first ---
      {"commit, list view child", [=](OutputFixture& f) { announce("260")(f), f.AddTargetChild("SysListView32"); }, commit,
       Expect().Act(T).Tap(0x25, 0x1C).Tap(0x27, 0x4D).Put("中").Chord(0x56, 0x2F).Back(), none},
      {"commit, combo box child", [=](OutputFixture& f) { announce("260")(f), f.AddTargetChild("ComboBox"); }, commit,
       Expect().Act(T).Tap(0x25, 0x1C).Tap(0x27, 0x4D).Put("中").Chord(0x56, 0x2F).Back(), none},
      {"commit, edit child", [=](OutputFixture& f) { announce("260")(f), f.AddTargetChild("Edit"); }, commit,
       kCommitToTarget, none},

      // --- PasteIntoTarget ---
      {"paste into target", [](OutputFixture& f) { grid::TakeControls(f.p()), TypeTwoWubiKeys(f); },
       [](OutputFixture& f) { f.Click("Panel1"); },
       Expect().Act(S).Down(0x11, 0x30).Tap(0x56, 0x30).Up(0x11, 0x30).Act(S),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().form["Edit3"].Text(), "0000010C...Bsendid");
         EXPECT_TRUE(WubiCodeForgotten(f));
       }},

      // --- DeliverPhrase: Backspace, then the phrase as any delivery goes ---
      {"phrase with marker", phrase("中国▲", "260"), [](OutputFixture& f) { f.Click("Panel22"); },
       Expect().Act(T).Put("中国").Tap(0x08, 0x0E).Chord(0x56, 0x2F).Back(),
       [](OutputFixture& f) {
         EXPECT_TRUE(library::SkipsNextClip(f.p()));
         EXPECT_TRUE(library::PanelUsesClipboard(f.p()));
         EXPECT_EQ(f.p().context.TargetWindow, kTarget);
         EXPECT_EQ(f.p().form["Edit3"].Text(), "00000104...Bsendid");
         EXPECT_TRUE(WubiCodeForgotten(f));
       }},
      {"phrase in the middle of the buffer", phrase("中▲国", "260"), [](OutputFixture& f) { f.Click("Panel13"); },
       Expect().Act(T).Put("中国").Tap(0x08, 0x0E).Chord(0x56, 0x2F).Back(), none},
      // Without a target nothing goes out, not even onto the clipboard: it stays the user's.
      {"phrase without marker loses its first byte", phrase("x中国", "mipForm2"),
       [](OutputFixture& f) { f.Click("Panel22"); }, Expect(),
       [](OutputFixture& f) {
         EXPECT_FALSE(library::SkipsNextClip(f.p()));
         EXPECT_FALSE(library::PanelUsesClipboard(f.p()));  // stopped before the end
         EXPECT_FALSE(WubiCodeForgotten(f));
       }},
      {"phrase, target 0", phrase("中国▲", "0"), [](OutputFixture& f) { f.Click("Panel22"); }, Expect(),
       [](OutputFixture& f) {
         EXPECT_FALSE(library::PanelUsesClipboard(f.p()));
         EXPECT_EQ(f.p().context.TargetWindow, 0);
         EXPECT_EQ(f.desktop.Foreground(), 0);
       }},
      {"phrase is the clipboard line", phrase("智能粘贴板▲", "260"), [](OutputFixture& f) { f.Click("Panel22"); },
       Expect(),
       [](OutputFixture& f) {
         EXPECT_FALSE(library::SkipsNextClip(f.p()));
         EXPECT_FALSE(library::PanelUsesClipboard(f.p()));
         EXPECT_EQ(f.p().context.TargetWindow, kStaleTarget);
       }},
      {"phrase is an area line", phrase("[--临时信息区--]▲", "260"), [](OutputFixture& f) { f.Click("Panel22"); },
       Expect(), [](OutputFixture& f) { EXPECT_EQ(f.p().context.TargetWindow, kStaleTarget); }},

      // --- SendPanelText: pastes into the current target without reading the signal caption ---
      {"send 6 bytes", panelText("中文字", 1), [](OutputFixture& f) { f.Click("Button11"); },
       Expect().Act(S).Put("中文字").Chord(0x56, 0x2F).Back(), sentences({"一", "二", "三"}, 1)},
      {"send 7 bytes", panelText("中文字a", 1), [](OutputFixture& f) { f.Click("Button11"); },
       Expect().Act(S).Put("中文字a").Chord(0x56, 0x2F).Back(), sentences({"一", "二", "中文字a", "三"}, 2)},
      {"send 7 bytes, no current line", panelText("中文字a", -1), [](OutputFixture& f) { f.Click("Button11"); },
       Expect().Act(S).Put("中文字a").Chord(0x56, 0x2F).Back(), sentences({"中文字a", "一", "二", "三"}, 0)},

      // --- The bars: Enter with the left button, Backspace with the others ---
      {"silver bar, left", none, [](OutputFixture& f) { f.Down("Panel61", L); },
       Expect().Act(S).Tap(0x0D, 0x1C).Act(S),
       [=](OutputFixture& f) {
         notMinimised(f);
         EXPECT_EQ(PendingKeyStroke(f), Tapped(0x0D, 0x1C));
       }},
      {"silver bar, middle", none, [](OutputFixture& f) { f.Down("Panel61", M); },
       Expect().Act(S).Tap(0x08, 0x0E).Act(S), notMinimised},
      {"green bar, left, minimises", none, [](OutputFixture& f) { f.Down("Panel62", L); },
       Expect().Act(S).Tap(0x0D, 0x1C).Act(S), minimised},
      {"green bar, right", none, [](OutputFixture& f) { f.Down("Panel62", R); },
       Expect().Act(S).Tap(0x08, 0x0E).Act(S), minimised},

      // --- Stroke keys: Shift with the right button only ---
      {"left arrow, right button", none, [](OutputFixture& f) { f.Down("Label24", R); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x25, 0x4B).Up(0x10, 0x2A),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().form["Panel45"].Background(), clSilver);  // the per-stroke flag is not the latch
         EXPECT_FALSE(ShiftLatchClickHolds(f));
       }},
      {"left arrow, left button, after the right button", none,
       [](OutputFixture& f) { f.Down("Label24", R), f.Down("Label2", L); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x25, 0x4B).Up(0x10, 0x2A).Act(S).Tap(0x25, 0x4B),
       [](OutputFixture& f) { EXPECT_TRUE(ShiftLatchClickHolds(f)); }},
      {"left arrow, middle button", none, [](OutputFixture& f) { f.Down("Label24", M); },
       Expect().Act(S).Tap(0x25, 0x4B), none},
      {"forward delete, right button", none, [](OutputFixture& f) { f.Down("Label19", R); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x2E, 0x53).Up(0x10, 0x2A).Act(S), none},
      {"forward delete, left button", none, [](OutputFixture& f) { f.Down("Label42", L); },
       Expect().Act(S).Tap(0x2E, 0x53).Act(S), none},
      {"forward delete, middle button", none, [](OutputFixture& f) { f.Down("Label19", M); },
       Expect().Act(S).Tap(0x2E, 0x53).Act(S), none},

      // --- " > .": Shift with the left button only ---
      {"shift-delete, left button", remoteCopyPending, [](OutputFixture& f) { f.Down("Label27", L); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x2E, 0x34).Up(0x10, 0x2A).Act(S), pendingAfterwards(0)},
      {"shift-delete, right button", none, [](OutputFixture& f) { f.Down("Label27", R); },
       Expect().Act(S).Tap(0x2E, 0x34).Act(S), none},
      {"shift-delete, middle button", none, [](OutputFixture& f) { f.Down("Label27", M); },
       Expect().Act(S).Tap(0x2E, 0x34).Act(S), none},

      // --- Chord keys ---
      // The capture keeps off until the target's copy has landed.
      {"cut", [=](OutputFixture& f) { remoteCopyPending(f), f.desktop.window(kStaleTarget).selection = "选中"; },
       [](OutputFixture& f) { f.Click("Label13"); }, Expect().Act(S).Chord(0x58, 0x2D).Copied("选中").Act(S),
       pendingAfterwards(0)},
      {"cut, the copy not there yet", none,
       [](OutputFixture& f) {
         f.Click("Label13");
         EXPECT_TRUE(library::TargetClipboardPending(f.p()));
         f.desktop.AdvanceClock(output::kRemoteCopyWaitMs);
         f.p().outbox.Pump();
       },
       Expect().Act(S).Chord(0x58, 0x2D).Act(S), pendingAfterwards(0)},
      // The clipboard is the target's to write: the copy key does not open it.
      {"copy", [](OutputFixture& f) { library::SetPanelUsesClipboard(f.p(), true); },
       [](OutputFixture& f) { f.Click("Label11"); }, Expect().Act(S).Chord(0x43, 0x2E),
       [](OutputFixture& f) {
         EXPECT_TRUE(library::TargetClipboardPending(f.p()));
         EXPECT_FALSE(library::PanelUsesClipboard(f.p()));
         EXPECT_FALSE(f.p().form["Timer2"].Enabled());
       }},
      {"paste", remoteCopyPending, [](OutputFixture& f) { f.Down("Label12", R); },
       Expect().Act(S).Chord(0x56, 0x2F).Act(S), pendingAfterwards(0)},
      {"repeat", none, [](OutputFixture& f) { f.Down("Label33", L); }, Expect().Act(S).Chord(0x56, 0x2F).Act(S), none},
      {"undo, upper row: Page Down, then Ctrl+Z", remoteCopyPending,
       [](OutputFixture& f) { f.Down("Label35", R), f.Click("Label35"); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x22, 0x51).Up(0x10, 0x2A).Act(S).Chord(0x5A, 0x2C).Act(S),
       pendingAfterwards(0)},
      {"undo, block", none, [](OutputFixture& f) { f.Click("Label26"); }, Expect().Act(S).Chord(0x5A, 0x2C).Act(S), none},

      // --- Pending-key keys: the key the pointer passed over last ---
      {"backspace star", none, [](OutputFixture& f) { f.Move("Label9"), f.Click("Label9"); },
       Expect().Act(S).Tap(0x08, 0x0E), none},
      {"tab after a right-button stroke", none,
       [](OutputFixture& f) { f.Down("Label24", R), f.Move("Panel11"), f.Click("Panel11"); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x25, 0x4B).Up(0x10, 0x2A).Act(S).Tap(0x09, 0x0F), none},
      {"tab clicked without a move sends the pending key", leftArrowPending,
       [](OutputFixture& f) { f.Click("Panel11"); }, Expect().Act(S).Tap(0x25, 0x4B), none},

      // --- Select line, and select line then cut; the panel is active again afterwards ---
      {"select line", none, [](OutputFixture& f) { f.Down("Panel12", R); }, kSelectLine,
       [](OutputFixture& f) {
         EXPECT_EQ(f.desktop.Foreground(), kPanelWindow);
         EXPECT_EQ(PendingKeyStroke(f), Tapped(0x24, 0x47));
         EXPECT_FALSE(ShiftLatchClickHolds(f));
       }},
      {"select line and cut", [](OutputFixture& f) { f.desktop.window(kStaleTarget).selection = "一行"; },
       [](OutputFixture& f) { f.Down("Label25", L), f.Click("Label25"); },
       Expect(kSelectLine).Act(S).Chord(0x58, 0x2D).Copied("一行").Act(S),
       [](OutputFixture& f) { EXPECT_EQ(f.desktop.Foreground(), kStaleTarget); }},

      // --- Latches: the key stays down until the second click ---
      {"ctrl latch twice", none,
       [](OutputFixture& f) {
         f.Down("Panel44", L), f.Click("Panel44");
         EXPECT_EQ(f.p().form["Panel44"].Background(), clWhite);
         EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{0x11});
         f.Down("Panel44", L), f.Click("Panel44");
       },
       Expect().Act(S).Down(0x11, 0x38).Act(S).Up(0x11, 0x38),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().form["Panel44"].Background(), clSilver);
         EXPECT_TRUE(CtrlLatchClickHolds(f));
       }},
      {"shift latch twice keeps the pending scan code", leftArrowPending,
       [](OutputFixture& f) {
         f.Click("Panel45");
         EXPECT_EQ(f.p().form["Panel45"].Background(), clWhite);
         EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{0x10});
         f.Click("Panel45");
       },
       Expect().Act(S).Down(0x10, 0x4B).Act(S).Up(0x10, 0x4B),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().form["Panel45"].Background(), clSilver);
         EXPECT_EQ(PendingKeyStroke(f), Tapped(0x10, 0x4B));
         EXPECT_TRUE(ShiftLatchClickHolds(f));
       }},
      {"right arrow then shift latch releases Shift", none,
       [](OutputFixture& f) { f.Down("Label10", R), f.Click("Panel45"); },
       Expect().Act(S).Down(0x10, 0x2A).Tap(0x27, 0x4D).Up(0x10, 0x2A).Act(S).Up(0x10, 0x4D),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().form["Panel45"].Background(), clSilver);
         EXPECT_TRUE(ShiftLatchClickHolds(f));
       }},

      // --- The editing block's background: the right button makes the sentence list the target ---
      {"block background, right button", sentenceListWindow, [](OutputFixture& f) { f.Down("Panel10", R); }, Expect(),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().context.TargetWindow, f.desktop.FormWindow("ListBox1"));
         EXPECT_NE(f.p().context.TargetWindow, 0);
         EXPECT_FALSE(f.p().form["Panel16"].Visible());
       }},
      {"block background, left button", sentenceListWindow, [](OutputFixture& f) { f.Down("Panel10", L); }, Expect(),
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().context.TargetWindow, kStaleTarget);
         EXPECT_TRUE(f.p().form["Panel16"].Visible());
       }},
  };
}

class OutputSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(OutputSequence, LeavesWhatItShould) {
  const SequenceCase& c = GetParam();
  const Expect& e = c.expected;
  OutputFixture f;
  c.arrange(f);
  f.desktop.ClearLog();
  ASSERT_EQ(f.KeyEvents(), V{});  // the arrangement sends nothing
  const std::uint32_t sequence = f.desktop.ClipboardSequence();
  c.act(f);
  EXPECT_EQ(f.Activations(), e.activations);
  EXPECT_EQ(f.KeyEvents(), e.keys);
  EXPECT_EQ(f.KeyWindows(), e.keyWindows);
  EXPECT_EQ(f.desktop.ClipboardSequence() - sequence, e.clipboardSteps);
  EXPECT_EQ(f.desktop.ClipboardText(), e.clip);
  EXPECT_EQ(f.TargetPastes(), e.pastes);
  EXPECT_FALSE(f.desktop.ClipboardOpen());
  if (c.check) c.check(f);
}

std::string CaseName(const ::testing::TestParamInfo<SequenceCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Output, OutputSequence, ::testing::ValuesIn(Cases()), CaseName);

// What follows a commit: in Wubi mode the Wubi grid starts again at its first level (the captions of
// its top level, no tips, no keys typed), in pinyin mode the grid stays as it is; once the target
// has read the text the phrase grid is filtered on the character entered last. Nothing follows a
// commit that announced no target.
TEST(Output, ACommitRestartsTheWubiLevelAndThenRefilters) {
  struct Case {
    const char* name;
    bool wubi;
    bool announced;
  };
  const Case cases[] = {
      {"Wubi", true, true}, {"pinyin", false, true}, {"Wubi, nothing announced", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PanelFixture f;
    f.WriteUserFiles();
    f.Start();
    ASSERT_TRUE(f.desktop.Errors().empty());
    const WindowHandle notepad = f.AnnounceNotepad();
    if (!c.announced) f.desktop.window(f.desktop.FormWindow("mipForm2")).caption = "mipForm2";
    if (c.wubi) ASSERT_TRUE(f.p().Fire("Panel15", EventKind::Click));
    ASSERT_EQ(f.p().WubiMode(), c.wubi);
    const std::string switchCaption = f.p().form["Panel15"].Text();
    // The grid some way into a Wubi code.
    TypeTwoWubiKeys(f);
    f.p().form["l1"].SetText("x乱");
    f.p().form["tip0"].SetText("乱");
    V before = f.KeyCaptions();
    library::Phrases(f.p())->query2.SetPrefix("爱");
    library::SetLastCharacter(f.p(), "中");
    output::SetReadyText(f.p(), "中");
    f.desktop.DeferPasteReads(true);

    ASSERT_TRUE(f.p().Fire("Panel2", EventKind::Click));
    const bool restarted = c.wubi && c.announced;
    EXPECT_EQ(f.KeyCaptions(), restarted ? V(grid::kWubiKeyCaptions.begin(), grid::kWubiKeyCaptions.end()) : before);
    EXPECT_EQ(f.p().form["tip0"].Text(), restarted ? "" : "乱");
    EXPECT_EQ(f.p().WubiMode(), c.wubi);
    EXPECT_EQ(f.p().form["Panel15"].Text(), switchCaption);
    EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), "爱");  // not before the target has read

    f.desktop.ReadPendingPaste();
    f.p().outbox.Pump();
    EXPECT_EQ(f.Pasted(), c.announced ? V{"中"} : V{});
    if (c.announced) EXPECT_EQ(f.desktop.Pastes()[0].window, notepad);
    EXPECT_EQ(library::Phrases(f.p())->query2.Prefix(), c.announced ? "中" : "爱");
    EXPECT_TRUE(f.p().outbox.Empty());
    // Nothing on the way forgot the code: only the restart did.
    EXPECT_EQ(WubiCodeForgotten(f), restarted);
  }
}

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
    SCOPED_TRACE(stroke.control);
    OutputFixture f;
    f.desktop.ClearLog();
    f.Down(stroke.control, R);
    const Expect e = Expect().Act(kStaleTarget).Down(0x10, 0x2A).Tap(stroke.vk, stroke.scan).Up(0x10, 0x2A);
    EXPECT_EQ(f.Activations(), e.activations);
    EXPECT_EQ(f.KeyEvents(), e.keys);
    EXPECT_EQ(f.KeyWindows(), e.keyWindows);
    EXPECT_EQ(PendingKeyStroke(f), Tapped(stroke.vk, stroke.scan));
  }
}

// The system refuses synthesized input (a target of higher integrity): the trace line says so, once
// per refused run, instead of the text vanishing; accepted input says nothing.
TEST(Output, RefusedKeysAreReportedOnTheTraceLineOnce) {
  for (const bool refused : {false, true}) {
    OutputFixture f;
    f.p().form["Edit3"].SetText("bbq.txt不存在");
    f.desktop.RefuseKeys(refused);
    f.Announce(std::to_string(kTarget));
    output::SetReadyText(f.p(), "中");
    f.Click("Panel2");
    f.Down("Panel61", R);
    EXPECT_EQ(f.p().form["Edit3"].Text(), refused ? std::string("bbq.txt不存在") + output::kInputRefusedMessage
                                             : std::string("bbq.txt不存在"))
        << "refused " << refused;
  }
}

bool TraceEndsWith(Panel& panel, const std::string& tail) {
  const std::string& trace = panel.form["Edit3"].Text();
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
      {"commit", [](OutputFixture& f) { output::SetReadyText(f.p(), "中"); }, "Panel2", "中",
       [](OutputFixture& f) { EXPECT_EQ(output::ReadyText(f.p()), "中"); }},
      {"phrase: no Backspace either, the character entered stays", [](OutputFixture& f) { f.p().form["Memo1"].SetText("中国▲"); },
       "Panel22", "中国", [](OutputFixture& f) { EXPECT_FALSE(library::SkipsNextClip(f.p())); }},
      {"send key",
       [](OutputFixture& f) {
         f.p().form["Memo3"].SetText("中文字a");
         f.p().form["ListBox1"].SetItems({"一", "二", "三"});
         f.p().context.TargetWindow = kTarget;
       },
       "Button11", "中文字a",
       [](OutputFixture& f) {
         EXPECT_EQ(f.p().form["Memo3"].Text(), "中文字a");
         EXPECT_EQ(f.p().form["ListBox1"].Items(), (V{"一", "二", "三"}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputFixture f;
    f.Announce("260");
    c.arrange(f);
    f.desktop.HoldClipboard(true);
    f.Click(c.control);
    // Asked again at later pumps while the clipboard stays held, then given up.
    EXPECT_FALSE(f.p().outbox.Empty());
    EXPECT_FALSE(TraceEndsWith(f.p(), output::kClipboardWriteFailedMessage));
    f.desktop.AdvanceClock(output::kClipboardOpenWaitMs);
    f.p().outbox.Pump();
    EXPECT_TRUE(f.desktop.Pastes().empty());
    EXPECT_EQ(f.KeyEvents(), V{});
    EXPECT_TRUE(TraceEndsWith(f.p(), output::kClipboardWriteFailedMessage)) << f.p().form["Edit3"].Text();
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
  output::SetReadyText(f.p(), "中");
  f.desktop.HoldClipboard(true);
  f.Click("Panel2");
  output::SetReadyText(f.p(), "文");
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
    f.desktop.window(kStaleTarget).selection = "选中的字";
    f.TellClipboardAsked();
    ASSERT_TRUE(library::TargetClipboardPending(f.p()));
    c.act(f);
    EXPECT_EQ(f.KeyEvents(), c.keys);
    EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
    EXPECT_EQ(f.desktop.ClipboardText(), "选中的字");
    EXPECT_FALSE(library::TargetClipboardPending(f.p()));
  }
}

// A started panel typing into notepad.
struct StartedFixture : testing::PanelFixture {
  WindowHandle notepad = 0;
  StartedFixture() {
    WriteUserFiles();
    Start();
    EXPECT_TRUE(desktop.Errors().empty());
    notepad = TakeUpNotepad();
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
         EXPECT_EQ(f.p().form["Panel44"].Background(), clSilver);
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
      f.files().Write(shell::kInstalledProgram, "exe");
      c.act(f);
      EXPECT_EQ(f.desktop.KeysDown(), c.downBefore);
      if (sessionEnd)
        shell::EndSession(f.p());
      else
        shell::FormClose(f.p());
      EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
      EXPECT_EQ(f.p().form["Panel44"].Background(), clSilver);
      EXPECT_EQ(f.p().form["Panel45"].Background(), clSilver);
      // Nothing queued before the close is sent after it.
      f.desktop.CompleteForegroundSwitch();
      f.desktop.AdvanceClock(output::kPasteReadWaitMs);
      f.Fire("OutboxTimer", EventKind::Timer);
      EXPECT_TRUE(f.desktop.Pastes().empty());
      EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
      // Both latches are released, not only shown so: the next click on each holds its key.
      EXPECT_TRUE(CtrlLatchClickHolds(f));
      EXPECT_TRUE(ShiftLatchClickHolds(f));
    }
  }
}

// Every press carries the extended-key bit and so does every release, so that the system lets go
// of the very key that went down (an extended Ctrl is the right Ctrl: a release without the bit
// would leave it held). Through a commit, strokes with Shift, chords, the latches and the close.
TEST(Output, EveryPressAndReleaseCarriesTheExtendedBitAndNoKeyStaysDown) {
  struct Case {
    const char* name;
    std::function<void(OutputFixture&)> act;
  };
  const std::vector<Case> cases = {
      {"commit", [](OutputFixture& f) { output::SetReadyText(f.p(), "中"), f.Click("Panel2"); }},
      {"right-button arrow", [](OutputFixture& f) { f.Down("Label24", R); }},
      {"forward delete with Shift", [](OutputFixture& f) { f.Down("Label19", R); }},
      {"undo chord", [](OutputFixture& f) { f.Click("Label26"); }},
      {"select line", [](OutputFixture& f) { f.Down("Panel12", L); }},
      {"ctrl latch twice", [](OutputFixture& f) { f.Down("Panel44", L), f.Click("Panel44"), f.Down("Panel44", L), f.Click("Panel44"); }},
      {"shift latch twice", [](OutputFixture& f) { f.Click("Panel45"), f.Click("Panel45"); }},
      {"both latches held at the close",
       [](OutputFixture& f) { f.Down("Panel44", L), f.Click("Panel44"), f.Click("Panel45"), shell::EndSession(f.p()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputFixture f;
    f.Announce("260");
    c.act(f);
    f.p().outbox.Pump();
    ASSERT_FALSE(f.desktop.KeyEvents().empty());
    for (const auto& event : f.desktop.KeyEvents())
      EXPECT_TRUE(event.extended) << (event.down ? "down " : "up ") << int(event.virtualKey);
    EXPECT_EQ(f.desktop.KeysDown(), std::vector<std::uint8_t>{});
  }
}

// What a delivery put into the target is told to those who follow it once, when it is in and its
// keys are up again: a follower that sends keys or asks the user never does so under a held Ctrl+V.
TEST(Output, WhatWentInIsToldOnceWithTheTextInAndNoKeyDown) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "pasted");
    OutputFixture f;
    f.Announce("260");
    output::SetDirectTyping(f.p(), typed);
    struct Told {
      std::string text;
      std::size_t inTarget;
      std::vector<std::uint8_t> keysDown;
    };
    std::vector<Told> told;
    output::Follow(f.p(), [&](Panel&, const output::WentOut& wentOut) {
      if (wentOut.what != output::WentOut::What::Text) return;
      told.push_back({wentOut.text, f.desktop.Pastes().size() + f.desktop.TypedTexts().size(), f.desktop.KeysDown()});
    });
    output::SetReadyText(f.p(), "中");
    f.Click("Panel2");
    f.p().outbox.Pump();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, "中");
    EXPECT_EQ(told[0].inTarget, 1u);
    EXPECT_EQ(told[0].keysDown, std::vector<std::uint8_t>{});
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
  EXPECT_EQ(f.p().outbox.Waiting(), 0u);  // the copy given back waits on its own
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

// The timer that pumps the output queue runs only while something waits there: off when idle, on
// while a paste waits for the target's read or the user's copy waits to come back, off again after.
TEST(Output, TheQueuesTimerRunsOnlyWhileSomethingWaits) {
  StartedFixture f;
  const Control& timer = f.p().form["OutboxTimer"];
  EXPECT_FALSE(timer.Enabled());
  f.Key(5);  // read at once: nothing is left waiting
  EXPECT_FALSE(timer.Enabled());
  f.desktop.DeferPasteReads(true);
  f.Key(11);
  EXPECT_TRUE(timer.Enabled());
  f.Key(20);  // its write waits for the read before
  EXPECT_TRUE(timer.Enabled());
  while (f.desktop.ReadPendingPaste()) f.Fire("OutboxTimer", EventKind::Timer);
  f.desktop.AdvanceClock(output::kAfterPasteWaitMs);
  f.Fire("OutboxTimer", EventKind::Timer);
  EXPECT_TRUE(f.p().outbox.Empty());
  EXPECT_FALSE(timer.Enabled());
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
  EXPECT_EQ(f.p().outbox.Waiting(), 0u);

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
  const V before = f.KeyEvents();
  EXPECT_EQ(std::count(before.begin(), before.end(), "down 86/47"), 1);
  EXPECT_EQ(std::count(before.begin(), before.end(), "down 13/28"), 0);
  EXPECT_EQ(std::count(before.begin(), before.end(), "down 37/75"), 0);
  f.desktop.ReadPendingPaste();             // the target reads the first paste: the second goes out
  f.Fire("OutboxTimer", EventKind::Timer);
  f.desktop.ReadPendingPaste();             // and once it is read, the keys clicked meanwhile
  f.Fire("OutboxTimer", EventKind::Timer);
  const V after = f.KeyEvents();
  const V tail(after.end() - 8, after.end());
  EXPECT_EQ(tail, (V{"down 17/29", "down 86/47", "up 86/47", "up 17/29", "down 13/28", "up 13/28", "down 37/75",
                     "up 37/75"}));
  EXPECT_EQ(f.Pasted(), (V{StartedFixture::CharacterOf(5), StartedFixture::CharacterOf(11)}));
  EXPECT_TRUE(f.p().outbox.Empty());
}

TEST(Output, MemoDoubleClickClearsTheTextWindow) {
  OutputFixture f;
  for (const char* memo : {"Memo3", "Memo1"}) {
    f.p().form["Memo3"].SetText("abc");
    ASSERT_TRUE(f.p().Fire(memo, EventKind::DblClick));
    EXPECT_EQ(f.p().form["Memo3"].Text(), "") << memo;
  }
}

}  // namespace
}  // namespace ziziz
