// What the letter boards keep: the page buffer of the lists, and whether the lists trace what they enter.
#pragma once

#include <array>
#include <string>

#include "panel/panel.h"

namespace ziziz::boards {

inline constexpr int kListPageBufferSize = 104;

struct State {
  std::array<std::string, kListPageBufferSize> ListPageBuffer{};
  // While on, a left click on a list item and the opening of a syllable append what they enter
  // or open to the trace line. On from the start.
  bool Tracing = true;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::boards
