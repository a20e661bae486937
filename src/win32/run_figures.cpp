// The run's figures: maxima per kind of message, kept on the panel's thread.
#include "run_figures.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace ziziz::win32 {
namespace {

// The message number belongs to the longest dispatch; it stays 0 for kinds that only NoteStall
// feeds.
struct Longest {
  double ms = 0;
  UINT message = 0;
  std::uint64_t count = 0;
  double total = 0;
};

// A local static is built on first use, so notes may come at any point of the start. The map also
// sorts the report by kind.
std::map<std::string, Longest>& Dispatches() {
  static std::map<std::string, Longest> longest;
  return longest;
}

std::map<std::string, std::string>& Figures() {
  static std::map<std::string, std::string> figures;
  return figures;
}

const char* KindOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return "click";
    case WM_TIMER:
      return "timer";
    case WM_PAINT:
      return "paint";
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      return "mouse move";
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return "key";
    default:
      // WM_APP is 0x8000, so 0x8001 counts as posted to the panel, while WM_USER (0x0400) counts
      // as other.
      return message >= WM_APP ? "posted to the panel" : "other";
  }
}

const char* Path(const char* variable) {
  const char* path = std::getenv(variable);
  // A variable set to an empty string counts as unset.
  return path && *path ? path : nullptr;
}

}  // namespace

double PreciseMs() {
  // The counter's frequency is fixed while the system runs, so one query is enough. At 10,000,000
  // ticks a second, 25,000 ticks give 2.5 ms.
  static const double frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1000.0 / frequency;
}

void NoteDispatch(const MSG& message, double ms) {
  Longest& longest = Dispatches()[KindOf(message.message)];
  ++longest.count;
  longest.total += ms;
  // A tie keeps the earlier message: after a 12 ms dispatch, another of 12 ms raises only the
  // count and the total.
  if (ms > longest.ms) {
    longest.ms = ms;
    longest.message = message.message;
  }
}

// Shares its map with NoteDispatch, so a kind named "paint" here would be added to the paint
// messages.
void NoteStall(const std::string& kind, double ms) {
  Longest& longest = Dispatches()[kind];
  ++longest.count;
  longest.total += ms;
  if (ms > longest.ms) longest.ms = ms;
}

void SetRunFigure(const std::string& name, const std::string& value) { Figures()[name] = value; }

void WriteRunFigures() {
  static bool written = false;
  const char* path = Path("ZIZIZ_RUN_FIGURES");
  if (!path || written) return;
  // Set before the file is opened, so a failed open uses up the one attempt too. Without a path
  // the flag stays false.
  written = true;
  // Appending keeps the reports of earlier runs; the "--" line ends each one.
  if (std::FILE* file = std::fopen(path, "ab")) {
    for (const auto& [kind, longest] : Dispatches())
      std::fprintf(file, "longest dispatch, %s: %.2f ms (message 0x%04X; %llu dispatched, mean %.2f ms)\n",
                   kind.c_str(), longest.ms, longest.message, static_cast<unsigned long long>(longest.count),
                   longest.count ? longest.total / static_cast<double>(longest.count) : 0.0);
    for (const auto& [name, value] : Figures()) std::fprintf(file, "%s: %s\n", name.c_str(), value.c_str());
    std::fprintf(file, "--\n");
    std::fclose(file);
  }
}

void NoteExit(const std::string& how, int code) {
  const char* path = Path("ZIZIZ_EXIT_LOG");
  if (!path) return;
  if (std::FILE* file = std::fopen(path, "ab")) {
    std::fprintf(file, "pid %lu: %s, exit code %d\n", GetCurrentProcessId(), how.c_str(), code);
    std::fclose(file);
  }
}

}  // namespace ziziz::win32
