// TTrayComp: a reusable component that keeps one icon in the notification area, turns mouse
// actions on it into events, restores the application, pops up a menu, hides the application's
// task-bar window while minimised and can animate the icon from an image list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/tray_platform.h"

namespace ziziz::tray {

enum class TrayCompButtonClick { arLeftClick, arLeftDblClick, arLeftClickUp, arRightClick, arRightDblClick,
                                 arRightClickUp, arNone };

// A named list of images of one size; the platform draws image i of it as an icon.
struct ImageList {
  std::string name;
  int count = 0;
};

// What the component pops up: the owner decides what the chosen item does.
class PopupMenu {
 public:
  virtual ~PopupMenu() = default;
  virtual void Popup(Point at) = 0;
};

class TrayComp final : private MessageSink {
 public:
  using Event = std::function<void()>;

  explicit TrayComp(TrayPlatform& platform);
  TrayComp(const TrayComp&) = delete;
  TrayComp& operator=(const TrayComp&) = delete;
  ~TrayComp() override;

  // Properties
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  ziziz::tray::PopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(ziziz::tray::PopupMenu* menu) { popupMenu_ = menu; }
  bool Hide() const { return hide_; }
  void SetHide(bool hide) { hide_ = hide; }
  TrayCompButtonClick RestoreOn() const { return restoreOn_; }
  void SetRestoreOn(TrayCompButtonClick on) { restoreOn_ = on; }
  TrayCompButtonClick PopupMenuOn() const { return popupMenuOn_; }
  void SetPopupMenuOn(TrayCompButtonClick on) { popupMenuOn_ = on; }
  const ImageList* Icons() const { return icons_; }
  void SetIcons(const ImageList* icons) { icons_ = icons; }
  int IconIndex() const { return iconIndex_; }
  void SetIconIndex(int index);
  int Interval() const { return interval_; }
  void SetInterval(int interval);
  bool Animate() const { return animate_; }
  void SetAnimate(bool animate);

  // Events
  Event OnMinimize, OnRestore;
  Event OnLButtonDown, OnLButtonUp, OnLButtonDblClick, OnRButtonDown, OnRButtonUp, OnRButtonDblClick;

  // Told by the owner once all properties have been read.
  void Loaded();

  // Operations
  void LButtonDown() { MouseAction(TrayCompButtonClick::arLeftClick, OnLButtonDown); }
  void LButtonUp() { MouseAction(TrayCompButtonClick::arLeftClickUp, OnLButtonUp); }
  void LButtonDblClick() { MouseAction(TrayCompButtonClick::arLeftDblClick, OnLButtonDblClick); }
  void RButtonDown() { MouseAction(TrayCompButtonClick::arRightClick, OnRButtonDown); }
  void RButtonUp() { MouseAction(TrayCompButtonClick::arRightClickUp, OnRButtonUp); }
  void RButtonDblClick() { MouseAction(TrayCompButtonClick::arRightDblClick, OnRButtonDblClick); }
  void EndSession();
  void Minimize();
  void Restore();
  void Update();
  void ShowMenu();
  void OnAnimation();
  void SetDefaultIcon();

  // The record the shell last got (or gets next); for the owner and for tests.
  const NotifyIconRecord& Record() const { return record_; }
  // The hidden window's messages: the icon's callback message and the session messages.
  std::int64_t Message(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) {
    return OnMessage(message, wparam, lparam);
  }

 private:
  std::int64_t OnMessage(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) override;
  void OnTimer() override { OnAnimation(); }
  void OnShellRestarted() override;
  void MouseAction(TrayCompButtonClick action, const Event& event);
  void TrayCompMinimize() { Minimize(); }
  void TrayCompRestore() { Restore(); }
  void TakeApplicationEvents();
  void DeleteIcon();

  TrayPlatform& platform_;
  bool visible_ = false;
  bool iconAdded_ = false;
  std::string hint_;
  ziziz::tray::PopupMenu* popupMenu_ = nullptr;
  bool hide_ = true;
  TrayCompButtonClick restoreOn_ = TrayCompButtonClick::arLeftDblClick;
  TrayCompButtonClick popupMenuOn_ = TrayCompButtonClick::arNone;
  const ImageList* icons_ = nullptr;
  int iconIndex_ = 0;
  int interval_ = 1000;
  bool animate_ = false;
  IconHandle icon_ = 0;
  WindowHandle window_ = 0;
  NotifyIconRecord record_;
};

}  // namespace ziziz::tray
