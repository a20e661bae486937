// What the 27-key grid keeps: its keys and tips, the level shown, the captions of each level and mode.
// It is grid's own: other folders ask and tell it through grid's functions (grid/grid_tables.h).
#pragma once

#include <array>
#include <functional>
#include <vector>
#include <string>

#include "layout/roles.h"
#include "panel/panel.h"

namespace ziziz {
class Control;
}

namespace ziziz::grid {

inline constexpr int kKeyCount = role::kKeyCount;
inline constexpr int kUserListCount = role::kUserListCount;

struct State {
  std::array<Control*, kKeyCount> KeyLabels{};
  std::array<Control*, kKeyCount> TipLabels{};
  Control* HoverLabel = nullptr;
  // 0 the top level; 1 an initial's finals; 2 a syllable's characters; 3 a level-2 key was matched.
  int Level = 0;
  std::string CurrentInitial;
  std::string CurrentFinal;
  std::string SyllableFileName;
  std::array<std::string, kKeyCount> PinyinKeyCaptions{};
  std::array<std::array<std::string, kKeyCount>, 3> LevelKeyCaptions{};
  std::array<std::array<std::string, kKeyCount>, 3> LevelKeyTips{};
  std::array<Control*, kUserListCount> UserLists{};
  std::array<std::string, kUserListCount> UserFileNames{};

  // Those told the next time the grid's own keys bring it back to the top level
  // (grid::FollowNextWalkEnd).
  std::vector<std::function<void(Panel&)>> WalkEndFollowers;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::grid
