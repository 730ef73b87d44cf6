/*
 * Runs the single steps of an effect's sequence against the effect's animator. Start freezes the
 * animator at the beginning of the step's state and places the object, and Update, called each
 * frame, waits until that state is reached before it lets the animator run and the step's own work
 * begin. From then on Update asks IsAlive, and when the life is over it ends the step and tells
 * the callback. The subclasses supply the placing through the Do methods, and all work on the
 * controller's one transform, so what a step leaves there is what the next one finds.
 */
#include "vask/zuv/battlestage/EffectActions.h"

#include <cmath>

#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/zuv/battlestage/EffectControllerX.h"

namespace vask::zuv::battlestage
{
// Unless changed, a line track ends at position 1 and the action lasts 1, in the unit its duration
// type names.
void EffectActionParam::Ctor()
{
    destPosIndex = 1;
    duration = 1.0f;
}

void EffectAction::Init(EffectControllerX* ctrl, EffectActionParam* actionParam)
{
    effectCtrl = ctrl;
    param = actionParam;
    effectGameObject = ctrl->get_gameObject();
    effectTransform = ctrl->get_transform();
    effectAnimator = ctrl->get_Animator();
}

LudraEngine::AnimatorStateInfo EffectAction::get_CurrStateInfo()
{
    return EffectControllerX::ReadState(effectAnimator);
}

float EffectAction::get_CurrTime()
{
    LudraEngine::AnimatorStateInfo info = get_CurrStateInfo();
    // Normalized time is a fraction of the state's length: a state of 2 seconds at 0.25 gives 0.5
    // seconds.
    return info.get_length() * info.get_normalizedTime();
}

float EffectAction::get_CurrNormalizedTime()
{
    return get_CurrStateInfo().get_normalizedTime();
}

bool EffectAction::get_Mirror()
{
    return effectCtrl != nullptr && effectCtrl->get_Mirror();
}

void EffectAction::SetLocalXY(float x, float y)
{
    LudraEngine::Vector3 p = effectTransform->get_localPosition();
    // The z is kept, because the depth on the stage is set elsewhere and must survive the placing.
    effectTransform->set_localPosition(LudraEngine::Vector3(x, y, p.z));
}

void EffectAction::SetWorldXY(float x, float y)
{
    LudraEngine::Vector3 p = effectTransform->get_position();
    effectTransform->set_position(LudraEngine::Vector3(x, y, p.z));
}

LudraEngine::Vector2 EffectAction::PosOf(int32_t index, LudraEngine::Vector2 shift)
{
    const LudraEngine::Vector2 at = effectCtrl->GetPos(index);
    // With a position at x 3 and a shift of 0.5, the result is 3.5, or 2.5 when mirrored. The y
    // shift is the same both ways.
    return LudraEngine::Vector2(get_Mirror() ? at.x - shift.x : at.x + shift.x, at.y + shift.y);
}

void EffectAction::Start(Callback* onEnd)
{
    callback = onEnd;
    state = InnerState::STARTED;
    if (LudraEngine::Object::op_Implicit(effectAnimator.Get()))
    {
        // Speed 0 holds the new state at time 0 until Update has seen it there. With a running
        // animator the time could already be past 0 at the next Update, and the exact test for 0
        // would miss the start.
        effectAnimator->set_speed(0);
        effectAnimator->CrossFade(param->stateName, 0, 0, 0);
    }
    // Placed at once, before the state is reached, so the object does not wait at its old place.
    DoInit();
}

void EffectAction::Update()
{
    if (state != InnerState::STARTED)
        return;
    LudraEngine::AnimatorStateInfo info = get_CurrStateInfo();
    // Until the animator is in this action's state, the time read belongs to another state and
    // must not count towards this one's life.
    if (!info.IsName(param->stateName))
        return;
    if (!realStartd && info.get_normalizedTime() == 0)
    {
        realStartd = true;
        DoStart();
        if (LudraEngine::Object::op_Implicit(effectAnimator.Get()))
            effectAnimator->set_speed(1);
    }
    if (!realStartd)
        return;
    // Also reached in the frame of the real start, so the first DoUpdate follows DoStart directly.
    if (IsAlive())
    {
        DoUpdate();
        return;
    }
    // Ended before the callback is called, so the callback finds the state END. An End called from
    // outside does not call back.
    End();
    if (callback != nullptr)
        callback->Invoke(this);
}

bool EffectAction::IsAlive()
{
    if (param->duration == -1)
        return true;
    // Compared in whole hundredths and ended five early: a duration of 1 gives a limit of 95, so
    // 0.94 is still alive and 0.95 is not. A duration of 0.05 or less is over at the first check.
    if (param->durationType == DurationType::NORMALIZED_TIME)
        return std::lround(get_CurrNormalizedTime() * 100) < static_cast<int32_t>(param->duration * 100) - 5;
    return get_CurrTime() < param->duration;
}

void EffectAction::End()
{
    if (state == InnerState::NONE || state == InnerState::END)
        return;
    state = InnerState::END;
    // DoEnd is paired with DoStart: an action stopped before its state was reached has nothing to
    // undo. A paused action can be ended too.
    if (realStartd)
        DoEnd();
}

void EffectAction::Pause()
{
    if (state != InnerState::STARTED)
        return;
    state = InnerState::PAUSED;
    // A pause before the real start changes the state alone, which is enough to stop Update.
    // realPause records that DoPause ran, so that Resume calls DoResume just for such a pause.
    if (realStartd)
    {
        realPause = true;
        DoPause();
    }
}

void EffectAction::Resume()
{
    if (state != InnerState::PAUSED)
        return;
    state = InnerState::STARTED;
    if (realPause)
    {
        realPause = false;
        DoResume();
    }
}

void EffectAction::Dispose()
{
    // Lets go of the references without ending the action, so End must come first: a started
    // action's Update would still read the param.
    param = nullptr;
    effectCtrl = nullptr;
    effectGameObject = nullptr;
    effectTransform = nullptr;
    effectAnimator = nullptr;
    callback = nullptr;
}

void PosEffectAction::DoInit()
{
    const LudraEngine::Vector2 at = PosOf(param->posIndex, param->offset);
    SetLocalXY(at.x, at.y);
}

void MountEffectAction::DoInit()
{
    Place();
    effectTransform->set_localRotation(LudraEngine::Quaternion::Euler(0, 0, 0));
}

void MountEffectAction::Place()
{
    LudraEngine::Transform* target = effectCtrl->GetTarget(param->targetIndex);
    // Without a target the object stays where it is. Place runs again each frame, so a target that
    // goes away midway leaves it at the last point.
    if (!LudraEngine::Object::op_Implicit(target))
        return;
    const LudraEngine::Vector3 at = target->get_position();
    SetWorldXY(get_Mirror() ? at.x - param->offset.x : at.x + param->offset.x, at.y + param->offset.y);
}

float TrackLinePosEffectAction::LineAngle(LudraEngine::Vector2 from, LudraEngine::Vector2 to, bool mirror)
{
    const float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    if (!mirror)
        return angle;
    // Facing back: from the rotation's own z (0 to 360), 180 - z folded
    // into the turn that faces the other way.
    float z = std::fmod(angle, 360.0f);
    if (z < 0)
        z += 360.0f;
    // The result is a half turn from z, within 0 to 360: a line at 135 gives 45 and then 315, and
    // one at 225 gives -45 and then 45.
    float back = 180.0f - z;
    if (back > 0)
        back = 360.0f - back;
    else if (back < 0)
        back = -back;
    return back;
}

void TrackLinePosEffectAction::DoInit()
{
    const LudraEngine::Vector2 from = PosOf(param->posIndex, param->offset);
    SetLocalXY(from.x, from.y);
}

void TrackLinePosEffectAction::DoStart()
{
    const LudraEngine::Vector2 from = PosOf(param->posIndex, param->offset);
    const LudraEngine::Vector2 to = PosOf(param->destPosIndex, param->destOffset);
    const float z = effectTransform->get_localPosition().z;
    // The tween's end, not the animator's time, ends this action: IsAlive looks at nothing but
    // this flag.
    auto* done = TweenKit::TweenArgs::Complete::FromLambda([this](TweenKit::TweenEvent*) { tweenCompleted = true; });
    tween = TweenKit::Tweens::Start(effectGameObject, param->duration,
                                    TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitPosition),
                                                              LudraEngine::Vector3(to.x, to.y, z))
                                        ->SetEase(param->easeType)
                                        ->SetTimeScale(LudraEngine::Time::get_timeScale())
                                        ->SetOnComplete(done));
    effectTransform->set_localRotation(LudraEngine::Quaternion::Euler(0, 0, LineAngle(from, to, get_Mirror())));
}

void TrackLinePosEffectAction::ResetRotation()
{
    effectTransform->set_localRotation(LudraEngine::Quaternion::Euler(0, 0, 0));
}

void TrackLinePosEffectAction::DoPause()
{
    if (tween != nullptr)
        tween->paused = true;
}

void TrackLinePosEffectAction::DoResume()
{
    if (tween != nullptr)
        tween->paused = false;
}

void TrackLinePosEffectAction::DoEnd()
{
    // An action ended early still has its tween running, which would go on moving the transform
    // under the next action.
    TweenKit::Tweens::Kill(tween);
    tween = nullptr;
}

// Init binds the action to the controller's object and animator but starts nothing; the caller
// still has to call Start. A type without a case here gives null, which the caller must expect.
EffectAction* EffectActionTypes::CreateAction(EffectActionType type, EffectControllerX* ctrl, EffectActionParam* param)
{
    EffectAction* action = nullptr;
    switch (type)
    {
    case EffectActionType::POS:
        action = Kelto::New<PosEffectAction>();
        break;
    case EffectActionType::MOUNT:
        action = Kelto::New<MountEffectAction>();
        break;
    case EffectActionType::TRACK_LINE_POS:
        action = Kelto::New<TrackLinePosEffectAction>();
        break;
    default:
        return nullptr;
    }
    action->Init(ctrl, param);
    return action;
}

KELTO_DEFINE_ENUM(EffectActionType, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "EffectActionType")
KELTO_DEFINE_ENUM(DurationType, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "DurationType")
KELTO_DEFINE_ENUM(InnerState, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "InnerState")
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::EffectActionParam)
KELTO_DEFINE(vask::zuv::battlestage::EffectAction)
KELTO_DEFINE(vask::zuv::battlestage::PosEffectAction)
KELTO_DEFINE(vask::zuv::battlestage::MountEffectAction)
KELTO_DEFINE(vask::zuv::battlestage::TrackLinePosEffectAction)
KELTO_DEFINE(vask::zuv::battlestage::EffectActionTypes)
