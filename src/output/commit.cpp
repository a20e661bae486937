/*
 * Turns clicks on the panel's keys, bars and boxes into work for the target window, and ties
 * handler names to that code. Shared state and the trace line change at once, while activations,
 * the give-back and key strokes are posted to the outbox and run in posting order as it is pumped.
 * The commit key goes through CommitText, which takes the announced target afresh.
 */
#include "output/commit.h"

#include <cstdio>
#include <utility>

#include "layout/roles.h"
#include "output/editing_keys.h"
#include "output/state.h"
#include "output/traditional.h"
#include "output/went_out.h"

namespace ziziz::output {
namespace {

// Only the low 32 bits are printed, padded with zeros: handle 1234 gives 000004D2. Eight digits
// and the terminator fill the nine bytes.
std::string Hex8(WindowHandle handle) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(handle)));
  return buffer;
}

}  // namespace

std::string TargetTraceLine(WindowHandle target) { return Hex8(target) + "...Bsendid"; }

// Uses TargetWindow as it stands, where Deliver by default first replaces it with the announced
// one.
void PasteIntoTarget(Panel& panel) {
  WentOut pasted;
  pasted.what = WentOut::What::Pasted;
  pasted.window = panel.context.TargetWindow;
  Tell(panel, std::move(pasted));
  panel[role::kTraceLine].SetText(TargetTraceLine(panel.context.TargetWindow));
  // What the user copied, not a delivery of the panel's.
  PostGiveBack(panel);
  ActivateTarget(panel);
  // Ctrl must still be down when the V step runs: SendKey then finds it among the held keys and
  // marks a paste as sent.
  Press(panel, key::Ctrl, key::CtrlPasteScan);
  Tap(panel, key::V, key::VPasteScan);
  Release(panel, key::Ctrl, key::CtrlPasteScan);
  ActivateTarget(panel);
}

void EnterOrBackspaceBar(Panel& panel, MouseButton button, bool minimise) {
  State& state = StateOf(panel);
  if (button == MouseButton::Left) {
    // The pending pair outlives this call: a later Deliver may use PendingScanCode for the Left
    // key of its caret nudge.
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
    // A copy, because CommitText assigns to the very string that ReadyText refers to.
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
  // The key and the menu item both flip the current state, and SetDirectTyping updates the look of
  // both.
  table.Add("Panel66Click", "output::SetDirectTyping",
            [](Panel& panel, Control&, EventArgs&) { SetDirectTyping(panel, !DirectTypingOn(panel)); });
  table.Add("Direct1Click", "output::SetDirectTyping",
            [](Panel& panel, Control&, EventArgs&) { SetDirectTyping(panel, !DirectTypingOn(panel)); });
  // A step that answers Wait is asked again at a later pump, so these ticks keep waiting steps
  // moving.
  table.Add("OutboxTimerTimer", "Outbox::Pump", [](Panel& panel, Control&, EventArgs&) { panel.outbox.Pump(); });
  RegisterEditingKeyHandlers(table);
  RegisterTraditionalHandlers(table);
}

}  // namespace ziziz::output
