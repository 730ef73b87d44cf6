// The pointer modules: move directions and drag starts, enter and exit
// along the hierarchy, the first sampling of a finger, drags that take over
// a press, the touch module's press cycle with its click counting, and the
// standalone module driven through the engine's input manager: navigation
// with its repeat, the mouse's press cycle, drag and drop, and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/EventSystems/ExecuteEvents.h"
#include "LudraUI/EventSystems/InputModules/StandaloneInputModule.h"
#include "LudraUI/EventSystems/InputModules/TouchInputModule.h"
#include "LudraUI/EventSystems/Raycasters/BaseRaycaster.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/InputManager.h"
#include "Tests/LudraUI/CanvasUITestSupport.h"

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

// The selected object's navigation events; it can use the update record.
class Navigator : public LudraEngine::KeltoBehaviour,
                  public IUpdateSelectedHandler,
                  public IMoveHandler,
                  public ISubmitHandler,
                  public ICancelHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IUpdateSelectedHandler>())
                            .Implements(::Kelto::ClassOf<IMoveHandler>())
                            .Implements(::Kelto::ClassOf<ISubmitHandler>())
                            .Implements(::Kelto::ClassOf<ICancelHandler>()))
public:
    KELTO_MEMBER(bool, useUpdate);
    KELTO_MEMBER(LudraEngine::Vector2, lastMove);
    KELTO_METHOD_DECL(void, OnUpdateSelected, (BaseEventData * eventData)) override
    {
        Record(this, "update");
        if (useUpdate)
            eventData->Use();
    }
    KELTO_METHOD_DECL(void, OnMove, (AxisEventData * eventData)) override
    {
        static const char* const kDirections[] = {"Left", "Up", "Right", "Down", "None"};
        lastMove = eventData->get_moveVector();
        Record(this, std::string("move ") + kDirections[static_cast<int32_t>(eventData->get_moveDir())]);
    }
    KELTO_METHOD_DECL(void, OnSubmit, (BaseEventData*)) override { Record(this, "submit"); }
    KELTO_METHOD_DECL(void, OnCancel, (BaseEventData*)) override { Record(this, "cancel"); }
};

class Catcher : public LudraEngine::KeltoBehaviour, public IDropHandler, public IScrollHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IDropHandler>()).Implements(::Kelto::ClassOf<IScrollHandler>()))
public:
    KELTO_METHOD_DECL(void, OnDrop, (PointerEventData*)) override { Record(this, "drop"); }
    KELTO_METHOD_DECL(void, OnScroll, (PointerEventData*)) override { Record(this, "scroll"); }
};

// Closes the menu: deactivates `root` from its down or its click handler.
class Closer : public LudraEngine::KeltoBehaviour, public IPointerDownHandler, public IPointerClickHandler
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<IPointerDownHandler>())
                            .Implements(::Kelto::ClassOf<IPointerClickHandler>()))
public:
    KELTO_MEMBER(GameObject*, root);
    KELTO_MEMBER(bool, onDown);
    KELTO_METHOD_DECL(void, OnPointerDown, (PointerEventData*)) override { Handle("down", onDown); }
    KELTO_METHOD_DECL(void, OnPointerClick, (PointerEventData*)) override { Handle("click", !onDown); }

private:
    void Handle(const char* what, bool close)
    {
        Record(this, what);
        if (close)
            root->SetActive(false);
    }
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
KELTO_DEFINE(InputModuleTests::Navigator)
KELTO_DEFINE(InputModuleTests::Catcher)
KELTO_DEFINE(InputModuleTests::Closer)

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
        AddModules(system);
        m_Raycaster = AddScript<PointedRaycaster>(Make("Raycaster")->get_transform());
        // The event system's first frame makes the module current: a module
        // processes only while it is.
        Tick(0.02);
        bridgetest::Calls().clear();
    }
    virtual void AddModules(GameObject* system) { m_Module = AddScript<TouchInputModule>(system->get_transform()); }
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

// The standalone module's mode is superseded: the mode and its enumeration
// carry the same note for callers still reading them.
TEST_F(InputModuleTest, TheStandaloneModulesModeIsMarkedObsolete)
{
    const std::string text =
        "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";
    Kelto::ScriptClass* obsolete = Kelto::ClassOf<System::ObsoleteAttribute>();
    auto* onEnum = static_cast<System::ObsoleteAttribute*>(
        Kelto::FindAttributeObject(Kelto::ClassOf<StandaloneInputModule::InputMode>()->attributeObjects, obsolete));
    ASSERT_NE(onEnum, nullptr);
    EXPECT_EQ(onEnum->get_Message()->ToUTF8(), text);
    System::ObsoleteAttribute* onProperty =
        canvasuitest::ObsoleteNoteOf(Kelto::ClassOf<StandaloneInputModule>(), "inputMode");
    ASSERT_NE(onProperty, nullptr);
    EXPECT_EQ(onProperty->get_Message()->ToUTF8(), text);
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

// A press that nothing took (the object only drags) is still eligible for
// its click on release, so a tap that never dragged drops nothing; once it
// has dragged, the release drops on what lies under it.
TEST_F(InputModuleTest, OnlyADragThatMovedDropsOnRelease)
{
    GameObject* slot = With<Catcher>("Slot");
    GameObject* handle = With<Dragger>("Handle", slot);
    m_System->set_pixelDragThreshold(5);

    Touch(TouchPhase::Began, handle);
    Touch(TouchPhase::Ended, handle);
    EXPECT_EQ(TakeCalls(), (Strings{"Handle potential"}));

    Touch(TouchPhase::Began, handle, Vector2{10, 10});
    Touch(TouchPhase::Moved, handle, Vector2{30, 10});
    Touch(TouchPhase::Ended, handle, Vector2{30, 10});
    EXPECT_EQ(TakeCalls(), (Strings{"Handle potential", "Handle begin-drag", "Handle drag", "Slot drop",
                                    "Handle end-drag"}));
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

// A down handler that deactivates the event system's object ends the
// finger's frame: no enter follows on the record the module dropped.
TEST_F(InputModuleTest, ClosingTheMenuFromAPressEndsTheTouchsFrame)
{
    GameObject* button = With<Hover, Closer>("Button");
    auto* closer = button->GetComponent<Closer>();
    closer->root = m_System->get_gameObject();
    closer->onDown = true;
    Touch(TouchPhase::Began, button);
    EXPECT_EQ(TakeCalls(), (Strings{"Button enter", "Button down", "Button exit"}));
    EXPECT_EQ(m_Module->GetLastPointerEventData(0), nullptr);
}

// The standalone module as the event system runs it, over the engine's own
// input manager: keys, mouse buttons, the pointer and the scroll wheel are
// set as the platform would, one frame at a time.
class StandaloneModuleTest : public InputModuleTest
{
protected:
    void AddModules(GameObject* system) override
    {
        m_Input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kInputManager, m_Input);
        m_Standalone = AddScript<StandaloneInputModule>(system->get_transform());
        m_Standalone->set_allowActivationOnMobileDevice(true);
    }
    void SetUp() override
    {
        InputModuleTest::SetUp();
        // Nothing asks for the module, so the event system falls back to it;
        // it processes from the next frame, which makes the mouse's records.
        Step();
        EXPECT_EQ(m_System->get_currentInputModule(), m_Standalone);
        Step();
    }
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(m_Input);
        InputModuleTest::TearDown();
    }
    // One frame: the axes read the keys, the behaviours update, the frame's
    // presses and releases are forgotten.
    void Step(double seconds = 0.02)
    {
        m_Input->ProcessInput();
        Tick(seconds);
        m_Input->InputEndFrame();
    }
    void Key(const char* name, bool down) { m_Input->SetKeyState(StringToKey(name), down); }
    void Button(int32_t button, bool down) { m_Input->SetKeyState(kMouseButtonKey0 + button, down); }
    // The pointer over `over` at `at`.
    void Point(GameObject* over, Vector2 at)
    {
        m_Raycaster->target = over;
        m_Input->mousePosition = Vector2f(at.x, at.y);
    }
    // A press and release of the button within one frame over `over`.
    void Click(GameObject* over, int32_t button = 0)
    {
        Point(over, Vector2{10, 10});
        Button(button, true);
        Button(button, false);
        Step();
    }
    InputManager* m_Input = nullptr;
    StandaloneInputModule* m_Standalone = nullptr;
};

TEST_F(StandaloneModuleTest, HeldDirectionsRepeatAtTheRateAndAFreshPressMovesAtOnce)
{
    GameObject* selected = With<Navigator>("Selected");
    m_System->SetSelectedGameObject(selected);
    struct Case
    {
        float rate;
        size_t moves;
    };
    // Held for 0.35 s: at the press, then each 0.1 s; never again at rate 0,
    // nor at a rate below 0 (a stored value taken as "no repeat").
    for (const Case& c : {Case{10, 4}, Case{0, 1}, Case{-5, 1}})
    {
        m_Standalone->set_inputActionsPerSecond(c.rate);
        std::vector<double> at;
        double elapsed = 0;
        Key("right", true);
        for (int32_t frame = 0; frame < 35; ++frame)
        {
            TakeCalls();
            Step(0.01);
            for (const std::string& call : TakeCalls())
                if (call == "Selected move Right")
                    at.push_back(elapsed);
            elapsed += 0.01;
        }
        Key("right", false);
        Step();
        ASSERT_EQ(at.size(), c.moves) << c.rate;
        EXPECT_EQ(at[0], 0.0) << "the press moves at once";
        for (size_t i = 1; i < at.size(); ++i)
        {
            EXPECT_GE(at[i] - at[i - 1], 0.095) << c.rate << " move " << i;
            EXPECT_LE(at[i] - at[i - 1], 0.115) << c.rate << " move " << i;
        }
    }
}

TEST_F(StandaloneModuleTest, ASmallStickMoveIsSentWithoutADirection)
{
    auto* selected = AddScript<Navigator>(Make("Selected")->get_transform());
    m_System->SetSelectedGameObject(selected->get_gameObject());
    // The stick axis's own dead zone is taken off first: push it so far that
    // 0.3 is left, inside the module's 0.6.
    float dead = 0;
    for (const InputAxis& axis : m_Input->GetAxes())
        if (axis.m_Name == "Horizontal" && axis.type == InputAxis::kJoystickAxis)
            dead = axis.dead;
    m_Input->SetJoystickPosition(1, 0, 0.3f * (1 - dead) + dead);
    TakeCalls();
    // Past the repeat time the set-up's frames started.
    Step(0.2);
    EXPECT_EQ(TakeCalls(), (Strings{"Selected update", "Selected move None"}));
    EXPECT_NEAR(selected->lastMove.x, 0.3f, 1e-5f);
}

TEST_F(StandaloneModuleTest, NavigationFollowsTheUpdateRecordAndTheSystemsSetting)
{
    auto* selected = AddScript<Navigator>(Make("Selected")->get_transform());
    m_System->SetSelectedGameObject(selected->get_gameObject());
    struct Case
    {
        const char* what;
        std::vector<const char*> keys;
        bool useUpdate;
        bool navigation;
        Strings calls;
    };
    const Case cases[] = {
        {"a move, then submit", {"right", "return"}, false, true,
         {"Selected update", "Selected move Right", "Selected submit"}},
        {"submit before cancel", {"escape", "return"}, false, true,
         {"Selected update", "Selected submit", "Selected cancel"}},
        {"a used update", {"right", "return"}, true, true, {"Selected update"}},
        {"navigation off", {"up", "escape"}, false, false, {"Selected update"}},
    };
    for (const Case& c : cases)
    {
        selected->useUpdate = c.useUpdate;
        m_System->set_sendNavigationEvents(c.navigation);
        for (const char* key : c.keys)
            Key(key, true);
        TakeCalls();
        Step();
        EXPECT_EQ(TakeCalls(), c.calls) << c.what;
        for (const char* key : c.keys)
            Key(key, false);
        Step();
    }
}

TEST_F(StandaloneModuleTest, AClickInOneFrameAndClicksCountedInsideTheDoubleClickTime)
{
    // Down and up of one button in one frame read as both.
    Button(1, true);
    Button(1, false);
    EXPECT_EQ(PointerInputModule::StateForMouseButton(1), PointerEventData::FramePressState::PressedAndReleased);
    EXPECT_EQ(PointerInputModule::StateForMouseButton(0), PointerEventData::FramePressState::NotChanged);
    Step();

    GameObject* button = With<Presser>("Button");
    struct Press
    {
        double after;
        int32_t button;
        Strings calls;
    };
    // The mouse keeps its records, so presses close together count up; the
    // right button's record counts its own.
    const Press presses[] = {
        {0.5, 0, {"Button down", "Button up", "Button click 1"}},
        {0.25, 0, {"Button down", "Button up", "Button click 2"}},
        {0.35, 0, {"Button down", "Button up", "Button click 1"}},
        {0.1, 1, {"Button down", "Button up", "Button click 1"}},
    };
    for (const Press& p : presses)
    {
        Tick(p.after);
        TakeCalls();
        Click(button, p.button);
        EXPECT_EQ(TakeCalls(), p.calls) << p.after;
    }
}

TEST_F(StandaloneModuleTest, ADragOntoAnotherObjectDropsThereWithoutAClick)
{
    GameObject* dragged = With<Presser, Dragger>("A");
    GameObject* target = With<Catcher>("B");
    m_System->set_pixelDragThreshold(5);

    Point(dragged, Vector2{10, 10});
    Step();
    Button(0, true);
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"A down", "A potential"}));
    Point(target, Vector2{30, 10});
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"A begin-drag", "A drag"}));
    Button(0, false);
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"A up", "B drop", "A end-drag"})) << "no click";
}

TEST_F(StandaloneModuleTest, HoverFollowsTheLeftButtonsPointerAndScrollReachesTheFirstHandlerAbove)
{
    GameObject* parent = With<Hover, Catcher>("Parent");
    GameObject* child = With<Hover>("Child", parent);

    Point(child, Vector2{10, 10});
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"Child enter", "Parent enter"}));
    EXPECT_TRUE(m_Standalone->IsPointerOverGameObject(PointerInputModule::kMouseLeftId));
    m_Input->mouseDelta[3] = 1;
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"Parent scroll"}));
    // Nothing moved, scrolled or changed: the mouse is left alone.
    m_Raycaster->target = nullptr;
    Step();
    EXPECT_EQ(TakeCalls(), Strings{});
    Point(nullptr, Vector2{500, 10});
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"Child exit", "Parent exit"}));
}

TEST_F(StandaloneModuleTest, OnlyAllowedOnThisDeviceAndActivationRestoresTheSelection)
{
    EXPECT_FALSE(LudraEngine::Input::get_mousePresent());
    GameObject* selected = Make("Selected");
    m_System->SetSelectedGameObject(selected);
    m_Standalone->DeactivateModule();
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), nullptr);
    m_Standalone->ActivateModule();
    EXPECT_EQ(m_System->get_currentSelectedGameObject(), selected) << "the last selection comes back";

    // Not allowed: another system with the module never chooses it, even
    // when a key asks for it.
    m_System->set_enabled(false);
    GameObject* other = Make("Other");
    auto* system = AddScript<EventSystem>(other->get_transform());
    auto* module = AddScript<StandaloneInputModule>(other->get_transform());
    EXPECT_FALSE(module->IsModuleSupported());
    Key("return", true);
    Step();
    Step();
    EXPECT_EQ(system->get_currentInputModule(), nullptr);
    module->set_allowActivationOnMobileDevice(true);
    Step();
    EXPECT_EQ(system->get_currentInputModule(), module);
}

// One event system is current: disabling it stops canvas input even while
// another system is enabled (which says so once), until a system is
// enabled again.
TEST_F(StandaloneModuleTest, DisablingTheCurrentSystemStopsInputUntilOneIsEnabledAgain)
{
    GameObject* button = With<Presser>("Button");
    GameObject* other = Make("Other");
    auto* second = AddScript<EventSystem>(other->get_transform());
    AddScript<StandaloneInputModule>(other->get_transform())->set_allowActivationOnMobileDevice(true);
    Click(button);
    EXPECT_EQ(TakeCalls(), (Strings{"Button down", "Button up", "Button click 1"}));

    bridgetest::Entries().clear();
    m_System->set_enabled(false);
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        Tick(1);
        Click(button);
    }
    EXPECT_EQ(TakeCalls(), Strings{}) << "the other enabled system stays idle";
    EXPECT_TRUE(bridgetest::Entries().empty()) << "and says nothing";
    EXPECT_EQ(EventSystem::get_current(), nullptr);

    // Enabling a system makes it current; its module is chosen in the next
    // frame and processes from the one after.
    second->set_enabled(false);
    second->set_enabled(true);
    EXPECT_EQ(EventSystem::get_current(), second);
    Step();
    Tick(1);
    Click(button);
    EXPECT_EQ(TakeCalls(), (Strings{"Button down", "Button up", "Button click 1"}));
}

// A click listener that closes the menu holding the event system ends the
// module's frame: the released pointer gets no enter (which no exit would
// ever follow) and the right button's press of the same frame is not sent.
TEST_F(StandaloneModuleTest, ClosingTheMenuFromAClickEndsTheMouseFrame)
{
    GameObject* button = With<Hover, Closer>("Button");
    button->GetComponent<Closer>()->root = m_System->get_gameObject();
    Point(button, Vector2{10, 10});
    Button(0, true);
    Button(0, false);
    Button(1, true);
    Button(1, false);
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"Button down", "Button click"})) << "no enter, no right-button down";
    EXPECT_EQ(m_Standalone->GetLastPointerEventData(PointerInputModule::kMouseLeftId), nullptr);
    EXPECT_FALSE(m_Standalone->IsPointerOverGameObject(PointerInputModule::kMouseLeftId));

    // Opened again, the mouse starts afresh: the first move enters.
    m_System->get_gameObject()->SetActive(true);
    Step();
    Step();
    EXPECT_EQ(TakeCalls(), Strings{});
    Point(button, Vector2{12, 10});
    Step();
    EXPECT_EQ(TakeCalls(), (Strings{"Button enter"}));
}
}  // namespace InputModuleTests
