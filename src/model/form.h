// The panel form as data: its controls in creation order, lookup by name, change notification.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/control.h"

namespace ziziz {

class Form {
 public:
  using Observer = std::function<void(const Control&, Property)>;

  // The designs must list the form itself first (kind Form), then its controls.
  explicit Form(std::vector<ControlDesign> designs);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Control& operator[](std::string_view name);              // throws std::out_of_range
  const Control& operator[](std::string_view name) const;  // throws std::out_of_range
  Control* Find(std::string_view name);
  const Control* Find(std::string_view name) const;
  Control& Self() { return *controls_.front(); }
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Every later change of a control property is reported to every subscriber, until it
  // unsubscribes with the number Subscribe gave it; a subscriber of one control hears of that
  // control's changes only.
  using Subscription = std::size_t;
  Subscription Subscribe(Observer observer);
  Subscription Subscribe(const Control& control, Observer observer);
  void Unsubscribe(Subscription subscription);
  void Notify(const Control& control, Property property);

  // The other radio buttons of the parent of one just checked.
  void UncheckOtherRadios(const Control& checked);

 private:
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*, std::less<>> byName_;
  struct Subscriber {
    Subscription subscription;
    const Control* only;  // nullptr: every control
    Observer observer;
  };
  std::vector<Subscriber> observers_;
  Subscription nextSubscription_ = 1;
};

}  // namespace ziziz
