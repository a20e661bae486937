// English mode of the grid: the keys enter their letters, left lower case, right upper case.
#pragma once

#include "panel/panel.h"

namespace ziziz::boards {

// A press on a grid key while English mode is on.
void EnterLetter(Panel& panel, Control& sender, const EventArgs& args);

// Button7 (Alt+J): Chinese mode <-> English mode.
void ToggleEnglishMode(Panel& panel);

void RegisterEnglishHandlers(HandlerTable& table);

}  // namespace ziziz::boards
