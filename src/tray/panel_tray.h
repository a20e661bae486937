// The panel's tray icon TrayComp1 with its menu PopupMenu1 and images ImageList1, and the
// handlers of the icon and the menu.
#pragma once

#include <memory>
#include <string>

#include "panel/panel.h"
#include "tray/tray_comp.h"

namespace ziziz::tray {

// The images of the icon (role::kTrayImages).
inline constexpr int kTrayImageCount = 8;  // 16 x 16 each, in the program's resources

// The panel's icon, read as the form stores it: visible (added at once with the application's
// icon), hint, menu, hide, restore on a left double click, menu on a right press, the 8 images,
// 100 ms steps, the left press bound to the form; then told the reading is done. The icon
// stays until this object is destroyed.
class PanelTray final : private PopupMenu {
 public:
  PanelTray(Panel& panel, TrayPlatform& platform);
  TrayComp& Comp() { return comp_; }

 private:
  // Pops up the items of the tray menu and runs the click of the one chosen.
  void Popup(Point at) override;

  Panel& panel_;
  TrayPlatform& platform_;
  ImageList images_{std::string(role::kTrayImages.name), kTrayImageCount};
  TrayComp comp_;
};

// A left press on the icon: the panel is shown, the application restored, and a beep says so.
void PressIcon(Panel& panel);
// "ziziz" in the tray menu: the panel comes back, to stay shown.
void RestorePanel(Panel& panel);

void RegisterTrayHandlers(HandlerTable& table);

}  // namespace ziziz::tray
