// The chapter star box screen on the player's own frames, over the content
// builder's box panel and goods reward pop-up: an elite chapter's boxes at
// 5, 10 and 15 with 12 stars (two due, one not reached), the threshold's
// digit sprites, a claim's request and its success (the reward pop-up with
// the box's awards, the claimed mark, the stored box and the red dot kept
// in the local data), and a failed claim that leaves the button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignBoxPanel.h"
#include "vask/zuv/campaign/ui/CampaignBoxRedDot.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/util/LocalData.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "CampaignBoxMemoryStore")

namespace boxestest
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kHelmGoods;
using vask::zuv::testing::fighterfix::kPill30;

// The harness gets this function through its options. It covers the classes of both prefabs in
// play, the box screen and the reward pop-up with its icons.
void DeclareClasses()
{
    DeclareCampaignSceneClasses();
    Kelto::ClassOf<vask::zuv::mission::MissionGoodsRewardController>();
    Kelto::ClassOf<vask::zuv::main::CommonIconController>();  // the reward's icons
    Kelto::ClassOf<vask::zuv::testing::MemoryLocalStore>();
    Kelto::ClassOf<assettest::FiberRoot>();
}

// Elite chapter 3: four boss levels, 12 stars of them.
std::string Rows()
{
    std::string rows;
    // A comma goes before each row but the first. Section 1 becomes ID 1005000301 with alias
    // "e31", and the ids must match the ItemID values given to the levels below.
    for (int32_t s = 1; s <= 4; ++s)
        rows += std::string(s > 1 ? "," : "") + R"({"ID":100500030)" + std::to_string(s) + R"(,"Alias":"e3)" + std::to_string(s) +
                R"(","Chapter":3,"Section":)" + std::to_string(s) +
                R"(,"CampaignType":"ELITE","LevelsType":"BOSS","LimitLevel":1,"BoxStarNumList":[5,10,15]})";
    return R"({"ModelList":[)" + rows + "]}";
}

// A missing sprite or name gives an empty text, so a check fails with a readable message instead
// of a crash.
std::string Sprite(GameObject* go)
{
    auto* sprite = go->GetComponent<vask::widgets::UISprite>();
    return sprite != nullptr && sprite->get_spriteName() != nullptr ? sprite->get_spriteName()->ToUTF8() : std::string();
}

// The first active mark in this order is reported, and "?" stands for a box that shows none of
// them.
std::string Shown(CampaignBoxItemController* box)
{
    return box->gainBtn->get_activeSelf() ? "claim" : box->gain->get_activeSelf() ? "claimed" : box->unGain->get_activeSelf() ? "not reached" : "?";
}

// This test uses 100 for a reply that succeeds and 200 for one that fails.
vask::zuv::basal::ZuvResponse* Reply(int32_t result)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    return response;
}

// Each way out returns harness.Finish(), whose value becomes the exit code of the process started
// by the test at the end. A failed launch or prefab load therefore ends the run early but still
// reports a result.
int RunBoxes()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Two bundles are joined: one holds the box panel and the other the reward pop-up that a
    // successful claim opens.
    const std::string bundles = vask::zuv::testing::ContentBuilderBundle("campaign-bundles.txt", L::kCampaignBundles[4]) +
                                vask::zuv::testing::ContentBuilderBundle("main-bundles.txt", L::kMissionBundle);
    if (!vask::zuv::testing::LaunchWith(harness, bundles))
        return harness.Finish();
    vask::zuv::basal::AssetStorage* storage = vask::zuv::Zuv::get_AS();
    vask::zuv::testing::FeatureTestContext ctx;
    // Loads run on the game's fibers, not the test's view steps.
    vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return vask::zuv::Zuv::RunFiber(steps); });
    FighterWorld world;
    // The table has to be in the host before the next line reads level models from it by name.
    world.host.AddTable("Levels", Rows());
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    // The red dot's state goes to a store in memory, so the run neither reads nor leaves saved
    // data.
    vask::zuv::Zuv::LocalData =
        Kelto::New<vask::zuv::util::LocalData>(Kelto::Str("u1"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    CampaignBoxRedDot::Install();

    auto* owner = world.host.Register(Kelto::New<CampaignOwner>());
    auto* chapter = Kelto::New<CampaignChapter>();
    chapter->ChapterNum = 3;
    // Four levels at mark A make the 12 stars the checks rely on, three for each. A lower mark
    // would change which boxes are due.
    const BattleMark marks[4] = {BattleMark::A, BattleMark::A, BattleMark::A, BattleMark::A};
    for (int32_t s = 1; s <= 4; ++s)
    {
        auto* level = Kelto::New<CampaignLevelInfo>();
        // These ids, 1005000301 to 1005000304, are those of the table rows, which tie each level
        // to its row.
        level->ItemID = 1005000300 + s;
        level->set_State(LevelsState::PASS);
        level->Star = marks[s - 1];
        chapter->SetCampaignLevel(level);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* box = Kelto::New<CampaignChapterBoxInfo>();
        box->Index = i;
        box->BoxActionID = 7001 + i;
        // The boxes get action ids 7001, 7002 and 7003 and thresholds 5, 10 and 15, the same
        // numbers as BoxStarNumList in the rows.
        box->StarNum = 5 * (i + 1);
        box->AwardList = Kelto::New<CampaignChapterBoxInfo::Awards>();
        // The amount differs per box (1, 2, 3), so an award drawn in the wrong box shows up in the
        // check.
        box->AwardList->Add(Kelto::New<vask::zuv::basal::domain::Award>(kHelmGoods, i + 1));
        // The middle box gets a second award, so a list longer than one is covered in both the
        // screen and the pop-up.
        if (i == 1)
            box->AwardList->Add(Kelto::New<vask::zuv::basal::domain::Award>(kPill30, 5));
        chapter->SetCampaignBoxInfoList(box);
    }
    // The chapter is stored as elite, and the claim's callback finds it again only under that type
    // and number 3.
    owner->SetCampaginChapter(CampaignType::ELITE, chapter);
    // The current position is the last level of elite chapter 3. It decides which chapter
    // GetCurrCampaignChapter returns below.
    owner->CampaignParam = Kelto::New<CampaignParam>(1005000304, 3, CampaignType::ELITE);

    std::vector<std::string> shown;
    std::vector<bool> dots;
    using OpenEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    // The pop-up is read at the moment its opening is requested. Inactive items and icons without
    // an award are skipped, and the rest are written as item id, "x" and amount, each closed by a
    // semicolon.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        auto* reward = info->Args->get_Box()->GetComponent<vask::zuv::mission::MissionGoodsRewardController>();
        std::string icons;
        for (int32_t i = 0; reward != nullptr && reward->goodsItemList != nullptr && i < reward->goodsItemList->get_Count(); ++i)
        {
            GameObject* item = reward->goodsItemList->get_Item(i);
            auto* icon = item->GetComponent<vask::zuv::main::CommonIconController>();
            if (item->get_activeSelf() && icon != nullptr && icon->get_Award() != nullptr)
                icons += std::to_string(icon->get_Award()->get_ItemID()) + "x" + std::to_string(icon->get_Award()->get_Num()) + ";";
        }
        // An entry is added even when no icons were found, so an empty pop-up still counts as
        // opened and then fails the comparison.
        shown.push_back(icons);
    }));
    // Each change of a content tip is recorded in order, so the checks can see both its value and
    // how often it was raised.
    vask::zuv::contentTip::ContentTipEvents::get_INS()->onContentTip->Add(vask::zuv::contentTip::ContentTipEvents::E::Handler::FromLambda(
        [&](auto* info) { dots.push_back(info->Args->IsShow); }));

    GameObject* root = assettest::LoadPrefab(harness, storage, Kelto::Str(L::kCampaignBundles[4]), L::kCampaignBundles[4]);
    if (root == nullptr)
        return harness.Finish();
    auto* panel = root->GetComponent<CampaignBoxPanelController>();
    // The panel gets the owner's own chapter object, so a flag set in the owner can be read
    // through the local chapter pointer.
    panel->set_CampaignChapter(owner->GetCurrCampaignChapter());
    harness.RunFrames(2);

    std::string marksShown;
    for (int32_t i = 0; i < panel->itemList->get_Count(); ++i)
        marksShown += Shown(panel->itemList->get_Item(i)->GetComponent<CampaignBoxItemController>()) + ";";
    // 12 stars reach 5 and 10 but not 15, so the first two boxes can be claimed and the third
    // can't.
    harness.Check(marksShown == "claim;claim;not reached;", ("12 stars of 5, 10, 15: " + marksShown).c_str());
    // Each box's awards as goods icons: the item and its amount.
    std::string awardIcons;
    // A bar closes each box, so the text shows which box an icon belongs to as well as its item
    // and amount.
    for (int32_t i = 0; i < panel->itemList->get_Count(); ++i)
    {
        auto* box = panel->itemList->get_Item(i)->GetComponent<CampaignBoxItemController>();
        for (int32_t j = 0; box->itemList != nullptr && j < box->itemList->get_Count(); ++j)
            if (auto* icon = box->itemList->get_Item(j)->GetComponent<vask::zuv::package::PackageIconController>())
                awardIcons += std::to_string(icon->get_ItemID()) + "x" +
                              vask::zuv::basal::ZuvLudraUtil::GetLabelText(icon->numLabel)->ToUTF8() + ";";
        awardIcons += "|";
    }
    const std::string helm = std::to_string(kHelmGoods);
    harness.Check(awardIcons == helm + "x1;|" + helm + "x2;" + std::to_string(kPill30) + "x5;|" + helm + "x3;|",
                  ("the boxes' award icons: " + awardIcons).c_str());
    auto* label = panel->starNumLabel->GetComponent<vask::widgets::UILabel>();
    const LudraEngine::Color yellow = vask::zuv::basal::domain::ZuvColors::GetColor(vask::zuv::basal::domain::ZuvColor::YELLOW);
    const LudraEngine::Color seen = label->get_color();
    // The total of 15 equals the last threshold and not the 12 stars of the four levels. Only red,
    // green and blue are compared; alpha is left out.
    harness.Check(label->get_text()->ToUTF8() == std::string("12") + L::kBoxCountSeparator + "15" && seen.r == yellow.r &&
                      seen.g == yellow.g && seen.b == yellow.b,
                  ("the stars, the separator and the total in yellow: " + label->get_text()->ToUTF8()).c_str());
    auto* high = panel->itemList->get_Item(2)->GetComponent<CampaignBoxItemController>();
    std::string digits;
    // Only active images count, since the list may hold more objects than the number has digits.
    for (int32_t i = 0; i < high->numItemList->get_Count(); ++i)
        if (high->numItemList->get_Item(i)->get_activeSelf())
            digits += Sprite(high->numItemList->get_Item(i)) + ";";
    const std::string highName = L::kCampaignBoxSprites[2];
    // The third box has index 2, so its name is the third sprite name: the digits 1 and 5 are
    // added to it, and the picture uses it bare.
    harness.Check(digits == highName + "1;" + highName + "5;" && Sprite(high->descImg) == highName,
                  ("the threshold 15 in two digit sprites: " + digits).c_str());

    // Claiming the middle box of an elite chapter.
    auto* middle = panel->itemList->get_Item(1)->GetComponent<CampaignBoxItemController>();
    // The handler ignores its argument, so null can stand for the clicked object.
    middle->OnClickGainBtnHandler(nullptr);
    std::vector<vask::zuv::testing::FeatureTestContext::Sent> sent = ctx.Requests();
    // The parameters are 2 for the elite type, 3 for the chapter and 7002, which is 7001 plus the
    // middle box's index.
    harness.Check(sent.size() == 1 && sent[0].handlerID == vask::zuv::server::CampaignService::OPERATION_ID_GainAwardBox &&
                      sent[0].params == std::vector<int64_t>{2, 3, 7002},
                  "the claim sends the elite type, the chapter and the box's action");

    // A failed reply leaves the button; a success shows the reward, marks
    // the box and keeps the red dot's state (box 0 is still due).
    middle->GainAwardBoxCallback(Reply(200));
    harness.RunFrames(2);
    // After the failure there must be no pop-up and no tip event either, so the first entries in
    // both lists belong to the success that follows.
    harness.Check(Shown(middle) == "claim" && shown.empty() && dots.empty(), "a failed claim leaves the button");
    middle->GainAwardBoxCallback(Reply(100));
    // The pop-up doesn't open within the callback itself, so frames are run until it reports, with
    // 600 as the limit.
    harness.RunUntil([&] { return !shown.empty(); }, "the reward pop-up opens", 600);
    // The comparison allows exactly one pop-up. The message reads the first entry only when there
    // is one.
    harness.Check(shown == std::vector<std::string>{std::to_string(kHelmGoods) + "x2;" + std::to_string(kPill30) + "x5;"},
                  shown.empty() ? "no reward" : ("the reward shows the box's awards: " + shown[0]).c_str());
    // Box 0 needs 5 of the 12 stars and is unclaimed, so the tip must be raised once as true. The
    // tip asked for is CAMPAIGN_BOX_NORMAL although the chapter is elite.
    harness.Check(Shown(middle) == "claimed" && chapter->GetCampaignBoxInfoList()->get_Item(1)->Gained &&
                      dots == std::vector<bool>{true} &&
                      vask::zuv::contentTip::ZuvContentTipTypes::IsShowTip(vask::zuv::contentTip::ContentTipType::CAMPAIGN_BOX_NORMAL),
                  "the claimed mark, the stored box, and the red dot kept on for box 0");

    // The last due box claimed: the red dot goes off and stays off.
    auto* first = panel->itemList->get_Item(0)->GetComponent<CampaignBoxItemController>();
    // The click can't be left out, though its request isn't checked: it sets the campaign type on
    // this item, and the callback needs it to find the stored chapter.
    first->OnClickGainBtnHandler(nullptr);
    first->GainAwardBoxCallback(Reply(100));
    // Boxes 0 and 1 are claimed and box 2 lacks 3 stars, so nothing is due and the second tip
    // event is false.
    harness.Check(dots == std::vector<bool>{true, false} &&
                      !vask::zuv::contentTip::ZuvContentTipTypes::IsShowTip(vask::zuv::contentTip::ContentTipType::CAMPAIGN_BOX_NORMAL),
                  "no due box left: the red dot goes off in the local data");
    // The local data is a static pointer, so it is cleared before the run ends.
    vask::zuv::Zuv::LocalData = nullptr;
    return harness.Finish();
}
}  // namespace boxestest

TEST(CampaignBoxPanelController, DueBoxesClaimWithTheirChapterAndTypeAndKeepTheRedDotInTheLocalData)
{
    // In this style the test program is started afresh for the child instead of only being forked,
    // so the harness doesn't inherit threads or state from tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // All checks run in the child process, and the test passes only if its exit code is 0.
    EXPECT_EXIT(std::exit(boxestest::RunBoxes()), ::testing::ExitedWithCode(0), "");
}
