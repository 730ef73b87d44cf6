// The virtual clock runs as fast as the frames are made, but not while the
// game waits for something in wall time: from the frame such a wait is
// seen until it ends, the clock runs no further ahead of the wall than it
// was then. An answer then takes as much of the game's time as of the
// wall's, the game's time-outs on its own clock last as long as they are
// meant to, and a slow server or worker costs the frames of the wall's
// seconds it takes (sixty a second), never a frame budget spun away.
#pragma once

// Whether the game may be waiting for something that runs in wall time, not
// on the virtual clock: a request to the game server queued or unanswered,
// its connection being opened, the channel SDK's requests, the platform's
// downloads, work on the runtime's pool (the connection's sends and socket,
// the tables' parsing). It errs on the side of a wait.
bool WaitingOnTheWall();

class WallHold
{
public:
    // A frame of the virtual clock at `now`, `wall` seconds into the run:
    // asleep for as long as keeps the clock's lead while a wait lasts.
    void Pace(double now, double wall);

    // For the log: the waits, their frames and the sleeps that held them.
    long Waits() const { return m_Waits; }
    long Frames() const { return m_Frames; }
    double Slept() const { return m_Slept; }

private:
    bool m_On = false;
    double m_Lead = 0;  // the virtual clock's lead on the wall: when the wait was seen, or less since
    long m_Waits = 0;
    long m_Frames = 0;
    double m_Slept = 0;
};
