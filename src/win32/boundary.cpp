#include "boundary.h"

#include "win_shell.h"

namespace ziziz::win32 {
namespace {

std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

bool g_reporting = false;

}  // namespace

void SetBoundaryErrorSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

void ReportAtBoundary(const char* where, const char* what) {
  if (g_reporting) return;
  g_reporting = true;
  try {
    const std::string text = std::string(what) + " (" + where + ")";
    if (Sink())
      Sink()(text);
    else
      WinFeedback().ErrorBox(text);
  } catch (...) {
    // Nothing more can be said: the message goes on without it.
  }
  g_reporting = false;
}

}  // namespace ziziz::win32
