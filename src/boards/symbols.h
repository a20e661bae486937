// The silver symbol board Panel48 (its keys and its background) and the symbol lists.
#pragma once

#include "panel/panel.h"

namespace ziziz::boards {

void RegisterSymbolHandlers(HandlerTable& table);

}  // namespace ziziz::boards
