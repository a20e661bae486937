#include "boards/english.h"

#include "boards/entry.h"
#include "boards/roles.h"
#include "grid/grid_tables.h"
#include "text/gbk.h"
#include "grid/state.h"
#include "library/state.h"

namespace ziziz::boards {
namespace {

std::string Upper(std::string letter) {
  if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
  return letter;
}

// The keys show the top level of the mode now on: in English mode the letters a click enters.
// A syllable walked half-way is dropped, so that no key shows a level whose captions a click
// in the other mode would misread.
void ShowMode(Panel& panel) {
  grid::StateOf(panel).Level = 0;
  grid::StateOf(panel).WubiKeyCount = 0;
  grid::ShowTopLevel(panel);
}

void SetEnglishMode(Panel& panel, bool english) {
  // Unchecking first: one checked button at any time, as the window's own radio group has it.
  panel[english ? kChineseModeButton : kEnglishModeButton].SetChecked(false);
  panel[english ? kEnglishModeButton : kChineseModeButton].SetChecked(true);
  panel.context.SetEnglish(english);
}

// A click on "中" or "英": the window has already checked the button clicked.
void ChooseMode(Panel& panel, Control& sender, EventArgs&) {
  SetEnglishMode(panel, sender.Name() == kEnglishModeButton);
  ShowMode(panel);
}

}  // namespace

void ToggleEnglishMode(Panel& panel) {
  SetEnglishMode(panel, !panel.EnglishMode());
  ShowMode(panel);
}

void EnterLetter(Panel& panel, Control& sender, const EventArgs& args) {
  // The key letter is byte 1 of the caption. A picture beside the grid has none, and a caption
  // that starts with a Chinese character has none either: half a character is never entered.
  const std::string letter = text::ByteAt(sender.Text(), 1);
  if (letter.empty() || text::IsLeadByte(letter[0])) return;
  panel.Trace(panel.context.OutputText);
  const std::string entered = args.button == MouseButton::Left ? letter : Upper(letter);
  grid::StateOf(panel).Level = 0;
  if (library::CaptureOf(panel).ClipboardCaptureBusy == 1) return;
  library::AssociationOf(panel).LastEntry = entered;
  if (panel[kCommitSwitch].Checked()) {
    library::AssociationOf(panel).LastCharacter = entered;
    panel.context.OutputText = entered;
    panel.Click(kCommitKey);
  }
  // A commit in Wubi mode puts the Wubi captions back on the keys: show the letters again.
  if (panel.EnglishMode()) grid::ShowTopLevel(panel);
}

void RegisterEnglishHandlers(HandlerTable& table) {
  table.Add("Button7Click", [](Panel& panel, Control&, EventArgs&) { ToggleEnglishMode(panel); });
  table.Add("RadioButton1Click", ChooseMode);
}

}  // namespace ziziz::boards
