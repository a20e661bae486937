/*
 * Mirrors the component's properties in one notification record and sends that record to the
 * shell. Setters change the record first and Update passes it on only while iconAdded_ is true, so
 * values set before the icon is shown travel with the later add. Mouse input arrives as a callback
 * message, is sorted by OnMessage and ends in MouseAction, which may restore the application, open
 * the menu and raise an event. Timer ticks take the path through OnAnimation and SetIconIndex to
 * the same Update.
 */
#include "tray/tray_comp.h"

namespace ziziz::tray {
namespace {

constexpr char kErrorCaption[] = "Application Error";
constexpr char kCannotCreate[] = "Cannot Create System Shell Notification Icon";
constexpr char kCannotRemove[] = "Cannot Remove System Shell Notification Icon";

std::uint32_t NextIdentifier() {
  static std::uint32_t next = 0;
  return ++next;
}

}  // namespace

// Nothing is shown yet: iconAdded_ is still false, so the closing Update only fills the record.
// The window has to exist before its handle goes into the record.
TrayComp::TrayComp(TrayPlatform& platform) : platform_(platform) {
  icon_ = platform_.ApplicationIcon();
  record_.size = nim::RecordSize;
  window_ = platform_.CreateMessageWindow(*this);
  record_.window = window_;
  record_.id = NextIdentifier();
  record_.icon = icon_;
  record_.flags = nim::FlagMessage | nim::FlagIcon;
  record_.callbackMessage = nim::CallbackMessage;
  TakeApplicationEvents();
  Update();
}

// The icon goes first, while the window its record names still exists. The application events are
// cleared because their lambdas hold this, and the timer is stopped before its window is
// destroyed.
TrayComp::~TrayComp() {
  if (iconAdded_) platform_.NotifyIcon(nim::Delete, record_);
  platform_.SetApplicationEvents(nullptr, nullptr);
  if (window_) {
    platform_.SetTimer(window_, false, interval_);
    platform_.DestroyMessageWindow(window_);
  }
}

void TrayComp::TakeApplicationEvents() {
  platform_.SetApplicationEvents([this] { TrayCompMinimize(); }, [this] { TrayCompRestore(); });
}

// Also overwrites hide_: SetHide(false) followed by SetVisible(true) leaves it true, so a caller
// that wants another value sets it afterwards.
void TrayComp::SetVisible(bool visible) {
  visible_ = visible;
  if (visible) {
    // Adding an icon that is already there would fail and end the program.
    if (!iconAdded_) {
      if (!platform_.NotifyIcon(nim::Add, record_)) {
        platform_.ErrorBox(kCannotCreate, kErrorCaption);
        platform_.TerminateApplication();
      }
      iconAdded_ = true;
    }
    hide_ = true;
    TakeApplicationEvents();
  } else {
    DeleteIcon();
    hide_ = false;
  }
}

void TrayComp::DeleteIcon() {
  if (!iconAdded_) return;
  if (!platform_.NotifyIcon(nim::Delete, record_)) {
    platform_.ErrorBox(kCannotRemove, kErrorCaption);
    platform_.TerminateApplication();
  }
  iconAdded_ = false;
}

void TrayComp::SetHint(const std::string& hint) {
  // A hint that is too long is ignored and the old one stays. The longest accepted has TipSize - 1
  // bytes, which leaves room for a terminator.
  if (hint == hint_ || hint.size() >= nim::TipSize) return;
  hint_ = hint;
  record_.tip = hint.substr(0, nim::TipSize - 1);
  if (hint.empty()) {
    record_.flags &= ~nim::FlagTip;
  } else {
    record_.flags |= nim::FlagTip;
  }
  Update();
}

void TrayComp::SetInterval(int interval) {
  interval_ = interval;
  // Passing animate_ gives a running timer the new period and leaves a stopped one stopped.
  platform_.SetTimer(window_, animate_, interval_);
}

void TrayComp::SetAnimate(bool animate) {
  // Without images there is nothing to animate: the timer stays as it is.
  if (!icons_) return;
  animate_ = animate;
  platform_.SetTimer(window_, animate_, interval_);
}

std::int64_t TrayComp::OnMessage(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) {
  switch (message) {
    case nim::QueryEndSession:
      return 1;
    case nim::EndSessionMessage:
      // wparam 0: another program cancelled the shutdown, and the session goes on.
      if (wparam != 0) EndSession();
      return 0;
    case nim::CallbackMessage:
      // For the callback message, lparam carries the mouse message that happened on the icon.
      switch (static_cast<std::uint32_t>(lparam)) {
        case nim::LButtonDown: LButtonDown(); break;
        case nim::LButtonUp: LButtonUp(); break;
        case nim::LButtonDblClk: LButtonDblClick(); break;
        case nim::RButtonDown: RButtonDown(); break;
        case nim::RButtonUp: RButtonUp(); break;
        case nim::RButtonDblClk: RButtonDblClick(); break;
        default: break;
      }
      return 0;
    default:
      return 0;
  }
}

void TrayComp::OnShellRestarted() {
  // The new notification area knows nothing of the icon: add it again, quietly (the shell may
  // still be starting; the next restart message comes with the next shell).
  if (iconAdded_) platform_.NotifyIcon(nim::Add, record_);
}

// The three checks are independent, so one action can restore, open the menu and raise its event,
// in that order. No button method passes arNone, so that value switches a reaction off.
void TrayComp::MouseAction(TrayCompButtonClick action, const Event& event) {
  if (restoreOn_ == action) Restore();
  if (popupMenuOn_ == action) ShowMenu();
  if (event) event();
}

void TrayComp::EndSession() { DeleteIcon(); }

void TrayComp::Loaded() {
  icon_ = icons_ ? platform_.ImageListIcon(icons_->name, iconIndex_) : platform_.ApplicationIcon();
  Update();
}

void TrayComp::Minimize() {
  platform_.MinimizeApplication();
  // The window is hidden only while the tray icon is visible, since the icon is then the way back.
  if (hide_ && visible_) platform_.ShowApplicationWindow(false);
  if (OnMinimize) OnMinimize();
}

void TrayComp::Restore() {
  platform_.RestoreApplication();
  if (hide_ && visible_) {
    platform_.ShowApplicationWindow(true);
    platform_.BringApplicationToFront();
  }
  if (OnRestore) OnRestore();
}

void TrayComp::Update() {
  record_.icon = icon_;
  // Only an icon the shell holds can be modified; the record keeps the change for the add.
  if (iconAdded_) platform_.NotifyIcon(nim::Modify, record_);
}

void TrayComp::ShowMenu() {
  if (popupMenu_) popupMenu_->Popup(platform_.CursorPos());
}

void TrayComp::SetIconIndex(int index) {
  iconIndex_ = index;
  if (icons_) icon_ = platform_.ImageListIcon(icons_->name, index);
  Update();
}

void TrayComp::OnAnimation() {
  const int count = icons_ ? icons_->count : 0;
  // Wraps at the end: with 8 images, 6 goes to 7 and 7 to 0. Without a list count is 0, so the
  // index falls to 0 and the icon stays.
  iconIndex_ = iconIndex_ + 1 < count ? iconIndex_ + 1 : 0;
  SetIconIndex(iconIndex_);
}

void TrayComp::SetDefaultIcon() {
  icon_ = platform_.ApplicationIcon();
  Update();
}

}  // namespace ziziz::tray
