// One frame of the engine, its frame-rate decision, presentation, frame
// statistics, and the application's pause and focus notifications. Later
// subsystems take part through PlayerLoopSteps.h.
#pragma once

#include <cstdint>

enum PlayerPause
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    kPlayerPausedApplication = 2,
};

struct FrameStats
{
    uint64_t fixedBehaviourManager;
    uint64_t fixedPhysics;
    uint64_t dynamicBehaviourManager;
    uint64_t coroutines;
    uint64_t skinMesh;
    uint64_t animation;
    uint64_t render;
    int32_t fixedUpdateCount;
};

// Called twice per frame when given to PlayerLoop.
class PlayerLoopHookEvent
{
public:
    virtual ~PlayerLoopHookEvent() = default;
    virtual void Invoke() = 0;
};

void PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent);
void PlayerUpdateTime();
float GetActualTargetFrameRate(int vSyncCount);
bool PlayerRender(bool presentNow);
void PresentAndSync();
void PresentAfterDraw(int presentMode);
void SetPlayerPause(PlayerPause pause);
PlayerPause GetPlayerPause();
void SetPlayerFocus(bool focus);
void ProcessMouseInWindow();
int GetTargetFrameRate();
void SetTargetFrameRate(int rate);
const FrameStats& GetFrameStats();
// The shell's LudraFramerateChangeCallback, installed by the shell: told the
// raw rate whenever it is set.
void SetFramerateChangeCallback(void (*callback)(int frameRate));
// The shell paces its display link from this.
int LudraGetTargetFPS();
// Forces the next pause state without the checks (quit handling).
void SetPlayerPauseState(PlayerPause pause);
