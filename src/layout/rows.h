// The rows of the panel's grids and lists: how tall they are, how many are in sight, which one lies
// under a point. Reckoned here and nowhere else: the view paints and hit-tests with it, the logic
// counts the rows in sight with it (what it ranks, where the prediction strip goes on, what a scan
// offers), the probe finds a row with it.
#pragma once

#include "layout/scale.h"

namespace ziziz {

// A data grid: a title row, then rows of the cell font's height and the lines between them. In
// layout units.
inline constexpr int kGridTitleHeight = 18;
inline constexpr int kGridIndicatorWidth = 11;
inline constexpr int kGridRowLines = 3;
// A row's end cell (a predicted word's mark): this wide at the row's right end.
inline constexpr int kGridEndCellWidth = 16;
// The sunken edge around a grid's or a list's client area, both sides together (screen pixels).
inline constexpr int kClientEdge = 4;

// A grid's rows at one scale, in screen pixels.
struct GridGeometry {
  int titleHeight = kGridTitleHeight;
  int rowHeight = 1;
  int endCellWidth = kGridEndCellWidth;

  // The rows a client area of this height shows whole (never below 1).
  int RowsInSight(int clientHeight) const;
  // The row shown at y in the client area, counted from the first one shown; -1 on the title row.
  int RowAt(int y) const;
  // The top of the shown row `shown`.
  int RowTop(int shown) const { return titleHeight + shown * rowHeight; }
  // Where a row's end cell begins in a client area this wide (never left of 0).
  int EndCellLeft(int clientWidth) const { return clientWidth > endCellWidth ? clientWidth - endCellWidth : 0; }
};

// fontHeight: the height the cell font takes on screen (its cell, which may be taller than the
// character height it was asked for), in pixels at this scale.
GridGeometry GridGeometryOf(const Scale& scale, int fontHeight);

// The rows a list of this height (layout units) shows whole, each itemHeight tall (never below 1).
int ListRowsInSight(int height, int itemHeight);

}  // namespace ziziz
