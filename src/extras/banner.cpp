#include "extras/banner.h"

#include <cstdio>

#include "panel/panel.h"
#include "tracking/tracking.h"

namespace ziziz::extras {

std::string BannerMarkerOf(const std::string& head) {
  if (head.size() < kBannerMarkerOffset + 3) return "";
  std::string text = head.substr(kBannerMarkerOffset);
  text = text.substr(0, text.find('\0')).substr(0, 3);
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  return text.substr(first);
}

bool CheckBanner(Panel& panel) {
  FileService& files = panel.desktop.files;
  const std::string path = files.CurrentDirectory() + "\\" + kBannerFile;
  // Read only: a panel installed in a read-only folder checks its movie as well as any other.
  std::string marker;
  if (const auto head = files.ReadHead(kBannerFile, kBannerHeadSize)) {
    marker = BannerMarkerOf(*head);
  } else {
    std::fputs(kCannotOpenBanner, stderr);
    std::fputs("\n", stderr);
  }
  if (marker != kBannerMarker) {
    panel.desktop.feedback.Message(kBannerError);
    // Closing from the creation step may not take: the signal timer closes the panel again.
    tracking::CloseAtSignalTick(panel);
    tracking::ClosePanel(panel);
    return false;
  }
  Control& player = panel[role::kMoviePlayer];
  SetPlayerScale(player, kShowAll);
  SetPlayerMovie(player, path);
  return true;
}

void SetPlayerScale(Control& player, const std::string& scale) { player.SetText(scale); }

void SetPlayerMovie(Control& player, const std::string& path) { player.SetPicture(path); }

}  // namespace ziziz::extras
