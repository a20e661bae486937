#include "shell/startup.h"

#include <string>

#include "extras/banner.h"
#include "grid/grid_tables.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "library/sentence_list.h"
#include "model/errors.h"
#include "layout/layout.h"
#include "panel/user_files.h"
#include "text/gbk.h"
#include "wubi/wubi_lists.h"
#include "grid/state.h"
#include "tracking/state.h"

namespace ziziz {
void SetPanelCaption(Panel& panel, const std::string& caption) {
  panel.form.Self().SetText(caption);
  if (panel.FormWindow()) panel.desktop.windows.SetWindowText(panel.FormWindow(), caption);
}

void StartProcess(Panel& panel) {
  auto& app = panel.desktop.app;
  app.SetTitle(kApplicationTitle);
  // The phrase table opens with the form, before its creation step; without it the panel does not start.
  try {
    library::OpenPhraseLibrary(panel);
  } catch (const library::TableError& error) {
    panel.desktop.feedback.ErrorBox(error.what());
    app.Terminate(kFailedStartExitCode);
    return;
  }
  Control& self = panel.form.Self();
  panel.SetFormWindow(app.CreateForm(self.Name(), "T" + self.Name(), self.Text(), self.Design().visible));
  panel.Fire(self.Name(), EventKind::Create);
  for (const HiddenForm& form : HiddenForms()) app.CreateForm(form.name, form.className, form.caption, false);
}

void FormCreate(Panel& panel) {
  Form& form = panel.form;

  // 1
  library::SetBuffer(panel, library::kMarker);
  // 2: a failed banner check closes the panel; closing ends the process.
  if (!extras::CheckBanner(panel)) return;
  // 3
  grid::StateOf(panel).HoverLabel = &form["l1"];
  // 4: the window exists since the process start created the form. The panel's own window, not the
  // window at some screen point, which is another program's until the hook's first press replaces it.
  tracking::StateOf(panel).PanelWindow = panel.FormWindow();
  // 5
  SetPanelCaption(panel, kVersionText);
  // 6, 7
  for (int k = 0; k < role::kUserListCount; ++k) grid::StateOf(panel).UserLists[k] = &form["ListB" + std::to_string(k)];
  for (int i = 0; i < role::kKeyCount; ++i) {
    grid::StateOf(panel).KeyLabels[i] = &form["l" + std::to_string(i + 1)];
    grid::StateOf(panel).TipLabels[i] = &form["tip" + std::to_string(i)];
  }
  // 8, 9
  for (Control* key : grid::StateOf(panel).KeyLabels) key->SetFontColor(clSilver);
  for (Control* tip : grid::StateOf(panel).TipLabels) tip->SetText("");
  // 10
  for (int k = 0; k < role::kUserListCount; ++k) grid::StateOf(panel).UserFileNames[k] = "user" + std::to_string(k) + ".txt";
  // 11: each user list from its file; a missing file is created with the list's default, so that
  // a first start in an empty folder succeeds, and a file that exists is never rewritten.
  for (int k = 0; k < role::kUserListCount; ++k) LoadUserList(panel, k);
  // 12: the layout list must hold a caption for every key.
  const auto& layout = grid::StateOf(panel).UserLists[5]->Items();
  if (layout.size() < role::kKeyCount)
    throw ListIndexError("List index out of bounds (" + std::to_string(layout.size()) + "): \"" +
                         grid::StateOf(panel).UserFileNames[5] + "\" holds " + std::to_string(layout.size()) +
                         " lines; the grid needs 27 key captions");
  for (int i = 0; i < role::kKeyCount; ++i) grid::StateOf(panel).KeyLabels[i]->SetText(layout[i]);
  // 13
  panel.Click("Button2");
  // 14
  library::LoadSentenceList(panel);
  // 15, 16
  for (int i = 0; i < role::kKeyCount; ++i) grid::StateOf(panel).PinyinKeyCaptions[i] = grid::StateOf(panel).KeyLabels[i]->Text();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < role::kKeyCount; ++i) {
      grid::StateOf(panel).LevelKeyCaptions[j][i] = grid::StateOf(panel).KeyLabels[i]->Text();
      grid::StateOf(panel).LevelKeyTips[j][i] = "";
    }
  // 17: the clipboard stays as the user left it; what it holds now is not captured.
  library::IgnoreCurrentClip(panel);
  // 18
  grid::FillWubiTables(grid::StateOf(panel));
  wubi::LoadUserWubiList(panel);
  // 19
  panel.desktop.app.SetShowMainForm(false);
  // 20
  panel.Click("Panel14");
}

void RegisterShellHandlers(HandlerTable& table) {
  table.Add("FormCreate", [](Panel& panel, Control&, EventArgs&) { FormCreate(panel); });
  table.Add("SaveTimerTimer", [](Panel& panel, Control&, EventArgs&) { SaveTick(panel); });
  // The form sees keys before the focused control, and is told when it is activated; it leaves both
  // to the controls.
  for (const char* name : {"FormActivate", "FormKeyDown", "FormKeyPress"})
    table.Add(name, [](Panel&, Control&, EventArgs&) {});
}

}  // namespace ziziz
