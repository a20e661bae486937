// For users who cannot click or see small keys: dwell clicking (with its keys on the panel and its
// tray items) and the zoom, both kept in the settings file.
#pragma once

#include <cstdint>
#include <string>

#include "access/dwell.h"
#include "panel/panel.h"

namespace ziziz::access {

// Dwell clicking on or off (the dwell key, the tray item); saved.
void SetDwell(Panel& panel, bool on);
// The dwell time, kMinDwellMs .. kMaxDwellMs (the tray's choices); saved.
void SetDwellTime(Panel& panel, int ms);
// The "right" key: the next dwell click is a right click (again: not).
void ToggleRightNext(Panel& panel);
// The choose-window key: the next dwell outside the panel makes the window under the pointer the
// target, announced as a press on it would announce it. Again: not.
void ToggleChooseWindow(Panel& panel);
// The pause key: dwell clicking holds back (a dwell clicks nothing but this key) until it is clicked
// again. Turning dwell clicking off ends the pause.
void TogglePause(Panel& panel);
// What a dwell may click on the panel: `target` (the view's name for it, as for PointerSample) over
// the control named `control`; 0 while paused, but on the pause key.
std::uintptr_t DwellTarget(Panel& panel, std::uintptr_t target, const std::string& control);
// The zoom the tray chose; saved, and the view scales the panel.
void SetZoom(Panel& panel, int percent);

// After the start has read the settings: the keys, the tray's check marks, the dwell.
void ApplySettings(Panel& panel);

// One sample of the pointer from the view. panelTarget: what of the panel's own windows it is over
// (0: none, or not a panel window); outside: the other program's window under it (0 over the panel).
// Returns the click the view makes now on panelTarget; a dwell outside the panel never clicks: it
// chooses the target window (while choosing) or nothing.
DwellClick PointerSample(Panel& panel, std::int64_t nowMs, Point pointer, std::uintptr_t panelTarget,
                         WindowHandle outside, const std::string& outsideClass);
// A real mouse button went down on the panel at pointer, over panelTarget (named as for
// PointerSample): no dwell there until the pointer leaves it or moves.
void RealPress(Panel& panel, Point pointer, std::uintptr_t panelTarget);
// Whether the view should sample the pointer at all.
bool Sampling(Panel& panel);

void RegisterAccessHandlers(HandlerTable& table);

}  // namespace ziziz::access
