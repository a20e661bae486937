// WH_MOUSE_LL hook: the procedure fills a MouseHookEvent, always passes the press on, and posts the work.
#include "win_hook.h"

#include <exception>

#include "handle_cast.h"

namespace ziziz::win32 {
namespace {

constexpr UINT kDeliver = WM_APP + 17;
constexpr wchar_t kNotifyClass[] = L"ZizizHookNotify";

bool IsButtonDown(WPARAM message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

}  // namespace

WinMouseHook* WinMouseHook::active_ = nullptr;

WinMouseHook::WinMouseHook(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &NotifyProc;
  wc.hInstance = instance_;
  wc.lpszClassName = kNotifyClass;
  RegisterClassExW(&wc);
  notify_ = CreateWindowExW(0, kNotifyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr);
  SetWindowLongPtrW(notify_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinMouseHook::~WinMouseHook() {
  hook_.Reset();
  if (active_ == this) active_ = nullptr;
  if (notify_) DestroyWindow(notify_);
}

std::int64_t WinMouseHook::Install(Procedure procedure) {
  hook_.Reset();
  hook_.Reset(SetWindowsHookExW(WH_MOUSE_LL, &HookProc, instance_, 0));
  if (!hook_) return 0;
  procedure_ = std::move(procedure);
  active_ = this;
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hook_.get()));
}

bool WinMouseHook::Remove(std::int64_t hook) {
  if (!hook_ || hook != static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hook_.get()))) return false;
  hook_.Reset();
  procedure_ = nullptr;
  pending_.clear();
  return true;
}

LRESULT CALLBACK WinMouseHook::HookProc(int code, WPARAM message, LPARAM data) {
  WinMouseHook* self = active_;
  if (code == HC_ACTION && self && self->procedure_ && IsButtonDown(message)) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    MouseHookEvent event;
    event.message = static_cast<std::uint32_t>(message);
    event.point = {info->pt.x, info->pt.y};
    const HWND under = WindowFromPoint(info->pt);
    event.window = FromHwnd(under);
    char name[256] = {};
    if (under) GetClassNameA(under, name, sizeof name);
    event.className = name;
    self->pending_.push_back(std::move(event));
    PostMessageW(self->notify_, kDeliver, 0, 0);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK WinMouseHook::NotifyProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kDeliver) {
    if (auto* self = reinterpret_cast<WinMouseHook*>(GetWindowLongPtrW(window, GWLP_USERDATA))) self->Deliver();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void WinMouseHook::Deliver() {
  while (!pending_.empty() && procedure_) {
    MouseHookEvent event = std::move(pending_.front());
    pending_.pop_front();
    try {
      procedure_(event);
    } catch (const std::exception& error) {
      if (errorSink_) errorSink_(error.what());
    }
  }
}

}  // namespace ziziz::win32
