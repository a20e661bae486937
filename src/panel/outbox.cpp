#include "panel/outbox.h"

#include <utility>

namespace ziziz::output {

void Outbox::Post(Step step) {
  if (abandoned_ == delivery_) return;
  queue_.push_back({std::move(step), delivery_});
  Pump();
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
  pumping_ = false;
}

}  // namespace ziziz::output
