// What every board does with the text it chose: the characters of an item, the clipboard, the commit.
#pragma once

#include <string>
#include <string_view>

#include "panel/panel.h"

namespace ziziz::boards {

// Character n (from 1) of GBK text: one byte, or two when the first is a lead byte; "" past the end.
// A lead byte at the very end is no character.
std::string CharacterAt(std::string_view text, int n);

// Bytes 1 .. 2 of an item, but never half a character: "爱ai" -> "爱", "ab" -> "ab", "a爱" -> "a".
std::string LeadingPair(std::string_view item);

// The text made ready (output::SetReadyText) and, while the commit switch is checked, committed to
// the target window.
void Enter(Panel& panel, const std::string& text);

}  // namespace ziziz::boards
