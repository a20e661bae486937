// The system-wide low-level mouse hook: sees button presses in every program's windows.
#pragma once
#include "windows_api.h"


#include <deque>
#include <functional>
#include <string>

#include "handles.h"
#include "platform/desktop.h"

namespace ziziz::win32 {

// The hook procedure only records the press (point, window under it, its class) and returns;
// the panel's procedure runs right after from the message loop, before the press itself
// reaches any of the panel's windows.
class WinMouseHook final : public MouseHookService {
 public:
  explicit WinMouseHook(HINSTANCE instance);
  WinMouseHook(const WinMouseHook&) = delete;
  WinMouseHook& operator=(const WinMouseHook&) = delete;
  ~WinMouseHook() override;

  // Where an error of the panel's procedure is reported (the message loop must not see it).
  void SetErrorSink(std::function<void(const std::string&)> sink) { errorSink_ = std::move(sink); }

  // Removes the hook and forgets the procedure and the presses on their way (at exit, before the
  // panel the procedure calls into goes).
  void Shutdown();

  std::int64_t Install(Procedure procedure) override;
  bool Remove(std::int64_t hook) override;

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK NotifyProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Deliver();

  static WinMouseHook* active_;
  HINSTANCE instance_;
  Window notify_;
  Hook hook_;
  Procedure procedure_;
  std::function<void(const std::string&)> errorSink_;
  std::deque<MouseHookEvent> pending_;
};

}  // namespace ziziz::win32
