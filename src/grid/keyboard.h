// The grid by keyboard while the panel's text window has the focus.
#pragma once

#include "panel/panel.h"

namespace ziziz::grid {

// Enters OutputText as the keyboard does: commit, remember it, refresh the phrases.
void EnterOutput(Panel& panel);

void RegisterKeyboardHandlers(HandlerTable& table);

}  // namespace ziziz::grid
