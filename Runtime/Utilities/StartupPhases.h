// The player's start from the process's entry to its first frame, as named
// phases with their wall times. Marks cost a clock read; the table is printed
// only when asked for (the verbose log level of the front, e.g. the headless
// player's --verbose).
#pragma once

#include <cstdint>

// Ends the phase running so far under `name` and starts the next one. The
// first mark sets the start; marks after the first frame are ignored.
void MarkStartupPhase(const char* name);
// Ends the last phase under `name`, closes the table and prints it when
// verbose: one line per phase with its milliseconds, then the total, and
// the monotonic clock's reading at the start and at the end in nanoseconds
// (a script that started the process can take the loading before the entry
// from them).
void EndStartupPhases(const char* name);
void SetStartupPhasesVerbose(bool verbose);
bool StartupPhasesEnded();
