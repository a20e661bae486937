#include "grid/keyboard.h"

#include "grid/grid_tables.h"
#include "output/commit.h"
#include "text/gbk.h"

namespace ziziz::grid {
namespace {

constexpr char kSpace = ' ';
constexpr char kApostrophe = '\'';
constexpr char kBackspace = 8;

bool IsGridLetter(char c) { return (c >= 'a' && c <= 'z') || c == ';'; }

void Edit6KeyPress(Panel& panel, Control&, EventArgs& args) {
  PanelState& s = panel.state;
  char& key = *args.key;
  s.LastCapturedClip = "";

  if (key == kSpace) {
    const bool blank = s.KeyLabels[0]->Text().empty();
    ShowTopLevel(panel);
    s.WubiKeyCount = 0;
    if (blank) return;
    EnterOutput(panel);
    return;
  }

  if (IsGridLetter(key)) {
    s.Level += 1;
    const int matched = MatchedKey(std::string(1, key));
    s.OutputText = text::Bytes(s.KeyLabels[matched]->Text(), 2, 3);
    if (s.Level == 1 || s.Level == 2) {
      if (Descend(panel, matched, s.KeyLabels[matched]->Text()) == ShowResult::Missing) return;
      s.PanelUsesClipboard = 1;
      output::ActivateTarget(panel);
      return;
    }
    // The third key enters the character on its key and brings back the top level.
    s.Level = 0;
    if (key == ';') key = 0;
    panel.Trace(s.OutputText);
    EnterOutput(panel);
    ShowTopLevel(panel);
    s.WubiKeyCount = 0;
    return;
  }

  if (key == kApostrophe && !panel.context.EnglishMode()) {
    s.Level -= 1;
    key = 0;
    if (s.Level < 0) {
      s.Level = 0;
      key = kBackspace;
      return;
    }
    const bool wubi = panel.WubiMode();
    for (int i = 0; i < kKeyCount; ++i) {
      s.KeyLabels[i]->SetText(s.Level > 0 ? s.LevelKeyCaptions[s.Level][i]
                                          : (wubi ? s.WubiKeyCaptions[i] : s.PinyinKeyCaptions[i]));
      s.TipLabels[i]->SetText(s.LevelKeyTips[s.Level][i]);
    }
    s.WubiKeyCount = 0;
  }
}

void Memo3KeyPress(Panel& panel, Control& sender, EventArgs& args) {
  if (panel.EnglishMode()) return;
  PanelState& s = panel.state;
  if (!panel.WubiMode()) {
    panel["ListBox2"].SetVisible(false);
    Edit6KeyPress(panel, sender, args);
  } else {
    panel["ListBox2"].SetVisible(true);
    panel.Run("Edit5", EventKind::KeyPress, args);
  }
  char& key = *args.key;
  const bool midWalk = s.Level > 0 && s.Level < 3;
  if (key >= 'a' && key <= 'z') key = 0;
  if (key == kSpace) {
    if (midWalk) key = 0;
    s.Level = 0;
  }
  if (key == ';' && midWalk) key = 0;
}

}  // namespace

void EnterOutput(Panel& panel) {
  PanelState& s = panel.state;
  s.PanelUsesClipboard = 1;
  if (panel["CheckBox2"].Checked()) panel.Click("Panel2");
  s.LastCharacter = s.OutputText;
  panel.Click("Button5");
}

void RegisterKeyboardHandlers(HandlerTable& table) {
  table.Add("Memo3KeyPress", Memo3KeyPress);
  table.Add("Edit6KeyPress", Edit6KeyPress);
}

}  // namespace ziziz::grid
