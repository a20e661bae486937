#include "boards/symbols.h"

#include "boards/entry.h"
#include "grid/grid_tables.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "output/deliver.h"

namespace ziziz::boards {
namespace {

bool Left(const EventArgs& args) { return args.button == MouseButton::Left; }

// The single keys "!1" ... "<,": left the first symbol, right the second.
void EnterSymbol(Panel& panel, Control& key, EventArgs& args) {
  library::SetPanelUsesClipboard(panel, true);
  const std::string entered = CharacterAt(key.Text(), Left(args) ? 1 : 2);
  grid::SetLevel(panel, 0);
  if (library::CaptureBusy(panel)) return;
  library::SetLastEntry(panel, "");
  library::SetLastCharacter(panel, "");
  Enter(panel, entered);
}

// The pair keys "《》", "“”", "。、", "→←", "↑↓": one mark of the pair, never both.
void EnterPairMark(Panel& panel, Control& key, EventArgs& args) {
  library::SetPanelUsesClipboard(panel, true);
  panel.Trace(output::ReadyText(panel));
  const std::string entered = CharacterAt(key.Text(), Left(args) ? 1 : 2);
  grid::SetLevel(panel, 0);
  if (library::CaptureBusy(panel)) return;
  Enter(panel, entered);
}

// The board's free background: a space, or Backspace into the target window.
void SpaceOrBackspace(Panel& panel, Control&, EventArgs& args) {
  library::SetPanelUsesClipboard(panel, true);
  if (!Left(args)) {
    output::SendKeyStroke(panel, output::key::Backspace, output::key::BackspaceScan, false);
    output::ActivateTarget(panel);
    return;
  }
  grid::SetLevel(panel, 0);
  if (library::CaptureBusy(panel)) return;
  Enter(panel, " ");
}

const std::string* SelectedItem(const Control& list) {
  const int index = list.ItemIndex();
  if (index < 0 || index >= static_cast<int>(list.Items().size())) return nullptr;
  return &list.Items()[static_cast<std::size_t>(index)];
}

// The narrow symbol lists: left the second character of the item, right the first.
void EnterFromSymbolList(Panel& panel, Control& list, EventArgs& args) {
  library::ForgetLastCapture(panel);  // the same symbol may be captured twice in a row
  const std::string* item = SelectedItem(list);
  if (!item) return;
  Enter(panel, CharacterAt(*item, Left(args) ? 2 : 1));
}

// The punctuation list: into the panel's own text window by way of the clipboard capture.
void HandPunctuationToCapture(Panel& panel, Control& list, EventArgs& args) {
  library::ForgetLastCapture(panel);
  const std::string* item = SelectedItem(list);
  if (!item) return;
  library::HandToCapture(panel, CharacterAt(*item, Left(args) ? 1 : 2));
}

}  // namespace

void RegisterSymbolHandlers(HandlerTable& table) {
  table.Add("Panel17MouseDown", "boards::EnterSymbol", EnterSymbol);
  table.Add("Panel37MouseDown", "boards::EnterPairMark", EnterPairMark);
  table.Add("Panel48MouseDown", "boards::SpaceOrBackspace", SpaceOrBackspace);
  table.Add("ListBox5MouseDown", "boards::EnterFromSymbolList", EnterFromSymbolList);
  table.Add("ListBox6MouseDown", "boards::HandPunctuationToCapture", HandPunctuationToCapture);
}

}  // namespace ziziz::boards
