// The run: its options and frames, what it prints (everything on the
// console, or with --log-file the log file and, on the console, what a
// person reads: Classes/PlayerConsole.h), the files it writes as it ends
// and its sound wait, the roads' steps (the finger, the red dots, what a
// screen shows) and the login against the channel, off without
// --channel-settings.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "Classes/HeadlessPlayer/LoginRun.h"
#include "Classes/HeadlessPlayer/PlayerLog.h"
#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/HeadlessPlayer/RunCaptures.h"
#include "Classes/HeadlessPlayer/RunSummary.h"
#include "Classes/PlayerConsole.h"

struct PlayerRun
{
    long frames = 0;
    bool verbose = false;
    std::chrono::steady_clock::time_point start;
    bool started = false;
    std::string data;
    bool recordingDevice = false;
    bool metalDevice = false;
    bool windowClosed = false;  // the window was closed before the run's end
    MetalCounts metalBefore;
    PlayerConsole consoleOnly{stdout};
    roads::RoadWriter writer{&consoleOnly};
    EngineEntries engineEntries{writer};
    RunCaptures captures{writer};
    roads::RoadSteps steps{writer, frames};
    LoginRun login{steps, writer};
};
