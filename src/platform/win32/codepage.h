// Conversions between the panel's GBK byte strings (code page 936) and the UTF-16 text of the wide API.
#pragma once

#include <string>

namespace ziziz::win32 {

inline constexpr unsigned kPanelCodePage = 936;

std::wstring WideFromGbk(const std::string& gbk);
std::string GbkFromWide(const std::wstring& wide);

}  // namespace ziziz::win32
