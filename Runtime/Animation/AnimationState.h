// One playable entry of a legacy animation component: a named clip with a
// running time, speed, wrap mode, a blend weight that fades over time, a
// layer and a blend mode. It fires the clip's events as its time passes them.
//
// The unwrapped time runs freely (double); the clip time is where curves are
// sampled, wrapped into the clip's range by the wrap mode. The event cursor
// names the next event to test in the direction of play; the event state says
// whether the cursor is in step (0), must be sought again from the clip time
// (1), found nothing ahead (2) or is halted on an event by a zero speed (3).
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TrackedReferenceBase.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/LudraStr.h"

class Animation;
class AnimationClip;
class Transform;

// Wrap modes as clips and states number them.
enum LegacyWrapMode : int32_t
{
    kLegacyWrapDefault = 0,
    kLegacyWrapOnce = 1,
    kLegacyWrapLoop = 2,
    kLegacyWrapPingPong = 4,
    kLegacyWrapClampForever = 8,
};

// The time inside (start, end) that t maps to under the wrap mode, in single
// precision; default and unknown modes leave t as it is.
float WrapTime(float t, const std::pair<float, float>& range, int32_t wrapMode);

// The time-manager time legacy animation runs on: the fixed clock inside a
// fixed step, else the frame clock; 0 without a time manager.
double LegacyAnimationCurrentTime();

class AnimationState : public TrackedReferenceBase
{
public:
    enum Flags : uint16_t
    {
        kFading = 0x001,
        kEnabled = 0x002,
        kStopWhenFaded = 0x004,
        kAutoCleanup = 0x008,
        kOwnsCurves = 0x010,
        kAutoFadeStarted = 0x020,
        kPendingCleanup = 0x040,
        kHasEvents = 0x080,
        kIsClone = 0x100,
        kEventStateMask = 0x600,
    };
    enum EventState : int32_t
    {
        kEventsInStep = 0,
        kEventsSeek = 1,
        kEventsNoneAhead = 2,
        kEventsHalted = 3,
    };
    enum DirtyBits : uint32_t
    {
        kRebindDirtyMask = 1,
        kLayersDirtyMask = 2,
    };
    enum BlendMode : int32_t
    {
        kBlend = 0,
        kAdditive = 1,
    };

    AnimationState() = default;
    ~AnimationState();

    void Init(const LudraStr& name, AnimationClip* clip, double now, int32_t wrapMode, bool isClone);

    // --- Time, speed and wrap mode ---
    void SetWrapMode(int32_t mode);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetTime(double t);
    double GetTime() const { return m_UnwrappedTime; }
    float GetClipTime() const { return m_ClipTime; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    // Layer synchronisation runs a state at another speed than its own.
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    float GetLength() const { return m_Range.second - m_Range.first; }
    const std::pair<float, float>& GetRange() const { return m_Range; }

    // --- Playing and fading ---
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return (m_Flags & kEnabled) != 0; }
    void Stop();
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    void SetWeightTarget(float target, float length, bool stopWhenFaded);
    void SetWeightTargetImmediate(float weight, bool stopWhenFaded);
    void SetupFadeout(float length) { m_AutoFadeLength = length; }
    // True exactly when a fade completed in this update and stopped the state.
    bool UpdateAnimationState(double now, Animation& component);
    bool UpdateFading(float deltaTime);
    bool UpdateBlendingWeight(float deltaTime, bool instant);

    // --- Events ---
    bool FireEvents(float now, bool forward, Animation& component, float refClipTime, double refUnwrappedTime,
                    bool mirrored);
    int32_t GetEventState() const { return (m_Flags & kEventStateMask) >> 9; }
    int32_t GetEventCursor() const { return m_EventCursor; }

    // --- Layers, blending and mixing ---
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kLayersDirtyMask;
    }
    int32_t GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    // An empty set mixes every transform.
    void AddMixingTransform(Transform& transform, bool recursive);
    bool ShouldMixTransform(Transform& transform) const;

    // --- Curves, one slot per bound curve of the component ---
    void AllocateCurves(size_t count);
    void CleanupCurves();
    void SetClonedCurves(const AnimationState& source);
    void** GetCurves() const { return m_Curves; }

    // --- Sampling the state once more in the update that stopped it ---
    void SetupUnstoppedState();
    void CleanupUnstoppedState();
    float GetStoppedClipTime() const { return m_StoppedClipTime; }

    // --- Identity and flags ---
    const LudraStr& GetName() const { return m_Name; }
    const LudraStr& GetSourceName() const { return m_SourceName; }
    void SetSourceName(const LudraStr& name) { m_SourceName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    bool HasClip() const { return m_Clip != nullptr; }
    uint16_t GetFlags() const { return m_Flags; }
    bool IsClone() const { return (m_Flags & kIsClone) != 0; }
    bool GetAutoCleanup() const { return (m_Flags & kAutoCleanup) != 0; }
    void SetAutoCleanup() { m_Flags |= kAutoCleanup; }
    bool IsPendingCleanup() const { return (m_Flags & kPendingCleanup) != 0; }
    void SetPendingCleanup() { m_Flags |= kPendingCleanup; }
    uint32_t TakeDirtyMask() { return std::exchange(m_DirtyMask, 0u); }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }

    // The clips tell their states of changes through this; installed by the
    // legacy component's class set-up.
    static void InitializeClass();
    static void CleanupClass();

private:
    static void DidModifyAnimationClip(AnimationClip* clip, List<ListNode<AnimationState>>& states);
    void RefreshFromClip();
    void SetEventState(int32_t state)
    {
        m_Flags = uint16_t((m_Flags & ~kEventStateMask) | (uint32_t(state) << 9));
    }
    void SetFlag(uint16_t flag, bool on) { m_Flags = on ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag); }
    void UpdateEndTime();
    void SeekEventCursor(bool forward);
    // Advances the clip time by one step of its wrap mode, firing events.
    float AdvanceClipTime(double newTime, float advance, Animation& component);
    void FirePingPongEvents(double newTime, float advance, float clipTime, Animation& component);

    void** m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_ClipTime = 0.0f;
    double m_UnwrappedTime = 0.0;
    double m_LastUpdateTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_EndTime = 0.0f;
    float m_AutoFadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int32_t m_EventCursor = -1;
    uint32_t m_DirtyMask = 0;
    int32_t m_WrapMode = 0;
    int32_t m_BlendMode = kBlend;
    float m_WeightSpeed = 0.0f;
    float m_StoppedClipTime = 0.0f;
    float m_SavedWeight = 0.0f;
    std::pair<float, float> m_Range{0.0f, 1.0f};
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipNode{this};
    LudraStr m_Name;
    LudraStr m_SourceName;
    // Keyed by instance identifier; true covers the whole subtree.
    std::map<int32_t, bool> m_MixTransforms;
};
