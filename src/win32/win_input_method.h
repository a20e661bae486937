// The keyboard layouts of the user and their input methods: GetKeyboardLayoutList and the input
// method's description (IMM); activation for the panel's thread.
#pragma once

#include "platform/desktop.h"

namespace ziziz::win32 {

class WinInputMethods final : public InputMethodService {
 public:
  std::vector<KeyboardLayout> InstalledLayouts() override;
  void ActivateLayout(std::uintptr_t layout) override;
};

}  // namespace ziziz::win32
