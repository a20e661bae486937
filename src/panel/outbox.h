// The output queue: every key event, activation and clipboard write the panel makes for a target
// goes through it, in order. A step runs at once when nothing waits before it; a step that has to
// wait (the target has not read the last paste yet, a foreground switch has not landed) keeps its
// place, and the steps after it wait too, until a later Pump finds it ready. Nothing here blocks.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ziziz {

enum class StepResult {
  Done,     // the step is over; the next one may run
  Wait,     // not yet: ask again at the next Pump
  Abandon,  // the step failed: the rest of its delivery is dropped
};

class Outbox {
 public:
  using Step = std::function<StepResult()>;

  // Starts a new delivery: a step that abandons drops the steps after it up to the next start,
  // those already waiting and those its delivery posts later.
  void BeginDelivery() { ++delivery_; }
  // Queues a step; runs it, and what follows, at once when nothing waits before it. A step may carry
  // a tag by which Waiting(tag) counts it while it waits.
  void Post(Step step, int tag = 0);
  // Work that waits on its own without holding up the steps (the user's clipboard copy given back):
  // it runs at every Pump, after the steps that can go, until it returns true.
  void Background(std::function<bool()> task);
  // Runs the waiting steps in order until one has to wait again or none is left.
  void Pump();
  bool Empty() const { return queue_.empty() && background_.empty(); }
  // Steps posted since the start (the figures of what a delivery costs).
  std::size_t Posted() const { return posted_; }
  std::size_t Waiting() const { return queue_.size(); }
  std::size_t Waiting(int tag) const;
  // Forgets every waiting step and background task (the panel closes).
  void Drop() {
    queue_.clear();
    background_.clear();
    TellBusy();
  }
  // Told whenever the queue turns from empty to waiting and back (the timer that pumps it runs only
  // while something waits).
  void OnBusy(std::function<void(bool)> listener) {
    onBusy_ = std::move(listener);
    TellBusy();
  }

  // The keys the queue's steps hold down now: virtual key -> the scan code it was pressed with.
  std::map<std::uint8_t, std::uint8_t>& HeldKeys() { return held_; }
  // A Ctrl+V went out after the last clipboard write: the next write waits for the target's read.
  bool PasteSent() const { return pasteSent_; }
  void SetPasteSent(bool sent) { pasteSent_ = sent; }

 private:
  struct Entry {
    Step step;
    unsigned delivery;
    int tag;
  };
  std::deque<Entry> queue_;
  std::vector<std::function<bool()>> background_;
  unsigned delivery_ = 0;
  std::optional<unsigned> abandoned_;  // the delivery whose step failed, while it is current
  void TellBusy() {
    const bool busy = !Empty();
    if (onBusy_ && busy != toldBusy_) onBusy_(busy);
    toldBusy_ = busy;
  }
  std::function<void(bool)> onBusy_;
  bool toldBusy_ = false;
  bool pumping_ = false;
  std::size_t posted_ = 0;
  std::map<std::uint8_t, std::uint8_t> held_;
  bool pasteSent_ = false;
};

}  // namespace ziziz
