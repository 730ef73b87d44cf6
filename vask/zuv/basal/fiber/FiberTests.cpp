#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Runtime/Kelto/System/AsyncResult.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/Logging.h"

using namespace vask::zuv::basal;

KELTO_DEFINE_NAMED(gamehost::Host, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
}

namespace
{
using StringEvent = vask::core::Event<System::String*>;

// What the fibers did, as "tag@frame".
std::vector<std::string> gLog;
int* gFrame = nullptr;

void Mark(const std::string& tag)
{
    gLog.push_back(tag + "@" + std::to_string(*gFrame));
}

System::Object* Frames(int32_t n)
{
    return Kelto::Box<int32_t>(n);
}

Kelto::Enumerator Instant(std::string tag)
{
    Mark(tag);
    co_return;
}

// Marks, waits `frames` frames as one frame count, marks again.
Kelto::Enumerator WaitFrames(std::string tag, int32_t frames)
{
    Mark(tag + " start");
    co_yield Frames(frames);
    Mark(tag + " end");
}

// Marks once per frame for `frames` frames.
Kelto::Enumerator EachFrame(std::string tag, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        Mark(tag);
        co_yield nullptr;
    }
}

// Yields whatever it is given, once, between two marks.
Kelto::Enumerator YieldOnce(std::string tag, System::Object* what)
{
    Mark(tag + " before");
    co_yield what;
    Mark(tag + " after");
}

// Joins a fiber that marks each frame, then marks each frame itself.
Kelto::Enumerator JoinBelow()
{
    co_yield FiberJoin::Create(static_cast<StepSequence*>(EachFrame("joined", 10)));
    co_yield static_cast<StepSequence*>(EachFrame("own", 100));
}

// Marks, waits game seconds, marks again, `times` over.
Kelto::Enumerator WaitSeconds(std::string tag, float seconds, int times = 1)
{
    for (int i = 0; i < times; ++i)
    {
        Mark(tag + " start");
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(seconds);
        Mark(tag + " end");
    }
}

// The frame of the first "<mark>@frame" logged, or -1.
int FrameOf(const std::string& mark)
{
    for (const std::string& line : gLog)
        if (line.rfind(mark + "@", 0) == 0)
            return std::stoi(line.substr(mark.size() + 1));
    return -1;
}

Kelto::Enumerator Child(System::Object* first, System::Object* second)
{
    co_yield FiberReturn::Create(first);
    co_yield FiberReturn::Create(second);  // a later return replaces the earlier
}

class FiberTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        gLog.clear();
        gFrame = &frame;
        host = NewHost();
        manager = FiberManager::Create(host);
    }
    void TearDown() override
    {
        manager->Dispose();
        GameHostTest::TearDown();
    }
    std::string Log()
    {
        std::string all;
        for (const std::string& line : gLog)
            all += line + "; ";
        return all;
    }
    gamehost::Host* host = nullptr;
    FiberManager* manager = nullptr;
};
}  // namespace

TEST_F(FiberTest, AFiberThatNeverWaitsHasCompletedWhenRunFiberReturns)
{
    uint32_t id = manager->RunFiber(Instant("ran"));
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(manager->get_RunningCount(), 0);
    EXPECT_EQ(Log(), "ran@0; ");
    // Identifiers count up from one process-wide counter and 0 is never given.
    uint32_t next = manager->RunFiber(Instant("next"));
    EXPECT_EQ(next, id + 1);

    // A host that is not active and enabled starts nothing.
    auto* inactive = NewHost(false);
    FiberManager* idle = FiberManager::Create(inactive);
    EXPECT_EQ(idle->RunFiber(Instant("never")), 0u);
    host->set_enabled(false);
    EXPECT_EQ(manager->RunFiber(Instant("never")), 0u);
    EXPECT_EQ(Log(), "ran@0; next@0; ");
}

TEST_F(FiberTest, AFrameCountResumesInTheFrameItNamesAndNoneOrLessInTheSameFrame)
{
    const struct
    {
        int32_t frames;
        int resumesIn;
    } cases[] = {{3, 3}, {1, 1}, {0, 0}, {-5, 0}};
    for (const auto& c : cases)
    {
        gLog.clear();
        const int start = frame;
        uint32_t id = manager->RunFiber(WaitFrames("w", c.frames));
        RunFrames(c.resumesIn);
        EXPECT_FALSE(manager->IsFiberRunning(id)) << c.frames;
        EXPECT_EQ(Log(), "w start@" + std::to_string(start) + "; w end@" + std::to_string(start + c.resumesIn) + "; ")
            << c.frames;
    }
}

TEST_F(FiberTest, NestedFibersCostNoFramesAndTheParentReadsTheChildsReturn)
{
    System::String* first = Kelto::Str("first");
    System::String* second = Kelto::Str("second");
    Fiber* child = Fiber::ForEnumerator(Child(first, second));
    Fiber* bare = Fiber::ForEnumerator(Instant("bare"));
    auto parent = [](Fiber* child, Fiber* bare) -> Kelto::Enumerator {
        co_yield child;
        System::String* value = nullptr;
        Mark(std::string("child returned ") + (child->TakeReturn<System::String*>(value, nullptr) ? value->ToUTF8() : "nothing"));
        co_yield bare;
        int32_t number = 7;
        const bool taken = bare->TakeReturn<int32_t>(number, -1);
        Mark("bare returned " + std::string(taken ? "something" : "nothing") + " " + std::to_string(number));
        co_yield Instant("plain sequence").Get();  // a step sequence is pushed as a fiber
        Mark("parent end");
    };
    uint32_t id = manager->RunFiber(parent(child, bare));
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(Log(), "child returned second@0; bare@0; bare returned nothing -1@0; plain sequence@0; parent end@0; ");
    // The return stays readable after the child has been disposed, while its value lives.
    System::String* again = nullptr;
    EXPECT_TRUE(child->TakeReturn<System::String*>(again, nullptr));
    EXPECT_EQ(again, second);
    EXPECT_EQ(child->ietor.Get(), nullptr);
}

TEST_F(FiberTest, FunctionFibersCallTheirFunctionAtTheirFirstStepWithTheCapturedParameters)
{
    int made = 0;
    auto* make = Fiber::Func2<System::String*, int32_t>::FromLambda([&made](System::String* tag, int32_t n) {
        ++made;
        return static_cast<StepSequence*>(WaitFrames(tag->ToUTF8(), n));
    });
    Fiber* fiber = Fiber::ForFunc(make, Kelto::Str("f"), 2);
    EXPECT_EQ(made, 0);
    uint32_t id = manager->RunFiber(fiber);
    EXPECT_EQ(made, 1);
    RunFrames(2);
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(Log(), "f start@0; f end@2; ");

    auto* none = Fiber::Func::FromLambda([]() -> StepSequence* { return nullptr; });
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { Fiber::ForFunc(none)->MoveNext(); }), "NullReferenceException");
    auto* one = Fiber::Func1<int32_t>::FromLambda([](int32_t n) -> StepSequence* { return WaitFrames("one", n); });
    id = manager->RunFiber(one, 1);
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(id));
}

TEST_F(FiberTest, AJoinHoldsTheJoiningFibersEndUntilTheJoinedFiberHasEnded)
{
    auto joiner = []() -> Kelto::Enumerator {
        co_yield FiberJoin::Create(EachFrame("joined", 10));
        Mark("joiner body done");
    };
    auto parent = [joiner]() -> Kelto::Enumerator {
        co_yield joiner().Get();
        Mark("below resumes");
    };
    uint32_t id = manager->RunFiber(parent());
    EXPECT_EQ(manager->get_RunningCount(), 2);
    RunFrames(9);
    EXPECT_TRUE(manager->IsFiberRunning(id));
    EXPECT_EQ(gLog.back(), "joined@9");
    // The joined fiber ends in frame 10; the joiner's look of that frame comes
    // after it (the joined driver was first to wait), and the fiber below
    // goes on at once.
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(gLog[1], "joiner body done@0");
    EXPECT_EQ(gLog.back(), "below resumes@10");
}

// An ended fiber whose joins still run leaves the engine to test them each
// frame (its routine yields the engine's tested wait, not a step a frame); a
// pause, a resume or a stop of what it joined in those frames plays as before.
TEST_F(FiberTest, AFiberWaitingForItsJoinsIsTestedByTheEngineAndEndsTheFrameTheyDo)
{
    auto joiner = [](int32_t frames) -> Kelto::Enumerator {
        co_yield FiberJoin::Create(EachFrame("joined", frames));
        Mark("joiner body done");
    };
    const uint32_t held = manager->RunFiber(joiner(4));
    const uint32_t stopped = manager->RunFiber(joiner(100));
    RunFrames(1);
    for (uint32_t id : {held, stopped})
    {
        FiberDriver* driver = nullptr;
        ASSERT_TRUE(manager->runningDriverMap->TryGetValue(id, driver));
        Kelto::CoroutineEnumerator* routine = Kelto::CoroutineOf(driver->coroutine);
        ASSERT_NE(routine, nullptr);
        ASSERT_NE(routine->Yielded(), nullptr);
        EXPECT_EQ(routine->Yielded()->GetKeltoClass(), Kelto::ClassOf<LudraEngine::TestedWait>());
    }
    // Held in frames 2 and 3, the first joiner's joined fiber steps again at
    // its resume and in frame 4, and ends in frame 5, the joiner with it.
    EXPECT_TRUE(manager->PauseFiber(held));
    RunFrames(2);
    EXPECT_TRUE(manager->ResumeFiber(held));
    RunFrames(1);
    EXPECT_TRUE(manager->IsFiberRunning(held));
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(held)) << Log();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "joined@2"), 1) << Log();  // the other joiner's alone
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "joined@3"), 2) << Log();  // the resume's step, the other's frame
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "joined@4"), 2) << Log();
    // The second's joined fiber (started by its first step, so the next
    // driver) stopped: its joiner ends in the next frame.
    EXPECT_TRUE(manager->StopFiber(stopped + 1));
    EXPECT_TRUE(manager->IsFiberRunning(stopped));
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(stopped)) << Log();
    EXPECT_EQ(manager->get_RunningCount(), 0);
}

TEST_F(FiberTest, ACatcherPausesTheDriverAndTheFiberGoesOnInsideTheFiringCall)
{
    StringEvent* e = Kelto::New<StringEvent>(Kelto::Str("e"));
    auto* catcher = Catcher::ForEvent(e);
    auto waiter = [](EventCatcher<System::String*>* catcher) -> Kelto::Enumerator {
        co_yield FiberJoin::Create(EachFrame("joined", 100));
        Mark("waiting");
        co_yield catcher;
        Mark("caught " + catcher->get_Args()->ToUTF8());
        co_yield nullptr;
        Mark("next frame");
    };
    uint32_t id = manager->RunFiber(waiter(catcher));
    RunFrames(2);
    EXPECT_TRUE(manager->IsFiberRunning(id));
    EXPECT_TRUE(manager->ResumeFiber(id));  // a driver waiting on a catcher is resumed by the catcher only
    RunFrames(1);
    const size_t joinedBefore = gLog.size();
    RunFrames(1);
    EXPECT_EQ(gLog.size(), joinedBefore);  // the joins are paused with it
    EXPECT_EQ(Log().find("caught"), std::string::npos);
    e->Trigger(nullptr, Kelto::Str("x"));
    EXPECT_EQ(gLog.back(), "caught x@4");
    EXPECT_EQ(catcher->get_State(), CatcherState::CATCHED);
    RunFrames(1);
    EXPECT_EQ(gLog.back(), "next frame@5");
    EXPECT_NE(Log().find("joined@5"), std::string::npos);  // resumed
}

TEST_F(FiberTest, StoppingDisposesTheStackAndStopsTheJoinsAndAStopFromInsideEndsAtOnce)
{
    Fiber* inner = Fiber::ForEnumerator(EachFrame("inner", 100));
    auto outer = [](Fiber* inner) -> Kelto::Enumerator {
        co_yield FiberJoin::Create(EachFrame("joined", 100));
        co_yield inner;
    };
    Fiber* bottom = Fiber::ForEnumerator(outer(inner));
    uint32_t id = manager->RunFiber(bottom);
    EXPECT_EQ(manager->get_RunningCount(), 2);  // the join belongs to the outer fiber, not the top
    RunFrames(1);
    EXPECT_TRUE(manager->StopFiber(id));
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_FALSE(manager->StopFiber(id));
    EXPECT_EQ(inner->ietor.Get(), nullptr);
    EXPECT_EQ(bottom->ietor.Get(), nullptr);
    RunFrames(2);
    // The joined fiber of a lower fiber was left alone; the stack was not stepped again.
    EXPECT_EQ(Log().find("inner@2"), std::string::npos);
    EXPECT_NE(Log().find("joined@2"), std::string::npos);
    EXPECT_EQ(manager->get_RunningCount(), 1);

    gLog.clear();
    auto selfStop = [](FiberManager* m, uint32_t* self) -> Kelto::Enumerator {
        Mark("before");
        co_yield nullptr;
        m->StopFiber(*self);
        Mark("after the stop");
        co_yield FiberReturn::Create(nullptr);  // handled at once, were the driver still running
        Mark("never");
    };
    uint32_t* selfId = static_cast<uint32_t*>(Kelto::AllocateCollectedBlock(sizeof(uint32_t)));
    *selfId = manager->RunFiber(selfStop(manager, selfId));
    RunFrames(2);
    EXPECT_FALSE(manager->IsFiberRunning(*selfId));
    EXPECT_EQ(Log().find("never"), std::string::npos);
}

TEST_F(FiberTest, StoppingAPausedDriverCancelsItsCatcherAndStopsItsJoins)
{
    StringEvent* e = Kelto::New<StringEvent>(Kelto::Str("e"));
    auto* catcher = Catcher::ForEvent(e);
    catcher->set_AutoDispose(false);
    auto waiter = [](Catcher* catcher) -> Kelto::Enumerator {
        co_yield FiberJoin::Create(EachFrame("joined", 100));
        co_yield catcher;
        Mark("never");
    };
    uint32_t id = manager->RunFiber(waiter(catcher));
    EXPECT_EQ(manager->get_RunningCount(), 2);
    EXPECT_TRUE(manager->StopFiber(id));
    EXPECT_EQ(catcher->get_State(), CatcherState::CANCELED);
    EXPECT_EQ(e->get_Count(), 0);
    EXPECT_EQ(manager->get_RunningCount(), 0);
    e->Trigger(nullptr, Kelto::Str("late"));
    RunFrames(1);
    EXPECT_EQ(Log().find("never"), std::string::npos);

    // Paused and resumed by hand: the paused one takes no steps.
    uint32_t each = manager->RunFiber(EachFrame("each", 100));
    EXPECT_TRUE(manager->PauseFiber(each));
    RunFrames(2);
    EXPECT_TRUE(manager->ResumeFiber(each));  // its first step runs inside the call
    EXPECT_EQ(gLog.back(), "each@" + std::to_string(frame));
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "each@" + std::to_string(frame)), 1);
}

TEST_F(FiberTest, AFiberThatPausesAndResumesItselfInsideAStepGoesOnAtItsNextStep)
{
    auto self = [](FiberManager* m, uint32_t* id) -> Kelto::Enumerator {
        Mark("first");
        co_yield nullptr;
        m->PauseFiber(*id);
        m->ResumeFiber(*id);  // inside the running step: taken up once it returns
        Mark("second");
        co_yield nullptr;
        Mark("third");
    };
    uint32_t* id = static_cast<uint32_t*>(Kelto::AllocateCollectedBlock(sizeof(uint32_t)));
    *id = manager->RunFiber(self(manager, id));
    RunFrames(3);
    EXPECT_FALSE(manager->IsFiberRunning(*id));
    EXPECT_EQ(Log(), "first@0; second@1; third@1; ");
}

TEST_F(FiberTest, AStepThatRaisesCompletesItsDriverSoThatJoinersGoOn)
{
    auto raising = []() -> Kelto::Enumerator {
        co_yield nullptr;
        Kelto::Raise<System::InvalidOperationException>("the step failed");
    };
    auto joiner = [raising]() -> Kelto::Enumerator {
        co_yield FiberJoin::Create(raising());
        Mark("joiner waits");
    };
    auto bottom = [joiner]() -> Kelto::Enumerator {
        co_yield joiner().Get();
        Mark("joiner done");
    };
    uint32_t id = manager->RunFiber(bottom());
    EXPECT_EQ(manager->get_RunningCount(), 2);
    // In frame 1 the raise is reported by the engine and its driver completed;
    // the joiner's look of that frame comes after it and goes on.
    RunFrames(1);
    EXPECT_GE(bridgetest::CountEntries("the step failed"), 1);
    EXPECT_EQ(manager->get_RunningCount(), 0);
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(gLog.back(), "joiner done@1");
}

TEST_F(FiberTest, AFirstStepThatRaisesIsLoggedAndEndsItsDriverWhileTheStarterGoesOn)
{
    // Started on its own and joined: the start returns, the raise is
    // logged, the driver has ended, and the joining fiber's end is not held.
    auto raising = []() -> Kelto::Enumerator {
        Mark("raising");
        Kelto::Raise<System::InvalidOperationException>("the first step failed");
        co_return;
    };
    const uint32_t alone = manager->RunFiber(raising());
    EXPECT_NE(alone, 0u);
    EXPECT_FALSE(manager->IsFiberRunning(alone));
    EXPECT_EQ(bridgetest::CountEntries("the first step failed"), 1);
    auto joiner = [raising]() -> Kelto::Enumerator {
        co_yield FiberJoin::Create(raising());
        Mark("joiner goes on");
    };
    auto bottom = [joiner]() -> Kelto::Enumerator {
        co_yield joiner().Get();
        Mark("joiner done");
    };
    const uint32_t id = manager->RunFiber(bottom());
    EXPECT_EQ(bridgetest::CountEntries("the first step failed"), 2);
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(gLog, (std::vector<std::string>{"raising@0", "raising@0", "joiner goes on@0", "joiner done@0"}));
}

TEST_F(FiberTest, AStartDelayWaitsGameSecondsAndAPauseDuringItSkipsTheRest)
{
    uint32_t id = manager->RunFiber(Instant("late"), 1.5f);
    EXPECT_TRUE(manager->IsFiberRunning(id));
    for (int i = 0; i < 74; ++i)
        RunFrames(1);  // 0.02 s a frame: 1.48 s
    EXPECT_TRUE(gLog.empty());
    RunFrames(2);
    EXPECT_EQ(Log(), "late@75; ");

    gLog.clear();
    id = manager->RunFiber(Instant("skipped"), 1.5f);
    RunFrames(3);
    EXPECT_TRUE(manager->PauseFiber(id));
    EXPECT_TRUE(manager->ResumeFiber(id));
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(gLog.size(), 1u);
}

TEST_F(FiberTest, APauseHoldsTheJoinsOfEveryFiberOfTheStackNotTheTopOnly)
{
    // The join belongs to the lower fiber while the top one runs: both hold.
    // (That a held timed wait keeps what is left of it is seen on the stage,
    // whose player runs game time.)
    uint32_t id = manager->RunFiber(JoinBelow());
    RunFrames(3);
    EXPECT_TRUE(manager->PauseFiber(id));
    const size_t marks = gLog.size();
    RunFrames(20);
    EXPECT_EQ(gLog.size(), marks) << Log();
    EXPECT_TRUE(manager->ResumeFiber(id));
    RunFrames(20);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "joined@23"), 1) << Log();
    EXPECT_EQ(gLog.back(), "own@43") << Log();
}

TEST_F(FiberTest, ResultsAndAsynchronousCallsAreTestedOncePerFrame)
{
    SimpleCResult* result = Kelto::New<SimpleCResult>();
    uint32_t waiting = manager->RunFiber(YieldOnce("result", result));
    RunFrames(3);
    EXPECT_TRUE(manager->IsFiberRunning(waiting));
    result->SetSucceed();
    EXPECT_TRUE(manager->IsFiberRunning(waiting));  // seen at the next frame's look only
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(waiting));
    EXPECT_EQ(gLog.back(), "result after@4");

    // A finished result costs nothing.
    manager->RunFiber(YieldOnce("finished", result));
    EXPECT_EQ(gLog.back(), "finished after@4");

    // A result fiber waits one frame at most.
    SimpleCResult* never = Kelto::New<SimpleCResult>();
    uint32_t once = manager->RunFiber(Fiber::ForCResult(never));
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(once));

    // InvokeAsync's result: unfinished at return, the fiber goes on in the
    // first frame after the pool has run the function.
    std::atomic<bool> gate{false};
    auto* answer = Kelto::Delegate<int32_t()>::FromLambda([&gate] {
        while (!gate.load())
            std::this_thread::yield();
        return int32_t{42};
    });
    SimpleCResultOf<int32_t>* pooled = CommonUtil::InvokeAsync(answer);
    EXPECT_FALSE(pooled->get_IsFinished());
    uint32_t onPool = manager->RunFiber(YieldOnce("pooled", pooled));
    RunFrames(1);
    EXPECT_TRUE(manager->IsFiberRunning(onPool));
    gate = true;
    while (!pooled->get_IsFinished())
        std::this_thread::yield();
    EXPECT_TRUE(manager->IsFiberRunning(onPool));
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(onPool));
    EXPECT_EQ(pooled->get_Result(), 42);

    // An asynchronous call's handle.
    std::atomic<bool> release{false};
    auto* slow = Kelto::Delegate<void()>::FromLambda([&release] {
        while (!release.load())
            std::this_thread::yield();
    });
    System::AsyncResult* call = Kelto::BeginInvoke(slow, nullptr, nullptr);
    uint32_t onCall = manager->RunFiber(YieldOnce("call", call));
    RunFrames(2);
    EXPECT_TRUE(manager->IsFiberRunning(onCall));
    release = true;
    while (!call->get_IsCompleted())
        std::this_thread::yield();
    RunFrames(1);
    EXPECT_FALSE(manager->IsFiberRunning(onCall));
}

TEST_F(FiberTest, FibersWaitingTheSameSecondsFromOneFrameShareOneEngineWaitDueWhenTheEnginesOwnIs)
{
    // Each fiber's end is compared with a bare engine coroutine's wait of the
    // same seconds from the same frame (the engine's own reckoning): fibers
    // of frame 0, and of frame 3 with the same and other seconds.
    const struct
    {
        float seconds;
        int startFrame;
    } cases[] = {{0.1f, 0}, {0.1f, 3}, {0.25f, 3}, {1.0f, 4}};
    std::vector<uint32_t> ids;
    for (int i = 0; i < 4; ++i)
    {
        RunFrames(cases[i].startFrame - frame);
        const std::string tag = std::to_string(i);
        ids.push_back(manager->RunFiber(WaitSeconds("fiber" + tag, cases[i].seconds)));
        if (i == 0)
            ids.push_back(manager->RunFiber(WaitSeconds("twin" + tag, cases[i].seconds)));
        host->StartCoroutine(WaitSeconds("engine" + tag, cases[i].seconds).Get());
    }
    RunFrames(60);
    for (int i = 0; i < 4; ++i)
    {
        const std::string tag = std::to_string(i);
        EXPECT_NE(FrameOf("engine" + tag + " end"), -1) << Log();
        EXPECT_EQ(FrameOf("fiber" + tag + " end"), FrameOf("engine" + tag + " end")) << Log();
    }
    // The fibers of one wait wake in the order they asked.
    const auto woken = std::find(gLog.begin(), gLog.end(), "fiber0 end@" + std::to_string(FrameOf("fiber0 end")));
    ASSERT_NE(woken + 1, gLog.end());
    EXPECT_EQ(woken[1], "twin0 end@" + std::to_string(FrameOf("fiber0 end"))) << Log();
    for (uint32_t id : ids)
        EXPECT_FALSE(manager->IsFiberRunning(id));
}

TEST_F(FiberTest, FibersSteppingEachFrameOrWaitingForJoinsKeepTheEnginesFramesAndOrder)
{
    // The same steps twice: as fibers (one joining two others and waiting
    // for them, one started a frame later), and as bare engine coroutines
    // (the joining one starting the other two and looking each frame whether
    // they have ended). The fibers' marks come in the engine's frames and order.
    auto counted = [](std::string tag, int32_t frames, int* running) -> Kelto::Enumerator {
        ++*running;
        for (int32_t i = 0; i < frames; ++i)
        {
            Mark(tag);
            co_yield nullptr;
        }
        --*running;
    };
    int joined = 0;
    // The joins hold the end of the nested sequence that made them.
    auto joins = [&]() -> Kelto::Enumerator {
        co_yield FiberJoin::Create(static_cast<StepSequence*>(counted("joinedA", 3, &joined)));
        co_yield FiberJoin::Create(static_cast<StepSequence*>(counted("joinedB", 6, &joined)));
    };
    auto joiningFiber = [&]() -> Kelto::Enumerator {
        Mark("joining");
        co_yield static_cast<StepSequence*>(joins());
        Mark("joining end");
    };
    auto joiningEngine = [&]() -> Kelto::Enumerator {
        Mark("joining");
        host->StartCoroutine(counted("joinedA", 3, &joined).Get());
        host->StartCoroutine(counted("joinedB", 6, &joined).Get());
        while (joined > 0)
            co_yield nullptr;
        Mark("joining end");
    };
    int unused = 0;
    std::vector<std::string> logs[2];
    size_t queued[2] = {};
    for (int fibers = 0; fibers < 2; ++fibers)
    {
        gLog.clear();
        const int base = frame;
        auto start = [&](Kelto::Enumerator steps) {
            if (fibers == 1)
                manager->RunFiber(steps.Get());
            else
                host->StartCoroutine(steps.Get());
        };
        start(counted("first", 8, &unused));
        start(fibers == 1 ? joiningFiber() : joiningEngine());
        start(counted("second", 8, &unused));
        RunFrames(1);
        start(counted("late", 4, &unused));
        RunFrames(2);
        queued[fibers] = delayed->GetQueuedCount();
        RunFrames(10);
        for (std::string& line : gLog)  // frames counted from the run's start
        {
            const size_t at = line.rfind('@');
            line = line.substr(0, at + 1) + std::to_string(std::stoi(line.substr(at + 1)) - base);
        }
        logs[fibers] = gLog;
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_NE(std::find(logs[1].begin(), logs[1].end(), "joining end@6"), logs[1].end()) << Log();
    // One engine entry a fiber, as a coroutine each.
    EXPECT_EQ(queued[1], queued[0]);
    EXPECT_EQ(manager->get_RunningCount(), 0);
}

TEST_F(FiberTest, PerSecondFibersKeepOneEngineEntryAndTheirWaitLetsGoOfPausedStoppedAndFailingOnes)
{
    // Ten per-second count-downs from one frame beside a bare engine
    // coroutine doing the same: the fibers' steps come when the engine's
    // do, and between them the fibers hold one engine entry.
    for (int i = 0; i < 10; ++i)
        manager->RunFiber(WaitSeconds("count" + std::to_string(i), 1.0f, 100));
    host->StartCoroutine(WaitSeconds("engine", 1.0f, 100).Get());
    for (int second = 0; second < 3; ++second)
    {
        RunFrames(50);
        EXPECT_EQ(delayed->GetQueuedCount(), 2u) << second;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(std::count_if(gLog.begin(), gLog.end(),
                                    [&](const std::string& l) { return l.rfind("count" + std::to_string(i) + " end@", 0) == 0; }),
                      std::count_if(gLog.begin(), gLog.end(), [](const std::string& l) { return l.rfind("engine end@", 0) == 0; }))
                << Log();
    }

    // A paused fiber leaves the wait and a resumed one waits what was left
    // on its own; a stopped one is gone; one whose step raises ends alone.
    auto raising = []() -> Kelto::Enumerator {
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
        Kelto::Raise<System::InvalidOperationException>("the count-down failed");
    };
    manager->Dispose();
    gLog.clear();
    const uint32_t failing = manager->RunFiber(raising());
    const uint32_t paused = manager->RunFiber(WaitSeconds("paused", 1.0f));
    const uint32_t stopped = manager->RunFiber(WaitSeconds("stopped", 1.0f));
    const uint32_t going = manager->RunFiber(WaitSeconds("going", 1.0f));
    RunFrames(10);
    EXPECT_TRUE(manager->PauseFiber(paused));
    EXPECT_TRUE(manager->StopFiber(stopped));
    RunFrames(45);
    EXPECT_GE(bridgetest::CountEntries("the count-down failed"), 1);
    EXPECT_FALSE(manager->IsFiberRunning(failing));
    EXPECT_FALSE(manager->IsFiberRunning(going));
    EXPECT_NE(FrameOf("going end"), -1);
    EXPECT_EQ(FrameOf("stopped end"), -1);
    EXPECT_EQ(FrameOf("paused end"), -1);
    EXPECT_TRUE(manager->ResumeFiber(paused));
    RunFrames(60);
    EXPECT_FALSE(manager->IsFiberRunning(paused));
    EXPECT_NE(FrameOf("paused end"), -1) << Log();

    // A fiber started inside a wake, asking as long, is due with that wait:
    // it wakes after the fibers that asked before it and before the others.
    manager->Dispose();
    gLog.clear();
    FiberManager* fibers = manager;
    auto starter = [fibers]() -> Kelto::Enumerator {
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
        fibers->RunFiber(WaitSeconds("started", 1.0f));
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
        Mark("starter end");
    };
    manager->RunFiber(starter());
    manager->RunFiber(WaitSeconds("next", 1.0f, 2));
    RunFrames(120);
    auto at = [](const std::string& mark) { return std::find(gLog.begin(), gLog.end(), mark) - gLog.begin(); };
    const int woken = FrameOf("starter end");
    ASSERT_NE(woken, -1) << Log();
    const std::string when = "@" + std::to_string(woken);
    EXPECT_LT(at("started end" + when), at("starter end" + when)) << Log();
    EXPECT_LT(at("starter end" + when), at("next end" + when)) << Log();
    EXPECT_EQ(manager->get_RunningCount(), 0);
}

TEST_F(FiberTest, CountDownsThatOutlastOthersOfTheirWaitWakeOnceASecondInTheOrderTheyAsked)
{
    // Four per-second count-downs of one wait, of 1, 3, 2 and 3 steps, beside
    // the engine's own 3-step one: at each wake those still counting step once,
    // on the engine's frame, in the order they first asked.
    const struct
    {
        const char* name;
        int steps;
    } fibers[] = {{"a", 1}, {"b", 3}, {"c", 2}, {"d", 3}};
    for (const auto& fiber : fibers)
        manager->RunFiber(WaitSeconds(fiber.name, 1.0f, fiber.steps));
    host->StartCoroutine(WaitSeconds("engine", 1.0f, 3).Get());
    RunFrames(250);
    std::vector<std::string> ends;
    std::vector<int> engineFrames;
    for (const std::string& line : gLog)
    {
        const size_t at = line.find(" end@");
        if (at == std::string::npos)
            continue;
        if (line.rfind("engine", 0) == 0)
            engineFrames.push_back(std::stoi(line.substr(at + 5)));
        else
            ends.push_back(line);
    }
    ASSERT_EQ(engineFrames.size(), 3u) << Log();
    const auto end = [&](const char* name, int wake) { return std::string(name) + " end@" + std::to_string(engineFrames[wake]); };
    const std::vector<std::string> expected = {end("a", 0), end("b", 0), end("c", 0), end("d", 0), end("b", 1),
                                               end("c", 1), end("d", 1), end("b", 2), end("d", 2)};
    EXPECT_EQ(ends, expected) << Log();
    EXPECT_EQ(manager->get_RunningCount(), 0);
}

TEST_F(FiberTest, RunningTwiceRaisesAndDisposingTheManagerStopsEveryDriver)
{
    for (int i = 0; i < 3; ++i)
        manager->RunFiber(EachFrame("each", 100));
    EXPECT_EQ(manager->get_RunningCount(), 3);
    manager->Dispose();
    EXPECT_EQ(manager->get_RunningCount(), 0);
    RunFrames(1);
    EXPECT_EQ(gLog.size(), 3u);

    FiberDriver* driver = FiberDriver::Create(manager, host, Fiber::ForEnumerator(EachFrame("d", 1)), 0);
    driver->Run(nullptr);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { driver->Run(nullptr); }), "InvalidOperationException");
    driver->Dispose();
    driver->Dispose();  // twice is harmless
    Kelto::testing::ExpectDeclaredLayouts();
}

// At shutdown the behaviour that runs the fibers may go before the screens
// whose OnDisable stops theirs.
TEST_F(FiberTest, StoppingAFiberOnceItsBehaviourIsDestroyedEndsTheDriverWithoutRaising)
{
    uint32_t id = manager->RunFiber(EachFrame("each", 100));
    RunFrames(1);
    LudraEngine::Object::DestroyImmediate(host);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { EXPECT_TRUE(manager->StopFiber(id)); }), "");
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { EXPECT_EQ(manager->RunFiber(EachFrame("late", 1)), 0u); }), "");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { manager->Dispose(); }), "");
}
