// The grid by keyboard while the panel's text window has the focus (pinyin mode; Wubi mode's
// step is wubi::KeyStep, and the text window chooses between them: wubi::TextWindowKeyPress).
#pragma once

#include "panel/panel.h"

namespace ziziz::grid {

inline constexpr char kSpace = ' ';
inline constexpr char kApostrophe = '\'';

// One key typed in pinyin mode (Edit6KeyPress). A grid letter walks the levels as a right click
// on its key does, the third one enters; space enters the ready text (output::ReadyText); the apostrophe goes back up a
// level, and at the top level becomes Backspace. Sets the key to 0 where it is used up.
void PinyinKeyStep(Panel& panel, char& key);

// Enters the ready text as the keyboard does: commit, remember it, refresh the phrases.
void EnterOutput(Panel& panel);

void RegisterKeyboardHandlers(HandlerTable& table);

}  // namespace ziziz::grid
