// Reading and writing the captions of the mailbox forms by window handle.
#pragma once

#include <string>

#include "platform/desktop.h"

namespace ziziz::tracking {

// Caption reads are cut at this many bytes.
inline constexpr int kCaptionLimit = 40;
inline constexpr int kPlacementCaptionLimit = 10;

// At most `limit` bytes of the caption; "" for no window without asking the platform (a
// caption read on a null handle is not reliably empty everywhere).
inline std::string ReadCaption(WindowService& windows, WindowHandle window, int limit) {
  return window ? windows.GetWindowText(window, limit + 1) : std::string();
}

// A write to no window goes nowhere.
inline void WriteCaption(WindowService& windows, WindowHandle window, const std::string& text) {
  if (window) windows.SetWindowText(window, text);
}

}  // namespace ziziz::tracking
