// GDI drawing for panels, labels, images and grids.
#include "paint.h"

#include <algorithm>

#include "../codepage.h"

namespace ziziz::win32 {

// A top byte of exactly 0x80 selects a system colour by the low byte: 0x8000000F becomes
// GetSysColor(15). Otherwise the top byte is dropped.
COLORREF ToColorRef(Color color) {
  if ((color & 0xFF000000u) == 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFFu));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

// One brush per colour, made on first use. Callers must not delete it, as later calls return the
// same handle.
HBRUSH BrushCache::Get(COLORREF color) {
  auto found = brushes_.find(color);
  if (found == brushes_.end()) found = brushes_.emplace(color, Brush(CreateSolidBrush(color))).first;
  return found->second.get();
}

HPEN BrushCache::Pen(COLORREF color) {
  auto found = pens_.find(color);
  if (found == pens_.end()) found = pens_.emplace(color, ziziz::win32::Pen(CreatePen(PS_SOLID, 1, color))).first;
  return found->second.get();
}

HDC Canvas::Get(HDC like, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (dc_ && width <= width_ && height <= height_) return dc_.get();
  const int wantWidth = std::max(width, width_), wantHeight = std::max(height, height_);
  Release();
  dc_.Reset(CreateCompatibleDC(like));
  bitmap_.Reset(CreateCompatibleBitmap(like, wantWidth, wantHeight));
  if (!dc_ || !bitmap_) {
    Release();
    return nullptr;
  }
  original_ = SelectObject(dc_.get(), bitmap_.get());
  width_ = wantWidth;
  height_ = wantHeight;
  return dc_.get();
}

void Canvas::Release() {
  if (dc_ && original_) SelectObject(dc_.get(), original_);
  original_ = nullptr;
  bitmap_.Reset();
  dc_.Reset();
  width_ = height_ = 0;
}

// The text colour and the transparent mode stay set on dc afterwards; only the font goes through
// Selected.
void DrawCaption(HDC dc, RECT rect, const std::string& gbk, HFONT font, COLORREF color, UINT format) {
  if (gbk.empty()) return;
  const std::wstring text = WideFromGbk(gbk);
  Selected selected(dc, font);
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void DrawPanelFace(HDC dc, RECT rect, HBRUSH background, Bevel bevel) {
  FillRect(dc, &rect, background);
  if (bevel == Bevel::Raised) DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  if (bevel == Bevel::Lowered) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
}

void DrawBitmap(HDC dc, RECT rect, HBITMAP bitmap, const Scale& scale) {
  if (!bitmap) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  const MemoryDC source(CreateCompatibleDC(dc));
  if (!source) return;
  Selected selected(source.get(), bitmap);
  if (scale.IsIdentity()) {
    BitBlt(dc, rect.left, rect.top, std::min<LONG>(info.bmWidth, rect.right - rect.left),
           std::min<LONG>(info.bmHeight, rect.bottom - rect.top), source.get(), 0, 0, SRCCOPY);
    return;
  }
  // The picture at the panel's scale, clipped to the place as at 96 DPI: the part of the source
  // that the clip leaves, stretched smoothly.
  const int width = std::min<int>(scale.Px(info.bmWidth), rect.right - rect.left);
  const int height = std::min<int>(scale.Px(info.bmHeight), rect.bottom - rect.top);
  const int sourceWidth = std::min<int>(info.bmWidth, std::max(scale.Units(width), 1));
  const int sourceHeight = std::min<int>(info.bmHeight, std::max(scale.Units(height), 1));
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  // The halftone pattern from the client area's corner, wherever the DC's origin lies.
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  StretchBlt(dc, rect.left, rect.top, width, height, source.get(), 0, 0, sourceWidth, sourceHeight, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

void DrawGrid(HDC dc, RECT client, const GridLook& look, const std::string& title, const std::vector<GridLine>& rows) {
  FillRect(dc, &client, look.background);
  HBRUSH faceBrush = look.face;
  RECT titleRow{client.left, client.top, client.right, client.top + look.rows.titleHeight};
  FillRect(dc, &titleRow, faceBrush);
  DrawEdge(dc, &titleRow, BDR_RAISEDINNER, BF_RECT);
  RECT titleText{titleRow.left + look.indicatorWidth + 2, titleRow.top, titleRow.right, titleRow.bottom};
  DrawCaption(dc, titleText, title, look.titleFont, GetSysColor(COLOR_WINDOWTEXT),
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  const int rowHeight = look.rows.rowHeight;
  Selected pen(dc, look.lines);
  int top = titleRow.bottom;
  for (std::size_t i = 0; i < rows.size() && top < client.bottom; ++i, top += rowHeight) {
    RECT indicator{client.left, top, client.left + look.indicatorWidth, top + rowHeight};
    FillRect(dc, &indicator, faceBrush);
    DrawEdge(dc, &indicator, BDR_RAISEDINNER, BF_RECT);
    if (static_cast<int>(i) == look.selectedRow) {
      const int w = look.indicatorWidth;
      RECT marker{indicator.left + w * 3 / 11, indicator.top + rowHeight / 2 - w * 3 / 11, indicator.left + w * 7 / 11,
                  indicator.top + rowHeight / 2 + w * 3 / 11};
      FillRect(dc, &marker, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    RECT cell{indicator.right + 2, top, client.right, top + rowHeight};
    if (!rows[i].end.empty()) {
      // The end cell, parted from the text by a line: the word with this mark.
      cell.right = std::max(cell.left, client.left + look.rows.EndCellLeft(client.right - client.left));
      RECT end{cell.right, top, client.right, top + rowHeight - 1};
      FillRect(dc, &end, faceBrush);
      MoveToEx(dc, cell.right, top, nullptr);
      LineTo(dc, cell.right, top + rowHeight - 1);
      DrawCaption(dc, end, rows[i].end, look.cellFont, GetSysColor(COLOR_WINDOWTEXT),
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    DrawCaption(dc, cell, rows[i].text, look.cellFont, look.cellColor, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    MoveToEx(dc, indicator.right, top + rowHeight - 1, nullptr);
    LineTo(dc, client.right, top + rowHeight - 1);
  }
}

}  // namespace ziziz::win32
