// WH_MOUSE_LL hook on its own thread: the procedure takes the switch buttons, fills a MouseHookEvent
// for every other press, passes it on, and posts the work to the panel's thread.
#include "win_hook.h"
#include "boundary.h"

#include <exception>

#include "codepage.h"
#include "handle_cast.h"
#include "run_figures.h"
#include "start_log.h"
#include "win_windows.h"

namespace ziziz::win32 {
namespace {

constexpr UINT kDeliver = WM_APP + 17;
// To the hook thread: unhook and hook again.
constexpr UINT kReinstall = WM_APP + 18;
// To the hook thread: unhook and stay so (the tests' stand-in for the system's removal).
constexpr UINT kDrop = WM_APP + 19;
// To the hook thread: put the keyboard hook in or take it out, as the keys to take say.
constexpr UINT kPlaceKeyHook = WM_APP + 20;
// To the panel's thread: a switch key or button went down (its virtual-key code in wparam).
constexpr UINT kSwitchKey = WM_APP + 21;
// To the hook thread, from its own keyboard hook: as kPlaceKeyHook, with no one waiting for it.
constexpr UINT kKeyHookCheck = WM_APP + 22;
// To the panel's thread: a hook procedure failed (wparam 1: the keyboard's); said there.
constexpr UINT kHookFailed = WM_APP + 23;
// To the hook thread: put a fresh keyboard hook in before the old one goes (while it is in).
constexpr UINT kRenewKeyHook = WM_APP + 24;
// The system may drop a low-level hook that was slow once, without a word; no event shows a keyboard
// hook gone as the pointer's moves show a mouse hook gone, so while keys are taken the keyboard hook
// is renewed every this many watchdog checks (30 s).
constexpr int kKeyHookRenewChecks = 15;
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

// A button message's virtual-key code (0: no button's) and whether it is a press.
int ButtonCode(WPARAM message, const MSLLHOOKSTRUCT& info, bool& down) {
  down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_XBUTTONDOWN;
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return VK_MBUTTON;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP:
      return HIWORD(info.mouseData) == XBUTTON1 ? VK_XBUTTON1 : HIWORD(info.mouseData) == XBUTTON2 ? VK_XBUTTON2 : 0;
    default: return 0;
  }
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
  Stop();
  switchProcedure_ = nullptr;
  gate_.Take({});
}

void WinMouseHook::Stop() {
  StopThread();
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
    if (message.message == kPlaceKeyHook || message.message == kKeyHookCheck) {
      PlaceKeyHook(keyHook);
      if (message.message == kPlaceKeyHook) SetEvent(answered_.get());
    }
    if (message.message == kRenewKeyHook && keyHook) {
      // The fresh one first: no key slips past between the two.
      Hook fresh(SetWindowsHookExW(WH_KEYBOARD_LL, &KeyProc, instance_, 0));
      if (fresh) keyHook = std::move(fresh);
      keyHook_ = keyHook.get();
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
  const bool wanted = gate_.Wanted(false);
  if (wanted && !keyHook) keyHook.Reset(SetWindowsHookExW(WH_KEYBOARD_LL, &KeyProc, instance_, 0));
  if (!wanted) keyHook.Reset();
  keyHook_ = keyHook.get();
}

bool WinMouseHook::TakeKeys(const std::vector<int>& keys, SwitchService::Procedure procedure) {
  gate_.Take(keys);
  switchProcedure_ = keys.empty() ? nullptr : std::move(procedure);
  // Before the hook thread runs: its start puts the keyboard hook in.
  if (!thread_) return true;
  ResetEvent(answered_.get());
  if (!PostThreadMessageW(threadId_.load(), kPlaceKeyHook, 0, 0)) return false;
  if (WaitForSingleObject(answered_.get(), kThreadAnswerMs) != WAIT_OBJECT_0) return false;
  bool key = false, button = false;
  for (int code : keys) (IsMouseButtonCode(code) ? button : key) = true;
  return (!key || keyHook_.load() != nullptr) && (!button || hook_.load() != nullptr);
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
    const int key = static_cast<int>(info->vkCode);
    // The panel's own keys pass; a key injected by another program (switch software) counts.
    const bool own = (info->flags & LLKHF_INJECTED) && info->dwExtraInfo == kOwnKeyTag;
    if (!IsMouseButtonCode(key) && !own) {
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
      bool first = false;
      if (down && self->gate_.Press(key, info->time, first)) {
        // A key held down repeats: one press only.
        if (first) PostMessageW(self->notify_.get(), kSwitchKey, static_cast<WPARAM>(key), 0);
        return true;
      }
      if (up && self->gate_.Release(key)) {
        // The release of the last key held after scanning let go of the keys: the hook can go now.
        if (!self->gate_.Wanted(false)) PostThreadMessageW(GetCurrentThreadId(), kKeyHookCheck, 0, 0);
        return true;
      }
      // A press that passes ended a key held whose release went missing: the hook may go now too.
      if (down && !self->gate_.Wanted(false)) PostThreadMessageW(GetCurrentThreadId(), kKeyHookCheck, 0, 0);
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
  // The keys and buttons to take outlive a new install.
  Stop();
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
  if (keyHook_.load() && ++checksSinceKeyHook_ >= kKeyHookRenewChecks) {
    checksSinceKeyHook_ = 0;
    PostThreadMessageW(threadId_.load(), kRenewKeyHook, 0, 0);
    ++keyHookRenewals_;
  }
}

LRESULT CALLBACK WinMouseHook::HookProc(int code, WPARAM message, LPARAM data) {
  try {
    if (HookStep(code, message, data)) return 1;
  } catch (...) {
    HookFailed(false);
  }
  return CallNextHookEx(nullptr, code, message, data);
}

// True: the button is the panel's (a switch of scanning) and goes no further.
bool WinMouseHook::HookStep(int code, WPARAM message, LPARAM data) {
  const double started = PreciseMs();
  WinMouseHook* self = active_.load();
  if (self) {
    ++self->callbacks_;
    if (code == HC_ACTION && self->TakesButton(message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(data))) {
      KeepLongest(self->longestCallbackUs_, (PreciseMs() - started) * 1000.0);
      return true;
    }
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
  return false;
}

bool WinMouseHook::TakesButton(WPARAM message, const MSLLHOOKSTRUCT& info) {
  // Injected clicks are taken too: the panel synthesizes none, and a switch interface may send its
  // clicks so.
  bool down = false;
  const int button = ButtonCode(message, info, down);
  if (!button) return false;
  if (!down) return gate_.Release(button);
  bool first = false;
  if (!gate_.Press(button, info.time, first)) return false;
  if (first) PostMessageW(notify_.get(), kSwitchKey, static_cast<WPARAM>(button), 0);
  return true;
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
    // A copy: the panel may take other switches from within (scanning turned off by a pick).
    if (SwitchService::Procedure procedure = self ? self->switchProcedure_ : nullptr) {
      try {
        procedure(static_cast<int>(wparam));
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
