// The panel form object: its controls, its state, the desktop it talks to, and event dispatch by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "model/form.h"
#include "output/outbox.h"
#include "platform/desktop.h"
#include "shell/panel_state.h"

namespace ziziz {

namespace library {
struct PhraseLibrary;
}

enum class MouseButton { Left, Right, Middle };

// Shift state bits of mouse and key events.
namespace shift {
inline constexpr unsigned Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32, Double = 64;
}

// The parameters of one event; which ones are meaningful depends on the event kind.
struct EventArgs {
  MouseButton button = MouseButton::Left;  // MouseDown
  unsigned shift = 0;                      // MouseDown, MouseMove, KeyDown
  int x = 0, y = 0;                        // in the sender's client coordinates
  char* key = nullptr;                     // KeyPress: the typed character; 0 swallows it, 8 is Backspace
  int* virtualKey = nullptr;               // KeyDown
  bool* accept = nullptr;                  // FilterRecord
  int column = 0;                          // CellClick, TitleClick
};

class Panel;
using Handler = std::function<void(Panel&, Control& sender, EventArgs& args)>;

// Handlers by method name ("l1MouseDown"); controls bind events to these names.
class HandlerTable {
 public:
  void Add(std::string name, Handler handler);
  const Handler* Find(std::string_view name) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// Fills the table with the handlers of every subsystem.
void RegisterHandlers(HandlerTable& table);

class Panel {
 public:
  explicit Panel(Desktop& desktop);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  Form form;
  PanelState state;
  Desktop& desktop;
  // The phrase table and its two queries, open from the process start on; null before.
  std::unique_ptr<library::PhraseLibrary> phrases;
  // Key events, activations and clipboard writes for the target, in order (output/outbox.h).
  output::Outbox outbox;

  Control& operator[](std::string_view name) { return form[name]; }

  // An event from outside (a window message, a timer tick, the start of the process): runs
  // the handler bound to it. A PanelError stops the handler and is shown in the error box,
  // as the framework does. Returns false when the event has no handler.
  bool Fire(std::string_view control, EventKind event, EventArgs args = {});

  // Runs a control's bound action from inside a handler (one handler invoking another
  // control's click or key action). Errors propagate to the outer handler. A control
  // whose handler has not been built yet does nothing.
  void Run(std::string_view control, EventKind event, EventArgs args = {});
  void Click(std::string_view control) { Run(control, EventKind::Click); }
  void KeyPress(std::string_view control, char& key);

  // The grid mode: Wubi while Panel15 shows "拼音"; English while RadioButton2 is checked.
  bool WubiMode();
  bool EnglishMode();

  // Appends text to the trace line Edit3.
  void Trace(const std::string& text);

  // The window of the panel form, once the process start has created it.
  WindowHandle FormWindow() const { return formWindow_; }
  void SetFormWindow(WindowHandle window) { formWindow_ = window; }

  // The handlers by name; a test may put a stand-in under a name to watch one handler run another.
  HandlerTable& Handlers() { return handlers_; }

 private:
  const Handler* HandlerOf(std::string_view control, EventKind event, Control*& sender);

  HandlerTable handlers_;
  WindowHandle formWindow_ = 0;
};

}  // namespace ziziz
