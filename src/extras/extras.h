// The help page, the screen saver and the panel's background: handlers that open documents
// through the shell or do nothing.
#pragma once

#include "panel/panel.h"

namespace ziziz::extras {

// The help page beside the program, opened with the program registered for HTML files.
inline constexpr const char* kHelpPage = "_墨鼠台使用说明.html";

void RegisterExtrasHandlers(HandlerTable& table);

}  // namespace ziziz::extras
