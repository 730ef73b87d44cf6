// The story scenes' runtime on the player's own frames and fibers: the saved
// progress at a group's start and end, a first login and one after an
// interrupted group, a stored text that is no record, groups waiting for all
// their criteria, a group no scene names, the lord's gender, the actions'
// delays in scaled time, a scene without actions, a failing step passed
// over, and a skip in the middle of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/drama/DramaTestKinds.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaManager.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/util/JsonUtil.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "DramaFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "DramaNeverLoadedRoot")

namespace dramatest
{
using namespace vask::zuv::drama;
using vask::zuv::Zuv;
using vask::zuv::basal::RemoteDBType;
using vask::zuv::testing::drama::Events;
using vask::zuv::testing::drama::Flags;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
}

std::string Step(const char* name, int frames = 0, int delay = 0, const char* kind = "TEST_STEP")
{
    return R"({"Type":")" + std::string(kind) + R"(","Delay":)" + std::to_string(delay) + R"(,"Param":{"PlayAudio":{"AudioName":")" + name +
           R"("},"TriggerAvatar":{"Duration":)" + std::to_string(frames) + "}}}";
}

std::string Flag(int flag)
{
    return R"({"Type":"TEST_FLAG","Param":{"ChallengeCampaign":{"ID":)" + std::to_string(flag) + "}}}";
}

// Group 1 waits for flags 0, 1 and 2; group 2 plays at once; group 3 has no
// scene; group 4 holds three scenes of two frames and is skippable.
const std::string kGroups = R"({"ModelList":[{"ID":1,"Desc":"three flags","CriteriaInfoList":[)" + Flag(0) + "," + Flag(1) +
                            "," + Flag(2) + R"(]},{"ID":2,"Desc":"at once"},{"ID":3,"Desc":"no scene"},)" +
                            R"({"ID":4,"Desc":"skipped","CanBeSkipped":true}]})";
const std::string kScenes = R"({"ModelList":[)"
                            R"({"ID":11,"GroupID":1,"Desc":"opening","ActionInfoList":[)" +
                            Step("first", 2) + "," + Step("late", 1, 500, "TEST_NOW") + R"(]},)"
                            R"({"ID":12,"GroupID":1,"Desc":"no actions","CriteriaInfoList":[)" + Flag(7) + R"(]},)"
                            R"({"ID":13,"GroupID":1,"Desc":"other lords","LordGender":0,"ActionInfoList":[)" + Step("female") + R"(]},)"
                            R"({"ID":21,"GroupID":2,"Desc":"fails","ActionInfoList":[)" + Step("x") +
                            R"(,{"Type":"TEST_FAIL","Param":{"PlayAudio":{"AudioName":"f"}}}]},)"
                            R"({"ID":41,"GroupID":4,"Desc":"s1","ActionInfoList":[)" + Step("s1", 2) + R"(]},)"
                            R"({"ID":42,"GroupID":4,"Desc":"s2","ActionInfoList":[)" + Step("s2", 20) + R"(]},)"
                            R"({"ID":43,"GroupID":4,"Desc":"s3","ActionInfoList":[)" + Step("s3", 2) + R"(]}]})";

int RunRuntime()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    vask::zuv::testing::FeatureTestContext ctx;
    harness.ExpectError("Drama fails: a step failed and is passed over: the test's failing step");
    harness.ExpectError("The stored story progress \"not json\" is no record");
    ctx.AddView(vask::zuv::basal::ViewKeys::SKIP_BOX, vask::zuv::basal::ViewType::GUIDE);
    vask::zuv::testing::drama::AddTestKinds();
    auto* player = ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
    player->set_Gender(vask::zuv::basal::domain::Gender::MALE);
    ctx.host.Register(vask::zuv::util::JsonUtil::ToObject<ZuvDramaGroupModelOwner>(Kelto::Str(kGroups)));
    ctx.host.Register(vask::zuv::util::JsonUtil::ToObject<ZuvDramaModelOwner>(Kelto::Str(kScenes)));
    auto* store = Kelto::New<vask::zuv::basal::RemoteDBManager>(ctx.server.Get<vask::zuv::server::ClientService>());
    Zuv::RemoteDBManager = store;
    auto stored = [&] { return store->GetRemoteDB(RemoteDBType::DRAMA)->ToUTF8(); };
    std::vector<std::string> after;
    DramaEvents::get_INS()->onAfterDrama->Add(DramaEvents::AfterDrama::Handler::FromLambda(
        [&](DramaEvents::AfterDrama::Info* info) { after.push_back("drama " + std::to_string(info->Sender->get_ID())); }));
    DramaEvents::get_INS()->onAfterGroup->Add(DramaEvents::AfterGroup::Handler::FromLambda(
        [&](DramaEvents::AfterGroup::Info* info) { after.push_back("group " + std::to_string(info->Sender->get_ID())); }));

    // A first login; group 1 waits until its last flag is set, in any order.
    auto* manager = DramaManager::Create();
    harness.Check(manager->get_First() && manager->get_CurrGroupIndex() == 0 && !store->HasRemoteDB(RemoteDBType::DRAMA),
                  "a first login: no record, group 0");
    manager->Start();
    Flags()[2] = true;
    Flags()[0] = true;
    harness.RunFrames(5);
    harness.Check(Events().empty() && !store->HasRemoteDB(RemoteDBType::DRAMA), "two of three criteria: nothing plays");
    Flags()[1] = true;
    harness.RunUntil([&] { return !Events().empty(); }, "the group plays once its last criterion is met", 60);
    harness.Check(stored() == R"({"LastGroupIndex":0,"IsInAction":true})", ("the start is saved: " + stored()).c_str());

    // The actions start together, the later one 0.5 s after (one that acts
    // as it is run too); the scene without actions follows at once, the
    // other lords' scene never comes.
    harness.RunUntil([&] { return std::find(after.begin(), after.end(), "group 1") != after.end(); }, "group 1 ends", 600);
    harness.Check(Events().size() >= 4 && Events()[0].rfind("start first ", 0) == 0 && Events()[2].rfind("start late ", 0) == 0,
                  ("both actions ran: " + std::to_string(Events().size()) + " " + (Events().empty() ? "" : Events()[0])).c_str());
    const float first = std::stof(Events()[0].substr(12));
    const float late = std::stof(Events()[2].substr(11));
    harness.Check(late - first > 0.45f && late - first < 0.6f, ("0.5 s apart: " + std::to_string(late - first)).c_str());
    harness.Check(after.size() >= 3 && after[0] == "drama 11" && after[1] == "drama 12" && after[2] == "group 1",
                  "the scene without actions after the first, the female lords' scene left out");

    // Group 2 at once (a failing step logged and passed over), group 3
    // without scenes at once, then group 4 until the skip.
    harness.RunUntil([&] { return !Events().empty() && Events().back().rfind("start s2 ", 0) == 0; },
                     "group 4's second scene plays", 600);
    bool failLogged = false;
    for (const std::string& line : testlog::Lines())
        failLogged = failLogged || (line.find("fails") != std::string::npos && line.find("failing step") != std::string::npos);
    harness.Check(failLogged, "the failing step is logged with its scene");
    harness.Check(stored() == R"({"LastGroupIndex":3,"IsInAction":true})", ("group 4 plays: " + stored()).c_str());
    after.clear();
    Events().clear();
    manager->Skip();
    harness.Check(Events() == std::vector<std::string>{"skip s2", "skip s3"} &&
                      after == std::vector<std::string>{"drama 42", "drama 43", "group 4"},
                  "the skip: scenes 2 and 3 skipped, one event each, then the group's");
    harness.Check(stored() == R"({"LastGroupIndex":4,"IsInAction":false})" && manager->get_CurrGroupIndex() == 4,
                  ("past the last group: " + stored()).c_str());
    harness.RunFrames(30);
    harness.Check(Events() == std::vector<std::string>{"skip s2", "skip s3"}, "nothing of the skipped group plays on");
    manager->Start();
    harness.RunFrames(3);
    harness.Check(after.size() == 3, "after the last group Start does nothing");

    // A login after group 1 was interrupted starts at group 2 and saves it.
    store->ChangeRemoteDB(RemoteDBType::DRAMA, Kelto::Str(R"({"LastGroupIndex":1,"IsInAction":true})"));
    auto* again = DramaManager::Create();
    harness.Check(!again->get_First() && again->get_CurrGroupIndex() == 2 && stored() == R"({"LastGroupIndex":2,"IsInAction":false})",
                  ("the interrupted group counts as played: " + stored()).c_str());

    // Stored texts that are no record, or past the table.
    for (auto [text, index] : {std::pair{"not json", 0}, std::pair{R"({"LastGroupIndex":99})", 4},
                               std::pair{R"({"LastGroupIndex":-5})", 0}})
    {
        store->ChangeRemoteDB(RemoteDBType::DRAMA, Kelto::Str(text));
        auto* read = DramaManager::Create();
        harness.Check(!read->get_First() && read->get_CurrGroupIndex() == index, text);
    }
    Zuv::RemoteDBManager = nullptr;
    return harness.Finish();
}

// Two actions of 0 and 500 ms: at time scale 2 the second starts after one
// second of scaled time; at 0 both at once.
int RunTimeScale()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"))->AddComponent<assettest::FiberRoot>());
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::testing::drama::AddTestKinds();
    ctx.host.Register(Kelto::New<vask::zuv::player::Player>());
    ctx.host.Register(vask::zuv::util::JsonUtil::ToObject<ZuvDramaGroupModelOwner>(
        Kelto::Str(R"({"ModelList":[{"ID":1,"Desc":"a"}]})")));
    ctx.host.Register(vask::zuv::util::JsonUtil::ToObject<ZuvDramaModelOwner>(Kelto::Str(
        R"({"ModelList":[{"ID":1,"GroupID":1,"ActionInfoList":[)" + Step("now") + "," + Step("later", 0, 500) + "]}]}")));
    for (float scale : {2.0f, 0.0f})
    {
        Events().clear();
        LudraEngine::Time::set_timeScale(scale);
        auto* manager = DramaManager::Create();
        manager->Start();
        harness.RunUntil([&] { return Events().size() == 4; }, "both actions end", 600);
        auto at = [&](int i, size_t skip) { return std::stof(Events()[i].substr(skip)); };
        const float gap = Events().size() == 4 ? at(2, 12) - at(0, 10) : -1;
        const bool ok = scale > 0 ? gap > 0.95f && gap < 1.1f : gap == 0.0f;
        harness.Check(ok, ("scale " + std::to_string(scale) + ": " + std::to_string(gap)).c_str());
    }
    LudraEngine::Time::set_timeScale(1.0f);
    return harness.Finish();
}
}  // namespace dramatest

TEST(DramaManager, PlaysTheGroupsInTurnSavesItsPlaceAndSkipsWhatIsLeft)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(dramatest::RunRuntime()), ::testing::ExitedWithCode(0), "");
}

TEST(DramaManager, ActionDelaysAreScaledGameTime)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(dramatest::RunTimeScale()), ::testing::ExitedWithCode(0), "");
}
