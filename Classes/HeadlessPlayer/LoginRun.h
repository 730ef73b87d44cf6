// A login run (--channel-settings): the login against the channel and the
// game server, the loading into the main city and a road there, as the
// login input's player walks them. Each step of the login prints a
// "Login: <step>" line, each milestone of the loading a "Loading:
// <milestone>" line ("game data applied" ... "entered main city"), and
// the road's times go to the log on the entry (LoginTimes.h). A login
// that has not authorised within its frames, or a loading that failed or
// has not entered the main city within as many frames of the login, ends
// the run with status 1; a road has four times as many from the entry.
// The virtual clock is held to the wall's while the game waits on a
// server or a worker (WallHold.h).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/HeadlessPlayer/LoginTimes.h"
#include "Classes/HeadlessPlayer/Roads/LoginRoad.h"
#include "Classes/HeadlessPlayer/Roads/Road.h"
#include "Classes/HeadlessPlayer/WallHold.h"

class HeadlessHost;

class LoginRun
{
public:
    LoginRun(roads::RoadSteps& steps, roads::RoadWriter& writer) : m_Steps(steps), m_Writer(writer), m_Times(writer) {}
    LoginRun(const LoginRun&) = delete;
    LoginRun& operator=(const LoginRun&) = delete;

    long frames = 3600;  // --login-frames: to authorise, and then to reach the main city

    // The login input's "key=value" lines (--login-input); false when it
    // cannot be read or names no account. The values are the caller's and
    // never printed.
    bool ReadInput(const std::string& path);
    // The roads the input asks for, made once it is read (or without one).
    void MakeTheRoads();
    // Whether the input's road plays a battle whose frame can be kept.
    bool WalksABattleRoad() const { return m_Tabled != nullptr && m_Tabled->battleFrame; }

    // The channel has started: the run's clock and the road's times count
    // from here.
    void Start();
    bool On() const { return m_On; }
    // A step of the login or a milestone of the loading, as the game tells it.
    void LoginStep(const char* milestone);
    void EntryStep(const char* milestone);

    // Each frame: what the player hears and reads, the finger on the login's
    // screens or the city's roads, the account into the login box, the
    // pacing to the wall.
    void Step(const HeadlessHost* clock);
    // Whether the run may end: `frames` counted from the entry into the main
    // city or the road's end, or the login or the loading failed or out of
    // frames; said once, then kept.
    bool Over(long frames);
    // The headless clock keeps the frames a tap or the battle's frame read,
    // and the last frame's file: a run over before its last frame was kept
    // goes on for a few frames with the store on. Whether the run is over.
    bool KeepFrames(bool over, HeadlessHost* clock, bool lastFrameAsked);
    bool TimedOut() const { return m_TimedOut; }
    // The log's line of the wall's hold.
    void NoteTheWallHold() const;

private:
    double WallSeconds() const;
    roads::RoadFrame Frame(double now) const;
    void TapTheScreens(double now);
    void WalkTheTabledRoad(double now);
    void WalkTheRoadsBeside(double now);
    // True, said once with the limit, when `limit` frames have run since
    // the frame `since`: the run ends then.
    bool RunOutOfFrames(long since, long limit, const char* format);

    roads::RoadSteps& m_Steps;
    roads::RoadWriter& m_Writer;
    LoginTimes m_Times;
    WallHold m_WallHold;
    bool m_On = false;
    std::chrono::steady_clock::time_point m_Start;  // for the authorised line's seconds only
    bool m_Authorised = false;
    long m_FramesAtAuthorised = 0;
    bool m_Entered = false;  // the loading entered the main city
    long m_FramesAtEntry = 0;
    bool m_LoadingFailed = false;
    bool m_TimedOut = false;
    bool m_Over = false;       // the run may end (Over said so once)
    int m_LastFrameTurns = 0;  // turns run on to keep the last frame

    std::unique_ptr<roads::LoginRoad> m_Login;
    // The table's road the input picked, its object, and where the run
    // stands on it; the roads beside it; the rename.
    const roads::RoadEntry* m_Tabled = nullptr;
    std::unique_ptr<roads::Road> m_Road;
    enum class RoadStep
    {
        OFF,
        WALKING,
        DONE,
    } m_RoadStep = RoadStep::OFF;
    long m_FramesAtRoadEnd = 0;
    std::vector<const roads::RoadEntry*> m_BesideEntries;
    std::vector<std::unique_ptr<roads::Road>> m_Beside;
    std::unique_ptr<roads::Road> m_Rename;
    bool m_Renamed = false;
};
