// Font substitution and creation: every named face maps through one table to a font that is present.
#include "fonts.h"

#include <utility>
#include <vector>

#include "../codepage.h"
#include "../start_log.h"

namespace ziziz::win32 {
namespace {

// Designed face -> the faces to try, in order, when it is not installed. The last resort is the
// CJK font of the Linux test machines; on a Chinese Windows the designed faces are all present.
struct Substitute {
  const wchar_t* designed;
  std::vector<const wchar_t*> candidates;
};

const std::vector<Substitute>& SubstitutionTable() {
  static const std::vector<Substitute> table = {
      {L"\u5B8B\u4F53", {L"SimSun", L"NSimSun", L"Noto Serif CJK SC", L"WenQuanYi Zen Hei"}},                  // 宋体
      {L"\u6977\u4F53_GB2312", {L"KaiTi_GB2312", L"KaiTi", L"\u6977\u4F53", L"AR PL UKai CN", L"WenQuanYi Zen Hei"}},  // 楷体_GB2312
      {L"\u534E\u6587\u4E2D\u5B8B", {L"STZhongsong", L"SimSun", L"Noto Serif CJK SC", L"WenQuanYi Zen Hei"}},  // 华文中宋
      {L"\u96B6\u4E66", {L"LiSu", L"SimLi", L"AR PL UKai CN", L"WenQuanYi Zen Hei"}},                          // 隶书
      {L"MS Sans Serif", {L"Microsoft Sans Serif", L"Tahoma", L"WenQuanYi Zen Hei"}},
      {L"MS Serif", {L"Times New Roman", L"Liberation Serif", L"WenQuanYi Zen Hei"}},
      {L"Arial", {L"Liberation Sans", L"DejaVu Sans", L"WenQuanYi Zen Hei"}},
      {L"Arial Narrow", {L"Liberation Sans Narrow", L"DejaVu Sans Condensed", L"WenQuanYi Zen Hei"}},
  };
  return table;
}

constexpr const wchar_t* kLastResort = L"WenQuanYi Zen Hei";

int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// True when a font of this face with the GB2312 character set is installed.
bool Installed(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  const WindowDC screen(nullptr);
  EnumFontFamiliesExW(screen.get(), &query, &Found, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

std::wstring ResolveFace(const std::string& designedFace) {
  const std::wstring designed = WideFromGbk(designedFace);
  if (Installed(designed)) return designed;
  for (const auto& entry : SubstitutionTable()) {
    if (designed != entry.designed) continue;
    for (const wchar_t* candidate : entry.candidates)
      if (Installed(candidate)) return candidate;
  }
  return Installed(kLastResort) ? std::wstring(kLastResort) : designed;
}

HFONT FontCache::Get(const std::string& face, int height, bool bold) {
  const auto key = std::make_tuple(face, height, bold);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second.get();
  auto resolved = faces_.find(face);
  if (resolved == faces_.end()) {
    const double started = StartClockMs();
    resolved = faces_.emplace(face, ResolveFace(face)).first;
    AddStartWork("font look-ups", StartClockMs() - started);
  }
  LOGFONTW lf{};
  lf.lfHeight = -height;  // character height, as the layout gives it
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = GB2312_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  resolved->second.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return fonts_.emplace(key, Font(CreateFontIndirectW(&lf))).first->second.get();
}

std::map<std::tuple<std::string, int, bool>, Font> FontCache::TakeFonts() {
  cellHeights_.clear();
  return std::exchange(fonts_, {});
}

int FontCache::CellHeight(HFONT font) {
  auto found = cellHeights_.find(font);
  if (found != cellHeights_.end()) return found->second;
  const WindowDC screen(nullptr);
  TEXTMETRICW metrics{};
  {
    Selected selected(screen.get(), font);
    GetTextMetricsW(screen.get(), &metrics);
  }
  return cellHeights_.emplace(font, metrics.tmHeight).first->second;
}

std::string FontCache::Report() const {
  std::string report;
  for (const auto& [designed, used] : faces_) report += designed + " -> " + GbkFromWide(used) + "\r\n";
  return report;
}

}  // namespace ziziz::win32
