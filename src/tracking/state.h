// What target tracking keeps: the windows it found, the hook, the last press the hook saw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "panel/panel.h"

namespace ziziz::tracking {

// Tracking's own: others ask and tell it through its functions (tracking/tracking.h).
struct State {
  WindowHandle PreviousTargetWindow = 0;
  // The panel's own top window and the mailbox forms, as found last (tracking/mailboxes.h).
  WindowHandle PanelWindow = 0;
  WindowHandle SignalFormWindow = 0;
  WindowHandle PositionFormWindow = 0;
  WindowHandle PlacementFormWindow = 0;
  std::int64_t MouseHook = 0;
  // The screen point of the previous left-button press the hook saw (none before the first).
  std::optional<Point> LastPressPoint;
  // Set when the start failed after the form was made: the signal timer closes the panel at its
  // next tick.
  bool CloseAtSignalTick = false;
  // Lives as long as the panel: the captions' notices (tracking::FollowCaptions) reach it only then.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::tracking
