/*
 * Puts the animator and the legacy animation into the frame by giving the player loop one function
 * for each of their steps. The animator's functions hold no state: each call looks up its manager
 * and hands it a fresh reading of the clock, while the legacy functions are registered directly.
 */
#include "Runtime/Player/PlayerAnimationSteps.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Player/PlayerLoopSteps.h"

namespace
{
// Without a time manager the struct goes out as its own defaults leave it, so the animator is
// still called.
AnimatorStepTimes CurrentTimes()
{
    AnimatorStepTimes times;
    if (const TimeManager* time = GetTimeManagerPtr())
    {
        times.deltaTime = time->GetDeltaTime();
        times.unscaledDeltaTime = float(time->GetUnscaledDeltaTime());
        times.timeScale = time->GetTimeScale();
        times.fixedDeltaTime = time->GetFixedDeltaTime();
    }
    return times;
}

void AnimatorFixedUpdateFKMove()
{
    GetAnimatorManager().FixedUpdateFKMove(CurrentTimes());
}
void AnimatorFixedUpdateRetargetIKWrite()
{
    GetAnimatorManager().FixedUpdateRetargetIKWrite(CurrentTimes());
}
void AnimatorUpdateFKMove()
{
    GetAnimatorManager().UpdateFKMove(CurrentTimes());
}
void AnimatorUpdateRetargetIKWrite()
{
    GetAnimatorManager().UpdateRetargetIKWrite(CurrentTimes());
}
}  // namespace

void InstallAnimationSteps()
{
    using Phase = PlayerLoopPhase;
    using Step = PlayerLoopStep;
    // The order of these calls does not set the running order: the loop runs a phase's steps by
    // their PlayerLoopStep value. Registering the same function again is accepted.
    RegisterPlayerLoopStep(Phase::kFixedStepAnimation, Step::AnimatorFixedUpdateFKMove, &AnimatorFixedUpdateFKMove);
    RegisterPlayerLoopStep(Phase::kFixedStepAnimation, Step::LegacyFixedAnimationUpdate, &LegacyFixedAnimationUpdate);
    RegisterPlayerLoopStep(Phase::kFixedStepLast, Step::AnimatorFixedUpdateRetargetIKWrite,
                           &AnimatorFixedUpdateRetargetIKWrite);
    RegisterPlayerLoopStep(Phase::kFrameAnimation, Step::AnimatorUpdateFKMove, &AnimatorUpdateFKMove);
    RegisterPlayerLoopStep(Phase::kFrameAnimation, Step::LegacyAnimationUpdate, &LegacyAnimationUpdate);
    RegisterPlayerLoopStep(Phase::kFrameAnimation, Step::AnimatorUpdateRetargetIKWrite, &AnimatorUpdateRetargetIKWrite);
}
