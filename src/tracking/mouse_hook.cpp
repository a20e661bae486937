// The mouse hook: every left-button press anywhere on the desktop passes through here. It
// runs for other programs' presses too, so it only looks up windows and writes captions.
#include <algorithm>
#include <array>
#include <string_view>

#include "layout/layout.h"
#include "panel/settings.h"
#include "text/gbk.h"
#include "tracking/mailboxes.h"
#include "tracking/state.h"
#include "tracking/tracking.h"

namespace ziziz::tracking {
namespace {

// Follow placement, in screen pixels: the gap below the press, and above it.
constexpr int kBelowPress = 20;
constexpr int kAbovePress = 40;

// Shows the panel when the application is minimised (next to the press in follow mode) and
// minimises it otherwise; the focus goes back to the pressed window either way.
void TogglePanel(Panel& panel, Mailboxes& mailboxes, WindowHandle mainForm, WindowHandle pressed, Point press) {
  ActivationService& activation = panel.desktop.activation;
  const WindowHandle app = panel.ApplicationWindow();
  if (activation.IsIconic(app)) {
    activation.ShowWindow(app, win::SW_SHOWNORMAL);
    if (mailboxes.Follows()) {
      WindowService& windows = panel.desktop.windows;
      const ScreenRect frame = windows.WindowRect(mainForm);
      const Point corner = FollowPlacement(press, frame.right - frame.left, frame.bottom - frame.top,
                                           windows.WorkAreaAt(press));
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
    return event.window == panel.desktop.app.ControlWindow(std::string(role::kTextWindow.name));
  return !IsSkippedClass(event.className);
}

Point FollowPlacement(Point press, int width, int height, const ScreenRect& area) {
  // No work area known (the monitor could not be asked): below the press, as it is.
  if (area.right <= area.left || area.bottom <= area.top) return {press.x, press.y + kBelowPress};
  press.x = std::clamp(press.x, area.left, std::max(area.right - 1, area.left));
  press.y = std::clamp(press.y, area.top, std::max(area.bottom - 1, area.top));
  Point corner{press.x, press.y + kBelowPress};
  const bool fitsBelow = corner.y + height <= area.bottom;
  const bool fitsAbove = press.y - kAbovePress - height >= area.top;
  if (fitsBelow || fitsAbove) {
    if (!fitsBelow) corner.y = press.y - kAbovePress - height;
    // Right of the press, else left of it.
    if (corner.x + width > area.right) corner.x = press.x - width;
  } else if (press.x + kBelowPress + width <= area.right) {
    corner.x = press.x + kBelowPress;  // too tall for either: beside the press
  } else if (press.x - kBelowPress - width >= area.left) {
    corner.x = press.x - kBelowPress - width;
  }
  return KeepOnArea(corner, width, height, area);
}

void MouseHookProc(Panel& panel, const MouseHookEvent& event) {
  if (event.message != win::WM_LBUTTONDOWN) return;
  State& state = StateOf(panel);
  Mailboxes mailboxes = MailboxesOf(panel);
  const WindowHandle pressed = event.window;

  const WindowHandle mainForm = mailboxes.FindPanelForm();
  if (!mainForm) return;

  mailboxes.FindForms();
  const std::string oldSignal = mailboxes.SignalCaption();
  const std::string oldPosition = mailboxes.PositionCaption();

  // The caption's key does not separate x from y, so (12, 345) and (123, 45) give the same text;
  // a double press is decided by the exact point kept beside it.
  const std::string key = text::Decimal(event.point.x) + text::Decimal(event.point.y);
  if (oldPosition != key) mailboxes.WritePosition(key);
  const bool samePoint = oldPosition == key && state.LastPressPoint == event.point;
  state.LastPressPoint = event.point;

  mailboxes.FindPanelByVersion();

  if (AnnouncesPressedWindow(panel, event)) {
    mailboxes.WriteSignal(text::Decimal(pressed));
    // A second press on the same point, however late, in a window that owns the caret.
    if (samePoint && panel.desktop.activation.OwnsCaret(pressed))
      TogglePanel(panel, mailboxes, mainForm, pressed, event.point);
  }

  if (event.className == kNotificationAreaClass) {
    mailboxes.WriteSignal(oldSignal);
    if (text::Copy(oldPosition, 1, 13) != kNotificationAreaClass) {
      // The target pressed last, for the signal timer to take up.
      mailboxes.RaisePanelSignal(oldSignal);
      panel.desktop.feedback.Beep();
      panel.desktop.feedback.Beep();
    }
  }
}

bool AnnounceChosenWindow(Panel& panel, WindowHandle window, const std::string& className) {
  MouseHookEvent event;
  event.window = window;
  event.className = className;
  if (!window || !AnnouncesPressedWindow(panel, event)) return false;
  Mailboxes mailboxes = MailboxesOf(panel);
  if (!mailboxes.FindPanelForm()) return false;
  mailboxes.FindForms();
  mailboxes.WriteSignal(text::Decimal(window));
  return true;
}

MouseHookService::Procedure MouseHookProcedure(Panel& panel) {
  return [&panel](const MouseHookEvent& event) { MouseHookProc(panel, event); };
}

void InstallMouseHook(Panel& panel) {
  State& state = StateOf(panel);
  state.MouseHook = panel.desktop.hook.Install(MouseHookProcedure(panel));
  if (state.MouseHook == 0) {
    panel.desktop.feedback.Message(kHookFailedMessage);
    return;
  }
  panel[role::kSignalTimer].SetEnabled(true);
}

void RemoveMouseHook(Panel& panel) {
  State& state = StateOf(panel);
  panel.desktop.hook.Remove(state.MouseHook);
  state.MouseHook = 0;
}

}  // namespace ziziz::tracking
