#include "panel/input_method.h"

#include <string>
#include <vector>

namespace ziziz {
namespace {

// The named input method itself, or a later edition of it ("…微软拼音输入法 2003"). The exact name wins.
const KeyboardLayout* NamedLayout(const std::vector<KeyboardLayout>& layouts) {
  const std::string name = kInputMethodName;
  const KeyboardLayout* edition = nullptr;
  for (const KeyboardLayout& layout : layouts) {
    if (layout.description == name) return &layout;
    if (!edition && layout.description.compare(0, name.size(), name) == 0) edition = &layout;
  }
  return edition;
}

}  // namespace

bool NamesInputMethod(const Control& control) {
  switch (control.GetKind()) {
    case Kind::Edit:
    case Kind::Memo:
    case Kind::ListBox:
    case Kind::DataGrid:
      return true;
    default:
      return false;
  }
}

void ControlTookFocus(Panel& panel, const Control& control) {
  InputMethodService* methods = panel.desktop.inputMethods;
  if (!methods || !NamesInputMethod(control)) return;
  const std::vector<KeyboardLayout> layouts = methods->InstalledLayouts();
  if (const KeyboardLayout* layout = NamedLayout(layouts)) methods->ActivateLayout(layout->handle);
}

}  // namespace ziziz
