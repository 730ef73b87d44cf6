// Where the processor time goes on the road to the main city: code marks
// its spans by kind of work and its prescribed waits by what they wait for;
// the player reads the totals at each step of the road.
#pragma once

// A span reads the thread's clock at its two ends and allocates nothing, so
// the frame can afford it. Spans nest: an inner one pauses the outer's count.
// Counting is off until StartRoadWork; then it counts on the thread that
// started it, and of every other thread only the decoding.
enum class RoadWork : int
{
    ConfigPhases,  // the configuration modules' phases, their deferred steps too
    Decode,        // replies and data tables decoded
    OwnerFills,    // the game data and replies filled into the game's owners
    SceneLoad,     // bundles read and integrated, prefabs loaded and instantiated
    Draws,         // each frame's rendering: cameras, interface, present
    Frames,        // the rest of each frame: scripts' updates, layout
    Count
};
// Turns counting on; the calling thread is the main one.
void StartRoadWork();
// Starts charging `work`; returns what to hand EndRoadWork.
int BeginRoadWork(RoadWork work);
void EndRoadWork(int previous);
// The main thread's seconds charged to `work` so far, the running span's
// included: all of them, or only those while no wait was open.
double RoadWorkSeconds(RoadWork work);
double RoadWorkSecondsOutsideWaits(RoadWork work);
// The decoding's seconds on the other threads (the replies' reader).
double RoadWorkDecodeSecondsElsewhere();

class RoadWorkSpan
{
public:
    explicit RoadWorkSpan(RoadWork work) : previous(BeginRoadWork(work)) {}
    ~RoadWorkSpan() { EndRoadWork(previous); }
    RoadWorkSpan(const RoadWorkSpan&) = delete;
    RoadWorkSpan& operator=(const RoadWorkSpan&) = delete;

private:
    int previous;
};

// A wait the design prescribes (a least time shown, a delay, a fade), named
// by what it waits for: a literal, kept by its address. Waits are counted on
// the main thread only, may overlap, and each adds its wall time and the main
// thread's processor time meanwhile (the frames drawn while it lasts). At
// most kMostRoadWaits names; more are not counted. Returns what to hand
// EndRoadWait (negative: not counted).
constexpr int kMostRoadWaits = 16;
int BeginRoadWait(const char* what);
void EndRoadWait(int wait);
struct RoadWaitTotal
{
    const char* what = nullptr;
    double wallSeconds = 0;
    double clockSeconds = 0;  // on the clock set by SetRoadWaitClock (the game's); else 0
    double mainSeconds = 0;
    int times = 0;
};
// The clock the waits are prescribed in (the game's time since start-up,
// which a headless run's virtual clock drives apart from the wall's).
void SetRoadWaitClock(double (*secondsNow)());
// The names waited on so far in the order first begun, open ones up to now.
int RoadWaitCount();
RoadWaitTotal RoadWaitAt(int index);
// The main thread's processor time while any wait was open.
double RoadWaitsMainSeconds();
