// What the 27-key grid keeps: its keys and tips, the level shown, the captions of each level and mode.
#pragma once

#include <array>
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
  std::array<std::string, kKeyCount> WubiKeyCaptions{};
  std::array<std::array<std::string, kKeyCount>, 3> LevelKeyCaptions{};
  std::array<std::array<std::string, kKeyCount>, 3> LevelKeyTips{};
  std::array<Control*, kUserListCount> UserLists{};
  std::array<std::string, kUserListCount> UserFileNames{};

  // The Wubi top level: the letter and character of each key, and the code letters typed so far.
  std::array<std::string, 26> WubiFirstLevelLetters{};
  std::array<std::string, 26> WubiFirstLevelChars{};
  int WubiKeyCount = 0;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::grid
