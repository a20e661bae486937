// Code page 936 conversions through MultiByteToWideChar / WideCharToMultiByte.
#include "windows_api.h"
#include "codepage.h"


namespace ziziz::win32 {

std::wstring WideFromGbk(const std::string& gbk) {
  if (gbk.empty()) return {};
  const int size = static_cast<int>(gbk.size());
  // This first call only measures. Because the length is passed explicitly, no terminating zero is
  // counted and embedded zeros are converted like other characters.
  const int count = MultiByteToWideChar(kPanelCodePage, 0, gbk.data(), size, nullptr, 0);
  // If measuring fails, each byte becomes one wide character, whereas GbkFromWide returns an empty
  // string.
  if (count <= 0) return std::wstring(gbk.begin(), gbk.end());
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(kPanelCodePage, 0, gbk.data(), size, wide.data(), count);
  return wide;
}

std::string GbkFromWide(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Counts bytes, not characters: two Chinese characters need 4. Characters outside the code page
  // become the system's default character.
  const int count = WideCharToMultiByte(kPanelCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string gbk(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(kPanelCodePage, 0, wide.data(), size, gbk.data(), count, nullptr, nullptr);
  return gbk;
}

}  // namespace ziziz::win32
