// The application object: its hidden "TApplication" window, the forms, minimise and restore, the message loop.
#pragma once
#include "windows_api.h"


#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "handles.h"
#include "platform/desktop.h"

namespace ziziz::win32 {

// What the panel's view does with the forms the application creates.
class FormHost {
 public:
  virtual ~FormHost() = default;
  // The window of a form was just created (hidden); the panel form gets its controls here.
  virtual void FormCreated(const std::string& name, HWND window) = 0;
  // A message for a form window; true when handled, with the result in `result`.
  virtual bool FormMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) = 0;
  // A queued message before it is dispatched; true swallows it (accelerators).
  virtual bool PreTranslate(MSG& message) = 0;
  // The window of a windowed control of the panel form, null when it has none.
  virtual HWND ControlWindow(const std::string& control) = 0;
  // Work left for when no message waits (the form's windows out of sight): does one step and
  // returns true, or returns false when there is none. The message loop calls it between messages.
  virtual bool IdleStep() { return false; }
  // True while such work is left (the start log waits for it).
  virtual bool BuildPending() const { return false; }
  // The panel's zoom, percent of its size at the screen's DPI.
  virtual void SetZoom(int) {}
  // The cell height of a font of the panel form at the designed size (ApplicationService).
  virtual int FontCellHeight(const std::string&, int height, bool) { return height; }
};

class WinApplication final : public ApplicationService {
 public:
  explicit WinApplication(HINSTANCE instance);
  WinApplication(const WinApplication&) = delete;
  WinApplication& operator=(const WinApplication&) = delete;
  ~WinApplication() override;

  void SetHost(FormHost* host) { host_ = host; }
  // Run by Terminate before the process ends (it ends at once: no destructor runs after it), in the
  // order given. The number names the action for RemoveBeforeTerminate, whose owner goes before the end.
  int BeforeTerminate(std::function<void()> action);
  void RemoveBeforeTerminate(int action);
  // Run from the message loop once the forms shown at start are painted, before any input.
  void AfterFirstPaint(std::function<void()> action) { afterFirstPaint_.push_back(std::move(action)); }
  // Told after the application went to the minimised state or came back from it, whoever asked.
  void SetStateEvents(std::function<void()> minimized, std::function<void()> restored) {
    onMinimized_ = std::move(minimized);
    onRestored_ = std::move(restored);
  }
  // Destroys the form windows, the last created first. The host must outlive this call: the
  // windows' procedures reach it while they are destroyed.
  void DestroyForms();
  HINSTANCE instance() const { return instance_; }
  HWND window() const { return window_; }
  // Why the application window could not be made ("" when it was): the program cannot run without it.
  const std::string& CreationError() const { return creationError_; }
  HWND MainForm() const { return forms_.empty() ? nullptr : forms_.front().window; }

  // Shows the forms created visible, then dispatches messages until the main form closes; the quit's
  // exit code, or kMessageLoopFailedExitCode when the system could not give the next message.
  static constexpr int kMessageLoopFailedExitCode = 2;
  int Run();

  void SetTitle(const std::string& title) override;
  WindowHandle CreateForm(const std::string& name, const std::string& className, const std::string& caption,
                          bool shown) override;
  WindowHandle ControlWindow(const std::string& control) override;
  void SetShowMainForm(bool show) override { showMainForm_ = show; }
  void SetZoom(int percent) override {
    if (host_) host_->SetZoom(percent);
  }
  int FontCellHeight(const std::string& face, int height, bool bold) override {
    return host_ ? host_->FontCellHeight(face, height, bold) : height;
  }
  void Minimize() override;
  void Restore() override;
  // The task-bar button (the application window, out of sight) shown in its state, or hidden.
  void ShowTaskBarButton(bool show);
  void CloseMainForm() override;
  void Terminate(int exitCode) override;

  // One panel per session. True when this process is the first; otherwise the running panel is
  // asked to come into view and this process should end.
  bool ClaimSingleInstance();
  void Pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
  std::int64_t NowMs() override { return static_cast<std::int64_t>(GetTickCount64()); }
  void OnFormCaption(std::function<void(const std::string& form)> notice) override { formCaption_ = std::move(notice); }

 private:
  struct FormWindow {
    std::string name;
    HWND window = nullptr;
    bool showAtStart = false;
    bool hiddenByMinimize = false;
  };
  static LRESULT CALLBACK AppProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT AppMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT FormWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void RegisterFormClass(const std::string& className);
  // Brings the forms in line with the application window: hidden while it is minimised.
  void FollowApplicationState();
  // Brings the panel into view without activating it (a second start asked for it).
  void ShowPanel();

  File instanceMutex_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  FormHost* host_ = nullptr;
  std::vector<FormWindow> forms_;
  std::vector<std::string> registeredClasses_;
  bool minimized_ = false;
  bool showMainForm_ = true;
  std::function<void()> onMinimized_, onRestored_;
  std::function<void(const std::string& form)> formCaption_;
  std::vector<std::pair<int, std::function<void()>>> beforeTerminate_;
  int nextAction_ = 1;
  std::string creationError_;
  std::vector<std::function<void()>> afterFirstPaint_;
};

}  // namespace ziziz::win32
