// Data files of the working directory through the ANSI file API (names are GBK bytes).
#pragma once

#include "platform/desktop.h"

namespace ziziz::win32 {

class WinFiles final : public FileService {
 public:
  bool Exists(const std::string& name) override;
  std::vector<std::string> LoadLines(const std::string& name) override;
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override;
  void CheckBitmap(const std::string& name) override;
  std::optional<std::string> ReadHead(const std::string& name, std::size_t maxBytes) override;
  std::string CurrentDirectory() override;
};

}  // namespace ziziz::win32
