/*
 * Turns the system clock into game time. Update advances the dynamic clock once per frame,
 * applying the time scale and the step limits, and StepFixedTime then lets the fixed clock catch
 * up in equal steps. Whichever clock is in charge is copied to m_ActiveClock. Resets, pauses and
 * level loads only set flags that make the next Update calls skip or replace the measured step, so
 * the time they took doesn't enter game time.
 */
#include "Runtime/Input/TimeManager.h"

#include <cmath>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr float kPauseStep = 0.02f;
constexpr float kMinimumStep = 1e-5f;
constexpr float kSmoothing = 0.2f;
}  // namespace

float CalcInvDeltaTime(float dt)
{
    // Steps too small to divide by give 1: 0.02 gives 50, while a time scale of 0 gives a step of
    // 0 and so 1.
    return dt > 1e-5f ? 1.0f / dt : 1.0f;
}

void TimeManager::RegisterClass()
{
    RegisterObjectClass<TimeManager>("TimeManager", false);
}

void RegisterClass_TimeManager()
{
    RegisterInitializeClassCallback(ClassID_TimeManager, &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
}

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    m_FixedClock.deltaTime = m_FixedTimestep;
    ResetTime(IsWorldPlaying());
    SetTimeManagerClocks(this);
}

TimeManager::~TimeManager()
{
    // Another manager may have taken the slot since, and its pointer must stay.
    if (GetTimeManagerClocks() == this)
        SetTimeManagerClocks(nullptr);
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTimestep, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_FixedClock.deltaTime = m_FixedTimestep;
    m_FixedClock.invDeltaTime = 1.0f / m_FixedTimestep;
    m_FixedClock.smoothDeltaTime = m_FixedTimestep;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN step fails both comparisons; take it as the smallest.
    if (!(m_FixedTimestep >= 0.0001f))
        m_FixedTimestep = 0.0001f;
    if (m_FixedTimestep > 10.0f)
        m_FixedTimestep = 10.0f;
    if (!(m_MaximumTimestep >= m_FixedTimestep))
        m_MaximumTimestep = m_FixedTimestep;
}

double TimeManager::GetRealtime() const
{
    return GetTimeSinceStartup() - m_RealZeroTime;
}

void TimeManager::Update()
{
    const double t = GetTimeSinceStartup();
    ++m_FrameCount;
    ++m_RenderFrameCount;
    // Unscaled time ignores the scale and the limits, and it is updated before the early return so
    // that it misses no frame.
    const double unscaled = t - m_RealZeroTime;
    m_UnscaledDeltaTime = unscaled - m_UnscaledTime;
    m_UnscaledTime = unscaled;

    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }

    const double c = m_DynamicClock.currentTime;
    const float s = m_TimeScale;
    double n;
    if (m_FirstFrameAfterPause)
        n = c + double(kPauseStep * s);
    else
    {
        // m_ZeroTime was set to t - n last time, so this is the real time since then, whatever the
        // scale. The limits apply before scaling: 2 s with a maximum of 0.3 and a scale of 0.5
        // adds 0.15.
        const double e = (t - m_ZeroTime) - c;
        if (e > m_MaximumTimestep)
            n = c + double(m_MaximumTimestep * s);
        else if (e < kMinimumStep)
            n = c + double(kMinimumStep * s);
        else if (std::fabs(s - 1.0f) <= 1e-6f)
            n = t - m_ZeroTime;
        else
            n = c + double(s * float(e));
    }

    ClockState& clock = m_DynamicClock;
    clock.lastTime = c;
    clock.currentTime = n;
    clock.deltaTime = float(n - c);
    clock.invDeltaTime = CalcInvDeltaTime(clock.deltaTime);
    // The weight climbs towards 1 from 0: 0.2, 0.36, 0.488. The new step's share is therefore 1,
    // then 0.56, then 0.41, settling at 0.2, so early frames aren't held back by an old average.
    clock.smoothingWeight = clock.smoothingWeight * (1.0f - kSmoothing) + kSmoothing;
    const float share = kSmoothing / clock.smoothingWeight;
    clock.smoothDeltaTime = (1.0f - share) * clock.smoothDeltaTime + share * clock.deltaTime;
    m_ActiveClock = clock;
    m_ZeroTime = t - n;

    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        // Only the dynamic clock is cleared, after the copy to the active one. The next frame's
        // share is then 1, which drops the artificial step from the average.
        clock.smoothingWeight = 0;
    }
}

bool TimeManager::StepFixedTime()
{
    const double f = m_FixedTimestep;
    const double fixedNow = m_FixedClock.currentTime;
    // With a step of 0.02 and the dynamic clock at 0.05, calls after a reset run at 0, 0.02 and
    // 0.04, and the fourth returns false because 0.06 is too far. The first step runs without
    // advancing the clock, even if none is due. The call that returns false also puts the dynamic
    // clock back in charge.
    if (fixedNow + f > m_DynamicClock.currentTime)
    {
        if (!m_FirstFixedFrameAfterReset)
        {
            m_ActiveClock = m_DynamicClock;
            m_InsideFixedStep = false;
            return false;
        }
        m_FixedClock.lastTime = fixedNow;
    }
    else
    {
        m_FixedClock.lastTime = fixedNow;
        if (!m_FirstFixedFrameAfterReset)
            m_FixedClock.currentTime = fixedNow + f;
    }
    m_ActiveClock = m_FixedClock;
    m_InsideFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

void TimeManager::ResetTime(bool playing)
{
    m_DynamicClock = ClockState{};
    if (playing)
    {
        // The first Update after a reset leaves the clock alone, so that frame reads this step of
        // 0.02 and its inverse of 50.
        m_DynamicClock.deltaTime = kPauseStep;
        m_DynamicClock.invDeltaTime = 1.0f / kPauseStep;
    }
    m_FixedClock.currentTime = 0;
    m_FixedClock.lastTime = 0;
    m_FixedClock.deltaTime = m_FixedTimestep;
    m_FixedClock.invDeltaTime = 1.0f / m_FixedTimestep;
    m_ActiveClock = m_DynamicClock;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;
    m_ZeroTime = GetTimeSinceStartup();
    m_RealZeroTime = m_ZeroTime;
    m_LevelLoadOffset = 0;
    m_UnscaledTime = 0;
    m_UnscaledDeltaTime = 0;
    m_InsideFixedStep = false;
}

void TimeManager::SetPause(bool)
{
    // Pausing and resuming are treated alike: the next step is 0.02 times the scale, however long
    // the gap was.
    m_FirstFrameAfterPause = true;
}

void TimeManager::DidFinishLoadingLevel()
{
    // Added to the current time, this gives the time since the level loaded, 0 at this moment.
    m_LevelLoadOffset = -m_DynamicClock.currentTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

void TimeManager::SetTimeScale(float scale)
{
    // NaN fails both comparisons, so it is refused as well and the old scale stays.
    if (scale >= 0.0f && scale <= 100.0f)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

void TimeManager::SetFixedDeltaTime(float step)
{
    m_FixedTimestep = step;
    // Clamps before the division below: a step of 0 becomes 0.0001, and 20 becomes 10 and raises
    // the maximum step to at least 10.
    CheckConsistency();
    m_FixedClock.deltaTime = m_FixedTimestep;
    m_FixedClock.invDeltaTime = 1.0f / m_FixedTimestep;
}

void TimeManager::SetMaximumDeltaTime(float step)
{
    m_MaximumTimestep = step;
    CheckConsistency();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

const ObjectTransferRedirects<TimeManager> TimeManager::kTransferRedirects;
