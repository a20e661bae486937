#include "panel/panel.h"

#include <exception>
#include <utility>

#include "layout/layout.h"
#include "platform/errors.h"

namespace ziziz {

void HandlerTable::Add(std::string name, std::string implementedBy, Handler handler) {
  // A name added again replaces the handler it had.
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
  // A stand-in a test puts under a name later takes the same place in the table (HandlerTable::Add).
  for (const auto& control : form.Controls()) {
    auto& events = bound_.emplace_back();
    events.fill(nullptr);
    for (const Binding& binding : control->Design().events)
      events[static_cast<std::size_t>(binding.event)] = handlers_.Find(binding.handler);
  }
  for (const auto& wire : handlers_.Wiring()) wire(*this);
  outbox.OnBusy([this](bool busy) { (*this)[role::kOutboxTimer].SetEnabled(busy); });
}

Panel::~Panel() = default;

bool Panel::Fire(std::string_view control, EventKind event, EventArgs args) {
  Control* sender = form.Find(control);
  return sender && Fire(*sender, event, args);
}

bool Panel::Fire(Control& sender, EventKind event, EventArgs args) {
  const Handler* handler = bound_[sender.Index()][static_cast<std::size_t>(event)];
  // What one event sends to the target is one delivery: a failed clipboard write drops its own
  // Ctrl+V, not the keys of the next event.
  if (handler) outbox.BeginDelivery();
  try {
    // A key goes to the handler first (it may swallow it), then to the grid's own keys.
    if (event != EventKind::KeyDown) sender.TakeEvent(event, args);
    if (handler) (*handler)(*this, sender, args);
    if (event == EventKind::KeyDown) {
      sender.TakeEvent(event, args);
      GridDelete(sender, args);
    }
  } catch (const PanelError& error) {
    desktop.feedback.ErrorBox(error.what());
  }
  return handler != nullptr;
}

void Panel::GridDelete(Control& grid, EventArgs& args) {
  constexpr int kDelete = 0x2E;
  RowSource* rows = grid.Rows();
  if (grid.GetKind() != Kind::DataGrid || !rows || !args.virtualKey || *args.virtualKey != kDelete ||
      (args.shift & shift::Ctrl) == 0 || rows->CurrentRow() < 0)
    return;
  *args.virtualKey = 0;
  if (!desktop.feedback.Ask("删除这条记录？")) return;
  try {
    rows->DeleteCurrentRow();
  } catch (const std::exception& error) {
    desktop.feedback.ErrorBox(error.what());
  }
}

WindowHandle Panel::ApplicationWindow() {
  const std::string title = kApplicationTitle;
  return desktop.windows.FindWindow(kApplicationClass, &title);
}

void Panel::Trace(const std::string& text) {
  Control& trace = (*this)[role::kTraceLine];
  trace.SetText(trace.Text() + text);
}

}  // namespace ziziz
