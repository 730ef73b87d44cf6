// The loading screen's choices: the bar's duration from the stored time,
// the bar's curve and its last value before the end, the background's fade,
// the growing delays of a refused game data request, when the story starts;
// and role creation's first choice and its reply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/LoginDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/entry/CreateRoleController.h"
#include "vask/zuv/main/entry/LoadingController.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/ZuvClock.h"

using namespace vask::zuv::main;

namespace
{
class LoadingTest : public ::testing::Test
{
protected:
    // The clock is static and the pass test points it at a lambda holding a reference to a local
    // variable, so it is cleared after each test; otherwise a later test could read a variable
    // that no longer exists.
    void TearDown() override { LoadingUIController::clock = nullptr; }
    vask::zuv::testing::DomainTestHost host;
};

TEST_F(LoadingTest, TheBarRunsForTheStoredTimeHeldWithinOneToThirtySeconds)
{
    struct Case
    {
        bool stored;
        float time;
        bool phone;
        float expected;
    };
    // A stored 0.2 is raised to 1, 45 is cut to 30 and 7.5 passes unchanged. The phone flag
    // differs between the stored cases without affecting them; it only decides when nothing is
    // stored, giving 5 or 2.
    for (const Case& c : {Case{true, 0.2f, true, 1}, Case{true, 45, false, 30}, Case{true, 7.5f, true, 7.5f},
                          Case{false, 0, true, 5}, Case{false, 0, false, 2}})
        EXPECT_FLOAT_EQ(LoadingController::ChooseLoadingTime(c.stored, c.time, c.phone), c.expected)
            << c.stored << " " << c.time << " " << c.phone;
}

TEST_F(LoadingTest, TheBarRunsFastUpToItsShareThenSlowerAndMeetsAtTheThreshold)
{
    // The threshold is the smoothed time at which the fast part has used up its share: 0.6 / 2 =
    // 0.3. Before it the value is the time doubled, so 0.1 gives 0.2.
    const float ratio = 0.6f, multiple = 2.0f, threshold = ratio / multiple;
    EXPECT_FLOAT_EQ(LoadingUIController::BarValue(0, ratio, multiple), 0);
    EXPECT_FLOAT_EQ(LoadingUIController::BarValue(0.1f, ratio, multiple), 0.2f);
    EXPECT_FLOAT_EQ(LoadingUIController::BarValue(threshold, ratio, multiple), ratio);
    // Just past the threshold the slower part takes over. A value within 0.001 of 0.6 at 0.3001
    // shows that the two parts join without a visible jump.
    EXPECT_NEAR(LoadingUIController::BarValue(threshold + 1e-4f, ratio, multiple), ratio, 1e-3f);
    EXPECT_FLOAT_EQ(LoadingUIController::BarValue(1, ratio, multiple), 1);
}

TEST_F(LoadingTest, APassEndsAtItsDurationShowingTheFrameBeforeIt)
{
    float now = 10;
    // The lambda captures the variable by reference, so each step added in the loop below is what
    // the pass reads next.
    LoadingUIController::clock = LoadingUIController::Clock::FromLambda([&now] { return now; });
    auto* bar = Kelto::New<LoadingUIController>();
    Kelto::Enumerator pass = bar->DoRunOne(1);
    int frames = 0;
    while (pass.Get()->MoveNext())
    {
        // Time moves only after the pass has yielded, so the first frame is at the starting time
        // itself. Quarter steps are exact in a float, so the fourth one lands on 11 without
        // rounding and the count cannot drift by a frame.
        now += 0.25f;
        ++frames;
    }
    // Frames at 10, 10.25, 10.5, 10.75: the one at 11 ends the pass.
    EXPECT_EQ(frames, 4);
}

// Steps 0 to FADE_STEPS are both included, which makes twenty-one. At step 10, half of the way,
// red has gone from 1 towards 0.5 and stands at 0.75, while alpha has gone from 1 towards 0 and
// stands at 0.5.
TEST_F(LoadingTest, TheBackgroundFadesInTwentyOneStepsToHalfGreyTransparent)
{
    const LudraEngine::Color from(1, 1, 1, 1);
    const LudraEngine::Color first = LoadingController::FadeColor(from, 0);
    const LudraEngine::Color middle = LoadingController::FadeColor(from, 10);
    const LudraEngine::Color last = LoadingController::FadeColor(from, LoadingController::FADE_STEPS);
    EXPECT_FLOAT_EQ(first.a, 1);
    EXPECT_FLOAT_EQ(middle.r, 0.75f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
    for (float v : {last.r, last.g, last.b})
        EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FLOAT_EQ(last.a, 0);
}

TEST_F(LoadingTest, ARefusedGameDataIsAskedAgainAfterGrowingDelaysUpToThirtySeconds)
{
    std::vector<float> delays;
    // Zero stands for no failure so far and gives the first delay of 1. Each result is fed back as
    // the previous delay: after 16 the doubling would give 32, which is held at 30 and stays
    // there.
    float delay = 0;
    for (int i = 0; i < 7; ++i)
        delays.push_back(delay = LoadingController::NextResendDelay(delay));
    EXPECT_EQ(delays, (std::vector<float>{1, 2, 4, 8, 16, 30, 30}));
}

TEST_F(LoadingTest, TheBridgeAndSavedStoryProgressPickTheRoad)
{
    // The story and the guide start at once only for saved progress with the
    // bridge on; a first login with it on plays the opening story instead;
    // with it off neither starts and the normal road is taken.
    struct Case
    {
        bool enabled, first, startsAtOnce, opening;
        const char* what;
    };
    // The four rows are all the combinations of the two flags. No row expects both roads, so the
    // story cannot be started twice by one login.
    for (const Case& c : {Case{true, false, true, false, "saved progress"}, Case{true, true, false, true, "a first login"},
                          Case{false, false, false, false, "the bridge off"},
                          Case{false, true, false, false, "the bridge off, a first login"}})
    {
        EXPECT_EQ(LoadingController::StartsStoryAtOnce(c.enabled, c.first), c.startsAtOnce) << c.what;
        EXPECT_EQ(LoadingController::TakesOpeningRoad(c.enabled, c.first), c.opening) << c.what;
    }
}

TEST_F(LoadingTest, RoleCreationPicksTheMaleFigureForDrawsOfSixAndAbove)
{
    std::vector<bool> male;
    // Draws 0 to 9 are all tried, which pins the boundary between 5 and 6: six draws give the
    // female figure and four the male one.
    for (int32_t draw = 0; draw < 10; ++draw)
        male.push_back(CreateRoleController::FirstChoiceIsMale(draw));
    EXPECT_EQ(male, (std::vector<bool>{false, false, false, false, false, false, true, true, true, true}));
}

TEST_F(LoadingTest, ACreatedRoleSetsTheClockAndTheFlagsAndARefusedOneNothing)
{
    vask::zuv::testing::TestClock::Install();
    auto* screen = Kelto::New<CreateRoleController>();
    vask::zuv::Zuv::HasRole = false;
    // An arbitrary start value that a refused reply must leave alone; the success below has to
    // replace it with the login's server time.
    vask::zuv::ZuvClock::set_ServerStartTime(5);
    auto* refused = Kelto::New<vask::zuv::basal::ZuvResponse>();
    refused->set_Result(1102);
    // The refused reply carries a login body too, so the test shows that the result code decides,
    // and not the mere presence of a body.
    refused->set_Body(Kelto::New<dto::LoginDTO>());
    screen->CreateCallback(refused);
    EXPECT_FALSE(screen->get_CreateSucceed());
    EXPECT_FALSE(vask::zuv::Zuv::HasRole);
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 5);

    auto* login = Kelto::New<dto::LoginDTO>();
    login->set_serverTime(1420041600000);
    auto* created = Kelto::New<vask::zuv::basal::ZuvResponse>();
    created->set_Result(100);
    created->set_Body(login);
    // The same screen takes the successful reply after the refused one, so a refusal must not
    // block a later success.
    screen->CreateCallback(created);
    EXPECT_TRUE(screen->get_CreateSucceed());
    EXPECT_TRUE(vask::zuv::Zuv::HasRole);
    EXPECT_EQ(vask::zuv::ZuvClock::get_ServerStartTime(), 1420041600000);
    // The flag is static and would stay set for the tests that run after this one in the same
    // process.
    vask::zuv::Zuv::HasRole = false;
}
}  // namespace

namespace
{
// The loading binds a manager to the city scene and keeps it in the context.
int RunBindManor()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        Kelto::ClassOf<vask::zuv::manor::ManorController>();
        Kelto::ClassOf<vask::zuv::manor::BuildingController>();
    };
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::DomainTestHost host;
    auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("City"));
    auto* city = root->AddComponent<vask::zuv::manor::ManorController>();
    city->farLayer = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Far"));
    city->nearLayer = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Near"));
    // Both layers hang under the city's root before the manager is bound, since BindManor is given
    // only the root and the controller is expected to have been started when it returns.
    city->farLayer->get_transform()->set_parent(root->get_transform());
    city->nearLayer->get_transform()->set_parent(root->get_transform());
    vask::zuv::manor::ManorManager* manager = LoadingController::BindManor(root);
    harness.Check(vask::zuv::Zuv::get_ManorManager() == manager, "the context keeps the manager");
    harness.Check(manager->manorGO == root && manager->controller == city && city->inited,
                  "the manager holds the scene and has started its controller");
    // The whole open, close and dispose round is run before the second check, because none of the
    // three may release the scene object, drop the controller or deactivate the root.
    manager->Open();
    manager->Close();
    manager->Dispose();
    harness.Check(manager->manorGO == root && manager->controller == city && root->get_activeSelf(),
                  "opening, closing and disposing the manager leave the city as it is");
    // The context is static, so the manager is taken out of it before the harness finishes.
    vask::zuv::Zuv::set_ManorManager(nullptr);
    return harness.Finish();
}
}  // namespace

TEST(LoadingCity, TheBuiltCitysManagerIsKeptInTheContext)
{
    // The exit assertion runs its statement in a child process, so the harness and the context it
    // changes do not reach the other tests. The harness's result becomes the exit code, and only 0
    // passes.
    EXPECT_EXIT(std::exit(RunBindManor()), ::testing::ExitedWithCode(0), "");
}
