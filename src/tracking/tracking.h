// Following the user's target window: the mouse hook, the target poll and the panel caption
// signal that take up what it announces in the mailboxes (tracking/mailboxes.h), showing and
// hiding the panel, and where it shows up.
#pragma once

#include <optional>
#include <string>

#include "panel/panel.h"
#include "platform/desktop.h"

namespace ziziz::tracking {

// The notification area's window class: a press there raises the panel caption signal.
inline constexpr const char* kNotificationAreaClass = "TrayNotifyWnd";

inline constexpr const char* kTargetLinePrefix = "当前客户窗口:=";
inline constexpr const char* kHookFailedMessage = "\t设置error";

// A press on another program's window of one of these classes announces nothing (exact,
// case-sensitive).
bool IsSkippedClass(const std::string& className);

// Whether a left-button press makes the pressed window the announced target: in another
// program, any window outside the skipped classes; of the panel's own windows, its text window only.
bool AnnouncesPressedWindow(Panel& panel, const MouseHookEvent& event);

// One mouse message as the hook reports it. Only left-button presses count; every other
// message returns at once without touching anything.
void MouseHookProc(Panel& panel, const MouseHookEvent& event);
MouseHookService::Procedure MouseHookProcedure(Panel& panel);

// A window chosen without a press (the dwell's choose-window key): announced in the signal caption
// exactly as a press on it would announce it, and nothing else of a press happens. Returns whether
// it was announced (the panel's own windows but its text window, and the skipped classes, are not).
bool AnnounceChosenWindow(Panel& panel, WindowHandle window, const std::string& className);

// Where the panel's top-left corner goes when a double press at `press` brings it back in
// follow mode: a window of width x height beside the press (below it, else above it, else to its
// side), whole on the work area `area` of the press's monitor.
Point FollowPlacement(Point press, int width, int height, const ScreenRect& area);

// Installs the mouse hook and starts the signal timer; a hook that cannot be installed is
// reported, and the start goes on without it.
void InstallMouseHook(Panel& panel);
// The signal timer's tick: closes the panel when the start asked for it, then takes up a signal
// standing in the panel's caption. With no signal left standing and no close asked, the timer
// stops; a caption set on the panel form starts it again while the hook is in (FollowCaptions).
void TakeUpPanelSignal(Panel& panel);
// The target poll's tick: the announced window becomes the target; the status line shows it. A tick
// that changes nothing stops the poll's timer until WakeTargetPoll.
void PollTarget(Panel& panel);
// Starts the target poll's ticks again: the signal caption was set, or another part set the target.
void WakeTargetPoll(Panel& panel);
// From now on a caption set on the signal form runs the target poll at once and wakes its timer,
// and one set on the panel form wakes the signal timer (the platform's notices of the panel's
// forms; see ApplicationService).
void FollowCaptions(Panel& panel);
// Removes the hook (a hook never installed: the removal fails, and that is all).
void RemoveMouseHook(Panel& panel);
// Closes the panel form (which ends the process).
void ClosePanel(Panel& panel);
// Asks the signal timer to close the panel at its next tick (a start that failed after the form was
// made, when closing at once may not take), and starts that timer if the hook has not yet.
void CloseAtSignalTick(Panel& panel);
// The placement key: switches between following the pointer and staying fixed.
void SwitchPlacement(Panel& panel);
// While the focus flag is set, a click into the panel's text window makes it the target at once.
void MakeTextWindowTarget(Panel& panel);

// The handle the hook announced last, as a delivery reads it: the signal form found afresh, its
// caption read (up to 29 bytes) and parsed. Nothing while the caption holds the form's own name, is
// empty, or is not decimal text: any program can write a caption. Nothing is kept of the read.
std::optional<WindowHandle> AnnouncedTarget(Panel& panel);

// The panel's own top window, as the start set it or the mailboxes found it last.
WindowHandle PanelWindow(Panel& panel);
void SetPanelWindow(Panel& panel, WindowHandle window);

void RegisterTrackingHandlers(HandlerTable& table);

}  // namespace ziziz::tracking
