#include "wubi/entry.h"

#include <string>

#include "grid/grid_tables.h"
#include "grid/keyboard.h"
#include "grid/state.h"
#include "output/state.h"
#include "wubi/state.h"
#include "wubi/wubi_lists.h"

namespace ziziz::wubi {
namespace {

// The list a first key that is no code letter starts from, and the code that stands for it.
constexpr const char* kFallbackList = "wbxx.txt";
constexpr const char* kFallbackCode = "z";

// The position of a code letter among the first-level letters, -1 for any other key.
// Exact bytes: an upper-case letter is no code letter.
int CodeLetterPosition(const grid::State& grid, char key) {
  for (std::size_t i = 0; i < grid.WubiFirstLevelLetters.size(); ++i)
    if (grid.WubiFirstLevelLetters[i] == std::string(1, key)) return static_cast<int>(i);
  return -1;
}

// Loads a Wubi list into user list 0 and counts the key. A list that cannot be read stops
// here with its error: the label already names it, the count does not advance.
void LoadList(Panel& panel, const std::string& name) {
  grid::State& grid = grid::StateOf(panel);
  panel[role::kListNameLabel].SetText(name);
  grid.UserLists[0]->SetItems(panel.desktop.files.LoadLines(name));
  if (grid.Level > 0) RenderWubiList(panel);
  grid.WubiKeyCount += 1;
}

void EnterWithSpace(Panel& panel) {
  grid::EnterOutput(panel);
  grid::State& grid = grid::StateOf(panel);
  grid.WubiKeyCount = 0;
  grid.Level = 0;
  grid::ShowTopLevel(panel);
}

// What the switch shows for the Chinese mode now on (see SwitchMode).
void ShowChineseMode(Panel& panel) {
  const bool wubi = panel.context.WubiMode();
  grid::State& grid = grid::StateOf(panel);
  panel[role::kModeSwitch].SetText(wubi ? kModeSwitchToPinyin : kModeSwitchToWubi);
  panel[role::kCandidateList].SetVisible(wubi);
  panel[role::kKeyPictureFrame].SetVisible(wubi);
  for (Control* tip : grid.TipLabels) tip->SetText("");
  for (int i = 0; i < grid::kKeyCount; ++i)
    grid.KeyLabels[i]->SetText(wubi ? grid.WubiKeyCaptions[i] : grid.PinyinKeyCaptions[i]);
  grid.WubiKeyCount = 0;
}

}  // namespace

void SwitchMode(Panel& panel) {
  panel.context.SetChineseMode(panel.context.WubiMode() ? Mode::Pinyin : Mode::Wubi);
  ShowChineseMode(panel);
}

void RestartLevel(Panel& panel) { ShowChineseMode(panel); }

void KeyStep(Panel& panel, char& key) {
  if (key == grid::kSpace) {
    EnterWithSpace(panel);
    key = 0;
    return;
  }
  grid::State& grid = grid::StateOf(panel);
  State& wubi = StateOf(panel);
  const int i = CodeLetterPosition(grid, key);
  switch (grid.WubiKeyCount) {
    case 0:
      if (i >= 0) {
        wubi.WubiCode = grid.WubiFirstLevelChars[i];
        panel.context.OutputText = wubi.WubiCode;
        LoadList(panel, grid::WubiFirstFileName(wubi.WubiCode));
      } else {
        wubi.WubiCode = kFallbackCode;
        LoadList(panel, kFallbackList);
      }
      return;
    case 1: {
      if (i < 0) return;
      const std::string name = grid::WubiSecondFileName(wubi.WubiCode, std::string(1, key));
      // The character of the letter in the first list; a short list stops here, unchanged.
      const std::string candidate = Candidate(panel, i);
      wubi.WubiCode = candidate;
      panel.context.OutputText = candidate;
      LoadList(panel, name);
      return;
    }
    default: {
      if (i < 0) return;
      panel.context.OutputText = Candidate(panel, i);
      grid.WubiKeyCount = 0;
      grid.Level = 0;
      grid::ShowTopLevel(panel);
      output::StateOf(panel).PanelUsesClipboard = 0;
      return;
    }
  }
}

void TextWindowKeyPress(Panel& panel, char& key) {
  if (panel.EnglishMode()) return;
  if (!panel.WubiMode()) {
    panel[role::kCandidateList].SetVisible(false);
    grid::PinyinKeyStep(panel, key);
  } else {
    panel[role::kCandidateList].SetVisible(true);
    KeyStep(panel, key);
  }
  grid::State& grid = grid::StateOf(panel);
  const bool midWalk = grid.Level > 0 && grid.Level < 3;
  if (key >= 'a' && key <= 'z') key = 0;
  if (key == grid::kSpace) {
    if (midWalk) key = 0;
    grid.Level = 0;
  }
  if (key == ';' && midWalk) key = 0;
}

void RegisterWubiHandlers(HandlerTable& table) {
  table.Add("Panel15Click", "wubi::SwitchMode", [](Panel& panel, Control&, EventArgs&) { SwitchMode(panel); });
  table.Add("Button8Click", "wubi::SwitchMode", [](Panel& panel, Control&, EventArgs&) { SwitchMode(panel); });
  table.Add("Edit5KeyPress", "wubi::KeyStep", [](Panel& panel, Control&, EventArgs& args) {
    if (args.key) KeyStep(panel, *args.key);
  });
  table.Add("Memo3KeyPress", "wubi::TextWindowKeyPress", [](Panel& panel, Control&, EventArgs& args) {
    if (args.key) TextWindowKeyPress(panel, *args.key);
  });
}

}  // namespace ziziz::wubi
