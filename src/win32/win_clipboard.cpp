// Clipboard text in both the panel's code page and UTF-16, so other programs read it whatever their
// code page; offered by delayed rendering and made by the owner window when asked.
#include "win_clipboard.h"
#include "boundary.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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
// Posted to the owner window once the panel's text was read.
constexpr UINT kTakenMessage = WM_APP + 40;

}  // namespace

UINT WinClipboard::Registered(const std::string& name) {
  // A registered name keeps its number for the session: asked of the system once.
  const auto found = registered_.find(name);
  if (found != registered_.end()) return found->second;
  const UINT format = RegisterClipboardFormatW(WideFromGbk(name).c_str());
  if (format) registered_.emplace(name, format);
  return format;
}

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
  return Guarded(
      "the clipboard window", [&] { return Message(window, message, wparam, lparam); },
      [&] { return DefWindowProcW(window, message, wparam, lparam); });
}

LRESULT WinClipboard::Message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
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
        // The reader holds the clipboard open meanwhile; a reader of another process than the
        // foreground window's is not the target pasting.
        const HWND reader = GetOpenClipboardWindow();
        DWORD readerProcess = 0, foregroundProcess = 0;
        if (reader) GetWindowThreadProcessId(reader, &readerProcess);
        if (const HWND foreground = GetForegroundWindow()) GetWindowThreadProcessId(foreground, &foregroundProcess);
        if (!reader || readerProcess == foregroundProcess || readerProcess == GetCurrentProcessId()) {
          self->taken_ = true;
          PostMessageW(window, kTakenMessage, 0, 0);
        }
      }
      return 0;
    case kTakenMessage:
      if (self->onTaken_) self->onTaken_();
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
    putAt_ = GetTickCount64();
  }
  Mark();
}

void WinClipboard::Mark() {
  static const DWORD zero = 0;
  for (const char* name : {kExcludeFromMonitorFormat, kHistoryFormat, kCloudFormat}) {
    const UINT format = Registered(name);
    if (format) Put(format, &zero, sizeof zero);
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
  const UINT format = Registered(registeredName);
  return format != 0 && IsClipboardFormatAvailable(format);
}

std::optional<std::uint32_t> WinClipboard::FormatNumber(const std::string& registeredName) {
  if (!open_) return std::nullopt;
  const UINT format = Registered(registeredName);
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
  // Without delayed rendering nothing tells of the read: the text counts as read after a while.
  constexpr ULONGLONG kImmediateReadMs = 300;
  if (!delayed_ && offered_ && GetTickCount64() - putAt_ < kImmediateReadMs) return false;
  if (!delayed_) return true;
  // Taken once a format was made, or once the clipboard holds something else (another owner).
  return !offered_ || taken_ || GetClipboardOwner() != window_.get();
}

namespace {

// One format of a kept copy: global memory, a bitmap, an enhanced or old metafile, a palette.
enum class HandleKind { Global, Bitmap, EnhancedMetafile, MetafilePicture, Palette, None };

HandleKind KindOf(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_DSPBITMAP:
      return HandleKind::Bitmap;
    case CF_ENHMETAFILE:
    case CF_DSPENHMETAFILE:
      return HandleKind::EnhancedMetafile;
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT:
      return HandleKind::MetafilePicture;
    case CF_PALETTE:
      return HandleKind::Palette;
    case CF_OWNERDISPLAY:
      return HandleKind::None;
    default:
      // Private and GDI formats hold handles of kinds nobody but their owner knows.
      if ((format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) || (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST))
        return HandleKind::None;
      return HandleKind::Global;
  }
}

void Free(HandleKind kind, HANDLE handle) {
  if (!handle) return;
  switch (kind) {
    case HandleKind::Global:
      GlobalFree(handle);
      break;
    case HandleKind::MetafilePicture: {
      if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(handle))) {
        DeleteMetaFile(picture->hMF);
        GlobalUnlock(handle);
      }
      GlobalFree(handle);
      break;
    }
    case HandleKind::Bitmap:
    case HandleKind::Palette:
      DeleteObject(static_cast<HGDIOBJ>(handle));
      break;
    case HandleKind::EnhancedMetafile:
      DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle));
      break;
    case HandleKind::None:
      break;
  }
}

// A copy of the clipboard's data of one format, or null when it cannot be made.
HANDLE Duplicate(HandleKind kind, HANDLE data) {
  switch (kind) {
    case HandleKind::Global: {
      GlobalLocked source(data);
      if (!source.get()) return nullptr;
      GlobalBlock copy = GlobalCopy(source.get(), source.size());
      return copy.Release();
    }
    case HandleKind::MetafilePicture: {
      GlobalLocked source(data);
      if (!source.get() || source.size() < sizeof(METAFILEPICT)) return nullptr;
      METAFILEPICT picture = *static_cast<const METAFILEPICT*>(source.get());
      picture.hMF = CopyMetaFileW(picture.hMF, nullptr);
      if (!picture.hMF) return nullptr;
      GlobalBlock copy = GlobalCopy(&picture, sizeof picture);
      if (!copy) DeleteMetaFile(picture.hMF);
      return copy.Release();
    }
    case HandleKind::Bitmap:
      return CopyImage(data, IMAGE_BITMAP, 0, 0, 0);
    case HandleKind::EnhancedMetafile:
      return CopyEnhMetaFileW(static_cast<HENHMETAFILE>(data), nullptr);
    case HandleKind::Palette: {
      const auto palette = static_cast<HPALETTE>(data);
      const UINT count = GetPaletteEntries(palette, 0, 0, nullptr);
      if (count == 0) return nullptr;
      std::vector<unsigned char> bytes(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
      auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
      logical->palVersion = 0x300;
      logical->palNumEntries = static_cast<WORD>(count);
      GetPaletteEntries(palette, 0, count, logical->palPalEntry);
      return CreatePalette(logical);
    }
    case HandleKind::None:
      return nullptr;
  }
  return nullptr;
}

std::string FormatName(UINT format) {
  wchar_t name[128] = {};
  if (GetClipboardFormatNameW(format, name, 127) > 0) return GbkFromWide(name);
  static const std::pair<UINT, const char*> kStandard[] = {
      {CF_BITMAP, "CF_BITMAP"},          {CF_METAFILEPICT, "CF_METAFILEPICT"}, {CF_PALETTE, "CF_PALETTE"},
      {CF_ENHMETAFILE, "CF_ENHMETAFILE"}, {CF_OWNERDISPLAY, "CF_OWNERDISPLAY"}, {CF_DSPBITMAP, "CF_DSPBITMAP"},
      {CF_DSPMETAFILEPICT, "CF_DSPMETAFILEPICT"}, {CF_DSPENHMETAFILE, "CF_DSPENHMETAFILE"}};
  for (const auto& [id, text] : kStandard)
    if (id == format) return text;
  char number[16];
  std::snprintf(number, sizeof number, "#0x%04X", format);
  return number;
}

class WinCopy final : public ClipboardCopy {
 public:
  struct Item {
    UINT format;
    HandleKind kind;
    HANDLE data;
  };
  WinCopy() = default;
  WinCopy(const WinCopy&) = delete;
  WinCopy& operator=(const WinCopy&) = delete;
  ~WinCopy() override {
    for (const Item& item : items) Free(item.kind, item.data);
  }
  std::vector<std::string> Missed() const override { return missed; }

  // The clipboard takes over what it is given: those handles are no longer the copy's to free.
  mutable std::vector<Item> items;
  std::vector<std::string> missed;
};

}  // namespace

std::unique_ptr<ClipboardCopy> WinClipboard::Keep() {
  auto copy = std::make_unique<WinCopy>();
  if (!open_) return copy;
  const double started = PreciseMs();
  // A bitmap the system makes from a device-independent one needs no copy of its own.
  const bool dib = IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_DIBV5);
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    const HandleKind kind = KindOf(format);
    if (kind == HandleKind::Bitmap && format == CF_BITMAP && dib) continue;
    HANDLE data = kind == HandleKind::None ? nullptr : GetClipboardData(format);
    HANDLE duplicate = data ? Duplicate(kind, data) : nullptr;
    if (duplicate)
      copy->items.push_back({format, kind, duplicate});
    else
      copy->missed.push_back(FormatName(format));
  }
  NoteStall("clipboard copy kept", PreciseMs() - started);
  return copy;
}

void WinClipboard::PutBack(const ClipboardCopy& kept) {
  if (!open_) return;
  const auto& copy = static_cast<const WinCopy&>(kept);
  EmptyClipboard();
  for (WinCopy::Item& item : copy.items) {
    if (SetClipboardData(item.format, item.data)) item.data = nullptr;
  }
}

}  // namespace ziziz::win32
