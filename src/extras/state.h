// What the extras keep: the screen saver the tray menu starts.
#pragma once

#include <string>

#include "panel/settings.h"
#include "panel/panel.h"

namespace ziziz::extras {

struct State {
  // The full path of the screen-saver file the tray menu opens.
  std::string ScreenSaverFile = kDefaultScreenSaver;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::extras
