// What the output queue's steps share: how long a step has waited, the trace line said once, and
// key events sent in one step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/outbox.h"
#include "panel/panel.h"

namespace ziziz::output {

// How long a queued step has waited for something, counted from the first time it had to.
class WaitClock {
 public:
  // True once the step has waited `limitMs` or longer.
  bool Over(Panel& panel, std::int64_t limitMs) {
    const std::int64_t now = panel.desktop.app.NowMs();
    if (since_ < 0) since_ = now;
    return now - since_ >= limitMs;
  }

 private:
  std::int64_t since_ = -1;
};

// Appends the message to the trace line unless the line ends with it already: once for a run of the
// same failure.
void TraceOnce(Panel& panel, const std::string& message);

// The tag of the queue's clipboard writes (Outbox::Waiting counts them).
inline constexpr int kClipboardWriteTag = 1;

// One key event of a step: a press carries the extended-key bit, and so does the release, so that
// the system lets go of the very key it pressed.
struct KeyEvent {
  std::uint8_t virtualKey = 0;
  std::uint8_t scanCode = 0;
  bool down = true;
};
// Sends the events now, in order, keeping the queue's record of the keys held down. False when the
// system refused one: the events after it are not sent, and the trace line says so.
bool SendKeyEvents(Panel& panel, const std::vector<KeyEvent>& events);

}  // namespace ziziz::output
