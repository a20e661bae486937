#include "output/commit.h"

#include <cstdio>
#include <utility>

#include "layout/layout.h"
#include "layout/roles.h"
#include "output/editing_keys.h"
#include "output/state.h"
#include "output/steps.h"
#include "output/traditional.h"
#include "output/went_out.h"
#include "text/gbk.h"
#include "tracking/mailboxes.h"
#include "tracking/state.h"

namespace ziziz::output {
namespace {

std::string Hex8(WindowHandle handle) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(handle)));
  return buffer;
}

// A key event for the target, queued. `tail` false: the key leaves the 繁 tail and prediction's
// words as they are (the caret nudge of a commit, which comes back to where it was).
void SendKey(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, bool down, bool tail = true) {
  panel.outbox.Post([&panel, virtualKey, scanCode, down, tail, target = panel.context.TargetWindow] {
    const bool ctrl = panel.outbox.HeldKeys().count(key::Ctrl) > 0;
    if (!SendKeyEvents(panel, {{virtualKey, scanCode, down}})) return StepResult::Done;
    if (down) {
      if (virtualKey == key::V && ctrl) panel.outbox.SetPasteSent(true);
      if (tail && virtualKey != key::Ctrl && virtualKey != key::Shift) {
        // Any key but a delivery's own paste (a Backspace takes a character off, anything else ends
        // the words before it).
        WentOut key;
        key.what = WentOut::What::Key;
        key.window = target;
        key.virtualKey = virtualKey;
        key.ctrl = ctrl;
        Tell(panel, std::move(key));
      }
    }
    return StepResult::Done;
  });
}

}  // namespace

void TraceOnce(Panel& panel, const std::string& message) {
  const std::string& trace = panel[role::kTraceLine].Text();
  if (trace.size() < message.size() || trace.compare(trace.size() - message.size(), message.size(), message) != 0)
    panel.Trace(message);
}

bool SendKeyEvents(Panel& panel, const std::vector<KeyEvent>& events) {
  auto& held = panel.outbox.HeldKeys();
  for (const KeyEvent& event : events) {
    const std::uint32_t flags =
        event.down ? win::KEYEVENTF_EXTENDEDKEY : win::KEYEVENTF_KEYUP | win::KEYEVENTF_EXTENDEDKEY;
    if (!panel.desktop.keys.SendKeyEvent(event.virtualKey, event.scanCode, flags)) {
      // What the queue holds down stays on its record: the close lets go of it.
      TraceOnce(panel, kInputRefusedMessage);
      return false;
    }
    if (event.down)
      held[event.virtualKey] = event.scanCode;
    else
      held.erase(event.virtualKey);
  }
  return true;
}

void AfterPasteRead(Panel& panel, std::function<void()> action) {
  panel.outbox.Post([&panel, action = std::move(action), wait = WaitClock{}]() mutable {
    if (!panel.desktop.clipboard.TextTaken() && !wait.Over(panel, kAfterPasteWaitMs)) return StepResult::Wait;
    action();
    return StepResult::Done;
  });
}

void Press(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) { SendKey(panel, virtualKey, scanCode, true); }

void Release(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) { SendKey(panel, virtualKey, scanCode, false); }

void Tap(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  Press(panel, virtualKey, scanCode);
  Release(panel, virtualKey, scanCode);
}

void ActivateWindow(Panel& panel, WindowHandle window) {
  panel.outbox.Post([&panel, window, asked = false, wait = WaitClock{}]() mutable {
    if (!asked) {
      panel.desktop.activation.SetActiveWindow(window);
      panel.desktop.activation.SetForegroundWindow(window);
      asked = true;
    }
    // Keys sent before the switch lands would reach the window that is leaving: wait for it, bounded.
    const bool landed = panel.desktop.activation.ForegroundReached(window);
    return landed || wait.Over(panel, kForegroundWaitMs) ? StepResult::Done : StepResult::Wait;
  });
}

void ActivateTarget(Panel& panel) { ActivateWindow(panel, panel.context.TargetWindow); }

void ReleaseHeldKeys(Panel& panel) {
  panel.outbox.Drop();
  LetGoOfHeldKeys(panel);
}

void LetGoOfHeldKeys(Panel& panel) {
  auto& held = panel.outbox.HeldKeys();
  for (const auto& [virtualKey, scanCode] : held)
    panel.desktop.keys.SendKeyEvent(virtualKey, scanCode, win::KEYEVENTF_KEYUP | win::KEYEVENTF_EXTENDEDKEY);
  held.clear();
  // A latch may show white with its key already up (a chord or a Shift stroke let go of it) and
  // ShiftWithKey may be 1 with no Shift down (a right-button stroke): both end released.
  State& state = StateOf(panel);
  state.CtrlLatched = 0;
  state.ShiftWithKey = 0;
  panel[role::kCtrlLatchKey].SetBackground(clSilver);
  panel[role::kShiftLatchKey].SetBackground(clSilver);
}

void SendKeyStroke(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, bool withShift) {
  State& state = StateOf(panel);
  state.PendingVirtualKey = virtualKey;
  state.PendingScanCode = scanCode;
  state.ShiftWithKey = withShift ? 1 : 0;
  ActivateTarget(panel);
  if (state.ShiftWithKey == 1) Press(panel, key::Shift, key::ShiftScan);
  Tap(panel, virtualKey, scanCode);
  if (state.ShiftWithKey == 1) Release(panel, key::Shift, key::ShiftScan);
}

void SendCtrlChord(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  Press(panel, key::Ctrl, key::CtrlScan);
  Tap(panel, virtualKey, scanCode);
  Release(panel, key::Ctrl, key::CtrlScan);
}

bool DeliversToTarget(Panel& panel) { return StateOf(panel).DeliverToTarget; }

void SetDeliverToTarget(Panel& panel, bool on) {
  StateOf(panel).DeliverToTarget = on;
  panel[role::kCommitSwitch].SetChecked(on);
}

void SetReadyText(Panel& panel, const std::string& text) { StateOf(panel).ReadyText = text; }

const std::string& ReadyText(Panel& panel) { return StateOf(panel).ReadyText; }

void CommitText(Panel& panel, const std::string& text) {
  SetReadyText(panel, text);
  if (!Deliver(panel, {text})) return;
  // Those who follow a commit: the Wubi grid starts again at its first level, the phrase grids are
  // filtered once the target has read the text.
  WentOut committed;
  committed.what = WentOut::What::Committed;
  committed.window = panel.context.TargetWindow;
  committed.text = text;
  Tell(panel, std::move(committed));
}

std::string TargetTraceLine(WindowHandle target) { return Hex8(target) + "...Bsendid"; }

void PasteIntoTarget(Panel& panel) {
  WentOut pasted;
  pasted.what = WentOut::What::Pasted;
  pasted.window = panel.context.TargetWindow;
  Tell(panel, std::move(pasted));
  panel[role::kTraceLine].SetText(TargetTraceLine(panel.context.TargetWindow));
  // What the user copied, not a delivery of the panel's.
  PostGiveBack(panel);
  ActivateTarget(panel);
  Press(panel, key::Ctrl, key::CtrlPasteScan);
  Tap(panel, key::V, key::VPasteScan);
  Release(panel, key::Ctrl, key::CtrlPasteScan);
  ActivateTarget(panel);
}

void EnterOrBackspaceBar(Panel& panel, MouseButton button, bool minimise) {
  State& state = StateOf(panel);
  if (button == MouseButton::Left) {
    state.PendingVirtualKey = key::Enter;
    state.PendingScanCode = key::EnterScan;
  } else {
    state.PendingVirtualKey = key::Backspace;
    state.PendingScanCode = key::BackspaceScan;
  }
  ActivateTarget(panel);
  Tap(panel, static_cast<std::uint8_t>(state.PendingVirtualKey), state.PendingScanCode);
  ActivateTarget(panel);
  if (minimise) {
    const WindowHandle application = panel.ApplicationWindow();
    // After the key has gone out to the target.
    panel.outbox.Post([&panel, application] {
      panel.desktop.activation.ShowWindow(application, win::SW_SHOWMINIMIZED);
      return StepResult::Done;
    });
  }
}

void ClearTextWindow(Panel& panel) { panel[role::kTextWindow].SetText(""); }

void RegisterOutputHandlers(HandlerTable& table) {
  table.Add("Panel2Click", "output::CommitText", [](Panel& panel, Control&, EventArgs&) {
    const std::string text = ReadyText(panel);
    CommitText(panel, text);
  });
  // The view has ticked or cleared the box when the click comes.
  table.Add("CheckBox2Click", "output::SetDeliverToTarget",
            [](Panel& panel, Control& box, EventArgs&) { SetDeliverToTarget(panel, box.Checked()); });
  table.Add("Panel1Click", "output::PasteIntoTarget", [](Panel& panel, Control&, EventArgs&) { PasteIntoTarget(panel); });
  table.Add("Panel61MouseDown", "output::EnterOrBackspaceBar",
            [](Panel& panel, Control&, EventArgs& args) { EnterOrBackspaceBar(panel, args.button, false); });
  table.Add("Panel62MouseDown", "output::EnterOrBackspaceBar",
            [](Panel& panel, Control&, EventArgs& args) { EnterOrBackspaceBar(panel, args.button, true); });
  table.Add("Memo1DblClick", "output::ClearTextWindow", [](Panel& panel, Control&, EventArgs&) { ClearTextWindow(panel); });
  table.Add("Panel66Click", "output::SetDirectTyping",
            [](Panel& panel, Control&, EventArgs&) { SetDirectTyping(panel, !DirectTypingOn(panel)); });
  table.Add("Direct1Click", "output::SetDirectTyping",
            [](Panel& panel, Control&, EventArgs&) { SetDirectTyping(panel, !DirectTypingOn(panel)); });
  table.Add("OutboxTimerTimer", "Outbox::Pump", [](Panel& panel, Control&, EventArgs&) { panel.outbox.Pump(); });
  RegisterEditingKeyHandlers(table);
  RegisterTraditionalHandlers(table);
}

}  // namespace ziziz::output
