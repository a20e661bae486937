// The placement switch (follow or fixed mode), the click that makes the panel's own text window the
// target, and the handlers of tracking.
#include "tracking/mailboxes.h"
#include "tracking/state.h"
#include "tracking/tracking.h"

namespace ziziz::tracking {

void SwitchPlacement(Panel& panel) {
  Control& key = panel[role::kPlacementKey];
  if (MailboxesOf(panel).TogglePlacement() == Placement::Fixed) {
    key.SetText("固定");
    key.SetHint("固定定位");
  } else {
    key.SetText("跟随");
    key.SetHint("跟随定位");
  }
}

void MakeTextWindowTarget(Panel& panel) {
  if (!panel[role::kFocusFlag].Checked()) return;
  panel.context.TargetWindow = panel.desktop.app.ControlWindow(std::string(role::kTextWindow.name));
  MailboxesOf(panel).AnnounceTarget(panel.context.TargetWindow);
  WakeTargetPoll(panel);
}

namespace {

// A handler that runs an action of the panel alone.
Handler Runs(void (*action)(Panel&)) {
  return [action](Panel& panel, Control&, EventArgs&) { action(panel); };
}

}  // namespace

void RegisterTrackingHandlers(HandlerTable& table) {
  table.Add("Button2Click", "tracking::InstallMouseHook", Runs(InstallMouseHook));
  table.Add("Timer1Timer", "tracking::TakeUpPanelSignal", Runs(TakeUpPanelSignal));
  table.Add("Timer6Timer", "tracking::PollTarget", Runs(PollTarget));
  table.Add("Edit2Click", "tracking::ClosePanel", Runs(ClosePanel));
  table.Add("Panel14Click", "tracking::SwitchPlacement", Runs(SwitchPlacement));
  table.Add("CheckBox1Click", "tracking::MakeTextWindowTarget", Runs(MakeTextWindowTarget));
  table.OnPanelMade(FollowCaptions);
}

WindowHandle PanelWindow(Panel& panel) { return StateOf(panel).PanelWindow; }

void SetPanelWindow(Panel& panel, WindowHandle window) { StateOf(panel).PanelWindow = window; }

}  // namespace ziziz::tracking
