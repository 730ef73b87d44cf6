/*
 * Runs script routines through KeltoBehaviour's start and stop calls and checks in which pass each
 * step runs, what ends a routine and when its native record is freed. The script classes append
 * "<instance id>:<event>" strings to Calls(), so a test starts a routine, advances with Frame() or
 * a single Pass(), then counts the entries it expects. The first step runs inside the start call
 * itself, which is why many tests clear the log between starting and advancing. Record lifetime is
 * checked through Coroutine::GetLiveCount(), compared with a baseline taken before the start.
 */
#include <string>
#include <vector>

#include "LudraEngine/YieldInstructions.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"
#include "Runtime/Scripting/Scripting.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

using namespace bridgetest;

namespace
{
class CoroutineTest : public BridgeTest
{
protected:
    // Gives each caller a fresh game object and behaviour. The log is cleared last, so whatever
    // adding the component wrote is not counted.
    KeltoBehaviour* Routines()
    {
        GameObject* go = NewGameObject(true);
        KeltoBehaviour* b = AddBehaviour(*go, Script("Routines"));
        Calls().clear();
        return b;
    }
    // Counts log entries that end in `what`, whichever behaviour wrote them; a caller that wants
    // one behaviour puts its id in front.
    int Count(const std::string& what) const
    {
        int n = 0;
        // The size test must come first: without it the unsigned subtraction would wrap for a call
        // shorter than `what`. For "12:step1" and ":step1" the comparison starts at 8 - 6 = 2.
        for (const std::string& call : Calls())
            n += call.size() >= what.size() && call.compare(call.size() - what.size(), what.size(), what) == 0;
        return n;
    }
};

// A routine that ends within the start call has no pending reason to resume, so its last reference
// goes there: the caller gets null, the list is empty and the record is already freed.
TEST_F(CoroutineTest, FinishedInItsFirstStepGivesNoHandle)
{
    KeltoBehaviour* b = Routines();
    const int live = Coroutine::GetLiveCount();
    EXPECT_EQ(b->StartCoroutine("Instant", nullptr), nullptr);
    EXPECT_EQ(Count(":Instant"), 1);
    EXPECT_EQ(b->GetCoroutineCount(), 0);
    EXPECT_EQ(Coroutine::GetLiveCount(), live);
}

TEST_F(CoroutineTest, WhenTheNextStepRuns)
{
    struct Case
    {
        const char* method;
        const char* resumed;
    };
    // Neither resumes in a later pass of the frame it was started in.
    const Case cases[] = {{"YieldNull", ":step1"}, {"WaitNegative", ":waited"}};
    for (const Case& c : cases)
    {
        KeltoBehaviour* b = Routines();
        ASSERT_NE(b->StartCoroutine(c.method, nullptr), nullptr) << c.method;
        // This pass belongs to the frame of the start. A step that came due at once would run
        // here, and the count of 0 would fail.
        Pass(DelayedCallManager::kDelayedCallFramePhase);
        EXPECT_EQ(Count(c.resumed), 0) << c.method;
        Frame();
        EXPECT_EQ(Count(c.resumed), 1) << c.method;
        EXPECT_EQ(b->GetCoroutineCount(), 0) << c.method;
    }
}

TEST_F(CoroutineTest, YieldInstructionsPickTheirPass)
{
    struct Case
    {
        const char* method;
        int pass;  // the one pass that resumes it, in the same frame
        const char* resumed;
    };
    const Case cases[] = {
        {"WaitFixed", DelayedCallManager::kDelayedCallFixedStep, ":fixed"},
        {"WaitEnd", DelayedCallManager::kDelayedCallEndOfFrame, ":end"},
    };
    for (const Case& c : cases)
    {
        KeltoBehaviour* b = Routines();
        ASSERT_NE(b->StartCoroutine(c.method, nullptr), nullptr) << c.method;
        // The three foreign passes run before the routine's own, so a resume in the wrong pass
        // shows up as a count of 1 too early. For "WaitFixed" these are frame start, frame phase
        // and end of frame.
        for (int other : {int(DelayedCallManager::kDelayedCallFrameStart), int(DelayedCallManager::kDelayedCallFramePhase),
                          int(DelayedCallManager::kDelayedCallFixedStep), int(DelayedCallManager::kDelayedCallEndOfFrame)})
            if (other != c.pass)
                Pass(other);
        EXPECT_EQ(Count(c.resumed), 0) << c.method;
        Pass(c.pass);
        EXPECT_EQ(Count(c.resumed), 1) << c.method;
    }
}

// A tested wait is asked once a frame, where a wait for the next frame would
// resume, without a step; once it says so the step comes in that place.
TEST_F(CoroutineTest, ATestedWaitStepsInItsPlaceOnceItsTestSaysSo)
{
    // Three behaviours are started in a fixed order, so the neighbours' ticks show where in the
    // pass the tested one is handled.
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* before = AddBehaviour(*go, Script("Routines"));
    KeltoBehaviour* tested = AddBehaviour(*go, Script("Routines"));
    KeltoBehaviour* after = AddBehaviour(*go, Script("Routines"));
    // The test answers no twice and yes the third time, which gives the three "test" entries in
    // the table below.
    SetRoutinesRefusals(2);
    ASSERT_NE(before->StartCoroutine("Forever", nullptr), nullptr);
    ASSERT_NE(tested->StartCoroutine("WaitTested", nullptr), nullptr);
    ASSERT_NE(after->StartCoroutine("Forever", nullptr), nullptr);
    const std::string b = std::to_string(before->GetInstanceID()) + ":";
    const std::string t = std::to_string(tested->GetInstanceID()) + ":";
    const std::string a = std::to_string(after->GetInstanceID()) + ":";
    // In frame 3 the test says yes and the step follows at once, still between the two ticks; it
    // is not put off to frame 4 or moved behind the last routine. In frame 4 the routine has gone
    // on to another wait and is no longer tested.
    const std::vector<std::vector<std::string>> frames = {
        {b + "tick", t + "test", a + "tick"},
        {b + "tick", t + "test", a + "tick"},
        {b + "tick", t + "test", t + "tested", a + "tick"},
        {b + "tick", t + "afterTested", a + "tick"},
    };
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Each frame is compared with the whole log, so entries of the start calls and of the
        // frame before must go first.
        Calls().clear();
        Frame();
        EXPECT_EQ(Calls(), frames[i]) << "frame " << i + 1;
    }
    // Stopped while it waits, it is neither tested nor stepped again.
    SetRoutinesRefusals(1);
    ASSERT_NE(tested->StartCoroutine("WaitTested", nullptr), nullptr);
    tested->StopAllCoroutines();
    Calls().clear();
    Frame();
    // The two "Forever" routines are still alive and log in this frame, so the log is not empty;
    // only the tested behaviour's entry is looked for.
    EXPECT_EQ(Count(t + "test"), 0);
    EXPECT_EQ(tested->GetCoroutineCount(), 0);
}

TEST_F(CoroutineTest, AnEnumeratorStartRunsAsACoroutine)
{
    GameObject* go = NewGameObject(true);
    KeltoBehaviour* b = AddBehaviour(*go, Script("EnumeratorStart"));
    // After this frame the routine is waiting and counted like one begun with StartCoroutine; the
    // next frame resumes and ends it.
    Frame();
    EXPECT_EQ(b->GetCoroutineCount(), 1);
    Frame();
    EXPECT_EQ(Count(":StartResumed"), 1);
    EXPECT_EQ(b->GetCoroutineCount(), 0);
}

TEST_F(CoroutineTest, OnlyOneCoroutineMayWaitForAnother)
{
    KeltoBehaviour* b = Routines();
    // The managed variant returns the script handle, which is the object the waiters have to
    // yield.
    ScriptingObject* target = b->StartCoroutineManaged("TwoFrames", nullptr);
    ASSERT_NE(target, nullptr);
    // The waiters yield the handle, read from a static of the script class.
    SetRoutinesTarget(target);
    EXPECT_NE(b->StartCoroutine("WaitOnTarget", nullptr), nullptr);
    // Cleared so that Entries()[0] below is the refusal itself.
    Entries().clear();
    // A record has a single `waiter` field and the first routine holds it. The second is left with
    // nothing that would resume it, so it ends in its first step and the start returns null.
    EXPECT_EQ(b->StartCoroutine("WaitOnTarget", nullptr), nullptr);
    ASSERT_EQ(CountEntries("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                           "can wait for another coroutine!"),
              1);
    EXPECT_EQ(Entries()[0].mode, 4);
    EXPECT_EQ(Entries()[0].context, b->GetInstanceID());
    // More frames than the target needs, so a refused waiter that was still resumed would have
    // time to raise the ":after" count to 2.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(Count(":twoDone"), 1);
    EXPECT_EQ(Count(":after"), 1);
    // The static would otherwise carry this test's handle into later ones.
    SetRoutinesTarget(nullptr);
}

TEST_F(CoroutineTest, DeactivatingStopsThemAllDisablingNone)
{
    KeltoBehaviour* b = Routines();
    b->StartCoroutine("Forever", nullptr);
    b->StartCoroutine("Forever", nullptr);
    // Disabling leaves both routines running: the next frame logs one tick for each, 2 in all.
    b->SetEnabled(false);
    Calls().clear();
    Frame();
    EXPECT_EQ(Count(":tick"), 2);
    // Enabled again first, so that the stop checked below can come only from the deactivation.
    b->SetEnabled(true);
    b->GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(b->GetCoroutineCount(), 0);
    Calls().clear();
    Frame();
    EXPECT_EQ(Count(":tick"), 0);
}

TEST_F(CoroutineTest, AfterDestructionNoStepRuns)
{
    KeltoBehaviour* b = Routines();
    const int live = Coroutine::GetLiveCount();
    b->StartCoroutine("Forever", nullptr);
    DestroyObjectHighLevel(b);
    Calls().clear();
    Frame();
    Frame();
    EXPECT_EQ(Count(":tick"), 0);
    // Back at the baseline: destroying the behaviour frees the record as well as stopping its
    // steps.
    EXPECT_EQ(Coroutine::GetLiveCount(), live);
}

TEST_F(CoroutineTest, StoppingByNameAndByHandle)
{
    KeltoBehaviour* b = Routines();
    b->StartCoroutine("Forever", nullptr);
    ScriptingObject* handle = b->StartCoroutineManaged("Forever", nullptr);
    b->StartCoroutine("YieldNull", nullptr);
    // Two of the three routines go, including the one with a script handle, which leaves
    // "YieldNull" alone in the list.
    b->StopCoroutine("Forever");  // every waiting step of that name
    EXPECT_EQ(b->GetCoroutineCount(), 1);
    Calls().clear();
    Frame();
    EXPECT_EQ(Count(":tick"), 0);
    EXPECT_EQ(Count(":step1"), 1);
    // The handle outlives its coroutine; releasing it frees the record.
    auto* record = static_cast<Coroutine*>(Scripting::GetIntPtrFieldOfScriptingObject(handle));
    // The record can still be read here because isReferencedByScript keeps it past its last
    // reference. After the release below it must not be touched.
    EXPECT_TRUE(record->doneRunning);
    Coroutine::CleanupCoroutineGC(record);
}

TEST_F(CoroutineTest, AFinalisedHandleFreesItsRecordInTheFramesStepOnly)
{
    KeltoBehaviour* b = Routines();
    const int live = Coroutine::GetLiveCount();
    ScriptingObject* handle = b->StartCoroutineManaged("YieldNull", nullptr);
    ASSERT_NE(handle, nullptr);
    Frame();  // it finishes; the handle keeps the record
    EXPECT_EQ(Coroutine::GetLiveCount(), live + 1);
    // The collector may finalise on any thread: the record waits for the step.
    static_cast<LudraEngine::Coroutine*>(handle)->Finalize();
    EXPECT_EQ(Coroutine::GetLiveCount(), live + 1);
    // Finalize only queues the release; the live count drops when the queue is run.
    EXPECT_EQ(Scripting::GetQueuedScriptHandleReleaseCount(), 1);
    Scripting::RunQueuedScriptHandleReleases();
    EXPECT_EQ(Coroutine::GetLiveCount(), live);
    EXPECT_EQ(Scripting::GetQueuedScriptHandleReleaseCount(), 0);
}

// A starter that keeps no handle discards it: the record goes with the
// routine's end, with no finaliser left for a collection to run.
TEST_F(CoroutineTest, ADiscardedHandleLeavesTheRecordToItsRoutinesEnd)
{
    KeltoBehaviour* b = Routines();
    const int live = Coroutine::GetLiveCount();
    auto* handle = static_cast<LudraEngine::Coroutine*>(b->StartCoroutineManaged("TwoFrames", nullptr));
    ASSERT_NE(handle, nullptr);
    // Discard queues the release and clears m_Ptr. The cleared pointer is what makes the second
    // Discard and the late Finalize do nothing, so the queue holds 1 entry and not 2.
    handle->Discard();
    EXPECT_EQ(handle->m_Ptr, nullptr);
    handle->Discard();  // a second time does nothing
    EXPECT_EQ(Scripting::GetQueuedScriptHandleReleaseCount(), 1);
    Scripting::RunQueuedScriptHandleReleases();
    // The release took away only the script's mark; the wait for the next frame still holds a
    // reference.
    EXPECT_EQ(Coroutine::GetLiveCount(), live + 1);  // still running
    Frame();
    Frame();
    EXPECT_EQ(Count(":twoDone"), 1);
    EXPECT_EQ(Coroutine::GetLiveCount(), live);
    // Finalised anyway (a collector that had already queued it), it releases nothing.
    handle->Finalize();
    EXPECT_EQ(Scripting::GetQueuedScriptHandleReleaseCount(), 0);
}

TEST_F(CoroutineTest, AHandleReleasedWhileItsCoroutineRunsOnlyGivesUpTheMark)
{
    KeltoBehaviour* b = Routines();
    const int live = Coroutine::GetLiveCount();
    ScriptingObject* handle = b->StartCoroutineManaged("TwoFrames", nullptr);
    auto* record = static_cast<Coroutine*>(Scripting::GetIntPtrFieldOfScriptingObject(handle));
    // Called directly, without the queue. The routine still has a pending step, so the record
    // survives and the field can be read on the next line; after the two frames it is gone.
    Coroutine::CleanupCoroutineGC(record);
    EXPECT_FALSE(record->isReferencedByScript);
    Frame();
    Frame();
    EXPECT_EQ(Count(":twoDone"), 1);
    EXPECT_EQ(Coroutine::GetLiveCount(), live);  // the engine freed it at its end
}

// Both refusals return null and log an error: one for a name without a method, one for an inactive
// game object even though the method exists.
TEST_F(CoroutineTest, StartingOnAnInactiveObjectOrAnUnknownMethodIsRefused)
{
    KeltoBehaviour* b = Routines();
    EXPECT_EQ(b->StartCoroutine("Missing", nullptr), nullptr);
    EXPECT_EQ(CountEntries("Coroutine 'Missing' couldn't be started!"), 1);
    b->GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(b->StartCoroutine("Forever", nullptr), nullptr);
    EXPECT_EQ(CountEntries("couldn't be started because the the game object"), 1);
}
}  // namespace
