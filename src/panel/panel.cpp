#include "panel/panel.h"

#include <utility>

#include "layout/layout.h"
#include "platform/errors.h"

namespace ziziz {

void HandlerTable::Add(std::string name, std::string implementedBy, Handler handler) {
  handlers_[std::move(name)] = {std::move(implementedBy), std::move(handler)};
}

const Handler* HandlerTable::Find(std::string_view name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? nullptr : &found->second.handler;
}

std::string HandlerTable::ImplementedBy(std::string_view name) const {
  const auto found = handlers_.find(name);
  return found == handlers_.end() ? "" : found->second.implementedBy;
}

std::vector<std::string> HandlerTable::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : handlers_) names.push_back(name);
  return names;
}

Panel::Panel(Desktop& desktop_, HandlerTable handlers)
    : form(PanelLayout()), desktop(desktop_), handlers_(std::move(handlers)) {
  for (const auto& wire : handlers_.Wiring()) wire(*this);
  outbox.OnBusy([this](bool busy) { (*this)[role::kOutboxTimer].SetEnabled(busy); });
}

Panel::~Panel() = default;

const Handler* Panel::HandlerOf(std::string_view control, EventKind event, Control*& sender) {
  sender = form.Find(control);
  if (!sender) return nullptr;
  const std::string* name = form.HandlerFor(control, event);
  return name ? handlers_.Find(*name) : nullptr;
}

bool Panel::Fire(std::string_view control, EventKind event, EventArgs args) {
  Control* sender = nullptr;
  const Handler* handler = HandlerOf(control, event, sender);
  if (!handler) return false;
  // What one event sends to the target is one delivery: a failed clipboard write drops its own
  // Ctrl+V, not the keys of the next event.
  outbox.BeginDelivery();
  try {
    (*handler)(*this, *sender, args);
  } catch (const PanelError& error) {
    desktop.feedback.ErrorBox(error.what());
  }
  return true;
}

void Panel::Trace(const std::string& text) {
  Control& trace = (*this)[role::kTraceLine];
  trace.SetText(trace.Text() + text);
}

}  // namespace ziziz
