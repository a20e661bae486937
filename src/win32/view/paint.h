// Colours, brushes and the drawing of what the panel paints itself: panel faces, captions, labels, images, grids.
#pragma once
#include "../windows_api.h"


#include <map>
#include <string>

#include "../handles.h"
#include "layout/rows.h"
#include "layout/scale.h"
#include "model/control.h"

namespace ziziz::win32 {

// A model colour (0x00BBGGRR, or 0x80000000 + a system colour index) as a COLORREF.
COLORREF ToColorRef(Color color);

// The brushes and pens of the panel's paints, one of each colour, made at first need and kept (a
// paint makes none).
class BrushCache {
 public:
  HBRUSH Get(COLORREF color);
  // A solid pen one pixel wide.
  HPEN Pen(COLORREF color);

 private:
  std::map<COLORREF, Brush> brushes_;
  std::map<COLORREF, ziziz::win32::Pen> pens_;
};

// What a paint draws on before it is copied to the window at once (no flicker): a memory DC and a
// bitmap at least as large as the paint asked for so far, kept between paints.
class Canvas {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() { Release(); }
  // The DC, its bitmap at least width x height pixels, compatible with `like`; null when it cannot
  // be made.
  HDC Get(HDC like, int width, int height);

 private:
  void Release();
  MemoryDC dc_;
  Bitmap bitmap_;
  HGDIOBJ original_ = nullptr;  // the DC's own bitmap, back in it before bitmap_ goes
  int width_ = 0, height_ = 0;
};

// Text drawn the way the panel's captions are: "&x" underlines x, "&&" is one "&".
void DrawCaption(HDC dc, RECT rect, const std::string& gbk, HFONT font, COLORREF color, UINT format);

// The face of a panel: background and outer bevel.
void DrawPanelFace(HDC dc, RECT rect, HBRUSH background, Bevel bevel);

// A bitmap at the top left of rect, scaled smoothly by the panel's scale, clipped to rect.
void DrawBitmap(HDC dc, RECT rect, HBITMAP bitmap, const Scale& scale);

// A data grid: title row, row indicator column, one column of rows.
struct GridLook {
  HFONT cellFont;
  HFONT titleFont;
  COLORREF cellColor;
  HBRUSH background;
  HBRUSH face;    // the title row and the row indicators: the button face
  HPEN lines;     // between the rows: the button shadow
  int selectedRow;  // -1: none
  GridGeometry rows;   // the title row and the rows, in pixels (layout/rows.h)
  int indicatorWidth;  // pixels: kGridIndicatorWidth scaled
};
// A row as painted: its text, and its end cell's ("" none).
struct GridLine {
  std::string text;
  std::string end;
};
void DrawGrid(HDC dc, RECT client, const GridLook& look, const std::string& title, const std::vector<GridLine>& rows);

}  // namespace ziziz::win32
