#include "wubi/wubi_lists.h"

#include <algorithm>

#include "panel/user_files.h"
#include "wubi/controls.h"
#include "text/gbk.h"

namespace ziziz::wubi {

void RenderWubiList(Panel& panel) {
  PanelState& s = panel.state;
  const std::vector<std::string>& lines = s.UserLists[0]->Items();
  const std::size_t n = std::min<std::size_t>(lines.size(), kKeyCount);
  // The remembered tips belong to one of the three levels; a level past them keeps none.
  const bool remember = s.Level >= 0 && s.Level < static_cast<int>(s.LevelKeyTips.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    Control& tip = *s.TipLabels[i];
    Control& key = *s.KeyLabels[i];
    tip.SetText(text::ByteAt(line, 1));
    key.SetText(text::ByteAt(key.Text(), 1) + text::Bytes(line, 2, 3));
    if (remember) s.LevelKeyTips[s.Level][i] = tip.Text();
  }
}

std::string Candidate(Panel& panel, int i) {
  return text::Bytes(panel.state.UserLists[0]->Item(static_cast<std::size_t>(i)), 2, 3);
}

void LoadUserWubiList(Panel& panel) { LoadSavingList(panel, ListFileRegistry::kWubi); }

}  // namespace ziziz::wubi
