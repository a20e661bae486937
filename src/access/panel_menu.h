// The panel's own menu: every command of the tray menu, in two lists over the grid, for those who
// cannot reach the notification area (dwell, scanning). A row runs the tray item's own click, so
// the menu and the tray can never differ in what a command does.
#pragma once

#include <string>
#include <vector>

#include "panel/panel.h"

namespace ziziz::access {

// The row that closes the menu, last in the second list.
inline constexpr const char* kCloseMenuRow = "关闭菜单";

// One row of the menu: the tray item it runs (empty for the close row).
struct MenuRow {
  std::string item;
  std::string caption;
};
// The rows of each of the two lists: the tray menu's items in its order (separators left out),
// split at the separator nearest the middle, and the close row.
std::vector<std::vector<MenuRow>> PanelMenuRows(Panel& panel);

// The menu key: opens the menu (its rows showing the tray's check marks), or closes it.
void TogglePanelMenu(Panel& panel);
bool PanelMenuOpen(Panel& panel);
// The rows again from the tray items' texts and check marks, while the menu is open (an item changed
// by something other than a pick of its row).
void RefreshPanelMenu(Panel& panel);
// A pick of row `row` in list `list`: runs that command; the menu stays open (showing the new check
// marks) but for the close row.
void PickPanelMenuRow(Panel& panel, std::size_t list, int row);

}  // namespace ziziz::access
