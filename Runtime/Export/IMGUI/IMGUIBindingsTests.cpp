// The scripts' GUIUtility and GUIClip through their internal calls to the
// engine's GUI state: IDs outside and inside an OnGUI call, the controls
// and flags they set, the clip stack, and the end of a call by exception.
#include "Runtime/Export/IMGUI/IMGUIBindings.h"

#include <gtest/gtest.h>

#include "LudraEngine/GUIUtility.h"
#include "Runtime/IMGUI/Runtime/GUIState.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"

namespace
{
using LudraEngine::ExitGUIException;
using LudraEngine::FocusType;
using LudraEngine::GUIClip;
using LudraEngine::GUIUtility;

class IMGUIBindingsTest : public ::testing::Test
{
protected:
    // The order matters: registration needs an initialised script runtime, and the GUI state must
    // exist before a test reads it. With the matching cleanup in TearDown, each test starts from a
    // newly initialised state.
    void SetUp() override
    {
        LudraEngine::testing::StartScripting();
        RegisterIMGUIInternalCalls();
        InitGUIState();
    }
    void TearDown() override { CleanupGUIState(); }

    // Imitates the engine's start of an OnGUI call: the event is filled first because the clip
    // stack reads it, then the state enters the call for m_Object. EndCall closes the two in
    // reverse order.
    void BeginCall(InputEvent::Type type)
    {
        InputEvent& event = GetGUIState().GetCurrentEvent();
        event.Init();
        event.type = type;
        event.mousePosition = Vector2f(120, 130);
        GetGUIState().m_CanvasGUIState.BeginOnGUI(event);
        GetGUIState().BeginOnGUI(m_Object);
    }
    void EndCall()
    {
        GetGUIState().EndOnGUI();
        GetGUIState().m_CanvasGUIState.EndOnGUI(GetGUIState().GetCurrentEvent());
    }

    // Outlives the single calls of a test, so a layout pass and the event pass after it share one
    // object's state and can agree on IDs.
    ObjectGUIState m_Object;
};

TEST_F(IMGUIBindingsTest, ControlIDsOutsideAndInsideACall)
{
    // Outside OnGUI: the eternal counter, and GUI calls are refused.
    const int first = GUIUtility::GetControlID(FocusType::Passive);
    // The calls differ by exactly one because nothing else draws from the counter in between.
    EXPECT_EQ(GUIUtility::GetControlID(FocusType::Passive), first + 1);
    EXPECT_EQ(GUIUtility::Internal_GetGUIDepth(), 0);
    bool refused = false;
    try
    {
        GUIUtility::CheckOnGUI();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        // As gives null for another exception type, so a wrong type leaves refused false, just as
        // a wrong message does.
        auto* argument = e.As<System::ArgumentException>();
        refused = argument != nullptr && argument->get_Message()->ToUTF8() == "GUI calls are only allowed inside OnGUI.";
    }
    EXPECT_TRUE(refused);

    // Inside: focus alone is hint 0 with that focus, and the layout and the
    // event pass get the same IDs, the rectangle form included.
    BeginCall(InputEvent::kLayout);
    GUIUtility::CheckOnGUI();
    EXPECT_EQ(GUIUtility::Internal_GetGUIDepth(), 1);
    const int a = GUIUtility::GetControlID(FocusType::Native);
    const int b = GUIUtility::GetControlID(7, FocusType::Keyboard, LudraEngine::Rect(0, 0, 10, 10));
    EndCall();
    BeginCall(InputEvent::kMouseDown);
    // Spells out the hint 0 that the layout pass left implicit, which shows that both forms ask
    // for the same ID.
    EXPECT_EQ(GUIUtility::GetControlID(0, FocusType::Native), a);
    EXPECT_EQ(GUIUtility::GetControlID(7, FocusType::Keyboard, LudraEngine::Rect(0, 0, 10, 10)), b);
    // A used event ends the handing out of IDs, even for a request that got one earlier in the
    // pass.
    GetGUIState().GetCurrentEvent().type = InputEvent::kUsed;
    EXPECT_EQ(GUIUtility::GetControlID(FocusType::Native), -1);
    EndCall();
}

TEST_F(IMGUIBindingsTest, ControlsFlagsAndClipsReachTheEnginesState)
{
    // Set outside any OnGUI call, with different numbers so that a swap of the two fields would
    // show.
    GUIUtility::set_hotControl(5);
    GUIUtility::set_keyboardControl(6);
    GUIUtility::set_mouseUsed(true);
    EXPECT_EQ(GetGUIState().m_EternalGUIState.hotControl, 5);
    EXPECT_EQ(GetGUIState().m_MultiFrameGUIState.keyboardControl, 6);
    EXPECT_EQ(GetGUIState().m_MouseUsed, 1);
    EXPECT_EQ(GUIUtility::get_hotControl(), 5);
    EXPECT_EQ(GUIUtility::get_keyboardControl(), 6);

    BeginCall(InputEvent::kMouseDown);
    GUIClip::Push(LudraEngine::Rect(100, 100, 50, 50), LudraEngine::Vector2(0, 0), LudraEngine::Vector2(0, 0), false);
    // The clip's corner is subtracted: 120 - 100 = 20 and 130 - 100 = 30.
    EXPECT_EQ(GetGUIState().GetCurrentEvent().mousePosition, Vector2f(20, 30));
    GUIClip::Pop();
    EXPECT_EQ(GetGUIState().GetCurrentEvent().mousePosition, Vector2f(120, 130));
    // The one entry left is the base clip of the running call, so Pop removed no more than its own
    // Push.
    EXPECT_EQ(GetGUIState().m_CanvasGUIState.GetStack().size(), 1u);
    EndCall();
}

TEST_F(IMGUIBindingsTest, OnlyAnExitGUIExceptionEndsACallQuietly)
{
    auto* exit = Kelto::New<ExitGUIException>();
    auto* plain = Kelto::New<System::InvalidOperationException>("plain");
    struct Case
    {
        const char* what;
        System::Exception* exception;
        bool handled;
    };
    // The last two cases wrap an exception in another one: the outer type is the same, so the
    // result depends on the inner exception.
    const Case cases[] = {
        {"null", nullptr, false},
        {"plain", plain, false},
        {"exit", exit, true},
        {"exit inside", Kelto::New<System::InvalidOperationException>(Kelto::Str("outer"), exit), true},
        {"plain inside", Kelto::New<System::InvalidOperationException>(Kelto::Str("outer"), plain), false},
    };
    // The case name is printed on failure, since the compared bools alone would not tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(GUIUtility::EndGUIFromException(c.exception), c.handled) << c.what;
}
}  // namespace
