// Files of the working directory on a POSIX disk; GBK file names are stored as UTF-8 names.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace ziziz {

class DiskFiles final : public FileService {
 public:
  explicit DiskFiles(std::string directory);

  bool Exists(const std::string& name) override;
  std::vector<std::string> LoadLines(const std::string& name) override;
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override;
  void CheckBitmap(const std::string& name) override;
  std::optional<std::string> ReadHead(const std::string& name, std::size_t maxBytes) override;
  std::string CurrentDirectory() override;
  std::unique_ptr<DataFile> OpenData(const std::string& name) override;

  // The path on disk of a file named in GBK, for tests that prepare or read files.
  std::string PathOf(const std::string& name) const;
  // Test helpers: raw bytes in and out.
  void Write(const std::string& name, const std::string& bytes);
  std::string Read(const std::string& name);

 private:
  std::string directory_;
};

}  // namespace ziziz
