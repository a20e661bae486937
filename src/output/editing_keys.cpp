#include "output/editing_keys.h"

#include "layout/roles.h"
#include "output/deliver.h"
#include "output/state.h"
#include "output/steps.h"
#include "output/went_out.h"
#include "tracking/tracking.h"

#include <memory>
#include <utility>

namespace ziziz::output {
namespace {
constexpr const char* kRepeatCaption = "重复";
}  // namespace

// Sends nothing: the pair stays until the next writer, SendKeyStroke among them, replaces it.
// ToggleShiftLatch and the caret nudge in CommitText use its scan code alone.
void SetPendingKey(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  State& state = StateOf(panel);
  state.PendingVirtualKey = virtualKey;
  state.PendingScanCode = scanCode;
}

namespace {

void LatchColour(Panel& panel, ControlId latch, bool down) {
  panel[latch].SetBackground(down ? clWhite : clSilver);
}

// A stroke key: handler name and key.
struct StrokeBinding {
  const char* handler;
  std::uint8_t virtualKey, scanCode;
};

// The upper row and the editing block share these handlers; "↓" of the block is bound to
// Label33MouseDown and "下" to Label35MouseDown, so those names carry Down and Page Down.
constexpr StrokeBinding kStrokeKeys[] = {
    {"Label7MouseDown", key::Home, key::HomeScan},       {"Label2MouseDown", key::Left, key::LeftScan},
    {"Label4MouseDown", key::Right, key::RightScan},     {"Label6MouseDown", key::Up, key::UpScan},
    {"Label33MouseDown", key::Down, key::DownScan},      {"Label34MouseDown", key::PageUp, key::PageUpScan},
    {"Label35MouseDown", key::PageDown, key::PageDownScan}, {"Label36MouseDown", key::End, key::EndScan},
};

}  // namespace

// A right click on Label2 gives Shift down, Left down, Left up, Shift up; a left click only the
// Left pair. SendKeyStroke also stores the key as the pending one.
void StrokeKey(Panel& panel, MouseButton button, std::uint8_t virtualKey, std::uint8_t scanCode) {
  SendKeyStroke(panel, virtualKey, scanCode, button == MouseButton::Right);
}

void ForwardDelete(Panel& panel, MouseButton button) {
  SendKeyStroke(panel, key::Delete, key::DeleteScan, button == MouseButton::Right);
  ActivateTarget(panel);
}

namespace {

// A latch let go of: in turn when nothing waits, else at once, so that the key is never down behind
// a latch that shows released (the steps that wait press what they need themselves).
void ReleaseLatch(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode) {
  if (panel.outbox.Waiting() == 0)
    Release(panel, virtualKey, scanCode);
  else
    SendKeyEvents(panel, {{virtualKey, scanCode, false}});
}

// Keys that have the target use the clipboard are on their way: the capture keeps off it.
void TellClipboardAsked(Panel& panel, bool copies = false) {
  WentOut asked;
  asked.what = WentOut::What::ClipboardAsked;
  asked.window = panel.context.TargetWindow;
  asked.copies = copies;
  Tell(panel, std::move(asked));
}

void TellClipboardAnswered(Panel& panel) {
  WentOut answered;
  answered.what = WentOut::What::ClipboardAnswered;
  answered.window = panel.context.TargetWindow;
  Tell(panel, std::move(answered));
}

// Told once the keys before have gone out.
void PostCopyPendingOver(Panel& panel) {
  panel.outbox.Post([&panel] {
    TellClipboardAnswered(panel);
    return StepResult::Done;
  });
}

}  // namespace

void RemotePaste(Panel& panel) {
  TellClipboardAsked(panel);
  // What the user copied, never the panel's last delivery.
  PostGiveBack(panel);
  ActivateTarget(panel);
  SendCtrlChord(panel, key::V, key::VScan);
  ActivateTarget(panel);
  PostCopyPendingOver(panel);
}

void RepeatLast(Panel& panel) {
  const std::optional<Outgoing> last = LastDelivery(panel);
  if (!last) {
    RemotePaste(panel);
    return;
  }
  // Into the window the poll names now, after what went out since.
  Outgoing again = *last;
  again.target = TargetFrom::Current;
  again.how = Delivery::Follows;
  Deliver(panel, again);
}

void RemoteUndo(Panel& panel) {
  TellClipboardAsked(panel);
  ActivateTarget(panel);
  SetPendingKey(panel, key::Z, key::ZScan);
  SendCtrlChord(panel, key::Z, key::ZScan);
  PostCopyPendingOver(panel);
  ActivateTarget(panel);
}

void RemoteCopy(Panel& panel) {
  // The capture must not take in what the target copies: it stays off until "?帮助" turns it on.
  // The clipboard itself is the target's to write: the panel keeps out of it, and a copy of the
  // user's it borrowed is back before the target's copy lands.
  TellClipboardAsked(panel, true);
  PostGiveBack(panel);
  ActivateTarget(panel);
  panel[role::kCaptureTimer].SetEnabled(false);
  SetPendingKey(panel, key::C, key::CScan);
  SendCtrlChord(panel, key::C, key::CScan);
}

void RemoteCut(Panel& panel) {
  // Ctrl+X: the target removes exactly its selection and puts it on the clipboard.
  TellClipboardAsked(panel);
  PostGiveBack(panel);
  ActivateTarget(panel);
  SetPendingKey(panel, key::X, key::XScan);
  // The sequence number just before the chord: the target's copy moves it on.
  auto before = std::make_shared<std::uint32_t>();
  panel.outbox.Post([&panel, before] {
    *before = panel.desktop.clipboard.SequenceNumber();
    return StepResult::Done;
  });
  SendCtrlChord(panel, key::X, key::XScan);
  ActivateTarget(panel);
  panel.outbox.Post([&panel, before, wait = WaitClock{}]() mutable {
    if (panel.desktop.clipboard.SequenceNumber() == *before && !wait.Over(panel, kRemoteCopyWaitMs))
      return StepResult::Wait;
    TellClipboardAnswered(panel);
    return StepResult::Done;
  });
}

void ShiftDelete(Panel& panel, MouseButton button) {
  const bool withShift = button == MouseButton::Left;
  TellClipboardAsked(panel);
  ActivateTarget(panel);
  if (withShift) Press(panel, key::Shift, key::ShiftScan);
  SetPendingKey(panel, key::Delete, key::DotScan);
  Tap(panel, key::Delete, key::DotScan);
  if (withShift) Release(panel, key::Shift, key::ShiftScan);
  PostCopyPendingOver(panel);
  ActivateTarget(panel);
}

void SendPendingKey(Panel& panel) {
  const State& state = StateOf(panel);
  ActivateTarget(panel);
  // The values are copied into the queued events, so a pointer move that changes the pending key
  // afterwards does not alter them.
  Tap(panel, static_cast<std::uint8_t>(state.PendingVirtualKey), state.PendingScanCode);
}

void SelectLine(Panel& panel) {
  SetPendingKey(panel, key::Home, key::HomeScan);
  StateOf(panel).ShiftWithKey = 1;
  ActivateTarget(panel);
  Tap(panel, key::End, key::EndScan);
  Press(panel, key::Shift, key::ShiftScan);
  Tap(panel, key::Home, key::HomeScan);
  Release(panel, key::Shift, key::ShiftScan);
  // In turn after the keys: the panel must not take the focus before they have gone out.
  ActivateWindow(panel, tracking::PanelWindow(panel));
}

void ToggleCtrlLatch(Panel& panel) {
  ActivateTarget(panel);
  SetPendingKey(panel, key::Ctrl, key::CtrlLatchScan);
  State& state = StateOf(panel);
  state.CtrlLatched = 1 - state.CtrlLatched;
  LatchColour(panel, role::kCtrlLatchKey, state.CtrlLatched == 1);
  // Deliberately left down: the next click on the latch lets go of it.
  if (state.CtrlLatched == 1)
    Press(panel, key::Ctrl, key::CtrlLatchScan);
  else
    ReleaseLatch(panel, key::Ctrl, key::CtrlLatchScan);
}

void ToggleShiftLatch(Panel& panel) {
  ActivateTarget(panel);
  State& state = StateOf(panel);
  state.PendingVirtualKey = key::Shift;  // the scan code stays whatever was pending
  state.ShiftWithKey = 1 - state.ShiftWithKey;
  LatchColour(panel, role::kShiftLatchKey, state.ShiftWithKey == 1);
  if (state.ShiftWithKey == 1)
    Press(panel, key::Shift, state.PendingScanCode);
  else
    ReleaseLatch(panel, key::Shift, state.PendingScanCode);
}

void TargetSentenceList(Panel& panel, MouseButton button) {
  if (button != MouseButton::Right) return;
  panel.context.TargetWindow = panel.desktop.app.ControlWindow(std::string(role::kSentenceList.name));
  tracking::WakeTargetPoll(panel);  // the status line shows it; the poll's next tick takes up the signal again
  panel[role::kKeyPictureFrame].SetVisible(false);
}

void RegisterEditingKeyHandlers(HandlerTable& table) {
  for (const StrokeBinding& stroke : kStrokeKeys)
    table.Add(stroke.handler, "output::StrokeKey", [stroke](Panel& panel, Control&, EventArgs& args) {
      StrokeKey(panel, args.button, stroke.virtualKey, stroke.scanCode);
    });
  table.Add("Label42MouseDown", "output::ForwardDelete",
            [](Panel& panel, Control&, EventArgs& args) { ForwardDelete(panel, args.button); });
  // "粘贴" and "重复" share the handler; the repeat key says by its caption what it does.
  table.Add("Label12MouseDown", "output::RemotePaste", [](Panel& panel, Control& sender, EventArgs&) {
    if (sender.Text() == kRepeatCaption)
      RepeatLast(panel);
    else
      RemotePaste(panel);
  });
  table.Add("Label26Click", "output::RemoteUndo", [](Panel& panel, Control&, EventArgs&) { RemoteUndo(panel); });
  table.Add("Label11Click", "output::RemoteCopy", [](Panel& panel, Control&, EventArgs&) { RemoteCopy(panel); });
  table.Add("Label13Click", "output::RemoteCut", [](Panel& panel, Control&, EventArgs&) { RemoteCut(panel); });
  table.Add("Label27MouseDown", "output::ShiftDelete",
            [](Panel& panel, Control&, EventArgs& args) { ShiftDelete(panel, args.button); });
  table.Add("Label38MouseMove", "output::SetPendingKey",
            [](Panel& panel, Control&, EventArgs&) { SetPendingKey(panel, key::Backspace, key::BackspaceScan); });
  table.Add("Panel11MouseMove", "output::SetPendingKey",
            [](Panel& panel, Control&, EventArgs&) { SetPendingKey(panel, key::Tab, key::TabScan); });
  table.Add("Label37Click", "output::SendPendingKey", [](Panel& panel, Control&, EventArgs&) { SendPendingKey(panel); });
  table.Add("Panel12MouseDown", "output::SelectLine", [](Panel& panel, Control&, EventArgs&) { SelectLine(panel); });
  table.Add("Panel44MouseDown", "output::SetPendingKey",
            [](Panel& panel, Control&, EventArgs&) { SetPendingKey(panel, key::Ctrl, key::CtrlLatchScan); });
  table.Add("Panel44Click", "output::ToggleCtrlLatch", [](Panel& panel, Control&, EventArgs&) { ToggleCtrlLatch(panel); });
  table.Add("Panel45Click", "output::ToggleShiftLatch",
            [](Panel& panel, Control&, EventArgs&) { ToggleShiftLatch(panel); });
  table.Add("Panel10MouseDown", "output::TargetSentenceList",
            [](Panel& panel, Control&, EventArgs& args) { TargetSentenceList(panel, args.button); });
}

}  // namespace ziziz::output
