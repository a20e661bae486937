// What Wubi entry keeps: the code typed so far, and how many code letters (0, 1 or 2) were typed
// since the last reset.
#pragma once

#include <string>

#include "panel/panel.h"

namespace ziziz::wubi {

struct State {
  std::string WubiCode;
  int WubiKeyCount = 0;
  // The code ends at the grid's next walk end (grid::FollowNextWalkEnd): followed since a key was
  // counted, until that walk end.
  bool FollowsWalkEnd = false;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::wubi
