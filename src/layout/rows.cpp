#include "layout/rows.h"

#include <algorithm>

namespace ziziz {

int GridGeometry::RowsInSight(int clientHeight) const {
  return std::max((clientHeight - titleHeight) / std::max(rowHeight, 1), 1);
}

int GridGeometry::RowAt(int y) const {
  if (y < titleHeight) return -1;
  return (y - titleHeight) / std::max(rowHeight, 1);
}

GridGeometry GridGeometryOf(const Scale& scale, int fontHeight) {
  return {scale.Px(kGridTitleHeight), std::max(fontHeight + scale.Px(kGridRowLines), 1), scale.Px(kGridEndCellWidth)};
}

int ListRowsInSight(int height, int itemHeight) { return std::max(height / std::max(itemHeight, 1), 1); }

}  // namespace ziziz
