#include "fixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "extras/banner.h"
#include "shell/startup.h"
#include "text/line_file.h"

namespace ziziz::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ziziz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

const std::vector<std::string>& TopLevelCaptions() {
  static const std::vector<std::string> captions = {
      "q求", "w万", "e了", "r软", "t同", "y有", "u出", "i是", "o我", "p平", "a阿", "s嫂", "d电", "f分",
      "g给", "h怀", "j姐", "k夸", "l两", ";为", "z在", "x学", "c村", "v正", "b帮", "n您", "m妙"};
  return captions;
}

void PanelFixture::WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  files().Write(name, text::JoinLines(lines));
}

void PanelFixture::WriteUserFiles(std::vector<std::string> layout) {
  for (int k = 0; k < 5; ++k) WriteLines("user" + std::to_string(k) + ".txt", {"天", "不"});
  WriteLines("user5.txt", layout);
  WriteLines("email.txt", {"[--临时信息区--]", "[--保存信息区--]"});
  WriteBanner();
}

void PanelFixture::WriteBanner(const std::string& marker) {
  std::string movie = "FWS";
  movie.resize(extras::kBannerMarkerOffset, '\0');
  files().Write(extras::kBannerFile, movie + marker + std::string(16, '\0'));
}

void PanelFixture::Start() { StartProcess(*panel); }

std::vector<std::string> PanelFixture::KeyCaptions() {
  std::vector<std::string> out;
  for (int i = 1; i <= 27; ++i) out.push_back(p()["l" + std::to_string(i)].Text());
  return out;
}

std::vector<std::string> PanelFixture::TipCaptions() {
  std::vector<std::string> out;
  for (int i = 0; i < 27; ++i) out.push_back(p()["tip" + std::to_string(i)].Text());
  return out;
}

}  // namespace ziziz::testing
