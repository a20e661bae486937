// The grid by mouse: clicks on the keys, hover colours, the Wubi key pictures, the reset labels.
#pragma once

#include "panel/panel.h"

namespace ziziz::grid {

// A press on a key, or a picture beside the grid (l1MouseDown): the left button enters the
// character the key shows, any other button descends a level; in English mode the key's letter.
void KeyMouseDown(Panel& panel, Control& sender, const EventArgs& args);

// The pointer over a key (l27MouseMove): that key alone is red; in Wubi mode the key picture
// shows its roots (none for the z and apostrophe keys).
void HoverKey(Panel& panel, Control& sender);

// The pointer over the pictures beside the grid: the last key hovered turns red (lit) or silver.
void ShowHoverKey(Panel& panel, bool lit);

// The reset labels (Label5MouseDown): the top level of the mode, no Wubi letters typed.
void ResetToTopLevel(Panel& panel);

// The hidden page indicators (Label1MouseDown) only leave Enter as the pending key.
void PendEnter(Panel& panel);

void RegisterMouseHandlers(HandlerTable& table);

}  // namespace ziziz::grid
