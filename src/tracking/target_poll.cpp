// The timers that take up what the hook announced: the target poll (Timer6) and the panel
// caption signal (Timer1), and the close action they may need (Edit2).
#include "shell/startup.h"
#include "text/gbk.h"
#include "tracking/captions.h"
#include "tracking/tracking.h"
#include "extras/state.h"
#include "tracking/state.h"

namespace ziziz::tracking {
namespace {

// Long enough for any handle or the version text.
constexpr int kPanelCaptionLimit = 255;

void ShowTarget(Panel& panel) {
  panel["Edit8"].SetText(kTargetLinePrefix + text::Decimal(panel.context.TargetWindow));
}

}  // namespace

void PollTarget(Panel& panel) {
  WindowService& windows = panel.desktop.windows;
  const std::string signal =
      ReadCaption(windows, windows.FindWindow(kSignalFormClass, nullptr), kCaptionLimit);
  ShowTarget(panel);
  if (signal == kNothingSignalled || signal.empty()) return;
  // Any program can write that caption: text that is no number announces nothing.
  const auto announced = text::ParseDecimal(signal);
  if (!announced) return;
  tracking::StateOf(panel).PreviousTargetWindow = panel.context.TargetWindow;
  panel.context.TargetWindow = *announced > 0 ? *announced : tracking::StateOf(panel).PreviousTargetWindow;
  ShowTarget(panel);
}

void TakeUpPanelSignal(Panel& panel) {
  if (extras::StateOf(panel).BannerCheckFailed == 1) panel.Click("Edit2");
  const std::string caption = ReadCaption(panel.desktop.windows, panel.FormWindow(), kPanelCaptionLimit);
  if (caption == kVersionText || caption.empty()) return;
  const auto signalled = text::ParseDecimal(caption);
  if (signalled && *signalled == panel.FormWindow()) {
    // The panel itself was the target: keep signalling the one before it, and beep until
    // that is another window.
    SetPanelCaption(panel, text::Decimal(tracking::StateOf(panel).PreviousTargetWindow));
    panel.desktop.feedback.Beep();
    return;
  }
  // A caption that is no number is cleared like any other signal, without taking it up.
  if (signalled) tracking::StateOf(panel).PreviousTargetWindow = panel.context.TargetWindow;
  SetPanelCaption(panel, kVersionText);
}

void ClosePanel(Panel& panel) { panel.desktop.app.CloseMainForm(); }

}  // namespace ziziz::tracking
