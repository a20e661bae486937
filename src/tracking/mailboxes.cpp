#include "tracking/mailboxes.h"

#include "text/gbk.h"
#include "tracking/state.h"
#include "tracking/tracking.h"

namespace ziziz::tracking {
namespace {

// At most `limit` bytes of the caption; "" for no window without asking the platform (a caption
// read on a null handle is not reliably empty everywhere).
std::string ReadCaption(WindowService& windows, WindowHandle window, int limit) {
  // As in Win32, the length passed counts the terminating null, so a limit of 40 asks for 41.
  return window ? windows.GetWindowText(window, limit + 1) : std::string();
}

// A write to no window goes nowhere.
void WriteCaption(WindowService& windows, WindowHandle window, const std::string& text) {
  if (window) windows.SetWindowText(window, text);
}

}  // namespace

std::optional<WindowHandle> AnnouncedTarget(Panel& panel) {
  WindowService& windows = panel.desktop.windows;
  // Read as a delivery always has: the handle as found, even none. The form's own name and an
  // empty caption are no number either.
  return text::ParseDecimal(windows.GetWindowText(windows.FindWindow(kSignalFormClass, nullptr), kSignalReadLength));
}

std::optional<WindowHandle> Mailboxes::PolledTarget() {
  WindowService& windows = panel_.desktop.windows;
  // The handle stays local, so polling leaves the stored SignalFormWindow as it was.
  const std::string signal = ReadCaption(windows, windows.FindWindow(kSignalFormClass, nullptr), kCaptionLimit);
  if (signal == kNothingSignalled || signal.empty()) return std::nullopt;
  return text::ParseDecimal(signal);
}

// Writes the handle as decimal text, the form that Target and PolledTarget parse: handle 1234
// becomes the caption "1234".
void Mailboxes::AnnounceTarget(WindowHandle window) {
  WindowService& windows = panel_.desktop.windows;
  State& state = StateOf(panel_);
  state.SignalFormWindow = windows.FindWindow(kSignalFormClass, nullptr);
  WriteCaption(windows, state.SignalFormWindow, text::Decimal(window));
}

WindowHandle Mailboxes::FindPanelForm() {
  WindowHandle form = 0;
  // Stops at the first hit; kPanelLookups bounds the tries, and the result is 0 when all of them
  // fail.
  for (int i = 0; i < kPanelLookups && !form; ++i) form = panel_.desktop.windows.FindWindow(kPanelClass, nullptr);
  return form;
}

// Each handle is overwritten even when its form is not found, so a form that has gone leaves 0 and
// not a stale handle.
void Mailboxes::FindForms() {
  WindowService& windows = panel_.desktop.windows;
  State& state = StateOf(panel_);
  state.SignalFormWindow = windows.FindWindow(kSignalFormClass, nullptr);
  state.PositionFormWindow = windows.FindWindow(kPositionFormClass, nullptr);
  state.PlacementFormWindow = windows.FindWindow(kPlacementFormClass, nullptr);
}

std::string Mailboxes::SignalCaption() {
  return ReadCaption(panel_.desktop.windows, StateOf(panel_).SignalFormWindow, kCaptionLimit);
}

std::string Mailboxes::PositionCaption() {
  return ReadCaption(panel_.desktop.windows, StateOf(panel_).PositionFormWindow, kCaptionLimit);
}

void Mailboxes::WriteSignal(const std::string& text) {
  WriteCaption(panel_.desktop.windows, StateOf(panel_).SignalFormWindow, text);
}

void Mailboxes::WritePosition(const std::string& text) {
  WriteCaption(panel_.desktop.windows, StateOf(panel_).PositionFormWindow, text);
}

bool Mailboxes::Follows() {
  return ReadCaption(panel_.desktop.windows, StateOf(panel_).PlacementFormWindow, kCaptionLimit) == kFollowMode;
}

void Mailboxes::FindPanelByVersion() {
  const std::string version = kVersionText;
  // Class and caption must both match, so a panel whose caption holds a signal at the moment is
  // not found, and PanelWindow becomes 0.
  StateOf(panel_).PanelWindow = panel_.desktop.windows.FindWindow(kPanelClass, &version);
}

void Mailboxes::RaisePanelSignal(const std::string& signal) {
  const WindowHandle found = StateOf(panel_).PanelWindow;
  // The panel's own window goes through SetPanelCaption, which keeps the form object's text in
  // step; for another window there is only the handle to write to.
  if (found && found == panel_.FormWindow())
    SetPanelCaption(signal);
  else
    WriteCaption(panel_.desktop.windows, found, signal);
}

Placement Mailboxes::TogglePlacement() {
  WindowService& windows = panel_.desktop.windows;
  const WindowHandle form = StateOf(panel_).PlacementFormWindow;
  // Any caption other than kFollowMode counts as fixed, so the first toggle from an unknown text
  // switches to following.
  if (ReadCaption(windows, form, kPlacementCaptionLimit) == kFollowMode) {
    WriteCaption(windows, form, kFixedMode);
    return Placement::Fixed;
  }
  WriteCaption(windows, form, kFollowMode);
  return Placement::Follow;
}

std::optional<PanelSignal> Mailboxes::StandingPanelSignal() {
  const std::string caption = ReadCaption(panel_.desktop.windows, panel_.FormWindow(), kPanelCaptionLimit);
  if (caption == kVersionText || caption.empty()) return std::nullopt;
  // The outer optional says whether a signal stands, the inner one whether it is a number: "1234"
  // carries 1234, while "abc" is still a signal but carries none.
  return PanelSignal{text::ParseDecimal(caption)};
}

void Mailboxes::SetPanelCaption(const std::string& caption) {
  // The form's text is set even before the window exists; the window itself is written only once
  // there is a handle.
  panel_.form.Self().SetText(caption);
  if (panel_.FormWindow()) panel_.desktop.windows.SetWindowText(panel_.FormWindow(), caption);
}

}  // namespace ziziz::tracking
