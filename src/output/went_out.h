// The record of what went out to the target, told once to those who follow it (the 繁 conversion,
// prediction and learning, the phrase refilter, the Wubi grid, the clipboard capture): the shell
// subscribes them when it makes the panel. The record also keeps the hanzi that went into the target
// lately, which both the 繁 conversion and prediction read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "output/deliver.h"
#include "panel/panel.h"

namespace ziziz::output {

// One thing that went out, or was set on its way, to a target window.
struct WentOut {
  enum class What {
    Text,               // a delivery's text went in (text, how), after its Backspace if it replaces
    Key,                // a key went down in the target (virtualKey, ctrl): not a delivery's own paste
    Committed,          // the commit (the commit key's text, text) was queued
    Pasted,             // a paste of what is on the clipboard was queued: the user's copy, or a phrase
    ClipboardAsked,     // keys that have the target use the clipboard were queued (copies: Ctrl+C)
    ClipboardAnswered,  // those keys have gone out (and a cut's copy landed, or its wait ran out)
  };
  What what = What::Text;
  WindowHandle window = 0;
  std::string text;
  Delivery how = Delivery::Follows;
  std::uint8_t virtualKey = 0;
  bool ctrl = false;
  bool copies = false;
  // The first of Text and Key into this window since another one had them.
  bool anotherWindow = false;
};

using Follower = std::function<void(Panel&, const WentOut&)>;

// Subscribes a follower; followers are told in the order they were subscribed.
void Follow(Panel& panel, Follower follower);
// Records what went out and tells every follower once.
void Tell(Panel& panel, WentOut wentOut);

// The hanzi that went into the target window lately, at most kRecentCharacters, the latest last: a
// text appends its hanzi (a character that is no hanzi starts afresh), a Backspace without Ctrl takes
// the last character off, any other key and another window start afresh.
inline constexpr std::size_t kRecentCharacters = 8;
struct Recent {
  WindowHandle window = 0;
  std::string text;
  std::size_t sinceMark = 0;  // how many of the last characters went in after the mark
};
const Recent& RecentOut(Panel& panel);
// The last `characters` hanzi that went into `window` (none when the record follows another one),
// with `sinceMark` only those after the last MarkRecent.
std::string_view RecentInto(Panel& panel, WindowHandle window, std::size_t characters, bool sinceMark);
void MarkRecent(Panel& panel);

}  // namespace ziziz::output
