/*
 * Checks how clips are unified, by building bindings from small hand-made clips and comparing the
 * slots, curve maps, layer masks and parameter links. The fixture makes the controller, keeps the
 * bindings of the current build and destroys them and the clips in TearDown; tests that build in a
 * loop destroy the bindings at the end of each round. The last test goes through a controller
 * asset instead, to see when it builds its bindings and when it builds them again.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

using namespace LudraEngine::Animation;

namespace
{
GenericBinding OnTransform(uint32_t path, uint32_t kind)
{
    // The fields are path, attribute, script, class, custom type and reference flag; 4 is the
    // transform class.
    return GenericBinding{path, kind, 0, 4, 0, 0};
}
GenericBinding AnimatorValue(const char* name, uint8_t customType = 0)
{
    // 95 is the animator's class, which lets a value named like a controller parameter be linked
    // to it.
    return GenericBinding{0, animassettest::Hash(name), 0, 95, customType, 0};
}

class SetBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        controller = animassettest::MakeController(blob);
    }
    void TearDown() override
    {
        // The bindings go before the clips, because their set points into clip data. They may be
        // null here, as after a test that has already destroyed them.
        DestroyAnimationSetBindings(bindings, heap);
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroySingleObject(*it);
        SetLogEntryHandler(nullptr);
    }
    // A clip whose bindings take `sampled` streamed curves, then the
    // constants in order.
    AnimationClip& MakeClip(std::vector<GenericBinding> generic, uint32_t sampled, std::vector<float> constants)
    {
        // The counts are not checked against the bindings, so the caller must make them agree: two
        // positions with the first one sampled need 3 sampled curves and 3 constants, in that
        // order.
        auto* clip = static_cast<AnimationClip*>(
            Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(clip);
        cobrel::memory::ChainedAllocator& clipBlob = clip->GetBlobAllocator();
        auto* muscle = clipBlob.Construct<cobrel::animation::ClipMuscleConstant>(16);
        auto* part = clipBlob.Construct<cobrel::animation::Clip>(4);
        muscle->m_Clip = part;
        // With the sampled curves all in the streamed part, the constants are numbered from this
        // count on.
        part->m_StreamedClip.curveCount = sampled;
        part->m_ConstantClip.curveCount = uint32_t(constants.size());
        if (!constants.empty())
        {
            part->m_ConstantClip.data = clipBlob.ConstructArray<float>(constants.size(), 4);
            std::copy(constants.begin(), constants.end(), part->m_ConstantClip.data.Get());
        }
        // The size is worked out from the finished structure, so its parts must be linked in
        // before this call.
        clip->SetMuscleClip(muscle, cobrel::animation::ClipMuscleConstantBlobSize(*muscle));
        clip->GetBindingConstant().genericBindings = std::move(generic);
        return *clip;
    }
    void Build(const std::vector<PPtr<AnimationClip>>& clips)
    {
        // Replaces the pointer without freeing, so earlier bindings must be destroyed first. A
        // failed assertion leaves this method but not the test that called it.
        bindings = CreateAnimationSetBindings(controller, clips, heap);
        ASSERT_NE(bindings, nullptr);
    }
    std::vector<TransformBinding> Transforms() const
    {
        return std::vector<TransformBinding>(bindings->transformBindings,
                                             bindings->transformBindings + bindings->transformBindingsCount);
    }

    cobrel::memory::ChainedAllocator blob;
    cobrel::memory::CobrelAllocator heap{kMemAnimation};
    cobrel::animation::ControllerConstant* controller = nullptr;
    AnimationSetBindings* bindings = nullptr;
    // Destroyed by TearDown, newest first. A test that destroys one of them itself must take it
    // out of the list.
    std::vector<Object*> m_Made;
};
}  // namespace

TEST(SetBindingOrderTest, TransformsComeFirstThenClassReferenceTypePathScriptAttribute)
{
    // Each neighbouring pair is decided by one key, in the order the keys apply. Class 1 follows
    // the transforms although 1 is less than 4, and path 9 comes before path 2 because its
    // attribute is lower.
    const GenericBinding ordered[] = {
        OnTransform(9, 1), OnTransform(2, 2), OnTransform(1, 3), GenericBinding{0, 5, 0, 1, 0, 0},
        GenericBinding{0, 5, 0, 95, 0, 0}, GenericBinding{0, 5, 0, 95, 0, 1}, GenericBinding{0, 5, 0, 95, 8, 1},
        GenericBinding{3, 1, -2, 95, 8, 1}, GenericBinding{3, 1, 0, 95, 8, 1}, GenericBinding{3, 1, 4, 95, 8, 1},
        GenericBinding{3, 2, 4, 95, 8, 1}};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i)
    {
        EXPECT_TRUE(GenericBindingLess(ordered[i], ordered[i + 1])) << i;
        // Asked both ways round, since a map needs a strict order in which both can never hold.
        EXPECT_FALSE(GenericBindingLess(ordered[i + 1], ordered[i])) << i;
    }
    EXPECT_EQ(GetCurveCountForBindingType(2), 4u);
    EXPECT_EQ(GetCurveCountForBindingType(1), 3u);
    EXPECT_EQ(GetCurveCountForBindingType(3), 3u);
    // 7 is not a transform type, so it falls back to one curve.
    EXPECT_EQ(GetCurveCountForBindingType(7), 1u);
}

TEST_F(SetBindingTest, AConstantEveryClipShares)
{
    // Curves 0 to 2 are the position on path 5 and curves 3 to 5 the scale on path 7; nothing is
    // sampled, so all six are constants.
    const std::vector<GenericBinding> generic = {OnTransform(5, 1), OnTransform(7, 3)};
    AnimationClip& first = MakeClip(generic, 0, {1, 2, 3, 1, 1, 1});
    AnimationClip& same = MakeClip(generic, 0, {1, 2, 3, 1, 1, 1});
    AnimationClip& other = MakeClip(generic, 0, {1, 2, 3, 2, 2, 2});
    struct Case
    {
        AnimationClip* second;
        std::vector<TransformBinding> transforms;
        uint32_t animated;
        std::vector<float> constants;
    };
    const Case cases[] = {
        // Both held alike in both clips: constant, in map order.
        {&same, {{5, 1}, {7, 3}}, 0, {1, 2, 3, 1, 1, 1}},
        // The scale differs: animated, and ahead of the constant position.
        {&other, {{7, 3}, {5, 1}}, 1, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        Build({PPtr<AnimationClip>(&first), PPtr<AnimationClip>(c.second)});
        EXPECT_EQ(Transforms(), c.transforms);
        EXPECT_EQ(bindings->transformBindingsNonConstantCount, c.animated);
        EXPECT_EQ(std::vector<float>(bindings->constantCurveValues,
                                     bindings->constantCurveValues + bindings->constantCurveValueCount),
                  c.constants);
        // Each clip says where its curves feed the slots: the scale's three
        // curves start at 3, the position's at 0.
        const cobrel::animation::ClipBindings& maps = bindings->animationSet->m_Clips[1].m_Bindings;
        // Each kind has a single slot, number 0, so these results hold in both cases even though
        // the order of the transforms changes.
        EXPECT_EQ(maps.m_Bindings0[0], 0);
        EXPECT_EQ(maps.m_Bindings2[0], 3);
        // Setting the pointer to null keeps TearDown from freeing the same bindings again after
        // the last round.
        DestroyAnimationSetBindings(std::exchange(bindings, nullptr), heap);
    }
}

TEST_F(SetBindingTest, AMuscleCurveTakesNoSlotButItsCurve)
{
    // Two streamed curves and no constants: the muscle binding, with custom type 8, takes curve 0
    // and the speed takes curve 1.
    AnimationClip& clip = MakeClip({AnimatorValue("Left Arm Down-Up", 8), AnimatorValue("Speed")}, 2, {});
    Build({PPtr<AnimationClip>(&clip)});
    ASSERT_EQ(bindings->genericBindingsCount, 1u);
    EXPECT_EQ(bindings->genericBindings[0].attribute, animassettest::Hash("Speed"));
    const cobrel::animation::AnimationSet& set = *bindings->animationSet;
    EXPECT_EQ(set.m_Clips[0].m_Bindings.m_Bindings3[0], 1);  // curve 1: the muscle curve came first
    // Both targets are animated, so the count ends after curve 1, and the muscle curve is included
    // without having a slot.
    EXPECT_EQ(set.m_Clips[0].m_BoundValueCount, 2u);
    // The parameter "Speed" is fed by that float value.
    ASSERT_EQ(set.m_ParameterCount, 2u);
    EXPECT_EQ(set.m_ParameterMap[0], 0);
    // No curve names the second parameter, so it keeps -1.
    EXPECT_EQ(set.m_ParameterMap[1], -1);
    ASSERT_NE(set.m_ValuesConstant, nullptr);
    EXPECT_EQ(set.m_ValuesConstant->m_Count, 1u);
    EXPECT_EQ(set.m_BindingIndex1, 4);
}

TEST_F(SetBindingTest, ALayersMaskWritesItsWeighedPathsTheRootAndEveryFloat)
{
    // One float and four positions of three curves each make 1 + 4 * 3 = 13 sampled curves.
    AnimationClip& clip = MakeClip({AnimatorValue("Speed"), OnTransform(0, 1), OnTransform(5, 1), OnTransform(7, 1),
                                    OnTransform(9, 1)},
                                   13, {});
    cobrel::skeleton::SkeletonMask& skeletonMask = *controller->m_LayerArray[0]->m_SkeletonMask;
    struct Case
    {
        std::vector<cobrel::skeleton::SkeletonMaskElement> entries;
        // All four positions are animated, so their slots follow the order of their paths.
        std::vector<uint8_t> positions;  // paths 0, 5, 7, 9
    };
    // In the second case path 7 is listed with weight 0 and path 9 is not listed, and both stay
    // off. The last case does have an entry, so it is not taken for a missing mask, and with no
    // weight above 0 even the root stays off.
    const Case cases[] = {
        {{}, {1, 1, 1, 1}},                    // no mask: everything
        {{{5, 1.0f}, {7, 0.0f}}, {1, 1, 0, 0}},  // the root goes with any weighed entry
        {{{7, 0.0f}}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // A count of 0 is enough for the case without a mask, as the build then reads no entries.
        skeletonMask.m_Count = uint32_t(c.entries.size());
        if (!c.entries.empty())
        {
            skeletonMask.m_Data = blob.ConstructArray<cobrel::skeleton::SkeletonMaskElement>(c.entries.size(), 4);
            std::copy(c.entries.begin(), c.entries.end(), skeletonMask.m_Data.Get());
        }
        Build({PPtr<AnimationClip>(&clip)});
        const cobrel::ValueArrayMask& mask = *bindings->animationSet->m_LayerMasks[0];
        // The float stays on in each case, even where the mask turns every position off.
        EXPECT_EQ(mask.m_FloatValues[0], 1) << c.entries.size();
        EXPECT_EQ(std::vector<uint8_t>(mask.m_PositionValues.Get(), mask.m_PositionValues.Get() + 4), c.positions)
            << c.entries.size();
        DestroyAnimationSetBindings(std::exchange(bindings, nullptr), heap);
    }
}

TEST_F(SetBindingTest, AControllerWithoutClipsGetsEmptyArrays)
{
    Build({});
    EXPECT_EQ(bindings->genericBindingsCount + bindings->genericPPtrBindingsCount + bindings->transformBindingsCount +
                  bindings->constantCurveValueCount,
              0u);
    // An array without elements is null, not an allocation of size zero.
    EXPECT_EQ(bindings->genericBindings, nullptr);
    EXPECT_EQ(bindings->transformBindings, nullptr);
    EXPECT_EQ(bindings->animationSet->m_ClipCount, 0u);
    EXPECT_EQ(bindings->animationSet->m_Clips, nullptr);
    EXPECT_EQ(CreateAnimationSetBindings(nullptr, {}, heap), nullptr);
}

TEST_F(SetBindingTest, AClipBeyondTheSixteenBitCurveMapsIsRefused)
{
    // Each binding is one curve, so these 32768 exceed the limit of 32767 by one.
    std::vector<GenericBinding> many(kMaxSetClipCurves + 1, AnimatorValue("Speed"));
    for (uint32_t i = 0; i < many.size(); ++i)
        many[i].attribute = i;
    AnimationClip& clip = MakeClip(many, kMaxSetClipCurves + 1, {});
    EXPECT_EQ(CreateAnimationSetBindings(controller, {PPtr<AnimationClip>(&clip)}, heap), nullptr);
    // One refused clip logs a single error.
    ASSERT_EQ(testlog::Lines().size(), 1u);
}

TEST_F(SetBindingTest, TheControllerBuildsItsBindingsOnceAndAgainAfterAClipChanged)
{
    auto* asset = static_cast<AnimatorController*>(
        Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
    m_Made.push_back(asset);
    cobrel::animation::ControllerConstant* constant = animassettest::MakeController(asset->GetBlobAllocator());
    asset->SetController(constant, 0);
    AnimationClip& clip = MakeClip({OnTransform(5, 1)}, 3, {});
    // The empty second entry shows that a missing clip does not stop the build.
    asset->GetAnimationClipList() = {PPtr<AnimationClip>(&clip), PPtr<AnimationClip>()};
    asset->AwakeFromLoad(kDefaultAwakeFromLoad);
    asset->AwakeFromLoad(kDefaultAwakeFromLoad);
    // The second load found the clips unchanged and kept the bindings of the first.
    EXPECT_EQ(asset->GetBindingBuildCount(), 1u);
    ASSERT_NE(asset->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(asset->GetAnimationSetBindings()->transformBindingsCount, 1u);
    // A changed clip drops them; the next use builds them again.
    clip.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(asset->GetBindingBuildCount(), 1u);
    ASSERT_NE(asset->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(asset->GetBindingBuildCount(), 2u);
    // A destroyed clip leaves its slot empty.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &clip));
    // It was taken out of the list first, or TearDown would destroy it a second time.
    DestroySingleObject(&clip);
    const AnimationSetBindings* rebuilt = asset->GetAnimationSetBindings();
    ASSERT_NE(rebuilt, nullptr);
    // The destroyed clip's record keeps index 0 but has no clip, and the one transform it animated
    // is gone from the layout.
    EXPECT_EQ(rebuilt->animationSet->m_Clips[0].m_Clip, nullptr);
    EXPECT_EQ(rebuilt->transformBindingsCount, 0u);
}
