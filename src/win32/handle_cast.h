// Conversions between HWND and the signed window handle numbers the panel logic passes around.
#pragma once
#include "windows_api.h"


#include <cstdint>

#include "platform/desktop.h"

namespace ziziz::win32 {

inline HWND ToHwnd(WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle)); }
inline WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<std::intptr_t>(window));
}

}  // namespace ziziz::win32
