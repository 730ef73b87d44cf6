// The run's end: the lines that sum it up (its frames and their time, the
// files it wrote, what the Metal device was told), the data folder's files
// that did not load, and the status of a run the user ended.
#pragma once

struct PlayerRun;

// What the Metal device was told before the first frame counted (the start
// draws one frame it does not present): the run's line counts from there.
struct MetalCounts
{
    int frames = 0;
    int passes = 0;
    int draws = 0;
};

MetalCounts MetalCountsNow();

// A frame the command line asked for was not written: the last frame, the
// screenshot or the battle's.
bool Unwritten(PlayerRun& run);
// The status of a run the user ended (a signal, the window closed), or 0.
int StoppedStatus(const PlayerRun& run);
void PrintSummary(PlayerRun& run);
// One line naming every file of the data folder that failed to load; false
// when there was one.
bool ReportDataFileFailures(PlayerRun& run);
// The engine ends the process on a failed start (status 1) or a quit
// request (0); the summary and the failed files come first.
[[noreturn]] void ExitAfterSummary(PlayerRun& run, int status);
