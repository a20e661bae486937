// Window messages of the panel's windows turned into named events, and the painting of panels, labels and grids.
#include "../windows_api.h"
#include <windowsx.h>
#include <commctrl.h>

#include <cwctype>

#include "../codepage.h"
#include "../start_log.h"
#include "panel_view.h"
#include "panel/input_method.h"
#include "shell/shutdown.h"

namespace ziziz::win32 {
namespace {

// Mouse messages carry Shift, Ctrl and the held buttons as MK_ bits in wparam, but not Alt, so Alt
// is asked of GetKeyState, whose result is negative while the key is down.
unsigned ShiftOf(WPARAM keys) {
  unsigned state = 0;
  if (keys & MK_SHIFT) state |= shift::Shift;
  if (keys & MK_CONTROL) state |= shift::Ctrl;
  if (GetKeyState(VK_MENU) < 0) state |= shift::Alt;
  if (keys & MK_LBUTTON) state |= shift::Left;
  if (keys & MK_RBUTTON) state |= shift::Right;
  if (keys & MK_MBUTTON) state |= shift::Middle;
  return state;
}

// Keyboard messages carry no modifier bits, so all three modifiers come from GetKeyState, which
// gives the state as of the message being handled.
unsigned KeyShift() {
  unsigned state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= shift::Shift;
  if (GetKeyState(VK_CONTROL) < 0) state |= shift::Ctrl;
  if (GetKeyState(VK_MENU) < 0) state |= shift::Alt;
  return state;
}

// Messages that name no other button fall to Left, so a mouse move or WM_LBUTTONUP also reports
// Left.
MouseButton ButtonOf(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: return MouseButton::Right;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

// The GET_ macros keep the sign. While the mouse is captured the pointer can be left of or above
// the window, and LOWORD would turn x = -5 into 65531.
POINT PointOf(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

bool Inside(HWND window, POINT point) {
  RECT client{};
  GetClientRect(window, &client);
  return PtInRect(&client, point) != FALSE;
}

// The accelerator letter of a caption ("发送&f" -> 'f'), 0 when it has none.
wchar_t AcceleratorOf(const std::wstring& caption) {
  // Stopping one short of the end keeps caption[i + 1] in range, and a lone '&' at the end counts
  // as no accelerator. A doubled "&&" is a literal ampersand and is stepped over whole: "a&&b&c"
  // skips positions 1 and 2 and returns 'c'.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towlower(caption[i + 1]));
  }
  return 0;
}

}  // namespace

// Finds what a point of the host's client area belongs to, walking the lists backwards because
// Paint draws them forwards, labels first and keys on top. A hidden or disabled item is passed
// over, so the click falls to whatever lies under it and in the end to the host. Changes to the
// paint order must be mirrored here.
PanelView::View& PanelView::HitTest(View& host, POINT point) {
  // The keys lie above the labels, the later above the earlier.
  for (auto it = host.keys.rbegin(); it != host.keys.rend(); ++it) {
    View& key = **it;
    if (key.control->Visible() && key.control->Enabled() && PtInRect(&key.rect, point)) return key;
  }
  for (auto it = host.graphics.rbegin(); it != host.graphics.rend(); ++it) {
    View& graphic = **it;
    if (graphic.control->Visible() && graphic.control->Enabled() && PtInRect(&graphic.rect, point)) return graphic;
  }
  return host;
}

// Gives mouse messages of a container to the view under the pointer, since labels, images and
// board keys have no window to receive them. True means handled. The right and middle button-ups
// return false and go on to DefWindowProcW.
bool PanelView::Mouse(View& host, UINT message, WPARAM wparam, LPARAM lparam) {
  const POINT point = PointOf(lparam);
  auto argsFor = [&](View& target, unsigned extra) {
    EventArgs args;
    args.button = ButtonOf(message);
    args.shift = ShiftOf(wparam) | extra;
    // A target without a window is placed by its rect in the host, so its corner is subtracted to
    // get its own coordinates: a label at left 40 hit at x = 52 gives 12 pixels, then turned into
    // units. A target with a window is the host itself, whose point is already its own.
    args.x = scale_.Units(point.x - (target.window ? 0 : target.rect.left));
    args.y = scale_.Units(point.y - (target.window ? 0 : target.rect.top));
    return args;
  };
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      View& target = HitTest(host, point);
      if (message == WM_LBUTTONDOWN) {
        // The press is remembered before the event fires, so moves and the release go to this view
        // even when the pointer has left it. The capture belongs to the host's window, as the
        // target may have none.
        captured_ = &target;
        target.pressed = true;
        SetCapture(host.window);
      }
      Fire(target, EventKind::MouseDown, argsFor(target, 0));
      return true;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      View& target = HitTest(host, point);
      if (message == WM_LBUTTONDBLCLK) {
        captured_ = &target;
        target.pressed = false;  // the second press of a double click gives no Click
        SetCapture(host.window);
        Fire(target, EventKind::DblClick);
      }
      Fire(target, EventKind::MouseDown, argsFor(target, shift::Double));
      return true;
    }
    case WM_LBUTTONUP: {
      // captured_ is emptied before ReleaseCapture because that call sends WM_CAPTURECHANGED at
      // once, and Container would then clear the pressed flag of the view still in captured_. The
      // Click below would be lost.
      View* target = captured_;
      captured_ = nullptr;
      if (GetCapture() == host.window) ReleaseCapture();
      if (target && target->pressed) {
        target->pressed = false;
        // A release outside the pressed view gives no Click. Both tests use the host's
        // coordinates: a view with a window is the host, any other is checked by its rect.
        const bool inside = target->window ? Inside(target->window, point) : PtInRect(&target->rect, point) != FALSE;
        if (inside) Fire(*target, EventKind::Click);
      }
      return true;
    }
    case WM_MOUSEMOVE: {
      // During a press the captured view keeps receiving moves, with coordinates that may be
      // negative or beyond its size.
      View& target = captured_ ? *captured_ : HitTest(host, point);
      ShowHint(target);
      Fire(target, EventKind::MouseMove, argsFor(target, 0));
      return true;
    }
    default:
      return false;
  }
}

bool PanelView::Keyboard(View& view, UINT message, WPARAM& wparam) {
  View& form = *views_.front();
  if (message == WM_KEYDOWN) {
    int key = static_cast<int>(wparam);
    EventArgs args;
    args.virtualKey = &key;
    args.shift = KeyShift();
    if (view.control->GetKind() == Kind::DataGrid) args.page = GridVisibleRows(view);
    // Key preview: the form first; then the control (a grid moves its row or asks to delete it).
    Fire(form, EventKind::KeyDown, args);
    if (key != 0 && &view != &form) Fire(view, EventKind::KeyDown, args);
    if (key == 0) return true;
    wparam = static_cast<WPARAM>(key);
    return false;
  }
  if (message == WM_CHAR) {
    // Characters typed through an input method reach the text window unchanged.
    if (wparam >= 0x80 && IsWindowUnicode(view.window)) return false;
    char key = static_cast<char>(wparam);
    EventArgs args;
    args.key = &key;
    Fire(form, EventKind::KeyPress, args);
    if (key != 0 && &view != &form) Fire(view, EventKind::KeyPress, args);
    if (key == 0) return true;  // swallowed
    wparam = static_cast<unsigned char>(key);  // 8 arrives as Backspace
    return false;
  }
  return false;
}

// Answers the colour request a child control sends its parent before drawing. The text background
// and the returned brush must be the same colour, or the text would stand in boxes of another
// shade. The system does not free the returned brush, so it comes from the cache instead of being
// created for each message.
bool PanelView::ColorMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX && message != WM_CTLCOLORSTATIC &&
      message != WM_CTLCOLORBTN)
    return false;
  View* child = ViewOf(reinterpret_cast<HWND>(lparam));
  if (!child) return false;
  HDC dc = reinterpret_cast<HDC>(wparam);
  const COLORREF background = ToColorRef(child->control->Background());
  SetTextColor(dc, TextColorOf(*child));
  SetBkColor(dc, background);
  SetBkMode(dc, OPAQUE);
  result = reinterpret_cast<LRESULT>(brushes_.Get(background));
  return true;
}

void PanelView::Command(WPARAM wparam, LPARAM lparam) {
  View* child = ViewOf(reinterpret_cast<HWND>(lparam));
  if (!child || syncing_) return;
  if (HIWORD(wparam) == EN_CHANGE) {
    // What the user typed reaches the model before the Change handler runs.
    const int length = GetWindowTextLengthW(child->window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(child->window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const std::string typed = GbkFromWide(text);
    EventArgs args;
    args.text = &typed;
    typedInto_ = child->control;
    typed_ = &typed;
    Fire(*child, EventKind::Change, args);
    typedInto_ = nullptr;
    typed_ = nullptr;
  }
}

// WS_EX_NOACTIVATE is taken off before the panel asks for the foreground. FormMessage puts it back
// when WM_ACTIVATE reports the panel inactive, so the state lasts only as long as the typing.
void PanelView::ActivateForTyping() {
  // The panel does not take activation from clicks; for its text window it asks for it.
  SetWindowLongPtrW(form_, GWL_EXSTYLE, GetWindowLongPtrW(form_, GWL_EXSTYLE) & ~WS_EX_NOACTIVATE);
  SetForegroundWindow(form_);
}

int PanelView::ItemAt(View& view, POINT point) {
  const LRESULT hit = SendMessageW(view.window, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  if (HIWORD(hit)) return -1;  // below the last item
  const int index = LOWORD(hit);
  return index < static_cast<int>(view.control->Items().size()) ? index : -1;
}

void PanelView::GridClick(View& view, HWND window, POINT point) {
  // The title row reports a title click; a row becomes the current row, then reports a cell click.
  // The grid takes the keyboard only while the panel is the active window already.
  if (GetForegroundWindow() == form_) SetFocus(window);
  EventArgs args;
  args.column = 0;
  const int shown = GridRowsOf(view).RowAt(point.y);
  if (shown < 0) {
    Fire(view, EventKind::TitleClick, args);
    return;
  }
  RowSource* rows = view.control->Rows();
  if (!rows) return;
  args.row = view.top + shown;
  if (args.row >= rows->RowCount()) return;
  // A row's end cell is column 1.
  RECT client{};
  GetClientRect(window, &client);
  if (!rows->RowEnd(args.row).empty() && point.x >= GridRowsOf(view).EndCellLeft(client.right)) args.column = 1;
  Fire(view, EventKind::CellClick, args);
}

void PanelView::GridScroll(View& view, WPARAM request) {
  // The scroll bar moves the rows shown; the current row stays where it is.
  const int page = GridVisibleRows(view);
  // The new top may lie outside the rows, such as -1 for a line up from the first row or the row
  // count for SB_BOTTOM, and is handed to ShowGridRows unclamped.
  int top = view.top;
  switch (LOWORD(request)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = view.control->Rows() ? view.control->Rows()->RowCount() : 0; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      // The position is asked for because the message itself has only 16 bits for it: row 70000
      // would arrive as 4464.
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(view.window, SB_VERT, &info);
      top = info.nTrackPos;
      break;
    }
    default: return;
  }
  ShowGridRows(view, top);
}

std::wstring PanelView::GridText(View& view) {
  std::wstring shown;
  RowSource* rows = view.control->Rows();
  if (!rows) return shown;
  const int end = std::min(rows->RowCount(), view.top + GridVisibleRows(view));
  for (int row = view.top; row < end; ++row) {
    if (!shown.empty()) shown += L"\r\n";
    shown += WideFromGbk(rows->RowText(row));
    // A row's end cell after a tab: a screen reader reads it with the row.
    if (const std::string end = rows->RowEnd(row); !end.empty()) shown += L"\t" + WideFromGbk(end);
  }
  return shown;
}

LRESULT PanelView::StandardControl(View& view, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const Kind kind = view.control->GetKind();
  const POINT point = PointOf(lparam);
  EventArgs args;
  args.button = ButtonOf(message);
  args.shift = ShiftOf(wparam);
  args.x = scale_.Units(point.x);
  args.y = scale_.Units(point.y);

  switch (message) {
    case WM_SETFOCUS:
      ControlTookFocus(panel_, *view.control);
      break;
    case WM_MOUSEACTIVATE:
      // Only the text windows take the focus; every other control leaves it with the target.
      return kind == Kind::Memo ? MA_ACTIVATE : MA_NOACTIVATE;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT && view.control->Design().cursor == Cursor::HandPoint) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
    case WM_CHAR:
      if (Keyboard(view, message, wparam)) return 0;
      return DefSubclassProc(window, message, wparam, lparam);
    case WM_MOUSEMOVE:
      ShowHint(view);
      Fire(view, EventKind::MouseMove, args);
      if (kind == Kind::ListBox) return 0;
      return DefSubclassProc(window, message, wparam, lparam);
    case WM_CAPTURECHANGED:
      if (view.pressed && (kind == Kind::Button || kind == Kind::CheckBox || kind == Kind::RadioButton))
        SendMessageW(window, BM_SETSTATE, FALSE, 0);
      view.pressed = false;
      break;
    default:
      break;
  }

  const bool isDown = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  const bool isDouble = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
  if (!isDown && !isDouble && message != WM_LBUTTONUP) return DefSubclassProc(window, message, wparam, lparam);

  if (kind == Kind::Memo) {
    // The panel's text window: a click gives the panel the focus so the user can type there.
    if (message == WM_LBUTTONDOWN && GetForegroundWindow() != form_) ActivateForTyping();
    const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
    if (message == WM_LBUTTONUP) {
      if (view.pressed && Inside(window, point)) Fire(view, EventKind::Click);
      view.pressed = false;
    } else if (isDouble) {
      if (message == WM_LBUTTONDBLCLK) Fire(view, EventKind::DblClick);
      args.shift |= shift::Double;
      Fire(view, EventKind::MouseDown, args);
    } else {
      view.pressed = message == WM_LBUTTONDOWN;
      Fire(view, EventKind::MouseDown, args);
    }
    return result;
  }

  if (kind == Kind::ListBox) {
    // The list selects the item pressed (Control::TakeEvent) as the event reaches the panel.
    args.row = ItemAt(view, point);
    if (message == WM_LBUTTONDBLCLK) Fire(view, EventKind::DblClick, args);
    if (isDouble) args.shift |= shift::Double;
    if (message != WM_LBUTTONUP) Fire(view, EventKind::MouseDown, args);
    return 0;
  }

  // Buttons, check and radio boxes, one-line edits: pressed without taking the focus.
  const bool isButton = kind == Kind::Button || kind == Kind::CheckBox || kind == Kind::RadioButton;
  if (message == WM_LBUTTONDOWN || (message == WM_LBUTTONDBLCLK && isButton)) {
    view.pressed = true;
    SetCapture(window);
    if (isButton) SendMessageW(window, BM_SETSTATE, TRUE, 0);
    Fire(view, EventKind::MouseDown, args);
  } else if (message == WM_LBUTTONUP) {
    const bool wasPressed = view.pressed;
    view.pressed = false;
    if (GetCapture() == window) ReleaseCapture();
    if (isButton) SendMessageW(window, BM_SETSTATE, FALSE, 0);
    if (wasPressed && Inside(window, point)) Fire(view, EventKind::Click);  // a box checks itself as it takes it
  } else if (isDouble) {
    if (message == WM_LBUTTONDBLCLK) Fire(view, EventKind::DblClick);
    args.shift |= shift::Double;
    Fire(view, EventKind::MouseDown, args);
  } else {
    Fire(view, EventKind::MouseDown, args);
  }
  return 0;
}

LRESULT PanelView::Container(View& view, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(view, window);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT && reinterpret_cast<HWND>(wparam) == window) {
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(window, &point);
        if (HitTest(view, point).control->Design().cursor == Cursor::HandPoint) {
          SetCursor(LoadCursor(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      break;
    case WM_COMMAND:
      Command(wparam, lparam);
      return 0;
    case WM_CAPTURECHANGED:
      if (captured_) captured_->pressed = false;
      captured_ = nullptr;
      return 0;
    case WM_LBUTTONDOWN:
      if (view.control->GetKind() == Kind::DataGrid) {
        GridClick(view, window, PointOf(lparam));
        return 0;
      }
      break;
    case WM_VSCROLL:
      if (view.control->GetKind() == Kind::DataGrid) {
        GridScroll(view, wparam);
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      if (view.control->GetKind() == Kind::DataGrid) return DLGC_WANTARROWS;
      break;
    case WM_SETFOCUS:
      ControlTookFocus(panel_, *view.control);
      break;
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT:
      // A grid's text is the rows it shows, one a line: what a screen reader or another program reads.
      if (view.control->GetKind() == Kind::DataGrid) {
        const std::wstring shown = GridText(view);
        if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(shown.size());
        if (wparam == 0 || lparam == 0) return 0;
        const std::size_t count = std::min<std::size_t>(shown.size(), static_cast<std::size_t>(wparam) - 1);
        shown.copy(reinterpret_cast<wchar_t*>(lparam), count);
        reinterpret_cast<wchar_t*>(lparam)[count] = L'\0';
        return static_cast<LRESULT>(count);
      }
      break;
    case WM_KEYDOWN:
      if (view.control->GetKind() == Kind::DataGrid && Keyboard(view, message, wparam))
        return 0;  // swallowed by the form's key preview, or used by the grid
      break;
    case WM_SIZE:
      if (view.control->GetKind() == Kind::DataGrid) ShowGridRows(view, view.top);
      break;
    default:
      if (ColorMessage(message, wparam, lparam, result)) return result;
      break;
  }
  if (Mouse(view, message, wparam, lparam)) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

bool PanelView::FormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (window != form_ || views_.empty()) return false;
  View& form = *views_.front();
  switch (message) {
    case WM_CLIPBOARDUPDATE:
      // The capture's tick, as its timer would run it: the clipboard changed.
      if (captureView_ && captureView_->timer.Running() && !feedback_.ShowingBox()) Fire(*captureView_, EventKind::Timer);
      result = 0;
      return true;
    case WM_TIMER:
      if (wparam == kDwellTimerId) {
        DwellTick();
        result = 0;
        return true;
      }
      if (wparam == kScanTimerId) {
        ScanTick();
        result = 0;
        return true;
      }
      if (wparam == kHintTimerId) {
        POINT pointer{};
        GetCursorPos(&pointer);
        HWND under = WindowFromPoint(pointer);
        if (!under || GetAncestor(under, GA_ROOT) != form_) HideHint();
        result = 0;
        return true;
      }
      if (wparam >= kFirstTimerId && wparam - kFirstTimerId < timerViews_.size()) {
        View& view = *timerViews_[wparam - kFirstTimerId];
        if (view.timer.Running() && !feedback_.ShowingBox()) Fire(view, EventKind::Timer);
      }
      result = 0;
      return true;
    case WM_CLOSE:
      // The close handler ends the process; without one the message loop ends. The place first.
      SavePlace();
      return Fire(form, EventKind::Close);
    case WM_EXITSIZEMOVE:
      // The user put the panel somewhere: that is where the next start shows it.
      SavePlace();
      return false;
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI: the whole panel at that DPI, at the corner the system gives.
      Rescale(HIWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      result = 0;
      return true;
    case WM_ENDSESSION:
      // Log-off or shut-down: the lists are saved as a close saves them, then Windows ends the process.
      if (wparam) SavePlace();
      if (wparam) ziziz::shell::EndSession(panel_);
      result = 0;
      return true;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        Fire(form, EventKind::Activate);
      } else {
        // Typing is over: clicks on the keys leave the focus with the target again.
        SetWindowLongPtrW(form_, GWL_EXSTYLE, GetWindowLongPtrW(form_, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
      }
      return false;
    case WM_KEYDOWN:
    case WM_CHAR:
      if (Keyboard(form, message, wparam)) {
        result = 0;
        return true;
      }
      return false;
    case WM_SYSCOMMAND:
    case WM_NCDESTROY:
      return false;
    default:
      break;
  }
  if (message == WM_PAINT || message == WM_ERASEBKGND || message == WM_MOUSEACTIVATE || message == WM_SETCURSOR ||
      message == WM_COMMAND || message == WM_CAPTURECHANGED || (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) ||
      (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)) {
    result = Container(form, window, message, wparam, lparam);
    return true;
  }
  return false;
}

bool PanelView::PreTranslate(MSG& message) {
  // Alt + the underlined letter presses a button while the panel has the focus.
  if (message.message != WM_SYSCHAR || !form_ || GetAncestor(message.hwnd, GA_ROOT) != form_) return false;
  const wchar_t letter = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(message.wParam)));
  // The first visible, enabled button with the letter wins, in the order of views_. Captions
  // without an accelerator yield 0, which matches no typed letter. Only Click fires, without
  // MouseDown or a pushed look.
  for (auto& view : views_) {
    const Control& control = *view->control;
    if (control.GetKind() != Kind::Button || !control.Visible() || !control.Enabled()) continue;
    if (AcceleratorOf(WideFromGbk(control.Text())) == letter) {
      Fire(*view, EventKind::Click);
      return true;
    }
  }
  return false;
}

void PanelView::Paint(View& view, HWND window) {
  const double started = StartClockMs();
  PaintScope paint(window);
  RECT client{};
  GetClientRect(window, &client);
  // Only what was invalidated is drawn again: on the canvas, its origin moved so that the drawing
  // keeps the client area's coordinates, then copied to its place.
  RECT dirty{};
  if (!IntersectRect(&dirty, &paint.dirty(), &client)) return;
  HDC memory = canvas_.Get(paint.dc(), dirty.right - dirty.left, dirty.bottom - dirty.top);
  if (!memory) return;
  const int saved = SaveDC(memory);
  SetViewportOrgEx(memory, -dirty.left, -dirty.top, nullptr);
  {
    const Control& control = *view.control;
    const COLORREF background = ToColorRef(control.Background());
    switch (control.GetKind()) {
      case Kind::Panel:
        PaintPanelFace(memory, view, client);
        break;
      case Kind::DataGrid: {
        // The rows from the first one shown, the last of them possibly cut by the bottom edge.
        std::vector<GridLine> shown;
        int current = -1;
        if (RowSource* rows = control.Rows()) {
          const int end = std::min(rows->RowCount(), view.top + GridVisibleRows(view) + 1);
          for (int row = view.top; row < end; ++row) shown.push_back({rows->RowText(row), rows->RowEnd(row)});
          current = rows->CurrentRow() - view.top;
        }
        GridLook look{FontOf(view),
                      fonts_.Get("楷体_GB2312", scale_.FontHeight(11), false),
                      TextColorOf(view),
                      brushes_.Get(background),
                      brushes_.Get(GetSysColor(COLOR_BTNFACE)),
                      brushes_.Pen(GetSysColor(COLOR_BTNSHADOW)),
                      current,
                      GridRowsOf(view),
                      scale_.Px(kGridIndicatorWidth)};
        DrawGrid(memory, client, look, "CIZU", shown);
        break;
      }
      default:
        FillRect(memory, &client, brushes_.Get(background));
        break;
    }
    RECT overlap{};
    for (View* graphic : view.graphics)
      if (graphic->control->Visible() && IntersectRect(&overlap, &graphic->rect, &dirty)) PaintGraphic(memory, *graphic);
    for (View* key : view.keys)
      if (key->control->Visible() && IntersectRect(&overlap, &key->rect, &dirty)) PaintPanelFace(memory, *key, key->rect);
  }
  RestoreDC(memory, saved);
  BitBlt(paint.dc(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, memory, 0, 0, SRCCOPY);
  AddStartWork("WM_PAINT of the panel's windows", StartClockMs() - started);
}

void PanelView::PaintPanelFace(HDC dc, const View& panel, RECT rect) {
  const Control& control = *panel.control;
  DrawPanelFace(dc, rect, brushes_.Get(ToColorRef(control.Background())), control.Design().outerBevel);
  InflateRect(&rect, -1, -1);
  DrawCaption(dc, rect, control.Text(), FontOf(panel), TextColorOf(panel), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void PanelView::PaintGraphic(HDC dc, View& graphic) {
  const Control& control = *graphic.control;
  if (control.GetKind() == Kind::Image) {
    DrawBitmap(dc, graphic.rect, graphic.picture.get(), scale_);
    return;
  }
  // A transparent label skips the fill, so the background already on the canvas shows between its
  // letters.
  if (!control.Design().transparent) FillRect(dc, &graphic.rect, brushes_.Get(ToColorRef(control.Background())));
  DrawCaption(dc, graphic.rect, control.Text(), FontOf(graphic), TextColorOf(graphic), DT_LEFT | DT_TOP | DT_EXPANDTABS);
}

}  // namespace ziziz::win32
