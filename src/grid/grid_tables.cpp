#include "grid/grid_tables.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "grid/state.h"
#include "model/control.h"
#include "output/deliver.h"
#include "platform/errors.h"
#include "panel/panel.h"
#include "text/gbk.h"

namespace ziziz::grid {

using text::ByteAt;
using text::Bytes;

void TakeControls(Panel& panel) {
  State& s = StateOf(panel);
  s.HoverLabel = &panel[role::kKeys[0]];
  for (int k = 0; k < kUserListCount; ++k) s.UserLists[k] = &panel[role::kUserLists[k]];
  for (int i = 0; i < kKeyCount; ++i) {
    s.KeyLabels[i] = &panel[role::kKeys[i]];
    s.TipLabels[i] = &panel[role::kTips[i]];
  }
  for (Control* key : s.KeyLabels) key->SetFontColor(clSilver);
  for (Control* tip : s.TipLabels) tip->SetText("");
  // The names run from "user0.txt" to "user5.txt"; the last one supplies the key captions.
  for (int k = 0; k < kUserListCount; ++k) s.UserFileNames[k] = "user" + std::to_string(k) + ".txt";
}

void ShowLayout(Panel& panel) {
  State& s = StateOf(panel);
  const auto& layout = s.UserLists[5]->Items();
  // Checked before any key is touched, so a short layout leaves the grid as it was. Lines beyond
  // the 27th are ignored.
  if (layout.size() < kKeyCount)
    throw ListIndexError("List index out of bounds (" + std::to_string(layout.size()) + "): \"" +
                         s.UserFileNames[5] + "\" holds " + std::to_string(layout.size()) +
                         " lines; the grid needs 27 key captions");
  for (int i = 0; i < kKeyCount; ++i) s.KeyLabels[i]->SetText(layout[i]);
}

// Must run while the keys still show the top level, because the captions are read from the
// controls themselves. Rows 1 and 2 are only starting values, which ShowLevelFile overwrites.
void KeepTopLevelCaptions(Panel& panel) {
  State& s = StateOf(panel);
  for (int i = 0; i < kKeyCount; ++i) s.PinyinKeyCaptions[i] = s.KeyLabels[i]->Text();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < kKeyCount; ++i) {
      s.LevelKeyCaptions[j][i] = s.KeyLabels[i]->Text();
      s.LevelKeyTips[j][i] = "";
    }
}

int Level(Panel& panel) { return StateOf(panel).Level; }

void SetLevel(Panel& panel, int level) { StateOf(panel).Level = level; }

const std::string& CurrentInitial(Panel& panel) { return StateOf(panel).CurrentInitial; }

const std::string& SyllableFile(Panel& panel) { return StateOf(panel).SyllableFileName; }

void SetSyllableFile(Panel& panel, const std::string& name) { StateOf(panel).SyllableFileName = name; }

Control& UserList(Panel& panel, int k) { return *StateOf(panel).UserLists[static_cast<std::size_t>(k)]; }

void OrderFirstUserLists(Panel& panel, const std::array<Control*, 3>& order) {
  std::copy(order.begin(), order.end(), StateOf(panel).UserLists.begin());
}

void ReloadUserLists(Panel& panel) {
  State& grid = StateOf(panel);
  std::array<std::vector<std::string>, kUserListCount> lines;
  for (int k = 0; k < kUserListCount; ++k) lines[k] = panel.desktop.files.LoadLines(grid.UserFileNames[k]);
  for (int k = 0; k < kUserListCount; ++k) grid.UserLists[k]->SetItems(std::move(lines[k]));
}

void ShowWubiList(Panel& panel) {
  State& grid = StateOf(panel);
  const std::vector<std::string>& lines = grid.UserLists[0]->Items();
  const std::size_t n = std::min<std::size_t>(lines.size(), kKeyCount);
  // The remembered tips belong to one of the three levels; a level past them keeps none.
  const bool remember = grid.Level >= 0 && grid.Level < static_cast<int>(grid.LevelKeyTips.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    Control& tip = *grid.TipLabels[i];
    Control& key = *grid.KeyLabels[i];
    tip.SetText(ByteAt(line, 1));
    key.SetText(ByteAt(key.Text(), 1) + Bytes(line, 2, 3));
    if (remember) grid.LevelKeyTips[grid.Level][i] = tip.Text();
  }
}

void ShowChineseTopLevel(Panel& panel) {
  State& grid = StateOf(panel);
  const bool wubi = panel.WubiMode();
  for (Control* tip : grid.TipLabels) tip->SetText("");
  for (int i = 0; i < kKeyCount; ++i) grid.KeyLabels[i]->SetText(wubi ? kWubiKeyCaptions[i] : grid.PinyinKeyCaptions[i]);
}

void FollowNextWalkEnd(Panel& panel, std::function<void(Panel&)> follower) {
  StateOf(panel).WalkEndFollowers.push_back(std::move(follower));
}

void EndWalk(Panel& panel) {
  // Taken out first: a follower may follow the next walk end again.
  std::vector<std::function<void(Panel&)>> followers;
  followers.swap(StateOf(panel).WalkEndFollowers);
  for (const auto& follower : followers) follower(panel);
}

// The whole string has to equal a key's entry. A caller must rule out -1 before calling Descend,
// which uses the index unchecked.
int MatchedKey(std::string_view letter) {
  for (int i = 0; i < kKeyCount; ++i)
    if (letter == kKeyOrder[i]) return i;
  return -1;
}

// Applying the rule to its own result changes nothing: "sh" stays "sh" and "" stays "". Descend
// relies on this when it writes the result back to CurrentInitial.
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
  // Key "a" gets the caption "aA". The lower-case letter has to come first, since EnterLetter
  // takes byte 1 of the caption.
  return letter + static_cast<char>(letter[0] - 'a' + 'A');
}

void ShowTopLevel(Panel& panel) {
  State& grid = StateOf(panel);
  for (Control* tip : grid.TipLabels) tip->SetText("");
  const bool english = panel.EnglishMode(), wubi = panel.WubiMode();
  for (int i = 0; i < kKeyCount; ++i)
    grid.KeyLabels[i]->SetText(english ? EnglishKeyCaption(i) : wubi ? kWubiKeyCaptions[i] : grid.PinyinKeyCaptions[i]);
}

ShowResult ShowLevelFile(Panel& panel, const std::string& name, Rendering rendering) {
  State& grid = StateOf(panel);
  if (!panel.desktop.files.Exists(name)) {
    panel[role::kTraceLine].SetText(name + "不存在");
    // Level steps back by one, never below 0, while the keys, tips and lists keep what they
    // showed.
    grid.Level = std::max(0, grid.Level - 1);
    return ShowResult::Missing;
  }
  Control& list = *grid.UserLists[0];
  list.SetItems(panel.desktop.files.LoadLines(name));
  // With fewer than 27 lines, the remaining keys keep their present captions and tips.
  const std::size_t n = std::min<std::size_t>(list.Items().size(), kKeyCount);
  for (std::size_t k = 0; k < n; ++k) {
    const std::string& line = list.Items()[k];
    Control& key = *grid.KeyLabels[k];
    // Read before SetText replaces the caption: the key's own letter is carried from level to
    // level. In Pinyin rendering, key "a" with line "爱ai" gets the tip "ai" and the caption
    // "a爱ai".
    const std::string letter = ByteAt(key.Text(), 1);
    if (rendering == Rendering::Pinyin) {
      grid.TipLabels[k]->SetText(text::From(line, 3));
      key.SetText(letter + line);
    } else {
      grid.TipLabels[k]->SetText(ByteAt(line, 1));
      key.SetText(letter + Bytes(line, 2, 3));
    }
  }
  // Row 0 is left out, so it keeps the top-level captions.
  if (grid.Level == 1 || grid.Level == 2) {
    for (int i = 0; i < kKeyCount; ++i) {
      grid.LevelKeyCaptions[grid.Level][i] = grid.KeyLabels[i]->Text();
      grid.LevelKeyTips[grid.Level][i] = grid.TipLabels[i]->Text();
    }
  }
  return ShowResult::Shown;
}

ShowResult Descend(Panel& panel, int matchedKey, const std::string& clickedCaption) {
  State& grid = StateOf(panel);
  const bool wubi = panel.WubiMode();
  const std::string& caption = grid.KeyLabels[matchedKey]->Text();
  output::SetReadyText(panel, Bytes(caption, 2, 3));
  grid.CurrentFinal = grid.TipLabels[matchedKey]->Text();
  std::string name;
  if (grid.Level == 1) {
    if (wubi) {
      grid.CurrentInitial = Bytes(clickedCaption, 2, 3);
      name = WubiFirstFileName(grid.CurrentInitial);
    } else {
      grid.CurrentInitial = kKeyOrder[matchedKey];
      name = FinalsFileName(grid.CurrentInitial);
    }
  } else {
    if (wubi) {
      grid.CurrentFinal = ByteAt(clickedCaption, 1);
      name = WubiSecondFileName(grid.CurrentInitial, grid.CurrentFinal);
    } else {
      grid.CurrentInitial = ApplyInitialRule(grid.CurrentInitial);
      name = SyllableFileName(grid.CurrentInitial, grid.CurrentFinal);
    }
  }
  grid.SyllableFileName = name;
  return ShowLevelFile(panel, name, wubi ? Rendering::Wubi : Rendering::Pinyin);
}

}  // namespace ziziz::grid
