// The panel's one setting and its default: the screen saver the tray menu starts.
#pragma once

namespace ziziz::extras {

// A screen-saver program file of the system folder; extras::State::ScreenSaverFile holds the one in use.
inline constexpr const char* kDefaultScreenSaver = "C:\\WINDOWS\\ziziz.SCR";

}  // namespace ziziz::extras
