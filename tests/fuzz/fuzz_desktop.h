// What the fuzz targets share: a panel on the in-memory desktop whose files live in memory, so that a
// target can hand its input to the panel as any data file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extras/banner.h"
#include "model/errors.h"
#include "platform/memory/memory_desktop.h"
#include "shell/panel.h"
#include "shell/startup.h"
#include "text/line_file.h"

namespace ziziz::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Files by name, in memory. `fallback` answers names that were never written (the fuzz input as
// every level file, for example).
class MemoryFiles final : public FileService {
 public:
  std::map<std::string, std::string> files;
  std::function<bool(const std::string& name, std::string& bytes)> fallback;

  bool Exists(const std::string& name) override {
    std::string ignored;
    return files.count(name) || (fallback && fallback(name, ignored));
  }
  std::vector<std::string> LoadLines(const std::string& name) override {
    const auto found = files.find(name);
    if (found != files.end()) return text::SplitLines(found->second);
    std::string bytes;
    if (fallback && fallback(name, bytes)) return text::SplitLines(bytes);
    throw FileError("Cannot open file \"" + name + "\".");
  }
  void SaveLines(const std::string& name, const std::vector<std::string>& lines) override {
    files[name] = text::JoinLines(lines);
  }
  void CheckBitmap(const std::string& name) override {
    const auto found = files.find(name);
    if (found == files.end() || found->second.size() < 54 || found->second.compare(0, 2, "BM") != 0)
      throw FileError("Bitmap image is not valid: " + name);
  }
  std::optional<std::string> ReadHead(const std::string& name, std::size_t maxBytes) override {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second.substr(0, maxBytes);
  }
  std::string CurrentDirectory() override { return "C:\\fuzz"; }
};

// A banner movie that passes the start's check.
inline void WriteBanner(MemoryFiles& files) {
  files.files[extras::kBannerFile] =
      std::string(extras::kBannerMarkerOffset, 'x') + extras::kBannerMarker + std::string(200, '\0');
}

// The 27 top-level captions and the other user lists of a normal start.
inline void WriteUserFiles(MemoryFiles& files) {
  static const char* const kLayout[] = {"q求", "w万", "e了", "r软", "t同", "y有", "u出", "i是", "o我",
                                        "p平", "a阿", "s嫂", "d电", "f分", "g给", "h怀", "j姐", "k夸",
                                        "l两", ";为", "z在", "x学", "c村", "v正", "b帮", "n您", "m妙"};
  std::string layout;
  for (const char* caption : kLayout) layout += std::string(caption) + "\r\n";
  for (int k = 0; k < 5; ++k) files.files["user" + std::to_string(k) + ".txt"] = "天\r\n不\r\n";
  files.files["user5.txt"] = layout;
  files.files["email.txt"] = "[--临时信息区--]\r\n[--保存信息区--]\r\n";
  WriteBanner(files);
}

// A panel on the in-memory desktop with in-memory files.
struct FuzzPanel {
  MemoryDesktop memory{"/nonexistent"};
  MemoryFiles files;
  Desktop desktop{memory, memory, memory, memory, memory, memory, memory, files, memory};
  std::unique_ptr<Panel> panel = std::make_unique<Panel>(desktop);

  // Fires an event as the platform does; errors the framework shows in its box are expected.
  void Fire(const std::string& control, EventKind kind, MouseButton button = MouseButton::Left, char key = 0) {
    EventArgs args;
    args.button = button;
    args.key = &key;
    int virtualKey = 0;
    args.virtualKey = &virtualKey;
    panel->Fire(control, kind, args);
  }
  // False when the start ended the process (a failed banner check closes the panel at once):
  // no event reaches a panel after that.
  bool Start() {
    try {
      StartProcess(*panel);
    } catch (const PanelError&) {
    }
    return !memory.MainFormClosed() && !memory.ExitCode();
  }
};

}  // namespace ziziz::fuzz
