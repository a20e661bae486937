// Clipboard text in both the panel's code page and UTF-16, so other programs read it whatever their code page.
#include "win_clipboard.h"

#include <cstring>

#include "codepage.h"
#include "handles.h"
#include "start_log.h"
#include "platform/clipboard_retry.h"

namespace ziziz::win32 {
namespace {

// Copies bytes into a movable global block for the clipboard; empty on failure.
GlobalBlock GlobalCopy(const void* data, std::size_t size) {
  // SetClipboardData takes only memory from GlobalAlloc with GMEM_MOVEABLE, so a fixed block would
  // not do here.
  GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!block) return block;
  GlobalLocked target(block.get());
  if (!target.get()) return GlobalBlock();
  std::memcpy(target.get(), data, size);
  return block;
}

// The clipboard must be open and already emptied, and size counts bytes including the terminating
// zero. A failure is silent: that one format is then absent from the clipboard.
void Put(UINT format, const void* data, std::size_t size) {
  GlobalBlock block = GlobalCopy(data, size);
  // The clipboard owns the block once SetClipboardData succeeds; until then it is ours to free.
  if (block && SetClipboardData(format, block.get())) block.Release();
}

// Reads a locked clipboard block of characters up to its terminating zero or its end.
template <typename Char>
std::optional<std::basic_string<Char>> Read(UINT format) {
  // The handle stays the clipboard's property and is good only until the clipboard is closed, so
  // it is not freed here and the characters are copied out before returning.
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  GlobalLocked locked(data);
  const auto* chars = static_cast<const Char*>(locked.get());
  if (!chars) return std::nullopt;
  // Rounds down to whole characters: a 7-byte block read as two-byte wchar_t has room for 3, and
  // the odd byte is ignored. The limit also stops the scan when the other program wrote no
  // terminating zero.
  const std::size_t capacity = locked.size() / sizeof(Char);
  std::size_t length = 0;
  while (length < capacity && chars[length] != 0) ++length;
  return std::basic_string<Char>(chars, length);
}

}  // namespace

bool WinClipboard::Open() {
  // A nested Open fails and leaves open_ set, so the first opener keeps the clipboard until Close.
  if (open_) return false;
  const double started = StartClockMs();
  // owner_ has to be set before this if text is to be written: after opening with a null window,
  // EmptyClipboard leaves the clipboard without an owner and SetClipboardData fails.
  open_ = OpenClipboardWithRetry([this] { return OpenClipboard(owner_) != FALSE; },
                                 [](int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); });
  AddStartWork("clipboard", StartClockMs() - started);
  return open_;
}

void WinClipboard::Empty() {
  const double started = StartClockMs();
  if (open_) EmptyClipboard();
  AddStartWork("clipboard", StartClockMs() - started);
}

void WinClipboard::SetText(const std::string& text) {
  if (!open_) return;
  // Drops the old formats and makes owner_ the clipboard's owner, which OwnedByPanel later relies
  // on. It has to precede both Put calls, as it would discard what they placed.
  EmptyClipboard();
  const std::wstring wide = WideFromGbk(text);
  // CF_TEXT in the system's code page (the same bytes on a code page 936 system).
  const std::string system = SystemFromWide(wide);
  Put(CF_TEXT, system.c_str(), system.size() + 1);
  // The size is in bytes with the terminator: two UTF-16 units give (2 + 1) * 2 = 6.
  Put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

std::optional<std::string> WinClipboard::GetText() {
  if (!open_) return std::nullopt;
  // A Unicode block that cannot be read falls through to CF_TEXT instead of ending the search.
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    if (auto wide = Read<wchar_t>(CF_UNICODETEXT)) return GbkFromWide(*wide);
  }
  if (IsClipboardFormatAvailable(CF_TEXT)) {
    if (auto bytes = Read<char>(CF_TEXT)) return GbkFromWide(WideFromSystem(*bytes));
  }
  return std::nullopt;
}

void WinClipboard::Close() {
  const double started = StartClockMs();
  // Does nothing to the clipboard when it is not open here, so the destructor may call this after
  // an explicit Close.
  if (open_) CloseClipboard();
  AddStartWork("clipboard", StartClockMs() - started);
  open_ = false;
}

std::uint32_t WinClipboard::SequenceNumber() { return static_cast<std::uint32_t>(GetClipboardSequenceNumber()); }

// Compares processes, not windows, so a clipboard owned by another window of this process counts
// too. The clipboard need not be open.
bool WinClipboard::OwnedByPanel() {
  const HWND owner = GetClipboardOwner();
  if (!owner) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(owner, &process);
  return process == GetCurrentProcessId();
}

bool WinClipboard::HasFormat(const std::string& registeredName) {
  if (!open_) return false;
  // Registering a name that already exists returns its existing number, so this doubles as the
  // lookup; 0 means the call failed.
  const UINT format = RegisterClipboardFormatW(WideFromGbk(registeredName).c_str());
  return format != 0 && IsClipboardFormatAvailable(format);
}

std::optional<std::uint32_t> WinClipboard::FormatNumber(const std::string& registeredName) {
  if (!open_) return std::nullopt;
  const UINT format = RegisterClipboardFormatW(WideFromGbk(registeredName).c_str());
  if (!format || !IsClipboardFormatAvailable(format)) return std::nullopt;
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  GlobalLocked locked(data);
  const auto* bytes = static_cast<const unsigned char*>(locked.get());
  // The block may be longer than four bytes; the rest is ignored. The number is put together low
  // byte first: 10 27 00 00 gives 0x2710, which is 10000.
  if (!bytes || locked.size() < 4) return std::nullopt;
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Converts the Unicode text to GBK and back, and a difference means some character has no GBK
// form. With no Unicode text, or none readable, there is nothing to compare and the answer is
// true.
bool WinClipboard::TextIsExact() {
  if (!open_) return false;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return true;
  const auto wide = Read<wchar_t>(CF_UNICODETEXT);
  return !wide || WideFromGbk(GbkFromWide(*wide)) == *wide;
}

bool WinClipboard::TextTaken() { return true; }

}  // namespace ziziz::win32
