// Gathers the handlers of every subsystem into the panel's handler table.
#include "access/access.h"
#include "boards/boards.h"
#include "extras/extras.h"
#include "grid/keyboard.h"
#include "grid/mouse.h"
#include "grid/grid_tables.h"
#include "grid/state.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "library/prediction.h"
#include "library/sentence_list.h"
#include "output/commit.h"
#include "output/state.h"
#include "shell/handlers.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "tracking/tracking.h"
#include "tray/panel_tray.h"
#include "wubi/entry.h"

namespace ziziz::shell {

HandlerTable AllHandlers() {
  HandlerTable table;
  RegisterShellHandlers(table);
  grid::RegisterMouseHandlers(table);
  grid::RegisterKeyboardHandlers(table);
  boards::RegisterBoardHandlers(table);
  output::RegisterOutputHandlers(table);
  tracking::RegisterTrackingHandlers(table);
  wubi::RegisterWubiHandlers(table);
  library::RegisterSentenceListHandlers(table);
  library::RegisterClipboardCaptureHandlers(table);
  RegisterShutdownHandlers(table);
  tray::RegisterTrayHandlers(table);
  extras::RegisterExtrasHandlers(table);
  library::RegisterAssociationHandlers(table);
  access::RegisterAccessHandlers(table);
  library::RegisterPredictionHandlers(table);

  // What follows output's own work is done by the subsystems above it.
  table.OnPanelMade([](Panel& panel) {
    output::State& output = output::StateOf(panel);
    output.RestartWubiLevel = wubi::RestartLevel;
    output.Refilter = library::Refilter;
    output.ForgetWubiKeys = grid::ForgetWubiKeys;
  });
  return table;
}

}  // namespace ziziz::shell
