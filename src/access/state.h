// What access keeps: the dwell in progress, whether the next dwell chooses the target window, the scan.
// What is saved (dwell on, its time, the zoom, the place) lives in the settings (panel/settings.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
  // A new switch chosen while scanning is on, not yet proven: the old one (in the settings) keeps
  // working until every switch of the new setup it does not share has been pressed, or the time is up.
  struct SwitchChange {
    int key = 0;
    bool two = false;
    std::int64_t untilMs = 0;
    std::vector<int> unpressed;  // the new setup's switches still to be pressed, in its order
  };
  std::optional<SwitchChange> PendingSwitch;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::access
