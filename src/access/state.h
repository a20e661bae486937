// What access keeps: the dwell in progress, whether the next dwell chooses the target window, the scan.
// What is saved (dwell on, its time, the zoom, the place) lives in the settings (panel/settings.h).
#pragma once

#include <functional>
#include <vector>

#include "access/dwell.h"
#include "access/scan.h"
#include "panel/panel.h"

namespace ziziz::access {

struct State {
  Dweller Dwell;
  // After the choose-window key: the next dwell outside the panel announces the window it rests on.
  bool ChoosingWindow = false;
  // The pause key held dwell clicking back: only a dwell on that key clicks, and lets it go on.
  bool Paused = false;
  // Switch scanning, and how its picks are clicked (the view's way; none: the handlers directly).
  Scanner Scan;
  std::function<void(const ScanItem&, bool right)> ScanClick;
  // While a window is chosen by scanning: the other programs' windows offered (a scan item of no
  // control is one of them, by its row).
  std::vector<ChoosableWindow> ScanWindows;
  // While a box of the panel waits for an answer: how many buttons it has (the scan goes over them).
  int ScanBoxButtons = 0;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::access
