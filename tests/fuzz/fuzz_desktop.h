// What the fuzz targets share: a panel on the in-memory desktop whose files live in memory, so that a
// target can hand its input to the panel as any data file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/handlers.h"
#include "extras/banner.h"
#include "platform/errors.h"
#include "memory/memory_desktop.h"
#include "panel/panel.h"
#include "shell/startup.h"
#include "text/line_file.h"

namespace ziziz::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file of MemoryFiles opened in place: reads and writes go to its bytes in the map.
class MemoryDataFile final : public DataFile {
 public:
  explicit MemoryDataFile(std::string& bytes) : bytes_(bytes) {}
  std::uint64_t Size() override { return bytes_.size(); }
  std::string Read(std::uint64_t offset, std::size_t count) override {
    return offset < bytes_.size() ? bytes_.substr(static_cast<std::size_t>(offset), count) : std::string();
  }
  void Write(std::uint64_t offset, std::string_view bytes) override {
    const auto at = static_cast<std::size_t>(offset);
    if (at > bytes_.size()) bytes_.resize(at, '\0');
    bytes_.replace(at, std::min(bytes.size(), bytes_.size() - at), bytes);
  }
  void Sync() override {}

 private:
  std::string& bytes_;
};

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
  std::unique_ptr<DataFile> OpenData(const std::string& name) override {
    auto found = files.find(name);
    if (found == files.end()) {
      std::string bytes;
      if (!fallback || !fallback(name, bytes)) throw FileError("Cannot open file \"" + name + "\".");
      found = files.emplace(name, std::move(bytes)).first;
    }
    return std::make_unique<MemoryDataFile>(found->second);
  }
};

// A dBASE III table with the phrase table's one field, CIZU C(18), of these live phrases.
inline std::string PhraseTableBytes(const std::vector<std::string>& phrases) {
  const auto le = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  std::string out{'\x03', '\x7E', '\x0C', '\x0F'};  // dBASE III, last changed 2026-12-15
  le(out, static_cast<std::uint32_t>(phrases.size()), 4);
  le(out, 32 + 32 + 1, 2);  // header: itself, one field descriptor, the end mark
  le(out, 1 + 18, 2);       // record: the deletion flag and the field
  out.append(20, '\0');
  std::string field("CIZU");
  field.resize(11, '\0');
  out += field + 'C' + std::string(4, '\0') + static_cast<char>(18) + std::string(15, '\0');
  out += '\x0D';
  for (const std::string& phrase : phrases) {
    std::string value = phrase.substr(0, 18);
    value.resize(18, ' ');
    out += ' ' + value;
  }
  out += '\x1A';
  return out;
}

// A banner movie that passes the start's check.
inline void WriteBanner(MemoryFiles& files) {
  files.files[extras::kBannerFile] =
      std::string(extras::kBannerMarkerOffset, 'x') + extras::kBannerMarker + std::string(200, '\0');
}

// What a start needs besides the user lists: the banner movie and a small phrase table.
inline void WriteSharedFiles(MemoryFiles& files) {
  WriteBanner(files);
  files.files["cz.dbf"] = PhraseTableBytes({"有人", "有的", "中国", "中间", "天下", "不同"});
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
  WriteSharedFiles(files);
}

// A panel on the in-memory desktop with in-memory files.
struct FuzzPanel {
  MemoryDesktop memory{"/nonexistent"};
  MemoryFiles files;
  Desktop desktop{memory, memory, memory, memory, memory, memory, memory, files, memory};
  std::unique_ptr<Panel> panel = std::make_unique<Panel>(desktop, shell::AllHandlers());

  // Fires an event as the platform does; errors the framework shows in its box are expected.
  void Fire(const std::string& control, EventKind kind, MouseButton button = MouseButton::Left, char key = 0,
            int row = 0) {
    EventArgs args;
    args.button = button;
    args.row = row;
    args.key = &key;
    int virtualKey = 0;
    args.virtualKey = &virtualKey;
    panel->Fire(control, kind, args);
  }
  // False when the start ended the process (a failed banner check closes the panel at once):
  // no event reaches a panel after that.
  bool Start() {
    try {
      shell::StartProcess(*panel);
    } catch (const PanelError&) {
    }
    return !memory.MainFormClosed() && !memory.ExitCode();
  }
};

}  // namespace ziziz::fuzz
