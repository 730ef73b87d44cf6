/*
 * Fires animation events at script behaviours and checks the text each handler records. Calls()
 * collects those texts and Entries() the log, and both are cleared between cases so that each
 * check sees only its own event. Together the tests cover how the argument is chosen, how a method
 * that cannot be called is reported, and how the record of a whole event tells what fired it.
 */
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class AnimationEventCallTest : public BridgeTest
{
protected:
    // Gives every parameter its own recognisable value, so the recorded text shows which one the
    // handler received.
    static AnimationEvent Event(const char* method)
    {
        AnimationEvent event;
        event.time = 0.5f;
        event.functionName = method;
        event.floatParameter = 2.5f;
        event.intParameter = 7;
        event.data = "left foot";
        return event;
    }
};
}  // namespace

TEST_F(AnimationEventCallTest, EachMethodGetsTheArgumentItsParameterAsksFor)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* receiver = AddBehaviour(*go, Script("EventReceiver"));
    struct Case
    {
        const char* method;
        const char* call;
    };
    // Each handler has a different parameter type and the same event values. Without a referenced
    // object, OnObject is still called and gets null.
    for (const Case& c : {Case{"OnStep", "step"}, Case{"OnFloat", "float 2.500000"}, Case{"OnInt", "int 7"},
                          Case{"OnText", "text left foot"}, Case{"OnObject", "object null"}})
    {
        Calls().clear();
        AnimationEvent event = Event(c.method);
        EXPECT_TRUE(FireEvent(event, *receiver, nullptr, nullptr, nullptr));
        EXPECT_EQ(CallsOf(receiver), std::vector<std::string>{c.call}) << c.method;
        EXPECT_EQ(event.animatorStateInfo, nullptr);
    }
    // The referenced object reaches a parameter of its class.
    Calls().clear();
    AnimationEvent event = Event("OnObject");
    event.objectReferenceParameter = go;
    FireEvent(event, *receiver, nullptr, nullptr, nullptr);
    // The text is now "object" where it was "object null" above, so the handler received a live
    // reference.
    EXPECT_EQ(CallsOf(receiver), std::vector<std::string>{"object"});
}

TEST_F(AnimationEventCallTest, AMethodItCannotCallIsReportedAndOtherBehavioursStillGetTheEvent)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* receiver = AddBehaviour(*go, Script("EventReceiver"));
    // The last argument adds this behaviour disabled. It still has to receive events.
    KeltoBehaviour* other = AddBehaviour(*go, Script("OtherEventReceiver"), false);
    // OnTwo fails by its number of parameters and OnDouble by the type of its only one. Both lead
    // to the same message.
    for (const char* method : {"OnTwo", "OnDouble"})
    {
        Calls().clear();
        Entries().clear();
        AnimationEvent event = Event(method);
        // The result is true even though the receiver's method was refused: an error in one
        // behaviour does not make the event count as undelivered.
        EXPECT_TRUE(FireEvent(event, *receiver, nullptr, nullptr, nullptr));
        EXPECT_TRUE(CallsOf(receiver).empty()) << method;
        EXPECT_EQ(CountEntries(std::string("Failed to call AnimationEvent ") + method + " of class EventReceiver.\n"
                               "The function must have either 0 or 1 parameters"),
                  1)
            << method;
        // The other behaviour, disabled, still gets the event.
        EXPECT_EQ(CallsOf(other).size(), std::string(method) == "OnTwo" ? 1u : 0u) << method;
    }

    // An inactive object's behaviours get nothing.
    go->Deactivate(kNormalDeactivate);
    Calls().clear();
    AnimationEvent event = Event("OnStep");
    // With the object inactive, FireEvent returns false and not even OnStep, which takes no
    // argument, is called.
    EXPECT_FALSE(FireEvent(event, *receiver, nullptr, nullptr, nullptr));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimationEventCallTest, AMethodTakingTheEventGetsItsValuesAndWhatFiredIt)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* receiver = AddBehaviour(*go, Script("EventReceiver"));
    AnimatorStateInfo state;
    // The path value and the clip weight below are unlike the defaults of 0, so the recorded text
    // shows whether each record was copied.
    state.m_FullPath = 1234;
    AnimatorClipInfo clip;
    clip.weight = 0.25f;
    struct Case
    {
        const AnimatorStateInfo* state;
        const AnimatorClipInfo* clip;
        const char* call;
    };
    // The word "animator" in the text follows the clip alone. With only a state, the number 1234
    // still arrives but the source is not the animator; with only a clip, the source is the
    // animator and the state stays 0.
    for (const Case& c : {Case{nullptr, nullptr, "event 0.500000 OnEvent left foot 7 2.500000 state 0 weight 0.000000"},
                          Case{&state, &clip, "event 0.500000 OnEvent left foot 7 2.500000 animator state 1234 weight 0.250000"},
                          // The clip's record is what says the animator fired it.
                          Case{nullptr, &clip, "event 0.500000 OnEvent left foot 7 2.500000 animator state 0 weight 0.250000"},
                          Case{&state, nullptr, "event 0.500000 OnEvent left foot 7 2.500000 state 1234 weight 0.000000"}})
    {
        Calls().clear();
        Entries().clear();
        // Made anew for each case because FireEvent takes the event by reference and could leave
        // data of the last case in it.
        AnimationEvent event = Event("OnEvent");
        EXPECT_TRUE(FireEvent(event, *receiver, nullptr, c.state, c.clip));
        EXPECT_EQ(CallsOf(receiver), std::vector<std::string>{c.call});
        // Nothing may be logged, so building the event record has to succeed without an error in
        // each combination.
        EXPECT_TRUE(Entries().empty()) << c.call;
    }
}
