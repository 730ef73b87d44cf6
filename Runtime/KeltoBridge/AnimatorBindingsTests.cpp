// State-machine behaviours of script classes on an animator: copied per
// animator unless their class is shared, called with the state's record,
// one throwing behaviour not stopping the next; and the script-facing
// animator's members that need no evaluation. The engine's headers come
// before the script classes', whose names they share.
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/StateMachineBehaviourPlayer.h"

#include "LudraEngine/Animator.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/cobrel/AnimatorAssetTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

namespace AnimatedTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using bridgetest::Calls;

// The bridge makes their engine objects (this library has no object
// bindings, whose call a script-side construction would ask for).
class CountingState : public LudraEngine::StateMachineBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::StateMachineBehaviour)
public:
    // Calls Object's constructor directly and passes over that of the immediate base class.
    KELTO_METHOD_DECL(void, Ctor, ()) { LudraEngine::Object::Ctor(); }
    // Writes one line per call, led by the instance identifier so that a test can tell a copy from
    // its original. Identifier -12, name hash 5 and layer 0 give "-12:enter 5 0 animator"; the
    // last word is missing if no animator was passed.
    KELTO_METHOD_DECL(void, OnStateEnter,
                      (LudraEngine::Animator * animator, LudraEngine::AnimatorStateInfo stateInfo, int32_t layerIndex))
        override
    {
        Calls().push_back(std::to_string(m_InstanceID) + ":enter " + std::to_string(stateInfo.get_shortNameHash()) +
                          " " + std::to_string(layerIndex) + (animator != nullptr ? " animator" : ""));
    }
};

// Inherits the recording method, so its lines look like those of CountingState. The attribute is
// the one difference the copying test depends on.
class SharedCountingState : public CountingState
{
    KELTO_SCRIPT_CLASS(CountingState)
    KELTO_CLASS_OPTIONS(.template Attribute<LudraEngine::SharedBetweenAnimatorsAttribute>())
};

class ThrowingState : public LudraEngine::StateMachineBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::StateMachineBehaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { LudraEngine::Object::Ctor(); }
    KELTO_METHOD_DECL(void, OnStateEnter,
                      (LudraEngine::Animator*, LudraEngine::AnimatorStateInfo, int32_t)) override
    {
        // Throws without recording anything, so a call to this behaviour shows up in the log and
        // not in Calls().
        Kelto::Raise<System::InvalidOperationException>("enter failed");
    }
};
}  // namespace AnimatedTests

KELTO_DEFINE_NAMED(AnimatedTests::CountingState, "Tests", "CountingState")
KELTO_DEFINE_NAMED(AnimatedTests::SharedCountingState, "Tests", "SharedCountingState")
KELTO_DEFINE_NAMED(AnimatedTests::ThrowingState, "Tests", "ThrowingState")

namespace
{
using namespace bridgetest;
using animassettest::Hash;

// Counts the log lines that begin with the text. Searching backwards from position 0 can match at
// the start of the line and nowhere else, so a mention further along is not counted.
size_t Messages(const std::string& text)
{
    size_t count = 0;
    for (const std::string& line : testlog::Lines())
        count += line.rfind(text, 0) == 0 ? 1 : 0;
    return count;
}

// Builds the chain the tests need: script behaviours made by the bridge, a controller that lists
// them on one state, and animators using that controller. Identifiers of the behaviours and
// controllers go into m_Objects.
class AnimatorBindingsTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // The results are dropped; the classes are asked for here so that they are set up before
        // Behaviour looks one up by its name.
        Kelto::ClassOf<AnimatedTests::CountingState>();
        Kelto::ClassOf<AnimatedTests::SharedCountingState>();
        Kelto::ClassOf<AnimatedTests::ThrowingState>();
        testlog::Clear();
        // Installed after the base set-up and the clearing, so a test counts just the lines logged
        // from here on.
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // Recording stops before the base class takes the bridge down, so messages from that work
        // do not reach the test's log.
        SetLogEntryHandler(nullptr);
        BridgeTest::TearDown();
    }
    // A behaviour object of the script class, as the controller's asset holds one.
    ::Object* Behaviour(const char* className)
    {
        Script(className);
        ScriptingObject* instance = CreateScriptableObject(className);
        auto* native = static_cast<::Object*>(Scripting::GetCachedPtrFromScriptingWrapper(instance));
        // The result may be null, in which case nothing is noted for it; the tests assert on the
        // pointers they go on to use.
        if (native != nullptr)
            m_Objects.push_back(native->GetInstanceID());
        return native;
    }
    AnimatorController& Controller(const std::vector<::Object*>& behaviours)
    {
        auto* controller = static_cast<AnimatorController*>(
            ::Object::Produce(ClassID_AnimatorController, 0, kMemBaseObject, kCreateAndRegister));
        m_Objects.push_back(controller->GetInstanceID());
        controller->SetController(animassettest::MakeController(controller->GetBlobAllocator()), 0);
        // Two empty clip references fill the list; no test here depends on a clip being played.
        controller->GetAnimationClipList() = {PPtr<AnimationClip>(), PPtr<AnimationClip>()};
        for (::Object* behaviour : behaviours)
            controller->GetBehaviourList().push_back(StateBehaviourReference::FromInstanceID(behaviour->GetInstanceID()));
        // Every behaviour on the first state of layer 0, in list order.
        StateMachineBehaviourVectorDescription& description = controller->GetBehaviourDescription();
        // Two steps lead from a state to its behaviours: the key of state hash and layer gives a
        // range in the index list, and each index there picks an entry of the behaviour list. For
        // two behaviours the range is {0, 2} and the indices are 0 and 1, so calls follow the
        // order of the argument.
        description.m_StateMachineBehaviourRanges[StateKey{Hash("Idle"), 0}] = StateRange{0, uint32_t(behaviours.size())};
        for (uint32_t i = 0; i < behaviours.size(); ++i)
            description.m_StateMachineBehaviourIndices.push_back(i);
        // Comes last, when the controller data, the clip list and both behaviour tables are filled
        // in.
        controller->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *controller;
    }
    ::Animator& AnimatorOf(AnimatorController& controller)
    {
        GameObject* go = NewGameObject(false);
        auto* animator =
            static_cast<::Animator*>(::Object::Produce(ClassID_Animator, 0, kMemBaseObject, kCreateAndRegister));
        // The controller is set before the component is added and the object activated, so the
        // animator already has it when it wakes. The tests expect its behaviour list to be there
        // once this method returns.
        animator->m_Controller = PPtr<RuntimeAnimatorController>(&controller);
        GameObject::AddComponentInternal(*go, *animator);
        go->Activate();
        return *animator;
    }
};
}  // namespace

// Two animators share one controller. The plain behaviour must be a separate object on each, while
// the one marked as shared must remain the controller's own object on both.
TEST_F(AnimatorBindingsTest, BehavioursAreCopiedPerAnimatorUnlessTheirClassIsShared)
{
    ::Object* own = Behaviour("CountingState");
    ::Object* shared = Behaviour("SharedCountingState");
    // These must stop the test, because Controller reads the identifier of each pointer it is
    // given.
    ASSERT_NE(own, nullptr);
    ASSERT_NE(shared, nullptr);
    AnimatorController& controller = Controller({own, shared});
    ::Animator& first = AnimatorOf(controller);
    ::Animator& second = AnimatorOf(controller);
    // The sizes are asserted because the elements are indexed below. The list keeps the
    // controller's order: the copied behaviour at 0, the shared one at 1.
    ASSERT_EQ(first.GetStateMachineBehaviours().size(), 2u);
    ASSERT_EQ(second.GetStateMachineBehaviours().size(), 2u);
    const int32_t firstCopy = first.GetStateMachineBehaviours()[0].GetInstanceID();
    const int32_t secondCopy = second.GetStateMachineBehaviours()[0].GetInstanceID();
    EXPECT_NE(firstCopy, own->GetInstanceID());
    EXPECT_NE(firstCopy, secondCopy);
    for (int32_t copy : {firstCopy, secondCopy})
    {
        ::Object* object = ::Object::IDToPointer(copy);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetHideFlags(), 61);
        // A copy needs a script instance of its own; without one, the call into the script would
        // report that it has no method.
        EXPECT_NE(static_cast<KeltoBehaviour*>(object)->GetInstance(), nullptr);
    }
    EXPECT_EQ(first.GetStateMachineBehaviours()[1].GetInstanceID(), shared->GetInstanceID());
    EXPECT_EQ(second.GetStateMachineBehaviours()[1].GetInstanceID(), shared->GetInstanceID());

    // Both animators' calls reach the one shared object.
    AnimatorStateInfo info;
    // The full path finds the state's behaviours, and the name is what the recorded line prints.
    info.m_Name = info.m_Path = info.m_FullPath = int32_t(Hash("Idle"));
    Calls().clear();
    for (::Animator* animator : {&first, &second})
    {
        StateMachineBehaviourPlayer player(*animator);
        EXPECT_TRUE(player.FireStateBehaviour(info, 0, cobrel::statemachine::kStateEnter));
    }
    const std::string sharedCall = ":enter " + std::to_string(info.m_Name) + " 0 animator";
    // The whole vector is compared, which fixes the order as well as the count: each animator
    // calls its own copy first and then the shared object, whose identifier therefore appears
    // twice.
    EXPECT_EQ(Calls(), (std::vector<std::string>{std::to_string(firstCopy) + sharedCall,
                                                 std::to_string(shared->GetInstanceID()) + sharedCall,
                                                 std::to_string(secondCopy) + sharedCall,
                                                 std::to_string(shared->GetInstanceID()) + sharedCall}));
}

// The thrower is first in the list, so the counting behaviour is reached only if the exception is
// contained.
TEST_F(AnimatorBindingsTest, AThrowingBehaviourDoesNotStopTheNextAndAMessageOfTwoBitsIsRefused)
{
    ::Object* counting = Behaviour("SharedCountingState");
    ::Object* thrower = Behaviour("ThrowingState");
    ASSERT_NE(thrower, nullptr);
    AnimatorController& controller = Controller({thrower, counting});
    ::Animator& animator = AnimatorOf(controller);
    AnimatorStateInfo info;
    // Setting just the full path is enough to find the state. The recorded name hash is not
    // checked in this test.
    info.m_FullPath = int32_t(Hash("Idle"));
    StateMachineBehaviourPlayer player(animator);
    Calls().clear();
    // True although the first behaviour threw, because the second one completed its call.
    EXPECT_TRUE(player.FireStateBehaviour(info, 0, cobrel::statemachine::kStateEnter));
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(testlog::Contains("enter failed"));

    // A state no behaviour is on, and a message of two bits.
    testlog::Clear();
    // The behaviours were put on layer 0, so the same state hash with layer 1 finds no range.
    EXPECT_FALSE(player.FireStateBehaviour(info, 1, cobrel::statemachine::kStateEnter));
    EXPECT_FALSE(player.FireStateBehaviour(info, 0, cobrel::statemachine::kStateEnter | cobrel::statemachine::kStateExit));
    // Enter and exit combined make 3. Two lines are expected, matching the two behaviours on the
    // state; the call for layer 1 adds none.
    EXPECT_EQ(Messages("Unknow Message ID: 3"), 2u);
    // A disabled behaviour is passed over.
    static_cast<KeltoBehaviour*>(::Object::IDToPointer(animator.GetStateMachineBehaviours()[1].GetInstanceID()))
        ->SetEnabled(false);
    Calls().clear();
    // The counting behaviour at index 1 is disabled but the thrower at index 0 is not. The false
    // result shows that a call which throws does not count as a successful one.
    EXPECT_FALSE(player.FireStateBehaviour(info, 0, cobrel::statemachine::kStateEnter));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimatorBindingsTest, NamesHashAndAClipOfIdentifierZeroIsNull)
{
    // Compared as unsigned, so the expected bits can be written in hexadecimal whatever the sign
    // of the script's 32-bit integer.
    EXPECT_EQ(uint32_t(LudraEngine::Animator::StringToHash(System::String::FromUTF8("abc"))), 0x352441C2u);
    EXPECT_EQ(LudraEngine::Animator::StringToHash(nullptr), 0);
    // A zeroed record has clip identifier 0, which must come back as null and not as a wrapper
    // around nothing.
    LudraEngine::AnimatorClipInfo none{};
    EXPECT_EQ(none.get_clip(), nullptr);
    LudraEngine::AnimatorStateInfo info{};
    // Just the name hash is set, and IsName must accept the state by that alone, with both path
    // hashes still 0.
    info.m_Name = int32_t(Hash("Idle"));
    EXPECT_TRUE(info.IsName(System::String::FromUTF8("Idle")));
    EXPECT_FALSE(info.get_loop());
}
