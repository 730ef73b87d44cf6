// Game Center and the utility behaviours in one scene: a square circuit with
// a point-to-point tracker whose follower walks toward its target, a timed
// destructor named by the scene's data, and a script that signs in on the
// scripted kit and asks for achievements, descriptions, friends and a
// leaderboard and reports a score. The event log is the same, byte for
// byte, on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/SocialPlatforms/GameCenter.h"
#include "LudraEngine/Time.h"
#include "LudraStandardAssets/Utility/Waypoints.h"
#include "Platform/Native/GameKit/GameKit.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace SceneTests
{
using LudraEngine::Transform;
using LudraEngine::Vector3;
using namespace LudraEngine::SocialPlatforms;
using namespace LudraEngine::SocialPlatforms::GameCenter;
using LudraStandardAssets::Utility::WaypointCircuit;
using LudraStandardAssets::Utility::WaypointProgressTracker;

// Walks toward its target at 12 units a second and tells where the target stands.
class Walker : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(Transform*, target);
    KELTO_MEMBER(Vector3, seen);
    // Logs the target only when its position differs from the last one seen, so the log gains one
    // line per move, not one per frame.
    KELTO_METHOD_DECL(void, Update, ())
    {
        // The target stays null through the first frame, because RunTheScene hands it over only
        // after that frame has run.
        if (target.Get() == nullptr)
            return;
        const Vector3 at = target->get_position();
        if (at != seen)
        {
            seen = at;
            char text[64];
            std::snprintf(text, sizeof text, "%g %g %g", at.x, at.y, at.z);
            Record("target at", text);
        }
        // The last step lands exactly on the target. With 0.02 s a frame the step is 0.24 units,
        // so a remaining 0.1 is taken whole. That prevents overshooting, and a walker already
        // there adds a zero vector instead of normalizing one.
        const Vector3 to = at - get_transform()->get_position();
        const float step = 12 * LudraEngine::Time::get_deltaTime();
        get_transform()->set_position(get_transform()->get_position() +
                                      (to.get_magnitude() <= step ? to : to.get_normalized() * step));
    }
};

// Signs in, then asks for everything once, logging each answer.
class Player : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_MEMBER(GameCenterPlatform*, platform);
    KELTO_MEMBER(Impl::Leaderboard*, board);
    KELTO_METHOD_DECL(void, Start, ())
    {
        platform = Kelto::New<GameCenterPlatform>();
        // The platform is kept in a member before the call, since Authenticated and Friends reach
        // it again when their answers arrive.
        platform->Authenticate(nullptr, BoolCallback::Bind<&Player::Authenticated>(this));
    }
    // The order of the requests below is what RunTheScene checks: queued answers must come back in
    // this order. The requests go out whatever ok says, so a failed sign-in still shows in the log
    // what each one answers.
    void Authenticated(bool ok)
    {
        Record("authenticated", ok ? "true" : "false");
        platform->LoadAchievements(AchievementsCallback::Bind<&Player::Achievements>(this));
        platform->LoadAchievementDescriptions(DescriptionsCallback::Bind<&Player::Descriptions>(this));
        platform->LoadFriends(nullptr, BoolCallback::Bind<&Player::Friends>(this));
        // The board outlives this call as a member because Leaderboard later counts the scores on
        // this same object. Its id has to match the one in the kit's score entry.
        board = platform->CreateLeaderboard();
        board->set_id(Kelto::Str("board"));
        platform->LoadScores(static_cast<ILeaderboard*>(board.Get()), BoolCallback::Bind<&Player::Leaderboard>(this));
        platform->ReportScore(4242, Kelto::Str("board"), BoolCallback::Bind<&Player::Reported>(this));
    }
    void Achievements(Kelto::Array<Impl::Achievement*>* items) { Record("achievements", std::to_string(items->m_Length).c_str()); }
    void Descriptions(Kelto::Array<Impl::AchievementDescription*>* items)
    {
        Record("descriptions", std::to_string(items->m_Length).c_str());
    }
    void Friends(bool ok) { Record("friends", ok ? std::to_string(platform->get_localUser()->get_friends()->m_Length).c_str() : "failed"); }
    void Leaderboard(bool ok) { Record("leaderboard", ok ? std::to_string(board->get_scores()->m_Length).c_str() : "failed"); }
    void Reported(bool ok) { Record("score reported", ok ? "true" : "false"); }
};

void DeclareClasses()
{
    LudraStandardAssets::DeclareStandardAssetClasses();
    Kelto::ClassOf<Walker>();
    Kelto::ClassOf<Player>();
}

// The destructor of the scene's data, with a recorder to hear it go.
const char* const kScene = R"(
object 2 GameObject
set name Doomed
set active 1
ref component 3
ref component 4
ref component 5
object 3 Transform
behaviour 4 Vask.dll LudraStandardAssets.Utility TimedObjectDestructor
field m_TimeOut float 0.5
field m_DetachChildren bool false
behaviour 5 Vask.dll Tests EventRecorder
)";

// The name matters to the checks: log lines begin with it, as in "Follower target at 10 0 0".
LudraEngine::GameObject* Make(const char* name, Vector3 at)
{
    auto* object = Kelto::New<LudraEngine::GameObject>(Kelto::Str(name));
    object->get_transform()->set_position(at);
    return object;
}

// Plays the scene once, checks it and writes the event log to logPath. The harness's result is
// returned for use as the process's exit code, where the test expects 0.
int RunTheScene(const std::string& logPath)
{
    // Static, so the address given to InstallScriptedKit stays valid after this function returns.
    static GameKit::ScriptedKit kit;
    kit.alias = "Zed";
    kit.playerID = "G:100";
    kit.friendIDs = {"G:1"};
    kit.players = {{"G:1", {"G:1", "Ada", false, std::nullopt}}};
    // The sizes of these lists are the counts expected in the log: two achievements, and one each
    // of friends, descriptions and scores.
    kit.achievements = {{"first", 40, false, false, 100, false}, {"second", 100, true, false, 200, false}};
    kit.descriptions = {{"first", "First", "done", "not yet", false, 5, std::nullopt}};
    kit.scores = {{"board", 9000, 0, "9,000", "G:1", 1}};
    GameKit::InstallScriptedKit(&kit);

    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.content = kScene;
    ScreenHarness& harness = ScreenHarness::Start(options);
    // A failed start ends here, before a log file is written.
    if (harness.Failures() > 0)
        return harness.Finish();
    // The destructor's delay is counted from this frame, not from frame 0.
    const int32_t start = harness.Frame();

    LudraEngine::GameObject* route = Make("Route", Vector3(0, 0, 0));
    // Kept inactive until the waypoint list is filled, so the circuit wakes with all four corners
    // in place. The follower below is held back for the same reason.
    route->SetActive(false);
    auto* circuit = route->AddComponent<WaypointCircuit>();
    circuit->smoothRoute = false;
    const Vector3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto* items = Kelto::Array<Transform*>::New(4);
    for (int32_t k = 0; k < 4; ++k)
        (*items)[k] = Make(("Waypoint " + std::to_string(k)).c_str(), corners[k])->get_transform();
    circuit->waypointList->items = items;
    route->SetActive(true);

    LudraEngine::GameObject* follower = Make("Follower", Vector3(0, 0, 0));
    follower->SetActive(false);
    auto* tracker = follower->AddComponent<WaypointProgressTracker>();
    tracker->circuit = circuit;
    tracker->progressStyle = WaypointProgressTracker::ProgressStyle::PointToPoint;
    auto* walker = follower->AddComponent<Walker>();
    follower->SetActive(true);
    // The tracker gets a frame to run before its target is copied to the walker.
    harness.RunFrames(1);
    walker->target = tracker->target;
    Make("Player", Vector3(0, 0, 0))->AddComponent<Player>();

    harness.RunFrames(60);
    const ScreenLog& log = Events();
    // The follower starts on the first waypoint, already within reach of it, so the tracker moves
    // its target on to the second corner at (10, 0, 0).
    harness.Check(log.Find("Follower target at 10 0 0") >= 0, "the target stands at the second waypoint");
    const int gone = log.Find("Doomed OnDestroy");
    // Frames are turned into seconds with the current frame time, which assumes that every frame
    // lasts equally long. At 1/60 s, 31 frames give about 0.517 s, inside the tolerance of 2.5
    // frames, or about 0.042 s. A missing line gives -1.
    const float after = gone >= 0 ? float(log.Frame(gone) - start) * LudraEngine::Time::get_unscaledDeltaTime() : -1;
    harness.Check(std::fabs(after - 0.5f) <= 2.5f * LudraEngine::Time::get_unscaledDeltaTime(),
                  ("the destroyed object goes after 0.5 s: " + std::to_string(after)).c_str());
    // Achievements are left out because they don't wait in the queue; the check after the loop
    // covers them.
    const char* const order[] = {"Player authenticated true", "Player descriptions 1", "Player friends 1",
                                 "Player leaderboard 1", "Player score reported true"};
    int32_t previous = -1;
    bool consecutive = true;
    for (const char* line : order)
    {
        const int at = log.Find(line);
        // The first line may fall in any frame, and each later one must fall exactly one frame on:
        // sign-in in frame 3 means 4, 5, 6 and 7 for the rest. Once false, the flag stays false,
        // even though a missing line resets previous.
        consecutive = consecutive && at >= 0 && (previous < 0 || log.Frame(at) == previous + 1);
        previous = at >= 0 ? log.Frame(at) : -1;
    }
    harness.Check(consecutive, "the queued answers come in request order, one a frame");
    harness.Check(log.Find("Player achievements 2") >= 0 &&
                      log.Frame(log.Find("Player achievements 2")) == log.Frame(log.Find("Player authenticated true")),
                  "achievements answer directly, in the frame they were asked");
    const int result = harness.Finish();
    std::ofstream out(logPath, std::ios::binary);
    // The frame number goes in front of each text, so an event that merely moves to another frame
    // also makes two runs differ.
    for (int n = 0; n < log.Count(); ++n)
        out << log.Frame(n) << ' ' << log.Text(n) << '\n';
    return result;
}
}  // namespace SceneTests

KELTO_DEFINE_NAMED(SceneTests::Walker, "Tests", "Walker")
KELTO_DEFINE_NAMED(SceneTests::Player, "Tests", "Player")

TEST(GameCenterAndUtilityBehavioursInAScene, TheSceneLogsTheSameEveryRun)
{
    // In this style each EXPECT_EXIT starts the test program afresh, so the two runs share no
    // statics, kit or harness state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The children run this body again from its start: they find the
    // parent's folder in the environment.
    std::string made = ::testing::TempDir() + "ludra_scene_XXXXXX";
    const char* inherited = std::getenv("LUDRA_SCENE_LOGS");
    if (inherited == nullptr)
    {
        ASSERT_NE(mkdtemp(made.data()), nullptr);
        // Must be set before the first EXPECT_EXIT, since the children inherit the environment as
        // it stands when they start.
        setenv("LUDRA_SCENE_LOGS", made.c_str(), 1);
    }
    const std::string folder = inherited != nullptr ? inherited : made;
    const std::string first = folder + "/first.log";
    const std::string second = folder + "/second.log";
    EXPECT_EXIT(std::exit(SceneTests::RunTheScene(first)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(SceneTests::RunTheScene(second)), ::testing::ExitedWithCode(0), "");
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string a = read(first);
    // Two empty logs would compare equal, so a line from the end of the player's sequence is
    // looked for first.
    EXPECT_NE(a.find("Player score reported true"), std::string::npos) << a;
    EXPECT_EQ(a, read(second));
    std::remove(first.c_str());
    std::remove(second.c_str());
    // rmdir removes only an empty folder, so both logs go first.
    rmdir(folder.c_str());
    // Clearing the variable lets a repeated run in the same process make a new folder instead of
    // reusing the removed one.
    unsetenv("LUDRA_SCENE_LOGS");
}
