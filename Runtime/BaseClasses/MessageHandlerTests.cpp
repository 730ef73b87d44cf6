/*
 * Checks message numbering, the handler matrix, and delivery through game objects, direct sends
 * and script behaviours. The delivery tests attach components that record what reaches them, send
 * a message and compare the recorded receivers. Events() is shared by the tests, so it is cleared
 * before the sends whose result counts. The message handler is shared as well, so a pair that a
 * test switches off has to be on again when the test ends.
 */
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

TEST(Messages, AreNumberedInByteWiseNameOrder)
{
    const MessageHandler& handler = GameObject::GetMessageHandler();
    // Numbers are dense from 0, so 65 messages end at 64. A new numbered message raises the count
    // and shifts each name that sorts after it, which changes the figures below.
    EXPECT_EQ(handler.GetMessageCount(), 65);
    EXPECT_EQ(kForceRecreateCollider.messageID, 0);
    EXPECT_EQ(kEnterContact.messageID, 17);
    EXPECT_EQ(kTransformChanged.messageID, 55);
    EXPECT_EQ(kOnWillRenderObject.messageID, 64);
    // An identifier without a number keeps -1. Cast to uint32_t in BitIndex it lies beyond the
    // message count, so a matrix lookup with it gives false.
    EXPECT_EQ(kDestroyedComponentNotification.messageID, -1);
    EXPECT_STREQ(handler.MessageIDToName(64), "OnWillRenderObject");
    EXPECT_EQ(handler.MessageNameToIndex("OnDidAddComponent"), 25);
    EXPECT_EQ(handler.MessageIDToParameter(31), ClassID_Mesh);
}

TEST(Messages, ConflictingDefinitionsAreLoggedAndTheFirstStays)
{
    MessageIdentifier first("OnThing", 1, kMessageParameterInt, nullptr, false);
    MessageIdentifier otherParameter("OnThing", 1, kMessageParameterBool, nullptr, false);
    MessageIdentifier otherOptions("OnThing", 5, kMessageParameterInt, nullptr, false);
    MessageIdentifier otherScriptClass("OnThing", 1, kMessageParameterInt, "NetworkPlayer", false);
    MessageIdentifier notNumbered("OnQuiet", 2, 0, nullptr, false);
    const MessageIdentifier* all[] = {&first, &otherParameter, &otherOptions, &otherScriptClass, &notNumbered};
    Logged().clear();
    // Passing false keeps identifiers without kNotNumbered: OnQuiet (option 2) drops out and the
    // four OnThing definitions collapse into one entry.
    MessageIdentifier::SortedMessages sorted = MessageIdentifier::SortMessages(all, 5, false);
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_EQ(sorted.begin()->second.parameterClassId, kMessageParameterInt);
    // Two reports, because a different script parameter name counts as a parameter conflict just
    // like a different parameter class: otherParameter and otherScriptClass.
    EXPECT_EQ(CountLogged("There are conflicting definitions of the message: OnThing. The parameter of one message "
                          "has to be the same across all definitions of that message."),
              2);
    // Only otherOptions differs here: 5 is kSendToScripts plus kDontSendToDisabled, against 1 in
    // the others.
    EXPECT_EQ(CountLogged("There are conflicting options of the message: OnThing"), 1);
    // With the flag true the filter turns round, and OnQuiet is the one entry left.
    EXPECT_EQ(MessageIdentifier::SortMessages(all, 5, true).size(), 1u);
}

TEST(Messages, HandlersAreInheritedAndParameterConflictsExcluded)
{
    const MessageHandler& handler = GameObject::GetMessageHandler();
    EXPECT_TRUE(handler.HasMessageCallback(RecordingComponent::kClassID, kTransformChanged.messageID));
    EXPECT_TRUE(handler.HasMessageCallback(DerivedRecordingComponent::kClassID, kTransformChanged.messageID));
    // This class gets no bit in the matrix, so a send passes it over instead of handing it data of
    // a type it does not expect.
    EXPECT_FALSE(handler.HasMessageCallback(MismatchedComponent::kClassID, kTransformChanged.messageID));
    EXPECT_FALSE(handler.HasMessageCallback(ClassID_Transform, kTransformChanged.messageID));

    GameObject* go = MakeGameObject(true);
    Component* derived = Make<DerivedRecordingComponent>();
    GameObject::AddComponentInternal(*go, *derived);
    GameObject::AddComponentInternal(*go, *Make<MismatchedComponent>());
    Events().clear();
    go->SendMessage(kTransformChanged, 9, kMessageParameterInt);
    // Two components were added but one event arrives; the instance identifier below proves that
    // it came from the derived one.
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].instanceID, derived->GetInstanceID());
    EXPECT_EQ(Events()[0].value, 9);
    EXPECT_TRUE(go->WillHandleMessage(kTransformChanged));
    EXPECT_FALSE(go->WillHandleMessage(kJointBreak));
}

TEST(Messages, DeliverySwitchedOffForAClassMissesThatClassOnly)
{
    MessageHandler& handler = GameObject::GetMessageHandler();
    GameObject* go = MakeGameObject(true);
    // The one receiver last, behind components that take nothing.
    GameObject::AddComponentInternal(*go, *Make<MismatchedComponent>());
    GameObject::AddComponentInternal(*go, *Make<MismatchedComponent>());
    Component* recording = Make<RecordingComponent>();
    GameObject::AddComponentInternal(*go, *recording);
    go->SetSupportedMessagesDirty();
    Transform* transform = go->QueryComponentTransform();
    // Returns who heard OnTransformChanged, in order of delivery, and empties the event list, so
    // each call covers only what was sent since the previous one.
    auto heard = [] {
        std::vector<int32_t> ids;
        for (const Event& e : Events())
            if (e.what == "OnTransformChanged")
                ids.push_back(e.instanceID);
        Events().clear();
        return ids;
    };
    Events().clear();
    transform->SendTransformChanged(1);
    EXPECT_EQ(heard(), std::vector<int32_t>{recording->GetInstanceID()});

    handler.SetMessageEnabled(RecordingComponent::kClassID, kTransformChanged.messageID, false);
    transform->SendTransformChanged(1);
    MessageData data;
    data.SetInt(1);
    // A direct send names its receiver instead of going through the game object, and it has to
    // respect the switched-off pair too.
    Ludra::SendMessageDirect(*recording, kTransformChanged, data);
    EXPECT_TRUE(heard().empty());
    // No other component here handles the message, so the object as a whole stops answering for
    // it.
    EXPECT_FALSE(go->WillHandleMessage(kTransformChanged));
    // Still a handler of the message: the transform still knows its object
    // listens when the list is looked at again meanwhile.
    EXPECT_TRUE(handler.HasMessageCallback(RecordingComponent::kClassID, kTransformChanged.messageID));
    // Marked dirty while delivery is off, then switched on without marking again: the next send
    // must still reach the component.
    go->SetSupportedMessagesDirty();
    handler.SetMessageEnabled(RecordingComponent::kClassID, kTransformChanged.messageID, true);
    transform->SendTransformChanged(1);
    EXPECT_EQ(heard(), std::vector<int32_t>{recording->GetInstanceID()});

    // A derived class keeps its own bit; other messages still reach the class.
    handler.SetMessageEnabled(RecordingComponent::kClassID, kTransformChanged.messageID, false);
    Component* derived = Make<DerivedRecordingComponent>();
    GameObject::AddComponentInternal(*go, *derived);
    go->SetSupportedMessagesDirty();
    transform->SendTransformChanged(1);
    EXPECT_EQ(heard(), std::vector<int32_t>{derived->GetInstanceID()});
    go->SetLayer(3);
    EXPECT_FALSE(Events().empty());
    // Needed for the final expectation, where both components hear the message in the order they
    // were added, and for later tests that use the same handler.
    handler.SetMessageEnabled(RecordingComponent::kClassID, kTransformChanged.messageID, true);
    Events().clear();
    transform->SendTransformChanged(1);
    EXPECT_EQ(heard(), (std::vector<int32_t>{recording->GetInstanceID(), derived->GetInstanceID()}));
    // Switching on a pair no class handles gives it no handler.
    handler.SetMessageEnabled(ClassID_Transform, kTransformChanged.messageID, true);
    EXPECT_FALSE(handler.DeliversMessage(ClassID_Transform, kTransformChanged.messageID));
    // No expectation follows: the step passes when a call with such a large class identifier
    // simply returns.
    handler.SetMessageEnabled(100000, kTransformChanged.messageID, false);
}

// Five sends give three deliveries. kTransformChanged lacks the script option and is dropped;
// kPreRender arrives while the script is enabled but not after; kEnterContact still arrives when
// disabled. The script records its own names, such as OnTriggerEnter for kEnterTrigger.
TEST(Messages, ScriptsGetOnlyScriptMessagesAndDisabledOnesMissRenderMessages)
{
    GameObject* go = MakeGameObject(true);
    auto* script = Make<FakeScriptBehaviour>();
    GameObject::AddComponentInternal(*go, *script);
    MessageData none;
    go->SendMessageAny(kEnterTrigger, none);
    go->SendMessageAny(kTransformChanged, none);
    go->SendMessageAny(kPreRender, none);
    script->enabled = false;
    go->SendMessageAny(kPreRender, none);
    go->SendMessageAny(kEnterContact, none);
    EXPECT_EQ(script->received,
              (std::vector<std::string>{"OnTriggerEnter", "OnPreRender", "OnCollisionEnter"}));
}

TEST(Messages, DirectSendReachesOneObject)
{
    Component* component = Make<RecordingComponent>();
    Events().clear();
    MessageData data;
    data.SetBool(true);
    Ludra::SendMessageDirect(*component, kPlayerPause, data);
    // RecordingComponent has no callback for this message, so the send leaves no event and the
    // count below stays at 1.
    Ludra::SendMessageDirect(*component, kJointBreak, data);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].what, "OnApplicationPause");
}
