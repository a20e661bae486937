// Wubi entry: the pinyin/Wubi switch (Panel15, Alt+K) and the keyboard step that turns Wubi
// code letters typed into the text window into a character.
#pragma once

#include "panel/panel.h"

namespace ziziz::wubi {

// Switches the grid between pinyin and Wubi mode; the level stays as it was.
void SwitchMode(Panel& panel);

// One key typed in Wubi mode. Space enters OutputText; one, two or three code letters walk
// the Wubi lists; other keys start from the fallback list or are ignored mid-code. Sets
// the key to 0 where it is used up.
void KeyStep(Panel& panel, char& key);

void RegisterWubiHandlers(HandlerTable& table);

}  // namespace ziziz::wubi
