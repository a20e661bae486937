#include "panel/outbox.h"

#include <utility>

namespace ziziz {

void Outbox::Post(Step step, int tag) {
  if (abandoned_ == delivery_) return;
  ++posted_;
  queue_.push_back({std::move(step), delivery_, tag});
  Pump();
  TellBusy();
}

void Outbox::Background(std::function<bool()> task) {
  background_.push_back(std::move(task));
  Pump();
  TellBusy();
}

std::size_t Outbox::Waiting(int tag) const {
  std::size_t count = 0;
  for (const Entry& entry : queue_) count += entry.tag == tag ? 1 : 0;
  return count;
}

void Outbox::Pump() {
  // A step may run code that posts more (a message the desktop sends back): those wait their turn.
  if (pumping_) return;
  pumping_ = true;
  while (!queue_.empty()) {
    // Taken out while it runs: a step that throws is gone, and the queue still pumps afterwards.
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    StepResult result = StepResult::Done;
    try {
      result = entry.step();
    } catch (...) {
      pumping_ = false;
      TellBusy();
      throw;
    }
    if (result == StepResult::Wait) {
      queue_.push_front(std::move(entry));
      break;
    }
    if (result == StepResult::Abandon) {
      abandoned_ = entry.delivery;
      while (!queue_.empty() && queue_.front().delivery == entry.delivery) queue_.pop_front();
    }
  }
  // A task that is over leaves; one that posts steps or tasks while it runs sees them at the next Pump.
  for (std::size_t i = 0; i < background_.size();) {
    bool over = false;
    try {
      over = background_[i]();
    } catch (...) {
      background_.erase(background_.begin() + static_cast<std::ptrdiff_t>(i));
      pumping_ = false;
      TellBusy();
      throw;
    }
    if (over)
      background_.erase(background_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  pumping_ = false;
  TellBusy();
}

}  // namespace ziziz
