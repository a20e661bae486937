// What the letter boards keep: the page buffer of the lists.
#pragma once

#include <array>
#include <string>

#include "panel/panel.h"

namespace ziziz::boards {

inline constexpr int kListPageBufferSize = 104;

struct State {
  std::array<std::string, kListPageBufferSize> ListPageBuffer{};
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::boards
