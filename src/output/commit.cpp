#include "output/commit.h"

#include <cstdio>

#include "layout/layout.h"
#include "layout/roles.h"
#include "output/editing_keys.h"
#include "output/state.h"
#include "output/traditional.h"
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

}  // namespace

namespace {

// A key event the system refused: the text or key did not arrive, and the trace line says so, once
// for a run of refused events.
void TraceOnce(Panel& panel, const std::string& message) {
  const std::string& trace = panel[role::kTraceLine].Text();
  if (trace.size() < message.size() || trace.compare(trace.size() - message.size(), message.size(), message) != 0)
    panel.Trace(message);
}

// How long a queued step has waited for something, counted from the first time it had to.
class WaitClock {
 public:
  // True once the step has waited `limitMs` or longer.
  bool Over(Panel& panel, std::int64_t limitMs) {
    const std::int64_t now = panel.desktop.app.NowMs();
    if (since_ < 0) since_ = now;
    return now - since_ >= limitMs;
  }

 private:
  std::int64_t since_ = -1;
};

// A key event for the target. `tail` false: the key leaves the 繁 tail as it is (the caret nudge
// of a commit, which comes back to where it was).
// Tells prediction what went out: the paste of the delivery the clipboard holds, or another key
// (Ctrl and Shift alone change nothing).
void TellWentOut(Panel& panel, WindowHandle target, std::uint8_t virtualKey, bool ctrlDown) {
  const State& state = StateOf(panel);
  if (!state.WentOut || virtualKey == key::Ctrl || virtualKey == key::Shift) return;
  if (virtualKey == key::V && ctrlDown) {
    if (state.TextOnClipboard && panel.desktop.clipboard.OwnedByPanel())
      state.WentOut(panel, target, &*state.TextOnClipboard, state.TextReplacesLast, virtualKey);
    return;
  }
  state.WentOut(panel, target, nullptr, false, virtualKey);
}

void SendKey(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags, bool tail = true) {
  panel.outbox.Post([&panel, virtualKey, scanCode, flags, tail, target = panel.context.TargetWindow] {
    if (!panel.desktop.keys.SendKeyEvent(virtualKey, scanCode, flags)) {
      TraceOnce(panel, kInputRefusedMessage);
      return StepResult::Done;
    }
    auto& held = panel.outbox.HeldKeys();
    if (flags & win::KEYEVENTF_KEYUP) {
      held.erase(virtualKey);
    } else {
      const bool ctrl = held.count(key::Ctrl) > 0;
      held[virtualKey] = scanCode;
      if (virtualKey == key::V && ctrl) panel.outbox.SetPasteSent(true);
      if (tail) {
        KeyWentOut(panel, target, virtualKey, ctrl);
        TellWentOut(panel, target, virtualKey, ctrl);
      }
    }
    return StepResult::Done;
  });
}

// Queues a clipboard write of the text `text()` gives as the write happens.
void PostClipboardWrite(Panel& panel, bool empty, std::function<std::string()> text) {
  panel.outbox.Post([&panel, text = std::move(text), empty, read = WaitClock{}, open = WaitClock{}]() mutable {
    ClipboardService& clipboard = panel.desktop.clipboard;
    if (panel.outbox.PasteSent() && !clipboard.TextTaken() && !read.Over(panel, kPasteReadWaitMs))
      return StepResult::Wait;
    if (!clipboard.Open()) {
      // The target may hold the clipboard while it pastes the text before: ask again at later
      // pumps, the UI going on meanwhile, and give up only when it stays held.
      if (!open.Over(panel, kClipboardOpenWaitMs)) return StepResult::Wait;
      TraceOnce(panel, kClipboardWriteFailedMessage);
      return StepResult::Abandon;
    }
    if (empty) clipboard.Empty();
    clipboard.SetText(text());
    clipboard.Close();
    panel.outbox.SetPasteSent(false);
    return StepResult::Done;
  });
}

}  // namespace

void PutOnClipboard(Panel& panel, const std::string& text, bool empty) {
  PostClipboardWrite(panel, empty, [&panel, text] {
    ClipboardHoldsOther(panel);
    StateOf(panel).TextOnClipboard.reset();
    return text;
  });
}

void PutDeliveryOnClipboard(Panel& panel, const std::string& text, bool empty, Delivery delivery) {
  PostClipboardWrite(panel, empty, [&panel, text, delivery, target = panel.context.TargetWindow] {
    State& state = StateOf(panel);
    state.TextOnClipboard = text;
    state.TextReplacesLast = delivery == Delivery::ReplacesLast;
    return ClipboardHoldsDelivery(panel, target, text, delivery);
  });
}

void AfterPasteRead(Panel& panel, std::function<void()> action) {
  panel.outbox.Post([&panel, action = std::move(action), wait = WaitClock{}]() mutable {
    if (!panel.desktop.clipboard.TextTaken() && !wait.Over(panel, kAfterPasteWaitMs)) return StepResult::Wait;
    action();
    return StepResult::Done;
  });
}

void Press(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  SendKey(panel, virtualKey, scanCode, win::KEYEVENTF_EXTENDEDKEY);
}

void Release(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  SendKey(panel, virtualKey, scanCode, win::KEYEVENTF_KEYUP | win::KEYEVENTF_EXTENDEDKEY);
}

void Tap(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  Press(panel, virtualKey, scanCode);
  Release(panel, virtualKey, scanCode);
}

void ActivateWindow(Panel& panel, WindowHandle window) {
  panel.outbox.Post([&panel, window] {
    panel.desktop.activation.SetActiveWindow(window);
    panel.desktop.activation.SetForegroundWindow(window);
    return StepResult::Done;
  });
  // Keys sent before the switch lands would reach the window that is leaving: wait for it, bounded.
  panel.outbox.Post([&panel, window, wait = WaitClock{}]() mutable {
    const bool landed = panel.desktop.activation.ForegroundReached(window);
    return landed || wait.Over(panel, kForegroundWaitMs) ? StepResult::Done : StepResult::Wait;
  });
}

void ActivateTarget(Panel& panel) { ActivateWindow(panel, panel.context.TargetWindow); }

void ReleaseHeldKeys(Panel& panel) {
  panel.outbox.Drop();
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

void CommitText(Panel& panel) {
  auto& windows = panel.desktop.windows;
  const std::optional<WindowHandle> announced = tracking::MailboxesOf(panel).Target();
  if (!announced) return;
  panel.context.TargetWindow = *announced;
  if (panel.context.TargetWindow <= 0) return;

  // List views and combo boxes take a paste only after the caret has moved once.
  const WindowHandle child = windows.GetTopWindow(panel.context.TargetWindow);
  const std::string childClass = child ? windows.GetClassName(child, kClassNameLength) : std::string();
  ActivateTarget(panel);
  if (childClass == "SysListView32" || childClass == "ComboBox") {
    // The caret comes back to where it was: the 繁 tail stays as it is.
    auto tapKeepingTail = [&panel](std::uint8_t virtualKey, std::uint8_t scanCode) {
      SendKey(panel, virtualKey, scanCode, win::KEYEVENTF_EXTENDEDKEY, false);
      SendKey(panel, virtualKey, scanCode, win::KEYEVENTF_KEYUP | win::KEYEVENTF_EXTENDEDKEY, false);
    };
    tapKeepingTail(key::Left, StateOf(panel).PendingScanCode);
    tapKeepingTail(key::Right, key::RightScan);
  }
  PutDeliveryOnClipboard(panel, panel.context.OutputText, true);
  ActivateTarget(panel);
  SendCtrlChord(panel, key::V, key::VScan);
  ActivateTarget(panel);

  // In Wubi mode the Wubi grid starts again at its first level.
  const State& state = StateOf(panel);
  if (panel.WubiMode() && state.RestartWubiLevel) state.RestartWubiLevel(panel);
  // The phrase association comes once the target has read the text: its request for the text is
  // answered first, not after this work.
  AfterPasteRead(panel, [&panel] {
    if (const auto refilter = StateOf(panel).Refilter) refilter(panel);
  });
}

void PasteIntoTarget(Panel& panel) {
  if (const auto forget = StateOf(panel).ForgetWubiKeys) forget(panel);
  // Said when the paste goes out: a delivery whose clipboard write failed keeps that on the trace line.
  panel.outbox.Post([&panel, line = Hex8(panel.context.TargetWindow) + "...Bsendid"] {
    panel[role::kTraceLine].SetText(line);
    return StepResult::Done;
  });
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
    const std::string title = kApplicationTitle;
    const WindowHandle application = panel.desktop.windows.FindWindow(kApplicationClass, &title);
    // After the key has gone out to the target.
    panel.outbox.Post([&panel, application] {
      panel.desktop.activation.ShowWindow(application, win::SW_SHOWMINIMIZED);
      return StepResult::Done;
    });
  }
}

void ClearTextWindow(Panel& panel) { panel[role::kTextWindow].SetText(""); }

void RegisterOutputHandlers(HandlerTable& table) {
  table.Add("Panel2Click", "output::CommitText", [](Panel& panel, Control&, EventArgs&) { CommitText(panel); });
  // The view has ticked or cleared the box when the click comes.
  table.Add("CheckBox2Click", "output::SetDeliverToTarget",
            [](Panel& panel, Control& box, EventArgs&) { SetDeliverToTarget(panel, box.Checked()); });
  table.Add("Panel1Click", "output::PasteIntoTarget", [](Panel& panel, Control&, EventArgs&) { PasteIntoTarget(panel); });
  table.Add("Panel61MouseDown", "output::EnterOrBackspaceBar",
            [](Panel& panel, Control&, EventArgs& args) { EnterOrBackspaceBar(panel, args.button, false); });
  table.Add("Panel62MouseDown", "output::EnterOrBackspaceBar",
            [](Panel& panel, Control&, EventArgs& args) { EnterOrBackspaceBar(panel, args.button, true); });
  table.Add("Memo1DblClick", "output::ClearTextWindow", [](Panel& panel, Control&, EventArgs&) { ClearTextWindow(panel); });
  table.Add("OutboxTimerTimer", "output::Outbox::Pump", [](Panel& panel, Control&, EventArgs&) { panel.outbox.Pump(); });
  RegisterEditingKeyHandlers(table);
  RegisterTraditionalHandlers(table);
}

}  // namespace ziziz::output
