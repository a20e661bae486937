// The system clipboard as GBK text. The panel's text is offered as CF_UNICODETEXT and CF_TEXT by
// delayed rendering: the bytes are made when a program asks for them, which tells the panel that
// its last text was read (TextTaken).
#pragma once
#include "windows_api.h"

#include <functional>
#include <map>
#include <string>

#include "handles.h"
#include "platform/desktop.h"

namespace ziziz::win32 {

class WinClipboard final : public ClipboardService {
 public:
  // Makes the message-only window that owns what the panel puts on the clipboard; it lives on the
  // constructing thread, whose message loop answers the requests for the offered text.
  explicit WinClipboard(HINSTANCE instance = GetModuleHandleW(nullptr));
  WinClipboard(const WinClipboard&) = delete;
  WinClipboard& operator=(const WinClipboard&) = delete;
  // Renders what is still offered (the window's end asks for it), so the text outlives the panel.
  ~WinClipboard() override;

  // Puts every format still only offered on the clipboard for good. For the process's end by
  // ExitProcess, where no window is destroyed and no destructor runs.
  void RenderPending();
  // How many times a program asked for an offered format (tests and the run figures read it).
  int Renders() const { return renders_; }
  // False when the system refused the offer without data and the text was put on at once.
  bool Delayed() const { return delayed_; }
  HWND window() const { return window_.get(); }
  // Runs on the owner's thread soon after a program has read the panel's text (posted, so that the
  // reader has closed the clipboard by then): what waits for the read need not wait for a timer.
  void OnTaken(std::function<void()> action) { onTaken_ = std::move(action); }

  bool Open() override;
  void Empty() override;
  void SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;
  void Close() override;
  std::uint32_t SequenceNumber() override;
  bool OwnedByPanel() override;
  bool HasFormat(const std::string& registeredName) override;
  std::optional<std::uint32_t> FormatNumber(const std::string& registeredName) override;
  bool TextIsExact() override;
  // A format made for a program other than the foreground window's (a clipboard monitor reading
  // the text first) does not count: after that the target's own read goes unseen, so the text
  // counts as taken only once the caller's wait for it is over.
  bool TextTaken() override;
  // Copies every format held in global memory (texts, RTF, HTML, DIBs, file lists, registered and
  // the other standard formats), bitmaps, metafiles and palettes; a format of private or unknown
  // handles, the owner-display format, and one whose owner renders nothing are named as missed.
  std::unique_ptr<ClipboardCopy> Keep() override;
  void PutBack(const ClipboardCopy& copy) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT Message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // The clipboard holds the panel's text, at least one format of it not made yet.
  bool Offering();
  // Puts one format of the offered text on the clipboard, which the caller has open.
  void Render(UINT format);
  void Forget();
  // The marks of the panel's own text for clipboard monitors and history, on the open clipboard.
  void Mark();
  // The number of a registered format.
  UINT Registered(const std::string& name);

  Window window_;
  bool open_ = false;
  // The text offered last, and which of its formats were made.
  std::string text_;
  bool offered_ = false;
  bool renderedUnicode_ = false;
  bool renderedText_ = false;
  bool taken_ = true;
  bool delayed_ = true;
  bool immediate_ = false;
  ULONGLONG putAt_ = 0;  // when the text went on without delayed rendering
  int renders_ = 0;
  std::map<std::string, UINT> registered_;
  std::function<void()> onTaken_;
};

}  // namespace ziziz::win32
