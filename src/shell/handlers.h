// The handlers of every subsystem, by the names the control table binds.
#pragma once

#include "panel/panel.h"

namespace ziziz::shell {

HandlerTable AllHandlers();

}  // namespace ziziz::shell
