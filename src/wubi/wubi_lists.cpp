/*
 * Draws user list 0 on the grid keys and reads candidates from it by key index. Both use the list
 * as it stands, so a caller must take its candidate before loading the next list over it.
 */
#include "wubi/wubi_lists.h"

#include <algorithm>

#include "panel/user_files.h"
#include "text/gbk.h"
#include "grid/state.h"

namespace ziziz::wubi {

void RenderWubiList(Panel& panel) {
  grid::State& grid = grid::StateOf(panel);
  const std::vector<std::string>& lines = grid.UserLists[0]->Items();
  const std::size_t n = std::min<std::size_t>(lines.size(), grid::kKeyCount);
  // The remembered tips belong to one of the three levels; a level past them keeps none.
  const bool remember = grid.Level >= 0 && grid.Level < static_cast<int>(grid.LevelKeyTips.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    Control& tip = *grid.TipLabels[i];
    Control& key = *grid.KeyLabels[i];
    tip.SetText(text::ByteAt(line, 1));
    // Only the first byte of the old caption is kept, so repeated rendering replaces the character
    // instead of adding another.
    key.SetText(text::ByteAt(key.Text(), 1) + text::Bytes(line, 2, 3));
    if (remember) grid.LevelKeyTips[grid.Level][i] = tip.Text();
  }
}

std::string Candidate(Panel& panel, int i) {
  return text::Bytes(grid::StateOf(panel).UserLists[0]->Item(static_cast<std::size_t>(i)), 2, 3);
}

void LoadUserWubiList(Panel& panel) { LoadSavingList(panel, ListFileRegistry::kWubi); }

}  // namespace ziziz::wubi
