#include "grid/grid_tables.h"

#include <algorithm>

#include "model/control.h"
#include "panel/panel.h"
#include "text/gbk.h"

namespace ziziz::grid {

using text::ByteAt;
using text::Bytes;

void FillWubiTables(PanelState& state) {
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
  PanelState& s = panel.state;
  for (Control* tip : s.TipLabels) tip->SetText("");
  const bool english = panel.EnglishMode(), wubi = panel.WubiMode();
  for (int i = 0; i < kKeyCount; ++i)
    s.KeyLabels[i]->SetText(english ? EnglishKeyCaption(i) : wubi ? s.WubiKeyCaptions[i] : s.PinyinKeyCaptions[i]);
}

ShowResult ShowLevelFile(Panel& panel, const std::string& name, Rendering rendering) {
  PanelState& s = panel.state;
  if (!panel.desktop.files.Exists(name)) {
    panel["Edit3"].SetText(name + "不存在");
    s.Level = std::max(0, s.Level - 1);
    return ShowResult::Missing;
  }
  Control& list = *s.UserLists[0];
  list.SetItems(panel.desktop.files.LoadLines(name));
  const std::size_t n = std::min<std::size_t>(list.Items().size(), kKeyCount);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& line = list.Items()[k];
    Control& key = *s.KeyLabels[k];
    const std::string letter = ByteAt(key.Text(), 1);
    if (rendering == Rendering::Pinyin) {
      s.TipLabels[k]->SetText(text::From(line, 3));
      key.SetText(letter + line);
    } else {
      s.TipLabels[k]->SetText(ByteAt(line, 1));
      key.SetText(letter + Bytes(line, 2, 3));
    }
  }
  if (s.Level == 1 || s.Level == 2) {
    for (int i = 0; i < kKeyCount; ++i) {
      s.LevelKeyCaptions[s.Level][i] = s.KeyLabels[i]->Text();
      s.LevelKeyTips[s.Level][i] = s.TipLabels[i]->Text();
    }
  }
  return ShowResult::Shown;
}

ShowResult Descend(Panel& panel, int matchedKey, const std::string& clickedCaption) {
  PanelState& s = panel.state;
  const bool wubi = panel.WubiMode();
  const std::string& caption = s.KeyLabels[matchedKey]->Text();
  s.OutputText = Bytes(caption, 2, 3);
  s.CurrentFinal = s.TipLabels[matchedKey]->Text();
  std::string name;
  if (s.Level == 1) {
    if (wubi) {
      s.CurrentInitial = Bytes(clickedCaption, 2, 3);
      name = WubiFirstFileName(s.CurrentInitial);
    } else {
      s.CurrentInitial = kKeyOrder[matchedKey];
      name = FinalsFileName(s.CurrentInitial);
    }
  } else {
    if (wubi) {
      s.CurrentFinal = ByteAt(clickedCaption, 1);
      name = WubiSecondFileName(s.CurrentInitial, s.CurrentFinal);
    } else {
      s.CurrentInitial = ApplyInitialRule(s.CurrentInitial);
      name = SyllableFileName(s.CurrentInitial, s.CurrentFinal);
    }
  }
  s.SyllableFileName = name;
  return ShowLevelFile(panel, name, wubi ? Rendering::Wubi : Rendering::Pinyin);
}

}  // namespace ziziz::grid
