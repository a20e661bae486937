// A panel on the in-memory desktop in a fresh temporary working directory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/memory/memory_desktop.h"
#include "shell/panel.h"

namespace ziziz::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The 27 top-level captions of the layout list the tests use.
const std::vector<std::string>& TopLevelCaptions();

struct PanelFixture {
  TempDir dir;
  MemoryDesktop desktop{dir.path()};
  std::unique_ptr<Panel> panel = std::make_unique<Panel>(desktop.desktop());

  Panel& p() { return *panel; }
  DiskFiles& files() { return desktop.files(); }
  // Writes a GBK text file of lines, CR LF after each.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines);
  // Writes user0.txt .. user5.txt (user5 = the layout list), email.txt and the banner movie.
  void WriteUserFiles(std::vector<std::string> layout = TopLevelCaptions());
  // A banner movie file that carries marker where the start-up check looks for it.
  void WriteBanner(const std::string& marker = "MST");
  // The whole process start on the current files.
  void Start();
  std::vector<std::string> KeyCaptions();
  std::vector<std::string> TipCaptions();
};

}  // namespace ziziz::testing
