// The letter and symbol boards: English mode, the list boards, the symbol board and lists.
#pragma once

#include "panel/panel.h"

namespace ziziz::boards {

void RegisterBoardHandlers(HandlerTable& table);

}  // namespace ziziz::boards
