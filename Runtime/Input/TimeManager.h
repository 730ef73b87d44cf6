// The game clock: a per-frame clock advanced once per frame from real time,
// a fixed-rate clock stepped as often as the frame clock allows, and the
// "active" clock every reader uses (the fixed one inside the fixed-step loop).
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GameCode/CallDelayed.h"

class TimeManager final : public GlobalGameManager, public TimeManagerClocks
{
public:
    static constexpr int32_t kClassID = ClassID_TimeManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<TimeManager> kTransferRedirects;
    static void RegisterClass();

    // One clock's state: times in double precision, deltas in single.
    struct ClockState
    {
        double currentTime = 0;
        double lastTime = 0;
        float deltaTime = 0;
        float smoothDeltaTime = 0;
        float smoothingWeight = 0;
        float invDeltaTime = 0;
    };

    TimeManager(MemLabelId label, ObjectCreationMode mode);
    ~TimeManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Advances the frame clock; the player loop calls it first in every frame.
    void Update();
    // True while another fixed step is due this frame (the active clock is
    // then the fixed one); false ends the loop and restores the frame clock.
    bool StepFixedTime();
    void ResetTime(bool playing = true);
    // Whatever the argument: the next advancing frame is a fixed 0.02 s.
    void SetPause(bool paused);
    void DidFinishLoadingLevel();

    // TimeManagerClocks
    double GetFixedTime() const override { return m_FixedClock.currentTime; }
    double GetFrameTime() const override { return m_DynamicClock.currentTime; }
    double GetActiveTime() const override { return m_ActiveClock.currentTime; }
    int32_t GetFrameCount() const override { return m_FrameCount; }

    double GetCurTime() const { return m_ActiveClock.currentTime; }
    float GetDeltaTime() const { return m_ActiveClock.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveClock.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveClock.invDeltaTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveClock.currentTime + m_LevelLoadOffset; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    // Real seconds since the last reset.
    double GetRealtime() const;
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    bool IsInsideFixedStep() const { return m_InsideFixedStep; }

    float GetTimeScale() const { return m_TimeScale; }
    // Logs an error and keeps the scale unless 0 <= scale <= 100.
    void SetTimeScale(float scale);
    float GetFixedDeltaTime() const { return m_FixedTimestep; }
    void SetFixedDeltaTime(float step);
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    void SetMaximumDeltaTime(float step);

    // The frame rate the display syncs to (0 without vertical sync).
    int32_t m_VSyncFrameRate = -1;

private:
    ClockState m_FixedClock;
    ClockState m_DynamicClock;
    ClockState m_ActiveClock;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFrameAfterPause = true;
    bool m_FirstFixedFrameAfterReset = true;
    int32_t m_FrameCount = 0;
    int32_t m_RenderFrameCount = 0;
    double m_ZeroTime = 0;
    double m_RealZeroTime = 0;
    double m_LevelLoadOffset = 0;
    double m_UnscaledTime = 0;
    double m_UnscaledDeltaTime = 0;
    bool m_InsideFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = 1.0f / 3.0f;
    float m_FixedTimestep = 0.02f;
};

// 1 / dt, or 1 when dt is 1e-5 or less.
float CalcInvDeltaTime(float dt);

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();
void RegisterClass_TimeManager();
