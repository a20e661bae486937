// Where the start goes: with ZIZIZ_START_LOG set to a file name, the time of each phase of the start,
// counted from the creation of the process, is written to that file (the start-up benchmark reads it).
#pragma once

namespace ziziz::win32 {

// Notes that a phase of the start ended now; nothing unless ZIZIZ_START_LOG is set.
void MarkStart(const char* phase);
// Adds time spent in a kind of work spread over the phases (font look-ups), reported on its own line.
void AddStartWork(const char* kind, double ms);
// A clock in milliseconds for AddStartWork; 0 unless the start is being logged (no clock read after it).
double StartClockMs();
// Writes the phases noted so far.
void WriteStartLog();

}  // namespace ziziz::win32
