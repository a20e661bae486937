// Switch scanning on screen: the timer that steps the highlight, the highlight drawn as dwell's
// progress is (a red bar along the bottom of each target it covers, scaled with the zoom), and a
// pick clicked as dwell clicks: the mouse's messages sent to the panel's own window, so that it runs
// the same handlers as a press of the button.
#include <algorithm>
#include <string>

#include "access/scanning.h"
#include "layout/roles.h"
#include "panel_view.h"

namespace ziziz::win32 {
namespace {

constexpr UINT kScanTickMs = 50;

bool ClassIs(HWND window, const wchar_t* name) {
  wchar_t found[16] = {};
  GetClassNameW(window, found, 16);
  return std::wstring(found) == name;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || !ClassIs(window, L"#32770")) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

LONG LeftOf(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  return place.left;
}

// The buttons of a box this thread shows (the panel's own message boxes and questions), as the box
// shows them, left to right (a question's 否 last, which the scan offers first).
std::vector<HWND> BoxButtons() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
  std::vector<HWND> buttons;
  if (!box) return buttons;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassIs(child, L"Button") && IsWindowVisible(child) && IsWindowEnabled(child)) buttons.push_back(child);
  std::stable_sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) { return LeftOf(a) < LeftOf(b); });
  return buttons;
}

}  // namespace

void PanelView::UpdateScanTimer() {
  if (!form_) return;
  const bool scanning = access::Scanning(panel_);
  if (scanning && !scanTimer_.Running()) {
    access::SetScanClicker(panel_, [this](const access::ScanItem& item, bool right) { ScanClick(item, right); });
    scanTimer_.Start(form_, kScanTimerId, kScanTickMs);
  }
  if (!scanning && scanTimer_.Running()) {
    scanTimer_.Stop();
    ClearScanMarks();
  }
}

bool PanelView::ScanItemAt(const access::ScanItem& item, HWND& window, RECT& mark) {
  if (item.control == access::kBoxButtons) {
    if (item.row < 0 || static_cast<std::size_t>(item.row) >= scanBoxButtons_.size()) return false;
    window = scanBoxButtons_[static_cast<std::size_t>(item.row)];
    return IsWindow(window) && GetClientRect(window, &mark);
  }
  const Control* control = panel_.form.Find(item.control);
  View* view = control ? ViewOf(*control) : nullptr;
  if (!view) return false;
  if (!view->window) {
    if (!view->parent || !view->parent->window) return false;
    window = view->parent->window;
    mark = view->rect;
    return true;
  }
  window = view->window;
  GetClientRect(window, &mark);
  if (item.row < 0) return true;
  if (control->GetKind() == Kind::ListBox)
    return SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(item.row), reinterpret_cast<LPARAM>(&mark)) !=
           LB_ERR;
  if (control->GetKind() == Kind::DataGrid) {
    const GridGeometry grid = GridRowsOf(*view);
    const int shown = item.row - view->top;
    RECT client = mark;
    mark.top = grid.RowTop(shown);
    mark.bottom = mark.top + grid.rowHeight;
    if (item.column == 1) mark.left = grid.EndCellLeft(mark.right);
    return shown >= 0 && mark.bottom <= client.bottom;
  }
  return true;
}

void PanelView::ScanClick(const access::ScanItem& item, bool right) {
  HWND window = nullptr;
  RECT mark{};
  ClearScanMarks();
  if (!ScanItemAt(item, window, mark)) return;
  if (item.control == access::kBoxButtons) {
    // The box's button, as a click on it would: the box closes with that answer.
    SendMessageW(window, BM_CLICK, 0, 0);
    return;
  }
  SendClick(window, {(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2}, right);
}

void PanelView::ClearScanMarks() {
  for (const auto& [window, mark] : scanMarks_)
    if (IsWindow(window)) InvalidateRect(window, &mark, TRUE);
  scanMarks_.clear();
}

void PanelView::ShowScanMarks() {
  std::vector<std::pair<HWND, RECT>> marks;
  if (IsWindowVisible(form_) && !IsIconic(form_))
    for (const access::ScanItem& item : access::ScanHighlight(panel_)) {
      HWND window = nullptr;
      RECT mark{};
      if (ScanItemAt(item, window, mark)) marks.emplace_back(window, mark);
    }
  const bool same = marks.size() == scanMarks_.size() &&
                    std::equal(marks.begin(), marks.end(), scanMarks_.begin(), [](const auto& a, const auto& b) {
                      return a.first == b.first && EqualRect(&a.second, &b.second);
                    });
  if (!same) ClearScanMarks();
  // Drawn again at each tick: a target painted afresh (a new caption) gets its bar back at once.
  const int thickness = std::max(scale_.Px(3), 2);
  for (const auto& [window, mark] : marks) {
    RECT bar{mark.left, std::max(mark.bottom - thickness, mark.top), mark.right, mark.bottom};
    const WindowDC dc(window);
    FillRect(dc.get(), &bar, brushes_.Get(RGB(255, 0, 0)));
  }
  scanMarks_ = std::move(marks);
}

void PanelView::ScanTick() {
  if (!access::Scanning(panel_)) {
    UpdateScanTimer();
    return;
  }
  // While a box of the panel waits, the scan goes over its buttons (its modal loop brings the ticks).
  scanBoxButtons_ = feedback_.ShowingBox() ? BoxButtons() : std::vector<HWND>{};
  access::SetScanBox(panel_, static_cast<int>(scanBoxButtons_.size()));
  access::ScanTick(panel_, static_cast<std::int64_t>(GetTickCount64()));
  ShowScanMarks();
}

}  // namespace ziziz::win32
