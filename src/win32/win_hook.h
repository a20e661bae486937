// The system-wide low-level mouse hook: sees button presses in every program's windows, and takes the
// mouse buttons switch scanning wants. Beside it, on the same thread and only while switch scanning
// wants a key, the low-level keyboard hook that takes the switch keys.
#pragma once
#include "windows_api.h"

#include <atomic>
#include <deque>
#include <functional>
#include <string>

#include "handles.h"
#include "platform/desktop.h"

namespace ziziz::win32 {

// The hook lives on a thread of its own, whose message loop does nothing else: the system calls the
// hook procedure there, however long the panel's thread is busy. The procedure only records the press
// (point, window under it, its class) and posts it; the panel's procedure runs on the thread that made
// this object, from its message loop.
//
// Windows removes a low-level hook that answers too slowly, without a word. A check every 2 s on the
// panel's thread sees the pointer moved while the hook heard nothing since the last check, and puts
// the hook in again.
//
// The hooks take exactly the keys and buttons they were given: their presses and their releases (a
// release only when its press was taken, so that no key or button is left down anywhere;
// platform/switch_gate.h), never a key the panel itself synthesized (the panel synthesizes no mouse
// input). A button taken reaches no program and is not posted as a press: the tracking never sees it.
// The keyboard hook is in only while some key is to be taken or a key taken is still down, and only
// while the hook thread runs (keys given before the thread starts are taken from its start).
class WinMouseHook final : public MouseHookService, public SwitchService {
 public:
  explicit WinMouseHook(HINSTANCE instance);
  WinMouseHook(const WinMouseHook&) = delete;
  WinMouseHook& operator=(const WinMouseHook&) = delete;
  ~WinMouseHook() override;

  // Where an error of the panel's procedure is reported (the message loop must not see it).
  void SetErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }

  // Removes the hook, ends its thread and forgets the procedure and the presses on their way (at
  // exit, before the panel the procedure calls into goes).
  void Shutdown();

  std::int64_t Install(MouseHookService::Procedure procedure) override;
  bool Remove(std::int64_t hook) override;
  bool TakeKeys(const std::vector<int>& keys, SwitchService::Procedure procedure) override;

  // Figures of the run: the longest time spent inside the hook procedure, in microseconds; how often
  // the hook was found removed and put in again; the longest run of the panel's procedure for one press.
  double LongestCallbackUs() const { return longestCallbackUs_.load(); }
  int Reinstalls() const { return reinstalls_.load(); }
  // How often the keyboard hook was renewed (CheckHookAlive, while keys are taken).
  std::uint64_t KeyHookRenewals() const { return keyHookRenewals_; }
  // How many times the system called the hook procedure.
  std::uint64_t Callbacks() const { return callbacks_.load(); }
  double LongestDeliveryMs() const { return longestDeliveryMs_; }
  // The check of the watchdog, run by its timer; public for the tests, which run it by hand.
  void CheckHookAlive();
  // Takes the hook out as a slow procedure would have it taken out (the system's timeout), leaving
  // the thread running: for the tests of the watchdog.
  void DropHookForTest();

 private:
  // The hook procedures pass what they cannot handle on, and tell the panel's thread, which says it
  // (never a box on the hook thread: the system would take the hook out while it waits).
  static LRESULT CALLBACK HookProc(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK KeyProc(int code, WPARAM message, LPARAM data);
  static bool HookStep(int code, WPARAM message, LPARAM data);
  static bool KeyStep(int code, WPARAM message, LPARAM data);
  static void HookFailed(bool keys) noexcept;
  // On the hook thread: the keyboard hook in while keys are to be taken (or held), out otherwise.
  void PlaceKeyHook(Hook& keyHook);
  // On the hook thread, for a button message: whether the switch gate takes it (and tells the panel
  // of a press).
  bool TakesButton(WPARAM message, const MSLLHOOKSTRUCT& info);
  static LRESULT CALLBACK NotifyProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT NotifyMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static DWORD WINAPI ThreadStart(void* self);
  void ThreadMain();
  // Posts a request to the hook thread and waits (bounded) for its answer: the handle it then holds.
  HHOOK AskHookThread(UINT request);
  void Deliver();
  void StopThread();
  // Everything of the hook but the switches to take (an install keeps them).
  void Stop();
  // Asks the hook thread to unhook and hook again; false when it could not.
  bool Reinstall();

  static std::atomic<WinMouseHook*> active_;
  HINSTANCE instance_;
  Window notify_;
  Timer watchdog_;
  MouseHookService::Procedure procedure_;
  std::int64_t installedId_ = 0;  // what Install returned; stays the panel's name for the hook
  std::function<void(const std::string&)> errorSink_;

  // The hook thread and what it shares. The thread answers each request (its start included) by
  // setting answered_ once hook_ holds the handle it now has.
  File thread_;
  File answered_;
  std::atomic<DWORD> threadId_{0};
  std::atomic<HHOOK> hook_{nullptr};
  std::atomic<HHOOK> keyHook_{nullptr};
  SwitchGate gate_;
  SwitchService::Procedure switchProcedure_;
  std::atomic<std::uint64_t> callbacks_{0};
  SRWLOCK lock_ = SRWLOCK_INIT;  // guards pending_
  std::deque<MouseHookEvent> pending_;
  std::atomic<double> longestCallbackUs_{0};
  std::atomic<int> reinstalls_{0};
  double longestDeliveryMs_ = 0;

  // The watchdog's view at its last check.
  std::uint64_t callbacksAtCheck_ = 0;
  POINT cursorAtCheck_{};
  int checksSinceKeyHook_ = 0;
  std::uint64_t keyHookRenewals_ = 0;
};

}  // namespace ziziz::win32
