#include "grid/keyboard.h"

#include "grid/grid_tables.h"
#include "grid/state.h"
#include "library/association.h"
#include "library/clipboard_capture.h"
#include "output/deliver.h"
#include "text/gbk.h"

namespace ziziz::grid {
namespace {

constexpr char kBackspace = 8;

bool IsGridLetter(char c) { return (c >= 'a' && c <= 'z') || c == ';'; }

}  // namespace

void PinyinKeyStep(Panel& panel, char& key) {
  State& grid = StateOf(panel);
  library::ForgetLastCapture(panel);

  if (key == kSpace) {
    const bool blank = grid.KeyLabels[0]->Text().empty();
    ShowTopLevel(panel);
    EndWalk(panel);
    if (blank) return;
    EnterOutput(panel);
    return;
  }

  if (IsGridLetter(key)) {
    grid.Level += 1;
    const int matched = MatchedKey(std::string(1, key));
    output::SetReadyText(panel, text::Bytes(grid.KeyLabels[matched]->Text(), 2, 3));
    if (grid.Level == 1 || grid.Level == 2) {
      if (Descend(panel, matched, grid.KeyLabels[matched]->Text()) == ShowResult::Missing) return;
      library::SetPanelUsesClipboard(panel, true);
      output::ActivateTarget(panel);
      return;
    }
    // The third key enters the character on its key and brings back the top level.
    grid.Level = 0;
    if (key == ';') key = 0;
    panel.Trace(output::ReadyText(panel));
    EnterOutput(panel);
    ShowTopLevel(panel);
    EndWalk(panel);
    return;
  }

  if (key == kApostrophe && !panel.context.EnglishMode()) {
    grid.Level -= 1;
    key = 0;
    if (grid.Level < 0) {
      grid.Level = 0;
      key = kBackspace;
      return;
    }
    const bool wubi = panel.WubiMode();
    for (int i = 0; i < kKeyCount; ++i) {
      grid.KeyLabels[i]->SetText(grid.Level > 0 ? grid.LevelKeyCaptions[grid.Level][i]
                                                : (wubi ? kWubiKeyCaptions[i] : grid.PinyinKeyCaptions[i]));
      grid.TipLabels[i]->SetText(grid.LevelKeyTips[grid.Level][i]);
    }
    EndWalk(panel);
  }
}

void EnterOutput(Panel& panel) {
  library::SetPanelUsesClipboard(panel, true);
  const std::string text = output::ReadyText(panel);
  if (output::DeliversToTarget(panel)) output::CommitText(panel, text);
  library::SetLastCharacter(panel, text);
  library::Refilter(panel);
}

void RegisterKeyboardHandlers(HandlerTable& table) {
  table.Add("Edit6KeyPress", "grid::PinyinKeyStep", [](Panel& panel, Control&, EventArgs& args) {
    if (args.key) PinyinKeyStep(panel, *args.key);
  });
}

}  // namespace ziziz::grid
