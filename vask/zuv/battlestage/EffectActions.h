// The actions an effect prefab plays one after another: each names the
// animator state it plays and how the effect object is placed meanwhile,
// at a stage position, stuck to a target, or moving on a straight line
// between two positions. An action starts its work once the animator has
// reached its state at time 0 ("really started") and lives for its
// duration in the state's seconds or fractions, or until stopped.
#pragma once

#include <cstdint>

#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector2.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace vask::zuv::battlestage
{
class EffectControllerX;

enum class EffectActionType : int32_t
{
    POS = 1,
    MOUNT = 2,
    TRACK_LINE_POS = 3,
    TRACK_PARABOLA_POS = 4,
    TRACK_LINK_POS = 5,
};
KELTO_ENUM(EffectActionType)

// TIME: seconds of the animator state; NORMALIZED_TIME: fractions of it.
enum class DurationType : int32_t
{
    TIME = 0,
    NORMALIZED_TIME = 1,
};
KELTO_ENUM(DurationType)

enum class InnerState : int32_t
{
    NONE = 0,
    STARTED = 1,
    PAUSED = 2,
    END = 3,
};
KELTO_ENUM(InnerState)

// One action of a prefab's sequence.
class EffectActionParam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    KELTO_MEMBER(System::String*, actionName);
    KELTO_MEMBER(EffectActionType, actionType);
    KELTO_MEMBER(int32_t, posIndex);  // into the controller's positions
    KELTO_MEMBER(LudraEngine::Vector2, offset);  // x mirrored
    KELTO_MEMBER(int32_t, destPosIndex);
    KELTO_MEMBER(LudraEngine::Vector2, destOffset);
    KELTO_MEMBER(int32_t, targetIndex);  // into the controller's targets
    KELTO_MEMBER(float, duration);  // -1: endless
    KELTO_MEMBER(DurationType, durationType);
    KELTO_MEMBER(TweenKit::TweenEase, easeType);
    KELTO_MEMBER(System::String*, stateName);
    KELTO_MEMBER(float, destDistance);  // carried for the prefab's tools
};

class EffectAction : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Callback = Kelto::Delegate<void(EffectAction*)>;

    void Init(EffectControllerX* ctrl, EffectActionParam* actionParam);
    // Animator held, the state entered at time 0; the callback is told
    // when the action has lived its time.
    KELTO_METHOD_DECL(void, Start, (Callback * onEnd));
    // Once a frame while the controller plays.
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, End, ());
    KELTO_METHOD_DECL(void, Pause, ());
    KELTO_METHOD_DECL(void, Resume, ());
    KELTO_METHOD_DECL(virtual bool, IsAlive, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_PROPERTY_GET_DECL(EffectActionParam*, Param, { return param; })
    KELTO_PROPERTY_GET_DECL(EffectControllerX*, EffectCtrl, { return effectCtrl; })
    KELTO_PROPERTY_GET_DECL(InnerState, State, { return state; })
    KELTO_PROPERTY_GET_DECL(bool, RealStarted, { return realStartd; })
    LudraEngine::AnimatorStateInfo get_CurrStateInfo();
    float get_CurrTime();
    float get_CurrNormalizedTime();
    bool get_Mirror();
    void SetLocalXY(float x, float y);
    void SetWorldXY(float x, float y);

    KELTO_MEMBER(EffectActionParam*, param);
    KELTO_MEMBER(EffectControllerX*, effectCtrl);
    KELTO_MEMBER(LudraEngine::GameObject*, effectGameObject);
    KELTO_MEMBER(LudraEngine::Transform*, effectTransform);
    KELTO_MEMBER(LudraEngine::Animator*, effectAnimator);
    KELTO_MEMBER(InnerState, state);
    KELTO_MEMBER(bool, realStartd);
    KELTO_MEMBER(bool, realPause);
    KELTO_MEMBER(Callback*, callback);

protected:
    virtual void DoInit() = 0;
    virtual void DoStart() = 0;
    virtual void DoUpdate() = 0;
    virtual void DoPause() = 0;
    virtual void DoResume() = 0;
    virtual void DoEnd() = 0;
    // The start position (`posIndex`, `offset`) or the end one, x offset
    // against the facing when mirrored.
    LudraEngine::Vector2 PosOf(int32_t index, LudraEngine::Vector2 shift);
};

// At a stage position.
class PosEffectAction : public EffectAction
{
    KELTO_SCRIPT_CLASS(EffectAction)
protected:
    void DoInit() override;
    void DoStart() override {}
    void DoUpdate() override {}
    void DoPause() override {}
    void DoResume() override {}
    void DoEnd() override {}
};

// Stuck to a target, following it every frame, unturned.
class MountEffectAction : public EffectAction
{
    KELTO_SCRIPT_CLASS(EffectAction)
protected:
    void DoInit() override;
    void DoStart() override {}
    void DoUpdate() override { Place(); }
    void DoPause() override {}
    void DoResume() override {}
    void DoEnd() override {}
    void Place();
};

// From one position to another on a straight line, turned along it.
class TrackLinePosEffectAction : public EffectAction
{
    KELTO_SCRIPT_CLASS(EffectAction)
public:
    bool IsAlive() override { return !tweenCompleted; }
    KELTO_METHOD_DECL(void, ResetRotation, ());
    // The line's angle as the local rotation (mirrored: facing back).
    static float LineAngle(LudraEngine::Vector2 from, LudraEngine::Vector2 to, bool mirror);

    KELTO_MEMBER(TweenKit::KitTween*, tween);
    KELTO_MEMBER(bool, tweenCompleted);

protected:
    void DoInit() override;
    void DoStart() override;
    void DoUpdate() override {}
    void DoPause() override;
    void DoResume() override;
    void DoEnd() override;
};

class EffectActionTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // None for the kinds without an action (parabolas, links, others).
    KELTO_METHOD_DECL(static EffectAction*, CreateAction,
                      (EffectActionType type, EffectControllerX* ctrl, EffectActionParam* param));
};
}  // namespace vask::zuv::battlestage
