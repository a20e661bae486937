// Following the user's target window: the mouse hook, the captions of the hidden forms through
// which it reports, the target poll, showing and hiding the panel, and where it shows up.
#pragma once

#include <string>

#include "platform/desktop.h"
#include "layout/layout.h"
#include "panel/panel.h"

namespace ziziz::tracking {

// Window classes by which every party finds the panel's forms.
inline constexpr const char* kPanelClass = "TmipForm1";
using ziziz::kSignalFormClass;
inline constexpr const char* kPositionFormClass = "TmipForm3";
inline constexpr const char* kPlacementFormClass = "TmipForm4";
using ziziz::kApplicationClass;
using ziziz::kApplicationTitle;
inline constexpr const char* kNotificationAreaClass = "TrayNotifyWnd";

// The panel's text window: the one window of its own a press announces as the target.
inline constexpr const char* kTextWindow = "Memo3";

// Design captions: the form's mailbox holds nothing yet.
inline constexpr const char* kNothingSignalled = "mipForm2";
inline constexpr const char* kFollowMode = "float";
inline constexpr const char* kFixedMode = "!";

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

// Where the panel's top-left corner goes when a double press at `press` brings it back in
// follow mode.
Point FollowPlacement(Point press);

// Click actions and timer ticks.
void InstallMouseHook(Panel& panel);        // Button2Click
void TakeUpPanelSignal(Panel& panel);       // Timer1Timer
void PollTarget(Panel& panel);              // Timer6Timer
void ClosePanel(Panel& panel);              // Edit2Click
void SwitchPlacement(Panel& panel);         // Panel14Click
void MakeTextWindowTarget(Panel& panel);    // CheckBox1Click, also Memo3's click

void RegisterTrackingHandlers(HandlerTable& table);

}  // namespace ziziz::tracking
