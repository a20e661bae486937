// What output keeps between events: the key it strokes or holds, the latches, the flags by which
// output and the clipboard capture keep out of each other's way, and what follows a commit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "output/deliver.h"
#include "panel/panel.h"
#include "traditional/table.h"

namespace ziziz::output {

struct State {
  // Key synthesis: the key the next stroke repeats, Shift with it, the Ctrl latch.
  int PendingVirtualKey = 0;
  std::uint8_t PendingScanCode = 0;
  int ShiftWithKey = 0;
  int CtrlLatched = 0;

  // Clipboard co-ordination: set by every handler that enters text (the capture then keeps off the
  // clipboard), a copy asked of the target, and the one clip the capture is to pass over.
  int PanelUsesClipboard = 0;
  int RemoteCopyPending = 0;
  int SkipNextCapture = 0;

  // The 外部 check box: ticked (as the panel starts), what the user enters goes to the target window;
  // cleared, it stays in the panel, for keeping the phrase table and the sentence list. The box shows
  // this; it does not hold it.
  bool DeliverToTarget = true;

  // 繁 output (output/traditional.h): on or off; the table, once read; the simplified hanzi that went
  // into TailWindow last (at most kTailCharacters, the latest last).
  bool Traditional = false;
  std::shared_ptr<const traditional::Table> TraditionalTable;
  std::string Tail;
  WindowHandle TailWindow = 0;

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

  // Work of the subsystems above output that follows its own, handed over by the shell when it
  // makes the panel (each may be unset: nothing follows then). After a commit in Wubi mode the Wubi
  // grid starts again at its first level; once the target has read a commit the phrase grids are
  // filtered on what was entered; a paste into the target ends the Wubi keys typed so far.
  void (*RestartWubiLevel)(Panel&) = nullptr;
  void (*Refilter)(Panel&) = nullptr;
  void (*ForgetWubiKeys)(Panel&) = nullptr;
  // What went into the target, as it goes (prediction and learning follow it): the paste of a
  // delivery (its simplified text, and whether it replaced the character before it), or another
  // key (text null).
  void (*WentOut)(Panel&, WindowHandle target, const std::string* text, bool replacesLast,
                  std::uint8_t virtualKey) = nullptr;
};

inline State& StateOf(Panel& panel) { return panel.Get<State>(); }

}  // namespace ziziz::output
