/*
 * Moves a playing clip through time, fires the events it passes and fades its blend weight.
 * UpdateAnimationState drives it: the elapsed time goes into the unwrapped time, AdvanceClipTime
 * wraps that and fires events through FireEvents, and UpdateFading then moves the weight and may
 * stop the state. Event handlers run in the middle of an update and may change time, speed or
 * clip, so the stepping code rereads this state after a handler and gives up the rest of a step
 * when told to. Init must come first, since wrapping and fading rely on the clip's range.
 */
#include "Runtime/Animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr float kEndlessTime = std::numeric_limits<float>::infinity();
// Fades this short (or shorter) finish in the next update.
constexpr float kInstantFadeSpeed = 100000.0f;

bool ClampsAtEnds(int32_t mode)
{
    return mode == kLegacyWrapOnce || mode == kLegacyWrapClampForever;
}

// Once is in both groups: it holds the end pose while it fades. ClampForever holds without fading,
// and Default fades although its time runs on past the range.
bool FadesOutAtEnd(int32_t mode)
{
    return mode == kLegacyWrapDefault || mode == kLegacyWrapOnce;
}

// NaN counts as negative.
int Sign(float value)
{
    if (value > 0.0f)
        return 1;
    return value == 0.0f ? 0 : -1;
}

// Which half-cycle of a ping-pong the time lies in; negative times round down.
int32_t HalfCycle(double t, const std::pair<float, float>& range)
{
    const double length = double(range.second) - double(range.first);
    // Written as a negation so that a NaN length is caught along with an empty or reversed range,
    // before the division.
    if (!(length > 0.0))
        return 0;
    float x = float((t - range.first) / length);
    // The cast below truncates toward zero, so negative values are first shifted down by almost
    // one: -0.25 becomes about -1.25 and gives half-cycle -1, not 0.
    if (x < 0.0f)
        x += -0.99999994f;
    // A damaged time or range lies beyond any count of cycles: it saturates.
    if (!(x > -2147483648.0f))
        return std::numeric_limits<int32_t>::min();
    // 2147483648 is one more than int32_t can hold, and casting a float outside the integer's
    // range is undefined behaviour.
    if (x >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    return int32_t(x);
}
// Far from the range a float's rounding can put a repeating mode's result
// outside it by a step of the time.
float InRange(float wrapped, const std::pair<float, float>& range)
{
    // std::clamp needs its lower bound not above the upper one; the callers have already ruled out
    // a length that is not positive.
    return std::clamp(wrapped, range.first, range.second);
}
}  // namespace

// Times already in the range come back unchanged in each mode. With range (1, 3), a loop takes 6
// to 1 + 5 - 2 * 2 = 2. Ping-pong takes 4 to r = 3, then 1 + 2 - |3 - 2| = 2, on the way back
// down.
float WrapTime(float t, const std::pair<float, float>& range, int32_t wrapMode)
{
    const float start = range.first;
    const float end = range.second;
    const float length = end - start;
    if (t >= end && ClampsAtEnds(wrapMode))
        return end;
    // The end is excluded, so a loop at exactly the end falls through and wraps to the start,
    // while ping-pong maps it to the end itself.
    if (start <= t && t < end)
        return t;
    if (t < start && ClampsAtEnds(wrapMode))
        return start;
    // An endless (or undefined) time has no place in a cycle: it starts one.
    if (wrapMode == kLegacyWrapLoop)
    {
        if (!(length > 0.0f) || !std::isfinite(t))
            return start;
        return InRange(start + (t - start) - length * std::floor((t - start) / length), range);
    }
    if (wrapMode == kLegacyWrapPingPong)
    {
        if (!(length > 0.0f) || !std::isfinite(t))
            return start;
        const float r = (t - start) - 2.0f * length * std::floor((t - start) / (2.0f * length));
        return InRange(start + length - std::fabs(r - length), range);
    }
    return t;
}

double LegacyAnimationCurrentTime()
{
    const TimeManagerClocks* clocks = GetTimeManagerClocks();
    return clocks != nullptr ? clocks->GetActiveTime() : 0.0;
}

AnimationState::~AnimationState()
{
    CleanupCurves();
}

void AnimationState::Init(const LudraStr& name, AnimationClip* clip, double now, int32_t wrapMode, bool isClone)
{
    m_Clip = clip;
    SetFlag(kIsClone, isClone);
    SetFlag(kHasEvents, false);
    if (clip != nullptr)
    {
        m_Range = clip->GetRange();
        // Membership in the clip's list is what lets DidModifyAnimationClip reach this state when
        // the clip changes or goes away.
        clip->GetStateList().push_back(m_ClipNode);
        m_Name = name;
        SetFlag(kHasEvents, clip->HasAnimationEvents());
    }
    m_BlendMode = kBlend;
    m_Weight = 0.0f;
    m_ClipTime = 0.0f;
    m_AutoFadeLength = 0.0f;
    m_EventCursor = -1;
    m_UnwrappedTime = 0.0;
    m_LastUpdateTime = now;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    // kOwnsCurves is left out on purpose of this mask: clearing it would make CleanupCurves drop
    // an owned array without freeing it.
    m_Flags &= uint16_t(~(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kAutoFadeStarted | kPendingCleanup));
    // Must follow the range, the speed and the unwrapped time, because the clip time and the end
    // time are derived from them here.
    SetWrapMode(wrapMode);
    m_UnwrappedTime = 0.0;
    m_ClipTime = WrapTime(0.0f, m_Range, m_WrapMode);
    SetEventState(kEventsSeek);
    m_DirtyMask = kRebindDirtyMask | kLayersDirtyMask;
}

// Derived from wrap mode, range and the sign of the speed, so it has to run again after a change
// to one of them. Backward play ends at the start of the range; a zero speed counts as forward.
void AnimationState::UpdateEndTime()
{
    if (FadesOutAtEnd(m_WrapMode))
        m_EndTime = m_Speed >= 0.0f ? m_Range.second : m_Range.first;
    else
        m_EndTime = m_Speed >= 0.0f ? kEndlessTime : -kEndlessTime;
}

// The unwrapped time is kept and mapped anew. At 2.5 in range (0, 2), a loop gives 0.5, ping-pong
// 1.5 and ClampForever 2.
void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_ClipTime = WrapTime(float(m_UnwrappedTime), m_Range, m_WrapMode);
    UpdateEndTime();
}

void AnimationState::SetTime(double t)
{
    m_UnwrappedTime = t;
    m_ClipTime = WrapTime(float(t), m_Range, m_WrapMode);
    // The next FireEvents looks up its cursor from the new clip time, so events jumped over do not
    // fire. Inside a handler this state also tells FireEvents that the time was set.
    SetEventState(kEventsSeek);
}

void AnimationState::SetSpeed(float speed)
{
    // A halted cursor still names the event that has fired. Restarting steps off it in the
    // direction of play, or it would fire twice; a zero speed keeps the halt.
    if (GetEventState() == kEventsHalted)
    {
        if (speed != 0.0f)
        {
            int direction = speed > 0.0f ? 1 : -1;
            // In an odd half-cycle the clip time runs against the speed, so a positive speed moves
            // the cursor from 2 to 1.
            if (m_WrapMode == kLegacyWrapPingPong && (HalfCycle(m_UnwrappedTime, m_Range) & 1) != 0)
                direction = -direction;
            SetEventState(kEventsInStep);
            m_EventCursor += direction;
        }
    }
    else if (Sign(speed) != Sign(m_Speed))
        SetEventState(kEventsSeek);
    // Stored after the sign comparison above, which needs the old speed.
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    UpdateEndTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    // Time spent disabled must not count. Enabled at 12 and updated at 12.1, the state advances by
    // 0.1, however long it was off. Enabling a running state leaves its clock alone.
    if (enabled && !GetEnabled())
        m_LastUpdateTime = LegacyAnimationCurrentTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared below, so stopping an already stopped state does not
    // request a cleanup.
    if (GetEnabled() && GetAutoCleanup())
        m_Flags |= kPendingCleanup;
    m_Flags &= uint16_t(~(kEnabled | kFading | kStopWhenFaded));
    m_UnwrappedTime = 0.0;
    m_ClipTime = WrapTime(0.0f, m_Range, m_WrapMode);
    SetEventState(kEventsSeek);
}

void AnimationState::SetWeightTarget(float target, float length, bool stopWhenFaded)
{
    // Weight change per second: from 0.25 to 1 in 0.5 seconds gives 1.5. Lengths up to a
    // millisecond use the large factor instead of a division that could be by zero.
    float speed = double(length) > 0.001 ? (target - m_Weight) / length : (target - m_Weight) * kInstantFadeSpeed;
    // A faster fade already heading for the same target goes on. Otherwise repeated calls would
    // keep slowing it, as the remaining distance shrinks while the length stays the same.
    const bool keepRunning = IsFading() && std::fabs(m_TargetWeight - target) < 0.0001f &&
                             std::fabs(m_WeightSpeed) > std::fabs(speed);
    if (keepRunning)
        speed = m_WeightSpeed;
    // With the weight already at its target the speed would be about zero and the fade would never
    // pass the target. A large speed makes it overshoot and complete, which also carries out a
    // requested stop.
    if (std::fabs(speed) <= 0.0001f)
        speed = kInstantFadeSpeed;
    m_WeightSpeed = speed;
    m_TargetWeight = target;
    m_Flags |= kFading;
    SetFlag(kStopWhenFaded, stopWhenFaded);
    // UpdateFading sets this flag again after its own call, so an explicit fade leaves the
    // automatic one free to start.
    m_Flags &= uint16_t(~kAutoFadeStarted);
}

void AnimationState::SetWeightTargetImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= uint16_t(~(kFading | kAutoFadeStarted));
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

bool AnimationState::UpdateBlendingWeight(float deltaTime, bool instant)
{
    m_Weight += m_WeightSpeed * deltaTime;
    // Reaching the target exactly is not passing it.
    const bool passed = m_WeightSpeed > 0.0f ? m_Weight > m_TargetWeight : m_Weight < m_TargetWeight;
    if (!instant && !passed)
        return false;
    // Removes the overshoot, so the weight ends exactly on the target.
    m_Weight = m_TargetWeight;
    m_Flags &= uint16_t(~(kFading | kAutoFadeStarted));
    if ((m_Flags & kStopWhenFaded) == 0)
        return false;
    // Saved before Stop rewinds the clip time, so that SetupUnstoppedState can bring back the last
    // pose.
    m_StoppedClipTime = m_ClipTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    bool stopped = false;
    if ((m_Flags & kAutoFadeStarted) == 0 && FadesOutAtEnd(m_WrapMode))
    {
        // How far play has gone beyond the point where the fade-out is due. With end 2, fade
        // length 0.5 and time 1.6, the fade is due at 1.5 and the overrun is 0.1.
        const double overrun = m_Speed >= 0.0f ? m_UnwrappedTime - (double(m_EndTime) - m_AutoFadeLength)
                                                : (double(m_EndTime) + m_AutoFadeLength) - m_UnwrappedTime;
        if (overrun > 0.0)
        {
            SetWeightTarget(0.0f, m_AutoFadeLength, true);
            m_Flags |= kAutoFadeStarted;
            // A zero fade length completes at once, however small the overrun.
            stopped = UpdateBlendingWeight(float(overrun), m_AutoFadeLength == 0.0f);
        }
    }
    // The update is called before the earlier result is combined, so it is not short-circuited.
    // After a stop kFading is clear and this is skipped.
    if (IsFading())
        stopped = UpdateBlendingWeight(deltaTime, false) || stopped;
    return stopped;
}

bool AnimationState::UpdateAnimationState(double now, Animation& component)
{
    // Subtracted in double first: large clock values narrowed to float would lose small steps.
    const float deltaTime = float(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    const float advance = m_EffectiveSpeed * deltaTime;
    // At zero speed no time passes and no events fire, but the weight below still fades by real
    // time.
    if (advance != 0.0f)
    {
        const double newTime = m_UnwrappedTime + double(advance);
        // Stored before events fire, so that a handler's SetTime or Stop overwrites it and not the
        // reverse.
        m_UnwrappedTime = newTime;
        const float oldClipTime = m_ClipTime;
        const float clipTime = AdvanceClipTime(newTime, advance, component);
        // An event handler that set the time wins.
        if (m_ClipTime == oldClipTime)
            m_ClipTime = clipTime;
    }
    return UpdateFading(deltaTime);
}

float AnimationState::AdvanceClipTime(double newTime, float advance, Animation& component)
{
    const float start = m_Range.first;
    const float end = m_Range.second;
    const float length = end - start;
    const float w = m_ClipTime + advance;
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const bool events = (m_Flags & kHasEvents) != 0;
    switch (m_WrapMode)
    {
        case kLegacyWrapDefault:
            // The equal references make an event's clip time its unwrapped time too, as this mode
            // does not wrap.
            if (events)
                FireEvents(w, forward, component, start, start, false);
            return w;
        case kLegacyWrapOnce:
        case kLegacyWrapClampForever:
        {
            const float clipTime = newTime < start ? start : newTime > end ? end : float(newTime);
            if (events)
                FireEvents(float(newTime), forward, component, start, start, false);
            return clipTime;
        }
        case kLegacyWrapLoop:
        {
            const bool inside = w < end && w >= start;
            float clipTime = w;
            if (!inside)
            {
                // Outside the range the clip time is worked out afresh from the double time, which
                // also handles steps longer than one cycle.
                const double offset = newTime - start;
                clipTime = length > 0.0f && std::isfinite(offset)
                               ? InRange(float(start + (offset - length * std::floor(offset / length))), m_Range)
                               : start;
            }
            if (!events)
                return clipTime;
            // The unwrapped time at which the current cycle began. In range (0, 2) at 5, the clip
            // time is 1 and the reference 4, so an event at 0.5 lies at 4.5.
            const double reference = newTime - (clipTime - start);
            if (inside)
                FireEvents(w, forward, component, start, reference, false);
            else if (w >= end)
            {
                // The cycle being left is finished first, measured from one length earlier. Only
                // if no handler intervened does the new cycle begin at its first event.
                if (FireEvents(end, forward, component, start, reference - length, false))
                {
                    m_EventCursor = 0;
                    SetEventState(kEventsInStep);
                    FireEvents(clipTime, forward, component, start, reference, false);
                }
            }
            else
            {
                // Backward, this is where the cycle being left began. Stepping from 0.5 to -0.5 in
                // range (0, 2) gives clip time 1.5 and a value of 0.
                const double above = newTime + (end - clipTime);
                if (FireEvents(start, forward, component, start, above, false))
                {
                    // Backward play enters the next cycle at its last event. Without events this
                    // is -1, at which FireEvents returns at once.
                    m_EventCursor = int32_t(m_Clip != nullptr ? m_Clip->GetEvents().size() : 0) - 1;
                    SetEventState(kEventsInStep);
                    FireEvents(clipTime, forward, component, start, above - length, false);
                }
            }
            return clipTime;
        }
        case kLegacyWrapPingPong:
        {
            const float clipTime = WrapTime(float(newTime), m_Range, m_WrapMode);
            if (events)
                FirePingPongEvents(newTime, advance, clipTime, component);
            return clipTime;
        }
        default:
            ErrorString("Unknown wrapMode");
            return w;
    }
}

void AnimationState::FirePingPongEvents(double newTime, float advance, float clipTime, Animation& component)
{
    const float start = m_Range.first;
    const float end = m_Range.second;
    const bool forward = m_EffectiveSpeed >= 0.0f;
    // The unwrapped time already holds the new value, so the old one is recovered by taking the
    // advance off. Even half-cycles run from start to end, odd ones back.
    const int32_t before = HalfCycle(newTime - advance, m_Range);
    const int32_t after = HalfCycle(newTime, m_Range);
    const bool odd = (after & 1) != 0;
    if (before == after)
    {
        FireEvents(clipTime, forward != odd, component, start, newTime - (clipTime - start), false);
        return;
    }
    // This refers into the clip, so after a handler has run it is used only while m_Clip is still
    // set.
    const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
    if (forward != odd)
    {
        // Turned at the start.
        const double reference = forward ? newTime - (clipTime - start) : newTime + (clipTime - start);
        if (FireEvents(start, false, component, start, reference, forward) && m_Clip != nullptr)
        {
            // An event exactly at the start was fired on the way down, so the way up begins after
            // it.
            m_EventCursor = !events.empty() && events.front().time == start ? 1 : 0;
            SetEventState(kEventsInStep);
            FireEvents(clipTime, true, component, end, reference, !forward);
        }
        return;
    }
    // The unwrapped time of the turn: going from 1.5 to 2.5 in range (0, 2) gives clip time 1.5
    // and a turn at 2.
    const double reference = forward ? newTime - (end - clipTime) : newTime + (end - clipTime);
    if (FireEvents(end, true, component, end, reference, !forward) && m_Clip != nullptr)
    {
        const int32_t count = int32_t(events.size());
        // An event exactly at the end has just fired and is passed over. If it is the sole event
        // the cursor becomes -1 and nothing more fires.
        m_EventCursor = count > 0 && events.back().time == end ? count - 2 : count - 1;
        SetEventState(kEventsInStep);
        FireEvents(clipTime, false, component, start, reference, forward);
    }
}

// Relies on events sorted by rising time. An event exactly at the clip time counts as ahead: with
// events at 0.2 and 0.8 and clip time 0.5, forward finds 1 and backward 0. The clip must not be
// null.
void AnimationState::SeekEventCursor(bool forward)
{
    const std::vector<AnimationEvent>& events = m_Clip->GetEvents();
    const int32_t count = int32_t(events.size());
    int32_t found = -1;
    if (forward)
    {
        for (int32_t i = 0; i < count && found < 0; ++i)
            if (events[size_t(i)].time >= m_ClipTime)
                found = i;
    }
    else
    {
        for (int32_t i = count - 1; i >= 0 && found < 0; --i)
            if (events[size_t(i)].time <= m_ClipTime)
                found = i;
    }
    if (found < 0)
    {
        SetEventState(kEventsNoneAhead);
        return;
    }
    m_EventCursor = found;
    SetEventState(kEventsInStep);
}

// Returns false when a handler changed the time, direction or halt state, which tells the caller
// to drop the rest of its step. Reaching now or running out of events returns true.
bool AnimationState::FireEvents(float now, bool forward, Animation& component, float refClipTime,
                                double refUnwrappedTime, bool mirrored)
{
    if (m_Clip == nullptr)
        return true;
    if (GetEventState() == kEventsSeek)
        SeekEventCursor(forward);
    if (m_EventCursor < 0)
        return true;
    const int entrySign = Sign(m_EffectiveSpeed);
    const float entryClipTime = m_ClipTime;
    // Clip and size are read again on each pass, since a handler may detach the clip or change its
    // events.
    while (m_Clip != nullptr && m_EventCursor < int32_t(m_Clip->GetEvents().size()))
    {
        AnimationEvent& event = m_Clip->GetEvents()[size_t(m_EventCursor)];
        // Copied because the time is needed after the handler, when the reference may no longer be
        // valid.
        const float eventTime = event.time;
        if (forward ? eventTime > now : eventTime < now)
            return true;
        FireEvent(event, component, this, nullptr, nullptr);
        // The seek above has already been settled, so this state can only come from the handler.
        if (GetEventState() == kEventsSeek)
        {
            // SetTime, Stop or a reversed speed: a handler that moved the
            // time keeps it; one that only turned or halted the state leaves
            // it on this event.
            if (Sign(m_EffectiveSpeed) == entrySign || m_ClipTime != entryClipTime)
                return false;
            // Maps the event back to unwrapped time. With references 0 and 4, an event at 0.5 lies
            // at 4.5, or at 3.5 when mirrored.
            const double offset = double(eventTime) - refClipTime;
            m_UnwrappedTime = refUnwrappedTime + (mirrored ? -offset : offset);
            m_ClipTime = eventTime;
            // After a reversal the cursor steps back past the fired event; on a halt it stays
            // there until SetSpeed moves it off.
            if (m_EffectiveSpeed != 0.0f)
            {
                m_EventCursor += forward ? -1 : 1;
                SetEventState(kEventsInStep);
            }
            else
                SetEventState(kEventsHalted);
            return false;
        }
        m_EventCursor += forward ? 1 : -1;
        if (m_EventCursor < 0)
            return true;
    }
    return true;
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    // Adding a transform again replaces its recursive setting.
    m_MixTransforms[transform.GetInstanceID()] = recursive;
    m_DirtyMask |= kRebindDirtyMask;
}

bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    if (m_MixTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixTransforms)
    {
        if (!recursive)
        {
            if (transform.GetInstanceID() == instanceID)
                return true;
            continue;
        }
        // An identifier that no longer resolves to a transform matches nothing, yet it still keeps
        // the set from being empty and so from mixing everything.
        Object* ancestor = Object::IDToPointer(instanceID);
        if (ancestor != nullptr && ancestor->IsDerivedFrom(ClassID_Transform) &&
            IsChildOrSameTransform(transform, static_cast<Transform&>(*ancestor)))
            return true;
    }
    return false;
}

void AnimationState::AllocateCurves(size_t count)
{
    // Releases the old array first. A count of zero then leaves a null pointer and no ownership.
    CleanupCurves();
    if (count == 0)
        return;
    m_Curves = static_cast<void**>(
        malloc_internal(count * sizeof(void*), alignof(void*), kMemAnimation, 0, __FILE__, __LINE__));
    for (size_t i = 0; i < count; ++i)
        m_Curves[i] = nullptr;
    m_Flags |= kOwnsCurves;
}

void AnimationState::CleanupCurves()
{
    // Borrowed arrays are only forgotten here; freeing one would pull it from under the state that
    // owns it.
    if ((m_Flags & kOwnsCurves) != 0 && m_Curves != nullptr)
        free_alloc_internal(m_Curves, kMemAnimation);
    m_Curves = nullptr;
    m_Flags &= uint16_t(~kOwnsCurves);
}

void AnimationState::SetClonedCurves(const AnimationState& source)
{
    CleanupCurves();
    // Shared, not copied: kOwnsCurves stays clear, so the source must keep its array for as long
    // as this state uses it.
    m_Curves = source.m_Curves;
}

// Must be paired with CleanupUnstoppedState, whose second swap puts the rewound clip time back.
// Calling it twice in a row would lose the saved weight.
void AnimationState::SetupUnstoppedState()
{
    std::swap(m_ClipTime, m_StoppedClipTime);
    m_SavedWeight = m_Weight;
    // Just above the threshold sampling uses.
    m_Weight = 0.0001001f;
    m_Flags |= kEnabled;
}

void AnimationState::CleanupUnstoppedState()
{
    std::swap(m_ClipTime, m_StoppedClipTime);
    m_Weight = m_SavedWeight;
    m_Flags &= uint16_t(~kEnabled);
}

void AnimationState::RefreshFromClip()
{
    m_Range = m_Clip->GetRange();
    SetFlag(kHasEvents, m_Clip->HasAnimationEvents());
    // The end the automatic fade-out is measured from moves with the range;
    // an old end would fade a lengthened clip out early.
    UpdateEndTime();
    m_DirtyMask |= kRebindDirtyMask;
}

void AnimationState::DidModifyAnimationClip(AnimationClip* clip, List<ListNode<AnimationState>>& states)
{
    for (ListNode<AnimationState>& node : states)
    {
        AnimationState& state = *node;
        if (clip != nullptr)
        {
            state.RefreshFromClip();
            continue;
        }
        state.m_Clip = nullptr;
        state.SetFlag(kHasEvents, false);
        state.m_DirtyMask |= kRebindDirtyMask;
    }
    // Cleared after the loop, since unlinking nodes during it would disturb the iteration.
    if (clip == nullptr)
        states.clear();
}

void AnimationState::InitializeClass()
{
    // Until this is installed, states do not hear of changed ranges or events, nor of clips going
    // away.
    AnimationClip::SetDidModifyClipCallback(&DidModifyAnimationClip);
}

void AnimationState::CleanupClass()
{
    AnimationClip::SetDidModifyClipCallback(nullptr);
}
