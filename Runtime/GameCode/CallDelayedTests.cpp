/*
 * Drives a delayed-call manager by hand to check when queued calls run, in what order, and when
 * their clean-ups run. The fixture installs a settable clock and puts a fresh manager into the
 * context, where the free CallDelayed finds it. A test then queues calls, moves the clock or the
 * frame count and runs a pass with Update. The callbacks append their user data to one shared log,
 * which the tests compare with the expected sequence.
 */
#include "Runtime/GameCode/CallDelayed.h"
#include "Tests/Runtime/BaseClasses/BaseClassesTestSupport.h"

using namespace testsupport;

namespace
{
using Manager = DelayedCallManager;

// All three clocks read one field, so no test here depends on fixed and frame time drifting apart.
class FakeClocks : public TimeManagerClocks
{
public:
    double GetFixedTime() const override { return time; }
    double GetFrameTime() const override { return time; }
    double GetActiveTime() const override { return time; }
    int32_t GetFrameCount() const override { return frame; }
    double time = 0.0;
    int32_t frame = 0;
};

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Record(Object*, void* data)
{
    Calls().push_back(static_cast<const char*>(data));
}

void RecordCleanup(void* data)
{
    Calls().push_back(std::string("cleanup ") + static_cast<const char*>(data));
}

class CallDelayedTest : public ::testing::Test
{
protected:
    // The clocks go in before the manager exists, so due times are counted from the fake time.
    void SetUp() override
    {
        SetTimeManagerClocks(&clocks);
        manager = static_cast<Manager*>(Object::Produce(ClassID_DelayedCallManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, manager);
        target = Make<GameObject>();
        // Kept apart from the pointer, so that TearDown can ask whether a test destroyed the
        // target without touching freed memory.
        targetID = target->GetInstanceID();
        Calls().clear();
    }
    void TearDown() override
    {
        DestroySingleObject(manager);  // clears the queue and its slot
        SetTimeManagerClocks(nullptr);
        if (Object::IDToPointer(targetID) != nullptr)
            DestroySingleObject(target);
    }

    FakeClocks clocks;
    Manager* manager = nullptr;
    GameObject* target = nullptr;
    int32_t targetID = 0;
};

TEST_F(CallDelayedTest, EqualDueTimesRunFirstInFirstOut)
{
    static const char* names[] = {"a", "b", "c"};
    for (const char* name : names)
        CallDelayed(&Record, target, 1.0f, const_cast<char*>(name), 0.0f, nullptr, Manager::kDelayedCallFramePhase);
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_TRUE(Calls().empty());
    clocks.time = 1.0;
    // 1 | 4 gives 5, which shares no bit with the calls' mode 2, so the calls stay queued although
    // they are due.
    manager->Update(Manager::kDelayedCallFixedStep | Manager::kDelayedCallFrameStart);  // not served here
    EXPECT_TRUE(Calls().empty());
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
}

TEST_F(CallDelayedTest, RepeatingCallCatchesUpMissedPeriods)
{
    // Due at 0.5, 1.0, 1.5 and 2.0, so one pass at time 2.0 runs it four times and leaves it
    // queued for 2.5. Its clean-up does not run between periods, or the log would hold more than
    // four entries.
    CallDelayed(&Record, target, 0.5f, const_cast<char*>("r"), 0.5f, &RecordCleanup, Manager::kDelayedCallFramePhase);
    clocks.time = 2.0;
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls().size(), 4u);
    EXPECT_EQ(manager->GetQueuedCount(), 1u);
    // Only the clean-up runs once the object is gone.
    DestroySingleObject(target);
    clocks.time = 3.0;
    Calls().clear();
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"cleanup r"}));
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
}

// A rate that never moves the due time past the pass time must not keep the
// pass from ending: such a call runs once per pass.
TEST_F(CallDelayedTest, RepeatingCallWithoutProgressRunsOncePerPass)
{
    // From a due time of 0, a rate of -1 steps backwards and 1e-30 would need about 1e36 steps to
    // reach the pass time of 1e6.
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("neg"), -1.0f, nullptr, Manager::kDelayedCallFramePhase);
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("tiny"), 1e-30f, nullptr, Manager::kDelayedCallFramePhase);
    clocks.time = 1e6;
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls().size(), 2u);
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls().size(), 4u);
}

// Calls of no delay, kept apart from the others, still run in due order and,
// at one due time, in the order they were queued.
TEST_F(CallDelayedTest, CallsOfNoDelayAndOthersRunByDueTimeThenQueueing)
{
    const int phase = Manager::kDelayedCallFramePhase;
    CallDelayed(&Record, target, 1.0f, const_cast<char*>("timed"), 0.0f, nullptr, phase);
    clocks.time = 1.0;
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("first"), 0.0f, nullptr, phase);
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("repeating"), 5.0f, nullptr, phase);
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("second"), 0.0f, &RecordCleanup, phase);
    // Due at 1.0 - 0.5 = 0.5, which puts it ahead of "timed", due at 1.0 and queued before the
    // others.
    CallDelayed(&Record, target, -0.5f, const_cast<char*>("earlier"), 0.0f, nullptr, phase);
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("third"), 0.0f, nullptr, phase);
    EXPECT_EQ(manager->GetQueuedCount(), 6u);
    manager->Update(phase);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"earlier", "timed", "first", "repeating", "second", "cleanup second",
                                                 "third"}));
    EXPECT_EQ(manager->GetQueuedCount(), 1u);  // the repeating call's next period
    // A call of no delay queued after the clock went back is due before the
    // ones queued earlier.
    Calls().clear();
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("late"), 0.0f, nullptr, phase);
    clocks.time = 0.5;
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("back"), 0.0f, nullptr, phase);
    // By now "back" is due at 0.5, "late" at 1.0 and the repeating call at 1.0 + 5.0 = 6.0.
    clocks.time = 6.0;
    manager->Update(phase);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"back", "late", "repeating"}));
}

TEST_F(CallDelayedTest, NextFrameCallWaitsForTheNextFrame)
{
    // The delay is already over at the first pass; the unchanged frame count alone holds the call
    // back.
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("n"), 0.0f, nullptr,
                Manager::kDelayedCallFramePhase | Manager::kDelayedCallNextFrame);
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_TRUE(Calls().empty());
    clocks.frame = 1;
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls().size(), 1u);
}

void CancelNext(Object* object, void* data)
{
    Calls().push_back(static_cast<const char*>(data));
    // Matches by object and function, so the running call, queued with CancelNext, is not a target
    // of its own cancel.
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(object), &Record, nullptr, nullptr);
}

void QueueAnother(Object* object, void*)
{
    Calls().push_back("queue");
    // The negative delay makes the call due before the current pass time, so the time alone would
    // not keep it out of the running pass.
    CallDelayed(&Record, object, -5.0f, const_cast<char*>("queued"), 0.0f, nullptr, Manager::kDelayedCallFramePhase);
}

TEST_F(CallDelayedTest, CancellingFromInsideACallbackIsSafe)
{
    CallDelayed(&CancelNext, target, 0.0f, const_cast<char*>("first"), 0.0f, nullptr, Manager::kDelayedCallFramePhase);
    CallDelayed(&Record, target, 0.0f, const_cast<char*>("cancelled"), 0.0f, &RecordCleanup,
                Manager::kDelayedCallFramePhase);
    CallDelayed(&QueueAnother, target, 0.0f, nullptr, 0.0f, nullptr, Manager::kDelayedCallFramePhase);
    manager->Update(Manager::kDelayedCallFramePhase);
    // The call queued from a callback waits for the next pass.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "cleanup cancelled", "queue"}));
    Calls().clear();
    manager->Update(Manager::kDelayedCallFramePhase);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"queued"}));
}

TEST_F(CallDelayedTest, DelayedDestructionHappensAtTheQueuesClearing)
{
    GameObject* go = MakeGameObject(true);
    const int32_t id = go->GetInstanceID();
    DestroyObjectDelayed(go, 100.0f);
    CallDelayed(&Record, target, 100.0f, const_cast<char*>("plain"), 0.0f, &RecordCleanup,
                Manager::kDelayedCallFramePhase);
    // The clock still reads 0 and both calls are due at 100. Clearing destroys the object at once,
    // while the plain call loses its run and gets its clean-up.
    manager->ClearAll();
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"cleanup plain"}));
    EXPECT_EQ(manager->GetQueuedCount(), 0u);
}
}  // namespace
