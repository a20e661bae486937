#include "extras/extras.h"
#include "extras/state.h"

namespace ziziz::extras {

void RegisterExtrasHandlers(HandlerTable& table) {
  // "?帮助": the shell opens the page; what it finds or misses is its own business.
  table.Add("Button9Click", [](Panel& panel, Control&, EventArgs&) { panel.desktop.shell.Open(kHelpPage); });
  // "屏幕保护" in the tray menu. A missing program is named plainly, not left to the shell's guess.
  table.Add("proClick", [](Panel& panel, Control&, EventArgs&) {
    const std::string& file = extras::StateOf(panel).ScreenSaverFile;
    if (!panel.desktop.files.Exists(file)) return panel.desktop.feedback.Message("找不到屏幕保护程序：" + file);
    panel.desktop.shell.Open(file);
  });
  // The black background: a click on it does nothing.
  table.Add("Panel53Click", [](Panel&, Control&, EventArgs&) {});
  table.Add("Panel53MouseDown", [](Panel&, Control&, EventArgs&) {});
}

}  // namespace ziziz::extras
