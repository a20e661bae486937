// Dwell clicking on screen: the pointer sampled every few tens of milliseconds, the target under it
// named, the progress drawn on it, and the click sent to the panel's own window as the mouse would
// send it, so that it runs the same handlers as a press of the button.
#include <string>

#include "../codepage.h"
#include "../handle_cast.h"
#include "access/access.h"
#include "access/scanning.h"
#include "access/state.h"
#include "layout/roles.h"
#include "panel_view.h"
#include "tracking/tracking.h"

namespace ziziz::win32 {
namespace {

constexpr UINT kDwellTickMs = 50;

}  // namespace

bool IsPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void PanelView::PressSeen() {
  // The dwell's own clicks come here too, and say again what the dwell already knows.
  POINT screen{};
  if (!form_ || !GetCursorPos(&screen)) return;
  HWND window = nullptr;
  POINT client{};
  RECT mark{};
  access::RealPress(panel_, {screen.x, screen.y}, DwellTargetAt(screen, window, client, mark));
}

void PanelView::UpdateDwellTimer() {
  if (!form_) return;
  const bool sampling = access::Sampling(panel_);
  if (sampling && !dwellTimer_.Running()) dwellTimer_.Start(form_, kDwellTimerId, kDwellTickMs);
  if (!sampling && dwellTimer_.Running()) {
    dwellTimer_.Stop();
    ClearDwellMark();
  }
}

std::uintptr_t PanelView::DwellTargetAt(POINT screen, HWND& window, POINT& client, RECT& mark) {
  HWND under = WindowFromPoint(screen);
  View* view = under ? ViewOf(under) : nullptr;
  if (!view || view->window != under || GetAncestor(under, GA_ROOT) != form_ || !IsWindowEnabled(under)) return 0;
  window = under;
  client = screen;
  ScreenToClient(under, &client);
  GetClientRect(under, &mark);
  View* target = view;
  int row = -1;
  switch (view->control->GetKind()) {
    case Kind::Form:
    case Kind::Panel:
      target = &HitTest(*view, client);
      if (target != view) mark = target->rect;
      break;
    case Kind::ListBox: {
      const LRESULT hit = SendMessageW(under, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
      if (HIWORD(hit)) return 0;  // below the last item: nothing to pick
      row = LOWORD(hit);
      SendMessageW(under, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&mark));
      break;
    }
    case Kind::DataGrid: {
      const GridGeometry grid = GridRowsOf(*view);
      const int shown = grid.RowAt(client.y);
      if (shown < 0) {
        mark.bottom = grid.titleHeight;
        break;
      }
      RowSource* rows = view->control->Rows();
      row = view->top + shown;
      if (!rows || row >= rows->RowCount()) return 0;
      mark.top = grid.RowTop(shown);
      mark.bottom = mark.top + grid.rowHeight;
      break;
    }
    default:
      break;
  }
  if (!access::Clickable(*target->control)) return 0;
  const auto key = std::make_pair(target, row);
  auto found = dwellIds_.find(key);
  if (found == dwellIds_.end()) found = dwellIds_.emplace(key, dwellIds_.size() + 1).first;
  return access::DwellTarget(panel_, found->second, target->control->Name());
}

std::uintptr_t PanelView::BoxButtonAt(POINT screen, HWND& button, RECT& mark) {
  // Only a button of a box this thread shows (the panel's own message boxes and questions):
  // never a window of another program.
  HWND under = WindowFromPoint(screen);
  if (!under || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) return 0;
  HWND box = GetAncestor(under, GA_ROOT);
  if (!box || box == form_) return 0;
  wchar_t name[16] = {};
  GetClassNameW(box, name, 16);
  if (std::wstring(name) != L"#32770") return 0;
  GetClassNameW(under, name, 16);
  if (std::wstring(name) != L"Button" || !IsWindowEnabled(under) || !IsWindowVisible(under)) return 0;
  button = under;
  GetClientRect(under, &mark);
  // Ids apart from those of the panel's own targets.
  const auto id = reinterpret_cast<std::uintptr_t>(under);
  return id | (std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1));
}

void PanelView::ShowDwellMark(HWND window, const RECT& mark, double progress) {
  if (window != dwellMarkWindow_ || !EqualRect(&mark, &dwellMark_)) ClearDwellMark();
  dwellMarkWindow_ = window;
  dwellMark_ = mark;
  // A bar along the bottom of the target that fills as the dwell runs.
  const int thickness = std::max(scale_.Px(3), 2);
  RECT bar{mark.left, std::max(mark.bottom - thickness, mark.top), mark.right, mark.bottom};
  const int filled = bar.left + static_cast<int>((bar.right - bar.left) * progress + 0.5);
  const WindowDC dc(window);
  RECT done{bar.left, bar.top, filled, bar.bottom};
  FillRect(dc.get(), &done, brushes_.Get(RGB(255, 0, 0)));
  RECT rest{filled, bar.top, bar.right, bar.bottom};
  FillRect(dc.get(), &rest, brushes_.Get(RGB(255, 255, 255)));
}

void PanelView::ClearDwellMark() {
  if (!dwellMarkWindow_) return;
  if (IsWindow(dwellMarkWindow_)) InvalidateRect(dwellMarkWindow_, &dwellMark_, TRUE);
  dwellMarkWindow_ = nullptr;
}

void PanelView::DwellTick() {
  if (!access::Sampling(panel_)) {
    UpdateDwellTimer();
    return;
  }
  POINT screen{};
  if (!GetCursorPos(&screen)) return;
  HWND window = nullptr;
  POINT client{};
  RECT mark{};
  std::uintptr_t target = 0;
  HWND outside = nullptr;
  std::string outsideClass;
  // While a box of the panel waits, only its buttons (paused or not: the pause key is out of reach
  // meanwhile); nothing while the panel is not shown.
  const bool boxUp = feedback_.ShowingBox();
  const bool panelUp = !boxUp && IsWindowVisible(form_) && !IsIconic(form_);
  if (boxUp) target = BoxButtonAt(screen, window, mark);
  if (panelUp) target = DwellTargetAt(screen, window, client, mark);
  if (panelUp && !target) {
    HWND under = WindowFromPoint(screen);
    if (under && GetAncestor(under, GA_ROOT) != form_ && under != tooltip_) {
      outside = under;
      wchar_t name[256] = {};
      GetClassNameW(under, name, 256);
      outsideClass = GbkFromWide(name);
    }
  }
  const std::int64_t now = static_cast<std::int64_t>(GetTickCount64());
  const access::DwellClick click =
      access::PointerSample(panel_, now, {screen.x, screen.y}, target, FromHwnd(outside),
                            outsideClass);
  // The progress: on the target, or on the choose-window key while a window outside is chosen.
  const access::State& state = access::StateOf(panel_);
  const double progress = state.Dwell.Progress(now);
  if (target && progress > 0) {
    ShowDwellMark(window, mark, progress);
  } else if (!target && outside && progress > 0) {
    View* key = ViewOf(panel_[role::kChooseWindowKey]);
    if (key && key->parent && key->parent->window) ShowDwellMark(key->parent->window, key->rect, progress);
  } else {
    ClearDwellMark();
  }
  if (click == access::DwellClick::None || !window) return;
  ClearDwellMark();
  if (boxUp) {
    // The box's button, as a click on it would: the box closes with that answer.
    SendMessageW(window, BM_CLICK, 0, 0);
    return;
  }
  SendClick(window, client, click == access::DwellClick::Right);
}

void PanelView::SendClick(HWND window, POINT client, bool right) {
  const LPARAM at = MAKELPARAM(client.x, client.y);
  // The panel's text window takes the target as a press on it would.
  if (window == ControlWindow(std::string(role::kTextWindow.name)))
    tracking::AnnounceChosenWindow(panel_, FromHwnd(window), "TMemo");
  if (!right) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
  } else {
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(window, WM_RBUTTONUP, 0, at);
  }
}

}  // namespace ziziz::win32
