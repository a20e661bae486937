#include "boards/english.h"

namespace ziziz::boards {

// The letter boards bring the English entry; until then a press in English mode enters nothing.
void EnterLetter(Panel&, Control&, const EventArgs&) {}

}  // namespace ziziz::boards
