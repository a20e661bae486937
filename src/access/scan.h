// Switch scanning, for those who cannot point: a highlight steps over the panel's targets in rows,
// one switch picks. The first press picks the highlighted row, the highlight then steps over its
// items, and the next press picks the item, which gets a click as a press of the button would give
// it (the same handlers as dwell's clicks). After a pick the highlight starts again at the first row.
//
// In two-switch mode time does not move the highlight: one switch steps, the other picks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziziz::access {

inline constexpr int kDefaultScanMs = 1000;
inline constexpr int kMinScanMs = 300;
inline constexpr int kMaxScanMs = 3000;

// One thing a pick clicks: a control, or one row of a list or a grid (row >= 0).
struct ScanItem {
  std::string control;
  int row = -1;
  int column = 0;  // 1: a grid row's end cell
  bool operator==(const ScanItem&) const = default;
};
using ScanRow = std::vector<ScanItem>;

enum class ScanSwitch { Pick, Step };

class Scanner {
 public:
  // Off: nothing steps and no press picks. On: the highlight starts on the first row at nowMs.
  void SetOn(bool on, std::int64_t nowMs);
  bool On() const { return on_; }
  void SetIntervalMs(int ms) { intervalMs_ = ms; }
  int IntervalMs() const { return intervalMs_; }
  void SetTwoSwitch(bool two) { twoSwitch_ = two; }
  bool TwoSwitch() const { return twoSwitch_; }

  // The rows now (after anything that changed what the panel shows). The highlight stays on the row
  // (and item) it was on while that is still there, else starts again at the first row.
  void SetRows(std::vector<ScanRow> rows);
  const std::vector<ScanRow>& Rows() const { return rows_; }

  // Time passes: in one-switch mode the highlight steps once per interval, on to the next row (after
  // the last, the first) or the next item (after the last item, back to the rows, on the same row).
  // Returns whether it moved.
  bool Tick(std::int64_t nowMs);
  // A press of a switch. Pick on a row: its items are scanned (a row of one item is picked at
  // once). Pick on an item: that item, and the highlight goes back to the first row. Step (two-switch
  // mode only): one step, as an interval would.
  std::optional<ScanItem> Press(std::int64_t nowMs, ScanSwitch which);

  // Where the highlight is: a row, and within it an item (-1: the row as a whole).
  int Row() const { return row_; }
  int Item() const { return item_; }
  // What the highlight covers now (the row's items, or the one item); empty while off.
  std::vector<ScanItem> Highlighted() const;
  // Highlight places shown since the start: each step shows one more (the first place is one).
  long long Shown() const { return shown_; }

  // The highlight on the first row again at nowMs.
  void Restart(std::int64_t nowMs);

 private:
  void StepOnce();

  bool on_ = false;
  bool twoSwitch_ = false;
  int intervalMs_ = kDefaultScanMs;
  std::vector<ScanRow> rows_;
  int row_ = 0;
  int item_ = -1;
  std::int64_t stepMs_ = 0;  // when the highlight came to where it is
  long long shown_ = 0;
};

}  // namespace ziziz::access
