#include "grid/english.h"

#include "grid/grid_tables.h"
#include "grid/state.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "output/deliver.h"
#include "text/gbk.h"

namespace ziziz::grid {
namespace {

std::string Upper(std::string letter) {
  if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z') letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
  return letter;
}

}  // namespace

void EnterLetter(Panel& panel, Control& sender, const EventArgs& args) {
  // The key letter is byte 1 of the caption. A picture beside the grid has none, and a caption
  // that starts with a Chinese character has none either: half a character is never entered.
  const std::string letter = text::ByteAt(sender.Text(), 1);
  if (letter.empty() || text::IsLeadByte(letter[0])) return;
  panel.Trace(output::ReadyText(panel));
  const std::string entered = args.button == MouseButton::Left ? letter : Upper(letter);
  StateOf(panel).Level = 0;
  if (library::CaptureBusy(panel)) return;
  library::SetLastEntry(panel, entered);
  if (output::DeliversToTarget(panel)) {
    library::SetLastCharacter(panel, entered);
    output::CommitText(panel, entered);
  }
  // A commit in Wubi mode puts the Wubi captions back on the keys: show the letters again.
  if (panel.EnglishMode()) ShowTopLevel(panel);
}

}  // namespace ziziz::grid
