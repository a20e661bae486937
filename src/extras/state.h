// What the extras keep: the outcome of the banner check, and the screen saver the tray menu starts.
#pragma once

#include <string>

#include "extras/settings.h"
#include "panel/panel.h"

namespace ziziz::extras {

struct State {
  // 1 when the banner movie check failed at start: the signal timer then closes the panel.
  int BannerCheckFailed = 0;
  // The full path of the screen-saver file the tray menu opens.
  std::string ScreenSaverFile = kDefaultScreenSaver;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::extras
