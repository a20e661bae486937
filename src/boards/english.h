// The mode buttons "中" and "英" and Alt+J: English mode on and off. What a grid key enters in
// English mode is the grid's (grid/english.h).
#pragma once

#include "panel/panel.h"

namespace ziziz::boards {

// Button7 (Alt+J): Chinese mode <-> English mode.
void ToggleEnglishMode(Panel& panel);

// A click on "中" or "英" (RadioButton1Click): the window has already checked the button clicked.
void ChooseMode(Panel& panel, Control& sender);

void RegisterEnglishHandlers(HandlerTable& table);

}  // namespace ziziz::boards
