// The main thread's processor time on the road to the main city by kind of
// work: the game marks its spans, the player reads the totals at each step.
#pragma once

namespace LudraEngine
{
// A span reads the thread's clock at its two ends and allocates nothing, so
// the frame can afford it. Spans nest: an inner one pauses the outer's count. Counting
// is off until StartRoadWork and stays off on every other thread.
enum class RoadWork : int
{
    ConfigPhases,  // the configuration modules' phases, their deferred steps too
    Frames,        // the rest of each frame: scripts' updates, layout, drawing
    Count
};
// Turns counting on for the calling thread, the main one.
void StartRoadWork();
// Starts charging `work`; returns what to hand EndRoadWork.
int BeginRoadWork(RoadWork work);
void EndRoadWork(int previous);
// The seconds charged to `work` so far, the running span's included.
double RoadWorkSeconds(RoadWork work);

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
}  // namespace LudraEngine
