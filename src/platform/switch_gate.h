// Which presses and releases of the keyboard and the mouse the switch hook takes. A switch is a
// virtual-key code: a key's, or a mouse button's (VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2).
// A press is taken while its switch is to be taken; a release exactly when its press was taken,
// whatever is to be taken by then. So a press and its release always go the same way: no program
// gets a release without its press, or keeps a key or a button down whose release the panel took.
//
// Lock-free: the hook procedures ask on the hook's thread while the panel's thread changes what is
// to be taken.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/desktop.h"

namespace ziziz {

// A mouse button's code, not a key's.
inline bool IsMouseButtonCode(int code) {
  return code == win::VK_LBUTTON || code == win::VK_RBUTTON || code == win::VK_MBUTTON || code == win::VK_XBUTTON1 ||
         code == win::VK_XBUTTON2;
}

class SwitchGate {
 public:
  // From now on these codes are taken (codes outside 1 to 255 are ignored). Presses taken before
  // keep their releases.
  void Take(const std::vector<int>& codes) {
    std::uint64_t words[kWords] = {};
    for (int code : codes)
      if (code > 0 && code < 256) words[code / 64] |= Bit(code);
    for (int i = 0; i < kWords; ++i) take_[i] = words[i];
  }

  // A press (a key's repeat too) at nowMs (the event's time, a millisecond count that may wrap): true
  // when it is taken. `first` is false for a key's repeat of a press already taken, which tells the
  // panel nothing new. A key held down repeats within about a second of its press and then faster,
  // and a mouse button never repeats: so a press of a mouse button, or of a key last pressed or
  // repeated longer ago than that, is a new press even if no release came between (under Wine the
  // release of a key went missing after a box closed at its press). A press that is not taken
  // passes, and then its release passes too, whatever became of an earlier press's release.
  bool Press(int code, std::uint32_t nowMs, bool& first) {
    first = false;
    if (!Valid(code)) return false;
    if (!(take_[code / 64].load() & Bit(code))) {
      down_[code / 64].fetch_and(~Bit(code));
      return false;
    }
    const bool wasDown = (down_[code / 64].fetch_or(Bit(code)) & Bit(code)) != 0;
    const std::uint32_t last = last_[code].exchange(nowMs);
    first = !wasDown || IsMouseButtonCode(code) || static_cast<std::uint32_t>(nowMs - last) > kLongestRepeatGapMs;
    return true;
  }

  // A release: true when its press was taken, and then it is taken too.
  bool Release(int code) { return Valid(code) && (down_[code / 64].fetch_and(~Bit(code)) & Bit(code)) != 0; }

  // Some key (mouse: some button) is to be taken, or a press of one taken waits for its release.
  bool Wanted(bool mouse) const {
    for (int i = 0; i < kWords; ++i)
      if ((take_[i].load() | down_[i].load()) & (i == 0 ? (mouse ? kButtons : ~kButtons) : (mouse ? 0 : ~0ull)))
        return true;
    return false;
  }

 private:
  static constexpr int kWords = 4;
  // Longer than a key's first repeat waits at the slowest keyboard setting (about 1 s).
  static constexpr std::uint32_t kLongestRepeatGapMs = 1200;
  // The mouse buttons' codes (1, 2, 4, 5, 6) in the first word.
  static constexpr std::uint64_t kButtons = 0x76;
  static bool Valid(int code) { return code > 0 && code < 256; }
  static std::uint64_t Bit(int code) { return std::uint64_t{1} << (code % 64); }

  std::atomic<std::uint64_t> take_[kWords] = {};
  std::atomic<std::uint64_t> down_[kWords] = {};
  std::atomic<std::uint32_t> last_[256] = {};  // each code's last press or repeat taken
};

}  // namespace ziziz
