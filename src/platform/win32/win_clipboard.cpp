// Clipboard text in both the panel's code page and UTF-16, so other programs read it whatever their code page.
#include "win_clipboard.h"

#include <cstring>

#include "codepage.h"
#include "platform/clipboard_retry.h"

namespace ziziz::win32 {
namespace {

// Moves bytes into a movable global block the clipboard takes over; null on failure.
HGLOBAL GlobalCopy(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* target = GlobalLock(block);
  if (!target) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, data, size);
  GlobalUnlock(block);
  return block;
}

void Put(UINT format, const void* data, std::size_t size) {
  HGLOBAL block = GlobalCopy(data, size);
  if (block && !SetClipboardData(format, block)) GlobalFree(block);
}

// Reads a locked clipboard block of characters up to its terminating zero or its end.
template <typename Char>
std::optional<std::basic_string<Char>> Read(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  const auto* chars = static_cast<const Char*>(GlobalLock(data));
  if (!chars) return std::nullopt;
  const std::size_t capacity = GlobalSize(data) / sizeof(Char);
  std::size_t length = 0;
  while (length < capacity && chars[length] != 0) ++length;
  std::basic_string<Char> text(chars, length);
  GlobalUnlock(data);
  return text;
}

}  // namespace

bool WinClipboard::Open() {
  if (open_) return false;
  open_ = OpenClipboardWithRetry([this] { return OpenClipboard(owner_) != FALSE; },
                                 [](int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); });
  return open_;
}

void WinClipboard::Empty() {
  if (open_) EmptyClipboard();
}

void WinClipboard::SetText(const std::string& text) {
  if (!open_) return;
  EmptyClipboard();
  Put(CF_TEXT, text.c_str(), text.size() + 1);
  const std::wstring wide = WideFromGbk(text);
  Put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

std::optional<std::string> WinClipboard::GetText() {
  if (!open_) return std::nullopt;
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    if (auto wide = Read<wchar_t>(CF_UNICODETEXT)) return GbkFromWide(*wide);
  }
  if (IsClipboardFormatAvailable(CF_TEXT)) return Read<char>(CF_TEXT);
  return std::nullopt;
}

void WinClipboard::Close() {
  if (open_) CloseClipboard();
  open_ = false;
}

}  // namespace ziziz::win32
