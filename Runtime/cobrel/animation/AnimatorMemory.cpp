/*
 * Allocates and frees the state an animator keeps between frames. CreateControllerMemory builds it
 * in steps that run only while one ok flag holds, and on failure passes the partial result to
 * DestroyControllerMemory. For that to work, the stored counts must never exceed what the arrays
 * really hold. Avatar memory is created apart, with no controller memory attached.
 */
#include "Runtime/cobrel/animation/AnimatorMemory.h"

#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/human/Human.h"
#include "Runtime/cobrel/skeleton/Skeleton.h"

namespace cobrel
{
namespace animation
{
namespace
{
// Also handles a state that was only partly filled: a motion or pose that was not requested, or
// could not be allocated, is null and skipped. The final reset clears the pointers to the freed
// blocks.
void FreeBlendingState(BlendingState<false>& state, memory::Allocator& alloc)
{
    DestroyValueArray(state.m_DynamicValuesBlending.Get(), alloc);
    DestroyValueArrayMask(state.m_DynamicValuesBlendingMask.Get(), alloc);
    if (!state.m_MotionBlending.IsNull())
        alloc.Deallocate(state.m_MotionBlending.Get());
    if (!state.m_HumanPoseBlending.IsNull())
        alloc.Deallocate(state.m_HumanPoseBlending.Get());
    state = BlendingState<false>();
}

// Returns false when a requested part is missing but frees nothing itself; the parts already made
// stay in the state for FreeBlendingState.
bool FillBlendingState(BlendingState<false>& state, const ValueArrayConstant& layout, bool motion, bool human,
                       memory::Allocator& alloc)
{
    state.m_DynamicValuesBlending = CreateValueArray(layout, alloc);
    state.m_DynamicValuesBlendingMask = CreateValueArrayMask(layout, alloc);
    if (motion)
        state.m_MotionBlending = alloc.Construct<MotionOutput>(16);
    if (human)
        state.m_HumanPoseBlending = alloc.Construct<human::HumanPose>(16);
    // A null motion or pose is a failure only if it was asked for.
    return !state.m_DynamicValuesBlending.IsNull() && !state.m_DynamicValuesBlendingMask.IsNull() &&
           (!motion || !state.m_MotionBlending.IsNull()) && (!human || !state.m_HumanPoseBlending.IsNull());
}
}  // namespace

// Gives false for a null avatar, no human, no skeleton or a skeleton of zero nodes. The tests run
// in that order so that no null pointer is followed.
bool AvatarHasHumanSkeleton(const AvatarConstant* avatar)
{
    const human::Human* human = avatar != nullptr ? avatar->m_Human.Get() : nullptr;
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count != 0;
}

AvatarMemory* CreateAvatarMemory(memory::Allocator& alloc)
{
    return alloc.Construct<AvatarMemory>(16);
}

// Frees the avatar block alone. The controller memory is a separate allocation whose pointer lies
// in this block, so it has to be fetched before this call.
void DestroyAvatarMemory(AvatarMemory* avatarMemory, memory::Allocator& alloc)
{
    if (avatarMemory != nullptr)
        alloc.Deallocate(avatarMemory);
}

// Returns either a complete memory or null, with no partial result for the caller to clean up.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant* avatar,
                                         const AnimationSet*, const ValueArrayConstant& bindingLayout,
                                         bool hasRootMotion, memory::Allocator& alloc)
{
    auto* result = alloc.Construct<ControllerMemory>(4);
    if (result == nullptr)
        return nullptr;
    bool ok = true;
    const uint32_t machines = controller.m_StateMachineCount;
    if (machines != 0)
    {
        auto* pointers = alloc.ConstructArray<OffsetPtr<statemachine::StateMachineMemory>>(machines, 4);
        result->m_StateMachineMemory = pointers;
        // A failed array gets a count of 0, otherwise the destroy loop would index a null pointer.
        result->m_StateMachineCount = pointers != nullptr ? machines : 0;
        ok = pointers != nullptr;
        for (uint32_t m = 0; ok && m < machines; ++m)
        {
            const statemachine::StateMachineConstant* machine = controller.m_StateMachineArray[m].Get();
            pointers[m] = machine != nullptr ? statemachine::CreateStateMachineMemory(*machine, alloc) : nullptr;
            // A null machine leaves a null entry and is no failure, so memory m keeps matching
            // machine m. The loop ends at the first allocation that fails.
            ok = machine == nullptr || !pointers[m].IsNull();
        }
    }

    const uint32_t layers = controller.m_LayerCount;
    if (ok && layers != 0)
    {
        auto* interrupted = alloc.ConstructArray<BlendingState<false>>(layers, 4);
        auto* blending = alloc.ConstructArray<BlendingState<false>>(layers, 4);
        auto* weights = alloc.ConstructArray<float>(layers, 4);
        // The three pointers are stored before they are checked, so that if one allocation fails
        // the destroy function still finds and frees the other two.
        result->m_InteruptedTransitionsBlendingStateArray = interrupted;
        result->m_BlendingStateArray = blending;
        result->m_LayerWeights = weights;
        ok = interrupted != nullptr && blending != nullptr && weights != nullptr;
        // The count is set only once all three arrays exist, because destruction indexes both
        // blending arrays by it. If only the weights fail, it stays 0 and the arrays are freed
        // without being walked.
        if (ok)
            result->m_LayerCount = layers;
        const bool human = AvatarHasHumanSkeleton(avatar);
        for (uint32_t l = 0; ok && l < layers; ++l)
        {
            const LayerConstant* layer = controller.m_LayerArray[l].Get();
            weights[l] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
            // When the first fill fails the second is not tried, and blending[l] keeps its null
            // pointers.
            ok = FillBlendingState(interrupted[l], bindingLayout, hasRootMotion, human, alloc) &&
                 FillBlendingState(blending[l], bindingLayout, hasRootMotion, human, alloc);
        }
    }

    if (ok)
    {
        // An empty layout stands in for a controller without parameters, so m_Values is non-null
        // in every memory that is returned.
        static const ValueArrayConstant kNoParameters;
        const ValueArrayConstant& parameters = controller.m_Values.IsNull() ? kNoParameters : *controller.m_Values;
        ValueArray* values = CreateValueArray(parameters, alloc);
        result->m_Values = values;
        ok = values != nullptr;
        if (ok && !controller.m_DefaultValues.IsNull())
            ValueArrayCopy(*controller.m_DefaultValues, *values);
    }
    result->m_FirstEval = 0;
    if (!ok)
    {
        DestroyControllerMemory(result, alloc);
        return nullptr;
    }
    return result;
}

// Frees from the inside out: the contents of layers and machines first, then the arrays, then the
// structure. The array pointers are read out at the start, and each array is tested separately
// because a failed creation may have left any of them null.
void DestroyControllerMemory(ControllerMemory* controllerMemory, memory::Allocator& alloc)
{
    if (controllerMemory == nullptr)
        return;
    BlendingState<false>* interrupted = controllerMemory->m_InteruptedTransitionsBlendingStateArray.Get();
    BlendingState<false>* blending = controllerMemory->m_BlendingStateArray.Get();
    for (uint32_t l = 0; l < controllerMemory->m_LayerCount; ++l)
    {
        FreeBlendingState(interrupted[l], alloc);
        FreeBlendingState(blending[l], alloc);
    }
    OffsetPtr<statemachine::StateMachineMemory>* machines = controllerMemory->m_StateMachineMemory.Get();
    for (uint32_t m = 0; m < controllerMemory->m_StateMachineCount; ++m)
        statemachine::DestroyStateMachineMemory(machines[m].Get(), alloc);
    DestroyValueArray(controllerMemory->m_Values.Get(), alloc);
    if (controllerMemory->m_LayerWeights.Get() != nullptr)
        alloc.Deallocate(controllerMemory->m_LayerWeights.Get());
    if (interrupted != nullptr)
        alloc.Deallocate(interrupted);
    if (blending != nullptr)
        alloc.Deallocate(blending);
    if (machines != nullptr)
        alloc.Deallocate(machines);
    alloc.Deallocate(controllerMemory);
}
}  // namespace animation
}  // namespace cobrel
