// Clipboard text in both the panel's code page and UTF-16, so other programs read it whatever their
// code page; offered by delayed rendering and made by the owner window when asked.
#include "win_clipboard.h"

#include <cstdlib>
#include <cstring>

#include "codepage.h"
#include "handles.h"
#include "run_figures.h"
#include "start_log.h"
#include "platform/clipboard_retry.h"

namespace ziziz::win32 {
namespace {

// Copies bytes into a movable global block for the clipboard; empty on failure.
GlobalBlock GlobalCopy(const void* data, std::size_t size) {
  GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!block) return block;
  GlobalLocked target(block.get());
  if (!target.get()) return GlobalBlock();
  std::memcpy(target.get(), data, size);
  return block;
}

void Put(UINT format, const void* data, std::size_t size) {
  GlobalBlock block = GlobalCopy(data, size);
  // The clipboard owns the block once SetClipboardData succeeds; until then it is ours to free.
  if (block && SetClipboardData(format, block.get())) block.Release();
}

// Reads a locked clipboard block of characters up to its terminating zero or its end.
template <typename Char>
std::optional<std::basic_string<Char>> Read(UINT format) {
  HANDLE data = GetClipboardData(format);
  if (!data) return std::nullopt;
  GlobalLocked locked(data);
  const auto* chars = static_cast<const Char*>(locked.get());
  if (!chars) return std::nullopt;
  const std::size_t capacity = locked.size() / sizeof(Char);
  std::size_t length = 0;
  while (length < capacity && chars[length] != 0) ++length;
  return std::basic_string<Char>(chars, length);
}

constexpr wchar_t kOwnerClass[] = L"ZizizClipboardOwner";

}  // namespace

WinClipboard::WinClipboard(HINSTANCE instance) {
  // ZIZIZ_CLIPBOARD_IMMEDIATE=1 puts the text on at once, as a system without delayed rendering gets
  // it (the benchmarks compare the two ways).
  const char* immediate = std::getenv("ZIZIZ_CLIPBOARD_IMMEDIATE");
  immediate_ = immediate && std::strcmp(immediate, "1") == 0;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kOwnerClass;
  RegisterClassExW(&wc);  // fails harmlessly when a second clipboard object registers it again
  window_.Reset(CreateWindowExW(0, kOwnerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr));
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WinClipboard::~WinClipboard() {
  Close();
  RenderPending();
  if (window_) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
  window_.Reset();
}

LRESULT CALLBACK WinClipboard::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<WinClipboard*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_RENDERFORMAT:
      // A program asks for a format: the system holds the clipboard open for it meanwhile.
      if (self->offered_ && (wparam == CF_UNICODETEXT || wparam == CF_TEXT)) {
        const double started = PreciseMs();
        self->Render(static_cast<UINT>(wparam));
        NoteStall("clipboard render (WM_RENDERFORMAT)", PreciseMs() - started);
        ++self->renders_;
        self->taken_ = true;
      }
      return 0;
    case WM_RENDERALLFORMATS:
      self->RenderPending();
      return 0;
    case WM_DESTROYCLIPBOARD:
      // Emptied, by the panel for its next text or by another program: the text is no longer offered.
      self->Forget();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void WinClipboard::Forget() {
  offered_ = false;
  text_.clear();
  taken_ = true;
}

bool WinClipboard::Offering() {
  return offered_ && window_ && (!renderedUnicode_ || !renderedText_) && GetClipboardOwner() == window_.get();
}

void WinClipboard::Render(UINT format) {
  const std::wstring wide = WideFromGbk(text_);
  if (format == CF_UNICODETEXT) {
    Put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    renderedUnicode_ = true;
  } else {
    // CF_TEXT in the system's code page (the same bytes on a code page 936 system).
    const std::string system = SystemFromWide(wide);
    Put(CF_TEXT, system.c_str(), system.size() + 1);
    renderedText_ = true;
  }
}

void WinClipboard::RenderPending() {
  if (!Offering()) return;
  // Already open when the panel ends inside a clipboard session of its own.
  const bool wasOpen = open_;
  if (!wasOpen && !OpenClipboardWithRetry([this] { return OpenClipboard(window_.get()) != FALSE; },
                                          [](int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }))
    return;
  // Checked again inside: another program may have taken the clipboard over meanwhile.
  if (GetClipboardOwner() == window_.get()) {
    if (!renderedUnicode_) Render(CF_UNICODETEXT);
    if (!renderedText_) Render(CF_TEXT);
  }
  if (!wasOpen) CloseClipboard();
}

bool WinClipboard::Open() {
  if (open_) return false;
  const double started = StartClockMs();
  const double opening = PreciseMs();
  open_ = OpenClipboardWithRetry([this] { return OpenClipboard(window_.get()) != FALSE; },
                                 [](int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); });
  NoteStall(open_ ? "clipboard open" : "clipboard open (failed after its retries)", PreciseMs() - opening);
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
  const double started = PreciseMs();
  struct Noted {
    double started;
    ~Noted() { NoteStall("clipboard SetText", PreciseMs() - started); }
  } noted{started};
  // Makes the owner window the clipboard's owner; what the panel offered before is forgotten here.
  EmptyClipboard();
  text_ = text;
  offered_ = true;
  renderedUnicode_ = renderedText_ = false;
  taken_ = false;
  if (!immediate_) {
    SetClipboardData(CF_UNICODETEXT, nullptr);
    SetClipboardData(CF_TEXT, nullptr);
  }
  // An offer without data returns no handle even when it is taken: the formats tell.
  delayed_ = IsClipboardFormatAvailable(CF_UNICODETEXT) && IsClipboardFormatAvailable(CF_TEXT);
  if (!delayed_) {
    // No delayed rendering here: the text goes on at once, and nothing tells when it is read.
    EmptyClipboard();
    text_ = text;
    offered_ = true;
    Render(CF_UNICODETEXT);
    Render(CF_TEXT);
    taken_ = true;
  }
}

std::optional<std::string> WinClipboard::GetText() {
  if (!open_) return std::nullopt;
  // The panel reading its own offer makes nothing: the formats stay offered for the target.
  if (Offering()) return text_;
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
  if (open_) CloseClipboard();
  AddStartWork("clipboard", StartClockMs() - started);
  open_ = false;
}

std::uint32_t WinClipboard::SequenceNumber() { return static_cast<std::uint32_t>(GetClipboardSequenceNumber()); }

bool WinClipboard::OwnedByPanel() {
  const HWND owner = GetClipboardOwner();
  if (!owner) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(owner, &process);
  return process == GetCurrentProcessId();
}

bool WinClipboard::HasFormat(const std::string& registeredName) {
  if (!open_) return false;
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
  if (!bytes || locked.size() < 4) return std::nullopt;
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool WinClipboard::TextIsExact() {
  if (!open_) return false;
  // The panel's own text came from GBK: nothing of it is lost.
  if (Offering()) return true;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return true;
  const auto wide = Read<wchar_t>(CF_UNICODETEXT);
  return !wide || WideFromGbk(GbkFromWide(*wide)) == *wide;
}

bool WinClipboard::TextTaken() {
  // Taken once a format was made, or once the clipboard holds something else (another owner).
  return !offered_ || taken_ || GetClipboardOwner() != window_.get();
}

}  // namespace ziziz::win32
