#include "access/dwell.h"

#include <cstdlib>

namespace ziziz::access {

void Dweller::SetOn(bool on) {
  on_ = on;
  running_ = false;
  // What a real press left spent stays so; anything else starts afresh with the next sample.
  if (!on || !spent_) {
    spent_ = false;
    target_ = 0;
  }
}

void Dweller::Pressed(Point pointer, std::uintptr_t target) {
  target_ = target;
  anchor_ = pointer;
  running_ = false;
  spent_ = true;
}

DwellClick Dweller::Sample(std::int64_t nowMs, Point pointer, std::uintptr_t target) {
  if (!on_) return DwellClick::None;
  const bool moved = std::abs(pointer.x - anchor_.x) > kDwellSlack || std::abs(pointer.y - anchor_.y) > kDwellSlack;
  // After a click the pointer must move first, even when what lies under it changed with the click
  // (a zoom, a list that opened, a box that came up).
  if (spent_ && !moved) return DwellClick::None;
  if (target != target_ || moved) {
    // A new place: a new dwell there (nothing to click: none).
    target_ = target;
    anchor_ = pointer;
    startedMs_ = nowMs;
    spent_ = false;
    running_ = target != 0;
    return DwellClick::None;
  }
  if (!running_ || spent_) return DwellClick::None;
  if (nowMs - startedMs_ < dwellMs_) return DwellClick::None;
  running_ = false;
  spent_ = true;
  const DwellClick click = rightNext_ ? DwellClick::Right : DwellClick::Left;
  rightNext_ = false;
  return click;
}

double Dweller::Progress(std::int64_t nowMs) const {
  if (!on_ || !running_ || spent_ || dwellMs_ <= 0) return 0;
  const double done = static_cast<double>(nowMs - startedMs_) / dwellMs_;
  return done < 0 ? 0 : done > 1 ? 1 : done;
}

}  // namespace ziziz::access
