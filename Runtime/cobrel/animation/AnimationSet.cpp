/*
 * Creates and frees the clip table built for a controller and the per-character memory that
 * samples it. CreateAnimationSet sizes its arrays from the controller and leaves clip slots and
 * layer masks empty; CreateAnimationSetMemory reads those slots, so they must be filled before it
 * runs. Both destroy functions free what the members point at before the object that holds the
 * pointers.
 */
#include "Runtime/cobrel/animation/AnimationSet.h"

#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/MuscleChannels.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"
#include "Runtime/cobrel/generic/Memory.h"

namespace cobrel
{
namespace animation
{
namespace
{
// Follows layers to their state machines, then states, then blend trees, and keeps the highest
// GetMaxBlendCount; 0 when no tree is reached. A machine shared by two layers is scanned twice,
// which cannot change a maximum.
uint32_t LargestBlendCount(const ControllerConstant& controller)
{
    uint32_t largest = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const uint32_t index = controller.m_LayerArray[l]->m_StateMachineIndex;
        // A layer whose index names no machine is skipped, as the array read below would run past
        // its end.
        if (index == 0xFFFFFFFFu || index >= controller.m_StateMachineCount)
            continue;
        const statemachine::StateMachineConstant& machine = *controller.m_StateMachineArray[index];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const statemachine::StateConstant& state = *machine.m_StateConstantArray[s];
            for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
            {
                const uint32_t count = GetMaxBlendCount(*state.m_BlendTreeConstantArray[t]);
                largest = count > largest ? count : largest;
            }
        }
    }
    return largest;
}

}  // namespace

AnimationSet* CreateAnimationSet(const ControllerConstant* controller, uint32_t clipCount, memory::Allocator& alloc)
{
    AnimationSet* set = alloc.Construct<AnimationSet>(4);
    // Null is returned only when the set itself cannot be allocated. A failed array stays null
    // beside a nonzero count, which is why the loops over these arrays test the pointer as well.
    if (set == nullptr)
        return nullptr;
    set->m_LayerCount = controller->m_LayerCount;
    set->m_ClipCount = clipCount;
    set->m_Clips = alloc.ConstructArray<AnimationSetClip>(clipCount, 4);
    set->m_ParameterCount = controller->m_Values.IsNull() ? 0 : controller->m_Values->m_Count;
    set->m_ParameterMap = alloc.ConstructArray<int32_t>(set->m_ParameterCount, 4);
    for (uint32_t i = 0; set->m_ParameterMap != nullptr && i < set->m_ParameterCount; ++i)
        set->m_ParameterMap[i] = -1;
    set->m_LayerMasks = alloc.ConstructArray<ValueArrayMask*>(set->m_LayerCount, 4);
    const uint32_t largest = LargestBlendCount(*controller);
    // Counts of 2 and 3 give 4 and 6. Above 0x7FFFFFFF the doubling would wrap, 0x80000000 to 0
    // for instance, so the capacity stops at the largest uint32_t.
    set->m_BlendCapacity = largest == 0 ? 2 : largest > 0x7FFFFFFFu ? 0xFFFFFFFFu : 2 * largest;
    return set;
}

// The layer and clip counts must still be the ones the arrays were allocated with. The muscle
// constants in the slots are not freed, so they belong to someone else.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& alloc)
{
    if (set == nullptr)
        return;
    for (uint32_t l = 0; set->m_LayerMasks != nullptr && l < set->m_LayerCount; ++l)
        DestroyValueArrayMask(set->m_LayerMasks[l], alloc);
    for (uint32_t i = 0; set->m_Clips != nullptr && i < set->m_ClipCount; ++i)
    {
        ClipBindings& b = set->m_Clips[i].m_Bindings;
        // m_PPtrCurveMapping is left out of the list because the set does not own it.
        for (int16_t* bindings : {b.m_Bindings3, b.m_Bindings4, b.m_Bindings0, b.m_Bindings1, b.m_Bindings2})
            memory::DeallocateBlock(bindings, alloc);
    }
    memory::DeallocateBlock(set->m_Clips, alloc);
    memory::DeallocateBlock(set->m_ParameterMap, alloc);
    memory::DeallocateBlock(set->m_LayerMasks, alloc);
    DestroyValueArrayConstant(set->m_ValuesConstant, alloc);
    alloc.Deallocate(set);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet* set, bool useBoundValueCount,
                                             memory::Allocator& alloc)
{
    AnimationSetMemory* memory = alloc.Construct<AnimationSetMemory>(4);
    if (memory == nullptr)
        return nullptr;
    memory->m_ClipCount = set->m_ClipCount;
    memory->m_ClipMemory = alloc.ConstructArray<ClipMemory*>(set->m_ClipCount, 4);
    uint32_t largest = 0;
    for (uint32_t i = 0; memory->m_ClipMemory != nullptr && i < set->m_ClipCount; ++i)
    {
        const AnimationSetClip& slot = set->m_Clips[i];
        // An empty slot keeps a null entry, so clip memory i still belongs to slot i.
        if (slot.m_Clip == nullptr)
            continue;
        const uint32_t values = useBoundValueCount ? slot.m_BoundValueCount : GetClipCurveCount(*slot.m_Clip);
        memory->m_ClipMemory[i] = CreateClipMemory(slot.m_Clip->m_Clip.Get(), int32_t(values), alloc);
        largest = values > largest ? values : largest;
    }
    // The clips share this output, so it must hold the largest count: slots of 2 and 4 values give
    // room for 4.
    memory->m_ClipOutput = CreateClipOutput(int32_t(largest), alloc);
    return memory;
}

// Works from the count stored in the memory itself and never reads the set.
void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& alloc)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; memory->m_ClipMemory != nullptr && i < memory->m_ClipCount; ++i)
        DestroyClipMemory(memory->m_ClipMemory[i], alloc);
    memory::DeallocateBlock(memory->m_ClipMemory, alloc);
    DestroyClipOutput(memory->m_ClipOutput, alloc);
    alloc.Deallocate(memory);
}
}  // namespace animation
}  // namespace cobrel
