// The panel's tray icon TrayComp1 with its menu PopupMenu1 and images ImageList1, and the
// handlers of the icon and the menu.
#pragma once

#include <memory>

#include "panel/panel.h"
#include "tray/tray_comp.h"

namespace ziziz::tray {

// Designer names of the tray's parts on the panel form.
inline constexpr const char* kTrayIcon = "TrayComp1";
inline constexpr const char* kTrayMenu = "PopupMenu1";
inline constexpr const char* kTrayImages = "ImageList1";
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
  // Pops up the items of PopupMenu1 and runs the click of the one chosen.
  void Popup(Point at) override;

  Panel& panel_;
  TrayPlatform& platform_;
  ImageList images_{kTrayImages, kTrayImageCount};
  TrayComp comp_;
};

void RegisterTrayHandlers(HandlerTable& table);

}  // namespace ziziz::tray
