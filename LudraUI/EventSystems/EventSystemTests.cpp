// The event system on game objects: raycast hits in priority order, the
// selection and its events, the one current system and the choice of the
// module that processes, the event records, and what "active" means for a
// canvas component.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/EventSystems/InputModules/BaseInputModule.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

namespace EventSystemTests
{
using namespace LudraEngine::EventSystems;
using Kelto::Game::kKeltoAssembly;
using LudraEngine::GameObject;

std::string NameOf(LudraEngine::Component* component)
{
    return component->get_gameObject()->get_name()->ToUTF8();
}
void Record(LudraEngine::Component* component, const char* what)
{
    // Writes the object's name and the event, such as "A select". Two modules on one object
    // therefore leave identical entries.
    bridgetest::Calls().push_back(NameOf(component) + " " + what);
}

// Hears its selection changes; when `grab` is set, selects it from inside
// its own select handler.
class Selectee : public LudraEngine::KeltoBehaviour, public ISelectHandler, public IDeselectHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<ISelectHandler>()).Implements(::Kelto::ClassOf<IDeselectHandler>()))
public:
    KELTO_MEMBER(GameObject*, grab);
    KELTO_METHOD_DECL(void, OnSelect, (BaseEventData * eventData)) override
    {
        Record(this, "select");
        if (grab != nullptr)
            EventSystem::get_current()->SetSelectedGameObject(grab, eventData);
    }
    KELTO_METHOD_DECL(void, OnDeselect, (BaseEventData*)) override { Record(this, "deselect"); }
};

// A module that records what the event system asks of it.
class FakeModule : public BaseInputModule
{
    KELTO_SCRIPT_CLASS(BaseInputModule)
public:
    KELTO_MEMBER(bool, wants);
    KELTO_MEMBER(bool, supported);
    KELTO_METHOD_DECL(void, Ctor, ())
    {
        BaseInputModule::Ctor();
        wants = true;
        supported = true;
    }
    KELTO_METHOD_DECL(void, Process, ()) override { Record(this, "process"); }
    // The base still has its say: wants can veto activation but not force it.
    KELTO_METHOD_DECL(bool, ShouldActivateModule, ()) override { return wants && BaseInputModule::ShouldActivateModule(); }
    KELTO_METHOD_DECL(bool, IsModuleSupported, ()) override { return supported; }
    KELTO_METHOD_DECL(void, UpdateModule, ()) override { Record(this, "update"); }
    KELTO_METHOD_DECL(void, ActivateModule, ()) override { Record(this, "activate"); }
    KELTO_METHOD_DECL(void, DeactivateModule, ()) override { Record(this, "deactivate"); }
    // Answers true for -1 alone, which lets a test see that the event system passes the id through
    // unchanged.
    KELTO_METHOD_DECL(bool, IsPointerOverGameObject, (int32_t pointerId)) override { return pointerId == -1; }
};

// A raycaster with a camera (or none) and a priority set by the test; it
// appends the hits it was given, numbered as a raycaster numbers them.
class FakeRaycaster : public BaseRaycaster
{
    KELTO_SCRIPT_CLASS(BaseRaycaster)
public:
    KELTO_MEMBER(LudraEngine::Camera*, camera);
    KELTO_MEMBER(int32_t, sortOrder);
    KELTO_MEMBER(ResultList*, hits);
    KELTO_METHOD_DECL(void, Ctor, ())
    {
        BaseRaycaster::Ctor();
        // Starts at the lowest priority, so raycasters tie on this key unless a test raises one.
        sortOrder = kLowestPriority;
        hits = Kelto::New<ResultList>();
    }
    KELTO_METHOD_DECL(LudraEngine::Camera*, get_eventCamera, ()) override { return camera; }
    KELTO_METHOD_DECL(int32_t, get_sortOrderPriority, ()) override { return sortOrder; }
    KELTO_METHOD_DECL(void, Raycast, (PointerEventData*, ResultList* resultAppendList)) override
    {
        for (int32_t i = 0; i < hits->get_Count(); ++i)
        {
            RaycastResult hit = hits->get_Item(i);
            // Hits are stored without an owner or a true index; both are filled in here. The index
            // is the length of the shared list before the append, so numbering runs on across
            // raycasters: after two hits from one, the next raycaster starts at 2.
            hit.module = this;
            hit.index = static_cast<float>(resultAppendList->get_Count());
            resultAppendList->Add(hit);
        }
    }
};

// A canvas component with nothing of its own, for the base's questions.
class Plain : public UIBehaviour
{
    KELTO_SCRIPT_CLASS(UIBehaviour)
};

// Listed before the bridge's environment registers the classes: the
// raycasters' event cameras.
const bool gCameraListed = [] {
    RegisterClass_Camera();
    return true;
}();

class EventSystemTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        canvasuitest::CanvasUITest::SetUp();
        // Enabled cameras join the render manager's list.
        RenderManager::InitializeClass();
    }
    void TearDown() override
    {
        // Objects are looked up by id, so one that a test has already destroyed resolves to null
        // and is skipped rather than destroyed twice.
        for (int32_t id : m_Objects)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object);
        m_Objects.clear();
        // The current system of one test is no business of the next.
        EventSystem::set_current(nullptr);
        canvasuitest::CanvasUITest::TearDown();
    }
    GameObject* Make(const char* name, bool active = true)
    {
        auto* go = Kelto::New<GameObject>(Kelto::Str(name));
        m_Objects.push_back(go->GetInstanceID());
        go->SetActive(active);
        return go;
    }
    FakeRaycaster* Raycaster(const char* name, float cameraDepth)
    {
        GameObject* go = Make(name);
        auto* raycaster = AddScript<FakeRaycaster>(go->get_transform());
        // A NaN depth asks for no camera. The check needs isnan, since a NaN does not even compare
        // equal to itself.
        if (!std::isnan(cameraDepth))
        {
            AddNative(go, ClassID_Camera);
            raycaster->camera = go->GetComponent<LudraEngine::Camera>();
            raycaster->camera->set_depth(cameraDepth);
        }
        return raycaster;
    }
    // Takes distance and index first, then the layer, order and depth that the comparer looks at
    // before them, with those three defaulting to 0. Hit(near, 9, 0, 2) is therefore distance 9,
    // index 0, layer 2.
    static RaycastResult Hit(FakeRaycaster* module, float distance, float index, int32_t layer = 0, int32_t order = 0,
                             int32_t depth = 0)
    {
        RaycastResult hit{};
        hit.module = module;
        hit.distance = distance;
        hit.index = index;
        hit.sortingLayer = layer;
        hit.sortingOrder = order;
        hit.depth = depth;
        return hit;
    }
    static constexpr float kNoCamera = std::numeric_limits<float>::quiet_NaN();
};

TEST_F(EventSystemTest, HitsSortByCameraDepthThenPriorityThenTheirOwnOrder)
{
    // The names near and far stand for camera depths 0 and 1, not for hit distances; the hits of
    // far come first.
    FakeRaycaster* near = Raycaster("Depth0", 0);
    FakeRaycaster* far = Raycaster("Depth1", 1);
    FakeRaycaster* plain = Raycaster("NoCamera", kNoCamera);
    FakeRaycaster* ranked = Raycaster("Ranked", kNoCamera);
    ranked->sortOrder = 5;
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* what;
        RaycastResult first;
        RaycastResult second;
    };
    // The first hit must win in each row. Except where the index decides, the next key that
    // differs favours the second hit, so a row fails if its deciding key is passed over: in the
    // layer row, 2 beats 1 although distance 9 loses to 1.
    const Case cases[] = {
        {"the deeper camera first, whatever the hit's own order", Hit(far, 100, 3, 0, 0, 0), Hit(near, 1, 0, 9, 9, 9)},
        {"one raycaster: the higher sorting layer", Hit(near, 9, 0, 2), Hit(near, 1, 1, 1)},
        {"one raycaster: the higher sorting order", Hit(near, 9, 0, 0, 2), Hit(near, 1, 1, 0, 1)},
        {"one raycaster: the greater depth", Hit(near, 9, 0, 0, 0, 2), Hit(near, 1, 1, 0, 0, 1)},
        {"one raycaster: the nearer", Hit(near, 1, 1), Hit(near, 2, 0)},
        {"one raycaster at one distance: the lower index", Hit(near, 1, 0), Hit(near, 1, 1)},
        {"a NaN distance counts as the nearest", Hit(near, nan, 1), Hit(near, 0, 0)},
        {"no camera on one side: the sort order priority decides", Hit(ranked, 9, 1), Hit(far, 1, 0)},
        {"equal priorities fall through to the hit's order", Hit(plain, 1, 1, 1), Hit(far, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_LT(EventSystem::RaycastComparer(c.first, c.second), 0);
        // Swapping the arguments must flip the sign; a comparer that answered -1 both ways would
        // give the sort no consistent order.
        EXPECT_GT(EventSystem::RaycastComparer(c.second, c.first), 0);
    }
    EXPECT_EQ(EventSystem::RaycastComparer(Hit(near, nan, 2), Hit(near, nan, 2)), 0);

    // All together: every depth-1 hit before every depth-0 one; a disabled
    // raycaster is not asked; each hit numbered by the merged list.
    plain->set_enabled(false);
    ranked->set_enabled(false);
    near->hits->Add(Hit(nullptr, 1, 0, 5));
    near->hits->Add(Hit(nullptr, 0.5f, 0, 5));
    far->hits->Add(Hit(nullptr, 50, 0));
    // Layer 99 would carry this hit to the front if its disabled raycaster were asked; the
    // expected count of 3 shows that it was not.
    plain->hits->Add(Hit(nullptr, 0, 0, 99));
    GameObject* systemObject = Make("EventSystem");
    auto* system = AddScript<EventSystem>(systemObject->get_transform());
    auto* results = Kelto::New<EventSystem::ResultList>();
    results->Add(Hit(nullptr, 0, 0));  // left over: cleared first
    system->RaycastAll(Kelto::New<PointerEventData>(system), results);
    ASSERT_EQ(results->get_Count(), 3);
    std::vector<std::pair<float, float>> order;
    for (int32_t i = 0; i < results->get_Count(); ++i)
        order.emplace_back(results->get_Item(i).distance, results->get_Item(i).index);
    // The depth-1 camera puts distance 50 first, although layer 5 and nearer distances stand
    // against it. Its index of 2 records that it was appended after the two hits of the other
    // raycaster. Those two then tie on layer and separate on distance, 0.5 before 1.
    EXPECT_EQ(order, (std::vector<std::pair<float, float>>{{50, 2}, {0.5f, 1}, {1, 0}}));
}

TEST_F(EventSystemTest, SelectionChangesDeselectTheOldAndSelectTheNew)
{
    auto* system = AddScript<EventSystem>(Make("EventSystem")->get_transform());
    ASSERT_EQ(EventSystem::get_current(), system);
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    GameObject* c = Make("C");
    AddScript<Selectee>(a->get_transform());
    AddScript<Selectee>(b->get_transform());
    Selectee* grabber = AddScript<Selectee>(c->get_transform());

    // Nothing is selected yet, so no deselect is recorded before the first select; the second
    // change then produces two events.
    system->SetSelectedGameObject(a);
    system->SetSelectedGameObject(b);
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"A select", "A deselect", "B select"}));
    EXPECT_EQ(system->get_currentSelectedGameObject(), b);
    EXPECT_EQ(system->get_lastSelectedGameObject(), a);

    // The selection again: no events, the previous selection kept.
    bridgetest::Calls().clear();
    system->SetSelectedGameObject(b);
    EXPECT_TRUE(bridgetest::Calls().empty());
    EXPECT_EQ(system->get_lastSelectedGameObject(), a);

    // A change asked for from a select handler is refused with one error;
    // the first change stands. A record's selectedObject goes the same way.
    grabber->grab = a;
    BaseEventData* data = system->get_baseEventDataCache();
    // B is deselected, C selected, and C's handler asks for A while the guard is up. The refusal
    // returns without releasing the guard or sending events, so neither a deselect for C nor a
    // select for A appears, and the outer call finishes normally and lowers the guard itself.
    data->set_selectedObject(c);
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"B deselect", "C select"}));
    EXPECT_EQ(bridgetest::CountEntries("is refused"), 1);
    EXPECT_EQ(data->get_selectedObject(), c);
    EXPECT_FALSE(system->get_alreadySelecting());
}

TEST_F(EventSystemTest, OnlyTheFirstEnabledSystemRunsAndAChosenModuleProcessesFromTheNextFrame)
{
    GameObject* firstObject = Make("First");
    auto* first = AddScript<EventSystem>(firstObject->get_transform());
    GameObject* secondObject = Make("Second");
    auto* second = AddScript<EventSystem>(secondObject->get_transform());
    EXPECT_EQ(EventSystem::get_current(), first);
    EXPECT_FALSE(first->IsPointerOverGameObject()) << "no module is active yet";

    // The unsupported module comes first in component order, so the choice has to pass over it to
    // reach the supported one, although both have wants set.
    auto* unsupported = AddScript<FakeModule>(firstObject->get_transform());
    unsupported->supported = false;
    auto* module = AddScript<FakeModule>(firstObject->get_transform());
    AddScript<FakeModule>(secondObject->get_transform());
    bridgetest::Calls().clear();

    Frame();
    // Two updates come from the two modules of the first object, the unsupported one included. The
    // activation takes the place of a process call in this frame, and the module on the second
    // object is silent because its system is not current.
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"First update", "First update", "First activate"}));
    EXPECT_EQ(first->get_currentInputModule(), module);
    bridgetest::Calls().clear();
    Frame();
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"First update", "First update", "First process"}));
    EXPECT_TRUE(first->IsPointerOverGameObject());
    EXPECT_FALSE(first->IsPointerOverGameObject(-2));

    // No module wants activation: the current one stays and processes.
    module->wants = false;
    bridgetest::Calls().clear();
    Frame();
    // No supported module volunteers, and the fallback is skipped because the current module is
    // still live, so control goes straight to Process.
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"First update", "First update", "First process"}));

    // Disabling the current system deactivates its module; the other one
    // does not take over and stays silent.
    bridgetest::Calls().clear();
    bridgetest::Entries().clear();
    first->set_enabled(false);
    EXPECT_EQ(bridgetest::Calls(), (std::vector<std::string>{"First deactivate"}));
    EXPECT_EQ(EventSystem::get_current(), nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(bridgetest::Entries().empty());
    EXPECT_EQ(EventSystem::get_current(), nullptr);
    // A free place is claimed in OnEnable, so the second system has to be enabled again; it was
    // first enabled while the other one held the place.
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(EventSystem::get_current(), second);

    // A module without an event system beside it says so and is never
    // asked; disabling it, or one whose system is gone, is no error.
    bridgetest::Entries().clear();
    auto* stray = AddScript<FakeModule>(Make("Stray")->get_transform());
    EXPECT_EQ(bridgetest::CountEntries("has no EventSystem"), 1);
    stray->set_enabled(false);
    // Destroys the component only; its game object and the module beside it stay, which is how the
    // orphan can be fetched next.
    LudraEngine::Object::DestroyImmediate(second);
    FakeModule* orphan = secondObject->GetComponent<FakeModule>();
    ASSERT_NE(orphan, nullptr);
    orphan->set_enabled(false);
    EXPECT_EQ(bridgetest::CountEntries("Exception"), 0);

    std::string text = first->ToString()->ToUTF8();
    // One line break follows the current selection and three follow the last one. The system was
    // disabled above and has no current module, so the closing sentence adds none.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

TEST_F(EventSystemTest, EventRecordsStartClearedAndKeepTheirPressHistory)
{
    auto* pointer = Kelto::New<PointerEventData>(nullptr);
    EXPECT_EQ(pointer->get_pointerId(), -1);
    EXPECT_FALSE(pointer->get_eligibleForClick());
    EXPECT_TRUE(pointer->get_useDragThreshold());
    EXPECT_FALSE(pointer->get_dragging());
    EXPECT_EQ(pointer->get_button(), PointerEventData::InputButton::Left);
    EXPECT_FALSE(pointer->IsPointerMoving());
    EXPECT_FALSE(pointer->IsScrolling());
    EXPECT_EQ(pointer->get_worldPosition().get_sqrMagnitude(), 0);
    EXPECT_EQ(pointer->get_enterEventCamera(), nullptr) << "no raycaster behind the current hit";

    GameObject* a = Make("A");
    GameObject* b = Make("B");
    std::vector<std::string> lastPresses;
    // Pressing A twice is the telling step: if a repeated press were also copied to the last
    // press, the second entry would read A instead of null. Only the change to B moves A there.
    for (GameObject* press : {a, a, b})
    {
        pointer->set_pointerPress(press);
        GameObject* last = pointer->get_lastPress();
        lastPresses.push_back(last != nullptr ? last->get_name()->ToUTF8() : "null");
    }
    EXPECT_EQ(lastPresses, (std::vector<std::string>{"null", "null", "A"}));

    RaycastResult hit{};
    hit.set_gameObject(a);
    hit.module = Raycaster("Raycaster", kNoCamera);
    hit.distance = 2;
    hit.depth = 1;
    hit.sortingLayer = 3;
    hit.sortingOrder = 7;
    EXPECT_TRUE(hit.get_isValid());
    // Clear resets only part of the record: validity, distance and depth go, while sorting layer 3
    // and sorting order 7 remain. Code that reuses a cleared result must set those two itself.
    hit.Clear();
    EXPECT_FALSE(hit.get_isValid());
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.depth, 0);
    EXPECT_EQ(hit.sortingLayer, 3);
    EXPECT_EQ(hit.sortingOrder, 7);

    auto* axis = Kelto::New<AxisEventData>(nullptr);
    // Compared as a number, so renumbering the enumerators would fail here even if their names
    // stayed the same.
    EXPECT_EQ(static_cast<int32_t>(axis->get_moveDir()), 4);
    EXPECT_EQ(axis->get_moveVector().get_sqrMagnitude(), 0);
    struct Move
    {
        float x, y;
        MoveDirection expected;
    };
    // The larger axis decides and its sign gives the direction: -1 against 0.5 is left, -0.9
    // against 0.2 is down. Equal axes at 0.7 go to up, and 0.5 with 0.3, a length of about 0.58,
    // is too short to count as a move.
    for (const Move& m : {Move{0.5f, 0.3f, MoveDirection::None}, Move{-1, 0.5f, MoveDirection::Left},
                          Move{0.7f, 0.7f, MoveDirection::Up}, Move{0.2f, -0.9f, MoveDirection::Down},
                          Move{0.9f, 0, MoveDirection::Right}})
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(m.x, m.y), m.expected) << m.x << ", " << m.y;
}

TEST_F(EventSystemTest, ACanvasComponentIsActiveWhenEnabledOnAnActiveObject)
{
    struct Case
    {
        const char* what;
        bool enabled;
        bool objectActive;
        bool active;
    };
    for (const Case& c : {Case{"enabled on an active object", true, true, true},
                          Case{"disabled", false, true, false},
                          Case{"on an inactive object", true, false, false}})
    {
        SCOPED_TRACE(c.what);
        GameObject* go = Make("Component");
        // The object is still active when the component is added; the row's object state is
        // applied afterwards, so the last row covers a component whose object is switched off
        // under it.
        Plain* component = AddScript<Plain>(go->get_transform(), c.enabled);
        go->SetActive(c.objectActive);
        EXPECT_EQ(component->IsActive(), c.active);
        EXPECT_FALSE(component->IsDestroyed());
    }
    GameObject* go = Make("Doomed");
    Plain* component = AddScript<Plain>(go->get_transform());
    LudraEngine::Object::DestroyImmediate(component);
    // The pointer is still used after the destruction: the script object answers for itself and
    // reports that it is gone.
    EXPECT_TRUE(component->IsDestroyed());
}
}  // namespace EventSystemTests

// One line for each of the four script classes above, at global scope with qualified names; the
// fixture is a plain C++ class and has none.
KELTO_DEFINE(EventSystemTests::Selectee)
KELTO_DEFINE(EventSystemTests::FakeModule)
KELTO_DEFINE(EventSystemTests::FakeRaycaster)
KELTO_DEFINE(EventSystemTests::Plain)
