// Windows, captions, activation and synthesized keys on the real user-interface API.
#pragma once

#include "platform/desktop.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace ziziz::win32 {

// Every key the panel synthesizes carries this in its dwExtraInfo, so that the keyboard hook can tell
// the panel's own keys (a Ctrl+V, an Enter typed) from a switch key another program injects (the
// software of many switch interfaces sends its switch as a key that way).
inline constexpr ULONG_PTR kOwnKeyTag = 0x7A697A69;  // "iziz"

class WinWindows final : public WindowService, public ActivationService, public KeyInput {
 public:
  // WindowService: the wide calls; captions and class names are GBK on this side.
  WindowHandle FindWindow(const std::string& className, const std::string* windowName) override;
  std::string GetWindowText(WindowHandle window, int maxCount) override;
  void SetWindowText(WindowHandle window, const std::string& text) override;
  std::string GetClassName(WindowHandle window, int maxCount) override;
  WindowHandle GetTopWindow(WindowHandle window) override;
  WindowHandle WindowFromPoint(Point point) override;
  Point GetCursorPos() override;
  ScreenRect WindowRect(WindowHandle window) override;
  ScreenRect WorkAreaAt(Point point) override;
  bool IsOwnWindow(WindowHandle window) override;
  WindowHandle TopLevelOf(WindowHandle window) override;
  // Compares the integrity levels of the window's process and the panel's. A process the panel can
  // open but whose token it may not read counts as higher (an elevated program's token refuses a
  // program of lower integrity); one it cannot open at all cannot be told.
  bool Elevated(WindowHandle window) override;
  std::vector<ChoosableWindow> ChoosableWindows(std::size_t limit) override;
  // ActivationService
  void SetActiveWindow(WindowHandle window) override;
  void SetForegroundWindow(WindowHandle window) override;
  bool ForegroundReached(WindowHandle window) override;
  bool OwnsCaret(WindowHandle window) override;
  bool IsIconic(WindowHandle window) override;
  void ShowWindow(WindowHandle window, int command) override;
  void SendSysCommand(WindowHandle window, std::uint32_t command) override;
  void SetWindowPosTopmost(WindowHandle window, int x, int y) override;
  // KeyInput
  // SendInput, one event per call so that the order holds; false when the system refused it.
  bool SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
  // One SendInput call for the whole text: KEYEVENTF_UNICODE presses and releases, Enter for a line break.
  Typed TypeText(const std::string& text) override;

 private:
  // The integrity of the panel's own process, and what Elevated found for the process asked last.
  std::optional<unsigned long> ownIntegrity_;
  bool elevatedKnown_ = false;
  bool elevated_ = false;
  unsigned long elevatedProcess_ = 0;
  std::uint64_t elevatedBorn_ = 0;
};

}  // namespace ziziz::win32
