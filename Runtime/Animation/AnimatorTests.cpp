/*
 * Tests the animator from its controller asset down to the bones it writes. The fixture builds
 * small graphs, clips and avatars in memory, puts an animator on an active game object and
 * advances it either with Update or with Frame, which drives the manager's phases in player order.
 * Results are read from the animator's evaluation memory, from its queries or from the transforms.
 * Messages sent to scripts are caught by StateScript, whose handlers write to globals that a test
 * resets before use, and log lines are captured by the fixture's handler.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/AnimatorManager.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/AnimatorMemory.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/AvatarEvaluation.h"
#include "Runtime/cobrel/animation/AvatarInput.h"
#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "Runtime/cobrel/animation/ControllerEvaluation.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
using animassettest::Hash;

// A script behaviour as the bridge would make one; its class is shared by
// every animator when `shared` says so.
class StateScript final : public Behaviour
{
public:
    // Takes the class ID of script behaviours, so producing an object of that ID creates this
    // class.
    static constexpr int32_t kClassID = ClassID_KeltoBehaviour;
    using Super = Behaviour;
    static void RegisterClass() { RegisterObjectClass<StateScript>("KeltoBehaviour", false); }
    static const ObjectTransferRedirects<StateScript> kTransferRedirects;
    StateScript(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // Both manager hooks are empty, so the script joins no update list and acts through its
    // message handlers.
    void AddToManager() override {}
    void RemoveFromManager() override {}
    template <class T>
    void Transfer(T& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(shared, "shared");
        // The bool takes one byte; aligning after it makes the integer start on an aligned offset
        // in the transferred data.
        transfer.Align();
        transfer.Transfer(mark, "mark");
    }
    bool shared = false;
    int32_t mark = 0;
};
const ObjectTransferRedirects<StateScript> StateScript::kTransferRedirects;

// The root-motion messages the script's object received, by name.
std::vector<std::string> gMoves;
// What an "OnAnimatorIK" handler does with its layer index.
void (*gOnAnimatorIK)(int32_t layer) = nullptr;
// Registers three handlers on the script's class. The two move handlers store different names, so
// a test can tell a move the script took from the built-in root motion. The IK handler does
// nothing until a test sets gOnAnimatorIK.
void StateScriptMessages()
{
    GameObject::RegisterMessageHandler(
        StateScript::kClassID, kAnimatorIK,
        [](Object*, int, MessageData& data) {
            if (gOnAnimatorIK != nullptr)
                gOnAnimatorIK(int32_t(data.data));
        },
        kMessageParameterInt);
    GameObject::RegisterMessageHandler(
        StateScript::kClassID, kAnimatorMove, [](Object*, int, MessageData&) { gMoves.push_back("move"); },
        kMessageParameterNone);
    GameObject::RegisterMessageHandler(
        StateScript::kClassID, kAnimatorMoveBuiltin,
        [](Object*, int, MessageData&) { gMoves.push_back("builtin"); }, kMessageParameterRootMotion);
}
// The initialiser of a namespace-scope constant runs the registration before the tests; the value
// itself carries no information.
const bool gStateScriptRegistered = [] {
    RegisterInitializeClassCallback(StateScript::kClassID, &StateScript::RegisterClass, &StateScriptMessages, nullptr,
                                    nullptr);
    return true;
}();

// The return value says whether the class is known here, and the out parameter gives the answer.
// For an object of another class `shared` is left as it was.
bool QueryShared(Object& behaviour, bool& shared)
{
    if (behaviour.GetClassID() != StateScript::kClassID)
        return false;
    shared = static_cast<StateScript&>(behaviour).shared;
    return true;
}
// Minus infinity stands for "no start time given" in Play and CrossFade. Zero cannot do that,
// because it asks for a restart from the beginning.
constexpr float kNoTime = -std::numeric_limits<float>::infinity();

// The logged messages without the place they were logged from.
std::vector<std::string> Messages()
{
    std::vector<std::string> messages;
    // Keeps what comes before the first line break. A line without one is kept whole, since find
    // then returns npos and substr takes everything.
    for (const std::string& line : testlog::Lines())
        messages.push_back(line.substr(0, line.find('\n')));
    return messages;
}

class AnimatorTest : public ::testing::Test
{
protected:
    // The handler sends log output to a shared list, which is cleared first so that a test sees
    // its own messages alone.
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // Objects are destroyed from the back of the list. The log handler is removed after that,
        // so messages from the destruction still go to the capture.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObjectHighLevel(*it, true);
        SetLogEntryHandler(nullptr);
    }
    // The shared two-state controller, changed by `change` before it is
    // set, playing `clips` (two missing ones when empty).
    AnimatorController& MakeControllerAsset(
        const std::function<void(cobrel::animation::ControllerConstant&, cobrel::memory::Allocator&)>& change = {},
        std::vector<PPtr<AnimationClip>> clips = {})
    {
        auto* asset = static_cast<AnimatorController*>(
            Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(asset);
        // The graph is allocated from the asset's own blob allocator, and `change` gets the same
        // allocator, so whatever it adds lives as long as the graph.
        cobrel::animation::ControllerConstant* controller = animassettest::MakeController(asset->GetBlobAllocator());
        if (change)
            change(*controller, asset->GetBlobAllocator());
        asset->SetController(controller, 0);
        if (clips.empty())
            clips = {PPtr<AnimationClip>(), PPtr<AnimationClip>()};
        asset->GetAnimationClipList() = std::move(clips);
        asset->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *asset;
    }
    // An active game object with an animator playing the controller (none
    // when null).
    Animator& MakeAnimator(RuntimeAnimatorController* controller, int32_t cullingMode = 0)
    {
        auto* gameObject = static_cast<Ludra::GameObject*>(
            Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        // Game objects go to the front of the list, and TearDown starts at the back. The
        // controllers, clips and avatars are therefore destroyed while the animators that use them
        // still exist.
        m_Made.insert(m_Made.begin(), gameObject);
        gameObject->SetName("fighter");
        Ludra::GameObject::AddComponentInternal(
            *gameObject,
            *static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister)));
        auto* animator =
            static_cast<Animator*>(Object::Produce(ClassID_Animator, 0, kMemBaseObject, kCreateAndRegister));
        // Its step outputs sit on cache lines of their own: made anywhere
        // else, their stores are undefined.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(animator) % alignof(Animator), 0u);
        // The controller and culling mode are set before the component is added and the object
        // activated, so the animator starts with them. A test that needs another avatar or
        // hierarchy setting deactivates the object, changes it and activates again.
        animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
        animator->m_CullingMode = cullingMode;
        Ludra::GameObject::AddComponentInternal(*gameObject, *animator);
        gameObject->Activate();
        return *animator;
    }
    bool Bool(Animator& animator, const char* name)
    {
        bool value = false;
        EXPECT_EQ(animator.GetBool(Hash(name), value), Animator::kSetValueOK);
        return value;
    }
    // Reaches into the working data without a check, so the animator must be initialised. It gives
    // the memory of the first state machine, whose m_ActiveGotoState tells whether a jump is
    // waiting.
    cobrel::statemachine::StateMachineMemory& Machine(Animator& animator)
    {
        return *animator.GetDataSet().m_AvatarMemory->m_ControllerMemory->m_StateMachineMemory[0];
    }
    // The value is normalised time. Idle lasts one second, so an advance here equals the seconds
    // played: a step of 0.125 adds 0.125.
    static float StateTime(Animator& animator)
    {
        AnimatorStateInfo info;
        EXPECT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
        return info.m_NormalizedTime;
    }
    // A clip holding each path's local position at (value, 0, 0).
    AnimationClip& ConstantPositions(const std::vector<std::pair<const char*, float>>& paths)
    {
        auto* clip = static_cast<AnimationClip*>(
            Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(clip);
        cobrel::memory::ChainedAllocator& blob = clip->GetBlobAllocator();
        auto* muscle = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
        auto* part = blob.Construct<cobrel::animation::Clip>(4);
        muscle->m_Clip = part;
        part->m_ConstantClip.curveCount = uint32_t(3 * paths.size());
        part->m_ConstantClip.data = blob.ConstructArray<float>(3 * paths.size(), 4);
        muscle->m_StopTime = 1.0f;
        for (size_t i = 0; i < paths.size(); ++i)
        {
            float* value = part->m_ConstantClip.data.Get() + 3 * i;
            value[0] = paths[i].second;
            value[1] = value[2] = 0.0f;
            clip->GetBindingConstant().genericBindings.push_back(LudraEngine::Animation::GenericBinding{
                LudraEngine::Animation::HashName(paths[i].first), 1, 0, ClassID_Transform, 0, 0});
        }
        // The blob size is computed from the finished structure, so this comes after the curves
        // are filled in.
        clip->SetMuscleClip(muscle, cobrel::animation::ClipMuscleConstantBlobSize(*muscle));
        return *clip;
    }
    // A child object with a transform under the parent's, destroyed with it.
    Ludra::GameObject& Child(Ludra::GameObject& parent, const char* name)
    {
        auto* gameObject = static_cast<Ludra::GameObject*>(
            Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->SetName(name);
        auto* transform = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(*gameObject, *transform);
        transform->SetParent(parent.QueryComponent<Transform>());
        gameObject->Activate();
        return *gameObject;
    }
    // Runs both phases of the fixed step and then both phases of the frame step with one set of
    // times. A fixedDeltaTime of 0 skips the fixed list, and a frame in which time does not
    // advance can skip the normal one, so a test selects the steps through the times.
    static void Frame(const AnimatorStepTimes& times)
    {
        AnimatorManager& manager = GetAnimatorManager();
        manager.FixedUpdateFKMove(times);
        manager.FixedUpdateRetargetIKWrite(times);
        manager.UpdateFKMove(times);
        manager.UpdateRetargetIKWrite(times);
    }
    // The objects TearDown destroys, last entry first.
    std::vector<Object*> m_Made;
};
}  // namespace

TEST_F(AnimatorTest, AnAnimatorWithAControllerBuildsItsWorkingDataAndJoinsItsList)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    ASSERT_TRUE(animator.IsInitialize());
    // The list is shared by the whole process, so the slot is compared with its current end and
    // not with 0.
    EXPECT_EQ(animator.m_NormalListSlot, int32_t(GetAnimatorNormalList().size() - 1));
    EXPECT_EQ(GetAnimatorNormalList().back(), &animator);
    // No avatar: an owned default one, generic.
    EXPECT_TRUE(animator.GetDataSet().m_OwnsAvatarConstant);
    EXPECT_FALSE(animator.IsHuman());
    // The parameters start at the controller's defaults; the layer weight too.
    const cobrel::ValueArray& parameters = *animator.GetDataSet().m_AvatarMemory->m_ControllerMemory->m_Values;
    EXPECT_EQ(parameters.m_FloatValues[0], 0.25f);
    EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);

    // Without a controller there is no working data and no place in a list, yet the layer weights
    // still have an answer: 1 for the base layer and 0 for the next.
    Animator& without = MakeAnimator(nullptr);
    EXPECT_FALSE(without.IsInitialize());
    EXPECT_EQ(without.m_NormalListSlot, -1);
    EXPECT_EQ(without.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(without.GetLayerWeight(1), 0.0f);
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AnimatorTest, AnUpdateModeOutsideTheKnownOnesJoinsTheNormalListAndAnUnknownCullingModeReadsAsZero)
{
    AnimatorController& controller = MakeControllerAsset();
    struct Case
    {
        int32_t updateMode;
        bool normal;
        bool fixed;
    };
    // Each case gives the update mode and the lists expected. The manager tests for mode 1 alone,
    // so 3 and -1 join the normal list just as 0 and 2 do.
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, false}, {3, true, false}, {-1, true, false}};
    for (const Case& c : cases)
    {
        Animator& animator = MakeAnimator(&controller);
        // MakeAnimator has already put the animator in the normal list with mode 0. It has to
        // leave before the mode changes, because AddAnimator ignores an animator that holds a
        // slot.
        animator.RemoveFromManager();
        animator.m_UpdateMode = c.updateMode;
        animator.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(animator.m_NormalListSlot != -1, c.normal) << c.updateMode;
        EXPECT_EQ(animator.m_FixedListSlot != -1, c.fixed) << c.updateMode;
        // Loaded again in the same list, it stays there.
        animator.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(animator.m_NormalListSlot != -1, c.normal) << c.updateMode;
        EXPECT_EQ(animator.m_FixedListSlot != -1, c.fixed) << c.updateMode;
    }
    // The manager itself turns away an animator on an inactive object.
    Animator& inactive = MakeAnimator(&controller);
    inactive.GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    ASSERT_EQ(inactive.m_NormalListSlot, -1);
    // Deactivation has already taken it out, so this calls the manager directly:
    // IsActiveAndEnabled fails and both slots stay -1.
    GetAnimatorManager().AddAnimator(inactive);
    EXPECT_EQ(inactive.m_NormalListSlot, -1);
    EXPECT_EQ(inactive.m_FixedListSlot, -1);
    // Mode 7 is set before activation, but it is the load that replaces it with 0 and logs one
    // line naming the value.
    Animator& odd = MakeAnimator(&controller, 7);
    odd.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(odd.m_CullingMode, 0);
    EXPECT_EQ(testlog::Lines().size(), 1u);
    EXPECT_TRUE(testlog::Contains("culling mode 7"));
}

TEST_F(AnimatorTest, CullingWithoutAnyRendererNeverMakesTheAnimatorVisible)
{
    AnimatorController& controller = MakeControllerAsset();
    // Modes 1 and 2 make visibility depend on the renderers found below the animator. With none,
    // nothing can report it visible. Mode 0 does not depend on them, so the last animator counts
    // as visible.
    for (int32_t mode : {1, 2})
    {
        Animator& animator = MakeAnimator(&controller, mode);
        animator.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_FALSE(animator.IsVisible()) << mode;
        EXPECT_EQ(animator.GetContainedRendererCount(), 0u);
    }
    Animator& always = MakeAnimator(&controller, 0);
    always.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(always.IsVisible());
}

TEST_F(AnimatorTest, AReactivatedAnimatorStartsAgainFromTheControllersDefaults)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    // The trigger marks the old parameter memory. Deactivation drops that memory and the list
    // slot; activating and preparing build new memory from the controller, where Stop is false
    // again.
    EXPECT_EQ(animator.SetTrigger(Hash("Stop")), Animator::kSetValueOK);
    EXPECT_TRUE(Bool(animator, "Stop"));
    Ludra::GameObject& gameObject = *animator.GetGameObjectPtr();
    gameObject.Deactivate(kNormalDeactivate);
    EXPECT_FALSE(animator.IsInitialize());
    EXPECT_EQ(animator.m_NormalListSlot, -1);
    gameObject.Activate();
    ASSERT_TRUE(animator.Prepare());
    EXPECT_FALSE(Bool(animator, "Stop"));
    EXPECT_NE(animator.m_NormalListSlot, -1);
}

TEST_F(AnimatorTest, SettingAParameterReportsWhyItCouldNot)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    Animator& uninitialised = MakeAnimator(nullptr);
    struct Case
    {
        Animator* animator;
        int32_t recorderMode;
        const char* name;
        int32_t result;
    };
    // The first two cases name a parameter that exists, so the refusal comes from the animator's
    // state and not from the name. Speed exists but is a float, which gives a mismatch and not a
    // missing parameter. The last case shows that the same call succeeds once nothing stands in
    // its way.
    const Case cases[] = {
        {&animator, Animator::kRecorderPlayback, "Stop", Animator::kAnimatorInPlayback},
        {&uninitialised, Animator::kRecorderOffline, "Stop", Animator::kAnimatorNotInitialized},
        {&animator, Animator::kRecorderOffline, "Nothing", Animator::kParameterDoesNotExist},
        {&animator, Animator::kRecorderOffline, "Speed", Animator::kParameterMismatchFailure},
        {&animator, Animator::kRecorderOffline, "Stop", Animator::kSetValueOK},
    };
    for (const Case& c : cases)
    {
        c.animator->SetRecorderMode(c.recorderMode);
        EXPECT_EQ(c.animator->SetTrigger(Hash(c.name)), c.result) << c.name << " " << c.recorderMode;
        c.animator->SetRecorderMode(Animator::kRecorderOffline);
    }
    // Recording backwards is playing back.
    animator.SetRecorderMode(Animator::kRecorderRecord);
    // With a negative speed the recorder runs backwards through what it has, so setters are
    // refused with the playback result although the mode is still recording.
    animator.SetSpeed(-1.0f);
    EXPECT_EQ(animator.SetBool(Hash("Stop"), true), Animator::kAnimatorInPlayback);
    animator.SetRecorderMode(Animator::kRecorderOffline);
    // The float is untouched by the refused trigger; a reset clears at once.
    const cobrel::ValueArray& parameters = *animator.GetDataSet().m_AvatarMemory->m_ControllerMemory->m_Values;
    EXPECT_EQ(parameters.m_FloatValues[0], 0.25f);
    EXPECT_EQ(animator.ResetTrigger(Hash("Stop")), Animator::kSetValueOK);
    EXPECT_FALSE(Bool(animator, "Stop"));
    EXPECT_TRUE(testlog::Lines().empty());

    // A parameter a curve drives belongs to the curve.
    auto* set = const_cast<cobrel::animation::AnimationSet*>(animator.GetDataSet().m_AnimationSetBindings->animationSet);
    ASSERT_GE(set->m_ParameterCount, 2u);
    set->m_ParameterMap[1] = 0;
    EXPECT_EQ(animator.SetTrigger(Hash("Stop")), Animator::kParameterIsControlledByCurve);
    set->m_ParameterMap[1] = -1;
}

TEST_F(AnimatorTest, SpeedIsStoredAsGivenButNotANumberStops)
{
    Animator& animator = MakeAnimator(nullptr);
    // Each pair is the speed given and the speed read back. Negative speeds are kept, since they
    // play backwards; NaN becomes 0, which also keeps it out of the time arithmetic.
    const float cases[][2] = {{0.0f, 0.0f}, {-2.0f, -2.0f}, {std::nanf(""), 0.0f}, {3.5f, 3.5f}};
    for (const auto& c : cases)
    {
        animator.SetSpeed(c[0]);
        EXPECT_EQ(animator.GetSpeed(), c[1]);
    }
}

TEST_F(AnimatorTest, AFrozenAnimatorStandsStillButStartsItsEvaluation)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    animator.SetSpeed(0.0f);
    const auto stage = [&animator] { return animator.GetDataSet().m_AvatarMemory->m_ControllerMemory->m_FirstEval; };
    // Here the delta time is 0 while the time scale is 1, so ShouldUpdateAnimator answers no,
    // neither phase runs and the stage stays 0. In the next frame time passes: the phases run, the
    // speed of 0 holds the state at time 0, and the stage still moves on to 2.
    Frame(AnimatorStepTimes{0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_EQ(stage(), 0u);
    Frame(AnimatorStepTimes{0.125f, 0.125f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(StateTime(animator), 0.0f);
    // Its behaviours hear from it from this frame on.
    EXPECT_EQ(stage(), 2u);
}

TEST_F(AnimatorTest, NamesHashAsTheStandardChecksum)
{
    EXPECT_EQ(AnimatorStringToHash(""), 0);
    EXPECT_EQ(AnimatorStringToHash(nullptr), 0);
    // 0x352441C2 is the CRC-32 of "abc". Names are stored in assets as these hashes, so another
    // checksum would no longer match them. The result is signed, hence the cast before comparing.
    EXPECT_EQ(uint32_t(AnimatorStringToHash("abc")), 0x352441C2u);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateWithoutATimeKeepsItPlaying)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    cobrel::statemachine::StateMachineMemory& machine = Machine(animator);
    // A reference into the animator's input, so each check below reads what the latest call left
    // there. A layer of -1 lets the animator look for the layer that holds the state.
    const cobrel::statemachine::GotoStateRequest& request = animator.GetDataSet().m_AvatarInput->m_GotoStateRequests[0];

    // Idle is already the current state and no time is given, so no jump is requested: the flag
    // stays false and the request keeps its state ID of 0.
    animator.Play(Hash("Idle"), -1, kNoTime);
    EXPECT_FALSE(machine.m_ActiveGotoState);
    EXPECT_EQ(request.m_StateID, 0u);
    // A NaN time is no time either.
    animator.CrossFade(Hash("Idle"), 0.5f, -1, std::nanf(""));
    EXPECT_FALSE(machine.m_ActiveGotoState);

    // An explicit time of 0 is a request to restart, even for the state already playing.
    animator.Play(Hash("Idle"), -1, 0.0f);
    EXPECT_TRUE(machine.m_ActiveGotoState);
    EXPECT_EQ(request.m_StateID, Hash("Idle"));
    EXPECT_EQ(request.m_NormalizedTime, 0.0f);
    // Another state without a time starts at 0; a later call overwrites.
    animator.CrossFade(Hash("Run"), 0.3f, -1, kNoTime);
    EXPECT_EQ(request.m_StateID, Hash("Run"));
    EXPECT_EQ(request.m_NormalizedTime, 0.0f);
    EXPECT_EQ(request.m_TransitionDuration, 0.3f);
    EXPECT_TRUE(testlog::Lines().empty());

    // No layer holds the state, so the index stays invalid after the search, and both messages are
    // logged in this order.
    animator.Play(Hash("Nowhere"), -1, 0.0f);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Animator.GotoState: State could not be found", "Invalid Layer Index"}));
}

TEST_F(AnimatorTest, AStateOnlyASynchronisedLayerHoldsIsNotFoundByItsHash)
{
    // The one layer plays the machine's second motion set: it follows
    // another layer's states and owns none of them.
    Animator& animator = MakeAnimator(&MakeControllerAsset([](cobrel::animation::ControllerConstant& controller,
                                                              cobrel::memory::Allocator&) {
        controller.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1;
    }));
    ASSERT_TRUE(animator.IsInitialize());
    // With -1 the search passes over the synchronised layer and finds nothing, although that layer
    // plays Run. Naming layer 0 gets past the search and is then refused with a message of its
    // own; neither call leaves a jump pending.
    animator.Play(Hash("Run"), -1, 0.0f);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Animator.GotoState: State could not be found", "Invalid Layer Index"}));
    testlog::Clear();
    animator.Play(Hash("Run"), 0, 0.0f);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Calling Animator.GotoState on Synchronize layer"});
    EXPECT_FALSE(Machine(animator).m_ActiveGotoState);
}

TEST_F(AnimatorTest, AStateQueryOnAMissingLayerAnswersAZeroedRecord)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(uint32_t(info.m_Name), Hash("Idle"));
    for (const char* name : {"Idle"})
        EXPECT_TRUE(AnimatorStateInfoIsName(info, name));
    EXPECT_FALSE(AnimatorStateInfoIsName(info, "Run"));
    // No transition runs: no next state.
    EXPECT_FALSE(animator.GetAnimatorStateInfo(0, Animator::kNextState, info));
    EXPECT_FALSE(animator.IsInTransitionInternal(0));
    EXPECT_TRUE(animator.FindAnimatorStateInfo(0, int32_t(Hash("Idle")), info));

    AnimatorStateInfo missing;
    // The controller has one layer, so index 1 does not exist. The call returns false, logs the
    // reason and leaves a record of zeros that a caller can still read.
    EXPECT_FALSE(animator.GetAnimatorStateInfo(1, Animator::kCurrentState, missing));
    EXPECT_EQ(missing.m_FullPath, 0);
    EXPECT_EQ(missing.m_Length, 0.0f);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Layer Index"});
}

TEST_F(AnimatorTest, IsNameMatchesTheShortThePathAndTheFullPathName)
{
    // The record is filled by hand, so this tests the comparison alone, without an animator. Each
    // of the three stored hashes matches its own whole name; "Base" is a part of two of them and
    // matches none.
    AnimatorStateInfo info;
    info.m_Name = int32_t(Hash("Idle"));
    info.m_Path = int32_t(Hash("Base.Idle"));
    info.m_FullPath = int32_t(Hash("Base Layer.Base.Idle"));
    for (const char* name : {"Idle", "Base.Idle", "Base Layer.Base.Idle"})
        EXPECT_TRUE(AnimatorStateInfoIsName(info, name)) << name;
    EXPECT_FALSE(AnimatorStateInfoIsName(info, "Base"));
}

TEST_F(AnimatorTest, TheRecorderKeepsTheNewestFramesOfItsRing)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    animator.SetRecorderMode(Animator::kRecorderRecord);
    AvatarPlayback& recorder = animator.GetRecorder();
    // Three slots for five frames: steps 1, 2 and 3 fill slots 0, 1 and 2, then step 4 replaces
    // slot 0 and step 5 slot 1. The oldest frame left is step 3 in slot 2, which is the start
    // index expected below.
    recorder.Init(3);
    cobrel::animation::AvatarMemory& memory = *animator.GetDataSet().m_AvatarMemory;
    for (int step = 1; step <= 5; ++step)
    {
        // The pivot weight serves as a label: each recorded copy can be told by the step number
        // stored in it.
        memory.m_PivotWeight = float(step);
        animator.Record(1.0f);
    }
    ASSERT_EQ(recorder.GetStartIndex(), 2);
    std::vector<float> kept;
    // Follows the ring from the oldest frame with wrap-around, through slots 2, 0 and 1.
    for (int32_t i = 0, slot = recorder.GetStartIndex(); i < 3; ++i, slot = (slot + 1) % 3)
        kept.push_back(recorder.GetFrame(slot).memory->m_PivotWeight);
    EXPECT_EQ(kept, (std::vector<float>{3, 4, 5}));
    // The first frame is recorded at time 0 and each further one a second later, so the fifth lies
    // at 4 and the three kept ones at 2, 3 and 4.
    EXPECT_EQ(recorder.StopTime(), 4.0f);
    // The copies carry the controller's memory with them.
    EXPECT_EQ(recorder.GetFrame(recorder.GetStopIndex()).memory->m_ControllerMemory->m_Values->m_FloatValues[0],
              0.25f);

    // A time picks the latest frame at or before it: 2.5 gives the frame at 2, whose pivot is 3.
    // Times outside the recording are clamped, so -5 gives the oldest frame kept and 100 the
    // newest.
    const struct
    {
        float time;
        float pivot;
    } plays[] = {{-5.0f, 3}, {2.5f, 3}, {3.0f, 4}, {100.0f, 5}};
    for (const auto& play : plays)
        EXPECT_EQ(recorder.PlayFrame(play.time)->memory->m_PivotWeight, play.pivot) << play.time;

    // Playing back puts the frame over the animator's memory, as one block.
    animator.SetPlaybackTimeInternal(3.25f);
    EXPECT_EQ(animator.GetDataSet().m_AvatarMemory->m_PivotWeight, 4.0f);
    EXPECT_NE(animator.GetDataSet().m_AvatarMemorySize, 0u);
    EXPECT_EQ(animator.GetPendingPlaybackDelta(), 0.25f);
    EXPECT_EQ(animator.GetDataSet().m_AvatarMemory->m_ControllerMemory->m_Values->m_FloatValues[0], 0.25f);
    EXPECT_TRUE(animator.IsInitialize());
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AnimatorTest, RecordingWithoutFrameStorageSaysSoEveryStep)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    animator.SetRecorderMode(Animator::kRecorderRecord);
    // A size of -1 leaves the recorder without frame storage.
    animator.GetRecorder().Init(-1);
    animator.Record(0.1f);
    animator.Record(0.1f);
    // Written with parentheses, the vector holds two copies of the message, one for each Record
    // call: the failure is reported again on each step.
    EXPECT_EQ(Messages(), (std::vector<std::string>(2, "Could not record Animator. Frame allocation has failed.")));
}

TEST_F(AnimatorTest, AnUnboundedRecorderKeepsEveryFrameInOrder)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    animator.SetRecorderMode(Animator::kRecorderRecord);
    AvatarPlayback& recorder = animator.GetRecorder();
    // A size of 0 means no ring: the capacity reads 0, the frames are kept in one growing sequence
    // and the start index stays 0.
    recorder.Init(0);
    cobrel::animation::AvatarMemory& memory = *animator.GetDataSet().m_AvatarMemory;
    auto record = [&](float pivot) {
        memory.m_PivotWeight = pivot;
        animator.Record(1.0f);
    };
    // More steps than any ring an application would ask for.
    constexpr int kSteps = 12000;
    for (int step = 1; step <= kSteps; ++step)
        record(float(step));
    EXPECT_EQ(recorder.GetFrameCapacity(), 0);
    EXPECT_EQ(recorder.GetStartIndex(), 0);
    EXPECT_EQ(recorder.GetStopIndex(), kSteps - 1);
    for (int32_t i : {0, 1, 2, kSteps - 1})
        EXPECT_EQ(recorder.GetFrame(i).memory->m_PivotWeight, float(i + 1)) << i;
    // Frame times are sums of 1.0 steps. Whole numbers of this size are exact in a float, so the
    // comparison needs no tolerance.
    EXPECT_EQ(recorder.StopTime(), float(kSteps - 1));
    // Back at the second frame, the next one takes the third's place.
    EXPECT_EQ(recorder.PlayFrame(1.5f)->memory->m_PivotWeight, 2.0f);
    record(9.0f);
    EXPECT_EQ(recorder.GetStopIndex(), 2);
    EXPECT_EQ(recorder.PlayFrame(100.0f)->memory->m_PivotWeight, 9.0f);
    EXPECT_EQ(recorder.CursorTime(), 2.0f);
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AnimatorTest, BehavioursOfUnsharedClassesAreCopiedPerAnimatorAndSharedOnesAreNot)
{
    // The query has to be in place before the animators are made, because they decide then which
    // behaviours to copy. It is a global setting, so the test clears it at the end.
    SetStateMachineBehaviourSharedQuery(&QueryShared);
    AnimatorController& controller = MakeControllerAsset();
    auto* own = static_cast<StateScript*>(Object::Produce(StateScript::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    auto* common =
        static_cast<StateScript*>(Object::Produce(StateScript::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    m_Made.push_back(own);
    m_Made.push_back(common);
    // The mark lets the test see that the copy carries the data of its original; the flag on the
    // other object makes QueryShared report it as shared.
    own->mark = 7;
    common->shared = true;
    controller.GetBehaviourList() = {StateBehaviourReference::FromInstanceID(own->GetInstanceID()),
                                     StateBehaviourReference::FromInstanceID(common->GetInstanceID())};
    Animator& first = MakeAnimator(&controller);
    Animator& second = MakeAnimator(&controller);
    ASSERT_EQ(first.GetStateMachineBehaviours().size(), 2u);
    // The animator's list keeps the controller's order, so entry 0 is the copy of `own` and entry
    // 1 is `common` itself. The two animators must differ in entry 0 and agree in entry 1.
    const int32_t firstCopy = first.GetStateMachineBehaviours()[0].GetInstanceID();
    const int32_t secondCopy = second.GetStateMachineBehaviours()[0].GetInstanceID();
    EXPECT_NE(firstCopy, own->GetInstanceID());
    EXPECT_NE(firstCopy, secondCopy);
    auto* copy = static_cast<StateScript*>(Object::IDToPointer(firstCopy));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mark, 7);
    EXPECT_EQ(copy->GetHideFlags(), 61);
    EXPECT_EQ(first.GetStateMachineBehaviours()[1].GetInstanceID(), common->GetInstanceID());
    EXPECT_EQ(second.GetStateMachineBehaviours()[1].GetInstanceID(), common->GetInstanceID());
    // A rebuild destroys the copies, never the shared one.
    first.ClearObject();
    EXPECT_EQ(Object::IDToPointer(firstCopy), nullptr);
    EXPECT_NE(Object::IDToPointer(common->GetInstanceID()), nullptr);
    SetStateMachineBehaviourSharedQuery(nullptr);
}

TEST_F(AnimatorTest, ATriggerSetTwiceFiresOneTransitionAndThenReadsFalse)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    // Starts from Run, since the transition on Stop leads from Run to Idle. The first update
    // carries out the jump and clears the pending request.
    animator.Play(Hash("Run"), 0, 0.0f);
    ASSERT_TRUE(animator.Update(1.0f / 60.0f));
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    ASSERT_EQ(uint32_t(info.m_Name), Hash("Run"));
    EXPECT_FALSE(Machine(animator).m_ActiveGotoState);

    EXPECT_EQ(animator.SetTrigger(Hash("Stop")), Animator::kSetValueOK);
    // A trigger is a flag and not a counter: setting it again before an update changes nothing, so
    // one transition uses up both calls.
    EXPECT_EQ(animator.SetTrigger(Hash("Stop")), Animator::kSetValueOK);
    ASSERT_TRUE(animator.Update(1.0f / 60.0f));
    // The transition (of no duration) went to Idle and took the trigger.
    EXPECT_FALSE(Bool(animator, "Stop"));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(uint32_t(info.m_Name), Hash("Idle"));
    const float entered = info.m_NormalizedTime;
    // Nothing fires again: Idle plays on instead of starting over.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(animator.Update(1.0f / 60.0f));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(uint32_t(info.m_Name), Hash("Idle"));
    // Three frames of 1/60 second add 0.05 to a state of one second. Had the transition fired
    // again, Idle would have started over and the time would be lower.
    EXPECT_NEAR(info.m_NormalizedTime, entered + 3.0f / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateAtTimeZeroRestartsIt)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    // Thirty frames of 1/60 second bring Idle to about 0.5, far enough from 0 for the loose bounds
    // below to tell playing on from starting over.
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(animator.Update(1.0f / 60.0f));
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    const float before = info.m_NormalizedTime;
    EXPECT_GT(before, 0.4f);
    animator.Play(Hash("Idle"), -1, kNoTime);
    ASSERT_TRUE(animator.Update(1.0f / 60.0f));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_GT(info.m_NormalizedTime, before);
    animator.Play(Hash("Idle"), -1, 0.0f);
    // A delta of 0 carries out the jump without playing any time after it, so the state is read
    // close to its start.
    ASSERT_TRUE(animator.Update(0.0f));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_LT(info.m_NormalizedTime, 0.05f);
}

TEST_F(AnimatorTest, ClipInfosAreTheClipsTheLastEvaluationPlayedWeightedByTheTransition)
{
    // Run becomes a 1D tree on Speed over clips 1 (at 0.5) and 2 (at 1.5).
    auto runOnATree = [](cobrel::animation::ControllerConstant& controller, cobrel::memory::Allocator& blob) {
        using animassettest::Records;
        using animassettest::Values;
        // State 1 is Run. Its leaf info must list the clips in the order in which the tree's
        // leaves name them, here 1 and 2.
        cobrel::statemachine::StateConstant& run = *controller.m_StateMachineArray[0]->m_StateConstantArray[1];
        run.m_LeafInfoArray[0].m_IDCount = 2;
        run.m_LeafInfoArray[0].m_IDArray = Values<uint32_t>(blob, {1, 2});
        run.m_LeafInfoArray[0].m_IndexOffset = 1;
        cobrel::animation::BlendTreeConstant& tree = *run.m_BlendTreeConstantArray[0];
        tree.m_NodeCount = 3;
        tree.m_NodeArray = Records<cobrel::animation::BlendTreeNodeConstant>(blob, 3);
        // Node 0 is the root, and nodes 1 and 2 are leaves that play the clips of the same number.
        // With Speed at 1.0, halfway between the thresholds 0.5 and 1.5, each leaf gets a weight
        // of 0.5.
        cobrel::animation::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
        root.m_BlendType = cobrel::animation::kSimple1D;
        root.m_BlendEventID = Hash("Speed");
        root.m_ChildCount = 2;
        root.m_ChildIndices = Values<uint32_t>(blob, {1, 2});
        auto* data = blob.Construct<cobrel::animation::Blend1dDataConstant>(4);
        data->m_ChildCount = 2;
        data->m_ChildThresholdArray = Values<float>(blob, {0.5f, 1.5f});
        // Looks at the thresholds, so it has to follow their assignment.
        cobrel::animation::MarkThresholdOrder(*data);
        root.m_Blend1dData = data;
        for (uint32_t n = 1; n < 3; ++n)
        {
            tree.m_NodeArray[n]->m_ClipID = n;
            tree.m_NodeArray[n]->m_Duration = 1.0f;
        }
    };
    std::vector<PPtr<AnimationClip>> clips;
    for (int i = 0; i < 3; ++i)
    {
        auto* clip = static_cast<AnimationClip*>(
            Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(clip);
        clips.emplace_back(clip);
    }
    AnimatorController& controller = MakeControllerAsset(runOnATree, clips);

    // An expected weight is base + perBlend * the layer's blend factor.
    struct Expected
    {
        int clip;
        float base;
        float perBlend;
    };
    struct Case
    {
        const char* what;
        float speed;
        bool playRun;
        int frames;
        bool inTransition;
        std::vector<Expected> current;
        std::vector<Expected> next;
    };
    // The fields are the speed, whether to jump to Run, the frames to play, whether a transition
    // is then running, and the clips of the current and the next state. Six frames are at most 0.1
    // second, well inside the quarter-second transition, so the blend factor lies strictly between
    // 0 and 1.
    const Case cases[] = {
        {"a state with one clip", 0.25f, false, 1, false, {{0, 1.0f, 0.0f}}, {}},
        // The frame of the jump Idle is left: both name the state entered.
        {"a jump's frame", 1.0f, true, 1, false, {{1, 0.0f, 0.5f}, {2, 0.0f, 0.5f}}, {{1, 0.0f, 0.5f}, {2, 0.0f, 0.5f}}},
        {"a 1D tree mid-way between its clips", 1.0f, true, 2, false, {{1, 0.5f, 0.0f}, {2, 0.5f, 0.0f}}, {}},
        // Idle to Run over a quarter of Idle's second.
        {"during a transition", 1.0f, false, 6, true, {{0, 1.0f, -1.0f}}, {{1, 0.0f, 0.5f}, {2, 0.0f, 0.5f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Animator& animator = MakeAnimator(&controller);
        // Float 0 is Speed. It is written straight into the parameter memory, before the first
        // update reads it.
        animator.GetDataSet().m_AvatarMemory->m_ControllerMemory->m_Values->m_FloatValues[0] = c.speed;
        if (c.playRun)
            animator.Play(Hash("Run"), 0, 0.0f);
        for (int frame = 0; frame < c.frames; ++frame)
            ASSERT_TRUE(animator.Update(1.0f / 60.0f));
        ASSERT_EQ(animator.IsInTransitionInternal(0), c.inTransition);
        // The factor comes from the workspace of the last evaluation, the same one the clip infos
        // describe.
        const float blend =
            animator.GetDataSet().m_AvatarWorkspace->m_ControllerWorkspace->m_StateMachineOutput[0]->m_BlendFactor;
        if (c.inTransition)
        {
            EXPECT_GT(blend, 0.0f);
            EXPECT_LT(blend, 1.0f);
        }
        for (bool current : {true, false})
        {
            SCOPED_TRACE(current ? "current" : "next");
            const std::vector<Expected>& expected = current ? c.current : c.next;
            // Starts with four entries so that the size check also shows that the call replaces
            // what the vector held.
            std::vector<AnimatorClipInfo> infos(4);
            ASSERT_TRUE(animator.GetAnimatorClipInfo(0, current, infos));
            ASSERT_EQ(infos.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_EQ(infos[i].clip, clips[size_t(expected[i].clip)]);
                EXPECT_NEAR(infos[i].weight, expected[i].base + expected[i].perBlend * blend, 1e-6f);
            }
        }
    }

    // A layer that is not there answers no clips and says why.
    Animator& animator = MakeAnimator(&controller);
    // Two stale entries go in; the failed query must empty the vector and not leave them for the
    // caller.
    std::vector<AnimatorClipInfo> infos(2);
    testlog::Clear();
    EXPECT_FALSE(animator.GetAnimatorClipInfo(1, true, infos));
    EXPECT_TRUE(infos.empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Layer Index"});
}

TEST_F(AnimatorTest, EachListRunsWithItsOwnTime)
{
    AnimatorController& controller = MakeControllerAsset();
    Animator* animators[3];
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        // Made in mode 0 and then loaded again with its own mode, which moves the animator for
        // mode 1 to the fixed list. Modes 0 and 2 share the normal list but play scaled and
        // unscaled time.
        animators[mode] = &MakeAnimator(&controller);
        animators[mode]->m_UpdateMode = mode;
        animators[mode]->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    struct Case
    {
        const char* what;
        AnimatorStepTimes times;
        float advance[3];
    };
    // The times are scaled delta, unscaled delta, time scale and fixed delta. In the third case
    // the scale is 0 and real time passes, so the normal list runs and mode 2 alone advances. In
    // the last, the scale of 0.5 does not count as stopped, so the list is skipped and mode 2
    // stands still as well.
    const Case cases[] = {
        {"a frame with a fixed step", {0.25f, 0.25f, 1.0f, 0.125f}, {0.25f, 0.125f, 0.25f}},
        {"no fixed step", {0.25f, 0.25f, 1.0f, 0.0f}, {0.25f, 0.0f, 0.25f}},
        {"time stopped", {0.0f, 0.25f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.25f}},
        {"time slowed but not stopped", {0.0f, 0.25f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        float before[3];
        // The animators carry their state from case to case, so each case measures the advance
        // from where the one before ended.
        for (int mode = 0; mode < 3; ++mode)
            before[mode] = StateTime(*animators[mode]);
        Frame(c.times);
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_FLOAT_EQ(StateTime(*animators[mode]) - before[mode], c.advance[mode]) << "mode " << mode;
    }
    EXPECT_TRUE(testlog::Lines().empty());
}

TEST_F(AnimatorTest, AnUnscaledAnimatorPlayingWhileTimeStopsHasNotHadItsFirstEvaluation)
{
    AnimatorController& controller = MakeControllerAsset();
    Animator& animator = MakeAnimator(&controller);
    animator.m_UpdateMode = 2;
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);
    auto firstEval = [&animator] { return animator.GetDataSet().m_AvatarMemory->m_FirstEval; };
    ASSERT_TRUE(firstEval());
    // Time stopped, real time passing: it plays, but the frame's time is 0.
    Frame(AnimatorStepTimes{0.0f, 0.25f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(StateTime(animator), 0.25f);
    EXPECT_TRUE(firstEval());
    Frame(AnimatorStepTimes{0.125f, 0.125f, 1.0f, 0.0f});
    EXPECT_FALSE(firstEval());
}

TEST_F(AnimatorTest, ATriggerSetBeforeTheMovePhaseIsTakenThatFrameAndOneSetAfterItTheNext)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    const AnimatorStepTimes times{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f};
    animator.Play(Hash("Run"), 0, 0.0f);
    Frame(times);
    AnimatorStateInfo info;
    // Set in an update: the same frame's move phase takes it.
    animator.SetTrigger(Hash("Stop"));
    // Runs the move phase alone, so the state is seen before the write phase. It is Idle already,
    // which shows that the move phase evaluates the states and uses up the trigger.
    GetAnimatorManager().UpdateFKMove(times);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(uint32_t(info.m_Name), Hash("Idle"));
    GetAnimatorManager().UpdateRetargetIKWrite(times);
    // Set in a late update: it waits for the next frame.
    animator.Play(Hash("Run"), 0, 0.0f);
    Frame(times);
    // Both phases of this frame are over, so nothing reads the trigger yet: the state is still Run
    // and Stop still reads true. The next frame takes it.
    animator.SetTrigger(Hash("Stop"));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(uint32_t(info.m_Name), Hash("Run"));
    EXPECT_TRUE(Bool(animator, "Stop"));
    Frame(times);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, Animator::kCurrentState, info));
    EXPECT_EQ(uint32_t(info.m_Name), Hash("Idle"));
    EXPECT_FALSE(Bool(animator, "Stop"));
}

TEST_F(AnimatorTest, AnInvisibleAnimatorCulledCompletelyMovesUntilItsFirstWriteThenStops)
{
    // Culling mode 2 and no renderer, so the animator starts out invisible. The test sets the
    // visibility itself through SetVisibleRenderers.
    Animator& animator = MakeAnimator(&MakeControllerAsset(), 2);
    ASSERT_FALSE(animator.IsVisible());
    const AnimatorStepTimes times{0.125f, 0.125f, 1.0f, 0.0f};
    // Never visible: its states play on though nothing is written.
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame(times);
        EXPECT_FLOAT_EQ(StateTime(animator), 0.125f * float(frame));
    }
    EXPECT_TRUE(animator.GetDataSet().m_AvatarMemory->m_FirstEval);
    // A write phase with time passing ends the first evaluation...
    animator.SetVisibleRenderers(true);
    Frame(times);
    EXPECT_FALSE(animator.GetDataSet().m_AvatarMemory->m_FirstEval);
    // ...after which an invisible animator is skipped altogether.
    animator.SetVisibleRenderers(false);
    // Read back here and not worked out from the frames, because turning visible can itself play
    // time, as the next test shows.
    const float shown = StateTime(animator);
    Frame(times);
    EXPECT_FLOAT_EQ(StateTime(animator), shown);
}

TEST_F(AnimatorTest, AnAnimatorThatTurnsVisibleCatchesUpAtOnce)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset(), 2);
    const AnimatorStepTimes times{0.125f, 0.125f, 1.0f, 0.0f};
    animator.SetVisibleRenderers(true);
    Frame(times);
    animator.SetVisibleRenderers(false);
    // The animator is skipped, but the manager still stores this frame's delta of 0.125, which is
    // the amount played when it is seen again.
    Frame(times);
    const float hidden = StateTime(animator);
    // Seen again: the culled frame's time is played before the next frame.
    animator.SetVisibleRenderers(true);
    EXPECT_FLOAT_EQ(StateTime(animator), hidden + 0.125f);
    // Already visible: nothing more.
    animator.SetVisibleRenderers(true);
    EXPECT_FLOAT_EQ(StateTime(animator), hidden + 0.125f);
}

TEST_F(AnimatorTest, ARendererSeenBeforeCullingStartsStillKeepsTheAnimatorVisible)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset(), 1);
    Renderer* renderers[2];
    for (int i = 0; i < 2; ++i)
    {
        renderers[i] = static_cast<Renderer*>(Object::Produce(ClassID_MeshRenderer, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(Child(*animator.GetGameObjectPtr(), i == 0 ? "a" : "b"), *renderers[i]);
    }
    // This renderer reports itself visible before culling starts again and sends nothing
    // afterwards, so its state has to be picked up when culling starts.
    renderers[0]->RendererBecameVisible();
    animator.AwakeFromLoad(kDefaultAwakeFromLoad);  // culling starts again, with both renderers
    renderers[1]->RendererBecameVisible();
    // The second renderer comes and goes. If the earlier report of the first had been lost, the
    // animator would turn invisible here, although one renderer is still seen.
    renderers[1]->RendererBecameInvisible();
    EXPECT_TRUE(animator.IsVisible());
    renderers[0]->RendererBecameInvisible();
    EXPECT_FALSE(animator.IsVisible());
}

TEST_F(AnimatorTest, NestedAnimatorsWriteAsOneInListOrderWhateverTheWorkerCount)
{
    // The outer animator holds b1 at x = 1, the inner one at x = 5: the
    // later in the list wins, on any number of workers.
    AnimationClip& outerClip = ConstantPositions({{"inner/b1", 1.0f}, {"inner/b2", 2.0f}});
    AnimationClip& innerClip = ConstantPositions({{"b1", 5.0f}, {"b3", 3.0f}});
    AnimatorController& outerController =
        MakeControllerAsset({}, {PPtr<AnimationClip>(&outerClip), PPtr<AnimationClip>(&outerClip)});
    AnimatorController& innerController =
        MakeControllerAsset({}, {PPtr<AnimationClip>(&innerClip), PPtr<AnimationClip>(&innerClip)});
    Animator& outer = MakeAnimator(&outerController);
    Ludra::GameObject& root = *outer.GetGameObjectPtr();
    Ludra::GameObject& innerObject = Child(root, "inner");
    std::vector<Transform*> bones;
    for (const char* name : {"b1", "b2", "b3"})
        bones.push_back(Child(innerObject, name).QueryComponent<Transform>());
    auto* inner = static_cast<Animator*>(Object::Produce(ClassID_Animator, 0, kMemBaseObject, kCreateAndRegister));
    inner->m_Controller = PPtr<RuntimeAnimatorController>(&innerController);
    Ludra::GameObject::AddComponentInternal(innerObject, *inner);
    // Both animators are activated again now that the whole hierarchy exists, so that they find
    // the bones and each other.
    root.Deactivate(kNormalDeactivate);
    root.Activate();
    ASSERT_TRUE(outer.Prepare() && inner->Prepare());
    EXPECT_TRUE(outer.IsNestedWrite());
    EXPECT_TRUE(inner->IsNestedWrite());
    const std::vector<Animator*>& list = GetAnimatorNormalList();
    // The activation order decides which animator is later in the list. The test reads that order
    // instead of assuming it, and takes the expected b1 from it: 5 if the inner one is later, 1 if
    // the outer one is.
    const bool outerFirst = std::find(list.begin(), list.end(), &outer) < std::find(list.begin(), list.end(), inner);

    // Runs 20 frames and returns the x of three bones after each, 60 values in all. With 0 workers
    // no job system is created; otherwise the count passed is one more than the workers, for the
    // calling thread.
    auto run = [&](int workers) {
        if (workers > 0)
            CreateJobSystem(workers + 1);
        std::vector<float> xs;
        for (int frame = 0; frame < 20; ++frame)
        {
            // The bones are put back to 0 before each frame, so a write that did not happen shows
            // as 0 and not as the value of the frame before.
            for (Transform* bone : bones)
                bone->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
            Frame(AnimatorStepTimes{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f});
            for (Transform* bone : bones)
                xs.push_back(bone->GetLocalPosition().x);
        }
        if (workers > 0)
            DestroyJobSystem();
        return xs;
    };
    const std::vector<float> alone = run(0);
    ASSERT_EQ(alone.size(), 60u);
    EXPECT_EQ(alone[0], outerFirst ? 5.0f : 1.0f);
    EXPECT_EQ(alone[1], 2.0f);
    EXPECT_EQ(alone[2], 3.0f);
    // Seven workers must give exactly the same 60 values, so the order of the two writes to b1
    // cannot depend on which thread gets there first.
    EXPECT_EQ(run(7), alone);
}

TEST_F(AnimatorTest, EachAnimatorOfACrowdWritesItsOwnBoneWhateverTheWorkerCount)
{
    // Workers share the list out, one share a thread whose animators other
    // threads may take: 37 splits unevenly on 4 threads and on 8.
    constexpr int kCount = 37;
    std::vector<Transform*> bones;
    for (int i = 0; i < kCount; ++i)
    {
        // Animator i holds its bone at i + 1. The values are all different and none is 0, so a
        // missing write and a write from the wrong animator both show up.
        AnimationClip& clip = ConstantPositions({{"b", float(i + 1)}});
        Animator& animator =
            MakeAnimator(&MakeControllerAsset({}, {PPtr<AnimationClip>(&clip), PPtr<AnimationClip>(&clip)}));
        Ludra::GameObject& root = *animator.GetGameObjectPtr();
        bones.push_back(Child(root, "b").QueryComponent<Transform>());
        // The bone was added after MakeAnimator had activated the object; activating again binds
        // the clip's path to it.
        root.Deactivate(kNormalDeactivate);
        root.Activate();
    }
    // 3 workers make 4 threads and 37 = 4 * 9 + 1; 7 make 8 threads and 37 = 8 * 4 + 5. Either way
    // some animators are left over after equal shares.
    for (const int workers : {0, 3, 7})
    {
        SCOPED_TRACE(workers);
        if (workers > 0)
            CreateJobSystem(workers + 1);
        for (int frame = 0; frame < 3; ++frame)
        {
            for (Transform* bone : bones)
                bone->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
            Frame(AnimatorStepTimes{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f});
            for (int i = 0; i < kCount; ++i)
                EXPECT_EQ(bones[size_t(i)]->GetLocalPosition().x, float(i + 1)) << "animator " << i;
        }
        if (workers > 0)
            DestroyJobSystem();
    }
}

TEST_F(AnimatorTest, AnObjectThatHandlesTheMoveGetsNoBuiltinRootMotion)
{
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    animator.m_ApplyRootMotion = true;
    Ludra::GameObject& gameObject = *animator.GetGameObjectPtr();
    auto* script = static_cast<StateScript*>(Object::Produce(StateScript::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    Ludra::GameObject::AddComponentInternal(gameObject, *script);
    // The component was added to an object that is already active; this makes the object work out
    // again which messages it handles, so that the animator sees the move handler.
    gameObject.SetSupportedMessagesDirty();
    gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    gMoves.clear();
    for (int frame = 0; frame < 2; ++frame)
        Frame(AnimatorStepTimes{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f});
    // One "move" for each frame and no "builtin": a handler for the move replaces the built-in
    // root motion, even though m_ApplyRootMotion is set.
    EXPECT_EQ(gMoves, (std::vector<std::string>{"move", "move"}));
    // The avatar's place follows the object, wherever the handler put it.
    EXPECT_EQ(animator.GetDataSet().m_AvatarMemory->m_AvatarX.t.x, 2.0f);
}

TEST_F(AnimatorTest, AFlattenedHumanoidsPoseStandsWhereTheCharacterIs)
{
    // The human's root is the avatar's second node, below the character's.
    auto* avatar = static_cast<Avatar*>(Object::Produce(ClassID_Avatar, 0, kMemBaseObject, kCreateAndRegister));
    m_Made.push_back(avatar);
    cobrel::animation::AvatarConstant* constant = animassettest::MakeAvatar(avatar->GetBlobAllocator(), 5, 4);
    // Human node j is avatar node j + 1, and the reverse table maps avatar node i to i - 1, so
    // that node 0, the character's own, gets -1 for "no human node". The two tables have to stay
    // inverse to each other.
    for (uint32_t j = 0; j < 4; ++j)
    {
        constant->m_Human->m_Skeleton->m_ID[j] = 1001 + j;
        constant->m_HumanSkeletonIndexArray[j] = int32_t(j + 1);
    }
    for (uint32_t i = 0; i < 5; ++i)
        constant->m_HumanSkeletonReverseIndexArray[i] = int32_t(i) - 1;
    avatar->SetAvatar(constant, 0);
    avatar->AwakeFromLoad(kDefaultAwakeFromLoad);
    Animator& animator = MakeAnimator(&MakeControllerAsset());
    Ludra::GameObject& gameObject = *animator.GetGameObjectPtr();
    // The avatar and the flattened hierarchy are set while the object is inactive, so the working
    // data built on activation uses them.
    gameObject.Deactivate(kNormalDeactivate);
    animator.m_Avatar = PPtr<Avatar>(avatar);
    animator.m_HasTransformHierarchy = false;
    gameObject.Activate();
    gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(animator.Prepare());
    ASSERT_TRUE(cobrel::animation::AvatarIsHuman(*animator.GetDataSet().m_AvatarConstant));

    Frame(AnimatorStepTimes{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f});
    cobrel::skeleton::SkeletonPose* temporary = nullptr;
    const cobrel::skeleton::SkeletonPose* pose = animator.GetGlobalSpaceSkeletonPose(temporary);
    ASSERT_NE(pose, nullptr);
    // The pointer staying null shows that the answer came from the animator's own memory and no
    // temporary pose was made.
    EXPECT_EQ(temporary, nullptr);
    // The pose is in global space, so its first node must lie at the object's x of 3, not at the
    // origin.
    EXPECT_EQ(pose->m_X[0].t.x, 3.0f);
}

TEST_F(AnimatorTest, RootMotionNoComponentTakesMovesTheObjectItself)
{
    // A looping clip whose motion runs along x at one unit a second.
    auto* clip =
        static_cast<AnimationClip*>(Object::Produce(ClassID_AnimationClip, 0, kMemBaseObject, kCreateAndRegister));
    m_Made.push_back(clip);
    cobrel::memory::ChainedAllocator& blob = clip->GetBlobAllocator();
    auto* muscle = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* part = blob.Construct<cobrel::animation::Clip>(4);
    muscle->m_Clip = part;
    cobrel::animation::DenseClip& dense = part->m_DenseClip;
    // Two samples at one a second: the single curve reaches 1 at the end of the one-second clip,
    // so a step of 0.25 second moves 0.25 along x.
    dense.m_FrameCount = 2;
    dense.m_CurveCount = 1;
    dense.m_SampleRate = 1.0f;
    dense.m_SampleArraySize = 2;
    dense.m_SampleArray = blob.ConstructArray<float>(2, 4);
    dense.m_SampleArray[1] = 1.0f;
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    muscle->m_IndexArray[0] = 0;  // the motion's x
    // The stop value of the looping curve lets the motion carry on over the loop point instead of
    // jumping back.
    muscle->m_ValueArrayDeltaCount = 1;
    muscle->m_ValueArrayDelta = blob.ConstructArray<cobrel::animation::ValueDelta>(1, 4);
    muscle->m_ValueArrayDelta[0].m_Stop = 1.0f;
    clip->SetMuscleClip(muscle, cobrel::animation::ClipMuscleConstantBlobSize(*muscle));
    Animator& animator = MakeAnimator(&MakeControllerAsset({}, {PPtr<AnimationClip>(clip), PPtr<AnimationClip>(clip)}));
    // The animator follows its object's placement and scale.
    animator.GetGameObjectPtr()->SetSupportedMessagesDirty();
    Transform& transform = *animator.GetGameObjectPtr()->QueryComponent<Transform>();
    transform.SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    ASSERT_TRUE(animator.Prepare());
    ASSERT_TRUE(animator.GetDataSet().m_AnimationSetBindings->animationSet->m_HasMotionCurves);
    transform.SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    const AnimatorStepTimes times{0.25f, 0.25f, 1.0f, 0.0f};
    // Without root motion applied the object stays where it is put.
    Frame(times);
    // The motion is worked out even when it is not applied: the delta reads 0.25 while the object
    // stays at 2.
    EXPECT_NEAR(animator.GetDeltaPosition().x, 0.25f, 1e-4f);
    EXPECT_EQ(transform.GetPosition().x, 2.0f);
    // Applied, with no component to take it, the animator moves the object.
    animator.m_ApplyRootMotion = true;
    Frame(times);
    Frame(times);
    // Two frames of 0.25 second at one unit a second take the object from 2.0 to 2.5, and the
    // avatar's place in memory agrees with it. The frame before root motion was applied adds
    // nothing.
    EXPECT_NEAR(transform.GetPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(animator.GetDataSet().m_AvatarMemory->m_AvatarX.t.x, 2.5f, 1e-4f);
}

namespace
{
// Where the IK test's handler looks: the animator, the calls it saw and a
// foot place no IK step leaves behind.
Animator* gIKAnimator = nullptr;
std::vector<std::string> gIKCalls;
constexpr float kUnsolvedFoot = 999.0f;
}  // namespace

TEST_F(AnimatorTest, EachIKLayerGetsItsCallbackAndThenAnIKStepAndAWriteInLayerOrder)
{
    // Three layers, the first two with an IK pass; the extra layers own no
    // state machine.
    AnimatorController& controller =
        MakeControllerAsset([](cobrel::animation::ControllerConstant& c, cobrel::memory::Allocator& blob) {
            // The first layer is kept aside because the array is replaced by a new one of three
            // records. It goes back to index 0 with its state machine and IK pass unchanged.
            auto* first = c.m_LayerArray[0].Get();
            c.m_LayerCount = 3;
            c.m_LayerArray = animassettest::Records<cobrel::animation::LayerConstant>(blob, 3);
            c.m_LayerArray[0] = first;
            for (uint32_t l = 1; l < 3; ++l)
            {
                // This index marks a layer without a state machine. Layer 1 gets an IK pass and
                // layer 2 none, so layer 2 must cause no callback.
                c.m_LayerArray[l]->m_StateMachineIndex = 0xFFFFFFFFu;
                c.m_LayerArray[l]->m_IKPass = l == 1;
            }
        });
    auto* avatar = static_cast<Avatar*>(Object::Produce(ClassID_Avatar, 0, kMemBaseObject, kCreateAndRegister));
    m_Made.push_back(avatar);
    avatar->SetAvatar(animassettest::MakeAvatar(avatar->GetBlobAllocator(), 4, 4), 0);
    avatar->AwakeFromLoad(kDefaultAwakeFromLoad);
    Animator& animator = MakeAnimator(&controller);
    Ludra::GameObject& gameObject = *animator.GetGameObjectPtr();
    gameObject.Deactivate(kNormalDeactivate);
    animator.m_Avatar = PPtr<Avatar>(avatar);
    animator.m_HasTransformHierarchy = false;
    Ludra::GameObject::AddComponentInternal(
        gameObject, *static_cast<StateScript*>(Object::Produce(StateScript::kClassID, 0, kMemBaseObject,
                                                               kCreateAndRegister)));
    gameObject.Activate();
    gameObject.SetSupportedMessagesDirty();
    ASSERT_TRUE(animator.Prepare());
    ASSERT_TRUE(cobrel::animation::AvatarIsHuman(*animator.GetDataSet().m_AvatarConstant));

    // Each call notes whether a write and an IK step ran since the one
    // before, then undoes both marks.
    gIKAnimator = &animator;
    gIKCalls.clear();
    // The handler is a plain function pointer, so the lambda cannot capture anything and reaches
    // the animator through gIKAnimator.
    gOnAnimatorIK = [](int32_t layer) {
        cobrel::animation::AvatarMemory& memory = *gIKAnimator->GetDataSet().m_AvatarMemory;
        gIKCalls.push_back("ik " + std::to_string(layer) + (memory.m_SkeletonPoseOutputReady ? " written" : "") +
                           (memory.m_LeftFootX.t.x != kUnsolvedFoot ? " solved" : ""));
        // Both marks are undone on each call. "written" and "solved" in layer 1's entry therefore
        // prove that a write and an IK step ran after layer 0's callback, not at some earlier
        // time.
        memory.m_SkeletonPoseOutputReady = false;
        memory.m_LeftFootX.t.x = kUnsolvedFoot;
    };
    Frame(AnimatorStepTimes{1.0f / 60.0f, 1.0f / 60.0f, 1.0f, 0.0f});
    gOnAnimatorIK = nullptr;
    // Two entries in layer order, one for each layer with an IK pass.
    EXPECT_EQ(gIKCalls, (std::vector<std::string>{"ik 0 written solved", "ik 1 written solved"}));
    // Layer 1's callback was followed by its own step and write.
    const cobrel::animation::AvatarMemory& memory = *animator.GetDataSet().m_AvatarMemory;
    // Layer 1's callback was the last to undo the marks, so finding both set again can only come
    // from work done after it.
    EXPECT_TRUE(memory.m_SkeletonPoseOutputReady);
    EXPECT_NE(memory.m_LeftFootX.t.x, kUnsolvedFoot);
}
