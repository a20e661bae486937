// Dwell clicking: a pointer held still on one target for the dwell time is a click there.
//
// The view samples the pointer every few tens of milliseconds and names what it is over (a key, a
// list row, a grid row, a button; 0 for nothing a dwell may click). A dwell starts when the pointer
// comes to a target and restarts when it moves more than kDwellSlack pixels from where the dwell
// began or goes to another target. Once a dwell has clicked, or a real button was pressed, the
// pointer must move before the next dwell, so that a pointer left resting clicks once, a click with
// the hand is not followed by a dwell on the same place, and what a click brings up under a resting
// pointer (a larger panel, a menu, a box) is not clicked by it.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

namespace ziziz::access {

// Pixels the pointer may drift (in either direction) without restarting the dwell.
inline constexpr int kDwellSlack = 4;

enum class DwellClick { None, Left, Right };

class Dweller {
 public:
  // Off: no sample ever clicks, and what was running is forgotten.
  void SetOn(bool on);
  bool On() const { return on_; }
  void SetDwellMs(int ms) { dwellMs_ = ms; }
  int DwellMs() const { return dwellMs_; }
  // The next dwell click is a right click; the one after it is left again.
  void SetRightNext(bool right) { rightNext_ = right; }
  bool RightNext() const { return rightNext_; }

  // One sample: where the pointer is (screen pixels), what it is over (0: nothing to click), at
  // nowMs. Returns the click to make now over that target, if any.
  DwellClick Sample(std::int64_t nowMs, Point pointer, std::uintptr_t target);
  // A real button went down at pointer over target (0: nothing of the panel). Kept while dwell is
  // off too, so that the click that turns dwell on is not followed by a dwell there.
  void Pressed(Point pointer, std::uintptr_t target);

  // How far the running dwell is, 0 to 1 (0 when none runs); the target it runs on.
  double Progress(std::int64_t nowMs) const;
  std::uintptr_t Target() const { return running_ ? target_ : 0; }

 private:
  bool on_ = false;
  int dwellMs_ = 800;
  bool rightNext_ = false;
  bool running_ = false;     // a dwell runs on target_ since startedMs_
  bool spent_ = false;       // a dwell clicked on target_ at anchor_: wait for the pointer to leave or move
  std::uintptr_t target_ = 0;
  Point anchor_;
  std::int64_t startedMs_ = 0;
};

}  // namespace ziziz::access
