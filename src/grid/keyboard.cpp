#include "grid/keyboard.h"

#include "grid/grid_tables.h"
#include "output/commit.h"
#include "text/gbk.h"
#include "grid/state.h"
#include "library/state.h"
#include "output/state.h"

namespace ziziz::grid {
namespace {

constexpr char kSpace = ' ';
constexpr char kApostrophe = '\'';
constexpr char kBackspace = 8;

bool IsGridLetter(char c) { return (c >= 'a' && c <= 'z') || c == ';'; }

void Edit6KeyPress(Panel& panel, Control&, EventArgs& args) {
  char& key = *args.key;
  library::CaptureOf(panel).LastCapturedClip = "";

  if (key == kSpace) {
    const bool blank = grid::StateOf(panel).KeyLabels[0]->Text().empty();
    ShowTopLevel(panel);
    grid::StateOf(panel).WubiKeyCount = 0;
    if (blank) return;
    EnterOutput(panel);
    return;
  }

  if (IsGridLetter(key)) {
    grid::StateOf(panel).Level += 1;
    const int matched = MatchedKey(std::string(1, key));
    panel.context.OutputText = text::Bytes(grid::StateOf(panel).KeyLabels[matched]->Text(), 2, 3);
    if (grid::StateOf(panel).Level == 1 || grid::StateOf(panel).Level == 2) {
      if (Descend(panel, matched, grid::StateOf(panel).KeyLabels[matched]->Text()) == ShowResult::Missing) return;
      output::StateOf(panel).PanelUsesClipboard = 1;
      output::ActivateTarget(panel);
      return;
    }
    // The third key enters the character on its key and brings back the top level.
    grid::StateOf(panel).Level = 0;
    if (key == ';') key = 0;
    panel.Trace(panel.context.OutputText);
    EnterOutput(panel);
    ShowTopLevel(panel);
    grid::StateOf(panel).WubiKeyCount = 0;
    return;
  }

  if (key == kApostrophe && !panel.context.EnglishMode()) {
    grid::StateOf(panel).Level -= 1;
    key = 0;
    if (grid::StateOf(panel).Level < 0) {
      grid::StateOf(panel).Level = 0;
      key = kBackspace;
      return;
    }
    const bool wubi = panel.WubiMode();
    for (int i = 0; i < kKeyCount; ++i) {
      grid::StateOf(panel).KeyLabels[i]->SetText(grid::StateOf(panel).Level > 0 ? grid::StateOf(panel).LevelKeyCaptions[grid::StateOf(panel).Level][i]
                                          : (wubi ? grid::StateOf(panel).WubiKeyCaptions[i] : grid::StateOf(panel).PinyinKeyCaptions[i]));
      grid::StateOf(panel).TipLabels[i]->SetText(grid::StateOf(panel).LevelKeyTips[grid::StateOf(panel).Level][i]);
    }
    grid::StateOf(panel).WubiKeyCount = 0;
  }
}

void Memo3KeyPress(Panel& panel, Control& sender, EventArgs& args) {
  if (panel.EnglishMode()) return;
  if (!panel.WubiMode()) {
    panel["ListBox2"].SetVisible(false);
    Edit6KeyPress(panel, sender, args);
  } else {
    panel["ListBox2"].SetVisible(true);
    panel.Run("Edit5", EventKind::KeyPress, args);
  }
  char& key = *args.key;
  const bool midWalk = grid::StateOf(panel).Level > 0 && grid::StateOf(panel).Level < 3;
  if (key >= 'a' && key <= 'z') key = 0;
  if (key == kSpace) {
    if (midWalk) key = 0;
    grid::StateOf(panel).Level = 0;
  }
  if (key == ';' && midWalk) key = 0;
}

}  // namespace

void EnterOutput(Panel& panel) {
  output::StateOf(panel).PanelUsesClipboard = 1;
  if (panel["CheckBox2"].Checked()) panel.Click("Panel2");
  library::AssociationOf(panel).LastCharacter = panel.context.OutputText;
  panel.Click("Button5");
}

void RegisterKeyboardHandlers(HandlerTable& table) {
  table.Add("Memo3KeyPress", Memo3KeyPress);
  table.Add("Edit6KeyPress", Edit6KeyPress);
}

}  // namespace ziziz::grid
