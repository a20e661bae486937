// The keyboard layouts of the in-memory desktop: those a test installs, and the one active.
#pragma once

#include <vector>

#include "platform/desktop.h"

namespace ziziz {

class MemoryInputMethods final : public InputMethodService {
 public:
  void Install(std::vector<KeyboardLayout> layouts) { layouts_ = std::move(layouts); }
  std::vector<KeyboardLayout> InstalledLayouts() override { return layouts_; }
  void ActivateLayout(std::uintptr_t layout) override { active_ = layout; }
  // The layout activated last; 0 while none was.
  std::uintptr_t Active() const { return active_; }

 private:
  std::vector<KeyboardLayout> layouts_;
  std::uintptr_t active_ = 0;
};

}  // namespace ziziz
