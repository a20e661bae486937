// The panel's fonts: one substitution table for faces that are not installed, pixel heights kept, GB2312 charset.
#pragma once
#include "../windows_api.h"


#include <map>
#include <string>
#include <tuple>

#include "../handles.h"
#include "model/control.h"

namespace ziziz::win32 {

// The face actually used for a designed face (GBK name): the face itself when a GB2312 font of
// that name is installed, else the first installed entry of its substitution list.
std::wstring ResolveFace(const std::string& designedFace);

class FontCache {
 public:
  // A font of the given face (GBK), character height in pixels and weight; owned by the cache.
  HFONT Get(const std::string& face, int height, bool bold);
  // The fonts made so far, handed over; the cache starts again (its face look-ups kept). At a new
  // zoom or DPI the windows get the fonts of their new size, and the old ones go once none holds them.
  std::map<std::tuple<std::string, int, bool>, Font> TakeFonts();
  // The height a font of the cache takes on screen (its cell: ascent and descent), measured once.
  int CellHeight(HFONT font);
  // "designed face -> used face" for every face asked for so far.
  std::string Report() const;

 private:
  std::map<std::tuple<std::string, int, bool>, Font> fonts_;
  std::map<std::string, std::wstring> faces_;
  std::map<HFONT, int> cellHeights_;
};

}  // namespace ziziz::win32
