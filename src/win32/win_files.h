// Data files of the working directory; names are GBK here and UTF-16 at the file API.
#pragma once

#include "platform/desktop.h"

#include <functional>

namespace ziziz::win32 {

// The system's text for an error code, without its line end.
std::string SystemMessage(unsigned long error);

// Reads one chunk into buffer (at most size bytes), setting got; 0 bytes at the end; false on error.
using ChunkReader = std::function<bool(char* buffer, unsigned long size, unsigned long& got)>;

// Chunks until the end; a chunk that fails raises FileError naming the file and the system's reason.
std::string ReadWhole(const ChunkReader& read, const std::string& name);

class WinFiles final : public FileService {
 public:
  bool Exists(const std::string& name) override;
  std::vector<std::string> LoadLines(const std::string& name) override;
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override;
  void CheckBitmap(const std::string& name) override;
  std::optional<std::string> ReadHead(const std::string& name, std::size_t maxBytes) override;
  std::string CurrentDirectory() override;
  std::unique_ptr<DataFile> OpenData(const std::string& name) override;
};

}  // namespace ziziz::win32
