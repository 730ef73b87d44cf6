#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/zuv/basal/JRandom.h"
#include "vask/zuv/devscenes/TestController.h"
#include "vask/zuv/devscenes/TestController2.h"

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
}

namespace
{
using namespace vask::zuv::devscenes;
using Kelto::Str;

class DevScenesTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        auto* go = Kelto::New<LudraEngine::GameObject>(Str("Scene"));
        controller = go->AddComponent<TestController2>();
        RunFrames(1);  // its Start makes the fiber manager
        bridgetest::Entries().clear();
    }
    // Game seconds of frames (the frame step is 0.02 s).
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // The logged lines from the scene's prefix on that begin with one of the texts.
    std::vector<std::string> Lines(std::initializer_list<const char*> of)
    {
        std::vector<std::string> lines;
        const std::string prefix = "TestController2: ";
        for (const bridgetest::Entry& e : bridgetest::Entries())
        {
            const size_t at = e.text.find(prefix);
            if (at == std::string::npos)
                continue;
            const std::string line = e.text.substr(at + prefix.size());
            for (const char* start : of)
                if (line.rfind(start, 0) == 0)
                    lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> F5Lines() { return Lines({"F5 iteration", "F5 ends"}); }
    std::vector<std::string> Iterations(int from, int to, bool end)
    {
        std::vector<std::string> lines;
        for (int i = from; i <= to; ++i)
            lines.push_back("F5 iteration " + std::to_string(i));
        if (end)
            lines.push_back("F5 ends");
        return lines;
    }

    TestController2* controller = nullptr;
};

// F5 joins an F8 (ten one-second steps) each iteration, waits a second and
// logs the iteration: 1 to 10, then its end text.
TEST_F(DevScenesTest, F5LogsItsTenIterationsThenItsEnd)
{
    controller->RunF5();
    EXPECT_NE(controller->id, 0u);
    RunSeconds(25);
    EXPECT_EQ(F5Lines(), Iterations(1, 10, true));
    // Each iteration's F8 ran its ten steps.
    EXPECT_EQ(Lines({"F8 "}).size(), 100u);
}

// Stopping F5 while its joined F8s wait ends both: nothing logs after; a
// pause holds F5 (and what it joined) where it stands and a resume goes on.
TEST_F(DevScenesTest, StopEndsF5WithItsJoinedF8sAndPauseHoldsWhereItStood)
{
    controller->RunF5();
    RunSeconds(2.5f);
    controller->StopF5();
    const size_t logged = bridgetest::Entries().size();
    RunSeconds(15);
    EXPECT_EQ(bridgetest::Entries().size(), logged);
    EXPECT_EQ(F5Lines(), Iterations(1, 2, false));

    bridgetest::Entries().clear();
    controller->RunF5();
    RunSeconds(3.5f);
    controller->PauseF5();
    const size_t held = bridgetest::Entries().size();
    RunSeconds(10);
    EXPECT_EQ(bridgetest::Entries().size(), held);
    controller->ResumeF5();
    RunSeconds(25);
    EXPECT_EQ(F5Lines(), Iterations(1, 10, true));
}

// The random line is the seeded generator's first 100 draws below 10000.
TEST_F(DevScenesTest, TheRandomLineIsTheFirstHundredDrawsOfSeed100)
{
    Kelto::Ref<vask::zuv::basal::JRandom> random = Kelto::New<vask::zuv::basal::JRandom>(static_cast<int64_t>(100));
    std::string expected;
    for (int i = 0; i < 100; ++i)
    {
        const int32_t draw = random->NextInt(10000);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, 10000);
        expected += std::to_string(draw) + ",";
    }
    EXPECT_EQ(TestController::RandomLine()->ToUTF8(), expected);
}
}  // namespace
