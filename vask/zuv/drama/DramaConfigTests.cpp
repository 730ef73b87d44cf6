// The story module's set-up: the domain phase reads both drama tables on a
// worker and makes the scripted-battle manager (a table that does not read
// leaves only its domain out); the scripted battles start from their table,
// read once, every one as a story battle without a settlement; the view
// phase registers the three boxes in the guide's layer a frame apart, and
// their roots, and only theirs, go under the guide panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestDefinitions.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaConfig.h"
#include "vask/zuv/drama/DramaModels.h"
#include "vask/zuv/drama/ZuvDramaLiterals.h"
#include "vask/zuv/util/JsonUtil.h"

namespace
{
namespace zuv = vask::zuv;
namespace L = LudraLiterals;
using zuv::drama::DramaBattleManager;

// Runs a phase's steps to their end, waiting out each job it yields on.
bool RunPhase(System::Collections::IEnumerator* steps)
{
    Kelto::Handle<System::Object> held(dynamic_cast<System::Object*>(steps));
    while (steps->MoveNext())
        if (auto* job = dynamic_cast<zuv::basal::CResult*>(steps->get_Current()))
        {
            while (!job->get_IsFinished())
                std::this_thread::yield();
            if (!job->get_IsSucceed())
                return false;
        }
    return true;
}

// The campaign fixture's battlefield as a table row under the id, of the
// type; without teams, one the battle service refuses.
std::string Row(int64_t id, int32_t type, bool teams = true)
{
    auto* field = battletest::campaign::Battlefield();
    field->set_battlefieldID(id);
    field->set_battleType(type);
    if (!teams)
        field->get_battleTeamList()->Clear();
    return zuv::util::JsonUtil::ToJson(field)->ToUTF8();
}
}  // namespace

TEST(DramaConfig, TheDomainPhaseRegistersWhatReadsAndMakesTheBattleManager)
{
    zuv::testing::FeatureTestContext ctx;
    zuv::Zuv::AddElement(zuv::Zuv::KeyOf<zuv::DomainManager>(), Kelto::New<zuv::DomainManager>());
    ctx.host.AddTable(L::kDramaGroupTableName, R"({"ModelList":[{"ID":1,"Desc":"opening"}]})");
    ctx.host.AddTable(L::kDramaTableName, R"({"ModelList":[{"ID":2,"GroupID":1,"ActionInfoList":[{"Type":"NO_SUCH_KIND"}]}]})");
    testlog::Clear();
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::drama::DramaConfig>()->ConfigDomainAsync()));
    EXPECT_NE(zuv::Zuv::GetDomain<zuv::drama::ZuvDramaGroupModelOwner>(), nullptr);
    EXPECT_EQ(zuv::Zuv::GetDomain<zuv::drama::ZuvDramaModelOwner>(), nullptr);
    int errors = 0;
    for (const std::string& line : testlog::Lines())
        errors += line.find(L::kDramaTableName) != std::string::npos && line.find("NO_SUCH_KIND") != std::string::npos;
    EXPECT_EQ(errors, 1);
    ASSERT_NE(DramaBattleManager::get_Current(), nullptr);
    EXPECT_FALSE(DramaBattleManager::get_Current()->get_Inited());
}

// The test content's three story tables read without a word logged.
TEST(DramaConfig, TheTestContentsStoryTablesRead)
{
    zuv::testing::FeatureTestContext ctx;
    zuv::Zuv::AddElement(zuv::Zuv::KeyOf<zuv::DomainManager>(), Kelto::New<zuv::DomainManager>());
    const std::string folder = LUDRA_TEST_FIXTURES "/../../tools/assetwriter/test-content/config/";
    for (const char* table : {L::kDramaGroupTableName, L::kDramaTableName, L::kDramaBattlefieldTableName})
        ctx.host.AddTable(table, zuv::testing::ReadFixture(folder + table + ".json"));
    testlog::Clear();
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::drama::DramaConfig>()->ConfigDomainAsync()));
    DramaBattleManager::get_Current()->Init();
    EXPECT_EQ(testlog::Lines(), std::vector<std::string>{});
    auto* groups = zuv::Zuv::GetDomain<zuv::drama::ZuvDramaGroupModelOwner>();
    auto* scenes = zuv::Zuv::GetDomain<zuv::drama::ZuvDramaModelOwner>();
    ASSERT_NE(groups, nullptr);
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(groups->get_Count(), 1);
    for (int32_t id : {2223, 2250, 2293})
        EXPECT_EQ(Kelto::NotNull(scenes->GetModel(id))->get_GroupID(), 1) << id;
    // The opening battle's field is the one the story asks for, read whole.
    dto::BattlefieldDTO* field = nullptr;
    ASSERT_TRUE(DramaBattleManager::get_Current()->bfDTOMap->TryGetValue(9001, field));
    EXPECT_EQ(Kelto::NotNull(field)->get_battleTeamList()->get_Count(), 2);
}

TEST(DramaBattleManager, ReadsItsTableOnTheFirstBattleAndStartsEveryOneAsAStoryBattle)
{
    zuv::testing::FeatureTestContext ctx;
    ctx.host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
    ASSERT_TRUE(zuv::testing::LoadCampaignRows(ctx.host));
    auto* service = Kelto::New<zuv::battle::LocalBattleService>();
    zuv::Zuv::AddService(service);
    std::vector<std::pair<int64_t, zuv::battle::BattleType>> opened;
    service->get_OnOpened()->Add(zuv::battle::LocalBattleService::OpenedEvent::Handler::FromLambda(
        [&](zuv::battle::LocalBattleService::OpenedEvent::Info* info) {
            opened.emplace_back(info->Args->battlefieldID, info->Args->type);
        }));
    // Two rows of id 7, the earlier one refused by the service, so the later
    // must win; one of id 8; none says story.
    ctx.host.AddTable(L::kDramaBattlefieldTableName,
                      "{\"ModelList\":[" + Row(7, 1, false) + "," + Row(8, 2) + "," + Row(7, 3) + "]}");
    auto* manager = DramaBattleManager::Create();
    EXPECT_FALSE(manager->CreateBattle(99)) << "an id not in the table starts nothing";
    EXPECT_TRUE(opened.empty());
    // Read once: a table changed afterwards is not seen.
    ctx.host.AddTable(L::kDramaBattlefieldTableName, "{\"ModelList\":[" + Row(99, 1) + "]}");
    EXPECT_FALSE(manager->CreateBattle(99));
    EXPECT_TRUE(manager->CreateBattle(7));
    EXPECT_TRUE(manager->CreateBattle(8));
    ASSERT_EQ(opened.size(), 2u);
    for (const auto& [id, type] : opened)
        EXPECT_EQ(type, zuv::battle::BattleType::DRAMA) << id;
    EXPECT_EQ(opened[0].first, 7);
    EXPECT_EQ(opened[1].first, 8);
    EXPECT_EQ(service->get_LastSettlement(), nullptr) << "a story battle sends no settlement";
}

namespace
{
// The view phase and the boxes' layer, on the player's own frames.
int RunViews()
{
    ScreenHarness& harness = ScreenHarness::Prepare(ScreenHarnessOptions{});
    harness.Launch();
    zuv::Zuv::Init();
    zuv::testing::FeatureTestContext ctx;
    auto* ui = Kelto::New<zuv::main::ZuvUI>();
    ui->set_GuidePanel(Kelto::New<LudraEngine::GameObject>(Kelto::Str("GuidePanel")));
    zuv::Zuv::set_UI(ui);
    Kelto::New<zuv::drama::DramaConfig>()->ConfigEventHandler();

    using zuv::basal::ViewKeys;
    zuv::basal::ViewManager* views = ctx.views.Get();
    Kelto::Handle<System::Collections::IEnumerator> steps(
        static_cast<System::Collections::IEnumerator*>(zuv::drama::DramaConfig::RegisterViews(views)));
    auto has = [&](const char* key) {
        return views->HasView(Kelto::Str(key)) && views->GetView(Kelto::Str(key))->get_Type() == zuv::basal::ViewType::GUIDE;
    };
    steps->MoveNext();
    harness.Check(has(ViewKeys::DIALOG_BOX) && !has(ViewKeys::INTRODUCE_BOX), "the dialogue box first");
    steps->MoveNext();
    harness.Check(has(ViewKeys::INTRODUCE_BOX) && !has(ViewKeys::SKIP_BOX), "a frame later the introduce box");
    harness.Check(!steps->MoveNext() && has(ViewKeys::SKIP_BOX), "then the skip box");

    LudraEngine::Transform* panel = ui->get_GuidePanel()->get_transform();
    for (const char* key : {ViewKeys::DIALOG_BOX, ViewKeys::INTRODUCE_BOX, ViewKeys::SKIP_BOX, ViewKeys::GUIDE_VIEW})
    {
        auto* view = Kelto::New<zuv::basal::View>(Kelto::Str(key), Kelto::New<zuv::testing::NeverLoadedRoot>());
        view->viewRoot = Kelto::New<LudraEngine::GameObject>(Kelto::Str(key));
        zuv::basal::ViewEvents::get_Instance()->onViewRootLoaded->Trigger(view, Kelto::New<zuv::basal::ViewEventArgs>(nullptr));
        const bool under = view->get_ViewRoot()->get_transform()->get_parent() == panel;
        harness.Check(under == (key != ViewKeys::GUIDE_VIEW), key);
    }
    zuv::Zuv::set_UI(nullptr);
    return harness.Finish();
}
}  // namespace

TEST(DramaConfig, RegistersTheBoxesInTheGuidesLayerAFrameApartAndHangsOnlyThemUnderTheGuidePanel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunViews()), ::testing::ExitedWithCode(0), "");
}
