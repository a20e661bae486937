// Opening the clipboard while another program holds it: tried again a few times, a few milliseconds
// apart, before the caller is told it failed. Other programs hold it only for moments; the panel's
// 50 ms capture tick must not stall behind one that keeps it.
#pragma once

namespace ziziz {

inline constexpr int kClipboardOpenAttempts = 5;
inline constexpr int kClipboardRetryPauseMs = 4;

// tryOpen() -> bool, pause(milliseconds); true once an attempt succeeded.
template <typename TryOpen, typename Pause>
bool OpenClipboardWithRetry(TryOpen tryOpen, Pause pause) {
  for (int attempt = 1;; ++attempt) {
    if (tryOpen()) return true;
    if (attempt == kClipboardOpenAttempts) return false;
    pause(kClipboardRetryPauseMs);
  }
}

}  // namespace ziziz
