#include "win_input_method.h"

#include <imm.h>

#include "codepage.h"

namespace ziziz::win32 {
namespace {

// Flags of the text-service calls that the MinGW headers lack (the SDK's values).
constexpr DWORD kProfileEnabled = 0x2;          // TF_IPP_FLAG_ENABLED
constexpr DWORD kForProcess = 0x10000000;       // TF_IPPMF_FORPROCESS
constexpr LANGID kChineseSimplified = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
// How the system names an input method of that language.
constexpr const char* kChineseSimplifiedPrefix = "中文 (简体) - ";

}  // namespace

WinInputMethods::WinInputMethods() {
  // The panel's thread is a single-threaded apartment; a thread that has one already keeps it.
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comStarted_ = SUCCEEDED(started);
  if (SUCCEEDED(CoCreateInstance(CLSID_TF_InputProcessorProfiles, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_ITfInputProcessorProfiles, reinterpret_cast<void**>(&profiles_))) &&
      profiles_) {
    if (FAILED(profiles_->QueryInterface(IID_ITfInputProcessorProfileMgr, reinterpret_cast<void**>(&manager_))))
      manager_ = nullptr;
  } else {
    profiles_ = nullptr;
  }
}

WinInputMethods::~WinInputMethods() {
  if (manager_) manager_->Release();
  if (profiles_) profiles_->Release();
  if (comStarted_) CoUninitialize();
}

std::vector<KeyboardLayout> WinInputMethods::InstalledLayouts() {
  std::vector<KeyboardLayout> out;
  entries_.clear();
  const int count = GetKeyboardLayoutList(0, nullptr);
  std::vector<HKL> layouts(static_cast<std::size_t>(count > 0 ? count : 0));
  const int got = count > 0 ? GetKeyboardLayoutList(count, layouts.data()) : 0;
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
    entries_.push_back({layout, {}});
    out.push_back({entries_.size(), GbkFromWide(description)});
  }
  ListTextServices(out);
  return out;
}

void WinInputMethods::ListTextServices(std::vector<KeyboardLayout>& out) {
  if (!profiles_ || !manager_) return;
  IEnumTfInputProcessorProfiles* services = nullptr;
  if (FAILED(manager_->EnumProfiles(kChineseSimplified, &services)) || !services) return;
  TF_INPUTPROCESSORPROFILE profile{};
  ULONG fetched = 0;
  while (services->Next(1, &profile, &fetched) == S_OK && fetched == 1) {
    if (profile.dwProfileType != TF_PROFILETYPE_INPUTPROCESSOR || !(profile.dwFlags & kProfileEnabled)) continue;
    BSTR name = nullptr;
    if (FAILED(profiles_->GetLanguageProfileDescription(profile.clsid, profile.langid, profile.guidProfile, &name)) ||
        !name)
      continue;
    const std::string description = kChineseSimplifiedPrefix + GbkFromWide(name);
    SysFreeString(name);
    entries_.push_back({nullptr, profile});
    out.push_back({entries_.size(), description});
  }
  services->Release();
}

void WinInputMethods::ActivateLayout(std::uintptr_t layout) {
  if (layout == 0 || layout > entries_.size()) return;
  const Entry& entry = entries_[layout - 1];
  if (entry.layout) {
    ActivateKeyboardLayout(entry.layout, 0);
  } else if (manager_) {
    manager_->ActivateProfile(TF_PROFILETYPE_INPUTPROCESSOR, entry.service.langid, entry.service.clsid,
                              entry.service.guidProfile, nullptr, kForProcess);
  }
}

HKL WinInputMethods::LayoutOf(std::uintptr_t layout) const {
  return layout == 0 || layout > entries_.size() ? nullptr : entries_[layout - 1].layout;
}

}  // namespace ziziz::win32
