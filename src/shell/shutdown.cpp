#include "shell/shutdown.h"

#include "access/scanning.h"
#include "library/prediction.h"
#include "output/deliver.h"
#include "panel/user_files.h"
#include "tracking/tracking.h"

namespace ziziz::shell {

void InstallOnFirstClose(Panel& panel) {
  FileService& files = panel.desktop.files;
  // As with ShellExecute, a result of 31 or less means the batch file did not start, so no marker
  // is worth waiting for.
  if (panel.desktop.shell.RunBatch(kInstallBatch, win::SW_SHOW) <= 31) {
    panel.desktop.feedback.Message(kInstallNotStartedMessage);
    return;
  }
  // The marker is tested before the limit, so one that appears during the last pause still counts.
  // 120000 / 200 allows at most 600 pauses.
  for (int waited = 0; !files.Exists(kInstallMarker); waited += kInstallPollMs) {
    if (waited >= kInstallWaitMs) {
      panel.desktop.feedback.Message(kInstallTimedOutMessage);
      return;
    }
    panel.desktop.app.Pause(kInstallPollMs);
  }
  panel.desktop.feedback.Message(kInstalledMessage);
}

void FormClose(Panel& panel) {
  output::ReleaseHeldKeys(panel);
  output::GiveBackNow(panel);
  SaveListsAtClose(panel);
  library::SaveLearntNow(panel);
  tracking::RemoveMouseHook(panel);
  if (!panel.desktop.files.Exists(kInstalledProgram)) InstallOnFirstClose(panel);
  panel.desktop.app.Terminate(0);
}

void Exit1Click(Panel& panel) {
  if (access::MayEndScanning(panel, access::kQuitWhileScanningQuestion)) tracking::ClosePanel(panel);
}

void EndSession(Panel& panel) {
  output::ReleaseHeldKeys(panel);
  output::GiveBackNow(panel);
  SaveListsAtSessionEnd(panel);
  library::SaveLearntNow(panel);
  tracking::RemoveMouseHook(panel);
}

void RegisterShutdownHandlers(HandlerTable& table) {
  table.Add("FormClose", "shell::FormClose", [](Panel& panel, Control&, EventArgs&) { FormClose(panel); });
  table.Add("Exit1Click", "shell::Exit1Click", [](Panel& panel, Control&, EventArgs&) { Exit1Click(panel); });
}

}  // namespace ziziz::shell
