// The boundary of the panel's window and hook procedures: nothing thrown passes it. An exception
// that left a procedure would unwind through the system's own frames, which cannot take it. What is
// caught is said the way the program says its errors: in the error box (the box log with
// ZIZIZ_BOXES=log), one box at a time, never from the hook thread.
#pragma once
#include "windows_api.h"

#include <exception>
#include <functional>
#include <string>

namespace ziziz::win32 {

// Where a caught error is said; main sets it to the panel's error box. Until then a box of its own.
void SetBoundaryErrorSink(std::function<void(const std::string&)> sink);
// Says an error caught at the boundary of the procedure `where`. A second error while the box of the
// first waits is dropped, so that a message failing again under the box does not stack boxes.
void ReportAtBoundary(const char* where, const char* what);

// Runs handle() and returns its result; when it throws, says what it threw and returns fallback(),
// the message's default handling.
template <typename Handle, typename Fallback>
LRESULT Guarded(const char* where, Handle&& handle, Fallback&& fallback) noexcept {
  try {
    return handle();
  } catch (const std::exception& error) {
    ReportAtBoundary(where, error.what());
  } catch (...) {
    ReportAtBoundary(where, "an unknown error");
  }
  try {
    return fallback();
  } catch (...) {
    return 0;
  }
}

}  // namespace ziziz::win32
