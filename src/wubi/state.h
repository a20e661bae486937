// What Wubi entry keeps: the code typed so far.
#pragma once

#include <string>

#include "panel/panel.h"

namespace ziziz::wubi {

struct State {
  std::string WubiCode;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::wubi
