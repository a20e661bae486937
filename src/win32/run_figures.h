// Figures of a run for the benchmarks and the tests, written when the process ends: with
// ZIZIZ_RUN_FIGURES set, the longest stalls of the panel's thread and the hook's figures go to that
// file; with ZIZIZ_EXIT_LOG set, the way the process ended (and its exit code) is added to that file.
#pragma once
#include "windows_api.h"

#include <string>

namespace ziziz::win32 {

// A monotonic clock in milliseconds with sub-millisecond resolution.
double PreciseMs();

// The time one message took on the panel's thread, from its dispatch to its return.
void NoteDispatch(const MSG& message, double ms);
// The time of some other work on the panel's thread, under a kind of its own.
void NoteStall(const std::string& kind, double ms);
// A figure the run adds to the report (the hook's, the clipboard's), replacing an earlier one.
void SetRunFigure(const std::string& name, const std::string& value);
// Writes the report; nothing unless ZIZIZ_RUN_FIGURES is set. Once per process.
void WriteRunFigures();

// Notes how the process ends; nothing unless ZIZIZ_EXIT_LOG is set.
void NoteExit(const std::string& how, int code);

}  // namespace ziziz::win32
