// The panel form object: its controls, its state, the desktop it talks to, and event dispatch.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "layout/roles.h"
#include "model/events.h"
#include "model/form.h"
#include "panel/context.h"
#include "panel/outbox.h"
#include "platform/desktop.h"

namespace ziziz {

class Panel;
using Handler = std::function<void(Panel&, Control& sender, EventArgs& args)>;

// Handlers by method name ("l1MouseDown"); controls bind events to these names. Each handler also
// names the function that does its work, for the table of controls (docs/CONTROLS.md).
class HandlerTable {
 public:
  void Add(std::string name, std::string implementedBy, Handler handler);
  void Add(std::string name, Handler handler) { Add(std::move(name), "", std::move(handler)); }
  const Handler* Find(std::string_view name) const;
  // The function that implements a handler ("" when not named).
  std::string ImplementedBy(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Work done once for each panel made with this table, before any event: how the shell hands a
  // subsystem the functions of the subsystems above it that it runs (what follows a commit).
  void OnPanelMade(std::function<void(Panel&)> wire) { wiring_.push_back(std::move(wire)); }
  const std::vector<std::function<void(Panel&)>>& Wiring() const { return wiring_; }

 private:
  struct Entry {
    std::string implementedBy;
    Handler handler;
  };
  std::map<std::string, Entry, std::less<>> handlers_;
  std::vector<std::function<void(Panel&)>> wiring_;
};

class Panel {
 public:
  // The panel with these handlers (shell/handlers.h has the table of every subsystem).
  Panel(Desktop& desktop, HandlerTable handlers);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  Form form;
  Desktop& desktop;
  // The target, the text to deliver, the mode: what the subsystems share.
  Context context;
  // Key events, activations and clipboard writes for the target, in order (panel/outbox.h).
  Outbox outbox;

  // A control by its role; the view and the tests reach a control by its name through `form`.
  Control& operator[](ControlId control) { return form[control.name]; }

  // The state a subsystem keeps on this panel, made on first use and owned by the panel.
  template <class Part>
  Part& Get() {
    const std::size_t slot = SlotOf<Part>();
    if (parts_.size() <= slot) parts_.resize(slot + 1);
    if (!parts_[slot]) parts_[slot] = std::make_shared<Part>();
    return *static_cast<Part*>(parts_[slot].get());
  }

  // An event from outside (a window message, a timer tick, a dwell or scan pick, the start of the
  // process): what the control itself does with it (Control::TakeEvent), then the handler bound to
  // it, found by the control's place in the form. A PanelError stops the handler and is shown in
  // the error box, as the framework does. Returns false when the event has no handler.
  bool Fire(Control& control, EventKind event, EventArgs args = {});
  // The same by the control's name, for whoever knows the control by its name only.
  bool Fire(std::string_view control, EventKind event, EventArgs args = {});

  bool WubiMode() const { return context.WubiMode(); }
  bool EnglishMode() const { return context.EnglishMode(); }

  // Appends text to the trace line Edit3.
  void Trace(const std::string& text);

  // The window of the panel form, once the process start has created it.
  WindowHandle FormWindow() const { return formWindow_; }
  void SetFormWindow(WindowHandle window) { formWindow_ = window; }
  // The application's own window (the one minimised and restored with the panel); 0 while none.
  WindowHandle ApplicationWindow();

  // The handlers by name; a test may put a stand-in under a name to watch one handler run another.
  HandlerTable& Handlers() { return handlers_; }

 private:
  // A grid's Ctrl+Delete: the current record goes, after the user said yes.
  void GridDelete(Control& grid, EventArgs& args);

  template <class Part>
  static std::size_t SlotOf() {
    static const std::size_t slot = nextSlot_++;
    return slot;
  }
  static inline std::size_t nextSlot_ = 0;

  HandlerTable handlers_;
  // The handler of each event of each control, by the control's index: where the designer's names
  // were bound once, when the panel was made.
  std::vector<std::array<const Handler*, kEventKinds>> bound_;
  WindowHandle formWindow_ = 0;
  // Declared last: destroyed first, while the form their pointers reach is still there.
  std::vector<std::shared_ptr<void>> parts_;
};

}  // namespace ziziz
