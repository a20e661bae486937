// The banner movie check run at start-up.
#pragma once

namespace ziziz {
class Panel;
namespace extras {

// Checks the banner movie and loads it into the player; false when the check failed and
// the panel is closing.
bool CheckBanner(Panel& panel);

}  // namespace extras
}  // namespace ziziz
