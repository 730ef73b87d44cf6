// The pointer modules: move directions and drag starts, enter and exit
// along the hierarchy, the first sampling of a finger, drags that take over
// a press, and the touch module's press cycle with its click counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"
#include "Tests/CanvasUITestSupport.h"

namespace InputModuleTests
{
using namespace LudraEngine::EventSystems;
using Kelto::Game::kKeltoAssembly;
using LudraEngine::GameObject;
using LudraEngine::Vector2;

void Record(LudraEngine::Component* component, const std::string& what)
{
    bridgetest::Calls().push_back(component->get_gameObject()->get_name()->ToUTF8() + " " + what);
}

class Hover : public LudraEngine::KeltoBehaviour, public IPointerEnterHandler, public IPointerExitHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IPointerEnterHandler>())
                            .Implements(::Kelto::ClassOf<IPointerExitHandler>()))
public:
    KELTO_METHOD_DECL(void, OnPointerEnter, (PointerEventData*)) override { Record(this, "enter"); }
    KELTO_METHOD_DECL(void, OnPointerExit, (PointerEventData*)) override { Record(this, "exit"); }
};

class Presser : public LudraEngine::KeltoBehaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IPointerDownHandler>())
                            .Implements(::Kelto::ClassOf<IPointerUpHandler>())
                            .Implements(::Kelto::ClassOf<IPointerClickHandler>()))
public:
    KELTO_METHOD_DECL(void, OnPointerDown, (PointerEventData*)) override { Record(this, "down"); }
    KELTO_METHOD_DECL(void, OnPointerUp, (PointerEventData*)) override { Record(this, "up"); }
    KELTO_METHOD_DECL(void, OnPointerClick, (PointerEventData * eventData)) override
    {
        Record(this, "click " + std::to_string(eventData->get_clickCount()));
    }
};

class Dragger : public LudraEngine::KeltoBehaviour,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IInitializePotentialDragHandler>())
                            .Implements(::Kelto::ClassOf<IBeginDragHandler>())
                            .Implements(::Kelto::ClassOf<IDragHandler>())
                            .Implements(::Kelto::ClassOf<IEndDragHandler>()))
public:
    KELTO_METHOD_DECL(void, OnInitializePotentialDrag, (PointerEventData*)) override { Record(this, "potential"); }
    KELTO_METHOD_DECL(void, OnBeginDrag, (PointerEventData*)) override { Record(this, "begin-drag"); }
    KELTO_METHOD_DECL(void, OnDrag, (PointerEventData*)) override { Record(this, "drag"); }
    KELTO_METHOD_DECL(void, OnEndDrag, (PointerEventData*)) override { Record(this, "end-drag"); }
};

// Hits whatever object the test points it at.
class PointedRaycaster : public BaseRaycaster
{
    KELTO_SCRIPT_CLASS(BaseRaycaster)
public:
    KELTO_MEMBER(GameObject*, target);
    KELTO_METHOD_DECL(LudraEngine::Camera*, get_eventCamera, ()) override { return nullptr; }
    KELTO_METHOD_DECL(void, Raycast, (PointerEventData*, ResultList* resultAppendList)) override
    {
        if (target == nullptr)
            return;
        RaycastResult hit{};
        hit.set_gameObject(target);
        hit.module = this;
        hit.index = static_cast<float>(resultAppendList->get_Count());
        resultAppendList->Add(hit);
    }
};
}  // namespace InputModuleTests

KELTO_DEFINE(InputModuleTests::Hover)
KELTO_DEFINE(InputModuleTests::Presser)
KELTO_DEFINE(InputModuleTests::Dragger)
KELTO_DEFINE(InputModuleTests::PointedRaycaster)

namespace InputModuleTests
{
class InputModuleTest : public canvasuitest::CanvasUITest
{
protected:
    void SetUp() override
    {
        CanvasUITest::SetUp();
        StartClock();
        GameObject* system = Make("EventSystem");
        m_System = AddScript<EventSystem>(system->get_transform());
        m_Module = AddScript<TouchInputModule>(system->get_transform());
        m_Raycaster = AddScript<PointedRaycaster>(Make("Raycaster")->get_transform());
        bridgetest::Calls().clear();
    }
    void TearDown() override
    {
        EventSystem::set_current(nullptr);
        CanvasUITest::TearDown();
    }
    GameObject* Make(const char* name, GameObject* parent = nullptr) { return MakeObject(name, parent); }
    template <class... Handlers>
    GameObject* With(const char* name, GameObject* parent = nullptr)
    {
        GameObject* go = Make(name, parent);
        (AddScript<Handlers>(go->get_transform()), ...);
        return go;
    }
    static LudraEngine::Touch Finger(int32_t id, LudraEngine::TouchPhase phase, Vector2 at)
    {
        LudraEngine::Touch touch{};
        touch.m_FingerId = id;
        touch.m_Phase = phase;
        touch.m_Position = at;
        return touch;
    }
    // One frame of one touch over `over`.
    void Touch(LudraEngine::TouchPhase phase, GameObject* over, Vector2 at = Vector2{10, 10}, int32_t finger = 0)
    {
        m_Raycaster->target = over;
        m_Module->ProcessTouch(Finger(finger, phase, at));
    }
    static std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls = bridgetest::Calls();
        bridgetest::Calls().clear();
        return calls;
    }
    EventSystem* m_System = nullptr;
    TouchInputModule* m_Module = nullptr;
    PointedRaycaster* m_Raycaster = nullptr;
};

using Strings = std::vector<std::string>;
using LudraEngine::TouchPhase;

TEST(InputModuleRules, MoveDirectionsPressStatesAndDragStarts)
{
    struct Move
    {
        float x, y;
        MoveDirection expected;
    };
    for (const Move& m : {Move{0.5f, 0.5f, MoveDirection::Up}, Move{0.3f, 0.4f, MoveDirection::None},
                          Move{-1.0f, 0.2f, MoveDirection::Left}, Move{0.0f, -0.6f, MoveDirection::Down}})
        EXPECT_EQ(BaseInputModule::DetermineMoveDirection(m.x, m.y), m.expected) << m.x << ", " << m.y;

    using State = PointerEventData::FramePressState;
    EXPECT_EQ(PointerInputModule::PressStateOf(true, true), State::PressedAndReleased);
    EXPECT_EQ(PointerInputModule::PressStateOf(true, false), State::Pressed);
    EXPECT_EQ(PointerInputModule::PressStateOf(false, true), State::Released);
    EXPECT_EQ(PointerInputModule::PressStateOf(false, false), State::NotChanged);

    struct Drag
    {
        float distance;
        bool useThreshold;
        bool starts;
    };
    for (const Drag& d : {Drag{5.0f, true, true}, Drag{4.9f, true, false}, Drag{0.0f, false, true}})
        EXPECT_EQ(PointerInputModule::ShouldStartDrag(Vector2{1, 2}, Vector2{1 + d.distance, 2}, 5.0f, d.useThreshold),
                  d.starts)
            << d.distance;
}

TEST_F(InputModuleTest, AFirstTouchIsPressedStillAndNothingIsOverAnUnsampledPointer)
{
    EXPECT_FALSE(m_Module->IsPointerOverGameObject(PointerInputModule::kMouseLeftId));
    GameObject* target = Make("Target");
    m_Raycaster->target = target;
    bool pressed = false;
    bool released = true;
    PointerEventData* record = m_Module->GetTouchPointerEventData(Finger(3, TouchPhase::Moved, Vector2{40, 50}),
                                                                  pressed, released);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(released);
    EXPECT_EQ(record->get_delta().get_sqrMagnitude(), 0.0f);
    EXPECT_EQ(record->get_pointerCurrentRaycast().get_gameObject(), target);
    EXPECT_EQ(record->get_pointerId(), 3);

    record = m_Module->GetTouchPointerEventData(Finger(3, TouchPhase::Moved, Vector2{45, 50}), pressed, released);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(record->get_delta().x, 5.0f);
    EXPECT_EQ(m_Module->GetLastPointerEventData(3), record);
}

TEST_F(InputModuleTest, EnterAndExitStopAtTheCommonRoot)
{
    GameObject* parent = With<Hover>("P");
    GameObject* first = With<Hover>("C1", parent);
    GameObject* second = With<Hover>("C2", parent);
    auto* record = Kelto::New<PointerEventData>(m_System);

    BaseInputModule::HandlePointerExitAndEnter(record, first);
    EXPECT_EQ(TakeCalls(), (Strings{"C1 enter", "P enter"}));
    BaseInputModule::HandlePointerExitAndEnter(record, second);
    EXPECT_EQ(TakeCalls(), (Strings{"C1 exit", "C2 enter"}));
    BaseInputModule::HandlePointerExitAndEnter(record, nullptr);
    EXPECT_EQ(TakeCalls(), (Strings{"C2 exit", "P exit"}));
    EXPECT_EQ(record->get_pointerEnter(), nullptr);
}

TEST_F(InputModuleTest, ADragHandlerAboveThePressEndsThePressWithoutAClick)
{
    GameObject* dragged = With<Dragger>("B");
    GameObject* pressed = With<Presser>("A", dragged);
    m_System->set_pixelDragThreshold(5);

    Touch(TouchPhase::Began, pressed, Vector2{10, 10});
    EXPECT_EQ(TakeCalls(), (Strings{"A down", "B potential"}));
    Touch(TouchPhase::Moved, pressed, Vector2{20, 10});
    EXPECT_EQ(TakeCalls(), (Strings{"B begin-drag", "A up", "B drag"}));
    PointerEventData* record = m_Module->GetLastPointerEventData(0);
    EXPECT_FALSE(record->get_eligibleForClick());
    EXPECT_EQ(record->get_pointerPress(), nullptr);
    EXPECT_EQ(record->get_lastPress(), pressed);
    Touch(TouchPhase::Ended, pressed, Vector2{20, 10});
    EXPECT_EQ(TakeCalls(), (Strings{"B end-drag"})) << "no second up and no click";
}

TEST_F(InputModuleTest, TapsPressClickAndLeaveNothingHovered)
{
    GameObject* button = With<Hover, Presser>("Button");

    // Over two frames: enter and down, then up, click and exit.
    Touch(TouchPhase::Began, button);
    EXPECT_EQ(TakeCalls(), (Strings{"Button enter", "Button down"}));
    EXPECT_TRUE(m_Module->IsPointerOverGameObject(0));
    Touch(TouchPhase::Ended, button);
    EXPECT_EQ(TakeCalls(), (Strings{"Button up", "Button click 1", "Button exit"}));
    EXPECT_EQ(m_Module->GetLastPointerEventData(0), nullptr) << "a lifted finger is forgotten";

    // Within one frame, and again 0.1 s later: each a fresh record, so
    // neither counts as a double tap.
    Tick(0.1);
    Touch(TouchPhase::Ended, button);
    EXPECT_EQ(TakeCalls(), (Strings{"Button enter", "Button down", "Button up", "Button click 1", "Button exit"}));
    Tick(0.1);
    Touch(TouchPhase::Began, button);
    Touch(TouchPhase::Ended, button);
    EXPECT_EQ(TakeCalls().at(3), "Button click 1");
    EXPECT_EQ(m_Module->GetLastPointerEventData(0), nullptr);
}

TEST_F(InputModuleTest, APressOnOneRecordCountsClicksInsideTheDoubleClickTime)
{
    GameObject* button = With<Presser>("Button");
    m_Raycaster->target = button;
    bool pressed = false;
    bool released = false;
    PointerEventData* record = m_Module->GetTouchPointerEventData(Finger(0, TouchPhase::Began, Vector2{1, 1}),
                                                                  pressed, released);
    struct Press
    {
        double after;
        int32_t count;
    };
    for (const Press& p : {Press{0.0, 1}, Press{0.25, 2}, Press{0.35, 1}})
    {
        Tick(p.after);
        m_Module->ProcessTouchPress(record, true, true);
        EXPECT_EQ(record->get_clickCount(), p.count) << p.after;
    }
}

TEST_F(InputModuleTest, DeactivationExitsEveryPointerAndClearsTheSelection)
{
    GameObject* button = With<Hover>("Button");
    Touch(TouchPhase::Began, button);
    m_System->SetSelectedGameObject(button);
    TakeCalls();
    m_Module->DeactivateModule();
    EXPECT_EQ(TakeCalls(), (Strings{"Button exit"}));
    EXPECT_EQ(m_Module->GetLastPointerEventData(0), nullptr);
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(m_Module->IsModuleSupported()) << "this system reports touch support";
}
}  // namespace InputModuleTests
