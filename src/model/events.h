// The parameters of one event of a control, as the window (or a dwell, scan or menu pick) gives it.
#pragma once

#include <string>

namespace ziziz {

enum class MouseButton { Left, Right, Middle };

// Shift state bits of mouse and key events.
namespace shift {
inline constexpr unsigned Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32, Double = 64;
}

// Which ones are meaningful depends on the event kind.
struct EventArgs {
  MouseButton button = MouseButton::Left;  // MouseDown
  unsigned shift = 0;                      // MouseDown, MouseMove, KeyDown
  int x = 0, y = 0;                        // in the sender's client coordinates
  char* key = nullptr;                     // KeyPress: the typed character; 0 swallows it, 8 is Backspace
  int* virtualKey = nullptr;               // KeyDown; a grid sets it to 0 when it used the key
  bool* accept = nullptr;                  // FilterRecord
  int column = 0;                          // CellClick, TitleClick
  // The row the event is about: a grid's CellClick, the row clicked; a list's MouseDown and
  // DblClick, the item under the pointer. -1: none (below the last item).
  int row = -1;
  int page = 1;                         // a grid's KeyDown: the rows it shows whole, what Page Up/Down move
  const std::string* text = nullptr;    // an edit's Change: its new text, as the user left it
};

}  // namespace ziziz
