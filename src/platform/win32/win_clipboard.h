// The system clipboard as GBK text: CF_TEXT and CF_UNICODETEXT written, CF_UNICODETEXT preferred on read.
#pragma once
#include "windows_api.h"


#include "platform/desktop.h"

namespace ziziz::win32 {

class WinClipboard final : public ClipboardService {
 public:
  WinClipboard() = default;
  WinClipboard(const WinClipboard&) = delete;
  WinClipboard& operator=(const WinClipboard&) = delete;
  ~WinClipboard() override { Close(); }

  // The window that owns what the panel puts on the clipboard (set once it exists).
  void SetOwner(HWND owner) { owner_ = owner; }

  bool Open() override;
  void Empty() override;
  void SetText(const std::string& text) override;
  std::optional<std::string> GetText() override;
  void Close() override;
  std::uint32_t SequenceNumber() override;
  bool OwnedByPanel() override;
  bool HasFormat(const std::string& registeredName) override;
  std::optional<std::uint32_t> FormatNumber(const std::string& registeredName) override;
  bool TextIsExact() override;
  bool TextTaken() override;

 private:
  HWND owner_ = nullptr;
  bool open_ = false;
};

}  // namespace ziziz::win32
