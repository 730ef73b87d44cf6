#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationBlending.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
class AnimationBlendingTest : public legacytest::LegacyTest
{
protected:
    // Enables the state at a clip time with a weight, without fading.
    static void Drive(AnimationState& state, float weight, double time = 0.5)
    {
        state.SetEnabled(true);
        state.SetWeightTargetImmediate(weight, false);
        state.SetTime(time);
    }
    static Transform& RootOf(Animation& animation) { return *animation.QueryComponent<Transform>(); }
    AnimationClip& RotationClip(const char* name, const Quaternionf& q)
    {
        AnimationClip& clip = MakeClip(name);
        AnimationCurveQuat curve;
        curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, q));
        curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, q));
        clip.GetRotationCurves().push_back({LudraStr(""), curve});
        return clip;
    }
    // More states than the fixed-size blend takes; pose i stands at x = i + 1,
    // so an even blend of them all lands on 8.5.
    Animation& ThirtyThreePoses()
    {
        std::vector<AnimationClip*> clips;
        for (int i = 0; i < 33; ++i)
            clips.push_back(&MakeClip(("pose" + std::to_string(i)).c_str(), 1.0f, {}, float(i + 1)));
        return MakeAnimation(clips);
    }
};
}  // namespace

TEST(LegacyBlendWeights, HigherLayersTakeWeightFirstAndTheResultIsNormalised)
{
    struct Case
    {
        std::vector<std::pair<int32_t, float>> states;  // layer, weight; sorted
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{{1, 1.0f}, {0, 0.5f}, {0, 0.5f}}, {1.0f, 0.0f, 0.0f}},
        {{{1, 0.25f}, {0, 0.5f}, {0, 0.5f}}, {0.25f, 0.375f, 0.375f}},
        {{{0, 0.3f}}, {1.0f}},
        {{{0, 0.00005f}}, {0.0f}},
    };
    for (const Case& c : cases)
    {
        std::vector<AnimationState> owned(c.states.size());
        std::vector<AnimationState*> states;
        for (size_t i = 0; i < c.states.size(); ++i)
        {
            owned[i].SetLayer(c.states[i].first);
            owned[i].SetWeight(c.states[i].second);
            states.push_back(&owned[i]);
        }
        const std::vector<uint8_t> contributes(states.size(), 1);
        std::vector<float> weights(states.size());
        CalculateWeights(states.data(), states.size(), contributes.data(), weights.data());
        for (size_t i = 0; i < weights.size(); ++i)
            EXPECT_NEAR(weights[i], c.expected[i], 1e-6f) << "case " << (&c - cases) << " state " << i;
    }
}

TEST_F(AnimationBlendingTest, OppositeSignsOfOneRotationBlendToThatRotation)
{
    // States of one layer blend in name order, last name first: q leads.
    const Quaternionf q(0.0f, 0.6f, 0.0f, 0.8f);
    Animation& animation = MakeAnimation({&RotationClip("b", q), &RotationClip("a", -q)});
    Drive(*animation.GetState("a"), 0.5f);
    Drive(*animation.GetState("b"), 0.5f);
    animation.Sample();
    const Quaternionf r = RootOf(animation).GetLocalRotation();
    EXPECT_NEAR(r.y, 0.6f, 1e-5f);
    EXPECT_NEAR(r.w, 0.8f, 1e-5f);
}

TEST_F(AnimationBlendingTest, MaterialAttributesNameASlotAPropertyAndAComponent)
{
    struct Case
    {
        const char* attribute;
        bool binds;
        uint32_t kind;
        int component;
        intptr_t slot;
    };
    const Case cases[] = {
        {"_Color.r", true, kLegacyMaterialVectorComponent, 0, 0},
        {"_Color.rgb", false, 0, 0, 0},
        {"[1]._Color.r", true, kLegacyMaterialVectorComponent, 0, 1},
        {"_Color.a", true, kLegacyMaterialVectorComponent, 3, 0},
        {"_MainTex.s.y", true, kLegacyMaterialTextureScaleOffset, 1, 0},
        {"_MainTex.o.x", true, kLegacyMaterialTextureScaleOffset, 2, 0},
        {"_Glossiness", true, kLegacyMaterialFloat, 0, 0},
        {"_Color.q", false, 0, 0, 0},
        {"[x]._Color.r", false, 0, 0, 0},
    };
    Ludra::GameObject& object = MakeObject("lit");
    for (const Case& c : cases)
    {
        BoundCurveDeprecated bound;
        EXPECT_EQ(GetAnimationBinder().CalculateTargetPtr(ClassID_Material, object, c.attribute, bound), c.binds)
            << c.attribute;
        if (!c.binds)
            continue;
        EXPECT_EQ(bound.Kind(), c.kind) << c.attribute;
        EXPECT_EQ(bound.Component(), c.component) << c.attribute;
        EXPECT_EQ(reinterpret_cast<intptr_t>(bound.target), c.slot) << c.attribute;
    }
}

TEST_F(AnimationBlendingTest, AFloatCurveOnAPositionComponentBindsAsAFieldAndStillMovesTheTransform)
{
    AnimationClip& clip = MakeClip("slide");
    clip.GetPositionCurves().clear();
    AnimationClip::FloatCurve x;
    x.classID = ClassID_Transform;
    x.attribute = "m_LocalPosition.x";
    x.curve.AddKey(KeyframeTpl<float>(0.0f, 2.0f));
    x.curve.AddKey(KeyframeTpl<float>(1.0f, 2.0f));
    clip.GetFloatCurves().push_back(x);
    Animation& animation = MakeAnimation({&clip});
    Drive(*animation.GetState("slide"), 1.0f);
    animation.Sample();
    ASSERT_EQ(animation.GetBoundCurves().size(), 1u);
    EXPECT_EQ(animation.GetBoundCurves()[0].Kind(), kLegacyFloat);
    EXPECT_EQ(animation.GetAffectedTransforms(), std::vector<Transform*>{&RootOf(animation)});
    EXPECT_EQ(animation.GetTransformChangeMask(), uint32_t(kPositionChanged));
    EXPECT_EQ(RootOf(animation).GetLocalPosition().x, 2.0f);
}

TEST(LegacyBoundValues, ABoolTargetIsTrueBeyondAThousandthEitherSide)
{
    for (const auto& [value, expected] : {std::pair{0.5f, 1}, {-0.5f, 1}, {0.0005f, 0}, {0.0f, 0}})
    {
        uint8_t field = 7;
        BoundCurveDeprecated bound;
        bound.type = kLegacyBool;
        bound.target = &field;
        EXPECT_TRUE(AnimationBinder::SetFloatValue(bound, value));
        EXPECT_EQ(field, expected) << value;
    }
}

TEST_F(AnimationBlendingTest, DestroyingABoundObjectMakesTheNextSampleBindAgain)
{
    Ludra::GameObject& root = MakeObject("animated");
    Ludra::GameObject& arm = MakeObject("arm", root.QueryComponent<Transform>());
    Animation& animation = MakeAnimation({&MakeClip("wave", 1.0f, {}, 1.0f, "arm")}, &root);
    Drive(*animation.GetState("wave"), 1.0f);
    animation.Sample();
    ASSERT_EQ(animation.GetBoundCurves().size(), 1u);
    EXPECT_EQ(animation.GetBoundCurves()[0].Kind(), kLegacyPosition);
    EXPECT_NEAR(arm.QueryComponent<Transform>()->GetLocalPosition().x, 0.5f, 1e-5f);
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &arm));
    DestroyObjectHighLevel(&arm, true);
    animation.Sample();
    ASSERT_EQ(animation.GetBoundCurves().size(), 1u);
    EXPECT_EQ(animation.GetBoundCurves()[0].Kind(), kLegacyUnbound);
    EXPECT_TRUE(animation.GetAffectedTransforms().empty());
}

TEST_F(AnimationBlendingTest, MoreThanThirtyTwoBlendingStatesTakeTheGenericPathToTheSameAverage)
{
    Animation& animation = ThirtyThreePoses();
    ASSERT_EQ(animation.GetStateCount(), 33);
    for (AnimationState* state : animation.GetStates())
        Drive(*state, 1.0f);
    animation.Sample();
    EXPECT_FALSE(animation.RebuildBoundStateMask());
    EXPECT_NEAR(RootOf(animation).GetLocalPosition().x, 8.5f, 1e-4f);
}

TEST_F(AnimationBlendingTest, EveryStateAFadeStopsIsSampledOnceMoreHoweverManyStopTogether)
{
    Animation& animation = ThirtyThreePoses();
    ASSERT_EQ(animation.GetStateCount(), 33);
    for (AnimationState* state : animation.GetStates())
    {
        Drive(*state, 1.0f);
        state->SetSpeed(0.0f);
        state->SetWeightTarget(0.0f, 0.0005f, true);
    }
    animation.UpdateAnimation(LegacyAnimationCurrentTime() + 0.01);
    EXPECT_FALSE(animation.IsPlaying());
    // Their last poses at equal weight: the average of (1..33) / 2.
    EXPECT_NEAR(RootOf(animation).GetLocalPosition().x, 8.5f, 1e-4f);
}

TEST_F(AnimationBlendingTest, AnAdditiveStateAddsItsChangeFromTheFirstKeyOnTopOfTheBlend)
{
    Animation& animation = MakeAnimation({&MakeClip("walk"), &MakeClip("lean", 1.0f, {}, 2.0f)});
    Drive(*animation.GetState("walk"), 1.0f);
    AnimationState& lean = *animation.GetState("lean");
    lean.SetBlendMode(AnimationState::kAdditive);
    Drive(lean, 0.5f);
    animation.Sample();
    EXPECT_NEAR(RootOf(animation).GetLocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(AnimationBlendingTest, EveryAdditiveStateAddsItsChangeHoweverManyThereAre)
{
    std::vector<AnimationClip*> clips{&MakeClip("walk")};
    for (int i = 0; i < 33; ++i)
        clips.push_back(&MakeClip(("lean" + std::to_string(i)).c_str()));
    Animation& animation = MakeAnimation(clips);
    ASSERT_EQ(animation.GetStateCount(), 34);
    for (AnimationState* state : animation.GetStates())
    {
        if (std::string(state->GetName().c_str()) != "walk")
            state->SetBlendMode(AnimationState::kAdditive);
        Drive(*state, 1.0f);
    }
    animation.Sample();
    // The base pose 0.5 and 33 changes of 0.5.
    EXPECT_NEAR(RootOf(animation).GetLocalPosition().x, 17.0f, 1e-4f);
}
