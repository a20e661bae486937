#include "library/clipboard_capture.h"

#include <cstdint>
#include <optional>
#include <string>

#include "layout/roles.h"
#include "library/sentence_list.h"
#include "output/deliver.h"
#include "text/gbk.h"
#include "tracking/tracking.h"

namespace ziziz::library {
namespace {

// What the capture keeps between ticks. Its own: others ask and tell it through the functions of
// library/clipboard_capture.h.
struct CaptureState {
  // 1 while a capture tick works: entries wait.
  int ClipboardCaptureBusy = 0;
  // Set by every handler that enters text (the capture then keeps off the clipboard); keys asked of
  // the target that use the clipboard are on their way; the one clip the capture is to pass over.
  int PanelUsesClipboard = 0;
  int RemoteCopyPending = 0;
  int SkipNextCapture = 0;
  // The clip taken last.
  std::string LastCapturedClip;
  // The clipboard's sequence number when the capture last looked at it (or at the start).
  std::uint32_t LastSeenClipSequence = 0;
};

CaptureState& CaptureOf(Panel& panel) { return panel.Get<CaptureState>(); }

// ClipboardCaptureBusy is 1 for the life of a tick and 0 on every way out of it.
class BusyTick {
 public:
  explicit BusyTick(CaptureState& state) : state_(state) { state_.ClipboardCaptureBusy = 1; }
  ~BusyTick() { state_.ClipboardCaptureBusy = 0; }
  BusyTick(const BusyTick&) = delete;
  BusyTick& operator=(const BusyTick&) = delete;

 private:
  CaptureState& state_;
};

// What one look at a new clip found.
struct Clip {
  std::uint32_t sequence = 0;
  bool own = false;       // the panel put it there
  bool takeable = false;  // another program's text that is neither private nor lossy
  std::string text;       // "" when the clip holds no text or is not takeable
};

// Looks at the clipboard while it is open, so that no program changes it in between; the text of
// a private or lossy clip is not even read. nullopt when another program holds the clipboard.
std::optional<Clip> LookAtClipboard(ClipboardService& clipboard) {
  if (!clipboard.Open()) return std::nullopt;
  Clip clip;
  clip.sequence = clipboard.SequenceNumber();
  clip.own = clipboard.OwnedByPanel();
  clip.takeable = !clip.own && !output::IsPrivateClip(clipboard) && clipboard.TextIsExact();
  if (clip.takeable) clip.text = clipboard.GetText().value_or("");
  clipboard.Close();
  return clip;
}

// The marker lines and the clipboard label are never taken in, nor is an empty text.
bool IsCapturable(const std::string& text) {
  return !text.empty() && text != kSavedAreaLine && text != kClipboardItem;
}

// Where a captured text goes: the end of the text window, and the sentence list when long enough.
void TakeIn(Panel& panel, const std::string& text) {
  CaptureOf(panel).LastCapturedClip = text;
  Control& memo = panel[role::kTextWindow];
  memo.SetText(memo.Text() + text);
  if (text::Length(text) > kShortCapture) InsertSentence(panel, text);
}

}  // namespace

bool CaptureBusy(Panel& panel) { return CaptureOf(panel).ClipboardCaptureBusy == 1; }

void SetPanelUsesClipboard(Panel& panel, bool on) { CaptureOf(panel).PanelUsesClipboard = on ? 1 : 0; }

bool PanelUsesClipboard(Panel& panel) { return CaptureOf(panel).PanelUsesClipboard == 1; }

void ForgetLastCapture(Panel& panel) { CaptureOf(panel).LastCapturedClip.clear(); }

const std::string& LastCapture(Panel& panel) { return CaptureOf(panel).LastCapturedClip; }

bool TargetClipboardPending(Panel& panel) { return CaptureOf(panel).RemoteCopyPending == 1; }

bool SkipsNextClip(Panel& panel) { return CaptureOf(panel).SkipNextCapture == 1; }

void PassOverNextClip(Panel& panel) { CaptureOf(panel).SkipNextCapture = 1; }

void CaptureFollowsWentOut(Panel& panel, const output::WentOut& wentOut) {
  CaptureState& capture = CaptureOf(panel);
  if (wentOut.what == output::WentOut::What::ClipboardAsked) {
    capture.RemoteCopyPending = 1;
    if (wentOut.copies) capture.PanelUsesClipboard = 0;
  } else if (wentOut.what == output::WentOut::What::ClipboardAnswered) {
    capture.RemoteCopyPending = 0;
  }
}

void CaptureClipboard(Panel& panel) {
  CaptureState& capture = CaptureOf(panel);
  if (capture.PanelUsesClipboard == 1 || capture.RemoteCopyPending == 1) {
    capture.ClipboardCaptureBusy = 0;
    return;
  }
  BusyTick busy(capture);
  ClipboardService& clipboard = panel.desktop.clipboard;
  const std::uint32_t sequence = clipboard.SequenceNumber();
  if (sequence == capture.LastSeenClipSequence) return;
  // The panel's own text (a commit, a phrase) is never taken in; it is the text SkipNextCapture
  // was set for.
  if (clipboard.OwnedByPanel()) {
    capture.LastSeenClipSequence = sequence;
    capture.SkipNextCapture = 0;
    return;
  }
  // Held by another program: this tick captures nothing; a later one looks again.
  const std::optional<Clip> clip = LookAtClipboard(clipboard);
  if (!clip) return;
  capture.LastSeenClipSequence = clip->sequence;  // looked at once, whatever follows
  if (clip->own) capture.SkipNextCapture = 0;
  if (!clip->takeable) return;
  const std::string& c = clip->text;
  if (!IsCapturable(c) || c == capture.LastCapturedClip) return;
  if (capture.SkipNextCapture == 1) {
    capture.SkipNextCapture = 0;
    return;
  }
  TakeIn(panel, c);
}

void IgnoreCurrentClip(Panel& panel) {
  CaptureOf(panel).LastSeenClipSequence = panel.desktop.clipboard.SequenceNumber();
}

void SwitchCapture(Panel& panel, MouseButton button) {
  panel[role::kCaptureTimer].SetEnabled(button == MouseButton::Left);
}

void HandToCapture(Panel& panel, const std::string& text) {
  // Taken in here, as a tick would take in a copy; the clipboard stays the user's.
  if (IsCapturable(text)) TakeIn(panel, text);
  CaptureOf(panel).PanelUsesClipboard = 0;
  output::ActivateWindow(panel, tracking::PanelWindow(panel));
}

void RegisterClipboardCaptureHandlers(HandlerTable& table) {
  table.Add("Timer2Timer", "library::CaptureClipboard", [](Panel& panel, Control&, EventArgs&) { CaptureClipboard(panel); });
  table.Add("Button9MouseDown", "library::SwitchCapture",
            [](Panel& panel, Control&, EventArgs& args) { SwitchCapture(panel, args.button); });
}

}  // namespace ziziz::library
