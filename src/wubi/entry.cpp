#include "wubi/entry.h"

#include <string>

#include "grid/grid_tables.h"
#include "grid/keyboard.h"
#include "wubi/controls.h"
#include "wubi/wubi_lists.h"
#include "grid/state.h"
#include "output/state.h"
#include "wubi/state.h"

namespace ziziz::wubi {
namespace {

constexpr char kSpace = ' ';
// The list a first key that is no code letter starts from, and the code that stands for it.
constexpr const char* kFallbackList = "wbxx.txt";
constexpr const char* kFallbackCode = "z";

// The position of a code letter among the first-level letters, -1 for any other key.
// Exact bytes: an upper-case letter is no code letter.
int CodeLetterPosition(Panel& panel, char key) {
  for (std::size_t i = 0; i < grid::StateOf(panel).WubiFirstLevelLetters.size(); ++i)
    if (grid::StateOf(panel).WubiFirstLevelLetters[i] == std::string(1, key)) return static_cast<int>(i);
  return -1;
}

// Loads a Wubi list into user list 0 and counts the key. A list that cannot be read stops
// here with its error: the label already names it, the count does not advance.
void LoadList(Panel& panel, const std::string& name) {
  panel[kListNameLabel].SetText(name);
  grid::StateOf(panel).UserLists[0]->SetItems(panel.desktop.files.LoadLines(name));
  if (grid::StateOf(panel).Level > 0) RenderWubiList(panel);
  grid::StateOf(panel).WubiKeyCount += 1;
}

void EnterWithSpace(Panel& panel) {
  grid::EnterOutput(panel);
  grid::StateOf(panel).WubiKeyCount = 0;
  grid::StateOf(panel).Level = 0;
  grid::ShowTopLevel(panel);
}

}  // namespace

void SwitchMode(Panel& panel) {
  Control& modeSwitch = panel[kModeSwitch];
  const bool toWubi = !panel.context.WubiMode();
  panel.context.SetChineseMode(toWubi ? Mode::Wubi : Mode::Pinyin);
  modeSwitch.SetText(toWubi ? kModeSwitchToPinyin : kModeSwitchToWubi);
  panel[kCandidateList].SetVisible(toWubi);
  panel[kKeyPictureFrame].SetVisible(toWubi);
  for (Control* tip : grid::StateOf(panel).TipLabels) tip->SetText("");
  for (int i = 0; i < grid::kKeyCount; ++i)
    grid::StateOf(panel).KeyLabels[i]->SetText(toWubi ? grid::StateOf(panel).WubiKeyCaptions[i] : grid::StateOf(panel).PinyinKeyCaptions[i]);
  grid::StateOf(panel).WubiKeyCount = 0;
}

void KeyStep(Panel& panel, char& key) {
  if (key == kSpace) {
    EnterWithSpace(panel);
    key = 0;
    return;
  }
  const int i = CodeLetterPosition(panel, key);
  switch (grid::StateOf(panel).WubiKeyCount) {
    case 0:
      if (i >= 0) {
        wubi::StateOf(panel).WubiCode = grid::StateOf(panel).WubiFirstLevelChars[i];
        panel.context.OutputText = wubi::StateOf(panel).WubiCode;
        LoadList(panel, grid::WubiFirstFileName(wubi::StateOf(panel).WubiCode));
      } else {
        wubi::StateOf(panel).WubiCode = kFallbackCode;
        LoadList(panel, kFallbackList);
      }
      return;
    case 1: {
      if (i < 0) return;
      const std::string name = grid::WubiSecondFileName(wubi::StateOf(panel).WubiCode, std::string(1, key));
      // The character of the letter in the first list; a short list stops here, unchanged.
      const std::string candidate = Candidate(panel, i);
      wubi::StateOf(panel).WubiCode = candidate;
      panel.context.OutputText = candidate;
      LoadList(panel, name);
      return;
    }
    default: {
      if (i < 0) return;
      panel.context.OutputText = Candidate(panel, i);
      grid::StateOf(panel).WubiKeyCount = 0;
      grid::StateOf(panel).Level = 0;
      grid::ShowTopLevel(panel);
      output::StateOf(panel).PanelUsesClipboard = 0;
      return;
    }
  }
}

void RegisterWubiHandlers(HandlerTable& table) {
  table.Add("Panel15Click", [](Panel& panel, Control&, EventArgs&) { SwitchMode(panel); });
  table.Add("Button8Click", [](Panel& panel, Control&, EventArgs&) { panel.Click(kModeSwitch); });
  table.Add("Edit5KeyPress", [](Panel& panel, Control&, EventArgs& args) {
    if (args.key) KeyStep(panel, *args.key);
  });
}

}  // namespace ziziz::wubi
