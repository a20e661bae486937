// The Wubi lists: the keyboard's first level, the candidates of the list held by user list 0, and
// the user's own Wubi list.
#pragma once

#include <array>
#include <string>

#include "panel/panel.h"

namespace ziziz::wubi {

// The keyboard's Wubi first level: letter k leads to character k.
inline constexpr std::array<const char*, 26> kWubiFirstLevelLetters = {
    "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "a", "s", "d",
    "f", "g", "h", "j", "k", "l", "m", "z", "x", "c", "v", "b", "n"};
inline constexpr std::array<const char*, 26> kWubiFirstLevelChars = {
    "我", "人", "有", "的", "和", "主", "产", "不", "为", "这", "工", "要", "在",
    "地", "一", "上", "是", "中", "国", "同", "z",  "经", "以", "发", "了", "民"};


// The character of line i of the list held by user list 0 (bytes 2 and 3 of the line).
// Throws ListIndexError when the list has no line i.
std::string Candidate(Panel& panel, int i);

// Fills the hidden user Wubi list from mywb.txt, so that the saves, which write the list back, keep
// what the file held. A missing file leaves the list empty; an unreadable one too, and is reported,
// and that file is never written (panel/user_files.h).
void LoadUserWubiList(Panel& panel);

}  // namespace ziziz::wubi
