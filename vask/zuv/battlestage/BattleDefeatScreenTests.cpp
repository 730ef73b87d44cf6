// The defeat screen in the screen harness, built in code: its word for a
// defeat and for a time-out, one tip item a table row in table order, and
// what a tip's click does with a battle open: the battle closed first, then
// the level tip of a locked feature, or the tip's view opened with the
// level tip of a locked tab, or its tab selected a frame later; the guide
// clicks the tip its operation names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/BattleResultDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battlestage/battle/BattleResult.h"
#include "vask/zuv/battlestage/BattleDefeatScreen.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/context/Zuv.h"

namespace defeattest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using vask::zuv::battle::BattleFlow;

// A battle that stays open until it is closed: its flow never ends.
class OpenFlow : public BattleFlow
{
    KELTO_SCRIPT_CLASS(BattleFlow)
public:
    void Ctor(vask::zuv::battle::ZuvBattlefield* field) { BattleFlow::Ctor(field, nullptr); }
    // Yielding without end means the battle cannot finish by itself, so when the service reports
    // it closed, something must have closed it.
    Kelto::Enumerator Run() override
    {
        for (;;)
            co_yield nullptr;
    }
};

// Supplies only the endless flow and leaves the recorder and stage steps empty, so battles can
// open and close here without a real stage.
class OpenStaging : public vask::zuv::battle::BattleStaging
{
    KELTO_SCRIPT_CLASS(vask::zuv::battle::BattleStaging)
public:
    BattleFlow* Open(vask::zuv::battle::ZuvBattlefield* field, dto::BattlefieldDTO*) override
    {
        return Kelto::New<OpenFlow>(field);
    }
    void DisposeRecorder() override {}
    void CloseStage() override {}
};
}  // namespace defeattest
KELTO_DEFINE_NAMED(defeattest::OpenFlow, "Tests", "DefeatScreenOpenFlow")
KELTO_DEFINE_NAMED(defeattest::OpenStaging, "Tests", "DefeatScreenOpenStaging")

namespace defeattest
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using LudraEngine::GameObject;
namespace L = LudraLiterals;
using basal::domain::ZuvFuncSys;
using common::ZuvTabItemType;
using common::ZuvTabType;
using stagescreen::NewObject;
using stagescreen::NewPart;

// Handed to Launch as the classes of this scene: the widgets and controllers that RunDefeat adds
// to its objects, plus the fiber root.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<BattleResultFailUIController>();
    Kelto::ClassOf<BattleFailTipsItemController>();
}

// Builds one tip row. The tab group is fixed to WARE, so all rows select within the one group the
// scenario registers, and the description is derived from the name, such as "grow by the wares".
battle::BattleFailTipsModel* Tip(int32_t id, const char* name, const char* view, ZuvFuncSys feature, int32_t tabIndex,
                                 int32_t tabLevel)
{
    auto* tip = Kelto::New<battle::BattleFailTipsModel>();
    tip->ID = id;
    tip->Name = Kelto::Str(name);
    tip->Desc = Kelto::Str(std::string("grow by the ") + name);
    tip->ViewKey = Kelto::Str(view);
    // Every feature other than SHOP is written as WARE.
    tip->FuncSys = Kelto::Str(feature == ZuvFuncSys::SHOP ? "SHOP" : "WARE");
    tip->TabGroup = Kelto::Str("WARE");
    tip->TabIndex = tabIndex;
    tip->TabOpenLevel = tabLevel;
    return tip;
}

std::string Text(GameObject* label)
{
    return basal::ZuvLudraUtil::GetLabelText(label)->ToUTF8();
}

// Runs the whole scenario and returns the harness result as an exit code. The owners, rows, views
// and tabs are registered before the screen becomes active, because the screen reads the tip table
// once, in its Start.
int RunDefeat()
{
    ScreenHarness& harness = stagescreen::Launch(&DeclareClasses);
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    // Level 25 lies between the tab levels 20 and 30 of the two shop rows, so one tab is open and
    // the other locked.
    host.level = 25;
    // The wares wait for level 40; the shop is open.
    auto* features = host.Register(Kelto::New<basal::domain::FuncSysOwner>());
    features->SetFuncSysMap(ZuvFuncSys::SHOP, true);
    auto* rule = Kelto::New<basal::domain::FuncSysModel>();
    // The first click expects this same 40 in its message.
    rule->set_OpenLevel(40);
    features->SetFuncSysModelMap(ZuvFuncSys::WARE, rule);
    auto* results = host.Register(Kelto::New<battle::BattleResultOwner>());
    // The ids 7, 3 and 5 are in neither rising nor falling order, so an item list sorted by id
    // would fail the order checks below.
    battle::BattleFailTipsModel* tips[] = {Tip(7, "wares", "ware_view", ZuvFuncSys::WARE, 1, 1),
                                           Tip(3, "shop", "shop_view", ZuvFuncSys::SHOP, 2, 30),
                                           Tip(5, "market", "market_view", ZuvFuncSys::SHOP, 2, 20)};
    for (battle::BattleFailTipsModel* tip : tips)
        results->get_TipsList()->Add(tip);

    auto* views = Kelto::New<basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), views);
    // Each view gets a bare object as its root, which is enough to ask by key whether it has been
    // opened.
    for (const char* key : {"ware_view", "shop_view", "market_view"})
        views->Register(Kelto::New<basal::View>(Kelto::Str(key),
                                                Kelto::New<basal::GameObjectViewRootLoader>(NewObject(key, nullptr)),
                                                basal::ViewType::PANEL));
    auto* items = Kelto::New<common::ZuvTab::ItemTypeList>();
    // Tab indexes count from zero in this list: index 0 is WEAR and index 2 is ENCHANTING.
    for (ZuvTabItemType item : {ZuvTabItemType::WEAR, ZuvTabItemType::STRENGTHEN, ZuvTabItemType::ENCHANTING})
        items->Add(item);
    main::ZuvTabManager* tabsOf = main::ZuvTabManager::Get();
    tabsOf->AddTab(ZuvTabType::WARE, items);
    std::vector<std::string> said;
    // Collects the text of every tip box request. The list is captured by reference and emptied
    // between steps, so each check sees only its own step's messages.
    MainEvents::get_INS()->onRequestTipBoxOpen->Add(MainEvents::E<TipBoxArgs*>::Handler::FromLambda(
        [&said](MainEvents::E<TipBoxArgs*>::Info* info) { said.push_back(info->Args->get_Tip()->ToUTF8()); }));

    Kelto::Handle<battle::LocalBattleService> service(Kelto::New<battle::LocalBattleService>());
    // The maker has to be in place before the first CreateBattle, and it returns a new staging on
    // each call.
    service->SetStagingMaker(battle::LocalBattleService::StagingMaker::FromLambda(
        []() -> battle::BattleStaging* { return Kelto::New<OpenStaging>(); }));
    Zuv::AddService(service.Get());

    // The screen: the word, the grid and its first tip item.
    GameObject* screen = NewObject("Fail", nullptr);
    // The object stays inactive while its fields are wired, so that Start finds the grid and the
    // tip item already set.
    screen->SetActive(false);
    auto* fail = screen->AddComponent<BattleResultFailUIController>();
    fail->wordIcon = NewPart<vask::widgets::UISprite>("Word", screen);
    fail->grid = NewPart<vask::widgets::UIGrid>("Tips", screen);
    // The tip starts as a child of the grid, so the parent check below holds for the first item as
    // well as for the copies.
    fail->tipsItem = NewObject("Tip", fail->grid->get_gameObject());
    auto* first = fail->tipsItem->AddComponent<BattleFailTipsItemController>();
    first->nameLabel = NewPart<vask::widgets::UILabel>("Name", fail->tipsItem)->get_gameObject();
    first->icon = NewPart<vask::widgets::UISprite>("Icon", fail->tipsItem);
    first->descLabel = NewPart<vask::widgets::UILabel>("Desc", fail->tipsItem)->get_gameObject();
    screen->SetActive(true);
    // Start builds the items, so frames must pass before tipsItemList can be examined.
    harness.RunFrames(2);

    harness.Check(fail->tipsItemList->get_Count() == 3 && fail->tipsItemList->get_Item(0) == fail->tipsItem,
                  "one item a row, the first the prefab's own");
    for (int32_t i = 0; i < 3; ++i)
    {
        GameObject* item = fail->tipsItemList->get_Item(i);
        auto* shown = item->GetComponent<BattleFailTipsItemController>();
        // Comparing the shown texts and not just the model catches a copy that still carries the
        // first row's contents. The icon name is checked by id, so the second item must end in 3.
        harness.Check(shown->get_Model() == tips[i] && Text(shown->nameLabel) == tips[i]->Name->ToUTF8() &&
                          Text(shown->descLabel) == tips[i]->Desc->ToUTF8() &&
                          shown->icon->get_spriteName()->ToUTF8() == L::kFailTipIconPrefix + std::to_string(tips[i]->ID) &&
                          item->get_transform()->get_parent() == fail->grid->get_transform(),
                      ("tip " + std::to_string(i) + " in table order in the grid").c_str());
    }
    // Only the timeout flag differs between the two results, and both go to the same screen, so
    // the word must change on an update.
    for (bool timeOut : {false, true})
    {
        auto* message = Kelto::New<dto::BattleResultDTO>();
        message->set_mark(1);
        message->set_timeout(timeOut);
        fail->UpdateByData(battle::BattleResult::Create(message));
        harness.Check(fail->wordIcon->get_spriteName()->ToUTF8() == (timeOut ? L::kTimeOutWordSprite : L::kDefeatWordSprite),
                      timeOut ? "a time-out shows its word" : "a defeat shows its word");
    }

    auto opened = [&](const char* key) { return views->IsOpened(Kelto::Str(key)); };
    // Opens a battle, then calls the click handler directly. The battle must be closed before any
    // frame runs, which shows that the handler itself closes it. The three frames afterwards give
    // the tab selection time to pass its one-frame wait.
    auto click = [&](int32_t i) {
        service->CreateBattle(stagetest::StandardField(), 7);
        harness.Check(service->get_IsOpen(), "a battle is open");
        GameObject* item = fail->tipsItemList->get_Item(i);
        item->GetComponent<BattleFailTipsItemController>()->OnClickHandler(item);
        harness.Check(!service->get_IsOpen(), "a tip's click closes the battle first");
        harness.RunFrames(3);
    };
    click(0);
    // This row's tab level is 1, below the player's 25, so the message can only come from the
    // feature check. The view stays closed because the handler returns before opening it.
    harness.Check(said == std::vector<std::string>{"Opens at player level 40"} && !opened("ware_view"),
                  "a locked feature opens nothing and says its level");
    said.clear();
    click(1);
    // The row points at tab index 2, ENCHANTING. WEAR still being selected shows that the locked
    // tab was not selected although its view opened.
    harness.Check(said == std::vector<std::string>{"Opens at player level 30"} && opened("shop_view") &&
                      tabsOf->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::WEAR,
                  "a locked tab opens the view and says the tab's level");
    said.clear();
    // The guide's operation names the third tip by its id.
    auto* param = Kelto::New<GuideOperateArgs::ParamList>();
    // The guide passes ids as text, so the handler has to parse this into the number 5.
    param->Add(Kelto::Str("5"));
    service->CreateBattle(stagetest::StandardField(), 7);
    // All three items listen to this event. Those with ids 7 and 3 ignore it, and the third runs
    // its click with no call from the test.
    MainEvents::get_INS()->onGuideOperate->Trigger(nullptr,
                                                   GuideOperateArgs::Create(basal::ZuvOperationType::UPGRADE_POWER, param));
    harness.RunFrames(3);
    // Feature and tab are both open for this row, so nothing is said. Tab index 2 now leads to
    // ENCHANTING, which the previous step left unselected.
    harness.Check(!service->get_IsOpen() && said.empty() && opened("market_view") &&
                      tabsOf->GetSelectedItemType(ZuvTabType::WARE) == ZuvTabItemType::ENCHANTING,
                  "the guide clicks the tip it names, whose view opens on its tab");
    // Undoes LoadStageConfig from the start of the scenario.
    stagetest::UnloadStageConfig();
    return harness.Finish();
}
}  // namespace defeattest

TEST(DefeatScreen, ItsWordItsTipsInTableOrderAndATipsClickClosesTheBattleThenLeadsToItsViewAndTab)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in a child process that ends with its result, so the global managers and
    // handlers it sets up do not stay behind for other tests. The threadsafe style starts that
    // child by running the test binary again.
    EXPECT_EXIT(std::exit(defeattest::RunDefeat()), ::testing::ExitedWithCode(0), "");
}
