#include "output/outbox.h"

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
    const StepResult result = queue_.front().step();
    if (result == StepResult::Wait) break;
    const unsigned delivery = queue_.front().delivery;
    queue_.pop_front();
    if (result == StepResult::Abandon) {
      abandoned_ = delivery;
      while (!queue_.empty() && queue_.front().delivery == delivery) queue_.pop_front();
    }
  }
  pumping_ = false;
}

}  // namespace ziziz::output
