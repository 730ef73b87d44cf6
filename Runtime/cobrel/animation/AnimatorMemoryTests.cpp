/*
 * Tests that CopyBlob turns an animator's memory, built from separate allocations, into one block
 * that can be copied and moved as bytes. MemoryFixture builds the source with values that differ
 * from the defaults, so a field that was not carried over shows up. The tests then read the copy
 * back through its own pointers, check alignment and size, and cover an avatar memory without a
 * controller.
 */
#include <cstring>
#include <vector>

#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Tests/Runtime/cobrel/CobrelTestSupport.h"

using namespace cobrel;
using namespace cobrel::animation;

namespace
{
// An avatar memory over a controller memory of `layers` layers and two
// state machines; layer 1's blended result carries a motion.
struct MemoryFixture
{
    // The fixture takes every structure from this allocator and frees none of them one by one.
    memory::ChainedAllocator blob;
    AvatarMemory* avatar = nullptr;

    // With a controller, layers must be at least 2, because layer 1 is given a motion
    // unconditionally; a third layer also gets a pose. Without one, layers is not used.
    explicit MemoryFixture(uint32_t layers, bool withController = true)
    {
        avatar = blob.Construct<AvatarMemory>(16);
        avatar->m_PivotWeight = 0.25f;
        if (!withController)
            return;
        ControllerMemory* controller = blob.Construct<ControllerMemory>(4);
        avatar->m_ControllerMemory = controller;
        controller->m_StateMachineCount = 2;
        controller->m_StateMachineMemory = blob.ConstructArray<OffsetPtr<statemachine::StateMachineMemory>>(2, 4);
        for (uint32_t m = 0; m < 2; ++m)
        {
            statemachine::StateMachineMemory* machine = blob.Construct<statemachine::StateMachineMemory>(4);
            // The machines get states 10 and 11, so a copy that mixed up their order would be
            // noticed.
            machine->m_CurrentStateIndex = 10 + m;
            machine->m_MotionSetCount = 1;
            machine->m_MotionSetAutoWeightArray = blob.ConstructArray<float>(1, 4);
            machine->m_MotionSetAutoWeightArray[0] = 0.5f;
            controller->m_StateMachineMemory[m] = machine;
        }
        controller->m_LayerCount = layers;
        controller->m_InteruptedTransitionsBlendingStateArray = blob.ConstructArray<BlendingState<false>>(layers, 4);
        controller->m_BlendingStateArray = blob.ConstructArray<BlendingState<false>>(layers, 4);
        controller->m_LayerWeights = blob.ConstructArray<float>(layers, 4);
        for (uint32_t l = 0; l < layers; ++l)
        {
            // Three layers get weights 1, 2, 3 and blend factors 0, 0.5, 1. The interrupted states
            // keep a factor of 0, which tells the two blending arrays apart after the copy.
            controller->m_LayerWeights[l] = float(l + 1);
            controller->m_BlendingStateArray[l].m_BlendFactor = 0.5f * float(l);
        }
        MotionOutput* motion = blob.Construct<MotionOutput>(16);
        motion->m_GravityWeight = 0.75f;
        controller->m_BlendingStateArray[1].m_MotionBlending = motion;
        if (layers > 2)
        {
            human::HumanPose* pose = blob.Construct<human::HumanPose>(16);
            // The values are spread over the pose's own array, a goal and a hand, so that each
            // kind of nested array is checked.
            pose->m_DoFArray[51] = 0.125f;
            pose->m_GoalArray[3].m_HintWeightT = 0.5f;
            pose->m_RightHandPose.m_DoFArray[19] = 0.25f;
            controller->m_BlendingStateArray[2].m_HumanPoseBlending = pose;
        }
        controller->m_Values = blob.Construct<ValueArray>(4);
        controller->m_FirstEval = 1;
    }
};

// An address is a multiple of 16 when its low four bits are clear: 0x20 passes, 0x28 leaves 8 and
// fails.
bool Aligned16(const void* pointer)
{
    return (reinterpret_cast<uintptr_t>(pointer) & 15u) == 0;
}
}  // namespace

// These defaults are what the fixture's changed values, such as a pivot weight of 0.25 instead of
// 0.5, are told apart from.
TEST(AnimatorMemoryTest, ANewAvatarMemoryHoldsItsDefaults)
{
    const AvatarMemory memory;
    EXPECT_TRUE(memory.m_ControllerMemory.IsNull());
    EXPECT_EQ(memory.m_PivotWeight, 0.5f);
    EXPECT_TRUE(memory.m_FirstEval);
    EXPECT_FALSE(memory.m_SkeletonPoseOutputReady);
    EXPECT_EQ(memory.m_AvatarX.q, math::quatIdentity());
    const statemachine::StateMachineMemory machine;
    EXPECT_EQ(machine.m_TransitionIndex, -1);
    EXPECT_EQ(machine.m_TransitionType, 1u);
}

// Uses three layers so that one has neither motion nor pose, one has a motion and one has a pose.
TEST(AnimatorMemoryTest, ACopyHoldsEveryLayerAndPlacesMotionsAligned)
{
    MemoryFixture fixture(3);
    CountingAllocator heap;
    size_t size = 0;
    AvatarMemory* copy = CopyBlob(*fixture.avatar, heap, size);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Aligned16(copy));
    EXPECT_EQ(copy->m_PivotWeight, 0.25f);
    const ControllerMemory& controller = *copy->m_ControllerMemory;
    ASSERT_EQ(controller.m_LayerCount, 3u);
    for (uint32_t l = 0; l < 3; ++l)
    {
        EXPECT_EQ(controller.m_LayerWeights[l], float(l + 1));
        EXPECT_EQ(controller.m_BlendingStateArray[l].m_BlendFactor, 0.5f * float(l));
        EXPECT_EQ(controller.m_InteruptedTransitionsBlendingStateArray[l].m_BlendFactor, 0.0f);
    }
    // A pointer that is null in the source has to stay null in the copy.
    EXPECT_TRUE(controller.m_BlendingStateArray[0].m_MotionBlending.IsNull());
    const MotionOutput* motion = controller.m_BlendingStateArray[1].m_MotionBlending.Get();
    ASSERT_NE(motion, nullptr);
    EXPECT_TRUE(Aligned16(motion));
    EXPECT_GT(reinterpret_cast<const char*>(motion), reinterpret_cast<const char*>(&controller.m_BlendingStateArray[1]));
    EXPECT_EQ(motion->m_GravityWeight, 0.75f);
    // The pose's fixed arrays are held in place, as in memory.
    const human::HumanPose& pose = *controller.m_BlendingStateArray[2].m_HumanPoseBlending;
    EXPECT_TRUE(Aligned16(&pose));
    EXPECT_EQ(pose.m_DoFArray[51], 0.125f);
    EXPECT_EQ(pose.m_GoalArray[3].m_HintWeightT, 0.5f);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], 0.25f);
    ASSERT_EQ(controller.m_StateMachineCount, 2u);
    EXPECT_EQ(controller.m_StateMachineMemory[1]->m_CurrentStateIndex, 11u);
    EXPECT_EQ(controller.m_StateMachineMemory[1]->m_MotionSetAutoWeightArray[0], 0.5f);
    EXPECT_EQ(controller.m_FirstEval, 1u);
    // Everything lies in the one block.
    const char* begin = reinterpret_cast<const char*>(copy);
    // The end of the motion may fall exactly on the end of the block, hence the limit of size + 1.
    // The cast keeps the comparison signed, as a pointer difference is.
    EXPECT_LT(reinterpret_cast<const char*>(motion + 1) - begin, std::ptrdiff_t(size) + 1);

    // A copy of the copy, moved as a block, is the same bytes.
    size_t again = 0;
    AvatarMemory* second = CopyBlob(*copy, heap, again);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(again, size);
    // The two blocks lie at different addresses, so equal bytes mean the links inside are stored
    // as offsets, not as absolute addresses.
    EXPECT_EQ(std::memcmp(second, copy, size), 0);
    std::vector<uint8_t> moved(size + 16);
    // Moves up to the next multiple of 16: an address ending in 8 advances by 8, an aligned one by
    // 16 % 16 = 0. The shift is at most 15, so the 16 spare bytes are enough.
    void* place = moved.data() + (16 - (reinterpret_cast<uintptr_t>(moved.data()) & 15u)) % 16;
    std::memcpy(place, copy, size);
    // Reaches the last layer's weight through two links in the moved block.
    EXPECT_EQ(static_cast<AvatarMemory*>(place)->m_ControllerMemory->m_LayerWeights[2], 3.0f);
}

TEST(AnimatorMemoryTest, AnAvatarMemoryWithoutAControllerCopiesItsOwnFieldsOnly)
{
    // Zero layers are allowed here because the constructor returns before it touches layer 1.
    MemoryFixture fixture(0, false);
    CountingAllocator heap;
    size_t size = 0;
    AvatarMemory* copy = CopyBlob(*fixture.avatar, heap, size);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->m_ControllerMemory.IsNull());
    // The expected size is rounded up to a multiple of 16, as 100 would become 112. AvatarMemory
    // is declared alignas(16), so its sizeof is already such a multiple and the block holds
    // nothing beyond the structure.
    EXPECT_EQ(size, (sizeof(AvatarMemory) + 15) & ~size_t(15));
}
