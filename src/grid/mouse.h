// The grid by mouse: clicks on the keys, hover colours, the Wubi key pictures, the reset labels.
#pragma once

#include "panel/panel.h"

namespace ziziz::grid {

void RegisterMouseHandlers(HandlerTable& table);

}  // namespace ziziz::grid
