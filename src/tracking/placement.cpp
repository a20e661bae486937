// The placement switch (follow or fixed mode) and the click that makes the panel's own text
// window the target.
#include "text/gbk.h"
#include "tracking/captions.h"
#include "tracking/tracking.h"
#include "tracking/state.h"

namespace ziziz::tracking {

void SwitchPlacement(Panel& panel) {
  WindowService& windows = panel.desktop.windows;
  const WindowHandle placementForm = tracking::StateOf(panel).PlacementFormWindow;
  Control& key = panel["Panel14"];
  // Any caption but "float" counts as fixed mode, including none at all.
  if (ReadCaption(windows, placementForm, kPlacementCaptionLimit) == kFollowMode) {
    WriteCaption(windows, placementForm, kFixedMode);
    key.SetText("固定");
    key.SetHint("固定定位");
  } else {
    WriteCaption(windows, placementForm, kFollowMode);
    key.SetText("跟随");
    key.SetHint("跟随定位");
  }
}

void MakeTextWindowTarget(Panel& panel) {
  if (!panel["CheckBox1"].Checked()) return;
  WindowService& windows = panel.desktop.windows;
  panel.context.TargetWindow = panel.desktop.app.ControlWindow(kTextWindow);
  tracking::StateOf(panel).SignalFormWindow = windows.FindWindow(kSignalFormClass, nullptr);
  WriteCaption(windows, tracking::StateOf(panel).SignalFormWindow, text::Decimal(panel.context.TargetWindow));
}

void RegisterTrackingHandlers(HandlerTable& table) {
  auto add = [&table](const char* name, void (*action)(Panel&)) {
    table.Add(name, [action](Panel& panel, Control&, EventArgs&) { action(panel); });
  };
  add("Button2Click", InstallMouseHook);
  add("Timer1Timer", TakeUpPanelSignal);
  add("Timer6Timer", PollTarget);
  add("Edit2Click", ClosePanel);
  add("Panel14Click", SwitchPlacement);
  add("CheckBox1Click", MakeTextWindowTarget);
}

}  // namespace ziziz::tracking
