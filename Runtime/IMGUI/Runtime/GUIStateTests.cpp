/*
 * Tests control IDs, event filters, Tab order and the clip stack against a GUIState that the
 * fixture creates anew for each test, so control IDs count from 1. Tests that draw controls go
 * through Call, which runs a body between the begin and end of the clip state and of the GUI
 * state, as one event reaching one behaviour. The clip tests drive GUIClipState directly with an
 * event of their own, whose pointer position it rewrites. Errors are checked by counting captured
 * log lines. The last test uses no fixture and reads the clip matrix from a recording graphics
 * device.
 */
#include "Runtime/IMGUI/Runtime/GUIState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
constexpr int kHintA = 100;
constexpr int kHintB = 200;

class GUIStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
        InitGUIState();
    }
    void TearDown() override
    {
        // The state goes first, so anything logged while it is destroyed still reaches the
        // capture.
        CleanupGUIState();
        SetLogEntryHandler(nullptr);
    }
    GUIState& State() { return GetGUIState(); }
    // One OnGUI call of the object for an event of the type.
    template <class F>
    void Call(ObjectGUIState& object, int type, F&& body)
    {
        InputEvent event;
        event.Init();
        event.type = type;
        // SetEvent copies the local event, so the clip state and the body work on the state's
        // current event; it must therefore come before the clip state is handed that event.
        State().SetEvent(event);
        State().m_CanvasGUIState.BeginOnGUI(State().GetCurrentEvent());
        State().BeginOnGUI(object);
        body();
        State().EndOnGUI();
        State().m_CanvasGUIState.EndOnGUI(State().GetCurrentEvent());
    }
    int Logged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : testlog::Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(GUIStateTest, ControlsKeepTheirIDsByHintFromOneEventToTheNext)
{
    ObjectGUIState object;
    int first = 0, second = 0;
    // A fresh state gives 1 and 2: the second request starts after the first record, so the same
    // hint does not match it again.
    Call(object, InputEvent::kLayout, [&] {
        first = State().GetControlID(kHintA, kFocusNative);
        second = State().GetControlID(kHintA, kFocusNative);
    });
    EXPECT_NE(first, second);
    // A control of another hint before them on one event: they find their
    // records further on.
    Call(object, InputEvent::kMouseDown, [&] {
        // Takes ID 3 and is inserted at the front, making the list 3, 1, 2; the two A requests
        // then match the second and third records.
        State().GetControlID(kHintB, kFocusNative);
        EXPECT_EQ(State().GetControlID(kHintA, kFocusNative), first);
        EXPECT_EQ(State().GetControlID(kHintA, kFocusNative), second);
    });
    // A control first drawn on a KeyDown gets a new ID at the end.
    int late = 0;
    Call(object, InputEvent::kKeyDown, [&] {
        State().GetControlID(kHintA, kFocusNative);
        State().GetControlID(kHintA, kFocusNative);
        late = State().GetControlID(kHintA, kFocusNative);
    });
    // Two from the Layout, one B from the MouseDown, and the late control, whose ID 4 is appended
    // after 3, 1, 2.
    ASSERT_EQ(object.idList.GetRecords().size(), 4u);
    EXPECT_EQ(object.idList.GetRecords().back().id, late);
    EXPECT_GT(late, second);
    // Once an earlier control used the event, later ones get -1.
    Call(object, InputEvent::kMouseDown, [&] {
        State().GetCurrentEvent().type = InputEvent::kUsed;
        EXPECT_EQ(State().GetControlID(kHintA, kFocusNative), -1);
    });
    // Outside OnGUI the eternal counter counts up.
    const int a = State().GetControlID(kHintA, kFocusNative);
    EXPECT_EQ(State().GetControlID(kHintA, kFocusNative), a + 1);
}

TEST_F(GUIStateTest, AListThatWouldPassItsCapStartsOverAtItsNextCall)
{
    ObjectGUIState object;
    std::vector<int> ids;
    Call(object, InputEvent::kLayout, [&] {
        // The bound is inclusive: 4097 requests against a cap of 4096. The last one gets ID 4097
        // but no record.
        for (size_t i = 0; i <= IDList::kMaxRecords; ++i)
            ids.push_back(State().GetControlID(kHintA, kFocusNative));
    });
    EXPECT_EQ(object.idList.GetRecords().size(), IDList::kMaxRecords);
    int again = 0;
    Call(object, InputEvent::kLayout, [&] { again = State().GetControlID(kHintA, kFocusNative); });
    // Emptied: its first control takes a new ID, once.
    EXPECT_GT(again, ids.back());
    EXPECT_EQ(object.idList.GetRecords().size(), 1u);
    Call(object, InputEvent::kRepaint, [&] { EXPECT_EQ(State().GetControlID(kHintA, kFocusNative), again); });
}

TEST_F(GUIStateTest, EventFiltersFollowEnabledTheClipAndTheHotControl)
{
    ObjectGUIState object;
    GUIState& state = State();
    InputEvent event;
    event.Init();
    struct Case
    {
        int type;
        bool enabled;
        bool insideClip;
        int hot;
        int control;
        int seen;
    };
    // The enabled flag is tested before the hot control, so even control 5, which holds the
    // pointer, sees Ignore in the disabled MouseDown row near the end. With no hot control, a drag
    // outside the clip passes while a MouseDown there does not.
    const Case cases[] = {
        {InputEvent::kMouseDown, false, true, 0, 6, InputEvent::kIgnore},
        {InputEvent::kRepaint, false, true, 0, 6, InputEvent::kRepaint},
        {InputEvent::kMouseDown, true, false, 0, 6, InputEvent::kIgnore},
        {InputEvent::kMouseDrag, true, false, 0, 6, InputEvent::kMouseDrag},
        {InputEvent::kMouseDrag, true, false, 5, 5, InputEvent::kMouseDrag},
        {InputEvent::kMouseDrag, true, false, 5, 6, InputEvent::kIgnore},
        {InputEvent::kKeyDown, true, false, 5, 7, InputEvent::kKeyDown},  // 7 holds the keyboard
        {InputEvent::kKeyDown, true, false, 5, 6, InputEvent::kIgnore},
        {InputEvent::kMouseDown, false, true, 5, 5, InputEvent::kIgnore},
        {InputEvent::kLayout, false, false, 5, 6, InputEvent::kLayout},
    };
    state.m_MultiFrameGUIState.keyboardControl = 7;
    for (const Case& c : cases)
    {
        event.type = c.type;
        event.mousePosition = c.insideClip ? Vector2f(10, 10) : Vector2f(500, 500);
        state.m_CanvasGUIState.BeginOnGUI(event);
        // The clip covers 0 to 100 on both axes, so (10, 10) falls inside and (500, 500) outside.
        state.m_CanvasGUIState.Push(event, Rectf(0, 0, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
        state.m_Enabled = c.enabled ? 1 : 0;
        state.m_EternalGUIState.hotControl = c.hot;
        EXPECT_EQ(IMGUI::GetEventTypeForControl(state, event, c.control), c.seen)
            << c.type << " enabled " << c.enabled << " inside " << c.insideClip << " hot " << c.hot;
    }
}

TEST_F(GUIStateTest, TabCyclesOverTheKeyboardFocusableControlsOfEveryList)
{
    ObjectGUIState one, two;
    std::vector<int> ids;
    // KeyDown is the type that records neighbours. ids comes out as 1, 3, 4, 6: the passive
    // controls take 2 and 5 and must never receive the focus.
    const auto draw = [&](ObjectGUIState& object) {
        Call(object, InputEvent::kKeyDown, [&] {
            ids.push_back(State().GetControlID(kHintA, kFocusKeyboard));
            State().GetControlID(kHintB, kFocusPassive);
            ids.push_back(State().GetControlID(kHintA, kFocusKeyboard));
        });
    };
    const auto cycle = [&](bool forward) {
        ids.clear();
        draw(one);
        draw(two);
        // Both lists are drawn first because their neighbours are worked out against the keyboard
        // control held at that moment.
        State().CycleKeyboardFocus({&one.idList, &two.idList}, forward);
        return State().m_MultiFrameGUIState.keyboardControl;
    };
    // The draw refills ids: the cycle runs before the comparison reads them.
    const auto expectCycle = [&](bool forward, size_t index) {
        const int got = cycle(forward);
        EXPECT_EQ(got, ids[index]) << (forward ? "forward to " : "backward to ") << index;
    };
    // Nothing focused: forward the first of the first list, backward the last of the last.
    expectCycle(true, 0);
    State().m_MultiFrameGUIState.keyboardControl = 0;
    expectCycle(false, 3);
    // From the first list's last control forward into the second list, and back.
    State().m_MultiFrameGUIState.keyboardControl = ids[1];
    // ID 3 has no next control in its list, so the first of the second list, ID 4, is taken. The
    // two backward steps then give 3 and 1.
    expectCycle(true, 2);
    expectCycle(false, 1);
    expectCycle(false, 0);
    // Past the end it wraps round.
    State().m_MultiFrameGUIState.keyboardControl = ids[3];
    // The holder is list 1, so the search starts at index 2, which wraps to list 0 and its ID 1.
    expectCycle(true, 0);
}

TEST_F(GUIStateTest, PushedClipsCutTheirParentsAndMapThePointer)
{
    GUIClipState& clip = State().m_CanvasGUIState;
    InputEvent event;
    event.Init();
    event.type = InputEvent::kMouseDown;
    event.mousePosition = Vector2f(30, 40);
    clip.BeginOnGUI(event);
    EXPECT_EQ(event.mousePosition, Vector2f(30, 40));
    clip.Push(event, Rectf(20, 20, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(event.mousePosition, Vector2f(10, 20));
    EXPECT_TRUE(clip.IsMouseInsideClip());
    // Partly left of its parent: the cut-off 15 pixels come off the scroll offset.
    clip.Push(event, Rectf(-15, 5, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    const GUIClip* inner = clip.GetTopClip();
    // Uncut, it would span x from 5 to 55; the parent starts at 20, leaving 35 of the 50 pixels.
    // The pointer still counts from the uncut corner: 10 + 15 and 20 - 5.
    EXPECT_EQ(inner->physicalRect, Rectf(20, 25, 35, 50));
    EXPECT_EQ(inner->scrollOffset, Vector2f(-15, 0));
    EXPECT_EQ(event.mousePosition, Vector2f(25, 15));
    clip.Pop(event);
    // Wholly outside: nothing of it shows.
    clip.Push(event, Rectf(500, 500, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(clip.GetTopClip()->physicalRect.width, 0);
    EXPECT_EQ(clip.GetTopClip()->physicalRect.height, 0);
    EXPECT_FALSE(clip.IsMouseInsideClip());
    clip.Pop(event);
    clip.Pop(event);
    // The root stays.
    clip.Pop(event);
    // By then the earlier pops had removed the pushed clips, so the last Pop met only the root.
    EXPECT_EQ(Logged("Invalid GUIClip stack popping"), 1);
    EXPECT_EQ(clip.GetStack().size(), 1u);
    // One left open: the error, and the event gets its absolute position back.
    clip.Push(event, Rectf(20, 20, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.EndOnGUI(event);
    EXPECT_EQ(Logged("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"), 1);
    EXPECT_EQ(event.mousePosition, Vector2f(30, 40));
    EXPECT_TRUE(clip.GetStack().empty());
}

TEST_F(GUIStateTest, AMatrixWithoutAnInverseChangesNothing)
{
    GUIClipState& clip = State().m_CanvasGUIState;
    InputEvent event;
    event.Init();
    event.mousePosition = Vector2f(40, 60);
    clip.BeginOnGUI(event);
    Matrix4x4f scale = Matrix4x4f::identity;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.SetMatrix(event, scale);
    EXPECT_EQ(event.mousePosition, Vector2f(20, 30));
    Matrix4x4f flat = Matrix4x4f::identity;
    // A zero on the Z diagonal makes the determinant 1 * 1 * 0 = 0, so no inverse exists.
    flat.SetScale(Vector3f(1, 1, 0));
    clip.SetMatrix(event, flat);
    EXPECT_EQ(Logged("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                     "scale by 0 on Z-axis?"),
              1);
    // What reads back is what applies.
    EXPECT_EQ(clip.GetMatrix().Get(0, 0), 2);
    EXPECT_EQ(clip.GetInverseMatrix().Get(0, 0), 0.5f);
    EXPECT_EQ(event.mousePosition, Vector2f(20, 30));
}

TEST(GUIClipRectTest, TheClipTextureMatrixMapsTheRectOntoTheTexturesOpaqueInside)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    const auto map = [&](float x, float y) {
        const Matrix4x4f& m = device->GetBuiltinParamValues().GetMatrixParam(13);
        return Vector3f(m.MultiplyPoint3(Vector3f(x, y, 0)));
    };
    IMGUI::SetGUIClipRect(Rectf(10, 20, 100, 50));
    // The left edge lands on 1/16 and the right on 15/16, so the rectangle's 100 units cover 14/16
    // of the texture's width.
    EXPECT_FLOAT_EQ(map(10, 20).x, 0.0625f);
    EXPECT_FLOAT_EQ(map(110, 70).x, 0.9375f);
    EXPECT_FLOAT_EQ(map(110, 70).y, 0.9375f);
    EXPECT_FLOAT_EQ(map(10, 20).z, 1);
    // A zero-width rectangle clips everything.
    IMGUI::SetGUIClipRect(Rectf(10, 20, 0, 50));
    // Points on the rectangle's edge and far to its right both map below 0, outside the texture's
    // 0 to 1 range.
    EXPECT_LT(map(10, 30).x, 0);
    EXPECT_LT(map(200, 30).x, 0);
    DestroyRealGfxDevice();
}
}  // namespace
