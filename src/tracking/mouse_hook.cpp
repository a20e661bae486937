// The mouse hook: every left-button press anywhere on the desktop passes through here. It
// runs for other programs' presses too, so it only looks up windows and writes captions.
#include <array>
#include <string_view>

#include "shell/startup.h"
#include "text/gbk.h"
#include "tracking/captions.h"
#include "tracking/tracking.h"
#include "tracking/state.h"

namespace ziziz::tracking {
namespace {

// The panel's own form may be between windows for a moment; look for it a few times.
constexpr int kPanelLookups = 10;

// Follow placement, in screen pixels.
constexpr int kRightZone = 549;   // presses right of this put the panel left of the point
constexpr int kShiftLeft = 475;
constexpr int kLowerZone = 406;   // presses below this put the panel above the point
constexpr int kShiftUp = 402;
constexpr int kBelowPress = 20;

// Shows the panel when the application is minimised (next to the press in follow mode) and
// minimises it otherwise; the focus goes back to the pressed window either way.
void TogglePanel(Panel& panel, WindowHandle mainForm, WindowHandle pressed, Point press) {
  WindowService& windows = panel.desktop.windows;
  ActivationService& activation = panel.desktop.activation;
  const std::string title = kApplicationTitle;
  const WindowHandle app = windows.FindWindow(kApplicationClass, &title);
  if (activation.IsIconic(app)) {
    activation.ShowWindow(app, win::SW_SHOWNORMAL);
    if (ReadCaption(windows, tracking::StateOf(panel).PlacementFormWindow, kCaptionLimit) == kFollowMode) {
      const Point corner = FollowPlacement(press);
      activation.SetWindowPosTopmost(mainForm, corner.x, corner.y);
    }
  } else {
    activation.SendSysCommand(app, win::SC_MINIMIZE);
  }
  activation.SetActiveWindow(pressed);
  activation.SetForegroundWindow(pressed);
}

}  // namespace

bool IsSkippedClass(const std::string& className) {
  static constexpr std::array<std::string_view, 6> kSkipped = {
      kNotificationAreaClass, "TPanel", "Button", "TLabel", "#32770:Dialog", "TListBox"};
  for (std::string_view skipped : kSkipped)
    if (className == skipped) return true;
  return false;
}

bool AnnouncesPressedWindow(Panel& panel, const MouseHookEvent& event) {
  // The panel's own windows (forms, title bars, buttons, grids, edit boxes, hidden forms) never
  // take the target from the user's editor, whatever their class; its text window is the one
  // place of its own that output can go to.
  if (panel.desktop.windows.IsOwnWindow(event.window))
    return event.window == panel.desktop.app.ControlWindow(kTextWindow);
  return !IsSkippedClass(event.className);
}

Point FollowPlacement(Point press) {
  int x = press.x > kRightZone ? press.x - kShiftLeft : press.x;
  int y = press.y > kLowerZone ? press.y - kShiftUp : press.y;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  return {x, y + kBelowPress};
}

void MouseHookProc(Panel& panel, const MouseHookEvent& event) {
  if (event.message != win::WM_LBUTTONDOWN) return;
  WindowService& windows = panel.desktop.windows;
  const WindowHandle pressed = event.window;

  WindowHandle mainForm = 0;
  for (int i = 0; i < kPanelLookups && !mainForm; ++i) mainForm = windows.FindWindow(kPanelClass, nullptr);
  if (!mainForm) return;

  tracking::StateOf(panel).SignalFormWindow = windows.FindWindow(kSignalFormClass, nullptr);
  const WindowHandle positionForm = windows.FindWindow(kPositionFormClass, nullptr);
  tracking::StateOf(panel).PlacementFormWindow = windows.FindWindow(kPlacementFormClass, nullptr);

  const std::string oldSignal = ReadCaption(windows, tracking::StateOf(panel).SignalFormWindow, kCaptionLimit);
  const std::string oldPosition = ReadCaption(windows, positionForm, kCaptionLimit);

  // The caption's key does not separate x from y, so (12, 345) and (123, 45) give the same text;
  // a double press is decided by the exact point kept beside it.
  const std::string key = text::Decimal(event.point.x) + text::Decimal(event.point.y);
  if (oldPosition != key) WriteCaption(windows, positionForm, key);
  const bool samePoint = oldPosition == key && tracking::StateOf(panel).LastPressPoint == event.point;
  tracking::StateOf(panel).LastPressPoint = event.point;

  // Not found while a panel caption signal stands in the panel's caption.
  const std::string version = kVersionText;
  tracking::StateOf(panel).PanelWindow = windows.FindWindow(kPanelClass, &version);

  if (AnnouncesPressedWindow(panel, event)) {
    WriteCaption(windows, tracking::StateOf(panel).SignalFormWindow, text::Decimal(pressed));
    // A second press on the same point, however late, in a window that owns the caret.
    if (samePoint && panel.desktop.activation.OwnsCaret(pressed))
      TogglePanel(panel, mainForm, pressed, event.point);
  }

  if (event.className == kNotificationAreaClass) {
    WriteCaption(windows, tracking::StateOf(panel).SignalFormWindow, oldSignal);
    if (text::Copy(oldPosition, 1, 13) != kNotificationAreaClass) {
      // Raise the panel caption signal: the target pressed last, for Timer1 to take up.
      if (tracking::StateOf(panel).PanelWindow && tracking::StateOf(panel).PanelWindow == panel.FormWindow())
        SetPanelCaption(panel, oldSignal);
      else
        WriteCaption(windows, tracking::StateOf(panel).PanelWindow, oldSignal);
      panel.desktop.feedback.Beep();
      panel.desktop.feedback.Beep();
    }
  }
}

MouseHookService::Procedure MouseHookProcedure(Panel& panel) {
  return [&panel](const MouseHookEvent& event) { MouseHookProc(panel, event); };
}

void InstallMouseHook(Panel& panel) {
  tracking::StateOf(panel).MouseHook = panel.desktop.hook.Install(MouseHookProcedure(panel));
  if (tracking::StateOf(panel).MouseHook == 0) {
    panel.desktop.feedback.Message(kHookFailedMessage);
    return;
  }
  panel["Timer1"].SetEnabled(true);
}

}  // namespace ziziz::tracking
