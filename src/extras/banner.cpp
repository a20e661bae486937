#include "extras/banner.h"

#include "shell/panel.h"

namespace ziziz::extras {

// The movie check comes with the banner itself; until then every start passes.
bool CheckBanner(Panel&) { return true; }

}  // namespace ziziz::extras
