// English mode of the grid: the keys enter their letters.
#pragma once

#include "shell/panel.h"

namespace ziziz::boards {

// A press on a grid key while English mode is on.
void EnterLetter(Panel& panel, Control& sender, const EventArgs& args);

}  // namespace ziziz::boards
