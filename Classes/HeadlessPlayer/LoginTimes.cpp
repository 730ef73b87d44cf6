/*
 * Measures where the time goes between the login's start and the main city. Start takes a baseline
 * reading and Mark appends one for each step, and every reading holds running totals rather than
 * differences. WriteTable subtracts neighbouring readings to get the stretches, and the baseline
 * from the last one to get the totals. WatchTheChannelsDelay, polled once a frame, adds the
 * channel's own delay to the waits that are reported apart from the processing.
 */
#include "Classes/HeadlessPlayer/LoginTimes.h"

#include <pthread.h>

#include <algorithm>

#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "TarnwelSDK/TarnwelAPI/TarnwelAPI.h"

namespace
{
// Whole seconds and nanoseconds become one number: 5 s and 250,000,000 ns give 5.25.
double CpuSeconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

void LoginTimes::Start()
{
    // Must run on the main thread, because the clock kept is that of the calling thread. The
    // fallback, CLOCK_THREAD_CPUTIME_ID, means whichever thread reads it, so it gives the main
    // thread's time only for readings taken there.
    if (pthread_getcpuclockid(pthread_self(), &m_MainThreadClock) != 0)
        m_MainThreadClock = CLOCK_THREAD_CPUTIME_ID;
    StartRoadWork();
    SetRoadWaitClock(&GetTimeSinceStartup);
    // Taken after the work counters have started, so that the later subtractions begin from this
    // point. Its wall time is 0, which the closing line relies on.
    m_Start = Take("the start", 0.0, 0);
}

// Reads the clocks and counters one after another, not at one instant, so sums over them can
// differ slightly.
LoginTimes::RoadMark LoginTimes::Take(const std::string& name, double wall, long frame) const
{
    RoadMark mark;
    mark.name = name;
    mark.wall = wall;
    mark.cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    mark.mainCpu = CpuSeconds(m_MainThreadClock);
    for (int i = 0; i < kKinds; ++i)
    {
        mark.work[i] = RoadWorkSeconds(static_cast<RoadWork>(i));
        mark.outsideWaits[i] = RoadWorkSecondsOutsideWaits(static_cast<RoadWork>(i));
    }
    mark.decodeElsewhere = RoadWorkDecodeSecondsElsewhere();
    mark.inWaits = RoadWaitsMainSeconds();
    mark.frame = frame;
    return mark;
}

void LoginTimes::Mark(const std::string& name, double wall, long frame)
{
    m_Marks.push_back(Take(name, wall, frame));
}

void LoginTimes::WatchTheChannelsDelay()
{
    // Turns a polled state into a begin and an end. m_DelayWait is -1 while no wait is open and
    // otherwise holds the number BeginRoadWait gave, so a delay lasting many frames is opened once
    // and closed once.
    const bool delayed = tarnwel::TarnwelAPI::defaultTarnwelAPI().isLoginDelayed();
    if (delayed && m_DelayWait < 0)
        m_DelayWait = BeginRoadWait("the channel login's delay after its banner (3 s)");
    else if (!delayed && m_DelayWait >= 0)
    {
        EndRoadWait(m_DelayWait);
        m_DelayWait = -1;
    }
}

void LoginTimes::WriteTable()
{
    if (m_Marks.empty())
        return;
    m_Writer.Noted(
        "Main road, from the start to \"entered main city\" (each stretch ends at its step; CPU: every "
        "thread's; main: the main thread's, split into the configurations' phases, the data's decoding, the "
        "owners' fills, the scenes' and prefabs' loads, the frames' drawing, the rest of the frames and outside "
        "frames; in waits: the main thread's while a prescribed wait was open; ms):");
    m_Writer.Noted("  %-40s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %8s %6s", "stretch to", "wall", "CPU", "main",
                   "config", "decode", "fills", "scene", "draws", "frames", "outside", "in waits", "frames");
    // One line for the stretch between two readings, with seconds turned into milliseconds: wall
    // times of 1.20 and 1.75 print as 550. What the kinds of work do not explain goes to
    // "outside", held at zero, so 100 ms on the main thread against 102 ms of counted work shows 0
    // and not -2.
    auto row = [this](const char* name, const RoadMark& from, const RoadMark& to) {
        double work[kKinds];
        double inside = 0;
        for (int i = 0; i < kKinds; ++i)
        {
            work[i] = (to.work[i] - from.work[i]) * 1000.0;
            inside += work[i];
        }
        const double onMain = (to.mainCpu - from.mainCpu) * 1000.0;
        auto at = [&work](RoadWork kind) { return work[static_cast<int>(kind)]; };
        m_Writer.Noted("  %-40s %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %8.0f %6ld", name,
                       (to.wall - from.wall) * 1000.0, (to.cpu - from.cpu) * 1000.0, onMain, at(RoadWork::ConfigPhases),
                       at(RoadWork::Decode), at(RoadWork::OwnerFills), at(RoadWork::SceneLoad), at(RoadWork::Draws),
                       at(RoadWork::Frames), std::max(0.0, onMain - inside), (to.inWaits - from.inWaits) * 1000.0,
                       to.frame - from.frame);
    };
    // Each stretch starts where the one before ended, so the rows leave no gap and together cover
    // the total below.
    const RoadMark* previous = &m_Start;
    for (const RoadMark& mark : m_Marks)
    {
        row(mark.name.c_str(), *previous, mark);
        previous = &mark;
    }
    const RoadMark& last = m_Marks.back();
    row("total", m_Start, last);

    m_Writer.Noted(
        "Waits the login and the loading prescribe (ms of the game's clock, of the wall, of the main thread "
        "meanwhile, drawing their frames; times):");
    m_Writer.Noted("  %-56s %7s %7s %7s %5s", "waiting for", "clock", "wall", "main", "times");
    for (int i = 0; i < RoadWaitCount(); ++i)
    {
        const RoadWaitTotal wait = RoadWaitAt(i);
        m_Writer.Noted("  %-56s %7.0f %7.0f %7.0f %5d", wait.what, wait.clockSeconds * 1000.0,
                       wait.wallSeconds * 1000.0, wait.mainSeconds * 1000.0, wait.times);
    }
    // What the main thread did outside the waits, by kind.
    double kinds[kKinds];
    double inKinds = 0;
    for (int i = 0; i < kKinds; ++i)
    {
        // These counters leave out work done while a wait was open, so they can be set against
        // `processing`, which has the waits taken off as well.
        kinds[i] = last.outsideWaits[i] - m_Start.outsideWaits[i];
        inKinds += kinds[i];
    }
    const double onMain = last.mainCpu - m_Start.mainCpu, inWaits = last.inWaits - m_Start.inWaits;
    // With 6.0 s on the main thread, 2.5 s of it in waits, 3.5 s count as processing.
    const double processing = onMain - inWaits;
    auto kind = [&kinds](RoadWork k) { return kinds[static_cast<int>(k)]; };
    m_Writer.Noted(
        "Processing, the main thread outside those waits: %.2f s (configuration phases %.2f, data decode %.2f, "
        "owner fills %.2f, scene load %.2f, draws %.2f, the rest of the frames %.2f, outside frames %.2f); the "
        "replies' decoding on their reader %.3f s",
        processing, kind(RoadWork::ConfigPhases), kind(RoadWork::Decode), kind(RoadWork::OwnerFills),
        kind(RoadWork::SceneLoad), kind(RoadWork::Draws), kind(RoadWork::Frames), std::max(0.0, processing - inKinds),
        last.decodeElsewhere - m_Start.decodeElsewhere);
    // `last.wall` needs no subtraction, as it already counts from the start; the processor times
    // do not and are reduced by the baseline.
    m_Writer.Say(
        "Main road: in the main city %.2f s after the start, %.2f s of processor time (%.2f s on the main "
        "thread: %.2f s processing, %.2f s while the prescribed waits lasted), at frame %ld; the table is in the log",
        last.wall, last.cpu - m_Start.cpu, onMain, processing, inWaits, last.frame);
}
