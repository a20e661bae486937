#include "extras/extras.h"
#include "extras/state.h"

namespace ziziz::extras {

void OpenHelpPage(Panel& panel) { panel.desktop.shell.Open(kHelpPage); }

void StartScreenSaver(Panel& panel) {
  const std::string& file = StateOf(panel).ScreenSaverFile;
  if (!panel.desktop.files.Exists(file)) return panel.desktop.feedback.Message(kNoScreenSaverMessage + file);
  panel.desktop.shell.Open(file);
}

void IgnoreBackground(Panel&) {}

void RegisterExtrasHandlers(HandlerTable& table) {
  auto add = [&table](const char* name, const char* implementedBy, void (*action)(Panel&)) {
    table.Add(name, implementedBy, [action](Panel& panel, Control&, EventArgs&) { action(panel); });
  };
  add("Button9Click", "extras::OpenHelpPage", OpenHelpPage);
  add("proClick", "extras::StartScreenSaver", StartScreenSaver);
  add("Panel53Click", "extras::IgnoreBackground", IgnoreBackground);
  add("Panel53MouseDown", "extras::IgnoreBackground", IgnoreBackground);
}

}  // namespace ziziz::extras
