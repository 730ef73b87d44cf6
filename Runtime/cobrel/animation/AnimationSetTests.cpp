/*
 * Tests the sizing and ownership rules of the animation set and its sampling memory. The cases
 * build controllers and clips with the test builders, create set and memory through a counting
 * allocator, and destroy them again; the allocator's live list must then be empty, so a block left
 * behind fails the test.
 */
#include <gtest/gtest.h>

#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ClipSampling.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"
#include "Tests/Runtime/cobrel/ControllerTestSupport.h"
#include "Tests/Runtime/cobrel/MuscleClipTestSupport.h"

using namespace cobrel::animation;

TEST(AnimationSetTest, BlendCapacityIsTwiceTheLargestTreesBlend)
{
    CountingAllocator alloc;
    // A default controller has no layers, so no tree is reached and the fallback capacity of 2
    // applies.
    const ControllerConstant empty;
    AnimationSet* set = CreateAnimationSet(&empty, 0, alloc);
    EXPECT_EQ(set->m_BlendCapacity, 2u);
    EXPECT_EQ(set->m_Clips, nullptr);
    EXPECT_EQ(set->m_BindingIndex0, -1);
    EXPECT_EQ(set->m_BindingIndex1, -1);
    AnimationSetMemory* memory = CreateAnimationSetMemory(set, false, alloc);
    EXPECT_EQ(memory->m_ClipMemory, nullptr);
    EXPECT_EQ(memory->m_ClipOutput->m_Values, nullptr);
    DestroyAnimationSetMemory(memory, alloc);
    DestroyAnimationSet(set, alloc);

    // The locomotion controller's walk tree blends three leaves at most two
    // at a time; a direct tree of three leaves blends all three.
    controllertest::BlobBuilder blob;
    controllertest::Locomotion locomotion(blob);
    set = CreateAnimationSet(locomotion.controller, controllertest::Locomotion::kClipCount, alloc);
    EXPECT_EQ(set->m_BlendCapacity, 4u);
    EXPECT_EQ(set->m_ParameterCount, 2u);
    EXPECT_EQ(set->m_ParameterMap[1], -1);
    EXPECT_EQ(set->m_LayerCount, 1u);
    EXPECT_EQ(set->m_LayerMasks[0], nullptr);
    EXPECT_EQ(set->m_Clips[4].m_ClipIndex, -1);
    DestroyAnimationSet(set, alloc);

    controllertest::TreeBuilder direct(blob);
    direct.Direct({1, 2, 3}, false, {1, 2, 3});
    for (uint32_t clip = 0; clip < 3; ++clip)
        direct.Leaf(clip);
    // Swaps the jump state's first tree in place, raising the controller's largest count from 2 to
    // 3 and the capacity from 4 to 6. The checks on the unchanged controller have to come before
    // this.
    locomotion.jump->m_BlendTreeConstantArray[0] = direct.Build();
    set = CreateAnimationSet(locomotion.controller, 3, alloc);
    EXPECT_EQ(set->m_BlendCapacity, 6u);
    DestroyAnimationSet(set, alloc);
    EXPECT_TRUE(alloc.live.empty());
}

// The small clip has 2 curves; the large one has 3 dense curves and 1 constant, so 4. Slot 1 stays
// empty to show that slots and memories keep the same index.
TEST(AnimationSetTest, MemoryHoldsOneClipMemoryPerFilledSlotAndOneSharedOutput)
{
    CountingAllocator alloc;
    const ControllerConstant controller;
    muscletest::ClipBuilder small, large;
    small.Constants({1.0f, 2.0f});
    large.Dense(0.0f, 10.0f, {{1, 2, 3}, {4, 5, 6}});
    large.Constants({7.0f});
    AnimationSet* set = CreateAnimationSet(&controller, 3, alloc);
    set->m_Clips[0].m_Clip = &small.Constant();
    set->m_Clips[2].m_Clip = &large.Constant();
    set->m_Clips[2].m_BoundValueCount = 3;
    // Taken from the same allocator because DestroyAnimationSet frees the binding tables through
    // it.
    set->m_Clips[2].m_Bindings.m_Bindings3 = static_cast<int16_t*>(alloc.Allocate(4, 2));

    for (bool bound : {false, true})
    {
        AnimationSetMemory* memory = CreateAnimationSetMemory(set, bound, alloc);
        EXPECT_NE(memory->m_ClipMemory[0], nullptr);
        EXPECT_EQ(memory->m_ClipMemory[1], nullptr);
        // With 3 bound values the dense curves use up the whole count and leave 0 constants; with
        // all 4 curves, 1 constant remains.
        EXPECT_EQ(memory->m_ClipMemory[2]->m_ConstantClipValueCount, bound ? 0 : 1);
        // The output takes the largest clip's values.
        const ClipInput input{0.0f};
        EvaluateClip(large.Constant().m_Clip.Get(), &input, memory->m_ClipMemory[2], memory->m_ClipOutput);
        // At time 0 the bound pass ends with the third dense curve, 3 at index 2; the full pass
        // ends with the constant, 7 at index 3.
        EXPECT_EQ(memory->m_ClipOutput->m_Values[bound ? 2 : 3], bound ? 3.0f : 7.0f);
        DestroyAnimationSetMemory(memory, alloc);
    }
    DestroyAnimationSet(set, alloc);
    DestroyAnimationSet(nullptr, alloc);
    DestroyAnimationSetMemory(nullptr, alloc);
    EXPECT_TRUE(alloc.live.empty());
}
