#include "wubi/entry.h"

#include <string>

#include "grid/grid_tables.h"
#include "grid/keyboard.h"
#include "library/clipboard_capture.h"
#include "output/deliver.h"
#include "wubi/state.h"
#include "wubi/wubi_lists.h"

namespace ziziz::wubi {
namespace {

// The list a first key that is no code letter starts from, and the code that stands for it.
constexpr const char* kFallbackList = "wbxx.txt";
constexpr const char* kFallbackCode = "z";

// The position of a code letter among the first-level letters, -1 for any other key.
// Exact bytes: an upper-case letter is no code letter.
int CodeLetterPosition(char key) {
  for (std::size_t i = 0; i < kWubiFirstLevelLetters.size(); ++i)
    if (kWubiFirstLevelLetters[i] == std::string(1, key)) return static_cast<int>(i);
  return -1;
}

// Loads a Wubi list into user list 0 and counts the key. A list that cannot be read stops
// here with its error: the label already names it, the count does not advance.
void LoadList(Panel& panel, const std::string& name) {
  panel[role::kListNameLabel].SetText(name);
  grid::UserList(panel, 0).SetItems(panel.desktop.files.LoadLines(name));
  if (grid::Level(panel) > 0) grid::ShowWubiList(panel);
  State& wubi = StateOf(panel);
  wubi.WubiKeyCount += 1;
  // A code being typed ends when the grid's own keys bring it back to its top level.
  if (!wubi.FollowsWalkEnd) {
    wubi.FollowsWalkEnd = true;
    grid::FollowNextWalkEnd(panel, [](Panel& p) {
      StateOf(p).FollowsWalkEnd = false;
      ForgetKeys(p);
    });
  }
}

void EnterWithSpace(Panel& panel) {
  grid::EnterOutput(panel);
  ForgetKeys(panel);
  grid::SetLevel(panel, 0);
  grid::ShowTopLevel(panel);
}

// What the switch shows for the Chinese mode now on (see SwitchMode).
void ShowChineseMode(Panel& panel) {
  const bool wubi = panel.context.WubiMode();
  panel[role::kModeSwitch].SetText(wubi ? kModeSwitchToPinyin : kModeSwitchToWubi);
  panel[role::kCandidateList].SetVisible(wubi);
  panel[role::kKeyPictureFrame].SetVisible(wubi);
  grid::ShowChineseTopLevel(panel);
  ForgetKeys(panel);
}

}  // namespace

void SwitchMode(Panel& panel) {
  panel.context.SetChineseMode(panel.context.WubiMode() ? Mode::Pinyin : Mode::Wubi);
  ShowChineseMode(panel);
}

void RestartLevel(Panel& panel) { ShowChineseMode(panel); }

void ForgetKeys(Panel& panel) { StateOf(panel).WubiKeyCount = 0; }

int TypedKeyCount(Panel& panel) { return StateOf(panel).WubiKeyCount; }

const std::string& TypedCode(Panel& panel) { return StateOf(panel).WubiCode; }

void FollowWentOut(Panel& panel, const output::WentOut& wentOut) {
  if (wentOut.what == output::WentOut::What::Committed && panel.WubiMode()) RestartLevel(panel);
  if (wentOut.what == output::WentOut::What::Pasted) ForgetKeys(panel);
}

void KeyStep(Panel& panel, char& key) {
  if (key == grid::kSpace) {
    EnterWithSpace(panel);
    key = 0;
    return;
  }
  State& wubi = StateOf(panel);
  const int i = CodeLetterPosition(key);
  switch (wubi.WubiKeyCount) {
    case 0:
      if (i >= 0) {
        wubi.WubiCode = kWubiFirstLevelChars[i];
        output::SetReadyText(panel, wubi.WubiCode);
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
      output::SetReadyText(panel, candidate);
      LoadList(panel, name);
      return;
    }
    default: {
      if (i < 0) return;
      output::SetReadyText(panel, Candidate(panel, i));
      ForgetKeys(panel);
      grid::SetLevel(panel, 0);
      grid::ShowTopLevel(panel);
      library::SetPanelUsesClipboard(panel, false);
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
  const int level = grid::Level(panel);
  const bool midWalk = level > 0 && level < 3;
  if (key >= 'a' && key <= 'z') key = 0;
  if (key == grid::kSpace) {
    if (midWalk) key = 0;
    grid::SetLevel(panel, 0);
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
