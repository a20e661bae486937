#include "wubi/entry.h"

#include <string>

#include "grid/grid_tables.h"
#include "grid/keyboard.h"
#include "wubi/controls.h"
#include "wubi/wubi_lists.h"

namespace ziziz::wubi {
namespace {

constexpr char kSpace = ' ';
// The list a first key that is no code letter starts from, and the code that stands for it.
constexpr const char* kFallbackList = "wbxx.txt";
constexpr const char* kFallbackCode = "z";

// The position of a code letter among the first-level letters, -1 for any other key.
// Exact bytes: an upper-case letter is no code letter.
int CodeLetterPosition(const PanelState& s, char key) {
  for (std::size_t i = 0; i < s.WubiFirstLevelLetters.size(); ++i)
    if (s.WubiFirstLevelLetters[i] == std::string(1, key)) return static_cast<int>(i);
  return -1;
}

// Loads a Wubi list into user list 0 and counts the key. A list that cannot be read stops
// here with its error: the label already names it, the count does not advance.
void LoadList(Panel& panel, const std::string& name) {
  PanelState& s = panel.state;
  panel[kListNameLabel].SetText(name);
  s.UserLists[0]->SetItems(panel.desktop.files.LoadLines(name));
  if (s.Level > 0) RenderWubiList(panel);
  s.WubiKeyCount += 1;
}

void EnterWithSpace(Panel& panel) {
  PanelState& s = panel.state;
  grid::EnterOutput(panel);
  s.WubiKeyCount = 0;
  s.Level = 0;
  grid::ShowTopLevel(panel);
}

}  // namespace

void SwitchMode(Panel& panel) {
  PanelState& s = panel.state;
  Control& modeSwitch = panel[kModeSwitch];
  const bool toWubi = !panel.context.WubiMode();
  panel.context.SetChineseMode(toWubi ? Mode::Wubi : Mode::Pinyin);
  modeSwitch.SetText(toWubi ? kModeSwitchToPinyin : kModeSwitchToWubi);
  panel[kCandidateList].SetVisible(toWubi);
  panel[kKeyPictureFrame].SetVisible(toWubi);
  for (Control* tip : s.TipLabels) tip->SetText("");
  for (int i = 0; i < kKeyCount; ++i)
    s.KeyLabels[i]->SetText(toWubi ? s.WubiKeyCaptions[i] : s.PinyinKeyCaptions[i]);
  s.WubiKeyCount = 0;
}

void KeyStep(Panel& panel, char& key) {
  PanelState& s = panel.state;
  if (key == kSpace) {
    EnterWithSpace(panel);
    key = 0;
    return;
  }
  const int i = CodeLetterPosition(s, key);
  switch (s.WubiKeyCount) {
    case 0:
      if (i >= 0) {
        s.WubiCode = s.WubiFirstLevelChars[i];
        s.OutputText = s.WubiCode;
        LoadList(panel, grid::WubiFirstFileName(s.WubiCode));
      } else {
        s.WubiCode = kFallbackCode;
        LoadList(panel, kFallbackList);
      }
      return;
    case 1: {
      if (i < 0) return;
      const std::string name = grid::WubiSecondFileName(s.WubiCode, std::string(1, key));
      // The character of the letter in the first list; a short list stops here, unchanged.
      const std::string candidate = Candidate(panel, i);
      s.WubiCode = candidate;
      s.OutputText = candidate;
      LoadList(panel, name);
      return;
    }
    default: {
      if (i < 0) return;
      s.OutputText = Candidate(panel, i);
      s.WubiKeyCount = 0;
      s.Level = 0;
      grid::ShowTopLevel(panel);
      s.PanelUsesClipboard = 0;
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
