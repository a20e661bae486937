// The narrow interfaces through which the panel logic reaches the desktop, grouped by family.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ziziz {

// A window handle as the panel passes it around: signed, 0 for none.
using WindowHandle = std::int64_t;

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A rectangle of the screen (a window's frame, a monitor's work area); right and bottom outside it.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ScreenRect&) const = default;
};

// Codes the logic passes through unchanged (same values as the Windows API).
namespace win {
inline constexpr std::uint32_t KEYEVENTF_EXTENDEDKEY = 0x1;
inline constexpr std::uint32_t KEYEVENTF_KEYUP = 0x2;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_RESTORE = 9;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_RESTORE = 0xF120;
// The mouse buttons' virtual-key codes.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_XBUTTON1 = 0x05;
inline constexpr int VK_XBUTTON2 = 0x06;
}  // namespace win

// A window of another program that the user may choose as the target without pointing.
struct ChoosableWindow {
  WindowHandle window = 0;   // the window a press in the middle of it lands on (a child of it, or itself)
  std::string className;     // that window's class
  std::string title;         // the top-level window's title
};

// Windows and captions.
class WindowService {
 public:
  virtual ~WindowService() = default;
  // windowName null: any name.
  virtual WindowHandle FindWindow(const std::string& className, const std::string* windowName) = 0;
  // At most maxCount - 1 bytes, as the API cuts them; "" for a missing window.
  virtual std::string GetWindowText(WindowHandle window, int maxCount) = 0;
  virtual void SetWindowText(WindowHandle window, const std::string& text) = 0;
  virtual std::string GetClassName(WindowHandle window, int maxCount) = 0;
  virtual WindowHandle GetTopWindow(WindowHandle window) = 0;
  virtual WindowHandle WindowFromPoint(Point point) = 0;
  virtual Point GetCursorPos() = 0;
  // The window's frame on the screen (all zero when there is no such window).
  virtual ScreenRect WindowRect(WindowHandle window) = 0;
  // The work area (the screen less the task bar) of the monitor nearest to point.
  virtual ScreenRect WorkAreaAt(Point point) = 0;
  // True for a window of the panel's own process: its forms (hidden ones too), their frames and
  // every child control. False for other programs' windows and for no window.
  virtual bool IsOwnWindow(WindowHandle window) = 0;
  // The top-level window the window belongs to (itself when it is one); 0 for no window.
  virtual WindowHandle TopLevelOf(WindowHandle window) = 0;
  // True when the window's process runs at a higher integrity level than the panel's (an elevated
  // program): the system drops the panel's synthesized input to it without a word. False when it
  // cannot be told.
  virtual bool Elevated(WindowHandle window) = 0;
  // The other programs' visible top-level windows that have a title, topmost first (at most `limit`);
  // none where the desktop cannot list them.
  virtual std::vector<ChoosableWindow> ChoosableWindows(std::size_t limit) {
    (void)limit;
    return {};
  }
};

// Activation, showing and placing windows. Results are not examined by the logic.
class ActivationService {
 public:
  virtual ~ActivationService() = default;
  virtual void SetActiveWindow(WindowHandle window) = 0;
  // Asks for the switch and returns at once; the switch may land later (ForegroundReached tells).
  virtual void SetForegroundWindow(WindowHandle window) = 0;
  // True when the top-level window the window belongs to is the foreground window, or when there
  // is no such window, so nothing to wait for.
  virtual bool ForegroundReached(WindowHandle window) = 0;
  // True only when the window owns the text caret.
  virtual bool OwnsCaret(WindowHandle window) = 0;
  virtual bool IsIconic(WindowHandle window) = 0;
  virtual void ShowWindow(WindowHandle window, int command) = 0;
  virtual void SendSysCommand(WindowHandle window, std::uint32_t command) = 0;
  // Always on top, position only (the size stays).
  virtual void SetWindowPosTopmost(WindowHandle window, int x, int y) = 0;
};

// Synthesized key events, queued for the focused control of the foreground window.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // False when the system refused the event (input to a window of higher integrity, a secure desktop).
  virtual bool SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) = 0;

  // Types a text (GBK) as characters, not keys, in one batch: each UTF-16 unit as a press and a
  // release of a character key (characters beyond the BMP as their surrogate pair), a line break
  // (CR LF, LF or CR) as Enter. When the system takes fewer events than asked, the platform lets go
  // of a key it pressed without its release, so that none stays down.
  struct Typed {
    std::size_t asked = 0;  // key events of the whole text
    std::size_t sent = 0;   // those the system took
  };
  virtual Typed TypeText(const std::string& text) = 0;
};

// One mouse message seen by the system-wide hook.
struct MouseHookEvent {
  std::uint32_t message = win::WM_LBUTTONDOWN;
  Point point;                // screen coordinates
  WindowHandle window = 0;    // window under the point
  std::string className;      // its class name
};

class MouseHookService {
 public:
  using Procedure = std::function<void(const MouseHookEvent&)>;
  virtual ~MouseHookService() = default;
  // The hook handle, or 0 when it cannot be installed.
  virtual std::int64_t Install(Procedure procedure) = 0;
  virtual bool Remove(std::int64_t hook) = 0;
};

// The switch of switch scanning: system-wide hooks that take the chosen keys and mouse buttons, so
// that they reach no other program (nor the panel's own tracking of presses), and tell the panel of
// each press. A press and its release are taken together (platform/switch_gate.h). Nothing else of
// the keyboard or the mouse is taken.
class SwitchService {
 public:
  using Procedure = std::function<void(int virtualKey)>;
  virtual ~SwitchService() = default;
  // From now on takes exactly these virtual-key codes (a key's from the keyboard, a mouse button's,
  // win::VK_RBUTTON and the like, from the mouse) and calls procedure for each press of one; an empty
  // list takes none and removes the keyboard hook. False when a hook they need could not be installed.
  virtual bool TakeKeys(const std::vector<int>& keys, Procedure procedure) = 0;
};

// What the clipboard held, copied out of it (every format that could be copied), so that it can be
// put back after the panel has borrowed the clipboard for a delivery.
class ClipboardCopy {
 public:
  virtual ~ClipboardCopy() = default;
  // The formats the clipboard held that could not be copied, by name (a handle of a kind that cannot
  // be duplicated, a format its owner was to render but did not).
  virtual std::vector<std::string> Missed() const = 0;
};

// The system clipboard, plain text in the panel's code page (GBK).
class ClipboardService {
 public:
  virtual ~ClipboardService() = default;
  // False while another program holds it. The platform retries a few times a few
  // milliseconds apart before it gives up, so callers do not wait themselves.
  virtual bool Open() = 0;
  virtual void Empty() = 0;
  // Also valid without Empty since Open: the text then replaces what the clipboard held. The panel's
  // text is marked so that clipboard history and clipboard monitors pass over it (the registered
  // formats kExcludeFromMonitorFormat, kHistoryFormat and kCloudFormat, the last two holding 0).
  virtual void SetText(const std::string& text) = 0;
  virtual std::optional<std::string> GetText() = 0;  // nullopt: no text on the clipboard
  virtual void Close() = 0;

  // Changes with every change of the clipboard's content, by any program. No Open needed.
  virtual std::uint32_t SequenceNumber() = 0;
  // True while what the clipboard holds was put there by the panel itself. No Open needed.
  virtual bool OwnedByPanel() = 0;
  // While open: the clipboard holds a format registered under this name.
  virtual bool HasFormat(const std::string& registeredName) = 0;
  // While open: the first four bytes of that format as a little-endian number; nullopt when the
  // format is absent or shorter.
  virtual std::optional<std::uint32_t> FormatNumber(const std::string& registeredName) = 0;
  // While open: the text GetText gives holds every character of the clipboard's text (none of
  // them was lost to the panel's code page).
  virtual bool TextIsExact() = 0;
  // True once some program has read the text the panel put on the clipboard last (the platform
  // renders it only when asked), or once the clipboard no longer holds it; true before the panel
  // has put any. No Open needed.
  virtual bool TextTaken() = 0;

  // While open: a copy of what the clipboard holds now, every format that can be copied (an empty
  // copy for an empty clipboard).
  virtual std::unique_ptr<ClipboardCopy> Keep() = 0;
  // While open: the clipboard emptied, then the copy's formats put on it as they were.
  virtual void PutBack(const ClipboardCopy& copy) = 0;
};

// Registered clipboard formats by which programs mark a copy: not for clipboard monitors and
// history (a password manager's copy; also the panel's own text), not for the clipboard history,
// not for the cloud clipboard (those two as a 32-bit number, 0: not), and the older mark that asks
// clipboard viewers to pass over it.
inline constexpr const char* kExcludeFromMonitorFormat = "ExcludeClipboardContentFromMonitorProcessing";
inline constexpr const char* kHistoryFormat = "CanIncludeInClipboardHistory";
inline constexpr const char* kCloudFormat = "CanUploadToCloudClipboard";
inline constexpr const char* kViewerIgnoreFormat = "Clipboard Viewer Ignore";

class ShellService {
 public:
  virtual ~ShellService() = default;
  virtual void Open(const std::string& document) = 0;       // open with the registered program
  virtual unsigned RunBatch(const std::string& file, int show) = 0;  // > 31 when it started
};

class FeedbackService {
 public:
  virtual ~FeedbackService() = default;
  virtual void Beep() = 0;
  virtual void Message(const std::string& text) = 0;     // modal message with an OK button
  virtual void ErrorBox(const std::string& text) = 0;    // an error a handler raised
  virtual bool Ask(const std::string& question) = 0;     // modal question with Yes and No: true for Yes
};

// A data file read and written in place (the phrase table). Offsets count bytes from 0.
class DataFile {
 public:
  virtual ~DataFile() = default;
  virtual std::uint64_t Size() = 0;
  // Up to count bytes from offset; fewer at the end of the file. Throws FileError.
  virtual std::string Read(std::uint64_t offset, std::size_t count) = 0;
  // One write call of the system; throws FileError when not every byte was written.
  virtual void Write(std::uint64_t offset, std::string_view bytes) = 0;
  // Returns once every byte written so far is on the disk; throws FileError.
  virtual void Sync() = 0;
};

// Files named relative to the working directory.
class FileService {
 public:
  virtual ~FileService() = default;
  virtual bool Exists(const std::string& name) = 0;
  // Throws FileError when the file cannot be opened.
  virtual std::vector<std::string> LoadLines(const std::string& name) = 0;
  // Replaces the file atomically; throws FileError and leaves the old file whole on failure.
  virtual void SaveLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  // Throws FileError when the file is missing or is not a bitmap.
  virtual void CheckBitmap(const std::string& name) = 0;
  // Up to maxBytes from the start of the file, opened for reading only; nullopt when it cannot be opened.
  virtual std::optional<std::string> ReadHead(const std::string& name, std::size_t maxBytes) = 0;
  // The working directory as the program names it in full paths.
  virtual std::string CurrentDirectory() = 0;
  // Opens an existing file for reading and writing in place; other programs may still read it.
  // Throws FileError naming the file and the reason when it is missing or cannot be opened.
  virtual std::unique_ptr<DataFile> OpenData(const std::string& name) = 0;
};

// The application object and the panel's own forms.
class ApplicationService {
 public:
  virtual ~ApplicationService() = default;
  virtual void SetTitle(const std::string& title) = 0;
  // Creates the window of a form; returns its handle.
  virtual WindowHandle CreateForm(const std::string& name, const std::string& className,
                                  const std::string& caption, bool shown) = 0;
  // The window of a windowed control of the panel form ("Memo3"), 0 when it has none.
  virtual WindowHandle ControlWindow(const std::string& control) = 0;
  virtual void SetShowMainForm(bool show) = 0;
  // The panel's size: percent of its designed size at the screen's DPI (layout/scale.h). The view
  // scales every window, font and picture of the panel form.
  virtual void SetZoom(int percent) = 0;
  // The height a font of the panel form (face in GBK, character height in pixels) takes on screen
  // at the designed size: its cell, which may be taller than the character height asked for.
  virtual int FontCellHeight(const std::string& face, int height, bool bold) = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual void CloseMainForm() = 0;
  virtual void Terminate(int exitCode) = 0;
  // Waits without doing anything else (the installation wait of the close).
  virtual void Pause(int milliseconds) = 0;
  // A monotonic clock in milliseconds, for waits that must not block (the output queue, saves).
  virtual std::int64_t NowMs() = 0;
  // From now on tells `notice` the name of a top-level form each time its caption is set, by the
  // panel or by any other program (a caption is a mailbox: tracking/mailboxes.h), on the panel's
  // thread; nullptr ends the notices. The notice must not throw.
  virtual void OnFormCaption(std::function<void(const std::string& form)> notice) = 0;
};

// Everything the logic may touch, one reference per family.
// The keyboard layouts installed for the user and the input methods they carry.
struct KeyboardLayout {
  std::uintptr_t handle = 0;
  std::string description;  // the input method's name (GBK); "" for a layout without one
};

class InputMethodService {
 public:
  virtual ~InputMethodService() = default;
  virtual std::vector<KeyboardLayout> InstalledLayouts() = 0;
  // Makes the layout the one the panel's windows type with.
  virtual void ActivateLayout(std::uintptr_t layout) = 0;
};

struct Desktop {
  WindowService& windows;
  ActivationService& activation;
  KeyInput& keys;
  MouseHookService& hook;
  ClipboardService& clipboard;
  ShellService& shell;
  FeedbackService& feedback;
  FileService& files;
  ApplicationService& app;
  // None: the panel's controls leave the input method as it is.
  InputMethodService* inputMethods = nullptr;
  // None: no switch can be taken (scanning then steps, but nothing picks).
  SwitchService* switches = nullptr;
};

}  // namespace ziziz
