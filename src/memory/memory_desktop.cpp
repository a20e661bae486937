/*
 * Answers the panel's calls for windows, keys, clipboard, hooks and shell from plain fields, with
 * a map of windows keyed by rising handles at the centre. A call that is logged is logged before
 * its checks, so a refused or useless call still leaves its entry. The parts meet in SendKeyEvent:
 * with Ctrl held, V pastes into the foreground window and C or X puts a window's selection on the
 * clipboard. The clipboard calls work between Open and Close and share an owner, a sequence number
 * and a mark that the text was taken. Time stands still except for Pause and AdvanceClock, and the
 * switch hooks at the end read that same clock.
 */
#include "memory/memory_desktop.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/clipboard_retry.h"

namespace ziziz {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
// Widening to 64 bits makes a virtual key print as a number, not a character, and a bool as 0 or
// 1.
std::string Num(std::int64_t v) { return std::to_string(v); }

}  // namespace

MemoryDesktop::MemoryDesktop(std::string workingDirectory)
    : files_(std::move(workingDirectory)),
      desktop_{*this, *this, *this, *this, *this, *this, *this, files_, *this, &inputMethods_, &switches_} {
  // The clock reads now_ through this object's address, so the switches follow Pause and
  // AdvanceClock without being told.
  switches_.SetClock([this] { return now_; });
}

// Handles start at 0x100 and rise by 4 (256, 260, 264), so the order of the map is the order of
// creation; the searches below rely on it. A parent that does not exist is stored all the same,
// but gives neither a top child nor the panel's process.
WindowHandle MemoryDesktop::AddWindow(std::string className, std::string caption, WindowHandle parent) {
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 4;
  windows_[handle] = Window{std::move(className), std::move(caption), parent};
  if (parent && windows_.count(parent)) {
    Window& up = windows_[parent];
    // The first child added stays the top one; later children do not replace it.
    if (up.topChild == 0) up.topChild = handle;
    windows_[handle].own = up.own;
  }
  return handle;
}

// The earliest window wins when two share a name. An empty name matches the first window that has
// no form name.
WindowHandle MemoryDesktop::FormWindow(const std::string& formName) const {
  for (const auto& [handle, window] : windows_)
    if (window.formName == formName) return handle;
  return 0;
}

WindowHandle MemoryDesktop::AddControlWindow(const std::string& control, std::string className) {
  const WindowHandle handle = AddWindow(std::move(className), "", FormWindow("mipForm1"));
  windows_[handle].formName = control;
  // Set here as well as through the parent: before mipForm1 is created the parent is 0, and the
  // control would otherwise count as another program's window.
  windows_[handle].own = true;
  return handle;
}

void MemoryDesktop::Press(const MouseHookEvent& event) {
  if (hookProcedure_) hookProcedure_(event);
}

WindowHandle MemoryDesktop::FindWindow(const std::string& className, const std::string* windowName) {
  Record("FindWindowA(" + Quote(className) + ", " + (windowName ? Quote(*windowName) : "null") + ")");
  // The oldest match wins. A null windowName accepts any caption, while an empty one matches only
  // a window without a caption.
  for (const auto& [handle, window] : windows_)
    if (window.className == className && (!windowName || window.caption == *windowName)) return handle;
  return 0;
}

std::string MemoryDesktop::GetWindowText(WindowHandle window, int maxCount) {
  Record("GetWindowTextA(" + Num(window) + ", " + Num(maxCount) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end() || maxCount <= 0) return {};
  // maxCount leaves room for the terminating null, as in Windows: 5 gives "Note" of "Notepad", and
  // 1 gives nothing. The cut counts bytes, not characters.
  return found->second.caption.substr(0, static_cast<std::size_t>(maxCount - 1));
}

void MemoryDesktop::SetWindowText(WindowHandle window, const std::string& text) {
  Record("SetWindowTextA(" + Num(window) + ", " + Quote(text) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  // Stored before the notice, so a listener that reads the caption back gets the new text.
  found->second.caption = text;
  // A form's window hears of every caption set on it, the same text again included.
  if (found->second.parent == 0 && !found->second.formName.empty() && formCaption_) formCaption_(found->second.formName);
}

std::string MemoryDesktop::GetClassName(WindowHandle window, int maxCount) {
  Record("GetClassNameA(" + Num(window) + ", " + Num(maxCount) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end() || maxCount <= 0) return {};
  return found->second.className.substr(0, static_cast<std::size_t>(maxCount - 1));
}

WindowHandle MemoryDesktop::GetTopWindow(WindowHandle window) {
  Record("GetTopWindow(" + Num(window) + ")");
  const auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.topChild;
}

WindowHandle MemoryDesktop::WindowFromPoint(Point point) {
  Record("WindowFromPoint(" + Num(point.x) + ", " + Num(point.y) + ")");
  // Only the exact points set by PlaceWindowAt count: a window placed at (10, 20) is not found at
  // (11, 20), whatever its position and size.
  const auto found = atPoint_.find({point.x, point.y});
  return found == atPoint_.end() ? 0 : found->second;
}

Point MemoryDesktop::GetCursorPos() {
  Record("GetCursorPos()");
  return cursor_;
}

ScreenRect MemoryDesktop::WindowRect(WindowHandle window) {
  Record("GetWindowRect(" + Num(window) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end()) return {};
  const Window& w = found->second;
  // Right and bottom lie just past the window: at (100, 50) with the default size of 475 x 342
  // they are 575 and 392.
  return {w.position.x, w.position.y, w.position.x + w.width, w.position.y + w.height};
}

ScreenRect MemoryDesktop::WorkAreaAt(Point point) {
  Record("WorkAreaAt(" + Num(point.x) + ", " + Num(point.y) + ")");
  // Left and top belong to an area, right and bottom do not: in the default area x = 1023 is
  // inside and x = 1024 is not. A point outside every area gets the first one.
  for (const ScreenRect& area : workAreas_)
    if (point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom) return area;
  return workAreas_.empty() ? ScreenRect{} : workAreas_.front();
}

bool MemoryDesktop::IsOwnWindow(WindowHandle window) {
  Record("IsOwnWindow(" + Num(window) + ")");
  const auto found = windows_.find(window);
  return found != windows_.end() && found->second.own;
}

std::vector<ChoosableWindow> MemoryDesktop::ChoosableWindows(std::size_t limit) {
  // Other programs' top-level windows with a title, newest first; a press lands on the first child.
  std::vector<ChoosableWindow> out;
  // Only windows that pass the test below count towards the limit, and a limit of 0 gives an empty
  // list.
  for (auto it = windows_.rbegin(); it != windows_.rend() && out.size() < limit; ++it) {
    const Window& top = it->second;
    if (top.parent || top.own || top.caption.empty()) continue;
    // The caption stays the top-level window's even when the handle and the class are replaced by
    // those of its first child.
    ChoosableWindow chosen{it->first, top.className, top.caption};
    for (const auto& [handle, child] : windows_)
      if (child.parent == it->first) {
        chosen.window = handle;
        chosen.className = child.className;
        break;
      }
    out.push_back(chosen);
  }
  return out;
}

WindowHandle MemoryDesktop::TopLevelOf(WindowHandle window) {
  // The check comes first because RootOf hands back an unknown handle unchanged.
  return windows_.count(window) ? RootOf(window) : 0;
}

bool MemoryDesktop::Elevated(WindowHandle window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return false;
  // A child counts as elevated when its top-level window is. The lookup cannot miss, since RootOf
  // stays on existing windows when it starts from one.
  return found->second.elevated || windows_.at(RootOf(window)).elevated;
}

void MemoryDesktop::SetActiveWindow(WindowHandle window) {
  Record("SetActiveWindow(" + Num(window) + ")");
  // Active and foreground are kept apart: this does not change where keys go.
  if (windows_.count(window)) active_ = window;
}

// Climbs the parents until a window has none or names one that does not exist. The bound of 64
// steps ends the climb if a test links parents in a circle.
WindowHandle MemoryDesktop::RootOf(WindowHandle window) const {
  for (int depth = 0; depth < 64; ++depth) {
    const auto found = windows_.find(window);
    if (found == windows_.end() || found->second.parent == 0 || !windows_.count(found->second.parent)) break;
    window = found->second.parent;
  }
  return window;
}

void MemoryDesktop::SetForegroundWindow(WindowHandle window) {
  Record("SetForegroundWindow(" + Num(window) + ")");
  // A handle of no window changes nothing, as the system refuses it.
  if (!windows_.count(window)) return;
  // The foreground is held as a top-level window, so asking for a child brings its root forward.
  // While switches are deferred a later request replaces an earlier one.
  foregroundAsked_ = RootOf(window);
  if (!deferForeground_) foreground_ = foregroundAsked_;
}

void MemoryDesktop::CompleteForegroundSwitch() {
  // The request is not cleared, so a second call sets the same window again.
  if (foregroundAsked_) foreground_ = foregroundAsked_;
}

bool MemoryDesktop::ForegroundReached(WindowHandle window) {
  // An unknown window counts as reached, so a caller that waits for it is not held up by a window
  // that can never come forward.
  return !windows_.count(window) || RootOf(window) == foreground_;
}

bool MemoryDesktop::OwnsCaret(WindowHandle window) {
  Record("OwnsCaret(" + Num(window) + ")");
  const auto found = windows_.find(window);
  return found != windows_.end() && found->second.ownsCaret;
}

bool MemoryDesktop::IsIconic(WindowHandle window) {
  Record("IsIconic(" + Num(window) + ")");
  const auto found = windows_.find(window);
  return found != windows_.end() && found->second.iconic;
}

void MemoryDesktop::ShowWindow(WindowHandle window, int command) {
  Record("ShowWindow(" + Num(window) + ", " + Num(command) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  if (command == win::SW_SHOWMINIMIZED) found->second.iconic = true;
  if (command == win::SW_SHOWNORMAL || command == win::SW_RESTORE) found->second.iconic = false;
  // A minimised window still counts as shown; only SW_HIDE clears the mark. Commands other than
  // the three above leave iconic as it was.
  found->second.shown = command != 0;  // SW_HIDE
}

void MemoryDesktop::SendSysCommand(WindowHandle window, std::uint32_t command) {
  Record("SendMessageA(" + Num(window) + ", WM_SYSCOMMAND, " + Num(command) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  if (command == win::SC_MINIMIZE) found->second.iconic = true;
  if (command == win::SC_RESTORE) found->second.iconic = false;
}

void MemoryDesktop::SetWindowPosTopmost(WindowHandle window, int x, int y) {
  Record("SetWindowPos(" + Num(window) + ", HWND_TOPMOST, " + Num(x) + ", " + Num(y) + ")");
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  found->second.topmost = true;
  found->second.position = {x, y};
}

bool MemoryDesktop::SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) {
  Record("keybd_event(" + Num(virtualKey) + ", " + Num(scanCode) + ", " + Num(flags) + ")" +
         (refuseKeys_ ? " refused" : ""));
  // A refused key changes nothing but the log: no event is kept, no key goes down and no notice is
  // given.
  if (refuseKeys_) return false;
  keyEvents_.push_back({virtualKey, scanCode, (flags & win::KEYEVENTF_KEYUP) == 0, foreground_,
                        (flags & win::KEYEVENTF_EXTENDEDKEY) != 0});
  constexpr std::uint8_t kCtrl = 0x11, kV = 0x56, kC = 0x43, kX = 0x58;
  // The extended bit is part of the key. After the right Ctrl goes down as (17, true), a release
  // of (17, false) leaves it held, and a V that follows still pastes.
  const std::pair<std::uint8_t, bool> key{virtualKey, (flags & win::KEYEVENTF_EXTENDEDKEY) != 0};
  if (flags & win::KEYEVENTF_KEYUP) {
    keysDown_.erase(key);
  } else {
    keysDown_.insert(key);
    // Ctrl must already be down, on either side, so the order of events decides: V before Ctrl
    // pastes nothing. Each further press of V without a release pastes again.
    if (virtualKey == kV && KeyDown(kCtrl)) PasteInto(foreground_);
    // The foreground may be 0 or a handle of no window, for which the lookup of the copier below
    // would throw.
    if ((virtualKey == kC || virtualKey == kX) && KeyDown(kCtrl) && windows_.count(foreground_)) {
      // The focused window of the foreground program copies its selection, if it has one.
      WindowHandle focused = foreground_;
      // The search runs to the end, so the newest window with a selection wins; without one the
      // foreground window itself is asked and copies nothing.
      for (const auto& [handle, window] : windows_)
        if (!window.selection.empty() && RootOf(handle) == foreground_) focused = handle;
      Window& copier = windows_.at(focused);
      if (!copier.selection.empty()) {
        // The selection is passed by value, so clearing it afterwards for Ctrl+X leaves the
        // clipboard's text whole.
        OtherProgramCopies(copier.selection);
        if (virtualKey == kX) copier.selection.clear();
      }
    }
  }
  // Told last, when the held keys, the clipboard and any paste already show the effect of this
  // key.
  if (onKeyEvent_) onKeyEvent_(virtualKey, (flags & win::KEYEVENTF_KEYUP) == 0);
  return true;
}

KeyInput::Typed MemoryDesktop::TypeText(const std::string& text) {
  Record("TypeText(" + Quote(text) + ")" + (refuseKeys_ ? " refused" : ""));
  // The characters: a GBK character is one UTF-16 unit; a line break (CR LF, LF, CR) is Enter.
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    // A byte from 0x81 up leads a two-byte GBK character; at the very end of the text, with
    // nothing after it, it stands alone.
    std::size_t width = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') width = 2;
    characters.push_back(text.substr(i, width));
    i += width;
  }
  Typed typed;
  // Two events for each character, its press and its release. These do not pass through
  // SendKeyEvent, so KeysDown and KeyEvents do not show them.
  typed.asked = characters.size() * 2;
  typed.sent = refuseKeys_ ? 0 : std::min(typed.asked, typedLimit_.value_or(typed.asked));
  // A character goes in with its press; a press without its release is let go of.
  std::string went;
  // Rounding up counts a press whose release was cut off. For "a", CR LF, "b" six events are
  // asked; with a limit of 3, (3 + 1) / 2 = 2 characters go in, "a" and a line break. Every kind
  // of line break is kept as LF.
  for (std::size_t c = 0; c < (typed.sent + 1) / 2; ++c) went += characters[c] == "\r\n" || characters[c] == "\r" ? "\n" : characters[c];
  if (!went.empty()) typed_.push_back({foreground_, went});
  return typed;
}

void MemoryDesktop::PasteInto(WindowHandle window) {
  if (deferReads_) {
    // Only the window is queued, not the text, so a clipboard changed before the read changes what
    // is pasted.
    pendingReads_.push_back(window);
    return;
  }
  if (ownedByPanel_) taken_ = true;
  pastes_.push_back({window, clipboard_});
}

bool MemoryDesktop::ReadPendingPaste() {
  // Does not ask whether reads are still deferred, so pastes queued earlier can be read after
  // deferring is turned off.
  if (pendingReads_.empty()) return false;
  const WindowHandle window = pendingReads_.front();
  pendingReads_.pop_front();
  if (ownedByPanel_) taken_ = true;
  pastes_.push_back({window, clipboard_});
  return true;
}

std::int64_t MemoryDesktop::Install(Procedure procedure) {
  Record("SetWindowsHookEx()");
  // A failed install leaves a hook that was installed before in place. A successful one replaces
  // it.
  if (failHook_) return 0;
  hookProcedure_ = std::move(procedure);
  hookHandle_ = 0x7000;
  return hookHandle_;
}

bool MemoryDesktop::Remove(std::int64_t hook) {
  Record("UnhookWindowsHookEx(" + Num(hook) + ")");
  // The handle is 0 while no hook is installed, so without the first test Remove(0) would report
  // success.
  if (hook == 0 || hook != hookHandle_) return false;
  hookProcedure_ = nullptr;
  hookHandle_ = 0;
  return true;
}

bool MemoryDesktop::Open() {
  Record("OpenClipboard()");
  // Opening does not nest: a second Open fails at once and spends none of the refusals.
  if (clipboardOpen_) return false;
  // Tried again as the Windows clipboard is; the pauses take no time here.
  clipboardOpen_ = OpenClipboardWithRetry(
      [this] {
        // A lasting hold is tested first, so it does not use up the counted refusals. Refusals
        // left over after this Open count against the next one.
        if (clipboardHeld_) return false;
        if (clipboardRefusals_ > 0) {
          --clipboardRefusals_;
          return false;
        }
        return true;
      },
      [](int) {});
  return clipboardOpen_;
}

void MemoryDesktop::Empty() {
  Record("EmptyClipboard()");
  if (!clipboardOpen_) return;
  changedWhileOpen_ = true;
  clipboard_.reset();
  formats_.clear();
  uncopyable_.clear();
  // The panel becomes the owner although nothing is held. The text counts as taken because there
  // is none left for a target to read.
  ownedByPanel_ = true;
  exact_ = true;
  taken_ = true;
  ++sequence_;
}

namespace {

// What Keep hands out and PutBack reads back: the text, whether it was exact, the bytes of the
// formats, and the names of those that could not be copied.
class MemoryCopy final : public ClipboardCopy {
 public:
  std::optional<std::string> text;
  std::map<std::string, std::string> formats;
  bool exact = true;
  std::vector<std::string> missed;
  std::vector<std::string> Missed() const override { return missed; }
};

}  // namespace

std::unique_ptr<ClipboardCopy> MemoryDesktop::Keep() {
  Record("KeepClipboard()");
  auto copy = std::make_unique<MemoryCopy>();
  // A closed clipboard gives an empty copy, not null. Putting that copy back would leave the
  // clipboard without text or formats.
  if (!clipboardOpen_) return copy;
  copy->text = clipboard_;
  copy->exact = exact_;
  for (const auto& [name, bytes] : formats_) {
    if (uncopyable_.count(name))
      copy->missed.push_back(name);
    else
      copy->formats[name] = bytes;
  }
  return copy;
}

void MemoryDesktop::PutBack(const ClipboardCopy& copy) {
  Record("PutBackClipboard()");
  if (!clipboardOpen_) return;
  changedWhileOpen_ = true;
  // The cast is unchecked: the copy must be one that Keep made.
  const auto& kept = static_cast<const MemoryCopy&>(copy);
  clipboard_ = kept.text;
  formats_ = kept.formats;
  exact_ = kept.exact;
  // The formats that could not be copied are not in the copy, so no name is left to mark.
  uncopyable_.clear();
  // The panel now owns what another program had put there, and taken_ is set so that TextTaken
  // does not report it as text still waiting for a reader.
  ownedByPanel_ = true;
  taken_ = true;
  ++sequence_;
}

void MemoryDesktop::SetText(const std::string& text) {
  Record("SetClipboardText(" + Quote(text) + ")");
  if (!clipboardOpen_) return;
  changedWhileOpen_ = true;
  // The text replaces whatever the clipboard held, its other formats too; it is marked for
  // clipboard monitors and history as the panel's own.
  clipboard_ = text;
  formats_ = {{kExcludeFromMonitorFormat, std::string(4, '\0')},
              {kHistoryFormat, std::string(4, '\0')},
              {kCloudFormat, std::string(4, '\0')}};
  uncopyable_.clear();
  ownedByPanel_ = true;
  exact_ = true;
  // From here TextTaken is false until GetText or a paste reads the text, or the clipboard's
  // content is replaced.
  taken_ = false;
  ++sequence_;
}

// Stands for another program's act, so it is neither logged nor bound to the panel having the
// clipboard open. The number moves on once, and Close adds no step on its account.
void MemoryDesktop::OtherProgramCopies(std::optional<std::string> text, std::map<std::string, std::string> formats,
                                       bool exact) {
  clipboard_ = std::move(text);
  formats_ = std::move(formats);
  uncopyable_.clear();
  exact_ = exact;
  ownedByPanel_ = false;
  taken_ = true;
  ++sequence_;
}

bool MemoryDesktop::HasFormat(const std::string& registeredName) {
  return clipboardOpen_ && formats_.count(registeredName) != 0;
}

std::optional<std::uint32_t> MemoryDesktop::FormatNumber(const std::string& registeredName) {
  if (!clipboardOpen_) return std::nullopt;
  const auto found = formats_.find(registeredName);
  // A format shorter than four bytes gives no number; bytes after the fourth are ignored.
  if (found == formats_.end() || found->second.size() < 4) return std::nullopt;
  std::uint32_t value = 0;
  // The lowest byte comes first: 01 02 00 00 is read from the end as 0, 0, 2, then 2 * 256 + 1 =
  // 513. The unsigned cast keeps bytes from 0x80 up from turning negative.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(found->second[static_cast<std::size_t>(i)]);
  return value;
}

std::optional<std::string> MemoryDesktop::GetText() {
  Record("GetClipboardText()");
  if (!clipboardOpen_) return std::nullopt;
  taken_ = true;  // a read by anyone renders the panel's text
  return clipboard_;
}

void MemoryDesktop::Close() {
  Record("CloseClipboard()");
  // As under Wine: a clipboard changed while open moves its number on once more as it closes (the
  // system adds the formats it makes from the text).
  if (clipboardOpen_ && changedWhileOpen_) ++sequence_;
  changedWhileOpen_ = false;
  clipboardOpen_ = false;
}

void MemoryDesktop::Open(const std::string& document) {
  Record("ShellExecuteA(\"Open\", " + Quote(document) + ")");
  opened_.push_back(document);
}

unsigned MemoryDesktop::RunBatch(const std::string& file, int show) {
  Record("WinExec(" + Quote(file) + ", " + Num(show) + ")");
  // Nothing is run: the batch is noted even when the result set by the test stands for a failed
  // start.
  batches_.push_back({file, show});
  return batchResult_;
}

void MemoryDesktop::Beep() {
  Record("MessageBeep(0xFFFFFFFF)");
  ++beeps_;
}

void MemoryDesktop::Message(const std::string& text) {
  Record("MessageBox(" + Quote(text) + ")");
  messages_.push_back(text);
}

bool MemoryDesktop::Ask(const std::string& question) {
  Record("Ask(" + Quote(question) + ")");
  questions_.push_back(question);
  return answer_;
}

void MemoryDesktop::ErrorBox(const std::string& text) {
  Record("ErrorBox(" + Quote(text) + ")");
  errors_.push_back(text);
}

void MemoryDesktop::SetTitle(const std::string& title) {
  Record("Application.Title(" + Quote(title) + ")");
  title_ = title;
  bool found = false;
  // The caption is written straight into every application window, without a SetWindowTextA entry
  // in the log. When there is none, one is created as the panel's own, which keeps it out of
  // ChoosableWindows.
  for (auto& [handle, window] : windows_)
    if (window.className == "TApplication") window.caption = title, found = true;
  if (!found) {
    const WindowHandle handle = AddWindow("TApplication", title);
    windows_[handle].own = true;
  }
}

WindowHandle MemoryDesktop::CreateForm(const std::string& name, const std::string& className,
                                       const std::string& caption, bool shown) {
  Record("CreateForm(" + Quote(name) + ", " + Quote(className) + ", " + Quote(caption) + ", " + Num(shown) + ")");
  // Without a parent the form is a top-level window, which SetWindowText requires for its caption
  // notice. It therefore inherits no process and is marked as the panel's below. Creating it gives
  // no caption notice.
  const WindowHandle handle = AddWindow(className, caption);
  windows_[handle].formName = name;
  windows_[handle].own = true;
  windows_[handle].shown = shown;
  return handle;
}

WindowHandle MemoryDesktop::ControlWindow(const std::string& control) {
  Record("ControlWindow(" + Quote(control) + ")");
  return FormWindow(control);
}

void MemoryDesktop::SetShowMainForm(bool show) {
  Record("Application.ShowMainForm(" + Num(show) + ")");
  showMainForm_ = show;
}

void MemoryDesktop::SetZoom(int percent) {
  Record("SetZoom(" + Num(percent) + ")");
  zoom_ = percent;
}

void MemoryDesktop::Minimize() {
  Record("Application.Minimize()");
  // Only the application's own mark changes; the forms keep their iconic state.
  applicationMinimized_ = true;
}

void MemoryDesktop::Restore() {
  Record("Application.Restore()");
  applicationMinimized_ = false;
}

void MemoryDesktop::CloseMainForm() {
  Record("CloseMainForm()");
  if (!loseCloses_) mainFormClosed_ = true;
}

void MemoryDesktop::Terminate(int exitCode) {
  Record("Terminate(" + Num(exitCode) + ")");
  // The test's process goes on and control returns to the caller; a later call overwrites the
  // code.
  exitCode_ = exitCode;
}

void MemoryDesktop::Pause(int milliseconds) {
  Record("Sleep(" + Num(milliseconds) + ")");
  ++pauses_;
  // No real time passes. The clock and the count move before the action runs, so at the first
  // Pause(50) it sees the time 1000050 and the number 1.
  now_ += milliseconds;
  if (onPause_) onPause_(pauses_);
}

}  // namespace ziziz

namespace ziziz {

bool MemorySwitches::TakeKeys(const std::vector<int>& keys, Procedure procedure) {
  taken_.clear();
  procedure_ = nullptr;
  // An empty list turns the hooks off, which succeeds even while installs are set to fail. A
  // failed install takes nothing, and the keys taken before are given up too.
  const bool installed = keys.empty() || !fail_;
  if (installed) taken_.insert(keys.begin(), keys.end());
  gate_.Take(installed ? keys : std::vector<int>{});
  // Kept only when there are keys to take, so Installed is false after an empty list or a failure.
  if (!taken_.empty()) procedure_ = std::move(procedure);
  return installed;
}

bool MemorySwitches::Press(int code) {
  bool first = false;
  if (gate_.Press(code, static_cast<std::uint32_t>(clock_ ? clock_() : 0), first)) {
    // A copy: the panel may take other switches from within (scanning turned off by a pick).
    if (Procedure call = procedure_; first && call) call(code);
    return true;
  }
  heldElsewhere_.insert(code);
  // Each untaken press is listed here, repeats included, while heldElsewhere_ holds the code once.
  reached_.push_back(code);
  return false;
}

bool MemorySwitches::Release(int code) {
  // The gate decides on the release by itself; one it does not take is listed below even when no
  // press of that code had got through.
  if (gate_.Release(code)) return true;
  heldElsewhere_.erase(code);
  reached_.push_back(-code);
  return false;
}

bool MemorySwitches::KeyPressed(int code) {
  // The answer is that of the press alone; what the gate makes of the release does not change it.
  const bool taken = Press(code);
  Release(code);
  return taken;
}

}  // namespace ziziz
