// An in-memory desktop for tests that keeps the desktop's state: windows with classes and captions,
// the foreground window, the keys held down, a clipboard with its owner, sequence number and formats
// that another program can hold, the texts targets pasted, a clock; and a log of the panel's calls in
// order with their arguments.
#pragma once

#include <functional>
#include <deque>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/switch_gate.h"
#include "memory/disk_files.h"
#include "memory/memory_input_method.h"

namespace ziziz {

// The hooks of switch scanning and the user's hand on the keys and the mouse buttons: what the hooks
// take (through the gate the Windows hooks use), and what of the presses and releases reached the
// other programs.
class MemorySwitches final : public SwitchService {
 public:
  bool TakeKeys(const std::vector<int>& keys, Procedure procedure) override;
  // The user presses, or lets go of, a key or a mouse button: true when a hook took it. What is not
  // taken reaches another program (the one under the pointer, or with the focus), which holds it down
  // until its release reaches it too.
  bool Press(int code);
  bool Release(int code);
  // A press and its release: true when the press was taken.
  bool KeyPressed(int code);
  // What the other programs hold down: a press reached them and its release has not yet.
  const std::set<int>& HeldElsewhere() const { return heldElsewhere_; }
  // The presses (+code) and releases (-code) that reached other programs, in order.
  const std::vector<int>& Reached() const { return reached_; }
  const std::set<int>& Taken() const { return taken_; }
  bool Installed() const { return static_cast<bool>(procedure_); }
  void FailInstall(bool fail) { fail_ = fail; }
  // The time of a press (the desktop's clock).
  void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

 private:
  SwitchGate gate_;
  std::set<int> taken_;
  std::set<int> heldElsewhere_;
  std::vector<int> reached_;
  Procedure procedure_;
  std::function<std::int64_t()> clock_;
  bool fail_ = false;
};

class MemoryDesktop final : public WindowService,
                            public ActivationService,
                            public KeyInput,
                            public MouseHookService,
                            public ClipboardService,
                            public ShellService,
                            public FeedbackService,
                            public ApplicationService {
 public:
  // Files are real files in workingDirectory.
  explicit MemoryDesktop(std::string workingDirectory);

  Desktop& desktop() { return desktop_; }
  DiskFiles& files() { return files_; }
  MemoryInputMethods& inputMethods() { return inputMethods_; }
  MemorySwitches& switches() { return switches_; }

  // --- set-up and inspection for tests ---
  struct Window {
    std::string className;
    std::string caption;
    WindowHandle parent = 0;
    WindowHandle topChild = 0;
    bool ownsCaret = false;
    bool iconic = false;
    bool shown = false;     // a form made shown, or shown since (hidden by SW_HIDE)
    bool topmost = false;   // moved on top of the others, to `position`
    Point position;
    int width = 475, height = 342;  // the frame's size (the panel's at 96 DPI and 100%)
    std::string formName;  // the panel's own forms and controls: their form name
    bool own = false;      // the panel's process: forms, the application window, their children
    bool elevated = false; // its process runs at a higher integrity level than the panel's
    std::string selection; // the text selected in it: Ctrl+C copies it, Ctrl+X moves it to the clipboard
  };
  // Another program's window, unless its parent is the panel's: a child is of its parent's process.
  WindowHandle AddWindow(std::string className, std::string caption, WindowHandle parent = 0);
  Window& window(WindowHandle handle) { return windows_.at(handle); }
  bool HasWindow(WindowHandle handle) const { return windows_.count(handle) != 0; }
  WindowHandle FormWindow(const std::string& formName) const;  // 0 when not created
  // Gives a control of the panel form a window (child of the panel's window) that
  // ControlWindow finds by the control's name.
  WindowHandle AddControlWindow(const std::string& control, std::string className);
  void PlaceWindowAt(Point point, WindowHandle window) { atPoint_[{point.x, point.y}] = window; }
  void SetCursor(Point point) { cursor_ = point; }
  // The monitors' work areas (one of 1024 x 768 until set).
  void SetWorkAreas(std::vector<ScreenRect> areas) { workAreas_ = std::move(areas); }

  void HoldClipboard(bool held) { clipboardHeld_ = held; }  // another program has it open
  bool ClipboardOpen() const { return clipboardOpen_; }
  const std::optional<std::string>& ClipboardText() const { return clipboard_; }
  // Another program copies: the text (none for a picture alone), its other formats by registered
  // name (their bytes), and whether the panel's code page holds every character of the text.
  void OtherProgramCopies(std::optional<std::string> text, std::map<std::string, std::string> formats = {},
                          bool exact = true);
  void SetClipboardText(std::optional<std::string> text) { OtherProgramCopies(std::move(text)); }
  const std::map<std::string, std::string>& ClipboardFormats() const { return formats_; }
  // A format of what the clipboard holds now that a copy cannot take (a handle of a kind that cannot
  // be duplicated): Keep leaves it out and names it.
  void MakeUncopyable(const std::string& format) { uncopyable_.insert(format); }
  std::uint32_t ClipboardSequence() const { return sequence_; }
  bool ClipboardOwnedByPanel() const { return ownedByPanel_; }

  // Keys the synthesized events hold down now (virtual keys), in key order.
  // The keys held down. A key with the extended bit is another key than the one without it (the
  // right Ctrl, not the left): a release lets go of the key its own bit names, as the system does.
  std::vector<std::uint8_t> KeysDown() const {
    std::vector<std::uint8_t> out;
    for (const auto& [virtualKey, extended] : keysDown_) out.push_back(virtualKey);
    return out;
  }
  bool KeyDown(std::uint8_t virtualKey) const {
    return keysDown_.count({virtualKey, false}) != 0 || keysDown_.count({virtualKey, true}) != 0;
  }
  // Every key event the system took, in order, with the window that had the foreground then.
  struct KeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    bool down = false;
    WindowHandle window = 0;
    bool extended = false;  // KEYEVENTF_EXTENDEDKEY
  };
  const std::vector<KeyEvent>& KeyEvents() const { return keyEvents_; }

  // The foreground window (a top-level window; 0 for none). A switch the panel asks for lands at
  // once, unless switches are deferred: then it lands at CompleteForegroundSwitch.
  WindowHandle Foreground() const { return foreground_; }
  void SetForeground(WindowHandle window) { foreground_ = window; }
  void DeferForegroundSwitches(bool defer) { deferForeground_ = defer; }
  void CompleteForegroundSwitch();

  // Ctrl+V makes the foreground window paste: it reads the clipboard's text at once, or, while
  // reads are deferred, at ReadPendingPaste (the oldest first), whatever the clipboard holds then.
  struct Paste {
    WindowHandle window = 0;
    std::optional<std::string> text;
  };
  const std::vector<Paste>& Pastes() const { return pastes_; }
  void DeferPasteReads(bool defer) { deferReads_ = defer; }
  std::size_t PendingPastes() const { return pendingReads_.size(); }
  bool ReadPendingPaste();  // false when none was pending

  // Texts typed as characters (TypeText), into the window that had the foreground, in order.
  struct Typing {
    WindowHandle window = 0;
    std::string text;
  };
  const std::vector<Typing>& TypedTexts() const { return typed_; }
  // The system takes at most this many events of each TypeText batch from now on (none: all).
  void LimitTypedEvents(std::optional<std::size_t> limit) { typedLimit_ = limit; }

  // The clock NowMs reads; Pause moves it on too.
  void AdvanceClock(std::int64_t milliseconds) { now_ += milliseconds; }

  // Another program holds the clipboard for a moment: it refuses `refusals` attempts to open it
  // (Open tries kClipboardOpenAttempts times), then it is free.
  void HoldClipboardFor(int refusals) { clipboardRefusals_ = refusals; }
  // What starting a batch file returns (> 31: it started).
  void SetBatchResult(unsigned result) { batchResult_ = result; }
  // Runs at every Pause, with the number of pauses so far (a batch file at work, time passing).
  void OnPause(std::function<void(int)> action) { onPause_ = std::move(action); }
  // Told of every key event the system took, once it took it (the figures of a click's way).
  void OnKeyEvent(std::function<void(std::uint8_t virtualKey, bool down)> notice) { onKeyEvent_ = std::move(notice); }
  int Pauses() const { return pauses_; }

  void FailHookInstall(bool fail) { failHook_ = fail; }
  // The system refuses synthesized keys (a target of higher integrity): logged as "refused".
  void RefuseKeys(bool refuse) { refuseKeys_ = refuse; }
  bool HookInstalled() const { return static_cast<bool>(hookProcedure_); }
  void Press(const MouseHookEvent& event);  // a mouse message through the installed hook

  // The window the panel made active last (0 for none); the message beeps so far; the documents the
  // shell opened and the batch files it ran with how their windows show, in order; whether the
  // application is minimised.
  WindowHandle Active() const { return active_; }
  int Beeps() const { return beeps_; }
  const std::vector<std::string>& Opened() const { return opened_; }
  struct Batch {
    std::string file;
    int show = 0;
  };
  const std::vector<Batch>& Batches() const { return batches_; }
  bool ApplicationMinimized() const { return applicationMinimized_; }

  const std::string& Title() const { return title_; }
  bool ShowMainForm() const { return showMainForm_; }
  int Zoom() const { return zoom_; }  // the zoom the panel last asked for (100 until then)
  // How many pixels a font's cell is taller than the character height it is asked for (0 until a
  // test says otherwise: the fonts' real heights are their designed ones).
  void SetFontLeading(int pixels) { fontLeading_ = pixels; }
  bool MainFormClosed() const { return mainFormClosed_; }
  // A close that does not take (asked before the form's window exists): the form stays open.
  void LoseMainFormCloses(bool lose) { loseCloses_ = lose; }
  std::optional<int> ExitCode() const { return exitCode_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  const std::vector<std::string>& Errors() const { return errors_; }

  // Every call, e.g. "keybd_event(17, 29, 1)", "SetForegroundWindow(260)".
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  // --- WindowService ---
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
  bool Elevated(WindowHandle window) override;
  std::vector<ChoosableWindow> ChoosableWindows(std::size_t limit) override;
  // --- ActivationService ---
  void SetActiveWindow(WindowHandle window) override;
  void SetForegroundWindow(WindowHandle window) override;
  bool ForegroundReached(WindowHandle window) override;
  bool OwnsCaret(WindowHandle window) override;
  bool IsIconic(WindowHandle window) override;
  void ShowWindow(WindowHandle window, int command) override;
  void SendSysCommand(WindowHandle window, std::uint32_t command) override;
  void SetWindowPosTopmost(WindowHandle window, int x, int y) override;
  // --- KeyInput ---
  bool SendKeyEvent(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags) override;
  KeyInput::Typed TypeText(const std::string& text) override;
  // --- MouseHookService ---
  std::int64_t Install(Procedure procedure) override;
  bool Remove(std::int64_t hook) override;
  // --- ClipboardService ---
  bool Open() override;
  void Empty() override;
  void SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;
  void Close() override;
  std::uint32_t SequenceNumber() override { return sequence_; }
  bool OwnedByPanel() override { return ownedByPanel_; }
  bool HasFormat(const std::string& registeredName) override;
  std::optional<std::uint32_t> FormatNumber(const std::string& registeredName) override;
  bool TextIsExact() override { return clipboardOpen_ && exact_; }
  bool TextTaken() override { return taken_ || !ownedByPanel_; }
  std::unique_ptr<ClipboardCopy> Keep() override;
  void PutBack(const ClipboardCopy& copy) override;
  // --- ShellService ---
  void Open(const std::string& document) override;
  unsigned RunBatch(const std::string& file, int show) override;
  // --- FeedbackService ---
  void Beep() override;
  void Message(const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  bool Ask(const std::string& question) override;
  // The answer the next questions get (Yes until a test says otherwise), and the questions asked.
  void AnswerQuestions(bool yes) { answer_ = yes; }
  const std::vector<std::string>& Questions() const { return questions_; }
  // --- ApplicationService ---
  void SetTitle(const std::string& title) override;
  WindowHandle CreateForm(const std::string& name, const std::string& className, const std::string& caption,
                          bool shown) override;
  WindowHandle ControlWindow(const std::string& control) override;
  void SetShowMainForm(bool show) override;
  void SetZoom(int percent) override;
  int FontCellHeight(const std::string&, int height, bool) override { return height + fontLeading_; }
  void Minimize() override;
  void Restore() override;
  void CloseMainForm() override;
  void Terminate(int exitCode) override;
  void Pause(int milliseconds) override;
  std::int64_t NowMs() override { return now_; }
  void OnFormCaption(std::function<void(const std::string& form)> notice) override { formCaption_ = std::move(notice); }

 private:
  WindowHandle RootOf(WindowHandle window) const;
  void PasteInto(WindowHandle window);
  void Record(std::string entry) { log_.push_back(std::move(entry)); }

  DiskFiles files_;
  MemoryInputMethods inputMethods_;
  MemorySwitches switches_;
  Desktop desktop_;
  std::map<WindowHandle, Window> windows_;
  std::map<std::pair<int, int>, WindowHandle> atPoint_;
  WindowHandle nextHandle_ = 0x100;
  Point cursor_;
  std::vector<ScreenRect> workAreas_ = {{0, 0, 1024, 768}};
  bool clipboardHeld_ = false;
  bool clipboardOpen_ = false;
  bool changedWhileOpen_ = false;
  int clipboardRefusals_ = 0;
  unsigned batchResult_ = 33;
  std::function<void(int)> onPause_;
  std::function<void(std::uint8_t, bool)> onKeyEvent_;
  int pauses_ = 0;
  std::optional<std::string> clipboard_;
  std::map<std::string, std::string> formats_;
  std::set<std::string> uncopyable_;
  std::vector<Typing> typed_;
  std::optional<std::size_t> typedLimit_;
  std::uint32_t sequence_ = 1;
  bool ownedByPanel_ = false;
  bool exact_ = true;
  bool taken_ = true;
  std::set<std::pair<std::uint8_t, bool>> keysDown_;  // virtual key, extended
  std::vector<KeyEvent> keyEvents_;
  WindowHandle foreground_ = 0;
  WindowHandle foregroundAsked_ = 0;
  bool deferForeground_ = false;
  std::vector<Paste> pastes_;
  std::deque<WindowHandle> pendingReads_;
  bool deferReads_ = false;
  std::int64_t now_ = 1000000;
  std::function<void(const std::string& form)> formCaption_;
  bool failHook_ = false;
  bool refuseKeys_ = false;
  Procedure hookProcedure_;
  std::int64_t hookHandle_ = 0;
  std::string title_;
  bool showMainForm_ = true;
  int zoom_ = 100;
  int fontLeading_ = 0;
  bool answer_ = true;
  std::vector<std::string> questions_;
  bool mainFormClosed_ = false;
  bool loseCloses_ = false;
  std::optional<int> exitCode_;
  std::vector<std::string> messages_;
  std::vector<std::string> errors_;
  std::vector<std::string> log_;
  WindowHandle active_ = 0;
  int beeps_ = 0;
  std::vector<std::string> opened_;
  std::vector<Batch> batches_;
  bool applicationMinimized_ = false;
};

}  // namespace ziziz
