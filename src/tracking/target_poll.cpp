// The timers that take up what the hook announced: the target poll (every 200 ms) and the panel
// caption signal; and the close they may need.
#include "text/gbk.h"
#include "tracking/mailboxes.h"
#include "tracking/state.h"
#include "tracking/tracking.h"

namespace ziziz::tracking {
namespace {

void ShowTarget(Panel& panel) {
  panel[role::kStatusLine].SetText(kTargetLinePrefix + text::Decimal(panel.context.TargetWindow));
}

}  // namespace

void PollTarget(Panel& panel) {
  const std::optional<WindowHandle> announced = MailboxesOf(panel).PolledTarget();
  ShowTarget(panel);
  if (!announced) return;
  State& state = StateOf(panel);
  state.PreviousTargetWindow = panel.context.TargetWindow;
  panel.context.TargetWindow = *announced > 0 ? *announced : state.PreviousTargetWindow;
  ShowTarget(panel);
}

void TakeUpPanelSignal(Panel& panel) {
  State& state = StateOf(panel);
  if (state.CloseAtSignalTick) ClosePanel(panel);
  Mailboxes mailboxes = MailboxesOf(panel);
  const std::optional<PanelSignal> signal = mailboxes.StandingPanelSignal();
  if (!signal) return;
  if (signal->window && *signal->window == panel.FormWindow()) {
    // The panel itself was the target: keep signalling the one before it, and beep until
    // that is another window.
    mailboxes.SetPanelCaption(text::Decimal(state.PreviousTargetWindow));
    panel.desktop.feedback.Beep();
    return;
  }
  // A caption that is no number is cleared like any other signal, without taking it up.
  if (signal->window) state.PreviousTargetWindow = panel.context.TargetWindow;
  mailboxes.ClearPanelSignal();
}

void ClosePanel(Panel& panel) { panel.desktop.app.CloseMainForm(); }

void CloseAtSignalTick(Panel& panel) {
  StateOf(panel).CloseAtSignalTick = true;
  // The signal timer runs once the hook is in, and a start that asks for this stops before that:
  // it runs from here on, so that its next tick closes the panel.
  panel[role::kSignalTimer].SetEnabled(true);
}

}  // namespace ziziz::tracking
