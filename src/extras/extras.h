// The help page, the screen saver and the panel's background: handlers that open documents
// through the shell or do nothing.
#pragma once

#include "panel/panel.h"

namespace ziziz::extras {

// The help page beside the program, opened with the program registered for HTML files.
inline constexpr const char* kHelpPage = "_墨鼠台使用说明.html";
// Said, with the file's path after it, when the screen saver is not there.
inline constexpr const char* kNoScreenSaverMessage = "找不到屏幕保护程序：";

// "?帮助": the shell opens the page; what it finds or misses is its own business.
void OpenHelpPage(Panel& panel);
// "屏幕保护" in the tray menu: opens the screen saver of the settings. A missing program is named
// plainly, not left to the shell's guess.
void StartScreenSaver(Panel& panel);
// The black background: a click or press on it does nothing.
void IgnoreBackground(Panel& panel);

void RegisterExtrasHandlers(HandlerTable& table);

}  // namespace ziziz::extras
