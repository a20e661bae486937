/*
 * Moves a highlight over rows of targets, by time or by a step switch, and turns a press into a
 * pick. An item_ of -1 means the whole row is lit. Callers supply the clock and the current rows,
 * and should bring both up to date before a press, since Press reads the place as it stands.
 */
#include "access/scan.h"

namespace ziziz::access {

void Scanner::SetOn(bool on, std::int64_t nowMs) {
  if (on == on_) return;
  on_ = on;
  if (on) Restart(nowMs);
}

void Scanner::Restart(std::int64_t nowMs) {
  row_ = 0;
  item_ = -1;
  stepMs_ = nowMs;
  ++shown_;
}

void Scanner::SetRows(std::vector<ScanRow> rows) {
  // The highlight keeps its place while the rows still hold it (a caption changed under it).
  const bool rowKept = row_ >= 0 && static_cast<std::size_t>(row_) < rows.size() && row_ < static_cast<int>(rows_.size()) &&
                       rows[static_cast<std::size_t>(row_)] == rows_[static_cast<std::size_t>(row_)];
  // Replaced only after the comparison above, which needs the old rows.
  rows_ = std::move(rows);
  if (!rowKept) {
    row_ = 0;
    item_ = -1;
  }
}

void Scanner::StepOnce() {
  ++shown_;
  if (rows_.empty()) return;
  if (item_ < 0) {
    row_ = (row_ + 1) % static_cast<int>(rows_.size());
    return;
  }
  // Past the last item: back to the rows, on the same row, so that a missed item is not lost.
  if (++item_ >= static_cast<int>(rows_[static_cast<std::size_t>(row_)].size())) item_ = -1;
}

bool Scanner::Tick(std::int64_t nowMs) {
  if (!on_ || twoSwitch_ || intervalMs_ <= 0) return false;
  bool moved = false;
  // Catches up after a late call: with an interval of 1000 and stepMs_ at 0, a tick at 2500 steps
  // twice and leaves stepMs_ at 2000, so the odd 500 still count.
  while (nowMs - stepMs_ >= intervalMs_) {
    stepMs_ += intervalMs_;
    StepOnce();
    moved = true;
  }
  return moved;
}

std::optional<ScanItem> Scanner::Press(std::int64_t nowMs, ScanSwitch which) {
  if (!on_ || rows_.empty()) return std::nullopt;
  if (which == ScanSwitch::Step) {
    if (!twoSwitch_) return std::nullopt;
    StepOnce();
    stepMs_ = nowMs;
    return std::nullopt;
  }
  const ScanRow& row = rows_[static_cast<std::size_t>(row_)];
  // A row of one item skips this and is picked below as item 0.
  if (item_ < 0 && row.size() > 1) {
    item_ = 0;
    stepMs_ = nowMs;
    ++shown_;
    return std::nullopt;
  }
  if (row.empty()) return std::nullopt;
  const ScanItem picked = row[static_cast<std::size_t>(item_ < 0 ? 0 : item_)];
  Restart(nowMs);
  return picked;
}

std::vector<ScanItem> Scanner::Highlighted() const {
  if (!on_ || rows_.empty()) return {};
  const ScanRow& row = rows_[static_cast<std::size_t>(row_)];
  if (item_ < 0) return row;
  return {row[static_cast<std::size_t>(item_)]};
}

}  // namespace ziziz::access
