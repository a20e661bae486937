#include "boards/english.h"

#include "grid/grid_tables.h"
#include "wubi/entry.h"

namespace ziziz::boards {
namespace {

// The keys show the top level of the mode now on: in English mode the letters a click enters.
// A syllable walked half-way is dropped, so that no key shows a level whose captions a click
// in the other mode would misread.
void ShowMode(Panel& panel) {
  grid::SetLevel(panel, 0);
  wubi::ForgetKeys(panel);
  grid::ShowTopLevel(panel);
}

void SetEnglishMode(Panel& panel, bool english) {
  // Unchecking first: one checked button at any time, as the window's own radio group has it.
  panel[english ? role::kChineseModeButton : role::kEnglishModeButton].SetChecked(false);
  panel[english ? role::kEnglishModeButton : role::kChineseModeButton].SetChecked(true);
  panel.context.SetEnglish(english);
}

}  // namespace

void ChooseMode(Panel& panel, Control& sender) {
  SetEnglishMode(panel, sender.Name() == role::kEnglishModeButton.name);
  ShowMode(panel);
}

void ToggleEnglishMode(Panel& panel) {
  SetEnglishMode(panel, !panel.EnglishMode());
  ShowMode(panel);
}

void RegisterEnglishHandlers(HandlerTable& table) {
  table.Add("Button7Click", "boards::ToggleEnglishMode",
            [](Panel& panel, Control&, EventArgs&) { ToggleEnglishMode(panel); });
  table.Add("RadioButton1Click", "boards::ChooseMode",
            [](Panel& panel, Control& sender, EventArgs&) { ChooseMode(panel, sender); });
}

}  // namespace ziziz::boards
