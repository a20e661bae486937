// Switch scanning on the panel: its rows built from what the panel shows, the switch taken from the
// keyboard while scanning is on, and a pick clicked as a press of the button would click it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "access/scan.h"
#include "panel/panel.h"

namespace ziziz::access {

// What a dwell or a pick may click: a control that answers a press (a key, a label that enters
// something, a button, a box, a list, a grid), never a background that only holds the others.
bool Clickable(const Control& control);

// The rows of the scan, in their order. While a box waits: one row, its buttons. While a window is chosen: one row, the windows and the
// choose-window key. While the panel's menu is open: its two lists first. Then
// the phrase grid's visible rows while prediction shows words there, the three key rows, the phrase
// grid otherwise; then the other targets the panel shows (the boxes and keys around the grid, the
// editing keys, the symbol board), a row for each band of them across the panel, top to bottom; last
// the lists shown, a row each. Keys under the open menu are left out. The right key (右), which most
// of the grid's descents begin with, is a row of its own right after the first row (the menu closed).
std::vector<ScanRow> ScanRows(Panel& panel);

// The choose-window key while scanning: the scan goes over the other programs' visible top-level
// windows (their titles shown on the trace line as the highlight comes to each), then the key itself
// (to give up). A pick announces the window as a press in it would; nothing is sent into it.
inline constexpr std::size_t kMaxChoosableWindows = 12;
void BeginScanChoice(Panel& panel);

// A box of the panel waits for an answer (its buttons, 0: none any more; the view counts them as
// the box shows them, left to right): meanwhile the scan goes over its buttons alone, as items
// {kBoxButtons, i}, which the view clicks. They are offered right to left, the last first: in a
// question the last is 否, the answer that changes nothing, so a press too many in the box (the
// highlight comes to the first button at the press that enters the row) never says yes.
inline constexpr const char* kBoxButtons = "#box";
void SetScanBox(Panel& panel, int buttons);

// Scanning on or off; saved. On: the switch is taken from the keyboard.
void SetScan(Panel& panel, bool on);

// The user's command to turn scanning off, or to quit, ends a switch user's only way in: a mis-pick
// (the highlight moved on just before the press) must not do it. While scanning is on, they ask
// first with the panel's own question box, which the scan (and dwell) can answer; true when scanning
// is off, or the answer was yes.
inline constexpr const char* kStopScanQuestion = "停止扫描？";
inline constexpr const char* kQuitWhileScanningQuestion = "退出墨鼠台？扫描也会停止。";
bool MayEndScanning(Panel& panel, const char* question);
// The tray's item 扫描 (the panel's menu runs the same): on at once; off only after a yes.
void ToggleScan(Panel& panel);

// The interval, one of role::kScanTimeChoicesMs; saved.
void SetScanTime(Panel& panel, int ms);
// The switch, one of role::kScanKeyChoices, and two-switch mode (the key beside the chosen one in
// role::kScanKeyChoices steps); saved. With scanning off either change holds at once. With scanning on the change is tentative: the trace
// line asks for the new switches (those the setup in use does not have), which are taken beside the
// old ones; the old setup works as before. Once each new one has been pressed the change holds and is
// saved; if not within kSwitchConfirmMs, the old setup stays and the trace line says so. The presses
// that prove a new switch do nothing else. Turning scanning off gives a tentative change up.
inline constexpr int kSwitchConfirmMs = 10000;
void SetScanKey(Panel& panel, int virtualKey);
void SetTwoSwitch(Panel& panel, bool on);
bool Scanning(Panel& panel);

// Time passes (the view's clock, or a test's): the highlight steps. Returns whether it moved.
bool ScanTick(Panel& panel, std::int64_t nowMs);
// A press of a key the switch service took.
void SwitchPressed(Panel& panel, int virtualKey);
// What the highlight covers now, over the rows of what the panel shows now.
std::vector<ScanItem> ScanHighlight(Panel& panel);

// How a pick is clicked. The view clicks as the mouse would (the same path as dwell's clicks);
// without one, the handlers are fired here as the view fires them for a press.
using ScanClicker = std::function<void(const ScanItem& item, bool right)>;
void SetScanClicker(Panel& panel, ScanClicker clicker);
void ClickItem(Panel& panel, const ScanItem& item, bool right);

// After the start's settings: the scanner, the tray's items, the switch.
void ApplyScanSettings(Panel& panel);
void RegisterScanHandlers(HandlerTable& table);

}  // namespace ziziz::access
