/*
 * Carries out the dwell and zoom choices and passes pointer samples to the Dweller held in the
 * panel's State. A setter stores and saves a changed value, then updates the sampler or zoom and
 * the check marks, so a repeated call shows the value again without another save. PointerSample is
 * the one path from pointer to click: it picks the target, lets the Dweller time it, and either
 * returns the click or uses it up choosing a window. The handler table at the end ties panel and
 * tray events to these same functions.
 */
#include "access/access.h"

#include "access/panel_menu.h"
#include "access/scanning.h"
#include "access/state.h"
#include "layout/roles.h"
#include "layout/scale.h"
#include "panel/settings.h"
#include "tracking/tracking.h"

namespace ziziz::access {
namespace {

constexpr Color kOffFace = clSilver;
constexpr Color kOnFace = clLime;

// A key of its own shows what it has on by its face.
void ShowOn(Panel& panel, ControlId key, bool on) { panel[key].SetBackground(on ? kOnFace : kOffFace); }

// Only shows what settings and state already hold, so it must run after every change to them. Key
// faces do not follow the state by themselves.
void ShowDwell(Panel& panel) {
  const PanelSettings& settings = SettingsOf(panel);
  ShowOn(panel, role::kDwellKey, settings.dwell);
  panel[role::kDwellMenuItem].SetChecked(settings.dwell);
  // A time inside the limits that is not one of the choices leaves all the items unchecked.
  for (std::size_t i = 0; i < role::kDwellTimeMenuItems.size(); ++i)
    panel[role::kDwellTimeMenuItems[i]].SetChecked(role::kDwellTimeChoicesMs[i] == settings.dwellMs);
  State& state = StateOf(panel);
  ShowOn(panel, role::kDwellRightKey, state.Dwell.RightNext());
  ShowOn(panel, role::kChooseWindowKey, state.ChoosingWindow);
  ShowOn(panel, role::kDwellPauseKey, state.Paused);
}

// The dweller samples while dwell clicking is on, and while a window is to be chosen.
void UpdateDweller(Panel& panel) {
  State& state = StateOf(panel);
  const PanelSettings& settings = SettingsOf(panel);
  // While scanning, the window is chosen by the scan, not by a pointer left resting somewhere.
  const bool on = settings.dwell || (state.ChoosingWindow && !state.Scan.On());
  // SetOn forgets a running dwell, so it is called on a real change only. Otherwise choosing
  // another dwell time would restart the dwell in progress.
  if (on != state.Dwell.On()) state.Dwell.SetOn(on);
  // A running dwell is measured against the new time at its next sample: with 500 ms gone, going
  // from 800 to 400 clicks at once.
  state.Dwell.SetDwellMs(settings.dwellMs);
  ShowDwell(panel);
}

}  // namespace

void SetDwell(Panel& panel, bool on) {
  PanelSettings& settings = SettingsOf(panel);
  if (settings.dwell != on) {
    settings.dwell = on;
    SaveSettings(panel);
  }
  // Sampling may go on after this for a window choice, and a pause left set would make
  // PointerSample ignore every window outside.
  if (!on) {
    StateOf(panel).Dwell.SetRightNext(false);
    StateOf(panel).Paused = false;
  }
  UpdateDweller(panel);
}

void SetDwellTime(Panel& panel, int ms) {
  PanelSettings& settings = SettingsOf(panel);
  // Both limits are allowed. Anything beyond them is dropped with nothing saved or shown.
  if (ms < kMinDwellMs || ms > kMaxDwellMs) return;
  if (settings.dwellMs != ms) {
    settings.dwellMs = ms;
    SaveSettings(panel);
  }
  UpdateDweller(panel);
}

void ToggleRightNext(Panel& panel) {
  Dweller& dwell = StateOf(panel).Dwell;
  // Arming does not decide whether the pointer is sampled, so showing the keys is enough here.
  dwell.SetRightNext(!dwell.RightNext());
  ShowDwell(panel);
}

void ToggleChooseWindow(Panel& panel) {
  State& state = StateOf(panel);
  state.ChoosingWindow = !state.ChoosingWindow;
  // The flag has to be flipped first: ScanRows offers the windows only while ChoosingWindow is
  // set.
  if (state.ChoosingWindow && state.Scan.On()) BeginScanChoice(panel);
  UpdateDweller(panel);
}

void TogglePause(Panel& panel) {
  State& state = StateOf(panel);
  // The result is false whenever dwell clicking is off, so a pause cannot begin without it.
  state.Paused = !state.Paused && SettingsOf(panel).dwell;
  ShowDwell(panel);
}

std::uintptr_t DwellTarget(Panel& panel, std::uintptr_t target, const std::string& control) {
  // Target 0 keeps a dwell from starting. The sampler itself stays on during a pause, or no dwell
  // could reach the pause key to end it.
  return StateOf(panel).Paused && control != role::kDwellPauseKey.name ? 0 : target;
}

void SetZoom(Panel& panel, int percent) {
  if (!IsZoomChoice(percent)) return;
  PanelSettings& settings = SettingsOf(panel);
  if (settings.zoom != percent) {
    settings.zoom = percent;
    SaveSettings(panel);
  }
  for (std::size_t i = 0; i < role::kZoomMenuItems.size(); ++i)
    panel[role::kZoomMenuItems[i]].SetChecked(kZoomChoices[i] == percent);
  panel.desktop.app.SetZoom(percent);
}

// Saves nothing, as the values shown here come from the settings themselves.
void ApplySettings(Panel& panel) {
  const PanelSettings& settings = SettingsOf(panel);
  for (std::size_t i = 0; i < role::kZoomMenuItems.size(); ++i)
    panel[role::kZoomMenuItems[i]].SetChecked(kZoomChoices[i] == settings.zoom);
  UpdateDweller(panel);
  ApplyScanSettings(panel);
}

void RealPress(Panel& panel, Point pointer, std::uintptr_t panelTarget) {
  StateOf(panel).Dwell.Pressed(pointer, panelTarget);
}

bool Sampling(Panel& panel) { return StateOf(panel).Dwell.On(); }

DwellClick PointerSample(Panel& panel, std::int64_t nowMs, Point pointer, std::uintptr_t panelTarget,
                         WindowHandle outside, const std::string& outsideClass) {
  State& state = StateOf(panel);
  // Outside the panel only a window to choose is a target, and it is never clicked.
  const std::uintptr_t target =
      panelTarget ? panelTarget : (state.ChoosingWindow && !state.Paused && outside ? static_cast<std::uintptr_t>(outside) : 0);
  // Read before Sample, which clears the arming when it clicks.
  const bool wasRight = state.Dwell.RightNext();
  // With a dwell time of 800, a first sample on a new target at 1000 starts the dwell, one at 1790
  // gives None and one at 1800 gives the click.
  const DwellClick click = state.Dwell.Sample(nowMs, pointer, target);
  if (click == DwellClick::None) return click;
  if (!panelTarget) {
    // A dwell outside chooses the window: no click goes into another program. A right dwell
    // chooses as well and stays armed for the panel.
    state.Dwell.SetRightNext(wasRight);
    tracking::AnnounceChosenWindow(panel, outside, outsideClass);
    state.ChoosingWindow = false;
    // With dwell clicking off this also stops the sampler, which ran only for the choice. It comes
    // after the arming is put back and the flag cleared, so the keys show both.
    UpdateDweller(panel);
    return DwellClick::None;
  }
  // The click used up the arming, so the right key must lose its lit face. A left click changes
  // nothing shown.
  if (wasRight) ShowDwell(panel);
  return click;
}

void RegisterAccessHandlers(HandlerTable& table) {
  RegisterScanHandlers(table);
  table.Add("Panel63Click", "access::SetDwell",
            [](Panel& panel, Control&, EventArgs&) { SetDwell(panel, !SettingsOf(panel).dwell); });
  table.Add("Dwell1Click", "access::SetDwell",
            [](Panel& panel, Control&, EventArgs&) { SetDwell(panel, !SettingsOf(panel).dwell); });
  table.Add("Panel64Click", "access::ToggleRightNext",
            [](Panel& panel, Control&, EventArgs&) { ToggleRightNext(panel); });
  table.Add("Panel65Click", "access::ToggleChooseWindow",
            [](Panel& panel, Control&, EventArgs&) { ToggleChooseWindow(panel); });
  table.Add("Panel71Click", "access::TogglePause", [](Panel& panel, Control&, EventArgs&) { TogglePause(panel); });
  table.Add("Panel70Click", "access::TogglePanelMenu",
            [](Panel& panel, Control&, EventArgs&) { TogglePanelMenu(panel); });
  // The index is read when the event runs, so the list must have selected the pressed row by then.
  // The 0 here and the 1 below are positions in PanelMenuRows' result.
  table.Add("ListBox20MouseDown", "access::PickPanelMenuRow",
            [](Panel& panel, Control& list, EventArgs&) { PickPanelMenuRow(panel, 0, list.ItemIndex()); });
  table.Add("ListBox21MouseDown", "access::PickPanelMenuRow",
            [](Panel& panel, Control& list, EventArgs&) { PickPanelMenuRow(panel, 1, list.ItemIndex()); });
  // Paired by index with kDwellTimeChoicesMs, whose length drives the loop: a seventh choice needs
  // a seventh name here.
  static constexpr const char* kDwellTimeEvents[] = {"DwellTime1Click", "DwellTime2Click", "DwellTime3Click",
                                                     "DwellTime4Click", "DwellTime5Click", "DwellTime6Click"};
  for (std::size_t i = 0; i < role::kDwellTimeChoicesMs.size(); ++i) {
    // Captured by value, since the handler runs long after the loop has ended.
    const int ms = role::kDwellTimeChoicesMs[i];
    table.Add(kDwellTimeEvents[i], "access::SetDwellTime",
              [ms](Panel& panel, Control&, EventArgs&) { SetDwellTime(panel, ms); });
  }
  static constexpr const char* kZoomEvents[] = {"Zoom1Click", "Zoom2Click", "Zoom3Click",
                                                "Zoom4Click", "Zoom5Click", "Zoom6Click"};
  for (std::size_t i = 0; i < kZoomChoices.size(); ++i) {
    const int percent = kZoomChoices[i];
    table.Add(kZoomEvents[i], "access::SetZoom",
              [percent](Panel& panel, Control&, EventArgs&) { SetZoom(panel, percent); });
  }
}

}  // namespace ziziz::access
