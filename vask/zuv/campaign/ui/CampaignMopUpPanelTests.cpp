// The mop-up result view on the player's own frames, over the content
// builder's prefab: three challenges and the extra awards in four blocks
// numbered and headed, the blocks' rows and heights, a block of only
// experience and coins, a tap that shows everything at once, a close while
// the list is built (ruling: its fibers stop), the repeat's checks (too
// little energy: the buy box alone; a VIP refusal: its fixed text), its
// request and the rebuilt list, and the map placed on the mopped-up level;
// the completed list drawn on Mesa against Tests/golden/campaign-mop-up.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/render/UIDrawCall.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignMopUpPanel.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace mopuptest
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::Award;
using vask::zuv::basal::domain::AwardList;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ZuvItemType;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kHelmGoods;

// The MopLevels table below spells the same ID out as text, so the two must change together.
constexpr int32_t kLevel = 1004000101;

// Handed to the harness through options.classes. It adds the widget classes and the fiber root to
// what DeclareCampaignSceneClasses covers.
void DeclareClasses()
{
    DeclareCampaignSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<vask::widgets::UIProgressBar>();
}

// n goods awards, then experience 40 and coins 300 when asked.
AwardList* Awards(int32_t goods, bool expAndCoins = true)
{
    // Experience and coins go into the list ahead of the goods.
    auto* list = Kelto::New<AwardList>(nullptr);
    if (expAndCoins)
    {
        auto* exp = Kelto::New<Award>(1008000000, 40);
        exp->set_ItemType(ZuvItemType::EXP);
        list->GetAwardList()->Add(exp);
        auto* coins = Kelto::New<Award>(1010000002, 300);
        coins->set_ItemType(ZuvItemType::RESOURCES);
        list->GetAwardList()->Add(coins);
    }
    // Each goods award gets its own amount, counting from 1, so the icons can be told apart:
    // Awards(5) gives the helm with amounts 1, 2, 3, 4 and 5.
    for (int32_t i = 0; i < goods; ++i)
        list->GetAwardList()->Add(Kelto::New<Award>(kHelmGoods, i + 1));
    return list;
}

std::string Text(GameObject* label)
{
    return vask::zuv::basal::ZuvLudraUtil::GetLabelText(label)->ToUTF8();
}

// Summarises the visible blocks in list order: the text of the count label, or "extra" where the
// extra-awards part is active, each followed by a semicolon. Inactive blocks are left out, so
// objects kept from a longer list do not show up in the result. A panel without a list gives an
// empty string.
std::string Blocks(CampaignMopUpPanelController* panel)
{
    std::string blocks;
    for (int32_t i = 0; panel->itemList != nullptr && i < panel->itemList->get_Count(); ++i)
    {
        GameObject* go = panel->itemList->get_Item(i);
        auto* block = go->GetComponent<CampaignMopUpAwardController>();
        if (go->get_activeSelf())
            blocks += (block->extendAwardInfo->get_activeSelf() ? std::string("extra") : Text(block->countLabel)) + ";";
    }
    return blocks;
}

// The shader a label's batch draws with.
std::string ShaderOf(GameObject* label)
{
    // Each step may be null, for instance for a label that has no draw call yet. The result is
    // then "none", which fails the comparison with a readable message instead of crashing.
    auto* widget = label->GetComponent<vask::widgets::UILabel>();
    vask::widgets::UIDrawCall* batch = widget != nullptr ? widget->drawCall.Get() : nullptr;
    LudraEngine::Material* material = batch != nullptr ? batch->get_dynamicMaterial() : nullptr;
    return material != nullptr ? material->get_shader()->get_name()->ToUTF8() : "none";
}

bool ButtonsShown(CampaignMopUpPanelController* panel)
{
    return panel->batchSweepBtn->get_activeSelf() && panel->againSweepBtn->get_activeSelf() && panel->closeBtn->get_activeSelf();
}

// Runs the whole scenario in one go and returns the harness's result, which the test uses as the
// exit code. The steps share the panel, the level, the award record and the collected tips and
// boxes, so each one depends on the state the step before it left behind.
int RunMopUp()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "campaign-bundles.txt", L::kCampaignBundles[3]))
        return harness.Finish();
    vask::zuv::basal::AssetStorage* storage = vask::zuv::Zuv::get_AS();
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return vask::zuv::Zuv::RunFiber(steps); });
    ctx.AddView(vask::zuv::basal::ViewKeys::CAMPAIGN_MOP_UP_VIEW, vask::zuv::basal::ViewType::BOX);
    FighterWorld world;
    // The value has to suit two kinds of checks: the list must still be under construction after
    // two frames, yet complete within the RunUntil limits.
    vask::zuv::Zuv::valueProperties->SetText(Kelto::Str(L::kCampaignMopUpPopSecondsKey), Kelto::Str("0.05"));
    // Level 30 clears both level limits of the table row below (1 and 10), so the player's level
    // is not what stops a mop-up here.
    world.host.level = 30;
    int32_t vip = 0;
    // The getter captures vip by reference, so assigning the local later changes the level the
    // panel sees without registering again.
    vask::zuv::basal::domain::DomainHost::SetVipLevel(
        vask::zuv::basal::domain::DomainHost::VipLevel::FromLambda([&vip] { return vip; }));
    world.SetResource(vask::zuv::basal::domain::ResourcesType::ENERGY, 30);
    // The alias "free" is what the level row's MonsterTeam names, and the cost of 6 in this row is
    // the energy one challenge takes. The energy amounts set in this function are chosen around
    // it: 30 covers two challenges (12), 5 does not cover one.
    world.host.AddTable("MopTeams", R"({"ModelList":[{"ItemID":1029000201,"Alias":"free","MonsterList":[["--"]],)"
                                    R"("BattleTryCostNumList":[6]}]})");
    world.Load<vask::zuv::module::fighter::ZuvMonsterTeamModel>("MopTeams");
    // VipMopLevel 2 is the threshold for the repeat checks: they run first with VIP level 0 and
    // then with 2.
    world.host.AddTable("MopLevels", R"({"ModelList":[{"ID":1004000101,"Alias":"boss","Chapter":1,"Section":1,)"
                                     R"("CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1,"TotalTimes":3,)"
                                     R"("MopUpLimitLevel":10,"VipMopLevel":2,"MopUpCostDiamondNum":3,"MonsterTeam":"free"}]})");
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("MopLevels"));
    auto* owner = world.host.Register(Kelto::New<CampaignOwner>());
    auto* chapter = Kelto::New<CampaignChapter>();
    chapter->ChapterNum = 1;
    auto* level = Kelto::New<CampaignLevelInfo>();
    level->ItemID = kLevel;
    level->set_State(LevelsState::PASS);
    level->RemainTimers = 3;
    chapter->SetCampaignLevel(level);
    owner->SetCampaginChapter(CampaignType::NORMAL, chapter);
    owner->CurrSweepItemID = kLevel;
    auto* record = world.host.Register(Kelto::New<CampaignMopUpAwardInfo>());
    // Refills the one record in place, with a mop-up result per number. A 0 gives a result of only
    // experience and coins, and the extra awards get one helm without either. The panel is given
    // this same record, so a refill changes its data without a new assignment.
    auto fill = [&](std::initializer_list<int32_t> goods) {
        record->CampaignMopUpAwardList->Clear();
        for (int32_t n : goods)
        {
            auto* sweep = Kelto::New<CampaignMopUpAward>();
            sweep->AwardList = Awards(n);
            record->CampaignMopUpAwardList->Add(sweep);
        }
        record->ExtendAwardList = Awards(1, false);
    };
    int stops = 0;
    // Counts the stop events. The counter is set back to 0 before each step that checks it, so
    // earlier triggers do not matter.
    CampaignEvents::get_INS()->onStopMopUpAwardAnimation->Add(CampaignEvents::Plain::Handler::FromLambda([&](auto*) { ++stops; }));
    std::vector<std::string> tips;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    std::vector<ConfirmBoxType> boxes;
    Kelto::Handle<System::Object> confirmed;
    // Takes the place of the real box: it notes which type was asked for and keeps the second
    // parameter, which is the confirm callback for the diamonds' box. The handle holds on to that
    // object until the test invokes it. Fewer than two parameters leave it null.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType type, auto* params) {
        boxes.push_back(type);
        confirmed = Kelto::Handle<System::Object>(params != nullptr && params->get_Length() > 1 ? (*params)[1] : nullptr);
    }));

    GameObject* root = assettest::LoadPrefab(harness, storage, Kelto::Str(L::kCampaignBundles[3]), L::kCampaignMopUpPrefab);
    if (root == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, vask::zuv::testing::NewInterfaceRoot().root);
    auto* panel = root->GetComponent<CampaignMopUpPanelController>();

    // Three challenges: 5 items, 4 items, only experience and coins.
    fill({5, 4, 0});
    panel->set_CampaignMopUpAwardInfo(record);
    panel->SetCampaginLevelInfo(level);
    // Two frames are enough for the build to be under way but not finished, which the next check
    // relies on.
    harness.RunFrames(2);
    harness.Check(!ButtonsShown(panel) && panel->coroutineID != 0, "the list is being built, the buttons hidden");
    harness.RunUntil([&] { return ButtonsShown(panel); }, "the list completes", 600);
    harness.Check(Blocks(panel) == "1;2;3;extra;", ("three numbered blocks and the extra awards: " + Blocks(panel)).c_str());
    auto block = [&](int32_t i) { return panel->itemList->get_Item(i)->GetComponent<CampaignMopUpAwardController>(); };
    // Rows hold four icons, so index 4 is the first of the second row: column 4 % 4 = 0 gives x 0,
    // and row 4 / 4 = 1 gives y -118.
    const LudraEngine::Vector3 fifth = block(0)->awardObjList->get_Item(4)->get_transform()->get_localPosition();
    harness.Check(fifth.x == 0 && fifth.y == -118 && block(0)->line->get_transform()->get_localPosition().y == -186 &&
                      block(0)->get_Height() == 331,
                  "five items: two rows, the fifth at (0, -118), the line at -186, 331 high");
    // The second block has to start exactly one first-block height lower, so an error in
    // get_Height would also show up as a gap or an overlap here.
    harness.Check(block(1)->line->get_transform()->get_localPosition().y == -70 && block(1)->get_Height() == 183 &&
                      panel->itemList->get_Item(1)->get_transform()->get_localPosition().y ==
                          panel->itemList->get_Item(0)->get_transform()->get_localPosition().y - 331,
                  "four items: one row, the line at -70, 183 high, under the first block");
    harness.Check(Text(block(2)->unAwardLabel) == L::kCampaignMopUpNoItems && Text(block(2)->expLabel) == "40" &&
                      Text(block(2)->coinLabel) == "300",
                  "only experience and coins: the empty text and both first amounts");
    // Asks activeInHierarchy rather than activeSelf, because a label also counts as hidden when a
    // parent object is switched off.
    harness.Check(!block(3)->countLabel->get_activeInHierarchy() && !block(3)->expLabel->get_activeInHierarchy() &&
                      !block(3)->coinLabel->get_activeInHierarchy() && block(3)->awardObjList->get_Count() == 1 &&
                      block(3)->awardObjList->get_Item(0)->get_activeInHierarchy(),
                  "the extra awards show their icon, without a number, experience or coins");
    // Joins item ID and amount of every icon in list order, so a wrong item, a wrong amount and a
    // wrong order all fail the one comparison with the string built below.
    std::string icons;
    for (int32_t j = 0; j < block(0)->awardObjList->get_Count(); ++j)
        if (auto* icon = block(0)->awardObjList->get_Item(j)->GetComponent<vask::zuv::package::PackageIconController>())
            icons += std::to_string(icon->get_ItemID()) + "x" + Text(icon->numLabel) + ";";
    std::string helms;
    for (int32_t n = 1; n <= 5; ++n)
        helms += std::to_string(kHelmGoods) + "x" + std::to_string(n) + ";";
    harness.Check(icons == helms, ("each goods icon shows its item and its amount: " + icons).c_str());
    // ShaderOf reads the label's draw call, so a few frames run before the shader and the image
    // are checked.
    harness.RunFrames(2);
    // Else the labels draw black: the toolkit's own clipped shader takes
    // colour from the glyph atlas, which holds coverage alone.
    harness.Check(
        ShaderOf(block(2)->expLabel) == "Ludra/Sample Text 1",
        ("the clipped list's labels draw with the text shader's clipped variant: " + ShaderOf(block(2)->expLabel))
            .c_str());
    harness.MatchesGolden("campaign-mop-up");

    // A tap during the second block shows everything at final size at once.
    panel->set_CampaignMopUpAwardInfo(record);
    // Waits until the second block is active, so the tap lands in the middle of the build, with
    // later blocks still to come.
    harness.RunUntil([&] { return panel->itemList->get_Item(1)->get_activeSelf(); }, "the second block shows", 600);
    // Counting starts here, so only stops caused by the tap are included.
    stops = 0;
    panel->OnClickShowAward(nullptr);
    // Scale is compared exactly with 1, so an icon left partway through its pop-in fails. Inactive
    // icons are skipped.
    bool finalSize = true;
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < block(i)->awardObjList->get_Count(); ++j)
            if (block(i)->awardObjList->get_Item(j)->get_activeSelf())
                finalSize = finalSize && block(i)->awardObjList->get_Item(j)->get_transform()->get_localScale().x == 1.0f;
    harness.Check(ButtonsShown(panel) && Blocks(panel) == "1;2;3;extra;" && finalSize && stops == 1 && panel->coroutineID == 0,
                  "the tap stops the pop-ins and shows every block at final size with the buttons");

    // Closing while the list is built stops its fibers.
    panel->set_CampaignMopUpAwardInfo(record);
    harness.RunFrames(2);
    stops = 0;
    // Switching the root object off stands in for the close. The panel must drop its own fiber
    // (coroutineID 0) and tell the pop-ins to stop with a single event.
    root->SetActive(false);
    harness.Check(stops == 1 && panel->coroutineID == 0, "a close while building stops the display and the pop-ins");
    // Shows the panel again and taps, so the following checks start from a finished list and not
    // from an interrupted one.
    root->SetActive(true);
    panel->OnClickShowAward(nullptr);

    // Repeats: none left tips; too little energy (6 a challenge) opens the
    // buy box alone; two below the VIP level tip the fixed text; two with
    // too few sweep cards ask for the diamonds, and the confirmation sends
    // the mop-up.
    panel->SetCampaginLevelInfo(nullptr);
    // The level object is edited in place. Setting null before it means the second call hands over
    // a different value than the panel held.
    level->RemainTimers = 0;
    panel->SetCampaginLevelInfo(level);
    panel->OnClickBatchSweepBtnHander(nullptr);
    harness.Check(tips == std::vector<std::string>{L::kCampaignNoChallengeTip} && boxes.empty(), "no challenges left: a tip");
    // Edited in place without handing the level over again: the panel holds this same object, and
    // the next click has to see the 3.
    level->RemainTimers = 3;
    // One short of the 6 that a single challenge costs.
    world.SetResource(vask::zuv::basal::domain::ResourcesType::ENERGY, 5);
    tips.clear();
    panel->OnClickAgainSweepBtnHandler(nullptr);
    harness.Check(boxes == std::vector<ConfirmBoxType>{ConfirmBoxType::BUY_RES_BOX} && tips.empty(),
                  "too little energy: the buy box, no tip");
    // Two challenges need 12, so energy no longer stops the repeat and the VIP check is the one
    // that answers.
    world.SetResource(vask::zuv::basal::domain::ResourcesType::ENERGY, 30);
    boxes.clear();
    panel->Sweep(2);
    harness.Check(tips == std::vector<std::string>{L::kCampaignVipMopAgainTip} && boxes.empty(),
                  "two below the VIP level: the fixed tip");
    vip = 2;
    panel->Sweep(2);
    harness.Check(boxes == std::vector<ConfirmBoxType>{ConfirmBoxType::DEFAULT_BOX}, "too few sweep cards: the diamonds' box");
    // The cast gives null if the kept object is not a callback without arguments. Nothing is sent
    // then, and the request check below fails.
    if (auto* send = Kelto::Cast<Kelto::Delegate<void()>>(confirmed.Get()))
        send->Invoke();
    std::vector<vask::zuv::testing::FeatureTestContext::Sent> sent = ctx.Requests();
    // The parameters are compared in order: first the level ID, then the number of challenges.
    harness.Check(sent.size() == 1 && sent[0].handlerID == vask::zuv::server::CampaignService::OPERATION_ID_MopUp &&
                      sent[0].params == std::vector<int64_t>{kLevel, 2},
                  "the confirmed repeat sends the level and the count");

    // The reply's new result (one challenge) rebuilds the list.
    fill({1});
    // The record was refilled in place, so this event is what tells the panel to rebuild.
    CampaignEvents::get_INS()->onChangedCampaignDomain->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    // The buttons may still be showing from the earlier list, so the wait also asks for the new
    // blocks. Going from four blocks to two also checks that surplus ones are hidden.
    harness.RunUntil([&] { return ButtonsShown(panel) && Blocks(panel) == "1;extra;"; }, "the new result's two blocks", 600);

    // Closing puts the map on the mopped-up level.
    owner->CampaignParam = Kelto::New<CampaignParam>(0, 1, CampaignType::NORMAL);
    // The map parameter was created anew just before, so finding kLevel in it proves that the
    // close handler put it there.
    panel->OnClickCloseBtnHandler(nullptr);
    harness.Check(owner->CampaignParam->get_CurrItemID() == kLevel, "closing places the map on the mopped-up level");
    // Both hooks are static and refer to locals of this function, so they are cleared before those
    // locals go away.
    ConfirmBoxManager::SetOpener(nullptr);
    vask::zuv::basal::domain::DomainHost::SetVipLevel(nullptr);
    return harness.Finish();
}
}  // namespace mopuptest

TEST(CampaignMopUpPanelController, BlocksPopInOneAfterAnotherInRowsOfFourAndTheLevelMopsUpAgain)
{
    // In this style the child process runs the test binary anew instead of only forking, so the
    // scenario does not inherit a half-copied threaded process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in a child process, which keeps its engine state and static hooks out of
    // other tests. It passes when RunMopUp returns 0.
    EXPECT_EXIT(std::exit(mopuptest::RunMopUp()), ::testing::ExitedWithCode(0), "");
}
