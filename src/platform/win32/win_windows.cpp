// WindowService, ActivationService and KeyInput over user32.
#include "windows_api.h"
#include "win_windows.h"


#include <vector>

#include "handle_cast.h"

namespace ziziz::win32 {

WindowHandle WinWindows::FindWindow(const std::string& className, const std::string* windowName) {
  return FromHwnd(::FindWindowA(className.c_str(), windowName ? windowName->c_str() : nullptr));
}

std::string WinWindows::GetWindowText(WindowHandle window, int maxCount) {
  // Wine returns garbage for a null or dead handle: check it first.
  const HWND hwnd = ToHwnd(window);
  if (maxCount <= 0 || !hwnd || !::IsWindow(hwnd)) return {};
  std::vector<char> buffer(static_cast<std::size_t>(maxCount) + 1, '\0');
  const int length = ::GetWindowTextA(hwnd, buffer.data(), maxCount);
  return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

void WinWindows::SetWindowText(WindowHandle window, const std::string& text) {
  const HWND hwnd = ToHwnd(window);
  if (hwnd && ::IsWindow(hwnd)) ::SetWindowTextA(hwnd, text.c_str());
}

std::string WinWindows::GetClassName(WindowHandle window, int maxCount) {
  const HWND hwnd = ToHwnd(window);
  if (maxCount <= 0 || !hwnd || !::IsWindow(hwnd)) return {};
  std::vector<char> buffer(static_cast<std::size_t>(maxCount) + 1, '\0');
  const int length = ::GetClassNameA(hwnd, buffer.data(), maxCount);
  return std::string(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

WindowHandle WinWindows::GetTopWindow(WindowHandle window) { return FromHwnd(::GetTopWindow(ToHwnd(window))); }

WindowHandle WinWindows::WindowFromPoint(Point point) { return FromHwnd(::WindowFromPoint(POINT{point.x, point.y})); }

Point WinWindows::GetCursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return {p.x, p.y};
}

bool WinWindows::IsOwnWindow(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if (!hwnd || !::IsWindow(hwnd)) return false;
  DWORD process = 0;
  ::GetWindowThreadProcessId(hwnd, &process);
  return process == ::GetCurrentProcessId();
}

void WinWindows::SetActiveWindow(WindowHandle window) { ::SetActiveWindow(ToHwnd(window)); }

void WinWindows::SetForegroundWindow(WindowHandle window) {
  // Targets are child windows (notepad's edit, the panel's own text window); the foreground is a
  // top-level window, which gives the focus back to its child. Wine ignores a child handle here.
  const HWND hwnd = ToHwnd(window);
  const HWND root = hwnd && ::IsWindow(hwnd) ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (!root || ::GetForegroundWindow() == root) {
    ::SetForegroundWindow(root ? root : hwnd);
    return;
  }
  // The switch completes asynchronously (under Wine through the X server): keys synthesized
  // before it lands go to the window that is leaving. Wait for it, briefly and bounded.
  ::SetForegroundWindow(root);
  for (int waited = 0; waited < 200 && ::GetForegroundWindow() != root; waited += 5) ::Sleep(5);
}

bool WinWindows::OwnsCaret(WindowHandle window) {
  // The caret belongs to a thread; ask that thread which of its windows has it.
  const HWND hwnd = ToHwnd(window);
  if (!hwnd || !::IsWindow(hwnd)) return false;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hwnd, nullptr), &info)) return false;
  return info.hwndCaret == hwnd;
}

bool WinWindows::IsIconic(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != FALSE; }

void WinWindows::ShowWindow(WindowHandle window, int command) { ::ShowWindow(ToHwnd(window), command); }

void WinWindows::SendSysCommand(WindowHandle window, std::uint32_t command) {
  ::SendMessageA(ToHwnd(window), WM_SYSCOMMAND, command, 0);
}

void WinWindows::SetWindowPosTopmost(WindowHandle window, int x, int y) {
  // No activation: the panel must not take the focus from the target it follows.
  ::SetWindowPos(ToHwnd(window), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void WinWindows::SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) {
  ::keybd_event(virtualKey, scanCode, flags, 0);
}

}  // namespace ziziz::win32
