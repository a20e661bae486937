// The commit's keys and bars: the commit key, the paste key, the Enter/Backspace bars, the text
// window's clearing. What they send goes the one way out (output/deliver.h).
#pragma once

#include <string>

#include "output/deliver.h"
#include "platform/desktop.h"
#include "panel/panel.h"

namespace ziziz::output {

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
