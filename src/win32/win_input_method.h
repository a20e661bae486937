// The keyboard layouts of the user and their input methods: the layouts of GetKeyboardLayoutList with
// their IMM input method's description, and the text services (TSF) of Chinese (Simplified), each
// described as the system names an input method, "中文 (简体) - " and the service's own name.
#pragma once

#include <msctf.h>

#include "platform/desktop.h"

namespace ziziz::win32 {

class WinInputMethods final : public InputMethodService {
 public:
  WinInputMethods();
  ~WinInputMethods() override;
  WinInputMethods(const WinInputMethods&) = delete;
  WinInputMethods& operator=(const WinInputMethods&) = delete;

  // Handles are valid until the next call: they count the entries of that listing from 1.
  std::vector<KeyboardLayout> InstalledLayouts() override;
  void ActivateLayout(std::uintptr_t layout) override;
  // The keyboard layout a handle names (null for a text service).
  HKL LayoutOf(std::uintptr_t layout) const;

 private:
  struct Entry {
    HKL layout = nullptr;  // a keyboard layout, or
    TF_INPUTPROCESSORPROFILE service{};  // a text service's profile
  };
  void ListTextServices(std::vector<KeyboardLayout>& out);

  bool comStarted_ = false;
  ITfInputProcessorProfiles* profiles_ = nullptr;
  ITfInputProcessorProfileMgr* manager_ = nullptr;
  std::vector<Entry> entries_;
};

}  // namespace ziziz::win32
