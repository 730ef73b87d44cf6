// The road to the main city, timed: each step of the login and milestone of
// the loading with the wall time since the start (the channel's start, as
// the authorised line counts), the processor time of the whole process
// (every thread) and of the main thread (the game's own work; the rest is
// the drawing's threads, the collector's and the network's), split by kind
// of work, and the frame it came at. On entering the city the log gets the
// table of the stretches between them, the waits the loading and the login
// prescribe with the main thread's time while they last, and what is left:
// the processing; the console gets one line of totals.
#pragma once

#include <time.h>

#include <string>
#include <vector>

#include "LudraEngine/RoadWork.h"

namespace roads
{
class RoadWriter;
}

class LoginTimes
{
public:
    explicit LoginTimes(roads::RoadWriter& writer) : m_Writer(writer) {}

    // The start, at the channel's: the road's work is counted from here on.
    void Start();
    // A step or milestone `wall` seconds after the start, at the frame.
    void Mark(const std::string& name, double wall, long frame);
    // The table in the log and the line of totals; nothing before a mark.
    void WriteTable();
    // The channel's login waits its delay after the banner: a wait of the
    // road from when the delay is set to when it runs out (or is cancelled).
    void WatchTheChannelsDelay();

private:
    static constexpr int kKinds = static_cast<int>(LudraEngine::RoadWork::Count);
    struct RoadMark
    {
        std::string name;
        double wall = 0;
        double cpu = 0;
        double mainCpu = 0;
        double work[kKinds] = {};          // the main thread's by kind
        double outsideWaits[kKinds] = {};  // of it, while no prescribed wait was open
        double decodeElsewhere = 0;        // the replies' reader's decoding
        double inWaits = 0;                // the main thread's while a wait was open
        long frame = 0;
    };
    RoadMark Take(const std::string& name, double wall, long frame) const;

    roads::RoadWriter& m_Writer;
    // The main thread's clock, read from any thread: the steps may be told
    // on other threads.
    clockid_t m_MainThreadClock = CLOCK_THREAD_CPUTIME_ID;
    RoadMark m_Start;
    std::vector<RoadMark> m_Marks;
    int m_DelayWait = -1;
};
