/*
 * Copies the tray menu's commands into two lists and runs a picked row by firing its item's click.
 * The rows are worked out from the form's controls each time, for filling and for picking alike,
 * so an index means the same row in both only while the items stay the same. Whether the menu is
 * open is read from the first list's visibility, with no flag beside it.
 */
#include "access/panel_menu.h"

#include <cstdlib>

#include "layout/roles.h"

namespace ziziz::access {
namespace {

constexpr const char* kChecked = "√";
constexpr const char* kUnchecked = "  ";

bool IsSeparator(const Control& item) { return item.Text() == "-"; }

void FillLists(Panel& panel) {
  const std::vector<std::vector<MenuRow>> rows = PanelMenuRows(panel);
  for (std::size_t i = 0; i < role::kPanelMenuLists.size(); ++i) {
    std::vector<std::string> shown;
    for (const MenuRow& row : rows[i]) {
      // The close row has no item behind it and is shown unchecked.
      const Control* item = row.item.empty() ? nullptr : panel.form.Find(row.item);
      shown.push_back(std::string(item && item->Checked() ? kChecked : kUnchecked) + row.caption);
    }
    Control& list = panel[role::kPanelMenuLists[i]];
    list.SetItems(std::move(shown));
    list.SetItemIndex(-1);
  }
}

void ShowMenu(Panel& panel, bool open) {
  if (open) FillLists(panel);
  for (ControlId list : role::kPanelMenuLists) panel[list].SetVisible(open);
  panel[role::kPanelMenuKey].SetBackground(open ? clLime : clSilver);
}

}  // namespace

std::vector<std::vector<MenuRow>> PanelMenuRows(Panel& panel) {
  std::vector<const Control*> items;
  for (const auto& control : panel.form.Controls())
    if (control->GetKind() == Kind::MenuItem && control->Design().parent == role::kTrayMenu.name)
      items.push_back(control.get());
  // The separator nearest the middle of the commands splits them.
  std::size_t commands = 0;
  for (const Control* item : items) commands += !IsSeparator(*item);
  // Without a separator the split stays past the end, and all commands go to the first list.
  std::size_t split = items.size(), seen = 0;
  long best = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!IsSeparator(*items[i])) {
      ++seen;
      continue;
    }
    // Twice the distance from the middle, so an odd count needs no rounding. With 7 commands and
    // separators after 2, 4 and 5 of them, this gives 3, 1 and 3, and the second one splits. On a
    // tie the earlier separator stays.
    const long off = std::labs(static_cast<long>(2 * seen) - static_cast<long>(commands));
    if (best < 0 || off < best) {
      best = off;
      split = i;
    }
  }
  std::vector<std::vector<MenuRow>> rows(role::kPanelMenuLists.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!IsSeparator(*items[i])) rows[i < split ? 0 : 1].push_back({items[i]->Name(), items[i]->Text()});
  rows[1].push_back({"", kCloseMenuRow});
  return rows;
}

void TogglePanelMenu(Panel& panel) { ShowMenu(panel, !PanelMenuOpen(panel)); }

bool PanelMenuOpen(Panel& panel) { return panel[role::kPanelMenuLists[0]].Visible(); }

void RefreshPanelMenu(Panel& panel) {
  if (PanelMenuOpen(panel)) FillLists(panel);
}

void PickPanelMenuRow(Panel& panel, std::size_t list, int row) {
  const std::vector<std::vector<MenuRow>> rows = PanelMenuRows(panel);
  // Also turns away -1, the index of a list with nothing selected.
  if (list >= rows.size() || row < 0 || static_cast<std::size_t>(row) >= rows[list].size()) return;
  const MenuRow picked = rows[list][static_cast<std::size_t>(row)];
  if (picked.item.empty()) {
    ShowMenu(panel, false);
    return;
  }
  // The tray item's own click: the same handler the tray menu runs.
  panel.Fire(picked.item, EventKind::Click);
  // Asked again because the command may have closed the menu. Refilling also clears the selection.
  if (PanelMenuOpen(panel)) FillLists(panel);
}

}  // namespace ziziz::access
