#include "library/clipboard_capture.h"

#include <optional>

#include "library/sentence_list.h"
#include "model/errors.h"
#include "text/gbk.h"

namespace ziziz::library {
namespace {

// ClipboardCaptureBusy is 1 for the life of a tick and 0 on every way out of it.
class BusyTick {
 public:
  explicit BusyTick(PanelState& state) : state_(state) { state_.ClipboardCaptureBusy = 1; }
  ~BusyTick() { state_.ClipboardCaptureBusy = 0; }
  BusyTick(const BusyTick&) = delete;
  BusyTick& operator=(const BusyTick&) = delete;

 private:
  PanelState& state_;
};

// The clipboard's text, "" when it holds none; nullopt when another program holds the clipboard.
std::optional<std::string> ReadClipboard(ClipboardService& clipboard) {
  if (!clipboard.Open()) return std::nullopt;
  std::optional<std::string> text = clipboard.GetText();
  clipboard.Close();
  return text.value_or("");
}

}  // namespace

void CaptureClipboard(Panel& panel) {
  PanelState& s = panel.state;
  if (s.PanelUsesClipboard == 1 || s.RemoteCopyPending == 1) {
    s.ClipboardCaptureBusy = 0;
    return;
  }
  BusyTick busy(s);
  ClipboardService& clipboard = panel.desktop.clipboard;
  // Held by another program: this tick captures nothing; a later one will.
  const std::optional<std::string> read = ReadClipboard(clipboard);
  if (!read) return;
  const std::string& c = *read;
  if (c == kSavedAreaLine) return;
  if (c.empty() || c == kClipboardItem || c == s.LastCapturedClip) return;
  if (s.SkipNextCapture == 1) {
    s.SkipNextCapture = 0;
    return;
  }
  s.LastCapturedClip = c;
  Control& memo = panel["Memo3"];
  memo.SetText(memo.Text() + c);
  // The text leaves the clipboard; should another program take it in between, it stays there,
  // and the next tick sees it as the text just captured.
  if (clipboard.Open()) {
    clipboard.Empty();
    clipboard.Close();
  }
  if (text::Length(c) > kShortCapture) InsertSentence(panel, c);
}

void IgnoreCurrentClip(Panel& panel) { panel.state.LastSeenClipSequence = panel.desktop.clipboard.SequenceNumber(); }

void SwitchCapture(Panel& panel, MouseButton button) {
  panel[kCaptureTimer].SetEnabled(button == MouseButton::Left);
}

void HandToCapture(Panel& panel, const std::string& text) {
  ClipboardService& clipboard = panel.desktop.clipboard;
  if (!clipboard.Open()) throw ClipboardError("Cannot open clipboard: another program is using it");
  clipboard.Empty();
  clipboard.SetText(text);
  clipboard.Close();
  PanelState& s = panel.state;
  s.PanelUsesClipboard = 0;
  panel.desktop.activation.SetActiveWindow(s.PanelWindow);
  panel.desktop.activation.SetForegroundWindow(s.PanelWindow);
}

void RegisterClipboardCaptureHandlers(HandlerTable& table) {
  table.Add("Timer2Timer", [](Panel& panel, Control&, EventArgs&) { CaptureClipboard(panel); });
  table.Add("Button9MouseDown", [](Panel& panel, Control&, EventArgs& args) { SwitchCapture(panel, args.button); });
}

}  // namespace ziziz::library
