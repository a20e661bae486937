#include "tray/panel_tray.h"

#include <string>
#include <vector>

namespace ziziz::tray {

PanelTray::PanelTray(Panel& panel, TrayPlatform& platform) : panel_(panel), platform_(platform), comp_(platform) {
  const Control& design = panel_[role::kTrayIcon];
  comp_.SetVisible(true);
  comp_.SetHint(design.Design().hint);
  comp_.SetPopupMenu(this);
  comp_.SetHide(true);
  comp_.SetRestoreOn(TrayCompButtonClick::arLeftDblClick);
  comp_.SetPopupMenuOn(TrayCompButtonClick::arRightClick);
  comp_.SetIcons(&images_);
  comp_.SetInterval(design.Design().interval);
  comp_.OnLButtonDown = [this] { panel_.Fire(panel_[role::kTrayIcon], EventKind::LButtonDown); };
  comp_.Loaded();
}

void PanelTray::Popup(Point at) {
  std::vector<Control*> shown;
  std::vector<MenuEntry> items;
  for (const auto& control : panel_.form.Controls())
    if (control->GetKind() == Kind::MenuItem && control->Design().parent == role::kTrayMenu.name) {
      shown.push_back(control.get());
      items.push_back({control->Text(), control->Checked()});
    }
  const int chosen = platform_.TrackPopupMenu(items, at);
  if (chosen >= 0 && chosen < static_cast<int>(shown.size())) panel_.Fire(*shown[chosen], EventKind::Click);
}

namespace {

// Shows the panel form and restores the application.
void ShowPanel(Panel& panel) {
  panel.form.Self().SetVisible(true);
  if (panel.FormWindow()) panel.desktop.activation.ShowWindow(panel.FormWindow(), win::SW_SHOW);
  panel.desktop.app.Restore();
}

}  // namespace

void PressIcon(Panel& panel) {
  ShowPanel(panel);
  panel.desktop.feedback.Beep();
}

void RestorePanel(Panel& panel) {
  panel.desktop.app.SetShowMainForm(true);
  ShowPanel(panel);
}

void RegisterTrayHandlers(HandlerTable& table) {
  table.Add("TrayComp1LButtonDown", "tray::PressIcon", [](Panel& panel, Control&, EventArgs&) { PressIcon(panel); });
  table.Add("Restore1Click", "tray::RestorePanel", [](Panel& panel, Control&, EventArgs&) { RestorePanel(panel); });
}

}  // namespace ziziz::tray
