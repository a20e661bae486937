// What the tray icon component needs from the desktop: the shell's notification-icon call, a
// hidden message window with a timer, the application object's minimise and restore, icons,
// a popup menu and an error box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace ziziz {

using IconHandle = std::int64_t;

// Values of the Windows notification-icon interface, passed through unchanged.
namespace nim {
inline constexpr std::uint32_t Add = 0, Modify = 1, Delete = 2;
inline constexpr std::uint32_t FlagMessage = 1, FlagIcon = 2, FlagTip = 4;
inline constexpr std::uint32_t RecordSize = 88;   // the record of the original 32-bit interface
inline constexpr std::size_t TipSize = 64;        // tip bytes including the terminating zero
inline constexpr std::uint32_t CallbackMessage = 0x0400 + 100;  // WM_USER + 100
inline constexpr std::uint32_t QueryEndSession = 0x0011;
inline constexpr std::uint32_t EndSessionMessage = 0x0016;
inline constexpr std::uint32_t LButtonDown = 0x0201, LButtonUp = 0x0202, LButtonDblClk = 0x0203;
inline constexpr std::uint32_t RButtonDown = 0x0204, RButtonUp = 0x0205, RButtonDblClk = 0x0206;
}  // namespace nim

// One item of a popup menu: its caption ("-" is a separator) and whether it shows a check mark.
struct MenuEntry {
  std::string caption;
  bool checked = false;
};

// The record handed to the shell with every add, modify and delete.
struct NotifyIconRecord {
  std::uint32_t size = 0;
  WindowHandle window = 0;
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
  std::uint32_t callbackMessage = 0;
  IconHandle icon = 0;
  std::string tip;  // GBK, at most TipSize - 1 bytes
};

// The receiver of the hidden message window's messages and of its timer.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual std::int64_t OnMessage(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) = 0;
  virtual void OnTimer() = 0;
  // The notification area was created anew (the shell restarted): icons must be added again.
  virtual void OnShellRestarted() = 0;
};

class TrayPlatform {
 public:
  virtual ~TrayPlatform() = default;

  // Shell_NotifyIcon: false when the shell refused the call.
  virtual bool NotifyIcon(std::uint32_t action, const NotifyIconRecord& record) = 0;

  // The hidden window whose messages (and timer ticks) go to sink; 0 when it cannot be made.
  virtual WindowHandle CreateMessageWindow(MessageSink& sink) = 0;
  virtual void DestroyMessageWindow(WindowHandle window) = 0;
  // The window's one timer: ticks every intervalMs while enabled.
  virtual void SetTimer(WindowHandle window, bool enabled, int intervalMs) = 0;

  // Icons are owned by the platform and live as long as it does.
  virtual IconHandle ApplicationIcon() = 0;
  virtual IconHandle ImageListIcon(const std::string& imageList, int index) = 0;

  // The application object: minimise and restore, its task-bar window, its minimise and restore
  // events (raised after the application changed state, whoever asked for it).
  virtual void MinimizeApplication() = 0;
  virtual void RestoreApplication() = 0;
  virtual void ShowApplicationWindow(bool show) = 0;
  virtual void BringApplicationToFront() = 0;
  virtual void SetApplicationEvents(std::function<void()> minimized, std::function<void()> restored) = 0;
  virtual void TerminateApplication() = 0;

  virtual Point CursorPos() = 0;
  // A popup menu of these items at a screen point; the index chosen, -1 for none.
  virtual int TrackPopupMenu(const std::vector<MenuEntry>& items, Point at) = 0;
  virtual void ErrorBox(const std::string& text, const std::string& caption) = 0;
};

}  // namespace ziziz
