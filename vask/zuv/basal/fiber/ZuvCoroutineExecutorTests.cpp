/*
 * Checks the executor on a host whose frames the tests advance by hand. The helper sequences write
 * their start and end, with the frame number, into a shared log, so one string comparison settles
 * both order and timing. The fixture clears that log and builds a new executor for each test, and
 * the expected strings count from frame 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/fiber/ZuvCoroutineExecutor.h"

using namespace vask::zuv::basal;

namespace
{
std::vector<std::string> gSteps;
// Set in the fixture's SetUp; Note dereferences it, so no sequence may run before that.
int* gNow = nullptr;

void Note(const std::string& tag)
{
    gSteps.push_back(tag + "@" + std::to_string(*gNow));
}

// With frames equal to 0 the body never yields and runs from start to end in a single step.
Kelto::Enumerator Frames(std::string tag, int32_t frames)
{
    Note(tag + " start");
    for (int32_t i = 0; i < frames; ++i)
        co_yield nullptr;
    Note(tag + " end");
}

Kelto::Enumerator Parent(std::string tag, int32_t nestedFrames)
{
    Note(tag + " start");
    // Yielding an enumerator, not a plain value, is what sends the executor's wrapper into its
    // nested branch.
    co_yield Frames(tag + ".child", nestedFrames).Get();
    Note(tag + " end");
}

class ExecutorTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        gSteps.clear();
        gNow = &frame;
        executor = Kelto::New<ZuvCoroutineExecutor>(NewHost());
    }
    void TearDown() override
    {
        // Disposing stops whatever still runs on the host, so it comes before the base fixture is
        // torn down.
        executor->Dispose();
        GameHostTest::TearDown();
    }
    std::string Steps()
    {
        std::string all;
        for (const std::string& s : gSteps)
            all += s + "; ";
        return all;
    }
    ZuvCoroutineExecutor* executor = nullptr;
};
}  // namespace

TEST_F(ExecutorTest, ASequenceThatNeverWaitsIsStartedAndRemovedInsideStart)
{
    int32_t id = executor->Start(static_cast<System::Collections::IEnumerator*>(Frames("now", 0)));
    EXPECT_FALSE(executor->Has(id));
    EXPECT_EQ(executor->Count(), 0);
    EXPECT_EQ(Steps(), "now start@0; now end@0; ");
    EXPECT_FALSE(executor->Stop(id));
    EXPECT_FALSE(executor->Stop(12345));
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { executor->Get(id); }), "KeyNotFoundException");
    // A function that makes the sequence is called once, at the start.
    int made = 0;
    auto* make = CoroutineExecutor::CoroutineStart::FromLambda([&made]() -> System::Collections::IEnumerator* {
        ++made;
        return Frames("made", 1);
    });
    int32_t later = executor->Start(make);
    EXPECT_EQ(made, 1);
    // Neither sequence nests another, so the second start takes the very next number.
    EXPECT_EQ(later, id + 1);
    RunFrames(1);
    EXPECT_FALSE(executor->Has(later));
}

TEST_F(ExecutorTest, AParentGoesOnInTheFrameItsNestedSequenceEnds)
{
    int32_t id = executor->Start(static_cast<System::Collections::IEnumerator*>(Parent("p", 3)));
    EXPECT_EQ(executor->Count(), 2);  // the nested one runs under its own identifier
    // The child yields in frames 0, 1 and 2 and ends in frame 3, so the parent is still registered
    // after two frames.
    RunFrames(2);
    EXPECT_TRUE(executor->Has(id));
    RunFrames(1);
    EXPECT_FALSE(executor->Has(id));
    EXPECT_EQ(Steps(), "p start@0; p.child start@0; p.child end@3; p end@3; ");

    // A result is tested once a frame.
    SimpleCResult* result = Kelto::New<SimpleCResult>();
    auto waits = [](SimpleCResult* r) -> Kelto::Enumerator {
        co_yield r;
        Note("result seen");
    };
    int32_t onResult = executor->Start(static_cast<System::Collections::IEnumerator*>(waits(result)));
    RunFrames(2);
    EXPECT_TRUE(executor->Has(onResult));
    result->SetSucceed();
    RunFrames(1);
    EXPECT_FALSE(executor->Has(onResult));
    // Started in frame 3, two frames of waiting make 5, and the success is noticed in frame 6.
    EXPECT_EQ(gSteps.back(), "result seen@6");
}

TEST_F(ExecutorTest, StoppingAParentStopsTheNestedOneAndStopAllStopsEachOnce)
{
    int32_t parent = executor->Start(static_cast<System::Collections::IEnumerator*>(Parent("p", 100)));
    // The nested sequence starts inside the parent's Start and takes the next number.
    int32_t child = parent + 1;
    EXPECT_TRUE(executor->Has(child));
    EXPECT_TRUE(executor->Stop(parent));
    EXPECT_FALSE(executor->Has(parent));
    EXPECT_FALSE(executor->Has(child));
    RunFrames(2);
    EXPECT_EQ(Steps(), "p start@0; p.child start@0; ");

    // The definitions copied into a second executor start again there under
    // the same identifiers; the source keeps its own.
    executor->Start(static_cast<System::Collections::IEnumerator*>(Parent("q", 100)));
    int32_t r = executor->Start(static_cast<System::Collections::IEnumerator*>(Frames("r", 100)));
    // These are q, its nested sequence and r.
    EXPECT_EQ(executor->Count(), 3);
    auto* definitions = executor->Executings();
    EXPECT_EQ(definitions->get_Count(), 3);
    auto* copy = Kelto::New<ZuvCoroutineExecutor>(executor->driver.Get(), executor);
    EXPECT_TRUE(copy->Has(r));
    // Both executors hold the same definition object.
    EXPECT_EQ(copy->Get(r), executor->Get(r));
    EXPECT_EQ(executor->Count(), 3);
    copy->Dispose();
    EXPECT_EQ(copy->Count(), 0);

    executor->StopAll();
    EXPECT_EQ(executor->Count(), 0);
    // Measured after the stop: two more frames must add no step.
    const size_t before = gSteps.size();
    RunFrames(2);
    EXPECT_EQ(gSteps.size(), before);
    Kelto::testing::ExpectDeclaredLayouts();
}
