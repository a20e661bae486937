// Clicks per ASCII character: letters in English mode on the grid keys, digits and ASCII
// punctuation on the silver symbol board, the space on its background, and the clicks on
// "英" and "中" that switch between English and Chinese text. Measured against a plain
// on-screen keyboard: one click per character, two with Shift.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "clicks/clicks.h"

namespace ziziz::bench {

enum class AsciiClass { Letter = 0, Digit = 1, Punctuation = 2, Space = 3 };
inline constexpr int kAsciiClassCount = 4;

// Letters, digits, the 32 punctuation marks of ASCII and the space; nullopt for the rest.
std::optional<AsciiClass> ClassifyAscii(char32_t c);

// On a plain on-screen keyboard: 2 for what needs Shift (upper case, !@#$%^&*()_+{}|:"<>?~), else 1.
int KeyboardClicks(char32_t c);

// The panel's one click for an ASCII character: a control and a button, and whether English mode
// must be on (the grid keys' letters).
struct BoardClick {
  std::string control;
  MouseButton button = MouseButton::Left;
  bool english = false;
};

// The clicks of every ASCII character, read from the started panel's own controls: the English
// captions of the grid keys, the captions of the symbol keys on Panel48, its background.
std::map<char, BoardClick> AsciiClicks(Panel& panel);

// A switch between Chinese and English by mouse: one click on "英" or "中" (a press on the panel's
// own windows leaves the target as it was).
inline constexpr int kClicksPerSwitch = 1;

struct AsciiTally {
  std::array<long long, kAsciiClassCount> count{};    // in the text
  std::array<long long, kAsciiClassCount> clicks{};   // on the panel, switches not included
  std::array<long long, kAsciiClassCount> keyboard{}; // on the yardstick keyboard
  long long switches = 0;    // to English before letters, back to Chinese before the next Chinese text
  long long mismatches = 0;  // a click that did not enter its character, or raised an error
  long long replayed = 0;

  AsciiTally& operator+=(const AsciiTally& other);
  long long Count() const;
  // Clicks per character on the panel, the mode switches charged to the letters.
  double PanelPerChar() const;
  double KeyboardPerChar() const;
};

// Enters the ASCII characters of a text through the handlers, in order, switching to English
// mode for letters and back to Chinese mode when a hanzi or Chinese punctuation mark follows
// (whose own clicks are counted by the Replayer, not here). Leaves the panel in Chinese mode at
// the top level.
class AsciiReplayer {
 public:
  explicit AsciiReplayer(PanelRig& rig);
  AsciiTally Enter(const std::string& utf8Text, const ReplayOptions& options = {});

 private:
  void Fire(const std::string& control, EventKind event, MouseButton button = MouseButton::Left);
  void SetEnglish(bool english);

  PanelRig& rig_;
  std::map<char, BoardClick> clicks_;
  long long lineIndex_ = 0;
};

struct NamedAsciiTally {
  std::string name;
  AsciiTally tally;
};

// A Markdown table per text and overall, beside the keyboard.
std::string AsciiReport(const std::vector<NamedAsciiTally>& texts);

}  // namespace ziziz::bench
