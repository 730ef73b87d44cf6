// What ends a player run before its end: SIGINT (a terminal's Ctrl-C) or
// SIGTERM. Once the frames run, the signal only asks: the run ends after the
// frame it came in, says so in one line and writes no frame of its own (the
// status is 128 and the signal's number); before the first frame (the data's
// load, the engine's start) the process ends at once, with the same line
// and status, since nothing it would keep is written yet.
#pragma once

namespace runstop
{
// Installs the handlers, before anything else starts: SDL leaves a handler
// other than the default one in place, and one inherited as ignored (a
// script's background job) is replaced, since a caller that forwards the
// signal means it.
void Install();
// Where the line of a stop before the frames goes: the console's
// descriptor, once the log file took the standard output (which then gets
// it too).
void SetConsole(int descriptor);
// From now on a signal ends the run after the current frame.
void FramesRun();
// The signal that asked the run to end, or 0.
int Asked();
// "Interrupted (SIGINT)", "Terminated (SIGTERM)".
const char* Said(int signal);
}  // namespace runstop
