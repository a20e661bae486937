// The banner movie readme.swf as any bytes: the marker read from its head, and the start that checks
// it and either goes on or ends with its box; a panel that goes on still types.
#include "extras/banner.h"
#include "fuzz_desktop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ziziz;
  const std::string movie(fuzz::AsText(data, size));
  const std::string marker = extras::BannerMarkerOf(movie.substr(0, extras::kBannerHeadSize));
  if (marker.size() > 3) std::abort();
  fuzz::FuzzPanel f;
  fuzz::WriteUserFiles(f.files);
  f.files.files[extras::kBannerFile] = movie;
  if (!f.Start()) return 0;
  f.Fire("l6", EventKind::MouseDown, MouseButton::Left);
  f.Fire("Timer1", EventKind::Timer);
  return 0;
}
