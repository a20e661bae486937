// The panel's one setting and its default: the screen saver the tray menu starts.
#pragma once

namespace ziziz::extras {

// A screen-saver program file under the system folder; extras::State::ScreenSaverFile holds the one
// in use. The default is the blank screen saver every Windows installs (in the 32-bit system folder
// too, where a 32-bit panel on 64-bit Windows is sent).
inline constexpr const char* kDefaultScreenSaver = "C:\\WINDOWS\\System32\\scrnsave.scr";

}  // namespace ziziz::extras
