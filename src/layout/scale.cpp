/*
 * Converts between layout units and screen pixels through one integer ratio, DPI times zoom
 * percent over 9600, without floating point.
 */
#include "layout/scale.h"

#include <algorithm>

namespace ziziz {
namespace {

// a * num / den rounded half away from zero.
int RoundedRatio(long long a, long long num, long long den) {
  const long long product = a * num;
  const long long half = den / 2;
  // Integer division truncates toward zero, so a negative product is negated first: at 125%, -2
  // units (-2.5) gives -3, mirroring 2 to 3.
  return static_cast<int>(product >= 0 ? (product + half) / den : -((-product + half) / den));
}

}  // namespace

bool IsZoomChoice(int percent) {
  return std::find(kZoomChoices.begin(), kZoomChoices.end(), percent) != kZoomChoices.end();
}

Scale::Scale(int dpi, int zoomPercent)
    : dpi_(dpi > 0 ? dpi : kDesignDpi), zoom_(IsZoomChoice(zoomPercent) ? zoomPercent : kDefaultZoom) {}

int Scale::Px(int units) const { return RoundedRatio(units, Per9600(), 9600); }

Place Scale::Of(const Place& place) const {
  const int left = Px(place.left), top = Px(place.top);
  // At 125%, left 1 and width 1 give edges 1 and 3, so width 2, though Px(1) is 1.
  return {left, top, Px(place.left + place.width) - left, Px(place.top + place.height) - top};
}

int Scale::FontHeight(int units) const { return std::max(Px(units), 1); }

// The divisor cannot be zero: the constructor replaces a non-positive DPI and an unlisted zoom.
int Scale::Units(int px) const { return RoundedRatio(px, 9600, Per9600()); }

}  // namespace ziziz
