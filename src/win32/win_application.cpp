// The hidden application window "TApplication" and the top-level form windows "TmipForm1" .. "TmipForm5".
#include "win_application.h"
#include "boundary.h"

#include <algorithm>

#include "codepage.h"
#include "handle_cast.h"
#include "run_figures.h"
#include "start_log.h"
#include "layout/layout.h"

namespace ziziz::win32 {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr UINT kFollowState = WM_APP + 1;
constexpr UINT kAfterFirstPaint = WM_APP + 2;
constexpr wchar_t kInstanceMutex[] = L"Local\\ziziz-panel";
constexpr wchar_t kShowPanelMessage[] = L"ziziz-show-panel";
constexpr int kFormButtonId = 1;
constexpr int kOutOfSight = -32000;

WinApplication* g_application = nullptr;

}  // namespace

WinApplication::WinApplication(HINSTANCE instance) : instance_(instance) {
  g_application = this;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &AppProc;
  wc.hInstance = instance_;
  wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kApplicationClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    creationError_ = "Cannot register the window class TApplication (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  // The task-bar and minimise/restore window of the program: the task bar and Alt+Tab list it by its
  // title, the application's; the forms it owns have no button of their own. Zero size and far off
  // every screen: shown, it is never seen nor in the way of a click.
  window_ = CreateWindowExW(WS_EX_APPWINDOW, kApplicationClass, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            kOutOfSight, kOutOfSight, 0, 0, nullptr, nullptr, instance_, nullptr);
  if (!window_)
    creationError_ = "Cannot create the application window (error " + std::to_string(GetLastError()) + ")";
}

int WinApplication::BeforeTerminate(std::function<void()> action) {
  beforeTerminate_.emplace_back(nextAction_, std::move(action));
  return nextAction_++;
}

void WinApplication::RemoveBeforeTerminate(int action) {
  beforeTerminate_.erase(std::remove_if(beforeTerminate_.begin(), beforeTerminate_.end(),
                                        [action](const auto& entry) { return entry.first == action; }),
                         beforeTerminate_.end());
}

WinApplication::~WinApplication() {
  DestroyForms();
  if (window_) DestroyWindow(window_);
  g_application = nullptr;
}

void WinApplication::DestroyForms() {
  // The last created first; each window's procedure still reaches the host while it goes.
  while (!forms_.empty()) {
    const HWND window = forms_.back().window;
    forms_.pop_back();
    if (IsWindow(window)) DestroyWindow(window);
  }
}

void WinApplication::SetTitle(const std::string& title) { SetWindowTextW(window_, WideFromGbk(title).c_str()); }

void WinApplication::RegisterFormClass(const std::string& className) {
  if (std::find(registeredClasses_.begin(), registeredClasses_.end(), className) != registeredClasses_.end()) return;
  const std::wstring wideName = WideFromGbk(className);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &FormProc;
  wc.hInstance = instance_;
  wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = wideName.c_str();
  RegisterClassExW(&wc);
  registeredClasses_.push_back(className);
}

WindowHandle WinApplication::CreateForm(const std::string& name, const std::string& className,
                                        const std::string& caption, bool shown) {
  const double started = StartClockMs();
  RegisterFormClass(className);
  // Owned by the application window, like every form of the program; the host sets size and look.
  const HWND form = CreateWindowExW(0, WideFromGbk(className).c_str(), WideFromGbk(caption).c_str(),
                                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                                    CW_USEDEFAULT, CW_USEDEFAULT, 200, 120, window_, nullptr, instance_, nullptr);
  if (!form) return 0;
  forms_.push_back({name, form, shown});
  if (name == "mipForm4") {
    // The placement form's only control; a click on it hides the form.
    CreateWindowExW(0, L"TButton", L"Button1", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8, 8, 75, 25, form,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFormButtonId)), instance_, nullptr);
  }
  AddStartWork("top-level form windows", StartClockMs() - started);
  if (host_) host_->FormCreated(name, form);
  return FromHwnd(form);
}

WindowHandle WinApplication::ControlWindow(const std::string& control) {
  return host_ ? FromHwnd(host_->ControlWindow(control)) : 0;
}

bool WinApplication::ClaimSingleInstance() {
  instanceMutex_.Reset(CreateMutexW(nullptr, FALSE, kInstanceMutex));
  if (!instanceMutex_ || GetLastError() != ERROR_ALREADY_EXISTS) return true;
  instanceMutex_.Reset();
  // The first panel may still be starting: its application window comes first, so wait for it briefly.
  const UINT show = RegisterWindowMessageW(kShowPanelMessage);
  for (int waited = 0; waited <= 5000; waited += 50) {
    if (const HWND running = FindWindowW(kApplicationClass, WideFromGbk(kApplicationTitle).c_str())) {
      PostMessageW(running, show, 0, 0);
      break;
    }
    Sleep(50);
  }
  return false;
}

void WinApplication::ShowPanel() {
  if (IsIconic(window_)) Restore();
  if (const HWND main = MainForm()) {
    ShowWindow(main, SW_SHOWNOACTIVATE);
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void WinApplication::Minimize() { ShowWindow(window_, SW_SHOWMINNOACTIVE); }

void WinApplication::Restore() { ShowWindow(window_, SW_SHOWNOACTIVATE); }

void WinApplication::ShowTaskBarButton(bool show) {
  if (show != (IsWindowVisible(window_) != FALSE)) ShowWindow(window_, show ? SW_SHOWNA : SW_HIDE);
}

void WinApplication::CloseMainForm() {
  if (HWND main = MainForm()) PostMessageW(main, WM_CLOSE, 0, 0);
}

void WinApplication::Terminate(int exitCode) {
  // A copy: an action may remove itself or another.
  const auto actions = beforeTerminate_;
  for (const auto& [id, action] : actions) action();
  NoteExit("Terminate", exitCode);
  ExitProcess(static_cast<UINT>(exitCode));
}

void WinApplication::FollowApplicationState() {
  const bool iconic = IsIconic(window_) != FALSE;
  if (iconic && !minimized_) {
    minimized_ = true;
    for (auto& form : forms_) {
      form.hiddenByMinimize = IsWindowVisible(form.window) != FALSE;
      if (form.hiddenByMinimize) ShowWindow(form.window, SW_HIDE);
    }
    if (onMinimized_) onMinimized_();
  } else if (!iconic && minimized_) {
    minimized_ = false;
    for (auto& form : forms_) {
      if (form.hiddenByMinimize) ShowWindow(form.window, SW_SHOWNOACTIVATE);
      form.hiddenByMinimize = false;
    }
    if (onRestored_) onRestored_();
  }
}

int WinApplication::Run() {
  // The task-bar button first, without taking the focus from the window the user works in.
  ShowTaskBarButton(true);
  for (auto& form : forms_)
    if (form.showAtStart) {
      double started = StartClockMs();
      ShowWindow(form.window, SW_SHOWNOACTIVATE);
      AddStartWork("ShowWindow (forms shown at start)", StartClockMs() - started);
      started = StartClockMs();
      UpdateWindow(form.window);
      AddStartWork("UpdateWindow (the first paint)", StartClockMs() - started);
    }
  MarkStart("forms shown and painted");
  // Posted messages come before input: what waited for the first paint is done before any click.
  if (!afterFirstPaint_.empty()) PostMessageW(window_, kAfterFirstPaint, 0, 0);
  if (!host_ || !host_->BuildPending()) WriteStartLog();
  MSG message{};
  for (;;) {
    // Input, paint and timers come first; the host's idle work runs a step at a time between them.
    if (host_ && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      const double started = PreciseMs();
      const bool worked = host_->IdleStep();
      if (worked) {
        NoteStall("idle build step", PreciseMs() - started);
        continue;
      }
    }
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    if (got == -1) {
      // Not expected with no window named. The loop must not end with the wParam left from the last
      // message (a timer's id: 1) as if it were a quit's exit code: it ends with a code of its own and says so.
      NoteExit("GetMessageW failed (error " + std::to_string(GetLastError()) + ")", kMessageLoopFailedExitCode);
      return kMessageLoopFailedExitCode;
    }
    // Each message's time on this thread, for the run's figures (the longest stall per kind).
    const double started = PreciseMs();
    if (!host_ || !host_->PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    NoteDispatch(message, PreciseMs() - started);
  }
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK WinApplication::AppProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Guarded(
      "the application window", [&] { return AppMessage(window, message, wparam, lparam); },
      [&] { return DefWindowProcW(window, message, wparam, lparam); });
}

LRESULT WinApplication::AppMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WinApplication* self = g_application;
  static const UINT showPanel = RegisterWindowMessageW(kShowPanelMessage);
  if (message == showPanel && showPanel != 0) {
    if (self) self->ShowPanel();
    return 0;
  }
  switch (message) {
    case WM_SIZE:
    case WM_SHOWWINDOW:
      PostMessageW(window, kFollowState, 0, 0);
      break;
    case kFollowState:
      if (self && self->window_ == window) self->FollowApplicationState();
      return 0;
    case kAfterFirstPaint:
      if (self && self->window_ == window) {
        const auto actions = std::move(self->afterFirstPaint_);
        self->afterFirstPaint_.clear();
        for (const auto& action : actions) action();
      }
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Minimised and restored without being activated: a restore from the minimised state would
      // take the focus from the window the user works in.
      reinterpret_cast<WINDOWPOS*>(lparam)->flags |= SWP_NOACTIVATE;
      break;
    case WM_SYSCOMMAND:
      // Minimised and restored by its own rules: the system's way would hide the owned forms itself
      // and then not bring them back to a window that stays hidden.
      if (self && (wparam & 0xFFF0) == SC_MINIMIZE) {
        self->Minimize();
        return 0;
      }
      if (self && (wparam & 0xFFF0) == SC_RESTORE) {
        self->Restore();
        return 0;
      }
      break;
    case WM_CLOSE:
      if (self) self->CloseMainForm();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK WinApplication::FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Guarded(
      "a form window", [&] { return FormWindowMessage(window, message, wparam, lparam); },
      [&] { return DefWindowProcW(window, message, wparam, lparam); });
}

LRESULT WinApplication::FormWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WinApplication* self = g_application;
  if (self && self->host_) {
    LRESULT result = 0;
    if (self->host_->FormMessage(window, message, wparam, lparam, result)) return result;
  }
  switch (message) {
    case WM_SETTEXT: {
      // A caption set by the panel or by another program (SetWindowText sends this to the form's
      // thread): the text first, then whoever waits for it.
      const LRESULT set = DefWindowProcW(window, message, wparam, lparam);
      if (self && self->formCaption_)
        for (const FormWindow& form : self->forms_)
          if (form.window == window) {
            self->formCaption_(form.name);
            break;
          }
      return set;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == kFormButtonId && HIWORD(wparam) == BN_CLICKED) {
        ShowWindow(window, SW_HIDE);
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MINIMIZE && self) {
        self->Minimize();
        return 0;
      }
      break;
    case WM_CLOSE:
      if (self && window == self->MainForm()) {
        PostQuitMessage(0);
      } else {
        ShowWindow(window, SW_HIDE);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace ziziz::win32
