// Building the panel's windows from the form and mirroring every model change on screen.
#include "panel_view.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "../boundary.h"
#include "../codepage.h"
#include "../start_log.h"
#include "access/access.h"
#include "access/scanning.h"
#include "board_keys.h"
#include "panel/settings.h"
#include "control_classes.h"

namespace ziziz::win32 {
namespace {

PanelView* g_view = nullptr;

constexpr UINT_PTR kSubclassId = 1;

RECT RectOf(const Place& designed, const Scale& scale) {
  const Place place = scale.Of(designed);
  return {place.left, place.top, place.left + place.width, place.top + place.height};
}

DWORD StyleOf(const Control& control) {
  const ControlDesign& design = control.Design();
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (control.Visible()) style |= WS_VISIBLE;
  if (!control.Enabled()) style |= WS_DISABLED;
  if (design.border == Border::Single) style |= WS_BORDER;
  switch (design.kind) {
    case Kind::Panel: return style | WS_CLIPCHILDREN;
    case Kind::Edit: return style | ES_AUTOHSCROLL;
    case Kind::Memo:
      return style | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
             (design.scrollBars ? WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL : 0);
    case Kind::Button: return style | BS_PUSHBUTTON;
    case Kind::CheckBox: return style | BS_CHECKBOX;
    case Kind::RadioButton: return style | BS_RADIOBUTTON;
    case Kind::ListBox:
      return style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | (design.multiSelect ? LBS_EXTENDEDSEL : 0);
    case Kind::DataGrid: return style | WS_VSCROLL | WS_TABSTOP;
    default: return style;
  }
}

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// No task-bar button of its own: the application window it is owned by carries the program's.
constexpr DWORD kFormExStyle = WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_CONTROLPARENT;

// The DPI calls of Windows 10, where the system has them.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <class Fn>
Fn User32Call(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

int DpiOf(HWND window) {
  static const auto getDpiForWindow = User32Call<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow && window)
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  const WindowDC screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? dpi : kDesignDpi;
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<ScreenRect>*>(areas)->push_back(
        {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom});
  return TRUE;
}

std::vector<ScreenRect> MonitorWorkAreas() {
  std::vector<ScreenRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, &AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

DWORD ExStyleOf(const ControlDesign& design) {
  DWORD ex = WS_EX_NOPARENTNOTIFY;
  if (design.border == Border::Bevel3D) ex |= WS_EX_CLIENTEDGE;
  if (design.kind == Kind::DataGrid) ex |= WS_EX_CLIENTEDGE;
  return ex;
}

}  // namespace

PanelView::PanelView(Panel& panel, WinApplication& app, WinFeedback& feedback)
    : panel_(panel), app_(app), feedback_(feedback) {
  g_view = this;
  RegisterControlClasses(app.instance(), &OwnClassProc);
  subscription_ =
      panel_.form.Subscribe([this](const Control& control, Property property) { OnModelChange(control, property); });
}

PanelView::~PanelView() {
  // The windows go while this view still serves their messages; then the application forgets it.
  for (auto& view : views_) view->timer.Stop();
  access::SetScanClicker(panel_, nullptr);
  app_.DestroyForms();
  app_.SetHost(nullptr);
  panel_.form.Unsubscribe(subscription_);
  g_view = nullptr;
}

void PanelView::FormCreated(const std::string& name, HWND window) {
  if (name == panel_.form.Self().Name()) Build(window);
}

HWND PanelView::ControlWindow(const std::string& control) {
  const Control* found = panel_.form.Find(control);
  View* view = found ? ViewOf(*found) : nullptr;
  if (view) EnsureWindow(*view);
  return view ? view->window : nullptr;
}

PanelView::View* PanelView::ViewOf(HWND window) {
  const auto found = byWindow_.find(window);
  return found == byWindow_.end() ? nullptr : found->second;
}

PanelView::View* PanelView::ViewOf(const Control& control) {
  const auto found = byControl_.find(&control);
  return found == byControl_.end() ? nullptr : found->second;
}

void PanelView::Build(HWND form) {
  form_ = form;
  Form& model = panel_.form;
  Control& self = model.Self();

  // The window: client 469 x 309 (at 96 DPI and 100%; taller while the prediction strip shows) where
  // it was left, else at its designed place; single border, minimise but no maximise, always on top,
  // and no activation by clicks (the target keeps the keyboard focus).
  const Place& place = self.Design().place;
  SetWindowLongPtrW(form, GWL_STYLE, kFormStyle);
  SetWindowLongPtrW(form, GWL_EXSTYLE, kFormExStyle);
  scale_ = Scale(DpiOf(form), zoom_);
  const SIZE frame = FrameSize();
  const Point corner = StartPlace(SettingsOf(panel_).position, frame.cx, frame.cy, MonitorWorkAreas(), {place.left, place.top});
  SetWindowPos(form, HWND_TOPMOST, corner.x, corner.y, frame.cx, frame.cy, SWP_NOACTIVATE | SWP_FRAMECHANGED);

  MarkStart("panel window");
  auto root = std::make_unique<View>();
  root->control = &self;
  root->window = form;
  const SIZE client = ClientUnits();
  root->rect = {0, 0, scale_.Px(client.cx), scale_.Px(client.cy)};
  byWindow_[form] = root.get();
  byControl_[&self] = root.get();
  views_.push_back(std::move(root));

  // Controls in creation order; a parent always exists before its children.
  std::vector<Control*> controls;
  for (const auto& control : model.Controls())
    if (control->GetKind() != Kind::Form) controls.push_back(control.get());
  std::stable_sort(controls.begin(), controls.end(),
                   [](const Control* a, const Control* b) { return a->Design().order < b->Design().order; });
  for (Control* control : controls) {
    auto view = std::make_unique<View>();
    view->control = control;
    view->boardKey = IsBoardKey(model, *control);
    byControl_[control] = view.get();
    views_.push_back(std::move(view));
  }
  // Every control's parent and place first: whether a window is in sight depends on later ones.
  for (Control* control : controls) {
    if (IsComponent(control->GetKind())) continue;
    View& view = *byControl_[control];
    const Control* parent = model.Find(control->Design().parent);
    view.parent = parent ? ViewOf(*parent) : views_.front().get();
    if (!view.parent) view.parent = views_.front().get();
    view.rect = RectOf(control->Design().place, scale_);
  }
  UINT_PTR nextTimer = kFirstTimerId;
  for (Control* control : controls) {
    View& view = *byControl_[control];
    const ControlDesign& design = control->Design();
    if (IsComponent(design.kind)) {
      if (design.kind == Kind::Timer) {
        view.timerId = nextTimer++;
        timerViews_.push_back(&view);
        if (control->Name() == role::kCaptureTimer.name) captureView_ = &view;
        UpdateTimer(view);
      }
      continue;
    }
    if (view.boardKey) {
      view.parent->keys.push_back(&view);
    } else if (IsWindowed(design.kind)) {
      // A window nobody can see yet (hidden, outside the form, or beneath another window) is made
      // after the first paint.
      if (view.parent->deferred || !InSightAtStart(view)) {
        view.deferred = true;
        deferred_.push_back(&view);
      } else {
        CreateWindowFor(view);
      }
    } else {
      view.parent->graphics.push_back(&view);
      if (design.kind == Kind::Image) LoadPicture(view);
    }
  }
  MarkStart("control windows in sight");
  UpdateDwellTimer();
  UpdateScanTimer();
  SetWindowTextW(form, WideFromGbk(self.Text()).c_str());
}

SIZE PanelView::ClientUnits() const {
  // A margin below the lowest of them, as above them.
  constexpr int kMarginBelow = 2;
  const Control& self = panel_.form.Self();
  const Place& place = self.Design().place;
  int height = place.height;
  for (const auto& control : panel_.form.Controls()) {
    const ControlDesign& design = control->Design();
    if (design.parent != self.Name() || IsComponent(design.kind) || !control->Visible()) continue;
    if (design.place.top >= place.height && design.place.left < place.width)
      height = std::max(height, design.place.top + design.place.height + kMarginBelow);
  }
  return {place.width, height};
}

void PanelView::FitForm() {
  if (!form_ || views_.empty()) return;
  const SIZE client = ClientUnits();
  views_.front()->rect = {0, 0, scale_.Px(client.cx), scale_.Px(client.cy)};
  const SIZE frame = FrameSize();
  if (IsIconic(form_)) {
    // Minimised (the 预测 item of the tray menu): the size it comes back at.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(form_, &placement)) return;
    placement.rcNormalPosition.right = placement.rcNormalPosition.left + frame.cx;
    placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + frame.cy;
    SetWindowPlacement(form_, &placement);
    return;
  }
  RECT now{};
  GetWindowRect(form_, &now);
  if (now.right - now.left == frame.cx && now.bottom - now.top == frame.cy) return;
  const Point corner{now.left, now.top};
  const Point kept = KeepOnArea(corner, frame.cx, frame.cy, AreaFor(corner, MonitorWorkAreas()));
  SetWindowPos(form_, nullptr, kept.x, kept.y, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE PanelView::FrameSize() const {
  static const auto adjustForDpi = User32Call<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  const SIZE client = ClientUnits();
  RECT frame{0, 0, scale_.Px(client.cx), scale_.Px(client.cy)};
  if (!adjustForDpi || !adjustForDpi(&frame, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(scale_.Dpi())))
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

void PanelView::SetZoom(int percent) {
  zoom_ = percent;
  if (form_ && percent != scale_.Zoom()) Rescale(scale_.Dpi(), nullptr);
}

void PanelView::Rescale(int dpi, const RECT* suggested) {
  scale_ = Scale(dpi, zoom_);
  // The fonts of the old size go once every window holds one of the new size (at the end).
  const auto oldFonts = fonts_.TakeFonts();
  // The form keeps its corner (or takes the one the system suggests for the new monitor).
  RECT now{};
  GetWindowRect(form_, &now);
  const SIZE frame = FrameSize();
  // A zoom keeps the whole panel on the work area of its monitor; the system's suggestion is taken
  // as it is (it comes while the user drags the panel across monitors).
  const Point wanted = suggested ? Point{suggested->left, suggested->top} : Point{now.left, now.top};
  const Point corner =
      suggested ? wanted : KeepOnArea(wanted, frame.cx, frame.cy, AreaFor(wanted, MonitorWorkAreas()));
  View& root = *views_.front();
  const SIZE client = ClientUnits();
  root.rect = {0, 0, scale_.Px(client.cx), scale_.Px(client.cy)};
  SetWindowPos(form_, nullptr, corner.x, corner.y, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  for (auto& view : views_) {
    if (view.get() == &root || IsComponent(view->control->GetKind())) continue;
    view->rect = RectOf(view->control->Design().place, scale_);
    if (!view->window) continue;
    const ControlDesign& design = view->control->Design();
    SetWindowPos(view->window, nullptr, view->rect.left, view->rect.top, view->rect.right - view->rect.left,
                 view->rect.bottom - view->rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsOwnClass(design.kind)) SendMessageW(view->window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(*view)), FALSE);
    if (design.kind == Kind::ListBox && design.itemHeight > 0)
      SendMessageW(view->window, LB_SETITEMHEIGHT, 0, scale_.Px(design.itemHeight));
    if (design.kind == Kind::DataGrid) ShowGridRows(*view, view->top);
  }
  HideHint();
  RedrawWindow(form_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void PanelView::SavePlace() {
  if (!form_ || IsIconic(form_) || !IsWindowVisible(form_)) return;
  RECT frame{};
  if (!GetWindowRect(form_, &frame)) return;
  PanelSettings& settings = SettingsOf(panel_);
  const Point corner{frame.left, frame.top};
  // Nothing to keep while the panel is where a start without the setting would put it anyway.
  const Place& designed = panel_.form.Self().Design().place;
  if (settings.position.value_or(Point{designed.left, designed.top}) == corner) return;
  settings.position = corner;
  SaveSettings(panel_);
}

bool PanelView::InSightAtStart(const View& view) const {
  // Visible itself and up its parents, some of it inside each parent and the form's client area,
  // and that part not wholly beneath one later window of the same parent (itself or an ancestor's).
  RECT rect = view.rect;
  for (const View* at = &view; at->parent; at = at->parent) {
    if (!at->control->Visible()) return false;
    const View& parent = *at->parent;
    const RECT client{0, 0, parent.rect.right - parent.rect.left, parent.rect.bottom - parent.rect.top};
    if (!IntersectRect(&rect, &rect, &client)) return false;
    for (const auto& other : views_) {
      const Control& above = *other->control;
      if (other->parent != &parent || above.Design().order <= at->control->Design().order ||
          !IsWindowed(above.GetKind()) || other->boardKey || !above.Visible())
        continue;
      RECT covered{};
      if (IntersectRect(&covered, &rect, &other->rect) && EqualRect(&covered, &rect)) return false;
    }
    OffsetRect(&rect, parent.rect.left, parent.rect.top);
  }
  return true;
}

void PanelView::EnsureWindow(View& view) {
  if (!view.deferred) return;
  if (view.parent) EnsureWindow(*view.parent);
  if (!view.deferred) return;  // made while its parent was
  view.deferred = false;
  deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), &view), deferred_.end());
  CreateWindowFor(view);
  // Rows that came while the grid had no window.
  if (view.window && view.control->GetKind() == Kind::DataGrid) KeepCurrentRowInView(view);
}

bool PanelView::IdleStep() {
  if (!form_) return false;
  if (!deferred_.empty()) {
    EnsureWindow(*deferred_.front());
    return true;
  }
  if (tooltipsAdded_) return false;
  tooltipsAdded_ = true;
  AddTooltips();
  MarkStart("windows out of sight, tooltips");
  WriteStartLog();
  return true;
}

void PanelView::CreateWindowFor(View& view) {
  const ControlDesign& design = view.control->Design();
  const bool ownClass = IsOwnClass(design.kind);
  // A panel paints its caption itself; it is its window text too, so that other programs read it.
  const bool showsText = design.kind == Kind::Edit || design.kind == Kind::Memo || design.kind == Kind::Button ||
                         design.kind == Kind::CheckBox || design.kind == Kind::RadioButton ||
                         design.kind == Kind::Panel;
  const std::wstring text = showsText ? WideFromGbk(view.control->Text()) : std::wstring();
  ++syncing_;
  const double started = StartClockMs();
  HWND window = CreateWindowExW(ExStyleOf(design), ClassNameOf(design.kind), text.c_str(), StyleOf(*view.control),
                                view.rect.left, view.rect.top, view.rect.right - view.rect.left,
                                view.rect.bottom - view.rect.top, view.parent->window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.order)), app_.instance(), nullptr);
  --syncing_;
  AddStartWork("CreateWindowEx (controls)", StartClockMs() - started);
  if (!window) return;
  view.window = window;
  byWindow_[window] = &view;
  // A later control lies on top of the earlier ones of the same parent: beneath the first later
  // sibling that has its window already (made before it at start), else on top.
  HWND above = HWND_TOP;
  for (const auto& other : views_)
    if (other->window && other->parent == view.parent && other->control->Design().order > design.order &&
        (above == HWND_TOP || other->control->Design().order < ViewOf(above)->control->Design().order))
      above = other->window;
  SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!ownClass) {
    // The panel's own classes paint with the view's fonts; the standard controls take theirs.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(view)), FALSE);
    if (!SetWindowSubclass(window, &ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
      // A control the panel cannot hear would show but never answer: it goes, as one never made.
      byWindow_.erase(window);
      view.window = nullptr;
      DestroyWindow(window);
      AddStartWork("control set-up", StartClockMs() - started);
      if (!subclassFailed_) feedback_.ErrorBox("Cannot attach to the window of control " + view.control->Name());
      subclassFailed_ = true;
      return;
    }
    // Classic drawing, so that the designed text and background colours show on check and radio boxes.
    if (design.kind == Kind::CheckBox || design.kind == Kind::RadioButton) SetWindowTheme(window, L"", L"");
  }
  AddStartWork("control set-up", StartClockMs() - started);
  switch (design.kind) {
    case Kind::ListBox:
      if (design.itemHeight > 0) SendMessageW(window, LB_SETITEMHEIGHT, 0, scale_.Px(design.itemHeight));
      FillList(view);
      break;
    case Kind::CheckBox:
    case Kind::RadioButton:
      SendMessageW(window, BM_SETCHECK, view.control->Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    default:
      break;
  }
}

TTTOOLINFOW PanelView::HintTool() const {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = form_;
  tool.uId = 1;
  return tool;
}

void PanelView::AddTooltips() {
  // One tip for every hint, placed by the view outside the panel (below it, or above it at the
  // bottom of the screen), so that it never covers a key the pointer is going to.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, form_, nullptr, app_.instance(), nullptr);
  if (!tooltip_) return;
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
  TTTOOLINFOW tool = HintTool();
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void PanelView::ShowHint(View& view) {
  if (!tooltip_ || &view == hinted_) return;
  std::wstring hint = WideFromGbk(view.control->Hint());
  if (hint.empty()) {
    HideHint();
    return;
  }
  hinted_ = &view;
  TTTOOLINFOW tool = HintTool();
  tool.lpszText = hint.data();
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  RECT frame{};
  GetWindowRect(form_, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(form_, MONITOR_DEFAULTTONEAREST), &monitor);
  const LRESULT size = SendMessageW(tooltip_, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&tool));
  const int height = HIWORD(size) > 0 ? HIWORD(size) : 24;
  const int gap = scale_.Px(2);
  int y = frame.bottom + gap;
  if (y + height > monitor.rcWork.bottom) y = frame.top - height - gap;
  const int x = std::max<int>(frame.left, monitor.rcWork.left);
  SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // The tip goes when the pointer leaves the panel.
  hintTimer_.Start(form_, kHintTimerId, 200);
}

void PanelView::HideHint() {
  hinted_ = nullptr;
  hintTimer_.Stop();
  if (!tooltip_) return;
  TTTOOLINFOW tool = HintTool();
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void PanelView::UpdateHint(View& view) {
  // A hover handler changed the hint of the key under the pointer: the tip follows.
  if (&view != hinted_) return;
  hinted_ = nullptr;
  ShowHint(view);
}

int PanelView::FontCellHeight(const std::string& face, int height, bool bold) {
  return fonts_.CellHeight(fonts_.Get(face, height, bold));
}

HFONT PanelView::FontOf(const View& view) {
  // A control without a font of its own uses its parent's.
  const View* source = &view;
  while (source->parent && source->control->Design().font.face.empty()) source = source->parent;
  const ziziz::Font& font = source->control->Design().font;
  int height = font.height;
  for (const View* up = source; height <= 0 && up; up = up->parent) height = up->control->Design().font.height;
  return fonts_.Get(font.face, scale_.FontHeight(height > 0 ? height : 13), font.bold);
}

COLORREF PanelView::TextColorOf(const View& view) {
  // Parent font: the parent's colour, unless code gave this control a colour of its own.
  const View* source = &view;
  while (source->parent && source->control->Design().font.face.empty() &&
         source->control->FontColor() == source->control->Design().font.color)
    source = source->parent;
  return ToColorRef(source->control->FontColor());
}

void PanelView::UpdateTimer(View& view) {
  if (!form_) return;
  const int interval = view.control->Design().interval;
  const bool on = view.control->Enabled() && interval > 0;
  if (&view == captureView_) {
    if (on && !clipboardListening_) clipboardListening_ = AddClipboardFormatListener(form_) != FALSE;
    if (!on && clipboardListening_) {
      RemoveClipboardFormatListener(form_);
      clipboardListening_ = false;
    }
    if (clipboardListening_) {
      view.timer.Start(form_, view.timerId, kCaptureLookMs);
      return;
    }
  }
  if (on) {
    view.timer.Start(form_, view.timerId, static_cast<UINT>(interval));
  } else {
    view.timer.Stop();
  }
}

void PanelView::LoadPicture(View& view) {
  view.picture.Reset();
  const std::string& file = view.control->Picture();
  // The movie player keeps its movie's path only: its area lies beneath the phrase grids and
  // shows its background, never a half-decoded movie.
  if (file.empty() || view.control->GetKind() == Kind::MoviePlayer) return;
  const std::wstring path = WideFromGbk(file);
  view.picture.Reset(static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
}

void PanelView::FillList(View& view) {
  ++syncing_;
  SendMessageW(view.window, WM_SETREDRAW, FALSE, 0);
  SendMessageW(view.window, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : view.control->Items()) {
    const std::wstring text = WideFromGbk(item);
    SendMessageW(view.window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  ApplyListSelection(view);
  SendMessageW(view.window, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view.window, nullptr, TRUE);
  --syncing_;
}

void PanelView::ApplyListSelection(View& view) {
  const Control& list = *view.control;
  if (list.Design().multiSelect) {
    const auto& selected = list.Selected();
    for (std::size_t i = 0; i < selected.size(); ++i)
      SendMessageW(view.window, LB_SETSEL, selected[i] ? TRUE : FALSE, static_cast<LPARAM>(i));
    if (list.ItemIndex() >= 0) SendMessageW(view.window, LB_SETCARETINDEX, list.ItemIndex(), FALSE);
  } else {
    SendMessageW(view.window, LB_SETCURSEL, list.ItemIndex(), 0);
  }
}

void PanelView::Invalidate(View& view) {
  if (view.window) {
    InvalidateRect(view.window, nullptr, TRUE);
  } else if (view.parent && view.parent->window) {
    InvalidateRect(view.parent->window, &view.rect, FALSE);
  }
}

void PanelView::OnModelChange(const Control& control, Property property) {
  if (property == Property::Checked && control.Name() == role::kScanMenuItem.name) UpdateScanTimer();
  View* found = ViewOf(control);
  if (!found || !form_) return;
  View& view = *found;
  const Kind kind = control.GetKind();
  switch (property) {
    case Property::Text:
      if (kind == Kind::Form) {
        SetWindowTextW(form_, WideFromGbk(control.Text()).c_str());
      } else if (view.window && (kind == Kind::Edit || kind == Kind::Memo || kind == Kind::Button ||
                                 kind == Kind::CheckBox || kind == Kind::RadioButton)) {
        if (&control == typedInto_ && control.Text() == *typed_) break;  // the text came from this very window
        ++syncing_;
        SetWindowTextW(view.window, WideFromGbk(control.Text()).c_str());
        --syncing_;
      } else {
        if (view.window && kind == Kind::Panel) SetWindowTextW(view.window, WideFromGbk(control.Text()).c_str());
        Invalidate(view);
      }
      break;
    case Property::Items:
      if (view.window && kind == Kind::ListBox) {
        FillList(view);
      } else {
        Invalidate(view);
      }
      break;
    case Property::ItemIndex:
    case Property::Selection:
      if (view.window && kind == Kind::ListBox && !syncing_) {
        ++syncing_;
        ApplyListSelection(view);
        --syncing_;
      } else {
        Invalidate(view);
      }
      break;
    case Property::FontColor:
    case Property::Background:
      Invalidate(view);
      UpdateDwellTimer();  // the dwell keys show by their face what access has on
      break;
    case Property::Visible:
      if (view.deferred && control.Visible()) {
        // Shown before its turn at idle: made now, with whatever of it is still waiting.
        EnsureWindow(view);
        for (View* waiting : std::vector<View*>(deferred_))
          for (const View* up = waiting->parent; up; up = up->parent)
            if (up == &view) {
              EnsureWindow(*waiting);
              break;
            }
      } else if (view.window) {
        ShowWindow(view.window, control.Visible() ? SW_SHOWNA : SW_HIDE);
        // A window going may uncover one still waiting beneath it: the rest are made now.
        if (!control.Visible())
          while (!deferred_.empty()) EnsureWindow(*deferred_.front());
      } else {
        Invalidate(view);
      }
      // A control below the form's own client area (the prediction strip) takes the form with it.
      if (view.parent == views_.front().get() && control.Design().place.top >= panel_.form.Self().Design().place.height)
        FitForm();
      break;
    case Property::Enabled:
      if (kind == Kind::Timer) {
        UpdateTimer(view);
      } else if (view.window) {
        EnableWindow(view.window, control.Enabled());
      }
      break;
    case Property::Checked:
      if (view.window) SendMessageW(view.window, BM_SETCHECK, control.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case Property::Picture:
      LoadPicture(view);
      Invalidate(view);
      break;
    case Property::Hint:
      UpdateHint(view);
      break;
    case Property::Rows:
      if (view.window && kind == Kind::DataGrid) KeepCurrentRowInView(view);
      break;
  }
}

GridGeometry PanelView::GridRowsOf(const View& view) {
  return GridGeometryOf(scale_, fonts_.CellHeight(FontOf(view)));
}

int PanelView::GridVisibleRows(View& view) {
  RECT client{};
  GetClientRect(view.window, &client);
  return GridRowsOf(view).RowsInSight(client.bottom);
}

void PanelView::ShowGridRows(View& view, int top) {
  RowSource* rows = view.control->Rows();
  const int count = rows ? rows->RowCount() : 0;
  const int visible = GridVisibleRows(view);
  view.top = std::clamp(top, 0, std::max(count - visible, 0));
  // The bar shows only while the rows do not fit.
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::max(count - 1, 0);
  info.nPage = static_cast<UINT>(visible);
  info.nPos = view.top;
  SetScrollInfo(view.window, SB_VERT, &info, TRUE);
  InvalidateRect(view.window, nullptr, FALSE);
}

void PanelView::KeepCurrentRowInView(View& view) {
  RowSource* rows = view.control->Rows();
  const int current = rows ? rows->CurrentRow() : -1;
  const int visible = GridVisibleRows(view);
  int top = view.top;
  if (current >= 0 && current < top) top = current;
  if (current >= top + visible) top = current - visible + 1;
  if (current < 0) top = 0;
  ShowGridRows(view, top);
}

bool PanelView::Fire(View& view, EventKind kind, EventArgs args) {
  try {
    return panel_.Fire(*view.control, kind, args);
  } catch (const std::exception& error) {
    // Errors outside the panel's own family still must not take the message loop down.
    feedback_.ErrorBox(error.what());
    return true;
  }
}

LRESULT CALLBACK PanelView::OwnClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Guarded(
      "a window of the panel", [&] { return OwnClassMessage(window, message, wparam, lparam); },
      [&] { return DefWindowProcW(window, message, wparam, lparam); });
}

LRESULT PanelView::OwnClassMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (g_view) {
    if (IsPress(message)) g_view->PressSeen();
    if (View* view = g_view->ViewOf(window)) return g_view->Container(*view, window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK PanelView::ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                        DWORD_PTR self) {
  // The subclass goes with the window, whatever the message's handling does.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &ControlProc, kSubclassId);
  return Guarded(
      "a control of the panel",
      [&] { return ControlMessage(window, message, wparam, lparam, reinterpret_cast<PanelView*>(self)); },
      [&] { return DefSubclassProc(window, message, wparam, lparam); });
}

LRESULT PanelView::ControlMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, PanelView* view) {
  if (IsPress(message)) view->PressSeen();
  if (View* found = view->ViewOf(window)) return view->StandardControl(*found, window, message, wparam, lparam);
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace ziziz::win32
