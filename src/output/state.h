// What output keeps between events: the key it strokes or holds, the latches, the text the commit
// key enters, the borrowed clipboard, and the record of what went out with those who follow it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output/deliver.h"
#include "output/went_out.h"
#include "panel/panel.h"
#include "traditional/table.h"

namespace ziziz::output {

struct State {
  // Key synthesis: the key the next stroke repeats, Shift with it, the Ctrl latch.
  int PendingVirtualKey = 0;
  std::uint8_t PendingScanCode = 0;
  int ShiftWithKey = 0;
  int CtrlLatched = 0;

  // The text the commit key (and a space at the grid's top level) enters: the one entered or made
  // ready last (output/commit.h).
  std::string ReadyText;

  // The 外部 check box: ticked (as the panel starts), what the user enters goes to the target window;
  // cleared, it stays in the panel, for keeping the phrase table and the sentence list. The box shows
  // this; it does not hold it.
  bool DeliverToTarget = true;

  // 繁 output (output/traditional.h): on or off; the table, once read.
  bool Traditional = false;
  std::shared_ptr<const traditional::Table> TraditionalTable;

  // Direct typing (output/deliver.h), and the delivery that went out last (the repeat key).
  bool DirectTyping = false;
  std::optional<Outgoing> LastDelivered;

  // The clipboard borrowed for a delivery: while `active` the panel's text is on it in place of what
  // the user had, which comes back once the target has read the paste (copy), or an empty clipboard
  // (clear: a private copy is not kept), or nothing (the clipboard held the panel's own text). The
  // sequence number right after the panel's text went on tells whether anyone wrote since.
  struct ClipboardLoan {
    bool active = false;
    std::unique_ptr<ClipboardCopy> copy;
    bool clear = false;
    std::optional<std::uint32_t> ownSequence;
    std::int64_t readSince = -1;  // since when the give-back waits for the target's read
    std::int64_t heldSince = -1;  // since when it finds the clipboard held by another program
    bool scheduled = false;       // the give-back runs in the output queue's background
  };
  ClipboardLoan Loan;

  // The record of what went out and those who follow it (output/went_out.h).
  Recent RecentOut;
  std::vector<Follower> Followers;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::output
