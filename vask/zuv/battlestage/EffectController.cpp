/*
 * Places, turns, moves and finally destroys an effect object as its animation events call in.
 * StartMove and OnComplete work as a pair: the first sets the moving flag and stores the angle it
 * applied, the second clears the flag and undoes that angle. The animator is looked up in Start
 * and tested before each use, so an effect without one still moves and counts down its repeats.
 */
#include "vask/zuv/battlestage/EffectController.h"

#include <cmath>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

namespace vask::zuv::battlestage
{
void EffectController::Ctor()
{
    moveTime = 0.3f;
    repeatCount = -1;
}

void EffectController::Start()
{
    animator = GetComponent<LudraEngine::Animator>();
}

// Mirroring turns only the offset's x, not the point itself: x 10 with offset 2 gives 12, or 8
// when mirrored.
LudraEngine::Vector2 EffectController::Point(LudraEngine::Vector2 at, LudraEngine::Vector2 offset) const
{
    return LudraEngine::Vector2(mirror ? at.x - offset.x : at.x + offset.x, at.y + offset.y);
}

void EffectController::OnAnimeStart()
{
    LudraEngine::Transform* t = get_transform();
    const LudraEngine::Vector2 from = Point(startPosition, startOffset);
    t->set_localPosition(LudraEngine::Vector3(from.x, from.y, t->get_localPosition().z));
}

void EffectController::StartMove()
{
    if (moving)
        return;
    const LudraEngine::Vector2 from = startPosition;
    const LudraEngine::Vector2 to = endPosition;
    // Measured in degrees between the points without their offsets. Subtracting 180 serves both
    // sides: 135 becomes -45, and -135 becomes -315, which is the same turn as 45.
    float angle = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    // Kept upright: a line leftwards turns the other way round.
    if (angle > 90 || angle < -90)
        angle -= 180;
    lastRotation = angle;
    LudraEngine::Transform* t = get_transform();
    t->Rotate(0, 0, angle);
    moving = true;
    const LudraEngine::Vector2 end = Point(endPosition, endOffset);
    Kelto::Ref<EffectController> self = this;
    TweenKit::Tweens::Start(get_gameObject(), moveTime,
                            TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitPosition),
                                                      LudraEngine::Vector3(end.x, end.y, t->get_localPosition().z))
                                ->SetEase(easeType)
                                ->SetTimeScale(LudraEngine::Time::get_timeScale())
                                ->SetOnComplete(TweenKit::TweenArgs::Complete::FromLambda(
                                    [self](TweenKit::TweenEvent*) { self->OnComplete(); })));
}

void EffectController::OnComplete()
{
    moving = false;
    if (lastRotation != 0)
        get_transform()->Rotate(0, 0, -lastRotation);
    if (LudraEngine::Object::op_Implicit(animator))
        animator->SetTrigger(Kelto::Str(LudraLiterals::kEffectMoveEndTrigger));
}

void EffectController::OnAnimeEnd()
{
    // A count of 1 gives two runs: the first end lowers it to 0 and sets the repeat flag, the
    // second clears the flag and destroys the object. A negative count is never lowered.
    if (repeatCount != 0)
    {
        if (repeatCount > 0)
            --repeatCount;
        if (LudraEngine::Object::op_Implicit(animator))
            animator->SetBool(Kelto::Str(LudraLiterals::kEffectRepeatFlag), true);
        return;
    }
    if (LudraEngine::Object::op_Implicit(animator))
        animator->SetBool(Kelto::Str(LudraLiterals::kEffectRepeatFlag), false);
    LudraEngine::Object::Destroy(get_gameObject());
}
}  // namespace vask::zuv::battlestage

// A global script class, as the effect prefabs name it.
KELTO_DEFINE_IN(vask::zuv::battlestage::EffectController, ::Kelto::kGameAssembly, "", "EffectController")
