// The placement switch (follow or fixed mode), the click that makes the panel's own text window the
// target, and the handlers of tracking.
#include "tracking/mailboxes.h"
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
}

void RegisterTrackingHandlers(HandlerTable& table) {
  auto add = [&table](const char* name, const char* implementedBy, void (*action)(Panel&)) {
    table.Add(name, implementedBy, [action](Panel& panel, Control&, EventArgs&) { action(panel); });
  };
  add("Button2Click", "tracking::InstallMouseHook", InstallMouseHook);
  add("Timer1Timer", "tracking::TakeUpPanelSignal", TakeUpPanelSignal);
  add("Timer6Timer", "tracking::PollTarget", PollTarget);
  add("Edit2Click", "tracking::ClosePanel", ClosePanel);
  add("Panel14Click", "tracking::SwitchPlacement", SwitchPlacement);
  add("CheckBox1Click", "tracking::MakeTextWindowTarget", MakeTextWindowTarget);
}

}  // namespace ziziz::tracking
