/*
 * Builds the controls from their designs, owns them in creation order, finds them by name and
 * passes their property changes on to observers. The name map holds plain pointers, which stay
 * valid because each control has its own heap allocation and the form removes none. Notify walks
 * the list that Subscribe and Unsubscribe edit.
 */
#include "model/form.h"

#include <stdexcept>
#include <utility>

namespace ziziz {

Form::Form(std::vector<ControlDesign> designs) {
  controls_.reserve(designs.size());
  for (auto& design : designs) {
    // The size is read before the push, so the first design is given 0 and the next one 1.
    controls_.push_back(std::make_unique<Control>(*this, std::move(design), controls_.size()));
    // With a repeated name, emplace keeps the first control, and Find does not reach the later
    // one.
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

Form::Subscription Form::Subscribe(Observer observer) {
  observers_.push_back({nextSubscription_, nullptr, std::move(observer)});
  return nextSubscription_++;
}

Form::Subscription Form::Subscribe(const Control& control, Observer observer) {
  observers_.push_back({nextSubscription_, &control, std::move(observer)});
  return nextSubscription_++;
}

void Form::Unsubscribe(Subscription subscription) {
  // Numbers start at 1 and count up, so one already removed matches nothing.
  std::erase_if(observers_, [subscription](const Subscriber& entry) { return entry.subscription == subscription; });
}

void Form::Notify(const Control& control, Property property) {
  for (Subscriber& entry : observers_)
    if (!entry.only || entry.only == &control) entry.observer(control, property);
}

void Form::UncheckOtherRadios(const Control& checked) {
  for (const auto& control : controls_)
    if (control.get() != &checked && control->GetKind() == Kind::RadioButton &&
        control->Design().parent == checked.Design().parent)
      control->SetChecked(false);
}

}  // namespace ziziz
