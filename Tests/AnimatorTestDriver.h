// One animator step in the evaluation's order, for tests, until the
// animator manager runs it: the state machines, the layers, the character's
// move, the humanoid's retarget, solve and skeleton, then the writes into
// the hierarchy.
#pragma once

#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"

namespace animatortest
{
// Returns false when Prepare refuses, before any stage runs. Otherwise the stages share one
// output, memory and workspace, so their order matters, and the hierarchy is written only once
// they have all finished.
inline bool Step(Animator& animator, float deltaTime)
{
    using namespace cobrel::animation;
    if (!animator.Prepare())
        return false;
    const Animator::CobrelDataSet& set = animator.GetDataSet();
    // Only the evaluation sees the scaled time; the first-evaluation flags and Record use the raw
    // deltaTime. With deltaTime 0.5 and speed 2, dt is 1; with speed 0, dt is 0 and the flags
    // still advance.
    const float dt = deltaTime * animator.GetSpeed();
    AvatarInput* input = set.m_AvatarInput;
    AvatarMemory* memory = set.m_AvatarMemory;
    ControllerMemory* controllerMemory = memory->m_ControllerMemory.Get();
    input->m_DeltaTime = dt;
    input->m_LinearVelocityBlending = animator.m_LinearVelocityBlending;
    // The controller's flag is 0 before any step with time, 1 during the first such step and 2
    // after it. Steps of 0 and then 0.1 leave it at 0, then take it through 1 to 2.
    if (controllerMemory->m_FirstEval == 0 && deltaTime != 0.0f)
        controllerMemory->m_FirstEval = 1;
    const ControllerBindingConstant& binding = *set.m_GenericBindingConstant->controllerBindingConstant;
    const AnimationSet* animationSet = set.m_AnimationSetBindings->animationSet;
    EvaluateAvatarSM(set.m_AvatarConstant, input, set.m_AvatarOutput, memory, set.m_AvatarWorkspace,
                     set.m_ControllerConstant, animationSet);
    EvaluateAvatarLayers(binding, input, set.m_AvatarOutput, memory, set.m_AvatarWorkspace,
                         set.m_AnimationSetMemory);
    EvaluateAvatarX(set.m_AvatarConstant, input, set.m_AvatarOutput, memory, set.m_AvatarWorkspace);
    // Other avatars skip all three stages, and their values go to the writers as the earlier
    // stages left them.
    if (AvatarHasHumanSkeleton(set.m_AvatarConstant))
    {
        EvaluateAvatarRetarget(set.m_AvatarConstant, input, set.m_AvatarOutput, memory, set.m_AvatarWorkspace,
                               set.m_ControllerConstant);
        EvaluateAvatarIK(set.m_AvatarConstant, input, set.m_AvatarOutput, memory, set.m_AvatarWorkspace,
                         set.m_ControllerConstant, false);
        EvaluateAvatarEnd(set.m_AvatarConstant, input, set.m_AvatarOutput, memory, set.m_AvatarWorkspace);
    }
    // Taken as a reference to the output's array, which the four writers below all read.
    const cobrel::ValueArray& values = *set.m_AvatarOutput->m_OutputValues;
    Transform& root = animator.GetAvatarRoot();
    using namespace LudraEngine::Animation;
    SetGenericTransformPropertyValues(*set.m_GenericBindingConstant, values, &root);
    SetGenericRootTransformPropertyValues(*set.m_GenericBindingConstant, values, root, animator.m_ApplyRootMotion);
    SetGenericFloatPropertyValues(*set.m_GenericBindingConstant, values);
    SetGenericPPtrPropertyValues(*set.m_GenericBindingConstant, values);
    SetTransformPropertyApplyMainThread(root);
    // A step of zero time still evaluates and writes the pose but leaves both flags alone, so the
    // next step with time still counts as the first.
    if (deltaTime != 0.0f)
    {
        controllerMemory->m_FirstEval = 2;
        memory->m_FirstEval = false;
    }
    // Called on steps of zero time too.
    animator.Record(deltaTime);
    return true;
}
}  // namespace animatortest
