// What access keeps: the dwell in progress and whether the next dwell chooses the target window.
// What is saved (dwell on, its time, the zoom, the place) lives in the settings (panel/settings.h).
#pragma once

#include "access/dwell.h"
#include "panel/panel.h"

namespace ziziz::access {

struct State {
  Dweller Dwell;
  // After the choose-window key: the next dwell outside the panel announces the window it rests on.
  bool ChoosingWindow = false;
  // The pause key held dwell clicking back: only a dwell on that key clicks, and lets it go on.
  bool Paused = false;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::access
