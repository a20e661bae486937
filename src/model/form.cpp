/*
 * Builds the controls from their designs, finds them by name and passes property changes to
 * subscribers in the order they subscribed. controls_ owns each control on the heap, so the plain
 * pointers in byName_ stay valid when the vector grows.
 */
#include "model/form.h"

#include <stdexcept>
#include <utility>

namespace ziziz {

Form::Form(std::vector<ControlDesign> designs) {
  controls_.reserve(designs.size());
  for (auto& design : designs) {
    controls_.push_back(std::make_unique<Control>(*this, std::move(design)));
    // The name is read from the control because the design has been moved from. emplace keeps the
    // first entry: a later control of the same name is in controls_ only.
    byName_.emplace(controls_.back()->Name(), controls_.back().get());
  }
}

Control* Form::Find(std::string_view name) {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

const Control* Form::Find(std::string_view name) const {
  return const_cast<Form*>(this)->Find(name);
}

Control& Form::operator[](std::string_view name) {
  if (Control* control = Find(name)) return *control;
  throw std::out_of_range("no control named " + std::string(name));
}

const Control& Form::operator[](std::string_view name) const {
  return const_cast<Form&>(*this)[name];
}

const std::string* Form::HandlerFor(std::string_view control, EventKind event) const {
  const Control* found = Find(control);
  if (!found) return nullptr;
  for (const auto& binding : found->Design().events)
    if (binding.event == event) return &binding.handler;
  return nullptr;
}

void Form::Subscribe(Observer observer) { observers_.push_back(std::move(observer)); }

void Form::Notify(const Control& control, Property property) {
  for (auto& observer : observers_) observer(control, property);
}

}  // namespace ziziz
