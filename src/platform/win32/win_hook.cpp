// WH_MOUSE_LL hook: the procedure fills a MouseHookEvent, always passes the press on, and posts the work.
#include "win_hook.h"

#include <exception>

#include "codepage.h"
#include "handle_cast.h"
#include "start_log.h"

namespace ziziz::win32 {
namespace {

constexpr UINT kDeliver = WM_APP + 17;
constexpr wchar_t kNotifyClass[] = L"ZizizHookNotify";
// Presses waiting for the message loop; more only pile up while the loop is blocked (a modal box).
constexpr std::size_t kMaxPending = 64;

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
  notify_.Reset(CreateWindowExW(0, kNotifyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr));
  if (notify_) SetWindowLongPtrW(notify_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinMouseHook::~WinMouseHook() {
  Shutdown();
  notify_.Reset();
}

void WinMouseHook::Shutdown() {
  hook_.Reset();
  if (active_ == this) active_ = nullptr;
  procedure_ = nullptr;
  pending_.clear();
}

std::int64_t WinMouseHook::Install(Procedure procedure) {
  hook_.Reset();
  // Without the window that carries the presses to the message loop the hook would see them in vain.
  if (!notify_) return 0;
  const double started = StartClockMs();
  hook_.Reset(SetWindowsHookExW(WH_MOUSE_LL, &HookProc, instance_, 0));
  AddStartWork("hook install", StartClockMs() - started);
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
    wchar_t name[257] = {};
    if (under) GetClassNameW(under, name, 257);
    event.className = GbkFromWide(name);
    // A press that cannot be posted is dropped, not kept: the queue holds only presses on their way.
    if (self->pending_.size() < kMaxPending) {
      self->pending_.push_back(std::move(event));
      if (!PostMessageW(self->notify_.get(), kDeliver, 0, 0)) self->pending_.pop_back();
    }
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
