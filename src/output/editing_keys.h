// The remote editing keys: arrows, line start and end, paging, delete, copy, cut, paste, undo,
// select line, Tab, and the latched Ctrl and Shift, each synthesized on TargetWindow.
#pragma once

#include <cstdint>

#include "panel/panel.h"

namespace ziziz::output {

// Codes of the editing keys (virtual key / scan code).
namespace key {
inline constexpr std::uint8_t Home = 0x24, HomeScan = 0x47;
inline constexpr std::uint8_t End = 0x23, EndScan = 0x4F;
inline constexpr std::uint8_t LeftScan = 0x4B;
inline constexpr std::uint8_t Up = 0x26, UpScan = 0x48;
inline constexpr std::uint8_t Down = 0x28, DownScan = 0x50;
inline constexpr std::uint8_t PageUp = 0x21, PageUpScan = 0x49;
inline constexpr std::uint8_t PageDown = 0x22, PageDownScan = 0x51;
inline constexpr std::uint8_t Delete = 0x2E, DeleteScan = 0x53;
inline constexpr std::uint8_t DotScan = 0x34;  // " > .": virtual key 0x2E on the scan code of '.'
inline constexpr std::uint8_t C = 0x43, CScan = 0x2E;
inline constexpr std::uint8_t X = 0x58, XScan = 0x2D;
inline constexpr std::uint8_t Z = 0x5A, ZScan = 0x2C;
inline constexpr std::uint8_t Tab = 0x09, TabScan = 0x0F;
inline constexpr std::uint8_t CtrlLatchScan = 0x38;
}  // namespace key

// The key the next stroke of the pending key sends (the pointer passing over Backspace, Tab, Ctrl).
void SetPendingKey(Panel& panel, std::uint8_t virtualKey, std::uint8_t scanCode);
// One stroke on the target, Shift added for the right button.
void StrokeKey(Panel& panel, MouseButton button, std::uint8_t virtualKey, std::uint8_t scanCode);
// "☆": Delete, Shift for the right button, then the target is activated again.
void ForwardDelete(Panel& panel, MouseButton button);
// "粘贴": Ctrl+V of what the user has on the clipboard (the user's copy is back first).
void RemotePaste(Panel& panel);
// "重复": the text delivered last goes out again, as it went the first time; before any delivery,
// what "粘贴" does.
void RepeatLast(Panel& panel);
// "撤消": Ctrl+Z.
void RemoteUndo(Panel& panel);
// "粘贴", "撤消", "剪切" and " > ." tell the record of what went out that keys using the clipboard are
// on their way (WentOut::What::ClipboardAsked) and, once they are out, that they went
// (ClipboardAnswered): the capture keeps off the clipboard between the two.
// "复制": Ctrl+C with the clipboard capture switched off; the keys are never told answered.
void RemoteCopy(Panel& panel);
// "剪切", "※": Ctrl+X, which moves the selection, and only it, to the clipboard. Answered once the
// target's copy is on the clipboard (its sequence number moved), at most kRemoteCopyWaitMs on.
void RemoteCut(Panel& panel);
inline constexpr std::int64_t kRemoteCopyWaitMs = 1000;
// " > .": key 0x2E on scan code 0x34, Shift for the left button.
void ShiftDelete(Panel& panel, MouseButton button);
// "★", "Tab": the key the pointer last passed over.
void SendPendingKey(Panel& panel);
// Panel12, "※": End, then Shift+Home, then the panel is active again.
void SelectLine(Panel& panel);
// Panel44: Ctrl held down until the next click.
void ToggleCtrlLatch(Panel& panel);
// Panel45: Shift held down until the next click.
void ToggleShiftLatch(Panel& panel);
// Panel10, right button: the sentence list becomes the target.
void TargetSentenceList(Panel& panel, MouseButton button);

void RegisterEditingKeyHandlers(HandlerTable& table);

}  // namespace ziziz::output
