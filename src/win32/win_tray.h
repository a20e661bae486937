// The tray icon component's platform on Win32: Shell_NotifyIconW with a Unicode tip, a hidden
// top-level window for the icon's messages, its timer and the shell's "TaskbarCreated"
// broadcast, the icons of the resources, the application's minimise and restore, a popup menu.
#pragma once
#include "platform/tray_platform.h"
#include "windows_api.h"

#include <array>
#include <utility>
#include <vector>

#include "handles.h"
#include "win_application.h"

namespace ziziz::win32 {

class WinTray final : public TrayPlatform {
 public:
  // Resource numbers of the 8 images of the panel's image list.
  static constexpr int kFirstImageResource = 101;
  static constexpr int kImageCount = 8;

  explicit WinTray(WinApplication& app);
  WinTray(const WinTray&) = delete;
  WinTray& operator=(const WinTray&) = delete;
  ~WinTray() override;
  // Takes every icon of ours out of the notification area (the process is ending at once).
  void RemoveIcons();

  bool NotifyIcon(std::uint32_t action, const NotifyIconRecord& record) override;
  WindowHandle CreateMessageWindow(MessageSink& sink) override;
  void DestroyMessageWindow(WindowHandle window) override;
  void SetTimer(WindowHandle window, bool enabled, int intervalMs) override;
  IconHandle ApplicationIcon() override;
  IconHandle ImageListIcon(const std::string& imageList, int index) override;
  void MinimizeApplication() override { app_.Minimize(); }
  void RestoreApplication() override { app_.Restore(); }
  void ShowApplicationWindow(bool show) override;
  void BringApplicationToFront() override;
  void SetApplicationEvents(std::function<void()> minimized, std::function<void()> restored) override;
  void TerminateApplication() override { PostQuitMessage(0); }
  Point CursorPos() override;
  int TrackPopupMenu(const std::vector<MenuEntry>& items, Point at) override;
  void ErrorBox(const std::string& text, const std::string& caption) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT Message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HICON LoadSmallIcon(int resource);

  WinApplication& app_;
  UINT taskbarCreated_ = 0;
  HWND window_ = nullptr;  // the component's window, owner of its menu
  std::vector<std::pair<HWND, UINT>> shown_;  // icons the shell holds for us
  Icon applicationIcon_;
  std::array<Icon, kImageCount> images_;
  bool logBoxes_ = false;
  int beforeTerminate_ = 0;  // the application's action that takes the icons out at the end
};

}  // namespace ziziz::win32
