#include "wubi/wubi_lists.h"

#include <algorithm>

#include "panel/user_files.h"
#include "wubi/controls.h"
#include "text/gbk.h"
#include "grid/state.h"

namespace ziziz::wubi {

void RenderWubiList(Panel& panel) {
  const std::vector<std::string>& lines = grid::StateOf(panel).UserLists[0]->Items();
  const std::size_t n = std::min<std::size_t>(lines.size(), grid::kKeyCount);
  // The remembered tips belong to one of the three levels; a level past them keeps none.
  const bool remember = grid::StateOf(panel).Level >= 0 && grid::StateOf(panel).Level < static_cast<int>(grid::StateOf(panel).LevelKeyTips.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    Control& tip = *grid::StateOf(panel).TipLabels[i];
    Control& key = *grid::StateOf(panel).KeyLabels[i];
    tip.SetText(text::ByteAt(line, 1));
    key.SetText(text::ByteAt(key.Text(), 1) + text::Bytes(line, 2, 3));
    if (remember) grid::StateOf(panel).LevelKeyTips[grid::StateOf(panel).Level][i] = tip.Text();
  }
}

std::string Candidate(Panel& panel, int i) {
  return text::Bytes(grid::StateOf(panel).UserLists[0]->Item(static_cast<std::size_t>(i)), 2, 3);
}

void LoadUserWubiList(Panel& panel) { LoadSavingList(panel, ListFileRegistry::kWubi); }

}  // namespace ziziz::wubi
