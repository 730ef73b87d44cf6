#include "Runtime/IMGUI/Runtime/GUIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/IMGUI/Runtime/GUIWindows.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// A behaviour as the bridge presents it: an object with its ID lists, an
// OnGUI of the test's own, and a link in the manager's list.
class FakeBehaviour : public Object
{
public:
    explicit FakeBehaviour(std::string name, bool layout = true)
        : Object(kMemBaseObject, kCreateDeferRegistration), name(std::move(name)), usesLayout(layout), node(this)
    {
    }
    int32_t GetClassIDVirtualInternal() const override { return 0; }

    std::string name;
    bool usesLayout;
    int depth = 0;
    std::function<void(GUIState&)> onGUI;
    ObjectGUIState guiState;
    GUIScriptNode node;
};

std::vector<std::string>* gCalls = nullptr;

// What the bridge's DoGUI does around a behaviour's OnGUI.
bool FakeDoGUI(Object& object, int)
{
    auto& behaviour = static_cast<FakeBehaviour&>(object);
    GUIState& state = GetGUIState();
    state.m_CanvasGUIState.BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(behaviour.guiState);
    state.m_Depth = behaviour.depth;
    if (gCalls != nullptr)
        gCalls->push_back(behaviour.name + " " + std::to_string(state.GetCurrentEvent().type));
    if (behaviour.onGUI)
        behaviour.onGUI(state);
    state.EndOnGUI();
    state.m_CanvasGUIState.EndOnGUI(state.GetCurrentEvent());
    return state.GetCurrentEvent().type == InputEvent::kUsed;
}

ObjectGUIState& FakeObjectState(Object& object)
{
    return static_cast<FakeBehaviour&>(object).guiState;
}

bool FakeUsesLayout(Object& object)
{
    return static_cast<FakeBehaviour&>(object).usesLayout;
}

bool gCursorLocked = false;
bool CursorLocked()
{
    return gCursorLocked;
}

// A window the test declares (the script side's business): its function
// logs and may use the event.
std::function<void(GUIState&, IMGUI::GUIWindow&)> gWindowFunction;
void CallWindow(GUIState& state, IMGUI::GUIWindow& window)
{
    if (gCalls != nullptr)
        gCalls->push_back("window " + std::to_string(window.m_ID) + " " + std::to_string(state.GetCurrentEvent().type));
    if (gWindowFunction)
        gWindowFunction(state, window);
}

void DeclareWindow(GUIState& state, int id, const Rectf& rect, bool modal = false)
{
    auto& windows = state.m_MultiFrameGUIState.windows;
    if (windows == nullptr)
        windows = std::make_unique<IMGUI::GUIWindowState>();
    IMGUI::GUIWindow* window = modal ? windows->m_ModalWindow.get() : windows->FindWindowWithID(id);
    if (window == nullptr)
    {
        auto made = std::make_unique<IMGUI::GUIWindow>();
        made->m_ID = id;
        made->m_Depth = int32_t(windows->m_Windows.size());
        window = made.get();
        if (modal)
            windows->m_ModalWindow = std::move(made);
        else
        {
            windows->m_Windows.push_back(std::move(made));
            windows->m_LayoutNeedsSorting = true;
        }
    }
    window->m_Rect = rect;
    window->m_Used = true;
    window->m_Delegate = 1;  // a function to run; the test's handles need no release
}

class GUIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        InitGUIManager();
        GUIManager::SetObjectOperations({&FakeDoGUI, &FakeObjectState, &FakeUsesLayout});
        GUIManager::SetCursorLockQuery(&CursorLocked);
        IMGUI::SetGUIWindowCalls({nullptr, &CallWindow, nullptr});
        gCalls = &calls;
        GetGUIEventManager().ClearEvents();
    }
    void TearDown() override
    {
        gCalls = nullptr;
        gWindowFunction = nullptr;
        gCursorLocked = false;
        behaviours.clear();
        GetGUIEventManager().ClearEvents();
        CleanupGUIManager();
        GUIManager::SetObjectOperations({});
        GUIManager::SetCursorLockQuery(nullptr);
        IMGUI::SetGUIWindowCalls({});
        SetLogEntryHandler(nullptr);
    }
    FakeBehaviour& Add(const std::string& name, int depth = 0, bool layout = true)
    {
        behaviours.push_back(std::make_unique<FakeBehaviour>(name, layout));
        behaviours.back()->depth = depth;
        GetGUIManager().AddGUIScript(behaviours.back()->node);
        return *behaviours.back();
    }
    static InputEvent Event(int type, float x = 0, float y = 0)
    {
        InputEvent event;
        event.Init();
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        return event;
    }
    int Dispatch(InputEvent event, bool frontToBack = true)
    {
        calls.clear();
        GetGUIManager().DoGUIEvent(event, frontToBack);
        return event.type;
    }

    std::vector<std::unique_ptr<FakeBehaviour>> behaviours;
    std::vector<std::string> calls;
};

// A control of the test's: a MouseDown at x = 2 is used, and it remembers
// the pointer its last event showed.
void UseMouseDownAtTwo(GUIState& state)
{
    InputEvent& event = state.GetCurrentEvent();
    if (event.type == InputEvent::kMouseDown && event.mousePosition.x == 2)
        event.type = InputEvent::kUsed;
}

TEST_F(GUIManagerTest, QueuedEventsAControlUsedLeaveTheQueueAndMouseMovesNeverReachOnGUI)
{
    Add("a").onGUI = &UseMouseDownAtTwo;
    GUIEventManager& queue = GetGUIEventManager();
    queue.QueueEvent(Event(InputEvent::kMouseDown, 1));
    queue.QueueEvent(Event(InputEvent::kMouseDown, 2));
    queue.QueueEvent(Event(InputEvent::kMouseMove, 2));
    queue.QueueEvent(Event(InputEvent::kMouseDown, 3));
    GetGUIManager().SendQueuedEvents();
    ASSERT_EQ(queue.GetEventCount(), 3);
    EXPECT_EQ(queue.GetEventAtIndex(0).mousePosition.x, 1);
    EXPECT_EQ(queue.GetEventAtIndex(1).type, InputEvent::kMouseMove);
    EXPECT_EQ(queue.GetEventAtIndex(2).mousePosition.x, 3);
    for (const std::string& call : calls)
        EXPECT_EQ(call.find(" 2"), std::string::npos) << call;
    // The frame's flag for SendMouseEvents: a control took a click, until the repaint.
    EXPECT_TRUE(GetGUIMouseUsed());
    GetGUIManager().Repaint();
    EXPECT_FALSE(GetGUIMouseUsed());
}

TEST_F(GUIManagerTest, WithoutGUIBehavioursADispatchOnlyClearsMouseUsed)
{
    SetGUIMouseUsed(true);
    EXPECT_EQ(Dispatch(Event(InputEvent::kMouseDown, 5, 5)), InputEvent::kMouseDown);
    EXPECT_FALSE(GetGUIMouseUsed());
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
}

TEST_F(GUIManagerTest, LowerDepthsGetEventsFirstAndRepaintLast)
{
    Add("deep", 1);
    Add("front", 0);
    Dispatch(Event(InputEvent::kMouseDown));
    // Layout for both in list order, then the event from the lowest depth.
    EXPECT_EQ(calls, (std::vector<std::string> {"deep 8", "front 8", "front 0", "deep 0"}));
    Dispatch(Event(InputEvent::kRepaint), false);
    EXPECT_EQ(calls, (std::vector<std::string> {"deep 8", "front 8", "deep 7", "front 7"}));
    // A behaviour without layout is called at once, and once it used the
    // event nothing else hears it.
    Add("plain", 0, false).onGUI = &UseMouseDownAtTwo;
    EXPECT_EQ(Dispatch(Event(InputEvent::kMouseDown, 2)), InputEvent::kUsed);
    EXPECT_EQ(calls, (std::vector<std::string> {"plain 0", "deep 8", "front 8"}));
    EXPECT_TRUE(GetGUIMouseUsed());
}

TEST_F(GUIManagerTest, TabMovesTheKeyboardFocusAndAnUnusedClickDropsIt)
{
    std::vector<int> ids;
    for (const char* name : {"one", "two"})
        Add(name).onGUI = [&ids](GUIState& state) {
            for (int k = 0; k < 2; ++k)
            {
                const int id = state.GetControlID(77, kFocusKeyboard);
                if (state.GetCurrentEvent().type == InputEvent::kKeyDown && ids.size() < 4)
                    ids.push_back(id);
            }
        };
    InputEvent tab = Event(InputEvent::kKeyDown);
    tab.character = 9;
    Dispatch(tab);
    ASSERT_EQ(ids.size(), 4u);
    GUIKeyboardState& master = GetGUIManager().GetMasterState();
    EXPECT_EQ(master.keyboardControl, ids[0]);
    Dispatch(tab);
    EXPECT_EQ(master.keyboardControl, ids[1]);
    Dispatch(tab);
    EXPECT_EQ(master.keyboardControl, ids[2]);
    tab.modifiers = InputEvent::kShift;
    Dispatch(tab);
    EXPECT_EQ(master.keyboardControl, ids[1]);
    // A MouseDown nothing uses clears the keyboard control.
    Dispatch(Event(InputEvent::kMouseDown, 50, 50));
    EXPECT_EQ(master.keyboardControl, 0);
}

TEST_F(GUIManagerTest, ALockedCursorShowsControlsThePointerFarOff)
{
    Vector2f seen;
    Add("a").onGUI = [&](GUIState& state) { seen = state.GetCurrentEvent().mousePosition; };
    gCursorLocked = true;
    Dispatch(Event(InputEvent::kMouseDown, 40, 40));
    EXPECT_EQ(seen, Vector2f(-10000, -10000));
}

TEST_F(GUIManagerTest, WindowsTakeClicksFrontFirstRepaintBackFirstAndGoWhenUndeclared)
{
    bool declareBoth = true;
    Add("host").onGUI = [&](GUIState& state) {
        if (state.GetCurrentEvent().type != InputEvent::kLayout)
            return;
        DeclareWindow(state, 1, Rectf(0, 0, 100, 100));
        if (declareBoth)
            DeclareWindow(state, 2, Rectf(50, 50, 100, 100));
    };
    gWindowFunction = [](GUIState& state, IMGUI::GUIWindow&) {
        if (state.GetCurrentEvent().type == InputEvent::kMouseDown)
            state.GetCurrentEvent().type = InputEvent::kUsed;
    };
    Dispatch(Event(InputEvent::kLayout));
    // Window 1 was declared first and is in front; a click over both goes to it.
    EXPECT_EQ(Dispatch(Event(InputEvent::kMouseDown, 75, 75)), InputEvent::kUsed);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "window 1 0"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "window 2 0"), calls.end());
    IMGUI::GUIWindowState& windows = *GetGUIManager().GetMasterState().windows;
    EXPECT_EQ(windows.m_FocusedWindow, 1);
    // A click only window 2 is under brings it to the front and focuses it.
    Dispatch(Event(InputEvent::kMouseDown, 140, 140));
    EXPECT_EQ(windows.m_FocusedWindow, 2);
    EXPECT_EQ(windows.m_Windows.front()->m_ID, 2);
    // Repaint: the back one (1) first.
    Dispatch(Event(InputEvent::kRepaint, 0, 0), false);
    const auto first = std::find(calls.begin(), calls.end(), "window 1 7");
    const auto second = std::find(calls.begin(), calls.end(), "window 2 7");
    ASSERT_NE(first, calls.end());
    ASSERT_NE(second, calls.end());
    EXPECT_LT(first, second);
    // Undeclared in a layout pass: destroyed, and its focus goes.
    declareBoth = false;
    Dispatch(Event(InputEvent::kLayout));
    EXPECT_EQ(windows.m_Windows.size(), 1u);
    EXPECT_EQ(windows.m_FocusedWindow, -1);
}

TEST_F(GUIManagerTest, AModalWindowTakesTheClickAndNothingBehindItHearsIt)
{
    Add("host").onGUI = [&](GUIState& state) {
        if (state.GetCurrentEvent().type == InputEvent::kLayout)
        {
            DeclareWindow(state, 1, Rectf(0, 0, 100, 100));
            DeclareWindow(state, 9, Rectf(200, 200, 50, 50), true);
        }
    };
    Dispatch(Event(InputEvent::kLayout));
    EXPECT_EQ(Dispatch(Event(InputEvent::kMouseDown, 10, 10)), InputEvent::kIgnore);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "window 9 0"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "window 1 0"), calls.end());
    // The host behind it saw the click as Ignore.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "host 11"), calls.end());
}

// An OnGUI that destroys another GUI behaviour mid-dispatch: the rest of
// that dispatch never calls the destroyed one (it used to, through the
// dispatch's stale pointer).
TEST_F(GUIManagerTest, ABehaviourDestroyedByAnotherOnGUIIsNotCalledAgain)
{
    struct Case
    {
        int killOn;  // event type the killer's OnGUI destroys the victim on
        bool layout;
        int dispatched;
        bool frontToBack;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {InputEvent::kLayout, true, InputEvent::kMouseDown, true, {"killer 8", "killer 0"}},
        {InputEvent::kMouseDown, true, InputEvent::kMouseDown, true, {"killer 8", "victim 8", "killer 0"}},
        {InputEvent::kRepaint, true, InputEvent::kRepaint, false, {"killer 8", "victim 8", "killer 7"}},
        {InputEvent::kMouseDown, false, InputEvent::kMouseDown, true, {"killer 0"}},
    };
    for (const Case& c : cases)
    {
        behaviours.clear();
        // The killer comes first in the list and in each pass: depth 0 goes
        // first front to back, depth 1 first back to front.
        const bool repaint = !c.frontToBack;
        FakeBehaviour& killer = Add("killer", repaint ? 1 : 0, c.layout);
        Add("victim", repaint ? 0 : 1, c.layout);
        killer.onGUI = [&, c](GUIState& state) {
            if (state.GetCurrentEvent().type == c.killOn && behaviours.size() > 1)
                behaviours[1].reset();
        };
        Dispatch(Event(c.dispatched), c.frontToBack);
        EXPECT_EQ(calls, c.calls) << "kill on " << c.killOn;
        EXPECT_EQ(GetGUIManager().GetGUIScriptCount(), 1u);
        for (const GUIManager::SortedScript& script : GetGUIManager().GetSortedScripts())
        {
            if (script.wrapper.object != nullptr)
            {
                EXPECT_EQ(script.wrapper.object, &killer) << "the victim is left listed";
            }
        }
    }
}
}  // namespace
