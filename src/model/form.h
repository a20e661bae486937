// The panel form as data: its controls in creation order, lookup by name, change notification.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

  // The handler name bound to an event of a control, or nullptr when the control has none.
  const std::string* HandlerFor(std::string_view control, EventKind event) const;

  // Every later change of a control property is reported to every subscriber.
  void Subscribe(Observer observer);
  void Notify(const Control& control, Property property);

 private:
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*, std::less<>> byName_;
  std::vector<Observer> observers_;
};

}  // namespace ziziz
