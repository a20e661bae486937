// Conversions between the panel's GBK byte strings (code page 936) and the UTF-16 text of the wide API.
#pragma once

#include <string>

namespace ziziz::win32 {

inline constexpr unsigned kPanelCodePage = 936;

std::wstring WideFromGbk(const std::string& gbk);
std::string GbkFromWide(const std::wstring& wide);

// Text in the system's ANSI code page (what CF_TEXT holds), whatever that code page is.
std::string SystemFromWide(const std::wstring& wide);
std::wstring WideFromSystem(const std::string& bytes);

}  // namespace ziziz::win32
