#include "shell/shutdown.h"

#include "library/sentence_list.h"
#include "model/errors.h"
#include "output/commit.h"

namespace ziziz {
namespace {

void SaveWubiUserList(Panel& panel) {
  panel.desktop.files.SaveLines(kWubiUserFile, panel[kWubiUserList].Items());
}

void RemoveMouseHook(Panel& panel) {
  // A hook that was never installed: the removal fails, and that is all.
  panel.desktop.hook.Remove(panel.state.MouseHook);
  panel.state.MouseHook = 0;
}

}  // namespace

void InstallOnFirstClose(Panel& panel) {
  FileService& files = panel.desktop.files;
  if (panel.desktop.shell.RunBatch(kInstallBatch, win::SW_SHOW) <= 31) {
    panel.desktop.feedback.Message(kInstallNotStartedMessage);
    return;
  }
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
  library::SaveSentenceList(panel);
  SaveWubiUserList(panel);
  RemoveMouseHook(panel);
  if (!panel.desktop.files.Exists(kInstalledProgram)) InstallOnFirstClose(panel);
  panel.desktop.app.Terminate(0);
}

void Exit1Click(Panel& panel) { panel.desktop.app.CloseMainForm(); }

void EndSession(Panel& panel) {
  output::ReleaseHeldKeys(panel);
  try {
    library::SaveSentenceList(panel);
  } catch (const PanelError&) {
    // Nothing to be done at log-off; the file on disk is still the old one, whole.
  }
  try {
    SaveWubiUserList(panel);
  } catch (const PanelError&) {
  }
  RemoveMouseHook(panel);
}

void RegisterShutdownHandlers(HandlerTable& table) {
  table.Add("FormClose", [](Panel& panel, Control&, EventArgs&) { FormClose(panel); });
  table.Add("Exit1Click", [](Panel& panel, Control&, EventArgs&) { Exit1Click(panel); });
}

}  // namespace ziziz
