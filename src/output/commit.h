// Output to the target window: the key-synthesis primitives, the clipboard paste of finished
// text, the Enter/Backspace bars.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "output/deliver.h"
#include "platform/desktop.h"
#include "panel/panel.h"

namespace ziziz::output {

// Key codes (virtual key / scan code).
namespace key {
inline constexpr std::uint8_t Ctrl = 0x11, CtrlScan = 0x1D, CtrlPasteScan = 0x30;
inline constexpr std::uint8_t Shift = 0x10, ShiftScan = 0x2A;
inline constexpr std::uint8_t V = 0x56, VScan = 0x2F, VPasteScan = 0x30;
inline constexpr std::uint8_t Enter = 0x0D, EnterScan = 0x1C;
inline constexpr std::uint8_t Backspace = 0x08, BackspaceScan = 0x0E;
inline constexpr std::uint8_t Left = 0x25, Right = 0x27, RightScan = 0x4D;
}  // namespace key

// The longest window class name read.
inline constexpr int kClassNameLength = 30;

// On the trace line when a delivery could not put its text on the clipboard: nothing was pasted.
inline constexpr const char* kClipboardWriteFailedMessage = "剪贴板被其他程序占用,文字未送出";
// How long a paste waits for the target to read the one before it, and keys for a foreground switch.
inline constexpr std::int64_t kPasteReadWaitMs = 1000;
inline constexpr std::int64_t kForegroundWaitMs = 200;
// How long a clipboard write asks again, between other work, while another program holds the clipboard.
inline constexpr std::int64_t kClipboardOpenWaitMs = 500;
// How long the work that follows a paste waits for the target to read the text.
inline constexpr std::int64_t kAfterPasteWaitMs = 30;
// On the trace line when the system refuses synthesized keys (a target window of higher integrity).
inline constexpr const char* kInputRefusedMessage = "系统拒绝了模拟按键,文字未送到目标窗口";

// One key event, queued: a press carries the extended-key bit, the release carries it too, so that
// the system lets go of the very key it pressed (an extended Ctrl is the right Ctrl).
void Press(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);
void Release(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);
void Tap(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);  // press, then release

// Queues work that follows a paste (the phrase association): it runs once the target has read the
// text, or after kAfterPasteWaitMs, so that the target's request is answered before it.
void AfterPasteRead(Panel& panel, std::function<void()> action);

// SetActiveWindow, then SetForegroundWindow, on TargetWindow; results are not examined. What is
// queued after it waits until the switch has landed, at most kForegroundWaitMs.
void ActivateTarget(Panel& panel);
void ActivateWindow(Panel& panel, WindowHandle window);

// Lets go of every key the panel holds down (the Ctrl and Shift latches, a chord cut short) and
// forgets what still waits to be sent; both latches show released, whichever way their keys went
// up. The close and the end of the session run it: no key stays down for the desktop.
void ReleaseHeldKeys(Panel& panel);
// The same without forgetting what waits (a batch of keys the system took only in part).
void LetGoOfHeldKeys(Panel& panel);

// Remembers the key as the pending key, activates the target and strokes the key, wrapped
// in Shift when withShift is set.
void SendKeyStroke(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode, bool withShift);

// Ctrl + key; activates nothing.
void SendCtrlChord(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);

// Whether entries go to the target window (the 外部 check box), and the switch the box's click runs.
bool DeliversToTarget(Panel& panel);
void SetDeliverToTarget(Panel& panel, bool on);

// The text the commit key (Panel2) enters: the one committed or made ready last (a level's
// character, a Wubi candidate, an entry kept in the panel). A space at the grid's top level enters
// it again; the trace line of some boards shows it as the previous output.
void SetReadyText(Panel& panel, const std::string& text);
const std::string& ReadyText(Panel& panel);

// Makes the text ready and delivers it to the announced target (output/deliver.h); a queued
// delivery is told to those who follow a commit (output/went_out.h: in Wubi mode the Wubi grid
// starts again at its first level, and once the target has read the text the phrase grids are
// filtered again). The commit key (Panel2) commits the ready text.
void CommitText(Panel& panel, const std::string& text);

// Pastes what the user has on the clipboard into TargetWindow (click action of Panel1, Image2,
// Image3): the user's copy is back first.
void PasteIntoTarget(Panel& panel);
// The trace line of a paste into the target: its handle as 8 hexadecimal digits, "...Bsendid".
std::string TargetTraceLine(WindowHandle target);

// The silver (Panel61) and green (Panel62) bars: Enter with the left button, Backspace with the
// others; the green bar then minimises the panel.
void EnterOrBackspaceBar(Panel& panel, MouseButton button, bool minimise);

// A double click on the text window or the association buffer empties the text window.
void ClearTextWindow(Panel& panel);

void RegisterOutputHandlers(HandlerTable& table);

}  // namespace ziziz::output
