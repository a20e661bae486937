// The notification-area icon through Shell_NotifyIconW, its hidden window and the tray menu.
#include "win_tray.h"
#include "boundary.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codepage.h"
#include "handle_cast.h"

namespace ziziz::win32 {
namespace {

// WindowProc is bound to this class, so a window created under this name reaches it without
// subclassing.
constexpr wchar_t kWindowClass[] = L"TTrayCompWindow";
// Timer ids count per window, so 1 need only be unique on the tray's own window. WindowProc
// compares wparam with it.
constexpr UINT_PTR kAnimationTimer = 1;

// Owns a popup menu handle so that each return path of TrackPopupMenu destroys it. Copying is
// deleted because two owners would destroy the same handle twice.
struct Menu {
  HMENU handle = CreatePopupMenu();
  Menu() = default;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu() {
    if (handle) DestroyMenu(handle);
  }
};

}  // namespace

WinTray::WinTray(WinApplication& app) : app_(app) {
  const char* boxes = std::getenv("ZIZIZ_BOXES");
  logBoxes_ = boxes && std::strcmp(boxes, "log") == 0;
  // Every top-level window gets this broadcast when the shell has made a new notification area.
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = app_.instance();
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
  // The action captures this, so the destructor must take it out before the object goes.
  beforeTerminate_ = app_.BeforeTerminate([this] { RemoveIcons(); });
}

// The application's callbacks are unhooked first, so none can call into a half-destroyed object.
// Icons still listed in shown_ are then deleted.
WinTray::~WinTray() {
  app_.RemoveBeforeTerminate(beforeTerminate_);
  app_.SetStateEvents(nullptr, nullptr);
  RemoveIcons();
}

bool WinTray::NotifyIcon(std::uint32_t action, const NotifyIconRecord& record) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = ToHwnd(record.window);
  data.uID = record.id;
  data.uFlags = record.flags;
  data.uCallbackMessage = record.callbackMessage;
  data.hIcon = reinterpret_cast<HICON>(static_cast<std::intptr_t>(record.icon));
  // The tip in UTF-16: it reads right whatever the system's code page.
  const std::wstring tip = WideFromGbk(record.tip);
  wcsncpy(data.szTip, tip.c_str(), sizeof data.szTip / sizeof data.szTip[0] - 1);
  const DWORD message = action == nim::Add ? NIM_ADD : action == nim::Modify ? NIM_MODIFY : NIM_DELETE;
  const bool done = Shell_NotifyIconW(message, &data) != FALSE;
  const std::pair<HWND, UINT> icon{data.hWnd, data.uID};
  const auto known = std::find(shown_.begin(), shown_.end(), icon);
  if (done && message == NIM_ADD && known == shown_.end()) shown_.push_back(icon);
  if (done && message == NIM_DELETE && known != shown_.end()) shown_.erase(known);
  return done;
}

// Calls the shell directly, since going through NotifyIcon would erase from shown_ during the
// loop. The list is empty afterwards, so the destructor's call does nothing when the
// before-terminate action has already run.
void WinTray::RemoveIcons() {
  for (const auto& [window, id] : shown_) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    Shell_NotifyIconW(NIM_DELETE, &data);
  }
  shown_.clear();
}

WindowHandle WinTray::CreateMessageWindow(MessageSink& sink) {
  // A hidden top-level window, not a message-only one: those miss the shell's broadcast.
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                app_.instance(), nullptr);
  if (!window) return 0;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&sink));
  window_ = window;
  SetPropW(window, L"ziziz.taskbarCreated", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(taskbarCreated_)));
  return FromHwnd(window);
}

void WinTray::DestroyMessageWindow(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if (!IsWindow(hwnd)) return;
  KillTimer(hwnd, kAnimationTimer);
  // Cut off the sink before DestroyWindow, whose messages still pass through WindowProc; they then
  // get default handling only.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  RemovePropW(hwnd, L"ziziz.taskbarCreated");
  DestroyWindow(hwnd);
  if (hwnd == window_) window_ = nullptr;
}

void WinTray::SetTimer(WindowHandle window, bool enabled, int intervalMs) {
  const HWND hwnd = ToHwnd(window);
  if (!hwnd) return;
  // An interval of zero or less stops the timer even when enabled is true. Setting it while it
  // runs replaces the old interval, because the id is the same.
  if (enabled && intervalMs > 0) {
    ::SetTimer(hwnd, kAnimationTimer, static_cast<UINT>(intervalMs), nullptr);
  } else {
    KillTimer(hwnd, kAnimationTimer);
  }
}

// Loaded without LR_SHARED, so the handle belongs to the caller. Both callers store it in an Icon
// member.
HICON WinTray::LoadSmallIcon(int resource) {
  return static_cast<HICON>(LoadImageW(app_.instance(), MAKEINTRESOURCEW(resource), IMAGE_ICON,
                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                       LR_DEFAULTCOLOR));
}

IconHandle WinTray::ApplicationIcon() {
  if (!applicationIcon_) applicationIcon_.Reset(LoadSmallIcon(1));
  return static_cast<IconHandle>(reinterpret_cast<std::intptr_t>(applicationIcon_.get()));
}

IconHandle WinTray::ImageListIcon(const std::string& imageList, int index) {
  if (imageList != "ImageList1" || index < 0 || index >= kImageCount) return 0;
  Icon& icon = images_[static_cast<std::size_t>(index)];
  if (!icon) icon.Reset(LoadSmallIcon(kFirstImageResource + index));
  return static_cast<IconHandle>(reinterpret_cast<std::intptr_t>(icon.get()));
}

void WinTray::ShowApplicationWindow(bool show) {
  // The application window is the task-bar button, out of sight; shown again without the focus.
  app_.ShowTaskBarButton(show);
}

void WinTray::BringApplicationToFront() {
  // To the top of the always-on-top windows, without taking the focus.
  if (HWND main = app_.MainForm())
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WinTray::SetApplicationEvents(std::function<void()> minimized, std::function<void()> restored) {
  app_.SetStateEvents(std::move(minimized), std::move(restored));
}

Point WinTray::CursorPos() {
  POINT point{};
  GetCursorPos(&point);
  return {point.x, point.y};
}

int WinTray::TrackPopupMenu(const std::vector<MenuEntry>& items, Point at) {
  // The menu belongs to the tray's window, which must be in the foreground for the menu to
  // close when the user clicks elsewhere.
  const HWND owner = window_;
  if (!owner) return -1;
  Menu menu;
  if (!menu.handle) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].caption == "-") {
      AppendMenuW(menu.handle, MF_SEPARATOR, 0, nullptr);
    } else {
      const UINT flags = MF_STRING | (items[i].checked ? MF_CHECKED : MF_UNCHECKED);
      AppendMenuW(menu.handle, flags, i + 1, WideFromGbk(items[i].caption).c_str());
    }
  }
  SetForegroundWindow(owner);
  const int chosen = ::TrackPopupMenu(menu.handle, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0,
                                      owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  return chosen > 0 ? chosen - 1 : -1;
}

void WinTray::ErrorBox(const std::string& text, const std::string& caption) {
  // With ZIZIZ_BOXES=log nothing waits for a click. The text is written in the bytes it came in,
  // without the conversion to UTF-16 that the box needs.
  if (logBoxes_) {
    if (std::FILE* log = std::fopen("ziziz-boxes.log", "ab")) {
      std::fprintf(log, "error: %s: %s\r\n", caption.c_str(), text.c_str());
      std::fclose(log);
    }
    return;
  }
  MessageBoxW(nullptr, WideFromGbk(text).c_str(), WideFromGbk(caption).c_str(), MB_OK | MB_ICONERROR | MB_TOPMOST);
}

LRESULT CALLBACK WinTray::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Guarded(
      "the tray window", [&] { return Message(window, message, wparam, lparam); },
      [&] { return DefWindowProcW(window, message, wparam, lparam); });
}

LRESULT WinTray::Message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* sink = reinterpret_cast<MessageSink*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (sink) {
    const auto taskbarCreated = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(window, L"ziziz.taskbarCreated")));
    if (taskbarCreated != 0 && message == taskbarCreated) {
      sink->OnShellRestarted();
      return 0;
    }
    switch (message) {
      case WM_TIMER:
        if (wparam == kAnimationTimer) sink->OnTimer();
        return 0;
      case WM_QUERYENDSESSION:
      case WM_ENDSESSION:
      case nim::CallbackMessage:
        return static_cast<LRESULT>(sink->OnMessage(message, wparam, lparam));
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace ziziz::win32
