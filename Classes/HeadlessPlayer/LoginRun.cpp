/*
 * Drives a login run frame by frame, from the login through the loading to the roads in the main
 * city, and decides when the run may end. ReadInput picks the roads, MakeTheRoads builds them, and
 * Start sets the clock that the milestones are timed by. After that Step moves the finger and the
 * roads each frame, while LoginStep and EntryStep record what the game reports. Over reads the
 * flags and frame numbers these leave behind, and KeepFrames may hold the end back until the last
 * frame is stored.
 */
#include "Classes/HeadlessPlayer/LoginRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Classes/HeadlessPlayer/Roads/RoadSteps.h"
#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"

namespace
{
// A road's limit, in the login's: the arena's battle alone plays about
// 3,900 frames.
constexpr long kRoadFrameFactor = 4;
}  // namespace

// Each line is kept as login input, and some also have a meaning here. Roads marked `beside` pile
// up, while of the other roads the last one named wins. An input without an account gives false,
// even though the roads and the seed have been taken by then.
bool LoginRun::ReadInput(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    char line[4096];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        std::string text(line);
        // Both line-end characters go, so "account=x\r\n" and "account=x\n" both become
        // "account=x" and FindRoad compares bare text.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
        // A line that names a road is not looked at for a seed. The seed's number starts after the
        // 12 characters of "battle-seed=", so "battle-seed=42" sets 42.
        if (const roads::RoadEntry* road = roads::FindRoad(text); road != nullptr && road->beside)
            m_BesideEntries.push_back(road);
        else if (road != nullptr)
            m_Tabled = road;
        else if (text.rfind("battle-seed=", 0) == 0)
            m_Steps.SetBattleSeed(std::strtoull(text.c_str() + 12, nullptr, 10));
    }
    std::fclose(file);
    m_Steps.SetLoginInput(std::move(lines));
    return !m_Steps.LoginInput("account").empty();
}

// The roads are made once they can take what the whole input gives them.
void LoginRun::MakeTheRoads()
{
    // Step uses m_Login without a null check, so this must have run before the first Step.
    m_Login = std::make_unique<roads::LoginRoad>(m_Steps);
    if (m_Tabled != nullptr)
    {
        // m_Road and WALKING are set together; that is why WalkTheTabledRoad may use m_Road after
        // looking only at m_RoadStep.
        m_Road = m_Tabled->make(m_Steps);
        m_RoadStep = RoadStep::WALKING;
    }
    for (const roads::RoadEntry* road : m_BesideEntries)
        m_Beside.push_back(road->make(m_Steps));
    if (!m_Steps.LoginInput("rename").empty())
        m_Rename = roads::MakeRenameRoad(m_Steps);
}

void LoginRun::Start()
{
    m_On = true;
    m_Start = std::chrono::steady_clock::now();
    m_Times.Start();
}

double LoginRun::WallSeconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
}

roads::RoadFrame LoginRun::Frame(double now) const
{
    return {m_Steps.Frame(), now, m_FramesAtEntry};
}

void LoginRun::LoginStep(const char* milestone)
{
    m_Times.Mark(std::string("login: ") + milestone, WallSeconds(), m_Steps.Frame());
    const double seconds = WallSeconds();
    // Only the first "authorised" counts. A repeat would move m_FramesAtAuthorised and so stretch
    // the loading's limit.
    if (std::strcmp(milestone, "authorised") == 0 && !m_Authorised)
    {
        m_Authorised = true;
        m_FramesAtAuthorised = m_Steps.Frame();
        m_Writer.Say("Login: authorised (%.2f s after the start)", seconds);
    }
    else
        m_Writer.Say("Login: %s", milestone);
}

void LoginRun::EntryStep(const char* milestone)
{
    // Worked out before m_Entered changes, since the table at the end must be written on this one
    // call only.
    const bool entering = std::strcmp(milestone, "entered main city") == 0 && !m_Entered;
    // Loading marks stop at the entry, whose own mark is still taken here, so the table that
    // follows ends with it.
    if (!m_Entered)
        m_Times.Mark(std::string("loading: ") + milestone, WallSeconds(), m_Steps.Frame());
    if (entering)
    {
        m_Entered = true;
        m_FramesAtEntry = m_Steps.Frame();
    }
    else if (std::strncmp(milestone, "loading failed", 14) == 0)
        m_LoadingFailed = true;
    m_Writer.Say("Loading: %s", milestone);
    if (entering)
        m_Times.WriteTable();
}

// A road of the table, a frame of it; its end ends the road's stretch of the run.
void LoginRun::WalkTheTabledRoad(double now)
{
    if (m_RoadStep != RoadStep::WALKING)
        return;
    // A failed road counts as DONE too, but with m_TimedOut set, so Over ends the run without the
    // frames it grants after a finished road.
    switch (m_Road->Walk(Frame(now)))
    {
    case roads::RoadOutcome::WALKING:
        return;
    case roads::RoadOutcome::DONE:
        m_RoadStep = RoadStep::DONE;
        m_FramesAtRoadEnd = m_Steps.Frame();
        return;
    case roads::RoadOutcome::FAILED:
        m_RoadStep = RoadStep::DONE;
        m_TimedOut = true;
        return;
    }
}

// The roads beside the run's road and the rename, a frame each until it is done.
void LoginRun::WalkTheRoadsBeside(double now)
{
    const roads::RoadFrame frame = Frame(now);
    // A road beside that fails is dropped just like a finished one and leaves the run's result
    // alone. Its slot stays as null, so the vector does not change during the loop. The rename
    // differs: unless it is DONE, it is walked again next frame.
    for (std::unique_ptr<roads::Road>& road : m_Beside)
        if (road != nullptr && road->Walk(frame) != roads::RoadOutcome::WALKING)
            road.reset();
    if (m_Rename != nullptr && !m_Renamed)
        m_Renamed = m_Rename->Walk(frame) == roads::RoadOutcome::DONE;
}

// A frame of the finger: lifted after a tap; in the main city the roads,
// before it the road there.
void LoginRun::TapTheScreens(double now)
{
    if (m_Steps.LiftFinger(now))
        return;
    if (m_Entered)
    {
        m_Steps.NoteTheCitysRedDots();
        WalkTheTabledRoad(now);
        WalkTheRoadsBeside(now);
        return;
    }
    m_Login->Walk(Frame(now), m_Authorised);
}

// Without a headless clock the finger goes by wall seconds, and there is no pacing.
void LoginRun::Step(const HeadlessHost* clock)
{
    m_Login->HearAndRead();
    const double wall = WallSeconds();
    if (m_Login->TakesTheFinger())
        TapTheScreens(clock != nullptr ? clock->Now() : wall);
    m_Login->TypeTheAccount(m_Authorised);
    if (clock != nullptr)
        m_WallHold.Pace(clock->Now(), wall);
    m_Times.WatchTheChannelsDelay();
}

// With `since` 100 and `limit` 3600, frame 3699 still gives false and frame 3700 true. The format
// must take exactly one long.
bool LoginRun::RunOutOfFrames(long since, long limit, const char* format)
{
    if (m_Steps.Frame() - since < limit)
        return false;
    char said[512];
    std::snprintf(said, sizeof said, format, limit);
    m_Writer.Say("%s", said);
    m_TimedOut = true;
    return true;
}

bool LoginRun::Over(long runFrames)
{
    // The answer is kept once true, so the end's message and header note are not repeated.
    if (m_Over)
        return true;
    const long frame = m_Steps.Frame();
    const auto over = [&]() {
        if (m_Entered && m_RoadStep == RoadStep::DONE)
            return m_TimedOut || frame - m_FramesAtRoadEnd >= runFrames;
        if (m_Entered && m_RoadStep != RoadStep::OFF)
        {
            // The limit here is the member `frames`, not the parameter: at its default of 3600 a
            // road gets 14,400 frames from the entry.
            const std::string format =
                std::string(m_Tabled->name) + ": no result within %ld frames of the entry; the run ends\n";
            return RunOutOfFrames(m_FramesAtEntry, kRoadFrameFactor * frames, format.c_str());
        }
        if (m_Entered)
        {
            if (frame - m_FramesAtEntry == 5)
                roads::NoteTheHeader(m_Writer);
            if (frame - m_FramesAtEntry < runFrames)
                return false;
            // Without a rename, or once it is done, the run ends normally after `runFrames`; a
            // pending rename keeps it going up to `frames`.
            if (m_Rename == nullptr || m_Renamed)
                return true;
            if (!RunOutOfFrames(m_FramesAtEntry, frames,
                                "Rename: the header did not show the new name within %ld frames of the entry; the run "
                                "ends\n"))
                return false;
            roads::NoteTheHeader(m_Writer);
            return true;
        }
        if (m_LoadingFailed)
        {
            m_TimedOut = true;
            return true;
        }
        if (m_Authorised)
            return RunOutOfFrames(m_FramesAtAuthorised, frames,
                                  "Loading: not in the main city within %ld frames of the login; the run ends\n");
        return RunOutOfFrames(0, frames, "Login: not authorised within %ld frames; the run ends\n");
    };
    m_Over = over();
    return m_Over;
}

bool LoginRun::KeepFrames(bool over, HeadlessHost* clock, bool lastFrameAsked)
{
    constexpr int kMostLastFrameTurns = 5;
    if (clock == nullptr)
        return over;
    const bool lastFrame = over && lastFrameAsked;
    const bool battleFrame = m_Steps.TheBattleFrame().Keeps(m_Steps.Frame());
    clock->KeepFrames(m_Steps.Watching() || battleFrame || lastFrame);
    // A run that is over but has no stored frame yet is reported as not over, at most five times,
    // so a frame that never comes cannot hold it forever.
    if (lastFrame && clock->GetCurrentFrame(UIScreen::MainScreen()) == nullptr &&
        m_LastFrameTurns < kMostLastFrameTurns)
    {
        ++m_LastFrameTurns;
        return false;
    }
    return over;
}

void LoginRun::NoteTheWallHold() const
{
    m_Writer.Noted("Held to the wall's clock: %ld waits, %ld frames, %.2f s asleep", m_WallHold.Waits(),
                   m_WallHold.Frames(), m_WallHold.Slept());
}
