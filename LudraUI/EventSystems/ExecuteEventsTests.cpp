// Event delivery on game objects: which handlers are eligible, the walk up
// the hierarchy to the nearest handler, failures logged without stopping
// delivery, and the event trigger's stored callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraUI/EventSystems/EventTrigger.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace ExecuteEventsTests
{
using namespace LudraEngine::EventSystems;
using Kelto::Game::kKeltoAssembly;
using LudraEngine::GameObject;

std::string NameOf(LudraEngine::Component* component)
{
    return component->get_gameObject()->get_name()->ToUTF8();
}

// Hears clicks and presses as "<object> click" / "<object> down"; throws
// after recording when told to.
class Clicker : public LudraEngine::KeltoBehaviour, public IPointerClickHandler, public IPointerDownHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IPointerClickHandler>())
                            .Implements(::Kelto::ClassOf<IPointerDownHandler>()))
public:
    KELTO_MEMBER(bool, throws);
    KELTO_METHOD_DECL(void, OnPointerClick, (PointerEventData * eventData)) override { Heard("click", eventData); }
    KELTO_METHOD_DECL(void, OnPointerDown, (PointerEventData * eventData)) override { Heard("down", eventData); }

private:
    void Heard(const char* what, PointerEventData* eventData)
    {
        bridgetest::Calls().push_back(NameOf(this) + " " + what);
        eventData->Use();
        if (throws)
            Kelto::Raise<System::InvalidOperationException>("the clicker failed");
    }
};

// Records each callback it is given as "<tag>".
class Listener : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(System::String*, tag);
    KELTO_MEMBER(EventTrigger*, trimmed);
    void Heard(BaseEventData*)
    {
        bridgetest::Calls().push_back(tag->ToUTF8());
        // Empties the trigger's list from inside a delivery when told to.
        if (trimmed != nullptr)
            trimmed->delegates->Clear();
    }
};

class ExecuteEventsTest : public canvasuitest::CanvasUITest
{
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) { return MakeObject(name, parent); }
    PointerEventData* Pointer() { return Kelto::New<PointerEventData>(nullptr); }
    static bool Click(GameObject* go, BaseEventData* data)
    {
        return ExecuteEvents::Execute<IPointerClickHandler>(go, data, ExecuteEvents::get_pointerClickHandler());
    }
    static GameObject* ClickUp(GameObject* go, BaseEventData* data)
    {
        return ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(go, data, ExecuteEvents::get_pointerClickHandler());
    }
    Listener* AddEntry(EventTrigger* trigger, EventTriggerType type, const char* tag)
    {
        auto* entry = Kelto::New<EventTrigger::Entry>();
        entry->eventID = type;
        auto* listener = Kelto::New<Listener>();
        listener->tag = Kelto::Str(tag);
        entry->callback->AddListener(
            LudraEngine::Events::LudraAction<BaseEventData*>::Bind<&Listener::Heard>(listener));
        if (trigger->delegates == nullptr)
            trigger->delegates = Kelto::New<EventTrigger::EntryList>();
        trigger->delegates->Add(entry);
        return listener;
    }
};

TEST_F(ExecuteEventsTest, OnlyEnabledHandlersOnActiveObjectsHearTheEvent)
{
    struct Case
    {
        const char* what;
        bool firstEnabled;
        bool secondPresent;
        bool objectActive;
        std::vector<std::string> heard;
        bool handled;
    };
    const Case cases[] = {
        {"two handlers, the first disabled", false, true, true, {"Button click"}, true},
        {"two enabled handlers, in component order", true, true, true, {"Button click", "Button click"}, true},
        {"only a disabled handler", false, false, true, {}, false},
        {"an inactive object", true, true, false, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bridgetest::Calls().clear();
        GameObject* go = Make("Button");
        AddScript<Clicker>(go->get_transform(), c.firstEnabled);
        if (c.secondPresent)
            AddScript<Clicker>(go->get_transform());
        go->SetActive(c.objectActive);
        EXPECT_EQ(ExecuteEvents::CanHandleEvent<IPointerClickHandler>(go), c.handled);
        EXPECT_EQ(Click(go, Pointer()), c.handled);
        EXPECT_EQ(bridgetest::Calls(), c.heard);
    }

    // Null and destroyed targets are no error: nothing is delivered.
    GameObject* gone = Make("Gone");
    AddScript<Clicker>(gone->get_transform());
    LudraEngine::Object::DestroyImmediate(gone);
    bridgetest::Calls().clear();
    for (GameObject* target : {static_cast<GameObject*>(nullptr), gone})
    {
        EXPECT_FALSE(Click(target, Pointer()));
        EXPECT_EQ(ClickUp(target, Pointer()), nullptr);
        EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(target), nullptr);
    }
    EXPECT_TRUE(bridgetest::Calls().empty());
}

TEST_F(ExecuteEventsTest, AHierarchyDeliveryStopsAtTheNearestObjectWithAHandler)
{
    GameObject* grandparent = Make("Grandparent");
    GameObject* parent = Make("Parent", grandparent);
    GameObject* child = Make("Child", parent);
    AddScript<Clicker>(grandparent->get_transform());
    Clicker* parentClicker = AddScript<Clicker>(parent->get_transform());

    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(child), parent);
    EXPECT_TRUE(bridgetest::Calls().empty()) << "finding a handler calls nothing";
    EXPECT_EQ(ClickUp(child, Pointer()), parent);
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"Parent click"}));

    // A parent whose only handler is disabled is walked past.
    bridgetest::Calls().clear();
    parentClicker->set_enabled(false);
    EXPECT_EQ(ClickUp(child, Pointer()), grandparent);
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"Grandparent click"}));

    auto* chain = Kelto::New<ExecuteEvents::TransformList>();
    ExecuteEvents::GetEventChain(child, chain);
    ASSERT_EQ(chain->get_Count(), 3);
    EXPECT_EQ(chain->get_Item(0)->get_gameObject(), child);
    EXPECT_EQ(chain->get_Item(2)->get_gameObject(), grandparent);
}

TEST_F(ExecuteEventsTest, FailingHandlersAndWrongRecordsAreLoggedAndDeliveryGoesOn)
{
    GameObject* go = Make("Button");
    AddScript<Clicker>(go->get_transform())->throws = true;
    AddScript<Clicker>(go->get_transform());

    EXPECT_TRUE(Click(go, Pointer())) << "handlers existed, though one threw";
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"Button click", "Button click"}));
    EXPECT_EQ(bridgetest::CountEntries("the clicker failed"), 1);

    // A plain record is no pointer record: the argument error is logged once
    // per handler and no handler runs.
    bridgetest::Calls().clear();
    bridgetest::Entries().clear();
    auto* plain = Kelto::New<BaseEventData>(nullptr);
    EXPECT_TRUE(Click(go, plain));
    EXPECT_TRUE(bridgetest::Calls().empty());
    EXPECT_EQ(bridgetest::CountEntries("was passed to an event that expects"), 2);
    EXPECT_FALSE(plain->get_used());
}

TEST_F(ExecuteEventsTest, ATriggerRunsItsEntriesOfTheEventsTypeAndAbsorbsEveryEvent)
{
    auto* fresh = Kelto::New<EventTrigger::Entry>();
    EXPECT_EQ(fresh->eventID, EventTriggerType::PointerClick);
    EXPECT_EQ(static_cast<int32_t>(fresh->eventID), 4);
    ASSERT_NE(fresh->callback, nullptr);
    // A stored type outside the table falls back to the default, warned;
    // one inside it stays.
    struct Stored
    {
        int32_t value;
        EventTriggerType read;
        int warnings;
    };
    for (const Stored& c : {Stored{40, EventTriggerType::PointerClick, 1}, Stored{-1, EventTriggerType::PointerClick, 1},
                            Stored{16, EventTriggerType::Cancel, 0}})
    {
        bridgetest::Entries().clear();
        fresh->eventID = static_cast<EventTriggerType>(c.value);
        fresh->OnAfterDeserialize();
        EXPECT_EQ(fresh->eventID, c.read) << c.value;
        EXPECT_EQ(bridgetest::CountEntries("is not one of its values"), c.warnings) << c.value;
    }

    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    AddScript<Clicker>(parent->get_transform());
    EventTrigger* trigger = AddScript<EventTrigger>(child->get_transform());

    // Without entries every event is absorbed, silently.
    EXPECT_EQ(ClickUp(child, Pointer()), child);
    EXPECT_TRUE(bridgetest::Calls().empty());

    Listener* a = AddEntry(trigger, EventTriggerType::Drag, "A");
    AddEntry(trigger, EventTriggerType::PointerClick, "click");
    AddEntry(trigger, EventTriggerType::Drag, "B");
    EXPECT_TRUE(ExecuteEvents::Execute<IDragHandler>(child, Pointer(), ExecuteEvents::get_dragHandler()));
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"A", "B"}));

    // Pointer-down has no entry, yet stops at the trigger: the parent's
    // handler never hears it.
    bridgetest::Calls().clear();
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(child, Pointer(),
                                                                   ExecuteEvents::get_pointerDownHandler()),
              child);
    EXPECT_TRUE(bridgetest::Calls().empty());

    // A callback that empties the list ends the delivery cleanly.
    bridgetest::Calls().clear();
    a->trimmed = trigger;
    EXPECT_TRUE(ExecuteEvents::Execute<IDragHandler>(child, Pointer(), ExecuteEvents::get_dragHandler()));
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(trigger->delegates->get_Count(), 0);
}
}  // namespace ExecuteEventsTests

KELTO_DEFINE(ExecuteEventsTests::Clicker)
KELTO_DEFINE(ExecuteEventsTests::Listener)
