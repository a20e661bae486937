// The grid by keyboard while the panel's text window has the focus.
#pragma once

#include "shell/panel.h"

namespace ziziz::grid {

void RegisterKeyboardHandlers(HandlerTable& table);

}  // namespace ziziz::grid
