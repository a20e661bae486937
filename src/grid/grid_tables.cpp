#include "grid/grid_tables.h"

#include <algorithm>

#include "model/control.h"
#include "panel/panel.h"
#include "text/gbk.h"
#include "grid/state.h"

namespace ziziz::grid {

using text::ByteAt;
using text::Bytes;

void FillWubiTables(State& state) {
  for (int i = 0; i < 26; ++i) {
    state.WubiFirstLevelLetters[i] = kWubiFirstLevelLetters[i];
    state.WubiFirstLevelChars[i] = kWubiFirstLevelChars[i];
  }
  for (int i = 0; i < kKeyCount; ++i) state.WubiKeyCaptions[i] = kWubiKeyCaptions[i];
}

int MatchedKey(std::string_view letter) {
  for (int i = 0; i < kKeyCount; ++i)
    if (letter == kKeyOrder[i]) return i;
  return -1;
}

std::string ApplyInitialRule(const std::string& initial) {
  if (initial == "i") return "sh";
  if (initial == "u") return "ch";
  if (initial == "v") return "zh";
  if (initial == "a" || initial == "o" || initial == "e") return "";
  return initial;
}

std::string FinalsFileName(const std::string& keyLetter) { return "new" + keyLetter + ".dat"; }

std::string SyllableFileName(const std::string& initial, const std::string& final) {
  return "bb" + initial + final + ".txt";
}

std::string WubiFirstFileName(const std::string& character) { return "wb" + character + ".txt"; }

std::string WubiSecondFileName(const std::string& character, const std::string& letter) {
  return "wb" + character + letter + ".txt";
}

std::string EnglishKeyCaption(int key) {
  const std::string letter = kKeyOrder[static_cast<std::size_t>(key)];
  if (letter[0] < 'a' || letter[0] > 'z') return letter;
  return letter + static_cast<char>(letter[0] - 'a' + 'A');
}

void ShowTopLevel(Panel& panel) {
  for (Control* tip : grid::StateOf(panel).TipLabels) tip->SetText("");
  const bool english = panel.EnglishMode(), wubi = panel.WubiMode();
  for (int i = 0; i < kKeyCount; ++i)
    grid::StateOf(panel).KeyLabels[i]->SetText(english ? EnglishKeyCaption(i) : wubi ? grid::StateOf(panel).WubiKeyCaptions[i] : grid::StateOf(panel).PinyinKeyCaptions[i]);
}

ShowResult ShowLevelFile(Panel& panel, const std::string& name, Rendering rendering) {
  if (!panel.desktop.files.Exists(name)) {
    panel["Edit3"].SetText(name + "不存在");
    grid::StateOf(panel).Level = std::max(0, grid::StateOf(panel).Level - 1);
    return ShowResult::Missing;
  }
  Control& list = *grid::StateOf(panel).UserLists[0];
  list.SetItems(panel.desktop.files.LoadLines(name));
  const std::size_t n = std::min<std::size_t>(list.Items().size(), kKeyCount);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& line = list.Items()[k];
    Control& key = *grid::StateOf(panel).KeyLabels[k];
    const std::string letter = ByteAt(key.Text(), 1);
    if (rendering == Rendering::Pinyin) {
      grid::StateOf(panel).TipLabels[k]->SetText(text::From(line, 3));
      key.SetText(letter + line);
    } else {
      grid::StateOf(panel).TipLabels[k]->SetText(ByteAt(line, 1));
      key.SetText(letter + Bytes(line, 2, 3));
    }
  }
  if (grid::StateOf(panel).Level == 1 || grid::StateOf(panel).Level == 2) {
    for (int i = 0; i < kKeyCount; ++i) {
      grid::StateOf(panel).LevelKeyCaptions[grid::StateOf(panel).Level][i] = grid::StateOf(panel).KeyLabels[i]->Text();
      grid::StateOf(panel).LevelKeyTips[grid::StateOf(panel).Level][i] = grid::StateOf(panel).TipLabels[i]->Text();
    }
  }
  return ShowResult::Shown;
}

ShowResult Descend(Panel& panel, int matchedKey, const std::string& clickedCaption) {
  const bool wubi = panel.WubiMode();
  const std::string& caption = grid::StateOf(panel).KeyLabels[matchedKey]->Text();
  panel.context.OutputText = Bytes(caption, 2, 3);
  grid::StateOf(panel).CurrentFinal = grid::StateOf(panel).TipLabels[matchedKey]->Text();
  std::string name;
  if (grid::StateOf(panel).Level == 1) {
    if (wubi) {
      grid::StateOf(panel).CurrentInitial = Bytes(clickedCaption, 2, 3);
      name = WubiFirstFileName(grid::StateOf(panel).CurrentInitial);
    } else {
      grid::StateOf(panel).CurrentInitial = kKeyOrder[matchedKey];
      name = FinalsFileName(grid::StateOf(panel).CurrentInitial);
    }
  } else {
    if (wubi) {
      grid::StateOf(panel).CurrentFinal = ByteAt(clickedCaption, 1);
      name = WubiSecondFileName(grid::StateOf(panel).CurrentInitial, grid::StateOf(panel).CurrentFinal);
    } else {
      grid::StateOf(panel).CurrentInitial = ApplyInitialRule(grid::StateOf(panel).CurrentInitial);
      name = SyllableFileName(grid::StateOf(panel).CurrentInitial, grid::StateOf(panel).CurrentFinal);
    }
  }
  grid::StateOf(panel).SyllableFileName = name;
  return ShowLevelFile(panel, name, wubi ? Rendering::Wubi : Rendering::Pinyin);
}

}  // namespace ziziz::grid
