// The banner movie: its file, the check run at start-up and the player it is loaded into.
#pragma once

#include <cstddef>
#include <string>

namespace ziziz {
class Panel;
class Control;
namespace extras {

inline constexpr const char* kBannerFile = "readme.swf";
// The movie delivered with the program carries this marker at this byte offset
// (tools/datagen/banner.py writes it there).
inline constexpr const char* kBannerMarker = "MST";
inline constexpr std::size_t kBannerMarkerOffset = 9163;
inline constexpr std::size_t kBannerHeadSize = 9300;

inline constexpr const char* kCannotOpenBanner = "Cannot open output file.";
inline constexpr const char* kBannerError = "广告错误!";
inline constexpr const char* kShowAll = "ShowAll";

// The marker text in the head of a movie file: from the offset to the first zero byte, its
// first three bytes, blanks trimmed from both ends; "" when the head is too short to hold it.
std::string BannerMarkerOf(const std::string& head);

// Checks the banner movie and loads it into the player (role::kMoviePlayer); false when the check
// failed and the panel is closing (the signal timer closes it again at its next tick).
bool CheckBanner(Panel& panel);

// The player's two properties: the scale mode (held as the control's text) and the movie
// file (held as its picture).
void SetPlayerScale(Control& player, const std::string& scale);
void SetPlayerMovie(Control& player, const std::string& path);

}  // namespace extras
}  // namespace ziziz
