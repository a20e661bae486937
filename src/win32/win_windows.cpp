// WindowService, ActivationService and KeyInput over user32.
#include "windows_api.h"
#include "win_windows.h"


#include <optional>
#include <vector>

#include "codepage.h"
#include "handle_cast.h"
#include "handles.h"
#include "text/gbk.h"

namespace ziziz::win32 {
namespace {

// At most maxCount - 1 bytes of GBK text, as the byte API cuts them, without half a character.
std::string CutGbk(std::string gbk, int maxCount) {
  const std::size_t limit = static_cast<std::size_t>(maxCount - 1);
  if (gbk.size() <= limit) return gbk;
  std::size_t end = 0;
  while (end < limit) {
    const std::size_t next = end + (text::IsLeadByte(gbk[end]) ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  gbk.resize(end);
  return gbk;
}

}  // namespace

WindowHandle WinWindows::FindWindow(const std::string& className, const std::string* windowName) {
  const std::wstring wideClass = WideFromGbk(className);
  const std::wstring wideName = windowName ? WideFromGbk(*windowName) : std::wstring();
  return FromHwnd(::FindWindowW(wideClass.c_str(), windowName ? wideName.c_str() : nullptr));
}

std::string WinWindows::GetWindowText(WindowHandle window, int maxCount) {
  // Wine returns garbage for a null or dead handle: check it first.
  const HWND hwnd = ToHwnd(window);
  if (maxCount <= 0 || !hwnd || !::IsWindow(hwnd)) return {};
  // Read whole in UTF-16, then cut in GBK bytes: the wide count would let twice the bytes through.
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, buffer.data(), length + 1);
  return CutGbk(GbkFromWide(std::wstring(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0))), maxCount);
}

void WinWindows::SetWindowText(WindowHandle window, const std::string& text) {
  const HWND hwnd = ToHwnd(window);
  if (hwnd && ::IsWindow(hwnd)) ::SetWindowTextW(hwnd, WideFromGbk(text).c_str());
}

std::string WinWindows::GetClassName(WindowHandle window, int maxCount) {
  const HWND hwnd = ToHwnd(window);
  if (maxCount <= 0 || !hwnd || !::IsWindow(hwnd)) return {};
  wchar_t buffer[257] = {};  // class names are at most 256 characters
  const int length = ::GetClassNameW(hwnd, buffer, 257);
  return CutGbk(GbkFromWide(std::wstring(buffer, static_cast<std::size_t>(length > 0 ? length : 0))), maxCount);
}

WindowHandle WinWindows::GetTopWindow(WindowHandle window) { return FromHwnd(::GetTopWindow(ToHwnd(window))); }

WindowHandle WinWindows::WindowFromPoint(Point point) { return FromHwnd(::WindowFromPoint(POINT{point.x, point.y})); }

ScreenRect WinWindows::WindowRect(WindowHandle window) {
  RECT rect{};
  const HWND hwnd = ToHwnd(window);
  if (::IsIconic(hwnd)) {
    // A minimised window's own rectangle is the icon's: the size it comes back at is the one wanted.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hwnd, &placement)) return {};
    rect = placement.rcNormalPosition;
  } else if (!::GetWindowRect(hwnd, &rect)) {
    return {};
  }
  return {rect.left, rect.top, rect.right, rect.bottom};
}

ScreenRect WinWindows::WorkAreaAt(Point point) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromPoint({point.x, point.y}, MONITOR_DEFAULTTONEAREST), &info)) return {};
  return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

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
  // The switch completes asynchronously (under Wine through the X server): callers that send keys
  // next wait for ForegroundReached, without blocking.
  const HWND hwnd = ToHwnd(window);
  const HWND root = hwnd && ::IsWindow(hwnd) ? ::GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (root && ::GetForegroundWindow() == root) return;
  ::SetForegroundWindow(root ? root : hwnd);
}

bool WinWindows::ForegroundReached(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if (!hwnd || !::IsWindow(hwnd)) return true;
  return ::GetForegroundWindow() == ::GetAncestor(hwnd, GA_ROOT);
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
  ::SendMessageW(ToHwnd(window), WM_SYSCOMMAND, command, 0);
}

void WinWindows::SetWindowPosTopmost(WindowHandle window, int x, int y) {
  // No activation: the panel must not take the focus from the target it follows.
  ::SetWindowPos(ToHwnd(window), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}


namespace {

INPUT KeyboardInput(WORD virtualKey, WORD scanCode, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = scanCode;
  input.ki.dwFlags = flags;
  input.ki.dwExtraInfo = kOwnKeyTag;
  return input;
}

// The integrity level of a process (the last sub-authority of its token's label); none when the
// token cannot be read.
std::optional<DWORD> IntegrityOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  const File owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  if (size < sizeof(TOKEN_MANDATORY_LABEL)) return std::nullopt;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) return std::nullopt;
  const PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  if (!sid || !IsValidSid(sid)) return std::nullopt;
  const UCHAR count = *GetSidSubAuthorityCount(sid);
  if (count == 0) return std::nullopt;
  return *GetSidSubAuthority(sid, count - 1u);
}

}  // namespace

bool WinWindows::SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) {
  // KEYEVENTF_EXTENDEDKEY and KEYEVENTF_KEYUP: the same bits as keybd_event's.
  INPUT input = KeyboardInput(virtualKey, scanCode, flags);
  return ::SendInput(1, &input, sizeof input) == 1;
}

KeyInput::Typed WinWindows::TypeText(const std::string& text) {
  constexpr WORD kEnter = 0x0D, kEnterScan = 0x1C;
  const std::wstring wide = WideFromGbk(text);
  std::vector<INPUT> inputs;
  inputs.reserve(wide.size() * 2);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const wchar_t unit = wide[i];
    if (unit == L'\r' || unit == L'\n') {
      if (unit == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
      inputs.push_back(KeyboardInput(kEnter, kEnterScan, 0));
      inputs.push_back(KeyboardInput(kEnter, kEnterScan, KEYEVENTF_KEYUP));
      continue;
    }
    // Each UTF-16 unit on its own, a surrogate pair as its two units.
    inputs.push_back(KeyboardInput(0, unit, KEYEVENTF_UNICODE));
    inputs.push_back(KeyboardInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  Typed typed;
  typed.asked = inputs.size();
  if (inputs.empty()) return typed;
  typed.sent = ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // Presses and releases alternate: an odd count left a press without its release.
  if (typed.sent < typed.asked && typed.sent % 2 == 1) ::SendInput(1, &inputs[typed.sent], sizeof(INPUT));
  return typed;
}

namespace {

struct ChoosableWalk {
  std::vector<ChoosableWindow> found;
  std::size_t limit;
};

BOOL CALLBACK ChoosableStep(HWND top, LPARAM data) {
  auto& walk = *reinterpret_cast<ChoosableWalk*>(data);
  if (walk.found.size() >= walk.limit) return FALSE;
  DWORD process = 0;
  GetWindowThreadProcessId(top, &process);
  if (process == GetCurrentProcessId() || !IsWindowVisible(top) || ::IsIconic(top) ||
      (GetWindowLongPtrW(top, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) || GetWindow(top, GW_OWNER))
    return TRUE;
  wchar_t title[256] = {};
  if (GetWindowTextW(top, title, 256) <= 0) return TRUE;
  // Where a press in the middle of its client area would land.
  RECT client{};
  GetClientRect(top, &client);
  POINT middle{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  HWND pressed = top;
  for (int depth = 0; depth < 16; ++depth) {
    HWND child = ChildWindowFromPointEx(pressed, middle, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == pressed) break;
    MapWindowPoints(pressed, child, &middle, 1);
    pressed = child;
  }
  wchar_t name[257] = {};
  GetClassNameW(pressed, name, 257);
  walk.found.push_back({FromHwnd(pressed), GbkFromWide(name), GbkFromWide(title)});
  return TRUE;
}

}  // namespace

std::vector<ChoosableWindow> WinWindows::ChoosableWindows(std::size_t limit) {
  // EnumWindows goes from the top of the order down. Only reading: GetWindowTextW of another
  // process's window reads the title the system keeps and sends nothing to it.
  ChoosableWalk walk{{}, limit};
  EnumWindows(&ChoosableStep, reinterpret_cast<LPARAM>(&walk));
  return walk.found;
}

WindowHandle WinWindows::TopLevelOf(WindowHandle window) {
  const HWND root = GetAncestor(ToHwnd(window), GA_ROOT);
  return root ? FromHwnd(root) : 0;
}

bool WinWindows::Elevated(WindowHandle window) {
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(ToHwnd(window), &processId) || processId == 0) return false;
  if (processId == GetCurrentProcessId()) return false;
  // Asked once per process: its creation time tells a process from a later one with the same id.
  const File process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return false;
  FILETIME created{}, exited{}, kernel{}, user{};
  GetProcessTimes(process.get(), &created, &exited, &kernel, &user);
  const std::uint64_t born = (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  if (elevatedKnown_ && elevatedProcess_ == processId && elevatedBorn_ == born) return elevated_;
  if (!ownIntegrity_) ownIntegrity_ = IntegrityOf(GetCurrentProcess());
  if (!ownIntegrity_) return false;
  const std::optional<DWORD> theirs = IntegrityOf(process.get());
  elevated_ = !theirs || *theirs > *ownIntegrity_;
  elevatedKnown_ = true;
  elevatedProcess_ = processId;
  elevatedBorn_ = born;
  return elevated_;
}

}  // namespace ziziz::win32
