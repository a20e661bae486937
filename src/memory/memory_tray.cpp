#include "memory/memory_tray.h"

#include <utility>

namespace ziziz {
namespace {

const char* ActionName(std::uint32_t action) {
  switch (action) {
    case nim::Add: return "Add";
    case nim::Modify: return "Modify";
    case nim::Delete: return "Delete";
    default: return "?";
  }
}

}  // namespace

std::string MemoryTray::IconName(IconHandle icon) const {
  if (icon == kApplicationIcon) return "application";
  const auto found = iconNames_.find(icon);
  return found == iconNames_.end() ? "none" : found->second;
}

bool MemoryTray::NotifyIcon(std::uint32_t action, const NotifyIconRecord& record) {
  const std::string state = IconName(record.icon) + ", flags " + std::to_string(record.flags) + ", tip \"" + record.tip + "\"";
  Record(std::string("Shell_NotifyIcon(") + ActionName(action) + ", " + state + ")");
  switch (action) {
    case nim::Add:
      if (failAdd_ || icon_) return false;
      icon_ = record;
      iconStates_.push_back(state);
      return true;
    case nim::Modify:
      if (!icon_ || icon_->id != record.id) return false;
      icon_ = record;
      iconStates_.push_back(state);
      return true;
    case nim::Delete:
      if (failDelete_ || !icon_) return false;
      icon_.reset();
      iconStates_.push_back("none");
      return true;
    default:
      return false;
  }
}

WindowHandle MemoryTray::CreateMessageWindow(MessageSink& sink) {
  sink_ = &sink;
  return 0x7000;
}

void MemoryTray::DestroyMessageWindow(WindowHandle) { sink_ = nullptr; }

void MemoryTray::SetTimer(WindowHandle, bool enabled, int intervalMs) {
  timerEnabled_ = enabled;
  timerInterval_ = intervalMs;
}

IconHandle MemoryTray::ImageListIcon(const std::string& imageList, int index) {
  const std::string name = imageList + "[" + std::to_string(index) + "]";
  for (const auto& [handle, known] : iconNames_)
    if (known == name) return handle;
  const IconHandle handle = 0x100 + static_cast<IconHandle>(iconNames_.size());
  iconNames_[handle] = name;
  return handle;
}

std::int64_t MemoryTray::Mouse(std::uint32_t mouseMessage) {
  return SendMessage(nim::CallbackMessage, 0, mouseMessage);
}

std::int64_t MemoryTray::SendMessage(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) {
  return sink_ ? sink_->OnMessage(message, wparam, lparam) : 0;
}

void MemoryTray::Tick() {
  // The interval plays no part here; each call is one tick.
  if (sink_ && timerEnabled_) sink_->OnTimer();
}

void MemoryTray::RestartShell() {
  // Cleared before the sink hears of it, since an Add made from inside OnShellRestarted would be
  // refused while an icon is still held.
  icon_.reset();
  if (sink_) sink_->OnShellRestarted();
}

// As the application object does: the event follows a change of state only.
void MemoryTray::MinimizeApplication() {
  Record("Application.Minimize()");
  if (minimized_) return;
  // Set before the callback runs, so a callback that minimises again returns early instead of
  // recursing.
  minimized_ = true;
  if (onMinimized_) onMinimized_();
}

void MemoryTray::RestoreApplication() {
  Record("Application.Restore()");
  if (!minimized_) return;
  minimized_ = false;
  if (onRestored_) onRestored_();
}

void MemoryTray::ShowApplicationWindow(bool show) {
  Record(show ? "ShowApplicationWindow(1)" : "ShowApplicationWindow(0)");
  applicationWindowShown_ = show;
}

void MemoryTray::BringApplicationToFront() { Record("BringApplicationToFront()"); }

void MemoryTray::SetApplicationEvents(std::function<void()> minimized, std::function<void()> restored) {
  onMinimized_ = std::move(minimized);
  onRestored_ = std::move(restored);
}

void MemoryTray::TerminateApplication() {
  Record("Application.Terminate()");
  terminateAsked_ = true;
}

int MemoryTray::TrackPopupMenu(const std::vector<MenuEntry>& items, Point at) {
  Record("TrackPopupMenu(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
  lastMenu_.clear();
  lastMenuChecked_.clear();
  for (const MenuEntry& item : items) {
    lastMenu_.push_back(item.caption);
    if (item.checked) lastMenuChecked_.push_back(item.caption);
  }
  lastMenuAt_ = at;
  return std::exchange(pick_, -1);
}

void MemoryTray::ErrorBox(const std::string& text, const std::string& caption) {
  Record("ErrorBox(\"" + text + "\", \"" + caption + "\")");
  errors_.push_back(caption + ": " + text);
}

}  // namespace ziziz
