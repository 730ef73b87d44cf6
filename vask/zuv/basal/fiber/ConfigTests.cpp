/*
 * Runs small configurations through a fiber manager on a test host and checks how many frames they
 * take, what they log and where a raise stops them. One list, gConfigLog, receives both the marks
 * the test classes record and the logger's lines, which LineTarget passes on. The fixture empties
 * it and ties gConfigFrame to its frame counter before each test. Tests that compare only marks
 * remove the log target first, so that phase lines don't mix in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/Logging.h"

using namespace vask::zuv::basal;

namespace
{
std::vector<std::string> gConfigLog;
int* gConfigFrame = nullptr;

void Record(const std::string& what)
{
    // A mark carries the frame it was made in: "view" in frame 4 becomes "view@4". SetUp must have
    // pointed gConfigFrame at a counter by then.
    gConfigLog.push_back(what + "@" + std::to_string(*gConfigFrame));
}

Kelto::Enumerator ThreeFrames()
{
    // Three yields put the mark in the fourth step, when the sequence ends.
    for (int i = 0; i < 3; ++i)
        co_yield nullptr;
    Record("three frames done");
}
}  // namespace

namespace ConfigTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

class LineTarget : public System::Object, public vask::zuv::LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    void Log(System::String*, vask::zuv::LogLevel, int64_t, System::Object* message, Kelto::Array<System::Object*>*) override
    {
        // The cast is unchecked, so only string messages may reach this target, as Config's are.
        gConfigLog.push_back(static_cast<System::String*>(message)->ToUTF8());
    }
};
class Plain : public Config
{
    KELTO_SCRIPT_CLASS(Config)
};
// Direct work in phases 0 and 2 around a deferred form in phase 1: the marks show when the domain
// phase lets the next one begin.
class Slow : public Config
{
    KELTO_SCRIPT_CLASS(Config)
public:
    void ConfigEventHandler() override { Record("event handler"); }
    Steps* ConfigDomainAsync() override { return ThreeFrames(); }
    void ConfigSOHandler() override { Record("service-operation handler"); }
};
// Raises in phase 1; the mark in phase 4 would betray a run that went on.
class Raising : public Config
{
    KELTO_SCRIPT_CLASS(Config)
public:
    void ConfigDomain() override { Kelto::Raise<System::InvalidOperationException>("the tables are damaged"); }
    void ConfigView() override { Record("view"); }
};
}  // namespace ConfigTests
KELTO_DEFINE_NAMED(ConfigTests::LineTarget, "Tests", "LineTarget")
KELTO_DEFINE_NAMED(ConfigTests::Plain, "Tests", "Plain")
KELTO_DEFINE_NAMED(ConfigTests::Slow, "Tests", "Slow")
KELTO_DEFINE_NAMED(ConfigTests::Raising, "Tests", "Raising")

namespace
{
class ConfigTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(Kelto::New<ConfigTests::LineTarget>());
        gConfigLog.clear();
        gConfigFrame = &frame;
        manager = FiberManager::Create(NewHost());
    }
    void TearDown() override
    {
        // Undone in the reverse of SetUp: the manager goes while the base fixture that gave its
        // host still stands.
        manager->Dispose();
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
    // Frames until the fiber has ended (at most 100).
    int FramesToRun(Config* config)
    {
        uint32_t id = manager->RunFiber(static_cast<System::Collections::IEnumerator*>(config->DoConfig()));
        int frames = 0;
        // The limit turns a fiber that never ends into a count of 100, which fails the comparison
        // instead of hanging the test.
        while (manager->IsFiberRunning(id) && frames < 100)
        {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    FiberManager* manager = nullptr;
};

// The line without its milliseconds.
std::string Shape(std::string line)
{
    // Cuts at the first ": ", which comes after the phase name: "[Plain] view phase: 12 ms."
    // becomes "[Plain] view phase: N ms." A line without it passes unchanged.
    const size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(0, colon) + ": N ms.";
}
}  // namespace

TEST_F(ConfigTest, AConfigurationThatOverridesNothingTakesFiveFramesAndLogsEachPhase)
{
    // Each of the five phases yields null once. The first phase runs at the start, in frame 0, so
    // the fifth frame resumes the last yield and ends the fiber.
    EXPECT_EQ(FramesToRun(Kelto::New<ConfigTests::Plain>()), 5);
    std::vector<std::string> shapes;
    for (const std::string& line : gConfigLog)
        shapes.push_back(Shape(line));
    EXPECT_EQ(shapes, (std::vector<std::string>{"Plain configuration starts", "[Plain] event handler phase: N ms.",
                                                "[Plain] domain phase: N ms.",
                                                "[Plain] service-operation handler phase: N ms.",
                                                "[Plain] other phase: N ms.", "[Plain] view phase: N ms.",
                                                "[Plain] total: N ms.", "Plain configuration ends"}));
    // One entry per class, the later run's.
    EXPECT_EQ(FramesToRun(Kelto::New<ConfigTests::Plain>()), 5);
    Config::TimeLogMap* times = Config::get_TimeLog();
    EXPECT_TRUE(times->ContainsKey(Kelto::Str("Plain")));
    // Counted by text, so two key objects with the same characters would show as 2.
    int entries = 0;
    times->ForEach([&](System::String* name, int64_t) { entries += name->ToUTF8() == "Plain" ? 1 : 0; });
    EXPECT_EQ(entries, 1);
}

TEST_F(ConfigTest, ADeferredFormHoldsItsPhaseAndTheNextPhaseStartsInTheFrameItEnds)
{
    vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    // Phase 0 holds frame 0 and the deferred steps yield in frames 1, 2 and 3. In frame 4 they end
    // and phase 2 starts at once; phases 3 and 4 follow in frames 5 and 6, and frame 7 ends the
    // run.
    EXPECT_EQ(FramesToRun(Kelto::New<ConfigTests::Slow>()), 7);  // 1 + 3 + 1 + 1 + 1
    EXPECT_EQ(gConfigLog, (std::vector<std::string>{"event handler@0", "three frames done@4",
                                                    "service-operation handler@4"}));
}

TEST_F(ConfigTest, ARaisingPhaseStopsTheConfiguration)
{
    vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    uint32_t id = manager->RunFiber(static_cast<System::Collections::IEnumerator*>(Kelto::New<ConfigTests::Raising>()->DoConfig()));
    // The raise comes in frame 1, after the empty phase 0 has cost its frame, so three frames are
    // enough to see the fiber gone.
    RunFrames(3);
    EXPECT_FALSE(manager->IsFiberRunning(id));
    EXPECT_GE(bridgetest::CountEntries("the tables are damaged"), 1);
    // Enough further frames for the view phase to leave its mark, had the run gone on.
    RunFrames(5);
    EXPECT_TRUE(gConfigLog.empty());
    EXPECT_FALSE(Config::get_TimeLog()->ContainsKey(Kelto::Str("Raising")));
}
