/*
 * Keeps a short run of the latest hanzi sent to one window and passes each event on to the
 * subscribed followers. Tell first updates the record held in State, then calls the followers, so
 * a follower that reads it finds the event already counted. RecentInto reads the run's tail, and
 * MarkRecent limits how far back a marked read reaches.
 */
#include "output/went_out.h"

#include <algorithm>
#include <utility>

#include "output/deliver.h"
#include "output/state.h"
#include "text/gbk.h"

namespace ziziz::output {
namespace {

void StartAfresh(Recent& recent) {
  recent.text.clear();
  recent.sinceMark = 0;
}

// Hanzi are two bytes in GBK.
void Append(Recent& recent, std::string_view text) {
  // Mixed text keeps just the hanzi after its last other character: "头,发" leaves "发" with
  // sinceMark 1.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t width = text::CharacterWidth(text.substr(i));
    const std::string_view character = text.substr(i, width);
    if (text::IsHanzi(character)) {
      recent.text += character;
      recent.sinceMark += 1;
    } else {
      StartAfresh(recent);
    }
    i += width;
  }
  if (recent.text.size() > 2 * kRecentCharacters) recent.text.erase(0, recent.text.size() - 2 * kRecentCharacters);
  // The trim may drop characters counted since the mark: ten new hanzi are cut to eight, and so is
  // the count.
  recent.sinceMark = std::min(recent.sinceMark, recent.text.size() / 2);
}

// Keeps the recent text; true when the window is another than the one before.
bool Record(Recent& recent, const WentOut& wentOut) {
  // The other kinds leave both text and window untouched.
  if (wentOut.what != WentOut::What::Text && wentOut.what != WentOut::What::Key) return false;
  const bool another = recent.window != wentOut.window;
  if (another) {
    StartAfresh(recent);
    recent.window = wentOut.window;
  }
  if (wentOut.what == WentOut::What::Text) {
    Append(recent, wentOut.text);
  } else if (wentOut.virtualKey == key::Backspace && !wentOut.ctrl) {
    // Two bytes are one whole character, as Append stores nothing but hanzi.
    if (!recent.text.empty()) recent.text.resize(recent.text.size() - 2);
    if (recent.sinceMark > 0) recent.sinceMark -= 1;
  } else {
    StartAfresh(recent);
  }
  return another;
}

}  // namespace

void Follow(Panel& panel, Follower follower) { StateOf(panel).Followers.push_back(std::move(follower)); }

void Tell(Panel& panel, WentOut wentOut) {
  State& state = StateOf(panel);
  wentOut.anotherWindow = Record(state.RecentOut, wentOut);
  // A copy: a follower may subscribe or deliver while it is told.
  const std::vector<Follower> followers = state.Followers;
  for (const Follower& follower : followers) follower(panel, wentOut);
}

const Recent& RecentOut(Panel& panel) { return StateOf(panel).RecentOut; }

std::string_view RecentInto(Panel& panel, WindowHandle window, std::size_t characters, bool sinceMark) {
  const Recent& recent = StateOf(panel).RecentOut;
  if (recent.window != window) return {};
  std::string_view text = recent.text;
  const std::size_t n = std::min(characters, sinceMark ? recent.sinceMark : text.size() / 2);
  // Five hanzi held and three asked for: 10 - 6, so the view starts at byte 4. It points into the
  // record, so a later Tell can invalidate it.
  return text.substr(text.size() - std::min(text.size(), 2 * n));
}

// The text stays, so unmarked reads still see it.
void MarkRecent(Panel& panel) { StateOf(panel).RecentOut.sinceMark = 0; }

}  // namespace ziziz::output
