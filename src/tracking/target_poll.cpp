// The timers that take up what the hook announced: the target poll (every 200 ms) and the panel
// caption signal; and the close they may need. Each runs while it has something to do: a caption
// set on its form (by the hook or by any other program) or a new target wakes it, and a tick with
// nothing left to do puts it to sleep. A signal caption set runs the poll at once.
#include <exception>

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
  State& state = StateOf(panel);
  const WindowHandle target = panel.context.TargetWindow, previous = state.PreviousTargetWindow;
  const std::string shown = panel[role::kStatusLine].Text();
  const std::optional<WindowHandle> announced = MailboxesOf(panel).PolledTarget();
  ShowTarget(panel);
  if (announced) {
    state.PreviousTargetWindow = panel.context.TargetWindow;
    panel.context.TargetWindow = *announced > 0 ? *announced : state.PreviousTargetWindow;
    ShowTarget(panel);
  }
  // A tick that changed nothing leaves the next one nothing to change either, until the signal
  // caption or the target changes (WakeTargetPoll).
  if (panel.context.TargetWindow == target && state.PreviousTargetWindow == previous &&
      panel[role::kStatusLine].Text() == shown)
    panel[role::kPollTimer].SetEnabled(false);
}

void WakeTargetPoll(Panel& panel) { panel[role::kPollTimer].SetEnabled(true); }

void TakeUpPanelSignal(Panel& panel) {
  State& state = StateOf(panel);
  if (state.CloseAtSignalTick) ClosePanel(panel);
  Mailboxes mailboxes = MailboxesOf(panel);
  const std::optional<PanelSignal> signal = mailboxes.StandingPanelSignal();
  if (signal && signal->window && *signal->window == panel.FormWindow()) {
    // The panel itself was the target: keep signalling the one before it, and beep until
    // that is another window. The signal still stands: the next tick looks again.
    mailboxes.SetPanelCaption(text::Decimal(state.PreviousTargetWindow));
    panel.desktop.feedback.Beep();
    return;
  }
  if (signal) {
    // A caption that is no number is cleared like any other signal, without taking it up.
    if (signal->window) state.PreviousTargetWindow = panel.context.TargetWindow;
    mailboxes.ClearPanelSignal();
  }
  // No signal stands now: the timer sleeps until the panel's caption is set again.
  if (!state.CloseAtSignalTick) panel[role::kSignalTimer].SetEnabled(false);
}

void FollowCaptions(Panel& panel) {
  std::weak_ptr<int> alive = StateOf(panel).alive;
  panel.desktop.app.OnFormCaption([&panel, alive](const std::string& form) {
    if (alive.expired()) return;
    try {
      if (form == kSignalForm) {
        // The poll's logic at once, as its tick would run it; the ticks after it take up the rest
        // (the previous target follows at the next one).
        WakeTargetPoll(panel);
        PollTarget(panel);
      } else if (form == panel.form.Self().Name() && StateOf(panel).MouseHook != 0) {
        // Signals are taken up only while the hook is in, which raises them.
        panel[role::kSignalTimer].SetEnabled(true);
      }
    } catch (const std::exception& error) {
      // The notice comes through a window procedure: shown as a handler's error is, never thrown.
      panel.desktop.feedback.ErrorBox(error.what());
    }
  });
}

void ClosePanel(Panel& panel) { panel.desktop.app.CloseMainForm(); }

void CloseAtSignalTick(Panel& panel) {
  StateOf(panel).CloseAtSignalTick = true;
  // The signal timer runs once the hook is in, and a start that asks for this stops before that:
  // it runs from here on, so that its next tick closes the panel.
  panel[role::kSignalTimer].SetEnabled(true);
}

}  // namespace ziziz::tracking
