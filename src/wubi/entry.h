// Wubi entry: the pinyin/Wubi switch (Panel15, Alt+K), the keyboard step that turns Wubi code
// letters typed into the text window into a character, and the text window's keys in either mode.
#pragma once

#include <string>

#include "output/went_out.h"
#include "panel/panel.h"

namespace ziziz::wubi {

// The caption of the pinyin/Wubi switch names the mode a click switches to.
inline constexpr const char* kModeSwitchToWubi = "五笔";    // shown in pinyin mode
inline constexpr const char* kModeSwitchToPinyin = "拼音";  // shown in Wubi mode

// Switches the grid between pinyin and Wubi mode (Panel15Click, Button8Click): the switch names
// the other mode, the candidate list and the key picture show in Wubi mode only, every key shows
// its top-level caption of the new mode with a blank tip, no code letter is typed. The level
// stays as it was.
void SwitchMode(Panel& panel);

// The grid at the top level of the Chinese mode it is in, as SwitchMode leaves it, the mode
// unchanged (what switching twice does): what follows a commit in Wubi mode.
void RestartLevel(Panel& panel);
// The code letters typed so far are forgotten: the grid's own keys brought it back to its top level
// (followed from the first letter counted to that walk end), or a paste went into the target.
void ForgetKeys(Panel& panel);
// The code letters typed since the last reset (0, 1 or 2), and the code they stand for so far.
int TypedKeyCount(Panel& panel);
const std::string& TypedCode(Panel& panel);
// What went out (the shell subscribes it): a commit in Wubi mode restarts the level, a paste ends
// the code typed so far.
void FollowWentOut(Panel& panel, const output::WentOut& wentOut);

// One key typed in Wubi mode (Edit5KeyPress). Space enters the ready text; one, two or three code
// letters walk the Wubi lists; other keys start from the fallback list or are ignored mid-code.
// Sets the key to 0 where it is used up.
void KeyStep(Panel& panel, char& key);

// A key typed into the panel's text window (Memo3KeyPress): nothing in English mode, the pinyin
// step (grid::PinyinKeyStep) or the Wubi step otherwise. The letters a .. z never reach the text
// window, nor the space and ";" while a walk through the levels is under way.
void TextWindowKeyPress(Panel& panel, char& key);

void RegisterWubiHandlers(HandlerTable& table);

}  // namespace ziziz::wubi
