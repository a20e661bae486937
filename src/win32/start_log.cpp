// The start phases, timed from the process creation time the system keeps.
#include "windows_api.h"
#include "start_log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ziziz::win32 {
namespace {

// Holds the name's pointer without copying the text, so callers must pass strings that outlive the
// log, such as literals.
struct Phase {
  const char* name;
  double ms;
};

std::vector<Phase>& Phases() {
  static std::vector<Phase> phases;
  return phases;
}

bool Enabled() {
  // The environment is read once, on the first call; later changes to the variable have no effect.
  static const bool enabled = [] {
    const char* path = std::getenv("ZIZIZ_START_LOG");
    return path && *path;
  }();
  return enabled;
}

// Set once the log is written: the paints and look-ups after the start are not counted.
bool g_written = false;

// The clock runs only while the start is being logged.
bool Measuring() { return Enabled() && !g_written; }

double MsSinceCreation() {
  FILETIME created{}, exited{}, kernel{}, user{}, now{};
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // FILETIME counts steps of 100 ns, 10,000 to the millisecond: a difference of 1,234,500 gives
  // 123.45 ms.
  return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

}  // namespace

std::vector<Phase>& Work() {
  static std::vector<Phase> work;
  return work;
}

// Adds up the time by kind, comparing the text and not the pointer: 3 ms and 4 ms under the same
// name end as one entry of 7 ms.
void AddStartWork(const char* kind, double ms) {
  if (!Measuring()) return;
  for (Phase& entry : Work())
    if (std::string(entry.name) == kind) {
      entry.ms += ms;
      return;
    }
  Work().push_back({kind, ms});
}

double StartClockMs() {
  // Outside the measured start the result is 0, which is harmless because AddStartWork drops its
  // time then as well.
  if (!Measuring()) return 0;
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void MarkStart(const char* phase) {
  if (Enabled()) Phases().push_back({phase, MsSinceCreation()});
}

void WriteStartLog() {
  if (!Measuring()) return;
  // Ends the measuring even if the file can't be opened, so a second call returns at once.
  g_written = true;
  if (std::FILE* file = std::fopen(std::getenv("ZIZIZ_START_LOG"), "ab")) {
    // Starts at the process creation: phases at 12.0 and 20.5 ms print +12.0 and +8.5.
    double previous = 0;
    for (const Phase& phase : Phases()) {
      std::fprintf(file, "%-28s %8.1f ms  (+%.1f)\n", phase.name, phase.ms, phase.ms - previous);
      previous = phase.ms;
    }
    for (const Phase& entry : Work()) std::fprintf(file, "  of which %-19s %8.1f ms\n", entry.name, entry.ms);
    std::fprintf(file, "--\n");
    std::fclose(file);
  }
}

}  // namespace ziziz::win32
