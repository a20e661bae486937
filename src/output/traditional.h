// 繁 output: while it is on, every text the panel delivers to the target goes on the clipboard in
// traditional characters, converted by the table fanti.dat (traditional/table.h); what the panel
// shows stays simplified. It is off at the start, and the table is read at the first switch-on.
//
// The panel often delivers a word a character at a time (头, then 发). So that the word decides the
// form of each character, the conversion reads the simplified hanzi that went into the target last
// (the tail: the record of what went out, output/went_out.h), those since 繁 was switched on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/deliver.h"
#include "panel/panel.h"

namespace ziziz::output {

inline constexpr const char* kTraditionalTableFile = "fanti.dat";
// On the trace line and in a message box when the table cannot be used: the mode stays off.
inline constexpr const char* kTraditionalTableUnusable = "繁体转换表缺失或损坏，已改用简体输出";
// The hanzi the tail keeps.
inline constexpr std::size_t kTailCharacters = 7;

// Turns 繁 output on or off, for the panel's check box and the tray menu's item alike, and shows the
// state on both. Turned on, it reads the table if it has none yet; when the table is missing or
// damaged the mode stays off, the trace line says so, and so does a message box (with the reason on
// a second line).
void SetTraditional(Panel& panel, bool on);
bool TraditionalOn(Panel& panel);

// For the output queue, as each step goes out:
// The text a delivery into `target` goes out as: the text itself, or in 繁 mode its conversion after
// the tail (without its last character when the delivery replaces it).
std::string ConvertedFor(Panel& panel, WindowHandle target, const std::string& text, Delivery delivery);

void RegisterTraditionalHandlers(HandlerTable& table);

}  // namespace ziziz::output
