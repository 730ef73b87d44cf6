// The campaign battle from the fake game server to the victory screen: the
// battle reply's description (Tests/fixtures/scenarios/battle.txt) opens a
// staged battle with the replay's seed; the simulation runs under the
// default flow with the recorder feeding the stage, which plays it in the
// screen harness; the settlement the fake receives must be the simulation's
// golden bytes (the scenario expects them), and its reply's result opens
// the victory screen. The stage's battlefield is built before the recorder
// files its first motion. The recorded motions equal
// Tests/golden/stage/campaign-motions.txt and the playback event log (the
// stage's events, the commands, the sounds and the tweens, frames counted
// from the battle's opening) equals Tests/golden/stage/campaign-playback.log,
// with no job workers and with four. The scenario is the campaign battle's
// (campaign-battle.txt) with a result in the settlement's reply; it and the
// log are rewritten with LUDRA_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "LudraEngine/GameObject.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/battlestage/MotionTextSupport.h"
#include "Tests/vask/zuv/battlestage/StagePlaybackLog.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battlestage/battle/BattleFlows.h"
#include "vask/zuv/battlestage/battle/BattleRecorder.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageConfig.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "CampaignPlaybackIdentity")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace campaignplayback
{
using namespace vask::zuv;
using namespace vask::zuv::battle;
using battlestage::BattleStage;
namespace L = LudraLiterals;

constexpr int32_t kLevel = 1031000001;
constexpr uint64_t kSeed = 7;
constexpr const char* kScenario = "battle.txt";

std::string Fixture(const std::string& path)
{
    return vask::zuv::testing::ReadFixture(std::string(LUDRA_TEST_FIXTURES) + "/" + path);
}

// The settlement's reply: a win with the grade the simulation settles with.
constexpr const char* kResultReply =
    "reply 102308 100 BattleResultDTO(winCamp=1, battlefieldID=880011L, mark=2, awardList=[], timeout=false, "
    "battleType=1)";

// The campaign battle's scenario with the settlement answered by a result.
std::string ScenarioText()
{
    std::string text = Fixture("scenarios/campaign-battle.txt");
    const std::string head = "# The campaign battle over the game server: log in, ask for a level's\n"
                             "# battle, get its description (the bytes below), and receive the\n"
                             "# settlement of the battle run with the replay's seed. Written by\n"
                             "# vask/zuv/battle/BattlePipelineTests.cpp (LUDRA_UPDATE_GOLDEN=1).\n";
    if (text.compare(0, head.size(), head) == 0)
        text = "# The campaign battle played on the stage: as campaign-battle.txt, whose\n"
               "# settlement the reply answers with the battle's result. Written by\n"
               "# vask/zuv/battlestage/battle/CampaignPlaybackTests.cpp (LUDRA_UPDATE_GOLDEN=1).\n" +
               text.substr(head.size());
    const std::string plain = "reply 102308 100\n";
    const size_t at = text.find(plain);
    if (at != std::string::npos)
        text.replace(at, plain.size(), std::string(kResultReply) + "\n");
    return text;
}

std::string Prepare()
{
    const std::string text = ScenarioText();
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
        std::ofstream(std::string(LUDRA_TEST_FIXTURES) + "/scenarios/" + kScenario, std::ios::binary) << text;
    return text;
}

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    stagescene::DeclareSceneClasses();
    Kelto::ClassOf<stagescene::HeardAudio>();
    Kelto::ClassOf<vask::zuv::testing::MemoryLocalStore>();
    Kelto::ClassOf<vask::zuv::testing::FakeGameIdentity>();
    Kelto::ClassOf<vask::zuv::testing::NeverLoadedRoot>();
}

// The figures of the campaign's fighters and its backdrop.
std::string CampaignFigures()
{
    std::string text;
    int id = 1000;
    for (const char* avatar : {"cp_knight", "cp_hunter", "cp_wolf", "cp_shaman", "cp_totem"})
    {
        text += stagescene::Figure(avatar, id);
        id += 10;
    }
    // The campaign's battlefield row names the silent backdrop.
    text += "bundle " + std::string(L::kStageBGBundlePrefix) + "bg_silent\n" +
            stagescene::Object(1100, "bg_silent", 0, {1102}) + stagescene::Sprite(1102, "0.2 0.2 0.3 1") +
            "asset bg_silent 1100\n";
    return text;
}

// The committed text of the golden, or the new one written when asked.
std::string Golden(const std::string& name, const std::string& now)
{
    const std::string path = std::string(LUDRA_TEST_FIXTURES) + "/../golden/stage/" + name;
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
    {
        std::ofstream(path, std::ios::binary) << now;
        std::fprintf(stderr, "wrote %s\n", path.c_str());
    }
    return vask::zuv::testing::ReadFixture(path);
}

int RunCampaign(int workers)
{
    const std::string written = Prepare();
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.jobWorkers = workers;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(stagescene::Bundles().c_str());
    harness.Build(CampaignFigures().c_str());
    harness.Build(stagescene::Object(10, L::kStageUIContainerName, 0).c_str());
    harness.Launch();
    Zuv::Init();
    auto* fibers = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(fibers->AddComponent<assettest::FiberRoot>());
    stagescene::PlayingHarness() = &harness;
    battlestage::StageAssets::source = &stagescene::MadeAtOnce;
    battlestage::StageElementManager::fullCollect = [] {};
    harness.Check(Fixture(std::string("scenarios/") + kScenario) == written,
                  "the committed scenario is the campaign battle's with the result");

    vask::zuv::testing::FakeGameSession session(kScenario);
    harness.Check(session.Listening(), session.game.Error().c_str());
    auto& host = session.ctx.host;
    stagetest::LoadStageConfig(host);
    harness.Check(vask::zuv::testing::LoadCampaignRows(host), "the campaign rows load");
    stagescene::AddCoinRow();
    Zuv::AudioManager = Kelto::New<stagescene::HeardAudio>();
    stagescene::HeardAudio::logged = true;
    stagescene::HeardAudio::kept = false;
    Zuv::GetPValue()->SetText(Kelto::Str(L::kStageSpeedTableKey),
                              Kelto::Str(R"({"Levels": [{"PLevel": 0, "VIPLevel": 0, "Speed": 1.0, "Tips": "", "Index": 0}]})"));
    Zuv::LocalData = Kelto::New<util::LocalData>(Kelto::Str("u1"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    battlestage::BattleSetting::set_Current(battlestage::BattleSetting::Create());

    // The battle module's and the stage's configurations, as start-up runs them.
    auto* battleConfig = Kelto::New<BattleConfig>();
    battleConfig->ConfigSOHandler();
    battleConfig->ConfigOther();
    auto* stageConfig = Kelto::New<battlestage::BattleStageConfig>();
    stageConfig->ConfigEventHandler();
    stageConfig->ConfigOther();
    Kelto::Ref<LocalBattleService> service = Zuv::GetService<LocalBattleService>();
    harness.Check(service != nullptr, "the battle service is registered");
    service->SetSeedSource(LocalBattleService::SeedSource::FromLambda([] { return kSeed; }));
    // The settlement goes to the server as the configuration sends it; the
    // test hears when its reply is in, so that the harness's frames wait for
    // the network and the log does not depend on its timing.
    bool replied = false;
    service->SetSender(LocalBattleService::Sender::FromLambda(
        [&replied](dto::BattleFinishDTO* finish, LocalBattleService::ResponseCallback* onReply) {
            Kelto::Ref<LocalBattleService::ResponseCallback> passed = onReply;
            Zuv::GetService<server::BattleService>()->Settle(
                finish, LocalBattleService::ResponseCallback::FromLambda([&replied, passed](basal::ZuvResponse* reply) {
                    replied = true;
                    if (passed != nullptr)
                        passed->Invoke(reply);
                }));
        }));
    session.ctx.AddView(basal::ViewKeys::WAIT_LOADING_VIEW, basal::ViewType::TOOLTIP);
    harness.Check(session.LogIn(), session.Faults().c_str());

    // The stage builds its battlefield before the recorder files a motion.
    int32_t motionsAtCreation = -1;
    bool fieldAtCreation = false;
    battlestage::BattleStageEvents::get_Instance()->onStageCreated->Add(
        battlestage::BattleStageEvents::StageEvent::Handler::FromLambda(
            [&](battlestage::BattleStageEvents::StageEvent::Info* info) {
                fieldAtCreation = Kelto::Cast<BattleStage>(static_cast<System::Object*>(info->Sender))->get_Battlefield() != nullptr;
                motionsAtCreation = Kelto::Cast<StagedBattle>(service->get_Staging())->recorder->get_Report()->get_Count();
            }));
    const int eventsFrom = Events().Count();
    const int tweensFrom = Tweens().Count();
    stagetest::StartPlaybackLog();
    auto* embattle = Kelto::New<dto::EmbattleDTO>();
    embattle->set_totem(5);
    embattle->set_fighterIndexs(Kelto::New<System::Collections::Generic::List<int64_t>>());
    embattle->get_fighterIndexs()->Add(11);
    session.Service<server::BattleService>()->CampaignBattle(kLevel, embattle, nullptr);
    harness.Check(session.RunUntil([&] { return service->get_IsOpen(); }),
                  ("the battle reply opens the battle: " + session.Faults()).c_str());
    harness.Check(fieldAtCreation && motionsAtCreation == 0, "the stage's battlefield comes before the first motion");
    const int32_t start = harness.Frame();
    Kelto::Ref<StagedBattle> staged = Kelto::Cast<StagedBattle>(service->get_Staging());
    Kelto::Ref<BattleStage> stage = staged->stage;
    Kelto::Ref<BattleRecorder> recorder = staged->recorder;

    // Frames until the victory screen has come; a settlement sent holds the
    // frames until its reply is in.
    auto shown = [&] {
        battlestage::StageBattlefield* field = stage->get_Battlefield();
        battlestage::BattlefieldRoot* root = field != nullptr ? field->get_Root() : nullptr;
        return root != nullptr && root->battleResultWinUI != nullptr;
    };
    for (int frame = 0; frame < 40000 && !shown() && service->get_IsOpen(); ++frame)
    {
        harness.RunFrames(1);
        session.Frame();
        if (service->get_LastSettlement() != nullptr && !replied && !session.RunUntil([&] { return replied; }))
        {
            harness.Check(false, ("the settlement's reply: " + session.Faults()).c_str());
            break;
        }
    }
    harness.Check(shown(), "the victory screen opens");
    harness.RunFrames(30);
    stagetest::StopPlaybackLog();
    harness.Check(session.Finished() && session.Faults().empty(),
                  ("the settlement is the simulation's golden: " + session.Faults()).c_str());

    const std::string motions = motiontext::Text(recorder->get_Report());
    const std::string expectedMotions = vask::zuv::testing::ReadFixture(
        std::string(LUDRA_TEST_FIXTURES) + "/../golden/stage/campaign-motions.txt");
    if (motions != expectedMotions)
        std::ofstream(ScreenHarness::FailureFolder() + "/campaign-motions.txt", std::ios::binary) << motions;
    harness.Check(motions == expectedMotions, "the staged battle records the campaign's motions");

    std::string log = "# events\n";
    stagetest::AddLines(log, Events(), eventsFrom, start);
    log += "# tweens\n";
    stagetest::AddLines(log, Tweens(), tweensFrom, start);
    const std::string expected = Golden("campaign-playback.log", log);
    if (log != expected)
    {
        std::ofstream(ScreenHarness::FailureFolder() + "/campaign-playback.log", std::ios::binary) << log;
        std::fprintf(stderr, "the playback log differs from its golden; it was written to %s/campaign-playback.log\n",
                     ScreenHarness::FailureFolder().c_str());
    }
    harness.Check(log == expected, "the playback log equals its golden");

    service->Close();
    harness.RunFrames(1);
    harness.Check(BattleStage::GetCurrent() == nullptr, "closing the battle closes its stage");
    battlestage::StageAssets::source = nullptr;
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(CampaignPlayback, TheServersBattlePlaysOnTheStageSettlesWithTheGoldenBytesAndOpensTheVictoryScreen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int workers : {0, 4})
        EXPECT_EXIT(std::exit(RunCampaign(workers)), ::testing::ExitedWithCode(0), "") << workers << " workers";
}
}  // namespace campaignplayback
