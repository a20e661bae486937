/*
 * Opens the help page and the screen saver through the shell, and gives background clicks a
 * handler that does nothing. Runs adapts these panel-only actions to the handler signature the
 * table takes.
 */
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

namespace {

// A handler that runs an action of the panel alone.
Handler Runs(void (*action)(Panel&)) {
  // The function pointer is captured by value, because the handler is called after Runs has
  // returned.
  return [action](Panel& panel, Control&, EventArgs&) { action(panel); };
}

}  // namespace

void RegisterExtrasHandlers(HandlerTable& table) {
  table.Add("Button9Click", "extras::OpenHelpPage", Runs(OpenHelpPage));
  table.Add("proClick", "extras::StartScreenSaver", Runs(StartScreenSaver));
  table.Add("Panel53Click", "extras::IgnoreBackground", Runs(IgnoreBackground));
  table.Add("Panel53MouseDown", "extras::IgnoreBackground", Runs(IgnoreBackground));
}

}  // namespace ziziz::extras
