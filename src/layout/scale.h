// The panel on screen at any size: the layout is in units of a 96-DPI pixel, and the view multiplies
// every place, font and margin by the screen's DPI and the user's zoom, here and nowhere else.
#pragma once

#include <array>

#include "model/control.h"

namespace ziziz {

// The zooms the user can choose, in percent of the size at the screen's DPI.
inline constexpr std::array<int, 6> kZoomChoices = {100, 125, 150, 200, 250, 300};
inline constexpr int kDefaultZoom = 100;
inline constexpr int kDesignDpi = 96;

// Whether a zoom is one of the choices.
bool IsZoomChoice(int percent);

class Scale {
 public:
  Scale() = default;
  // dpi: the screen's (96, 120, 144, 192 …); zoomPercent: one of kZoomChoices (others are taken as 100).
  Scale(int dpi, int zoomPercent);

  int Dpi() const { return dpi_; }
  int Zoom() const { return zoom_; }
  // Screen pixels per layout unit, times 9600.
  long long Per9600() const { return static_cast<long long>(dpi_) * zoom_; }
  bool IsIdentity() const { return Per9600() == 9600; }

  // A length or a coordinate, rounded to the nearest pixel.
  int Px(int units) const;
  // A place: its edges are scaled, not its size, so that controls that touch in the layout still
  // touch on screen and none overlaps its neighbour by a rounding.
  Place Of(const Place& place) const;
  // A font's character height; never below 1.
  int FontHeight(int units) const;
  // A pixel position back in layout units (what the handlers get: they work in the layout's units).
  int Units(int px) const;

 private:
  int dpi_ = kDesignDpi;
  int zoom_ = kDefaultZoom;
};

}  // namespace ziziz
