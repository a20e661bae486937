// WH_MOUSE_LL hook on its own thread: the procedure fills a MouseHookEvent, always passes the press on,
// and posts the work to the panel's thread.
#include "win_hook.h"
#include "boundary.h"

#include <exception>

#include "codepage.h"
#include "handle_cast.h"
#include "run_figures.h"
#include "start_log.h"

namespace ziziz::win32 {
namespace {

constexpr UINT kDeliver = WM_APP + 17;
// To the hook thread: unhook and hook again.
constexpr UINT kReinstall = WM_APP + 18;
// To the hook thread: unhook and stay so (the tests' stand-in for the system's removal).
constexpr UINT kDrop = WM_APP + 19;
// To the hook thread: put the keyboard hook in or take it out, as the keys to take say.
constexpr UINT kPlaceKeyHook = WM_APP + 20;
// To the panel's thread: a switch key went down (its virtual-key code in wparam).
constexpr UINT kSwitchKey = WM_APP + 21;
// A hook procedure failed (wparam 1: the keyboard's); said on the panel's thread.
constexpr UINT kHookFailed = WM_APP + 22;
constexpr wchar_t kNotifyClass[] = L"ZizizHookNotify";
constexpr UINT_PTR kWatchdogTimer = 1;
constexpr UINT kWatchdogMs = 2000;
// The longest the panel's thread waits for the hook thread to answer.
constexpr DWORD kThreadAnswerMs = 5000;
// Presses waiting for the message loop; more only pile up while the loop is blocked (a modal box).
constexpr std::size_t kMaxPending = 64;

bool IsButtonDown(WPARAM message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Holds an SRW lock exclusively for one scope.
class Locked {
 public:
  explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ~Locked() { ReleaseSRWLockExclusive(&lock_); }

 private:
  SRWLOCK& lock_;
};

void KeepLongest(std::atomic<double>& longest, double value) {
  double seen = longest.load();
  while (value > seen && !longest.compare_exchange_weak(seen, value)) {
  }
}

}  // namespace

std::atomic<WinMouseHook*> WinMouseHook::active_{nullptr};

WinMouseHook::WinMouseHook(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &NotifyProc;
  wc.hInstance = instance_;
  wc.lpszClassName = kNotifyClass;
  RegisterClassExW(&wc);
  notify_.Reset(CreateWindowExW(0, kNotifyClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, nullptr));
  if (notify_) SetWindowLongPtrW(notify_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  answered_.Reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

WinMouseHook::~WinMouseHook() {
  Shutdown();
  notify_.Reset();
}

void WinMouseHook::StopThread() {
  watchdog_.Stop();
  if (!thread_) return;
  // The thread unhooks as its message loop ends.
  PostThreadMessageW(threadId_.load(), WM_QUIT, 0, 0);
  // Bounded: a thread that does not end (it only ever waits for messages) must not hang the close.
  WaitForSingleObject(thread_.get(), kThreadAnswerMs);
  thread_.Reset();
  threadId_ = 0;
}

void WinMouseHook::Shutdown() {
  StopThread();
  switchProcedure_ = nullptr;
  for (auto& word : takenKeys_) word = 0;
  WinMouseHook* self = this;
  active_.compare_exchange_strong(self, nullptr);
  procedure_ = nullptr;
  installedId_ = 0;
  Locked lock(lock_);
  pending_.clear();
}

DWORD WINAPI WinMouseHook::ThreadStart(void* self) {
  static_cast<WinMouseHook*>(self)->ThreadMain();
  return 0;
}

void WinMouseHook::ThreadMain() {
  // The queue is made before the answer: the messages posted to the thread afterwards arrive.
  MSG message{};
  PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  threadId_ = GetCurrentThreadId();
  Hook hook(SetWindowsHookExW(WH_MOUSE_LL, &HookProc, instance_, 0));
  hook_ = hook.get();
  Hook keyHook;
  if (hook) PlaceKeyHook(keyHook);
  SetEvent(answered_.get());
  if (!hook) return;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == kPlaceKeyHook) {
      PlaceKeyHook(keyHook);
      SetEvent(answered_.get());
    }
    if (message.message == kReinstall || message.message == kDrop) {
      hook.Reset();
      if (message.message == kReinstall) hook.Reset(SetWindowsHookExW(WH_MOUSE_LL, &HookProc, instance_, 0));
      hook_ = hook.get();
      SetEvent(answered_.get());
    }
  }
  hook_ = nullptr;
  keyHook.Reset();
  keyHook_ = nullptr;
}

void WinMouseHook::PlaceKeyHook(Hook& keyHook) {
  bool wanted = false;
  for (const auto& word : takenKeys_) wanted = wanted || word.load() != 0;
  if (wanted && !keyHook) keyHook.Reset(SetWindowsHookExW(WH_KEYBOARD_LL, &KeyProc, instance_, 0));
  if (!wanted) keyHook.Reset();
  keyHook_ = keyHook.get();
}

bool WinMouseHook::TakeKeys(const std::vector<int>& keys, SwitchService::Procedure procedure) {
  for (auto& word : takenKeys_) word = 0;
  for (int key : keys)
    if (key > 0 && key < 256) takenKeys_[key / 64] |= std::uint64_t{1} << (key % 64);
  switchProcedure_ = keys.empty() ? nullptr : std::move(procedure);
  // Before the hook thread runs: its start puts the keyboard hook in.
  if (!thread_) return true;
  ResetEvent(answered_.get());
  if (!PostThreadMessageW(threadId_.load(), kPlaceKeyHook, 0, 0)) return false;
  if (WaitForSingleObject(answered_.get(), kThreadAnswerMs) != WAIT_OBJECT_0) return false;
  return keys.empty() || keyHook_.load() != nullptr;
}

void WinMouseHook::HookFailed(bool keys) noexcept {
  if (WinMouseHook* self = active_.load()) PostMessageW(self->notify_.get(), kHookFailed, keys ? 1 : 0, 0);
}

LRESULT CALLBACK WinMouseHook::KeyProc(int code, WPARAM message, LPARAM data) {
  try {
    if (KeyStep(code, message, data)) return 1;
  } catch (...) {
    HookFailed(true);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

// True: the key is the panel's (a switch of scanning) and goes no further.
bool WinMouseHook::KeyStep(int code, WPARAM message, LPARAM data) {
  WinMouseHook* self = active_.load();
  if (self && code == HC_ACTION) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    const DWORD key = info->vkCode;
    if (key < 256 && !(info->flags & LLKHF_INJECTED)) {
      const std::uint64_t bit = std::uint64_t{1} << (key % 64);
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
      if (down && (self->takenKeys_[key / 64].load() & bit)) {
        // A key held down repeats: one press only.
        const bool repeat = (self->keysDown_[key / 64].fetch_or(bit) & bit) != 0;
        if (!repeat) PostMessageW(self->notify_.get(), kSwitchKey, key, 0);
        return true;
      }
      if (up && (self->keysDown_[key / 64].fetch_and(~bit) & bit)) return true;
    }
  }
  return false;
}

HHOOK WinMouseHook::AskHookThread(UINT request) {
  // A late answer to an earlier request must not pass for this one.
  ResetEvent(answered_.get());
  if (!PostThreadMessageW(threadId_.load(), request, 0, 0)) return nullptr;
  return WaitForSingleObject(answered_.get(), kThreadAnswerMs) == WAIT_OBJECT_0 ? hook_.load() : nullptr;
}

std::int64_t WinMouseHook::Install(MouseHookService::Procedure procedure) {
  // The keys to take outlive a new install.
  SwitchService::Procedure switches = std::move(switchProcedure_);
  std::uint64_t taken[4];
  for (int i = 0; i < 4; ++i) taken[i] = takenKeys_[i].load();
  Shutdown();
  switchProcedure_ = std::move(switches);
  for (int i = 0; i < 4; ++i) takenKeys_[i] = taken[i];
  // Without the window that carries the presses to the message loop the hook would see them in vain.
  if (!notify_ || !answered_) return 0;
  const double started = StartClockMs();
  procedure_ = std::move(procedure);
  active_ = this;
  ResetEvent(answered_.get());
  thread_.Reset(CreateThread(nullptr, 0, &ThreadStart, this, 0, nullptr));
  const HHOOK hook =
      thread_ && WaitForSingleObject(answered_.get(), kThreadAnswerMs) == WAIT_OBJECT_0 ? hook_.load() : nullptr;
  AddStartWork("hook install", StartClockMs() - started);
  if (!hook) {
    Shutdown();
    return 0;
  }
  installedId_ = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(hook));
  callbacksAtCheck_ = callbacks_.load();
  GetCursorPos(&cursorAtCheck_);
  watchdog_.Start(notify_.get(), kWatchdogTimer, kWatchdogMs);
  return installedId_;
}

bool WinMouseHook::Remove(std::int64_t hook) {
  if (!installedId_ || hook != installedId_) return false;
  Shutdown();
  return true;
}

bool WinMouseHook::Reinstall() {
  ++reinstalls_;
  return AskHookThread(kReinstall) != nullptr;
}

void WinMouseHook::DropHookForTest() { AskHookThread(kDrop); }

void WinMouseHook::CheckHookAlive() {
  if (!installedId_) return;
  POINT now{};
  if (!GetCursorPos(&now)) return;
  const bool moved = now.x != cursorAtCheck_.x || now.y != cursorAtCheck_.y;
  // Over no window at all (a bare X root under Wine) the pointer moves without any hook hearing it.
  const HWND under = WindowFromPoint(now);
  const bool overWindow = under && under != GetDesktopWindow();
  if (moved && overWindow && callbacks_.load() == callbacksAtCheck_) Reinstall();
  callbacksAtCheck_ = callbacks_.load();
  cursorAtCheck_ = now;
}

LRESULT CALLBACK WinMouseHook::HookProc(int code, WPARAM message, LPARAM data) {
  try {
    HookStep(code, message, data);
  } catch (...) {
    HookFailed(false);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

void WinMouseHook::HookStep(int code, WPARAM message, LPARAM data) {
  const double started = PreciseMs();
  WinMouseHook* self = active_.load();
  if (self) {
    ++self->callbacks_;
    if (code == HC_ACTION && IsButtonDown(message)) {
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
      Locked lock(self->lock_);
      if (self->pending_.size() < kMaxPending) {
        self->pending_.push_back(std::move(event));
        if (!PostMessageW(self->notify_.get(), kDeliver, 0, 0)) self->pending_.pop_back();
      }
    }
    KeepLongest(self->longestCallbackUs_, (PreciseMs() - started) * 1000.0);
  }
}

LRESULT CALLBACK WinMouseHook::NotifyProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return Guarded(
      "the hook's message window", [&] { return NotifyMessage(window, message, wparam, lparam); },
      [&] { return DefWindowProcW(window, message, wparam, lparam); });
}

LRESULT WinMouseHook::NotifyMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<WinMouseHook*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == kDeliver) {
    if (self) self->Deliver();
    return 0;
  }
  if (message == kSwitchKey) {
    if (self && self->switchProcedure_) {
      try {
        self->switchProcedure_(static_cast<int>(wparam));
      } catch (const std::exception& error) {
        if (self->errorSink_) self->errorSink_(error.what());
      }
    }
    return 0;
  }
  if (message == WM_TIMER && wparam == kWatchdogTimer) {
    if (self) self->CheckHookAlive();
    return 0;
  }
  if (message == kHookFailed) {
    ReportAtBoundary(wparam ? "the keyboard hook" : "the mouse hook",
                     wparam ? "A key could not be taken: it went on to the other programs"
                            : "A press could not be taken: the panel did not hear it");
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void WinMouseHook::Deliver() {
  for (;;) {
    MouseHookEvent event;
    {
      Locked lock(lock_);
      if (pending_.empty() || !procedure_) return;
      event = std::move(pending_.front());
      pending_.pop_front();
    }
    const double started = PreciseMs();
    try {
      procedure_(event);
    } catch (const std::exception& error) {
      if (errorSink_) errorSink_(error.what());
    }
    const double took = PreciseMs() - started;
    if (took > longestDeliveryMs_) longestDeliveryMs_ = took;
  }
}

}  // namespace ziziz::win32
