// Which panels have no window of their own: the keys of a key board. A panel that holds nothing but
// panels, each without controls and without a border of its own, paints those keys itself. They lie
// on it in creation order, as their windows would, and a board of 27 keys is one window, not 28
// (every window costs its creation and its own paint when the panel first shows).
#pragma once
#include "model/form.h"

namespace ziziz::win32 {

inline bool IsBareLeafPanel(const Form& form, const Control& control) {
  if (control.GetKind() != Kind::Panel || control.Design().border != Border::None) return false;
  for (const auto& other : form.Controls())
    if (other->Design().parent == control.Name()) return false;
  return true;
}

inline bool IsBoardKey(const Form& form, const Control& control) {
  if (!IsBareLeafPanel(form, control)) return false;
  const Control* board = form.Find(control.Design().parent);
  if (!board || board->GetKind() != Kind::Panel) return false;
  for (const auto& other : form.Controls())
    if (other->Design().parent == board->Name() && !IsBareLeafPanel(form, *other)) return false;
  return true;
}

}  // namespace ziziz::win32
