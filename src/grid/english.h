// The grid in English mode: a key enters its letter, the left button lower case, the others upper case.
#pragma once

#include "panel/panel.h"

namespace ziziz::grid {

// A press on a grid key, or a picture beside the grid, while English mode is on.
void EnterLetter(Panel& panel, Control& sender, const EventArgs& args);

}  // namespace ziziz::grid
