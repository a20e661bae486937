#include "shell/startup.h"

#include <string>

#include "access/access.h"
#include "extras/banner.h"
#include "grid/grid_tables.h"
#include "grid/state.h"
#include "layout/layout.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "library/prediction.h"
#include "output/deliver.h"
#include "library/sentence_list.h"
#include "panel/settings.h"
#include "panel/user_files.h"
#include "text/gbk.h"
#include "tracking/mailboxes.h"
#include "tracking/state.h"
#include "tracking/tracking.h"
#include "wubi/wubi_lists.h"

namespace ziziz::shell {

void StartProcess(Panel& panel) {
  auto& app = panel.desktop.app;
  app.SetTitle(kApplicationTitle);
  // The phrase table opens with the form, before its creation step; without it the panel does not start.
  try {
    library::OpenPhraseLibrary(panel);
    // The phrase grid lists the phrase query through prediction's ranking.
    library::BindPhraseGrid(panel);
  } catch (const library::TableError& error) {
    panel.desktop.feedback.ErrorBox(error.what());
    app.Terminate(kFailedStartExitCode);
    return;
  }
  // The settings before the form: its place and size come from them.
  const std::string settingsProblem = LoadSettings(panel);
  app.SetZoom(SettingsOf(panel).zoom);
  Control& self = panel.form.Self();
  panel.SetFormWindow(app.CreateForm(self.Name(), "T" + self.Name(), self.Text(), self.Design().visible));
  panel.Fire(self, EventKind::Create);
  for (const HiddenForm& form : HiddenForms()) app.CreateForm(form.name, form.className, form.caption, false);
  access::ApplySettings(panel);
  output::SetDirectTyping(panel, SettingsOf(panel).direct);
  if (!settingsProblem.empty()) panel.desktop.feedback.Message(settingsProblem);
  // What the panel learnt, and prediction as the settings left it.
  const std::string learntProblem = library::LoadPrediction(panel);
  if (!learntProblem.empty()) panel.desktop.feedback.Message(learntProblem);
}

void FormCreate(Panel& panel) {
  // 1
  library::SetBuffer(panel, library::kMarker);
  // 2: a failed banner check closes the panel; closing ends the process.
  if (!extras::CheckBanner(panel)) return;
  // 3 (with 6-10 below: the grid takes its keys)
  // 4: the window exists since the process start created the form. The panel's own window, not the
  // window at some screen point, which is another program's until the hook's first press replaces it.
  tracking::SetPanelWindow(panel, panel.FormWindow());
  // 5
  tracking::MailboxesOf(panel).ClearPanelSignal();
  // 6-10
  grid::TakeControls(panel);
  // 11: each user list from its file; a missing file is created with the list's default, so that
  // a first start in an empty folder succeeds, and a file that exists is never rewritten.
  for (int k = 0; k < role::kUserListCount; ++k) LoadUserList(panel, k);
  // 12: the layout list must hold a caption for every key.
  grid::ShowLayout(panel);
  // 13
  tracking::InstallMouseHook(panel);
  // 14
  library::LoadSentenceList(panel);
  // 15, 16
  grid::KeepTopLevelCaptions(panel);
  // 17: the clipboard stays as the user left it; what it holds now is not captured.
  library::IgnoreCurrentClip(panel);
  // 18
  wubi::LoadUserWubiList(panel);
  // 19
  panel.desktop.app.SetShowMainForm(false);
  // 20
  tracking::SwitchPlacement(panel);
}

void LeaveToControls(Panel&) {}

void RegisterShellHandlers(HandlerTable& table) {
  table.Add("FormCreate", "shell::FormCreate", [](Panel& panel, Control&, EventArgs&) { FormCreate(panel); });
  table.Add("SaveTimerTimer", "SaveTick", [](Panel& panel, Control&, EventArgs&) {
    SaveTick(panel);
    library::SaveLearntTick(panel);
    // Nothing left to save: the timer sleeps until a saving list changes or something is learnt.
    if (!ListsUnsaved(panel) && !library::LearntUnsaved(panel)) panel[role::kSaveTimer].SetEnabled(false);
  });
  table.OnPanelMade(WatchSavingLists);
  const Handler leave = [](Panel& panel, Control&, EventArgs&) { LeaveToControls(panel); };
  table.Add("FormActivate", "shell::LeaveToControls", leave);
  table.Add("FormKeyDown", "shell::LeaveToControls", leave);
  table.Add("FormKeyPress", "shell::LeaveToControls", leave);
}

}  // namespace ziziz::shell
