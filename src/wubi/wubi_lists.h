// The Wubi lists: the list held by user list 0 shown on the grid, its candidates, and the
// user's own Wubi list.
#pragma once

#include <string>

#include "panel/panel.h"

namespace ziziz::wubi {

// Shows the list held by user list 0 on the grid: key i keeps its letter and takes the
// character of line i, its tip takes byte 1 of line i (also remembered as the tip of the
// current level). Only the first 27 lines are shown; keys past the end of a shorter list
// keep what they show.
void RenderWubiList(Panel& panel);

// The character of line i of the list held by user list 0 (bytes 2 and 3 of the line).
// Throws ListIndexError when the list has no line i.
std::string Candidate(Panel& panel, int i);

// Fills the hidden user Wubi list from mywb.txt, so that the saves, which write the list back, keep
// what the file held. A missing file leaves the list empty; an unreadable one too, and is reported,
// and that file is never written (panel/user_files.h).
void LoadUserWubiList(Panel& panel);

}  // namespace ziziz::wubi
