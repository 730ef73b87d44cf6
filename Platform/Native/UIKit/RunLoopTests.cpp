/*
 * The tests move the main queue's clock by hand through RunTurn and RunUntil, so times like 2.5 or
 * 100 seconds are exact and cost no waiting. All of them use the one shared queue, which the
 * fixture clears before and after, so the clock starts at zero and no item passes from one test to
 * another. Only the last test uses real threads, and it waits for them explicitly before reading
 * what they wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Platform/Native/UIKit/RunLoop.h"

namespace
{
class RunLoopTest : public ::testing::Test
{
protected:
    void SetUp() override { MainQueue::Get().Clear(); }
    // Leftover items may refer to locals of the finished test. Clearing drops them without running
    // them.
    void TearDown() override { MainQueue::Get().Clear(); }
    MainQueue& queue = MainQueue::Get();
};

struct Banner
{
    std::vector<std::string> log;
    void DisableTouch() { log.push_back("disable"); }
    void Login(std::string* name) { log.push_back("login " + *name); }
};
}  // namespace

TEST_F(RunLoopTest, PerformsAndARepeatingTimerRunInDueTimeOrder)
{
    std::vector<std::string> log;
    // Makes a block that logs its name with the time it ran at, cut to three characters: 2.500000
    // becomes "2.5".
    auto at = [&](const char* what) { return [&log, what] { log.push_back(std::string(what) + "@" + std::to_string(MainQueue::Get().Now()).substr(0, 3)); }; };
    queue.PerformAfterDelay(at("p3"), 3.0);
    queue.PerformAfterDelay(at("p2.5"), 2.5);
    auto timer = NSTimer::ScheduledTimer(1.0, true, [&](NSTimer&) { at("t")(); });
    queue.RunUntil(3.0);
    // At 3 the perform was scheduled before the timer's third firing was.
    EXPECT_EQ(log, (std::vector<std::string> {"t@1.0", "t@2.0", "p2.5@2.5", "p3@3.0", "t@3.0"}));
    // The timer was rescheduled as it fired at 3, so its date is already one interval on.
    EXPECT_DOUBLE_EQ(timer->FireDate(), 4.0);
    timer->Invalidate();
    double due = 0;
    EXPECT_FALSE(queue.NextDueTime(due));
}

TEST_F(RunLoopTest, CancellingMatchesTargetSelectorAndArgument)
{
    Banner banner;
    std::string name = "a", other = "b";
    queue.PerformSelector(&banner, &Banner::DisableTouch, 2.5);
    queue.PerformSelector(&banner, &Banner::Login, &name, 3.0);
    // Arguments are compared by address, so this one matches nothing. The next call misses too:
    // DisableTouch was scheduled with a null argument. Both performs are therefore still pending
    // at 1.0.
    queue.CancelPreviousPerformRequests(&banner, &Banner::Login, &other);
    queue.CancelPreviousPerformRequests(&banner, &Banner::DisableTouch, &name);
    queue.RunUntil(1.0);
    EXPECT_EQ(queue.PendingPerformCount(), 2u);
    queue.CancelPreviousPerformRequests(&banner, &Banner::Login, &name);
    queue.RunUntil(4.0);
    EXPECT_EQ(banner.log, (std::vector<std::string> {"disable"}));
    // By handle, and every keyed perform of a target.
    const PerformRequest request = queue.PerformAfterDelay([&] { banner.log.push_back("x"); }, 1);
    queue.PerformSelector(&banner, &Banner::DisableTouch, 1);
    // Drops only the keyed perform. The one made by PerformAfterDelay has no target, so its handle
    // can still cancel it below.
    queue.CancelPreviousPerformRequests(&banner);
    EXPECT_TRUE(queue.Cancel(request));
    EXPECT_FALSE(queue.Cancel(request));
    queue.RunUntil(10.0);
    EXPECT_EQ(banner.log.size(), 1u);
}

TEST_F(RunLoopTest, AnItemDroppedByAnEarlierOneOfTheSameTurnNeverRuns)
{
    std::vector<int> log;
    // Declared ahead of the first perform, whose block holds them by reference and uses them only
    // when it runs.
    PerformRequest second;
    std::shared_ptr<NSTimer> timer;
    queue.PerformAfterDelay([&] {
        log.push_back(1);
        queue.Cancel(second);
        timer->Invalidate();
    }, 1.0);
    second = queue.PerformAfterDelay([&] { log.push_back(2); }, 1.0);
    timer = NSTimer::ScheduledTimer(1.0, false, [&](NSTimer&) { log.push_back(3); });
    // One host turn well past all three.
    queue.RunTurn(5.0);
    EXPECT_EQ(log, (std::vector<int> {1}));
    EXPECT_FALSE(timer->IsValid());
}

TEST_F(RunLoopTest, TimersStopInTheirOwnCallbackPauseResumeAndNeverSpinATurn)
{
    int fired = 0;
    auto stopping = NSTimer::ScheduledTimer(1.0, true, [&](NSTimer& t) {
        if (++fired == 2)
            t.Invalidate();
    });
    queue.RunUntil(10.0);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(stopping->IsValid());

    // An interval of zero runs as the platform's minimum, once a turn.
    int spins = 0;
    auto fast = NSTimer::ScheduledTimer(0, true, [&](NSTimer&) { ++spins; });
    EXPECT_DOUBLE_EQ(fast->TimeInterval(), NSTimer::kMinimumInterval);
    // Ten seconds hold about 100000 intervals of 0.0001, yet the turn fires the timer once.
    queue.RunTurn(20.0);
    queue.RunTurn(30.0);
    EXPECT_EQ(spins, 2);
    // A late repeating timer skips what it missed and keeps its phase.
    EXPECT_GT(fast->FireDate(), 30.0);
    EXPECT_LE(fast->FireDate(), 30.0 + 2 * NSTimer::kMinimumInterval);

    fast->Pause();
    queue.RunTurn(40.0);
    EXPECT_EQ(spins, 2);
    fast->Resume();
    // Resuming made the timer due at 40, the current time, so a turn at the same time is enough to
    // fire it.
    queue.RunTurn(40.0);
    EXPECT_EQ(spins, 3);
    fast->Invalidate();
    fast->Resume();
    double due = 0;
    EXPECT_FALSE(queue.NextDueTime(due));

    // A one-shot timer is done after it fired; Fire runs it at once.
    int once = 0;
    auto shot = NSTimer::ScheduledTimer(1.0, false, [&](NSTimer&) { ++once; }, {{"key", "value"}});
    EXPECT_EQ(shot->UserInfo().at("key").Text(), "value");
    // Firing by hand invalidates the one-shot timer and takes its entry out, so the run to 100
    // does not count a second time.
    shot->Fire();
    EXPECT_FALSE(shot->IsValid());
    queue.RunUntil(100.0);
    EXPECT_EQ(once, 1);
}

TEST_F(RunLoopTest, WhatATurnSchedulesWaitsForTheNextTurn)
{
    std::vector<std::string> log;
    queue.DispatchAsync([&] {
        log.push_back("block");
        queue.PerformAfterDelay([&] { log.push_back("zero delay"); }, 0);
        queue.DispatchAsync([&] { log.push_back("nested block"); });
    });
    EXPECT_EQ(queue.RunTurn(0), 1);
    EXPECT_EQ(log, (std::vector<std::string> {"block"}));
    // Two ran: the delayed perform, then the dispatched block. Performs go before blocks within a
    // turn, so the nested block is last in the log.
    EXPECT_EQ(queue.RunTurn(0), 2);
    EXPECT_EQ(log.back(), "nested block");
}

TEST_F(RunLoopTest, WorkerResultsComeBackToTheMainQueue)
{
    OperationQueue workers(3);
    std::atomic<int> done {0};
    std::vector<int> results;
    for (int i = 0; i < 20; ++i)
    {
        workers.AddOperation([&, i] {
            ++done;
            // Results are added only by the turn on the main thread, so the vector needs no lock,
            // while the counter the workers share is atomic.
            queue.DispatchAsync([&, i] { results.push_back(i); });
        });
    }
    workers.WaitUntilAllOperationsAreFinished();
    EXPECT_EQ(done, 20);
    EXPECT_EQ(workers.OperationCount(), 0u);
    EXPECT_TRUE(results.empty());
    queue.RunTurn(0);
    EXPECT_EQ(results.size(), 20u);

    // A worker that waits for the main thread gets its answer once a turn ran it.
    std::atomic<bool> answered {false};
    int value = 0;
    OperationQueue::Global().AddOperation([&] {
        queue.PerformOnMainThread([&] { value = 7; }, true);
        answered = true;
    });
    // Waits until the worker has queued its block. No turn has run yet, so the worker cannot have
    // its answer.
    while (!queue.HasPending())
        std::this_thread::yield();
    EXPECT_FALSE(answered);
    queue.RunTurn(0);
    // The turn only wakes the worker. This wait makes sure it has gone on to set the flag.
    OperationQueue::Global().WaitUntilAllOperationsAreFinished();
    EXPECT_TRUE(answered);
    EXPECT_EQ(value, 7);
}
