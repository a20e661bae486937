/*
 * Turns keys typed in the text window into moves through the grid. A grid letter raises Level and
 * Descend shows the next captions, the third letter enters the character on its key, space enters
 * what OutputText holds, and the apostrophe steps back. Level and the captions kept in State carry
 * the position from key to key. OutputText must be set before EnterOutput, which commits it and
 * refreshes the phrases.
 */
#include "grid/keyboard.h"

#include "grid/grid_tables.h"
#include "grid/state.h"
#include "library/association.h"
#include "library/state.h"
#include "output/commit.h"
#include "output/state.h"
#include "text/gbk.h"

namespace ziziz::grid {
namespace {

constexpr char kBackspace = 8;

bool IsGridLetter(char c) { return (c >= 'a' && c <= 'z') || c == ';'; }

}  // namespace

void PinyinKeyStep(Panel& panel, char& key) {
  State& grid = StateOf(panel);
  library::CaptureOf(panel).LastCapturedClip = "";

  if (key == kSpace) {
    // Read before ShowTopLevel, which rewrites the captions; if the first key was empty, space
    // enters nothing.
    const bool blank = grid.KeyLabels[0]->Text().empty();
    ShowTopLevel(panel);
    grid.WubiKeyCount = 0;
    if (blank) return;
    EnterOutput(panel);
    return;
  }

  if (IsGridLetter(key)) {
    grid.Level += 1;
    const int matched = MatchedKey(std::string(1, key));
    panel.context.OutputText = text::Bytes(grid.KeyLabels[matched]->Text(), 2, 3);
    if (grid.Level == 1 || grid.Level == 2) {
      if (Descend(panel, matched, grid.KeyLabels[matched]->Text()) == ShowResult::Missing) return;
      output::StateOf(panel).PanelUsesClipboard = 1;
      output::ActivateTarget(panel);
      return;
    }
    // The third key enters the character on its key and brings back the top level.
    grid.Level = 0;
    if (key == ';') key = 0;
    panel.Trace(panel.context.OutputText);
    EnterOutput(panel);
    ShowTopLevel(panel);
    grid.WubiKeyCount = 0;
    return;
  }

  if (key == kApostrophe && !panel.context.EnglishMode()) {
    // From level 2 this restores the captions kept for level 1, from level 1 the mode's top level.
    // At the top Level becomes -1, so it is put back to 0 and the key goes on as Backspace.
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
                                                : (wubi ? grid.WubiKeyCaptions[i] : grid.PinyinKeyCaptions[i]));
      grid.TipLabels[i]->SetText(grid.LevelKeyTips[grid.Level][i]);
    }
    grid.WubiKeyCount = 0;
  }
}

void EnterOutput(Panel& panel) {
  output::StateOf(panel).PanelUsesClipboard = 1;
  if (output::DeliversToTarget(panel)) output::CommitText(panel);
  library::AssociationOf(panel).LastCharacter = panel.context.OutputText;
  library::Refilter(panel);
}

void RegisterKeyboardHandlers(HandlerTable& table) {
  table.Add("Edit6KeyPress", "grid::PinyinKeyStep", [](Panel& panel, Control&, EventArgs& args) {
    if (args.key) PinyinKeyStep(panel, *args.key);
  });
}

}  // namespace ziziz::grid
