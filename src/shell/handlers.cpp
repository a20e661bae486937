// Gathers the handlers of every subsystem into the panel's handler table.
#include "shell/panel.h"
#include "shell/startup.h"
#include "tracking/tracking.h"

namespace ziziz {

void RegisterHandlers(HandlerTable& table) {
  RegisterShellHandlers(table);
  tracking::RegisterTrackingHandlers(table);
}

}  // namespace ziziz
