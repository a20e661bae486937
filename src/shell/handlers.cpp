// Gathers the handlers of every subsystem into the panel's handler table.
#include "access/access.h"
#include "boards/boards.h"
#include "extras/extras.h"
#include "grid/keyboard.h"
#include "grid/mouse.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "library/prediction.h"
#include "library/sentence_list.h"
#include "output/commit.h"
#include "output/went_out.h"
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

  // Those who follow what went out, in the order they are told: the Wubi grid (a commit restarts its
  // level, a paste ends the code typed), the phrase refilter after a commit, prediction and learning,
  // the clipboard capture. The 繁 conversion and prediction read the record's recent hanzi.
  table.OnPanelMade([](Panel& panel) {
    output::Follow(panel, wubi::FollowWentOut);
    output::Follow(panel, library::RefilterAfterCommit);
    output::Follow(panel, library::PredictionFollowsWentOut);
    output::Follow(panel, library::CaptureFollowsWentOut);
    // The phrase grid ranked again each time the association has filtered its query again.
    library::FollowRefilter(panel, library::RankPhraseGrid);
  });
  return table;
}

}  // namespace ziziz::shell
