// Code page 936 conversions through MultiByteToWideChar / WideCharToMultiByte.
#include "windows_api.h"
#include "codepage.h"


namespace ziziz::win32 {

namespace {

// Asks for the length first, then converts into a buffer of that size. The explicit size keeps a
// terminator out of the count: the GBK bytes D6 D0 give one wide character.
std::wstring ToWide(UINT codePage, const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int count = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  // If the code page can't be used, each byte becomes one wide character, so the text keeps its
  // length instead of vanishing.
  if (count <= 0) return std::wstring(bytes.begin(), bytes.end());
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), count);
  return wide;
}

// Unlike ToWide, a failed conversion gives an empty string. Characters the code page lacks become
// the system's default character.
std::string FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int count = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return {};
  std::string bytes(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), count, nullptr, nullptr);
  return bytes;
}

}  // namespace

std::wstring WideFromGbk(const std::string& gbk) { return ToWide(kPanelCodePage, gbk); }
std::string GbkFromWide(const std::wstring& wide) { return FromWide(kPanelCodePage, wide); }
std::wstring WideFromSystem(const std::string& bytes) { return ToWide(CP_ACP, bytes); }
std::string SystemFromWide(const std::wstring& wide) { return FromWide(CP_ACP, wide); }

}  // namespace ziziz::win32
