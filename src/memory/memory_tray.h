// An in-memory notification area and application object for the tray component's tests: the
// icons the shell holds, the message window, the timer, the menu the user picks from, a log.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/tray_platform.h"

namespace ziziz {

class MemoryTray final : public TrayPlatform {
 public:
  // --- set-up and inspection for tests ---
  void FailAdd(bool fail) { failAdd_ = fail; }
  void FailDelete(bool fail) { failDelete_ = fail; }
  // The icon in the notification area, if the shell holds one.
  const std::optional<NotifyIconRecord>& Icon() const { return icon_; }
  // "application" or "ImageList1[3]": what an icon handle shows.
  std::string IconName(IconHandle icon) const;
  std::string ShownIcon() const { return icon_ ? IconName(icon_->icon) : ""; }
  // Each state the icon took in the notification area, in turn: "application, flags 3, tip \"\"".
  const std::vector<std::string>& IconStates() const { return iconStates_; }
  // The error boxes shown ("caption: text"), and whether the application was asked to end.
  const std::vector<std::string>& Errors() const { return errors_; }
  bool TerminateAsked() const { return terminateAsked_; }
  bool TimerEnabled() const { return timerEnabled_; }
  int TimerInterval() const { return timerInterval_; }
  bool Minimized() const { return minimized_; }
  bool ApplicationWindowShown() const { return applicationWindowShown_; }
  bool HasMessageWindow() const { return sink_ != nullptr; }

  // The user acts on the icon: a mouse message as the shell sends it to the message window.
  std::int64_t Mouse(std::uint32_t mouseMessage);
  std::int64_t SendMessage(std::uint32_t message, std::uint64_t wparam = 0, std::int64_t lparam = 0);
  void Tick();             // one timer tick, if the timer runs
  void RestartShell();     // the notification area is made anew, empty
  // The user minimises or restores the application from outside (its title bar, the task bar).
  void UserMinimize() { MinimizeApplication(); }
  void UserRestore() { RestoreApplication(); }
  // The menu item the user will pick at the next popup (-1: none, the menu is dismissed).
  void PickMenuItem(int index) { pick_ = index; }
  const std::vector<std::string>& LastMenu() const { return lastMenu_; }
  // The captions of the last menu's items that showed a check mark.
  const std::vector<std::string>& LastMenuChecked() const { return lastMenuChecked_; }
  const std::optional<Point>& LastMenuAt() const { return lastMenuAt_; }
  void SetCursor(Point point) { cursor_ = point; }

  // Every call, e.g. "Shell_NotifyIcon(Add, flags 3, tip \"\")", "ErrorBox(...)".
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  // --- TrayPlatform ---
  bool NotifyIcon(std::uint32_t action, const NotifyIconRecord& record) override;
  WindowHandle CreateMessageWindow(MessageSink& sink) override;
  void DestroyMessageWindow(WindowHandle window) override;
  void SetTimer(WindowHandle window, bool enabled, int intervalMs) override;
  IconHandle ApplicationIcon() override { return kApplicationIcon; }
  IconHandle ImageListIcon(const std::string& imageList, int index) override;
  void MinimizeApplication() override;
  void RestoreApplication() override;
  void ShowApplicationWindow(bool show) override;
  void BringApplicationToFront() override;
  void SetApplicationEvents(std::function<void()> minimized, std::function<void()> restored) override;
  void TerminateApplication() override;
  Point CursorPos() override { return cursor_; }
  int TrackPopupMenu(const std::vector<MenuEntry>& items, Point at) override;
  void ErrorBox(const std::string& text, const std::string& caption) override;

 private:
  static constexpr IconHandle kApplicationIcon = 1;
  void Record(std::string entry) { log_.push_back(std::move(entry)); }

  bool failAdd_ = false, failDelete_ = false;
  std::optional<NotifyIconRecord> icon_;
  std::map<IconHandle, std::string> iconNames_;
  MessageSink* sink_ = nullptr;
  bool timerEnabled_ = false;
  int timerInterval_ = 0;
  bool minimized_ = false;
  bool applicationWindowShown_ = true;
  std::function<void()> onMinimized_, onRestored_;
  int pick_ = -1;
  std::vector<std::string> lastMenu_, lastMenuChecked_;
  std::optional<Point> lastMenuAt_;
  std::vector<std::string> iconStates_;
  std::vector<std::string> errors_;
  bool terminateAsked_ = false;
  Point cursor_;
  std::vector<std::string> log_;
};

}  // namespace ziziz
