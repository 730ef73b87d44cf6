// The bonus award panel on the player's own frames, over the content
// builder's prefab, as the campaign's event handler shows it: an award
// waits for the mop-up view to be open (a second one restarts the wait and
// the panel shows once), or shows a frame after a campaign battle's stage
// has closed and never after another stage's; three awards draw three rows
// (a soul stone's description, other goods' use text, in gold), a later
// list of one hides two and scrolls back to the start; the click area
// closes box 1 as the close button; the three rows drawn on Mesa against
// Tests/golden/campaign-bonus-awards.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignEventHandler.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/CampaignZuvAwardPanel.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace bonustest
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::Award;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::testing::FighterWorld;
namespace fix = vask::zuv::testing::fighterfix;

void DeclareClasses()
{
    DeclareCampaignSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
}

std::string Text(GameObject* label)
{
    return vask::zuv::basal::ZuvLudraUtil::GetLabelText(label)->ToUTF8();
}

void StageClosed(CampaignEventHandler* handler, vask::zuv::battle::BattleType type)
{
    auto* field = Kelto::New<vask::zuv::battlestage::StageBattlefield>();
    field->mType = type;
    auto* stage = Kelto::New<vask::zuv::battlestage::BattleStage>();
    stage->battlefield = field;
    auto* info = Kelto::New<vask::zuv::battlestage::BattleStageEvents::StageEvent::Info>();
    info->Sender = stage;
    handler->OnBattleStageClosedHandler(info);
}

int RunBonus()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "campaign-bundles.txt", L::kCampaignBundles[5]))
        return harness.Finish();
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return vask::zuv::Zuv::RunFiber(steps); });
    FighterWorld world;
    auto* bonus = world.host.Register(Kelto::New<CampaignZuvAward>());
    bonus->SetAward(Kelto::New<Award>(fix::kSoulA, 2));
    bonus->SetAward(Kelto::New<Award>(fix::kHelmGoods, 1));
    bonus->SetAward(Kelto::New<Award>(fix::kPill30, 5));
    vask::zuv::basal::View* mopUp = ctx.AddView(vask::zuv::basal::ViewKeys::CAMPAIGN_MOP_UP_VIEW, vask::zuv::basal::ViewType::BOX);

    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    int shownCount = 0;
    Kelto::Handle<GameObject> shownBox;
    std::vector<int32_t> closed;
    using OpenEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    using CloseEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxCloseArgs*>;
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        if (info->Args->get_ID() == CampaignZuvAwardPanelController::kPopBoxID)
        {
            ++shownCount;
            shownBox = Kelto::Handle<GameObject>(info->Args->get_Box());
            // Over the interface, as the pop-up container places a box.
            vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(shownBox.Get(), ui.root);
        }
    }));
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxClose->Add(
        CloseEvent::Handler::FromLambda([&](CloseEvent::Info* info) { closed.push_back(info->Args->get_ID()); }));

    // No mop-up view and no battle: the award waits; a second one restarts
    // the wait; the view's opening shows the panel once.
    auto* handler = Kelto::New<CampaignEventHandler>();
    handler->OnOpenCampaignZuvAwardPanelHanler(nullptr);
    harness.RunFrames(20);
    handler->OnOpenCampaignZuvAwardPanelHanler(nullptr);
    StageClosed(handler, vask::zuv::battle::BattleType::COLOSSEO);
    harness.RunFrames(20);
    harness.Check(shownCount == 0 && handler->isShowZuvAward, "without the mop-up view or a campaign battle the award waits");
    mopUp->state = vask::zuv::basal::ViewState::OPENED;
    harness.RunUntil([&] { return shownCount > 0; }, "the panel over the mop-up view", 600);
    harness.RunFrames(20);
    harness.Check(shownCount == 1 && !handler->isShowZuvAward && handler->coroutineID == 0, "shown once, the wait over");

    auto* panel = shownBox->GetComponent<CampaignZuvAwardPanelController>();
    auto row = [&](int32_t i) { return panel->itemList->get_Item(i)->GetComponent<CampaignZuvAwardItemController>(); };
    int32_t rows = 0;
    for (int32_t i = 0; i < panel->itemList->get_Count(); ++i)
        rows += panel->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    auto* stone = DomainUtil::GetModel<vask::zuv::package::GoodsModel>(fix::kSoulA);
    auto* helm = DomainUtil::GetModel<vask::zuv::package::GoodsModel>(fix::kHelmGoods);
    auto text = [](System::String* s) { return s != nullptr ? s->ToUTF8() : std::string(); };
    harness.Check(rows == 3 && Text(row(0)->descLable) == text(stone->get_Desc()) && Text(row(1)->descLable) == text(helm->UsedDesc.Get()) &&
                      Text(row(0)->numLabel).find("2") != std::string::npos,
                  "three rows: the soul stone's description, the helm's use text, the amounts");
    const LudraEngine::Color gold = vask::zuv::basal::domain::ZuvColors::GetColor(vask::zuv::basal::domain::ZuvColor::GOLD);
    const LudraEngine::Color seen = row(1)->descLable->GetComponent<vask::widgets::UILabel>()->get_color();
    harness.Check(seen.r == gold.r && seen.g == gold.g && seen.b == gold.b, "the descriptions in gold");
    std::string icons;
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* icon = row(i)->goods->GetComponent<vask::zuv::package::PackageIconController>();
        icons += icon != nullptr && icon == row(i)->controller ? std::to_string(icon->get_ItemID()) + ";" : "none;";
    }
    harness.Check(icons == std::to_string(fix::kSoulA) + ";" + std::to_string(fix::kHelmGoods) + ";" + std::to_string(fix::kPill30) + ";",
                  ("each row's goods icon shows its award's item: " + icons).c_str());
    harness.RunFrames(2);
    harness.MatchesGolden("campaign-bonus-awards");

    // A later list of one hides the other two rows and scrolls back to the
    // start.
    const float start = panel->scrollView->get_transform()->get_localPosition().y;
    Kelto::NotNull(panel->uiSV)->MoveRelative(LudraEngine::Vector3(0, 60, 0));
    auto* one = Kelto::New<CampaignZuvAwardPanelController::Awards>();
    one->Add(Kelto::New<Award>(fix::kPill30, 1));
    panel->set_AwardList(one);
    harness.RunFrames(2);
    rows = 0;
    for (int32_t i = 0; i < panel->itemList->get_Count(); ++i)
        rows += panel->itemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    harness.Check(rows == 1 && panel->itemList->get_Count() == 3 &&
                      panel->scrollView->get_transform()->get_localPosition().y == start,
                  "one award: one row shown, two hidden, the list back at its start");

    // The click area closes box 1 as the close button does.
    vask::widgets::UIEventListener::Get(panel->clickContainer)->onClick->Invoke(panel->clickContainer);
    vask::widgets::UIEventListener::Get(panel->closeBtn)->onClick->Invoke(panel->closeBtn);
    harness.Check(closed == std::vector<int32_t>{1, 1}, "the click area and the close button close box 1");

    // After a campaign battle: a frame after its stage has closed; another
    // battle's stage leaves the award waiting.
    mopUp->state = vask::zuv::basal::ViewState::CLOSED;
    handler->OnOpenCampaignZuvAwardPanelHanler(nullptr);
    StageClosed(handler, vask::zuv::battle::BattleType::COLOSSEO);
    harness.RunFrames(20);
    harness.Check(shownCount == 1 && handler->isShowZuvAward, "an arena stage's close leaves the award waiting");
    StageClosed(handler, vask::zuv::battle::BattleType::ELITE_CAMP);
    harness.RunUntil([&] { return shownCount == 2; }, "the panel after the elite battle's stage", 600);
    harness.Check(!handler->isShowZuvAward, "the award shown after the campaign battle");
    return harness.Finish();
}
}  // namespace bonustest

TEST(CampaignZuvAwardPanelController, BonusAwardsWaitForTheMopUpViewOrACampaignStageAndListTheirGoods)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(bonustest::RunBonus()), ::testing::ExitedWithCode(0), "");
}
