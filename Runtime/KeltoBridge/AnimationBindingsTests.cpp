/*
 * Checks what scripts see of animation curves and of the legacy animation component. The curve
 * tests use the script class AnimationCurve directly. The component tests build a real component
 * with generated clips, resolve internal calls by their full script signature and call them with
 * the component's wrapper, as a script would. Both component tests end by destroying what the
 * script object stands for, the component or its states, and expect the next call to raise a
 * null-reference error.
 */
#include <string>
#include <utility>

// The script class LudraEngine::Animation cannot share a translation unit
// with the engine's LudraEngine::Animation namespace: the component's side
// is reached here through its internal calls, as the script class reaches it.
#include "LudraEngine/AnimationCurve.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;
using Kelto::testing::Raised;
using Kelto::testing::S;

namespace
{
// The animation classes join the ones the bridge's environment registers.
const bool gAnimationClassesRegistered = (RegisterAnimationClasses(), true);


class ScriptAnimationTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // The curve's calls are the engine's stripped set, which the
        // player registers at start.
        static const bool registered = (RegisterAllStrippedInternalCalls(), true);
        // The static above is initialised on the first SetUp only, so the calls are registered
        // once for the run and not once per test.
        ASSERT_TRUE(registered);
    }
    // A legacy component on an active object with one state per clip name.
    ::Animation& MakeLegacyComponent(std::initializer_list<const char*> names)
    {
        GameObject* go = NewGameObject(true);
        auto* animation =
            static_cast<::Animation*>(Object::Produce(ClassID_Animation, 0, kMemBaseObject, kCreateAndRegister));
        // Playback must not start by itself, because a test expects get_isPlaying to be false
        // until it calls Play.
        animation->m_PlayAutomatically = false;
        for (const char* name : names)
        {
            auto* clip = static_cast<AnimationClip*>(
                Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
            // Clips belong to no game object, so their IDs go into the fixture's list. The
            // component is attached to the object below and is not listed.
            m_Objects.push_back(clip->GetInstanceID());
            clip->SetName(name);
            clip->SetLegacy(true);
            // The keys at 0 and 2 seconds give each clip a length of 2, which the state test reads
            // back through get_length.
            AnimationCurveVec3 curve;
            curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)));
            curve.AddKey(KeyframeTpl<Vector3f>(2.0f, Vector3f(1, 0, 0)));
            clip->GetPositionCurves().push_back({LudraStr(""), curve});
            animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
        }
        go->AddComponentInternal(animation);
        // Comes last, when the clips are listed and the component has its game object, since the
        // states the tests count are made from that list.
        animation->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *animation;
    }
    static ScriptingObject* Wrapper(Object& object) { return Scripting::ScriptingWrapperFor(&object); }
    template <class F>
    static F Call(const char* name)
    {
        // The resolved address has no type, so F must repeat the registered function's exact
        // signature. A mismatch compiles and then breaks at the call.
        return reinterpret_cast<F>(Kelto::ResolveInternalCall(name));
    }
};

// Copies the keys into a script array in the order given, without sorting, so that the ordering a
// test sees is the curve's own work.
LudraEngine::AnimationCurve* CurveOfKeys(std::initializer_list<LudraEngine::Keyframe> keys)
{
    auto* array = Kelto::Array<LudraEngine::Keyframe>::New(int32_t(keys.size()));
    int32_t i = 0;
    for (const LudraEngine::Keyframe& key : keys)
        (*array)[i++] = key;
    return Kelto::New<LudraEngine::AnimationCurve>(array);
}
}  // namespace

TEST_F(ScriptAnimationTest, ACurveKeepsItsKeysInTimeOrderAndRefusesAnIndexPastThem)
{
    // Keys go in at times 2, 0 and 1 and come back as 0, 1 and 2. Each value is ten times its
    // time, so reading 10 at index 1 shows that values moved along with their keys.
    LudraEngine::AnimationCurve* curve = CurveOfKeys({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}});
    Kelto::Array<LudraEngine::Keyframe>* keys = curve->get_keys();
    ASSERT_EQ(keys->get_Length(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ((*keys)[i].get_time(), float(i));
    EXPECT_EQ(curve->get_Item(1).get_value(), 10.0f);
    // Both sides of the range are tried: 3 is the first index past three keys, and -1 lies before
    // the first.
    EXPECT_EQ(Raised([&] { curve->get_Item(3); }).first, "IndexOutOfRangeException");
    EXPECT_EQ(Raised([&] { curve->get_Item(-1); }).first, "IndexOutOfRangeException");
    // A curve without keys returns an empty array, not null.
    EXPECT_EQ(Kelto::New<LudraEngine::AnimationCurve>()->get_keys()->get_Length(), 0);
}

TEST_F(ScriptAnimationTest, WrapModesOtherThanLoopAndPingPongReadBackAsClampForever)
{
    LudraEngine::AnimationCurve* curve = Kelto::New<LudraEngine::AnimationCurve>();
    EXPECT_EQ(curve->get_preWrapMode(), LudraEngine::WrapMode::ClampForever);
    // Pairs of the mode set and the mode expected back. Default follows PingPong, so reading
    // ClampForever there shows that the write replaced the earlier mode and was not ignored.
    const std::pair<LudraEngine::WrapMode, LudraEngine::WrapMode> cases[] = {
        {LudraEngine::WrapMode::Once, LudraEngine::WrapMode::ClampForever},
        {LudraEngine::WrapMode::Loop, LudraEngine::WrapMode::Loop},
        {LudraEngine::WrapMode::PingPong, LudraEngine::WrapMode::PingPong},
        {LudraEngine::WrapMode::Default, LudraEngine::WrapMode::ClampForever},
    };
    for (const auto& [set, read] : cases)
    {
        curve->set_preWrapMode(set);
        curve->set_postWrapMode(set);
        EXPECT_EQ(curve->get_preWrapMode(), read) << int(set);
        EXPECT_EQ(curve->get_postWrapMode(), read) << int(set);
    }
}

TEST_F(ScriptAnimationTest, EaseInOutStartsAndEndsFlat)
{
    // The arguments are the start time and value, then the end time and value, which makes a curve
    // of two keys from (0, 0) to (1, 1).
    LudraEngine::AnimationCurve* curve = LudraEngine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    ASSERT_EQ(curve->get_length(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(curve->get_Item(i).get_inTangent(), 0.0f);
        EXPECT_EQ(curve->get_Item(i).get_outTangent(), 0.0f);
    }
    // With flat ends the cubic is 3t² - 2t³, which at 0.5 is 0.75 - 0.25 = 0.5. A straight line
    // gives the same midpoint, so it is the tangent checks above that tell the two apart.
    EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.5f);
    // A key made from only a time and a value has flat tangents as well.
    const LudraEngine::Keyframe key(1, 5);
    EXPECT_EQ(key.get_inTangent(), 0.0f);
    EXPECT_EQ(key.get_outTangent(), 0.0f);
}

TEST_F(ScriptAnimationTest, ScriptsPlayByNameCountTheStatesAndAreRefusedPastTheLast)
{
    // The flag's initializer does the registering, before a test body runs. Producing the
    // component and its clips depends on it.
    ASSERT_TRUE(gAnimationClassesRegistered);
    ::Animation& animation = MakeLegacyComponent({"idle", "walk", "run"});
    ScriptingObject* wrapper = Wrapper(animation);
    ASSERT_NE(wrapper, nullptr);
    // The names here include parameter lists, while the calls are registered without them, so
    // these lookups also check that the two forms meet.
    const auto count = Call<int32_t (*)(ScriptingObject*)>("LudraEngine.Animation::GetStateCount()");
    const auto at = Call<ScriptingObject* (*)(ScriptingObject*, int32_t)>(
        "LudraEngine.Animation::GetStateAtIndex(System.Int32)");
    // The PlayMode enum travels as a 32-bit integer, hence int32_t in the pointer type.
    const auto play = Call<bool (*)(ScriptingObject*, System::String*, int32_t)>(
        "LudraEngine.Animation::Play(System.String,LudraEngine.PlayMode)");
    const auto playDefault =
        Call<bool (*)(ScriptingObject*, int32_t)>("LudraEngine.Animation::PlayDefaultAnimation(LudraEngine.PlayMode)");
    const auto isPlaying = Call<bool (*)(ScriptingObject*)>("LudraEngine.Animation::get_isPlaying()");
    const auto isPlayingName =
        Call<bool (*)(ScriptingObject*, System::String*)>("LudraEngine.Animation::IsPlaying(System.String)");
    EXPECT_EQ(count(wrapper), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NE(at(wrapper, i), nullptr) << i;
    using Raise = std::pair<std::string, std::string>;
    EXPECT_EQ(Raised([&] { at(wrapper, 3); }), (Raise{"LudraException", "Animation State out of bounds!"}));
    EXPECT_EQ(Raised([&] { at(wrapper, -1); }), (Raise{"LudraException", "Animation State out of bounds!"}));

    EXPECT_FALSE(isPlaying(wrapper));
    // An unknown name is answered with false and raises nothing.
    EXPECT_FALSE(play(wrapper, S("missing"), 0));
    EXPECT_TRUE(play(wrapper, S("walk"), 0));
    EXPECT_TRUE(isPlayingName(wrapper, S("walk")));
    EXPECT_TRUE(isPlaying(wrapper));
    EXPECT_FALSE(playDefault(wrapper, 0));  // no default clip
    // The wrapper outlives the component. Its next use has to raise instead of reaching the
    // destroyed object.
    DestroyObjectHighLevel(&animation);
    EXPECT_EQ(Raised([&] { count(wrapper); }).first, "NullReferenceException");
}

TEST_F(ScriptAnimationTest, AStateReadsAndWritesItsTimeAndSpeedUntilItIsGone)
{
    ::Animation& animation = MakeLegacyComponent({"walk"});
    const auto at = Call<ScriptingObject* (*)(ScriptingObject*, int32_t)>(
        "LudraEngine.Animation::GetStateAtIndex(System.Int32)");
    ScriptingObject* state = at(Wrapper(animation), 0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(at(Wrapper(animation), 0), state);  // one script object per state
    const auto name = Call<System::String* (*)(ScriptingObject*)>("LudraEngine.AnimationState::get_name()");
    const auto length = Call<float (*)(ScriptingObject*)>("LudraEngine.AnimationState::get_length()");
    const auto getTime = Call<float (*)(ScriptingObject*)>("LudraEngine.AnimationState::get_time()");
    const auto setTime = Call<void (*)(ScriptingObject*, float)>("LudraEngine.AnimationState::set_time(System.Single)");
    const auto getSpeed = Call<float (*)(ScriptingObject*)>("LudraEngine.AnimationState::get_speed()");
    const auto setSpeed =
        Call<void (*)(ScriptingObject*, float)>("LudraEngine.AnimationState::set_speed(System.Single)");
    EXPECT_EQ(name(state)->ToUTF8(), "walk");
    EXPECT_EQ(length(state), 2.0f);
    setTime(state, 1.5f);
    setSpeed(state, -2.0f);
    // Reads the engine's state directly, to show that the setter reached it and that the getter is
    // not just returning a value kept on the script side. The numbers used have exact float forms,
    // so plain equality is enough.
    EXPECT_EQ(animation.GetStateAtIndex(0)->GetTime(), 1.5);
    EXPECT_EQ(getTime(state), 1.5f);
    EXPECT_EQ(getSpeed(state), -2.0f);
    // Drops the states while the component itself lives on. The script object is still held here,
    // and its reference to the state must now count as gone.
    animation.ReleaseAnimationStates();
    EXPECT_EQ(Raised([&] { getTime(state); }), (std::pair<std::string, std::string>{"NullReferenceException", "GetRef"}));
}
