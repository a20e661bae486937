#include "win_input_method.h"

#include <imm.h>

#include "codepage.h"

namespace ziziz::win32 {

std::vector<KeyboardLayout> WinInputMethods::InstalledLayouts() {
  std::vector<KeyboardLayout> out;
  const int count = GetKeyboardLayoutList(0, nullptr);
  if (count <= 0) return out;
  std::vector<HKL> layouts(static_cast<std::size_t>(count));
  const int got = GetKeyboardLayoutList(count, layouts.data());
  for (int i = 0; i < got; ++i) {
    const HKL layout = layouts[static_cast<std::size_t>(i)];
    std::wstring description;
    if (ImmIsIME(layout)) {
      const UINT length = ImmGetDescriptionW(layout, nullptr, 0);
      if (length > 0) {
        description.assign(length + 1, L'\0');
        description.resize(ImmGetDescriptionW(layout, description.data(), length + 1));
      }
    }
    out.push_back({reinterpret_cast<std::uintptr_t>(layout), GbkFromWide(description)});
  }
  return out;
}

void WinInputMethods::ActivateLayout(std::uintptr_t layout) {
  ActivateKeyboardLayout(reinterpret_cast<HKL>(layout), 0);
}

}  // namespace ziziz::win32
