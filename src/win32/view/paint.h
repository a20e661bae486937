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

class BrushCache {
 public:
  HBRUSH Get(COLORREF color);

 private:
  std::map<COLORREF, Brush> brushes_;
};

// Text drawn the way the panel's captions are: "&x" underlines x, "&&" is one "&".
void DrawCaption(HDC dc, RECT rect, const std::string& gbk, HFONT font, COLORREF color, UINT format);

// The face of a panel: background and outer bevel.
void DrawPanelFace(HDC dc, RECT rect, COLORREF background, Bevel bevel);

// A bitmap at the top left of rect, scaled smoothly by the panel's scale, clipped to rect.
void DrawBitmap(HDC dc, RECT rect, HBITMAP bitmap, const Scale& scale);

// A data grid: title row, row indicator column, one column of rows.
struct GridLook {
  HFONT cellFont;
  HFONT titleFont;
  COLORREF cellColor;
  COLORREF background;
  int selectedRow;  // -1: none
  GridGeometry rows;   // the title row and the rows, in pixels (layout/rows.h)
  int indicatorWidth;  // pixels: kGridIndicatorWidth scaled
};
void DrawGrid(HDC dc, RECT client, const GridLook& look, const std::string& title,
              const std::vector<std::string>& rows);

}  // namespace ziziz::win32
