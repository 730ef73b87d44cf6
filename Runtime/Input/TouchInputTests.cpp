/*
 * Feeds scripted touches and accelerometer samples through the input layer and checks what the
 * queries, the input manager and the GUI event queue hold afterwards. ScriptedTouches builds
 * platform touches and keeps the list of live identities that goes with each callback. A test
 * sends callbacks, calls Frame() to take the snapshot, then reads it; nothing sent shows up in the
 * queries before that step. The fixture puts an InputManager in the manager context for the mouse
 * simulation, while the sensor tests do without it and call InputInit and InputShutdown
 * themselves. The last test adds samples from a second thread while frames step.
 */
#include <atomic>
#include <cfloat>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
const int kView = 0;  // any address serves as a view
// The view's size in points. The expected pixel positions use it too, which holds as long as no
// sized screen exists.
constexpr float kViewWidth = 320;
constexpr float kViewHeight = 480;

// A scripted platform: fingers by identity, reported the way the shell
// reports a callback (the touches of the callback and all live touches).
class ScriptedTouches
{
public:
    PlatformTouch Make(uint64_t id, int phase, float x, float y, float px, float py, double time, int taps = 1)
    {
        PlatformTouch t;
        t.identity = id;
        t.view = &kView;
        t.phase = phase;
        t.tapCount = taps;
        t.timestamp = time;
        // Both views get the same numbers, so the touch policy makes no difference unless a test
        // changes one of them.
        t.location = t.engineLocation = Vector2f(x, y);
        t.previousLocation = t.enginePreviousLocation = Vector2f(px, py);
        t.viewSize = t.engineViewSize = Vector2f(kViewWidth, kViewHeight);
        return t;
    }
    void Send(const std::vector<PlatformTouch>& touches)
    {
        for (const PlatformTouch& t : touches)
        {
            // A new touch has to be listed in its own callback, or it would be cancelled at once
            // as stale.
            if (t.phase == kTouchBegan)
                live.push_back(t.identity);
        }
        iphone::OnProcessTouchEvents(touches.data(), int(touches.size()), live.data(), int(live.size()));
        for (const PlatformTouch& t : touches)
        {
            // Leaves the list only after the callback, so an ending touch is still among the
            // event's touches.
            if (t.phase == kTouchEnded || t.phase == kTouchCanceled)
                std::erase(live, t.identity);
        }
    }
    void Send(const PlatformTouch& touch) { Send(std::vector<PlatformTouch> {touch}); }
    // Open to the tests, so that one can remove a finger without reporting its end.
    std::vector<uint64_t> live;
};

std::vector<Touch> FrameTouches()
{
    std::vector<Touch> touches;
    for (unsigned i = 0; i < GetTouchCount(); ++i)
    {
        Touch t;
        // Also checks that each index below the count is answered.
        EXPECT_TRUE(GetTouch(i, t));
        touches.push_back(t);
    }
    return touches;
}
}  // namespace

class TouchInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
        // Set before InputInit, which resets the mouse simulation as its last step.
        SetManagerPtrInContext(ManagerContext::kInputManager, input);
        InputInit();
        GetGUIEventManager().ClearEvents();
    }
    void TearDown() override
    {
        InputShutdown();
        // The policy lists are static and would carry the view's policy into the next test.
        iphone::DropTouchPolicy(&kView);
        GetGUIEventManager().ClearEvents();
        // Taken out of the context before it is destroyed, so the context does not keep a dangling
        // pointer.
        SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
        DestroySingleObject(input);
    }
    // The frame step and the end of the input frame.
    void Frame()
    {
        // Ending the input frame and emptying the queue come before InputProcess, so the key
        // changes and events a test reads belong to this step alone.
        input->InputEndFrame();
        GetGUIEventManager().ClearEvents();
        InputProcess();
    }
    ScriptedTouches platform;
    InputManager* input = nullptr;
};

TEST_F(TouchInputTest, BeganAndEndedBetweenFramesIsReportedInTwoFrames)
{
    platform.Send(platform.Make(1, kTouchBegan, 10, 20, 10, 20, 1.0));
    platform.Send(platform.Make(1, kTouchEnded, 30, 20, 10, 20, 1.01));
    Frame();
    auto touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    // The end is held back, but the position is already that of the last callback, x = 30.
    EXPECT_EQ(touches[0].m_Phase, kTouchBegan);
    EXPECT_EQ(touches[0].m_FingerId, 0);
    // Points map to pixels with the origin at the bottom left.
    EXPECT_FLOAT_EQ(touches[0].m_Position.x, 30);
    EXPECT_FLOAT_EQ(touches[0].m_Position.y, kViewHeight - 20);
    EXPECT_FLOAT_EQ(touches[0].m_RawPosition.y, 20);
    // No callback comes in between: the frame step alone turns the held-back end into Ended, with
    // no movement.
    Frame();
    touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].m_Phase, kTouchEnded);
    EXPECT_EQ(touches[0].m_PositionDelta, Vector2f());
    // The slot is still taken, as no callback has freed it, but its stamp is now old and it is not
    // counted.
    Frame();
    EXPECT_EQ(GetTouchCount(), 0u);
}

TEST_F(TouchInputTest, MovesWithinAFrameSumAndAStillTouchIsStationary)
{
    platform.Send(platform.Make(7, kTouchBegan, 0, 0, 0, 0, 1.0));
    Frame();
    // The two moves add up to 5 + 3 = 8 in x and 0.25 + 0.25 = 0.5 s. Going 4 points down gives -4
    // in y, because screen y points up.
    platform.Send(platform.Make(7, kTouchMoved, 5, 0, 0, 0, 1.25));
    platform.Send(platform.Make(7, kTouchMoved, 8, 4, 5, 0, 1.5));
    Frame();
    auto touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].m_Phase, kTouchMoved);
    EXPECT_FLOAT_EQ(touches[0].m_PositionDelta.x, 8);
    EXPECT_FLOAT_EQ(touches[0].m_PositionDelta.y, -4);
    EXPECT_FLOAT_EQ(touches[0].m_TimeDelta, 0.5f);
    Frame();
    touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].m_Phase, kTouchStationary);
    EXPECT_EQ(touches[0].m_PositionDelta, Vector2f());
    // A stationary touch has its position delta cleared but keeps its last time delta.
    EXPECT_FLOAT_EQ(touches[0].m_TimeDelta, 0.5f);
    EXPECT_EQ(GetActiveTouchCount(), 1u);
}

TEST_F(TouchInputTest, NewFingersTakeTheLowestFreeSlot)
{
    platform.Send({platform.Make(1, kTouchBegan, 0, 0, 0, 0, 1), platform.Make(2, kTouchBegan, 1, 1, 1, 1, 1),
                   platform.Make(3, kTouchBegan, 2, 2, 2, 2, 1)});
    Frame();
    platform.Send(platform.Make(2, kTouchEnded, 1, 1, 1, 1, 2));
    Frame();
    // The ended slot is freed by the next callback of a later frame.
    platform.Send(platform.Make(4, kTouchBegan, 3, 3, 3, 3, 3));
    Frame();
    auto touches = FrameTouches();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].m_FingerId, 0);
    EXPECT_EQ(touches[1].m_FingerId, 1);
    // Finger 4 took slot 1, left by finger 2, instead of opening slot 3.
    EXPECT_EQ(touches[1].m_Phase, kTouchBegan);
    EXPECT_EQ(touches[2].m_FingerId, 2);
    EXPECT_EQ(touches[2].m_Phase, kTouchStationary);
}

TEST_F(TouchInputTest, TheTouchBeyondTheLastSlotIsDroppedWithAnError)
{
    std::vector<PlatformTouch> touches;
    // One touch more than there are slots, all in a single callback; the error concerns the last
    // one and the other 128 are kept.
    for (uint64_t id = 1; id <= kMaxTouches + 1; ++id)
        touches.push_back(platform.Make(id, kTouchBegan, 1, 1, 1, 1, 1));
    platform.Send(touches);
    EXPECT_TRUE(testlog::Contains("Out of free touches!"));
    Frame();
    EXPECT_EQ(GetTouchCount(), unsigned(kMaxTouches));
    EXPECT_EQ(GetActiveTouchCount(), unsigned(kMaxTouches));
}

TEST_F(TouchInputTest, ATrackedTouchTheEventNoLongerListsIsCancelled)
{
    platform.Send({platform.Make(1, kTouchBegan, 0, 0, 0, 0, 1), platform.Make(2, kTouchBegan, 1, 1, 1, 1, 1)});
    Frame();
    // The finger vanishes without an end, so the next callback no longer lists it.
    std::erase(platform.live, uint64_t(1));
    platform.Send(platform.Make(2, kTouchMoved, 2, 2, 1, 1, 2));
    EXPECT_TRUE(testlog::Contains("Stale touch detected!"));
    Frame();
    // The cancelled touch is no longer reported, and its slot is free again.
    auto touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].m_FingerId, 1);
    EXPECT_EQ(touches[0].m_Phase, kTouchMoved);
    // This callback frees slot 0 before it looks for a place, so the new finger gets it.
    platform.Send(platform.Make(3, kTouchBegan, 0, 0, 0, 0, 3));
    Frame();
    touches = FrameTouches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].m_FingerId, 0);
    EXPECT_EQ(touches[0].m_Phase, kTouchBegan);
}

TEST_F(TouchInputTest, GetTouchBeyondTheCountLeavesTheRecord)
{
    Touch out;
    // A value no slot has as its finger id, so any write to the record would show.
    out.m_FingerId = 99;
    Frame();
    EXPECT_FALSE(GetTouch(0, out));
    EXPECT_EQ(out.m_FingerId, 99);
}

TEST_F(TouchInputTest, IgnoredViewsAndUnknownPhasesReportNothing)
{
    // The policy is looked up while the callback is handled, so it has to be set before Send.
    iphone::SetTouchPolicy(&kView, 0);
    platform.Send(platform.Make(1, kTouchBegan, 0, 0, 0, 0, 1));
    PlatformTouch odd = platform.Make(2, 9, 0, 0, 0, 0, 1);
    // With the policy gone, the unknown phase 9 is the only reason left to drop the second touch.
    iphone::DropTouchPolicy(&kView);
    platform.Send(odd);
    Frame();
    EXPECT_EQ(GetTouchCount(), 0u);
}

TEST_F(TouchInputTest, EngineViewPolicyMeasuresInTheEngineView)
{
    PlatformTouch t = platform.Make(1, kTouchBegan, 10, 10, 10, 10, 1);
    // Measured in its own 2 x 2 view the touch would come out at x = 1, so the expected 10 can
    // only come from the engine view.
    t.location = t.previousLocation = Vector2f(1, 1);
    t.viewSize = Vector2f(2, 2);
    iphone::SetTouchPolicy(&kView, 1);
    platform.Send(t);
    Frame();
    auto touches = FrameTouches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_FLOAT_EQ(touches[0].m_Position.x, 10);
    EXPECT_FLOAT_EQ(touches[0].m_Position.y, kViewHeight - 10);
}

TEST_F(TouchInputTest, OneHeldTouchDrivesMouseButtonZeroAndItsEvents)
{
    GUIEventManager& queue = GetGUIEventManager();
    platform.Send(platform.Make(1, kTouchBegan, 10, 10, 10, 10, 1));
    // The steps of Frame() without emptying the queue, so the press is looked up as the last
    // event.
    input->InputEndFrame();
    InputProcess();
    EXPECT_TRUE(input->GetKeyDown(kMouseButtonKey0));
    ASSERT_GE(queue.GetEventCount(), 1);
    EXPECT_EQ(queue.GetEventAtIndex(queue.GetEventCount() - 1).type, InputEvent::kMouseDown);
    EXPECT_FLOAT_EQ(input->mousePosition.x, 10);

    platform.Send(platform.Make(1, kTouchMoved, 20, 10, 10, 10, 2));
    Frame();
    ASSERT_EQ(queue.GetEventCount(), 1);
    EXPECT_EQ(queue.GetEventAtIndex(0).type, InputEvent::kMouseDrag);
    EXPECT_EQ(queue.GetEventAtIndex(0).button, 0);
    // From x = 10 to x = 20; the drag carries the touch's movement in pixels.
    EXPECT_FLOAT_EQ(queue.GetEventAtIndex(0).delta.x, 10);
    EXPECT_FLOAT_EQ(queue.GetEventAtIndex(0).pressure, 1.0f);

    platform.Send(platform.Make(1, kTouchEnded, 20, 10, 20, 10, 3));
    Frame();
    EXPECT_TRUE(input->GetKeyUp(kMouseButtonKey0));
    // The end gives two releases: one where the finger was, then one with no pressure at FLT_MAX,
    // a position outside any screen.
    ASSERT_EQ(queue.GetEventCount(), 2);
    EXPECT_EQ(queue.GetEventAtIndex(0).type, InputEvent::kMouseUp);
    EXPECT_FLOAT_EQ(queue.GetEventAtIndex(0).mousePosition.x, 20);
    EXPECT_EQ(queue.GetEventAtIndex(1).type, InputEvent::kMouseUp);
    EXPECT_EQ(queue.GetEventAtIndex(1).mousePosition, Vector2f(FLT_MAX, FLT_MAX));
    EXPECT_EQ(queue.GetEventAtIndex(1).pressure, 0.0f);
}

TEST_F(TouchInputTest, TwoTouchesHoldTwoButtonsAtTheirMean)
{
    platform.Send({platform.Make(1, kTouchBegan, 0, 0, 0, 0, 1), platform.Make(2, kTouchBegan, 20, 40, 20, 40, 1)});
    Frame();
    EXPECT_TRUE(input->GetKey(kMouseButtonKey0));
    EXPECT_TRUE(input->GetKey(kMouseButtonKey0 + 1));
    EXPECT_FALSE(input->GetKey(kMouseButtonKey0 + 2));
    // The mean of (0, 0) and (20, 40) is (10, 20) in points, and y flips to 480 - 20 = 460.
    EXPECT_FLOAT_EQ(input->mousePosition.x, 10);
    EXPECT_FLOAT_EQ(input->mousePosition.y, kViewHeight - 20);
}

TEST_F(TouchInputTest, WithoutMouseSimulationTheButtonsStayButThePointerMoves)
{
    // Turns off only the mouse buttons' key state: the pointer still follows the touch and the GUI
    // queue still gets its mouse-down.
    input->simulateMouseWithTouches = false;
    platform.Send(platform.Make(1, kTouchBegan, 5, 5, 5, 5, 1));
    Frame();
    EXPECT_FALSE(input->GetKey(kMouseButtonKey0));
    EXPECT_FLOAT_EQ(input->mousePosition.x, 5);
    EXPECT_EQ(GetGUIEventManager().GetEventAtIndex(GetGUIEventManager().GetEventCount() - 1).type,
              InputEvent::kMouseDown);
}

TEST(Sensors, OrientationCompensationAndPerFrameSamples)
{
    const struct
    {
        // 0 stands for a value outside the four orientations, which has to return the vector
        // unchanged.
        int orientation;
        Vector3f expected;
    } table[] = {{1, Vector3f(1, 2, 3)}, {2, Vector3f(-1, -2, 3)}, {3, Vector3f(-2, 1, 3)},
                 {4, Vector3f(2, -1, 3)}, {0, Vector3f(1, 2, 3)}};
    for (const auto& row : table)
    {
        const Vector3f v = iphone::CompensateSensorVector(Vector3f(1, 2, 3), row.orientation);
        EXPECT_EQ(v.x, row.expected.x) << row.orientation;
        EXPECT_EQ(v.y, row.expected.y) << row.orientation;
        EXPECT_EQ(v.z, row.expected.z) << row.orientation;
    }
    const Vector3f left = iphone::CompensateSensorVector(Vector3f(1, 0, 0), 3);
    // Negating the zero y gives -0.0, which compares equal to 0.
    EXPECT_EQ(left.x, 0.0f);
    EXPECT_EQ(left.y, 1.0f);

    InputInit();
    iphone::OnDidAccelerate(Vector3f(0, 0, -1), 2.0);
    iphone::OnDidAccelerate(Vector3f(0, 1, 0), 2.25);
    ASSERT_EQ(iphone::GetAccelerationCount(), 2);
    // InputInit forgot the last timestamp, so the first sample has a delta of 0 and not 2.0 s.
    EXPECT_EQ(iphone::GetAcceleration(0).deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(iphone::GetAcceleration(1).deltaTime, 0.25f);
    EXPECT_EQ(iphone::GetLastAcceleration().y, 1.0f);
    // Moves the event frame on without clearing the samples itself.
    InputProcess();
    // The first sample of the next event frame starts a new list.
    iphone::OnDidAccelerate(Vector3f(1, 0, 0), 2.5);
    EXPECT_EQ(iphone::GetAccelerationCount(), 1);
    InputShutdown();
}

TEST(Sensors, SamplesFromTheSensorThreadWhileFramesStep)
{
    InputInit();
    std::atomic<bool> stop {false};
    std::thread sensor([&] {
        double time = 1.0;
        while (!stop.load())
        {
            time += 0.01;
            iphone::OnDidAccelerate(Vector3f(0, -1, 0), time);
        }
    });
    // Waits for the first sample, so the frames below do not finish before the sensor thread has
    // started.
    while (iphone::GetAccelerationCount() == 0)
        std::this_thread::yield();
    for (int frame = 0; frame < 2000; ++frame)
    {
        // Each step moves the event frame on, so the sensor thread keeps restarting the list while
        // this one reads it.
        InputProcess();
        // The list may start over between the two reads: a sample read past
        // its end is zero.
        const int count = iphone::GetAccelerationCount();
        const float y = iphone::GetAcceleration(count - 1).acc.y;
        EXPECT_TRUE(y == -1.0f || y == 0.0f);
    }
    stop = true;
    // Joined before the last checks, so no sample can arrive during them or after the shutdown has
    // cleared the list.
    sensor.join();
    // Not zero, even if the last sample restarted the list: the clearing and the new value happen
    // under one lock.
    EXPECT_EQ(iphone::GetLastAcceleration().y, -1.0f);
    InputShutdown();
}
