// The level details panel on the player's own frames, over a level whose
// enemy team's last wave has six places with enemies at 0 and 3 and one of
// three places: the swapped pairs (and an odd team's last place in its own
// item), the empty items deaf to taps, an enemy's tap clicking and opening
// its fighter tip as pop-up box 10, the frames of a sub-grade and a whole
// grade, and the challenge view's root sliding the details out and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/HeardSounds.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignDetailsPanel.h"
#include "vask/zuv/campaign/ui/ChallengePanelController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"

// HeardSounds comes from a shared test header; its class is defined here under a name of this
// test's own.
KELTO_DEFINE_NAMED(vask::zuv::testing::HeardSounds, "Tests", "CampaignDetailsSounds")

namespace detailstest
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::testing::FighterWorld;

// Handed to the harness as options.classes, so that the component classes are known before the
// scene is built.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    // The test never adds this component in code. It is named only as text in TipBundle, so it has
    // to be declared here to be found when the bundle is read.
    Kelto::ClassOf<vask::zuv::main::CommonFighterTipController>();
    Kelto::ClassOf<CampaignFighterItemController>();
    Kelto::ClassOf<CampaignDetailsPanelController>();
    Kelto::ClassOf<ChallengeBoxPanelController>();
}

// The common bundle's fighter tip, bare.
std::string TipBundle()
{
    // Object 2 is the GameObject, with component 3 as its Transform and component 4 as the tip's
    // controller; the asset line offers object 2 under the prefab's name. It has no child widgets,
    // because the test looks at the request to open the box and not at the tip's content.
    return std::string("bundle ") + L::kCommonBundleName + "\nobject 2 GameObject\nset name " + L::kFighterTipPrefab +
           "\nset active 1\nref component 3\nref component 4\nobject 3 Transform\nbehaviour 4 Vask.dll vask.zuv.main "
           "CommonFighterTipController\nasset " +
           L::kFighterTipPrefab + " 2\n";
}

// Appends one entry for each active item, in item order: the enemy's alias, or "-" for an empty
// item. The count includes the empty ones, and inactive items are passed over. The text is added
// to out without clearing it, so a caller that reuses its string must empty it first.
int32_t Filled(CampaignDetailsPanelController* panel, std::string& out)
{
    int32_t count = 0;
    for (int32_t i = 0; i < panel->fighterList->get_Count(); ++i)
    {
        GameObject* go = panel->fighterList->get_Item(i);
        if (!go->get_activeSelf())
            continue;
        auto* item = go->GetComponent<CampaignFighterItemController>();
        out += item->get_Model() != nullptr ? item->get_Model()->get_Alias()->ToUTF8() + ";" : std::string("-;");
        ++count;
    }
    return count;
}

// Builds the tables, the owner's state and the view by hand, then plays one session: open, read
// the items, tap, change the level, close. The order matters: the taps need the six-place team
// still laid out, and the closing press needs the panel open. The result is the harness's exit
// code, which the test at the end compares with 0.
int RunDetails()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchWith(harness, TipBundle()))
        return harness.Finish();
    vask::zuv::testing::FeatureTestContext ctx;
    // Gives the asset host a way to run its loading steps as fibers, which the tip's prefab needs
    // before it can open.
    vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return vask::zuv::Zuv::RunFiber(steps); });
    FighterWorld world;
    // The three tables refer to each other by alias: a level names its team in MonsterTeam and a
    // team names its monsters in MonsterList. The two monsters differ in quality, PURPLE_2 and
    // PURPLE, for the frame check later.
    world.host.AddTable("DetailMonsters", R"({"ModelList":[)"
                                          R"({"ItemID":1028000101,"Alias":"m_step","Name":"Stepped","Quality":"PURPLE_2","Level":7},)"
                                          R"({"ItemID":1028000102,"Alias":"m_whole","Name":"Whole","Quality":"PURPLE","Level":9}]})");
    world.Load<vask::zuv::fighter::MonsterModel>("DetailMonsters");
    // Each team has a single wave, which is therefore also its last. "--" marks an empty place:
    // the first team has enemies at positions 0 and 3, the second only at position 2, the unpaired
    // end of an odd team.
    world.host.AddTable("DetailTeams", R"({"ModelList":[)"
                                       R"({"ItemID":1029000101,"Alias":"six","MonsterList":[["m_step","--","--","m_whole","--","--"]]},)"
                                       R"({"ItemID":1029000102,"Alias":"three","MonsterList":[["--","--","m_step"]]}]})");
    world.Load<vask::zuv::module::fighter::ZuvMonsterTeamModel>("DetailTeams");
    world.host.AddTable("DetailLevels", R"({"ModelList":[)"
                                        R"({"ID":1004000101,"Alias":"six_l","Desc":"Six places","Chapter":1,"Section":1,)"
                                        R"("CampaignType":"NORMAL","LevelsType":"BOSS","LimitLevel":1,"MonsterTeam":"six"},)"
                                        R"({"ID":1004000102,"Alias":"three_l","Desc":"Three places","Chapter":1,"Section":2,)"
                                        R"("CampaignType":"NORMAL","LevelsType":"NORMAL","LimitLevel":1,"MonsterTeam":"three"}]})");
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("DetailLevels"));
    auto* owner = world.host.Register(Kelto::New<CampaignOwner>());
    auto* chapter = Kelto::New<CampaignChapter>();
    // The owner's lookup takes the campaign type, the chapter and the level's ID from the row, so
    // these have to match the values in DetailLevels.
    chapter->ChapterNum = 1;
    for (int32_t id : {1004000101, 1004000102})
    {
        // Without a level state in the owner, set_Model returns before it fills anything, so both
        // levels get one.
        auto* level = Kelto::New<CampaignLevelInfo>();
        level->ItemID = id;
        level->set_State(LevelsState::PASS);
        chapter->SetCampaignLevel(level);
    }
    owner->SetCampaginChapter(CampaignType::NORMAL, chapter);

    // The view's root with a bare challenge panel and the details panel,
    // its items without level labels.
    GameObject* root = NewObject("Challenge", nullptr);
    auto* box = root->AddComponent<ChallengeBoxPanelController>();
    box->challengePanel = NewObject("ChallengePanel", root);
    // None of this controller's fields are set, as the test checks only where its panel moves.
    box->challengePanel->AddComponent<ChallengePanelController>();
    box->campaignDetailsPanel = NewObject("Details", root);
    // Gives the panel a widget, which the closing fade and the alpha reset in
    // FinishMoveDetailsCallback work on.
    box->campaignDetailsPanel->AddComponent<vask::widgets::UISprite>();
    auto* details = box->campaignDetailsPanel->AddComponent<CampaignDetailsPanelController>();
    details->descLabel = NewObject("Desc", box->campaignDetailsPanel);
    // An unusual colour, so the later check would notice if setting the text also recoloured the
    // label.
    details->descLabel->AddComponent<vask::widgets::UILabel>()->set_color(LudraEngine::Color(0.3f, 0.2f, 0.1f, 1));
    details->grid = NewObject("Grid", box->campaignDetailsPanel);
    details->grid->AddComponent<vask::widgets::UIGrid>();
    details->fighterItem = NewObject("Item", box->campaignDetailsPanel);
    // This object is the template for the fighter items; it stays inactive and the checks read the
    // items in fighterList.
    details->fighterItem->SetActive(false);
    details->fighterItem->AddComponent<LudraEngine::BoxCollider>();
    auto* templateItem = details->fighterItem->AddComponent<CampaignFighterItemController>();
    templateItem->bg = NewObject("Frame", details->fighterItem);
    templateItem->bg->AddComponent<vask::widgets::UISprite>();
    templateItem->qualityIcon = NewObject("Step", details->fighterItem);
    templateItem->qualityIcon->AddComponent<vask::widgets::UISprite>();
    templateItem->icon = NewObject("Portrait", details->fighterItem);
    templateItem->icon->AddComponent<vask::widgets::UISprite>();
    templateItem->starGrid = NewObject("Stars", details->fighterItem);
    templateItem->starGrid->AddComponent<vask::widgets::UIGrid>();
    templateItem->star = NewObject("Star", details->fighterItem);
    templateItem->star->SetActive(false);
    // Hidden at the start, so the first event takes the opening branch.
    box->campaignDetailsPanel->SetActive(false);
    harness.RunFrames(1);
    // Set while the details are still hidden; the root keeps the row and fills the panel from it
    // again when it opens.
    box->set_Model(DomainUtil::GetModel<ZuvCampaignLevelsModel>(1004000101));

    // The details button slides the details out, the panels apart.
    CampaignEvents::get_INS()->onOpenCampaignDetailsPanel->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    // The slide takes 0.2 s, and the check below compares positions exactly, so the frames have to
    // carry the tween to its very end.
    harness.RunFrames(30);
    harness.Check(box->campaignDetailsPanel->get_activeSelf() &&
                      box->campaignDetailsPanel->get_transform()->get_localPosition().x == ChallengeBoxPanelController::kDetailsX &&
                      box->challengePanel->get_transform()->get_localPosition().x == ChallengeBoxPanelController::kChallengeX,
                  "the details slide out beside the challenge panel");
    auto* desc = details->descLabel->GetComponent<vask::widgets::UILabel>();
    harness.Check(desc->get_text()->ToUTF8() == "Six places" && desc->get_color().r == 0.3f && desc->get_color().g == 0.2f,
                  "the description in the label's own colour");
    std::string items;
    // ItemOf(0, 6) is 1 and ItemOf(3, 6) is 2, so m_step and m_whole end up side by side and the
    // other four items stay empty but shown.
    harness.Check(Filled(details, items) == 6 && items == "-;m_step;m_whole;-;-;-;",
                  ("six places, enemies at 0 and 3 in items 1 and 2: " + items).c_str());
    auto sprite = [](GameObject* go) { return go->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8(); };
    // After the swap item 1 holds m_step and item 2 holds m_whole, hence these indexes.
    auto* stepped = details->fighterList->get_Item(1)->GetComponent<CampaignFighterItemController>();
    auto* whole = details->fighterList->get_Item(2)->GetComponent<CampaignFighterItemController>();
    harness.Check(sprite(stepped->bg) == std::string(L::kFighterItemFramePrefix) + "purple" && stepped->qualityIcon->get_activeSelf() &&
                      sprite(whole->bg) == std::string(L::kFighterItemFramePrefix) + "purple" && !whole->qualityIcon->get_activeSelf(),
                  "PURPLE_2 shows the purple frame with its step mark, PURPLE the frame alone");

    // Taps: an empty item nothing, an enemy its fighter tip as box 10.
    std::vector<int32_t> boxes;
    using OpenEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    // Records the ID of each requested box, so the test can judge the tip by the request alone.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(
        OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) { boxes.push_back(info->Args->get_ID()); }));
    // Put in only now, so that sounds from the setup and the opening do not count; the taps below
    // start from an empty list.
    vask::zuv::Zuv::AudioManager = Kelto::New<vask::zuv::testing::HeardSounds>();
    std::vector<std::string>& heard = vask::zuv::testing::HeardSounds::Heard();
    // Item 0 belongs to position 1, which is empty. The handler is called directly, without a
    // touch on the collider, and the ten frames give a mistaken request time to turn up.
    details->OnClickFighterHandler(details->fighterList->get_Item(0));
    harness.RunFrames(10);
    harness.Check(boxes.empty() && heard.empty(), "an empty place takes no tap");
    details->OnClickFighterHandler(details->fighterList->get_Item(1));
    // Checked before any frame runs, because the click is played within the handler's own call.
    // The tip opens later, so the next check waits for it.
    harness.Check(heard == std::vector<std::string>{vask::zuv::main::ZuvAudioName::COMMON_CLICK()->ToUTF8()},
                  "an enemy's tap clicks");
    harness.RunUntil([&] { return !boxes.empty(); }, "the fighter tip opens", 600);
    harness.Check(boxes == std::vector<int32_t>{vask::zuv::main::ToolTipsManager::kTipBoxID}, "the enemy's tip opens as box 10");
    vask::zuv::Zuv::AudioManager = nullptr;

    // An odd team: its last place stays in its own item; the reused items
    // are emptied first.
    details->set_Model(DomainUtil::GetModel<ZuvCampaignLevelsModel>(1004000102));
    // Filled appends, so the six earlier entries have to go first.
    items.clear();
    // ItemOf(2, 3) is 2, since position 3 does not exist. Item 1 held m_step for the level before
    // and now reads "-", which shows that the reset ran.
    harness.Check(Filled(details, items) == 3 && items == "-;-;m_step;", ("three places, the last in item 2: " + items).c_str());

    // The button again slides the details back and hides them.
    CampaignEvents::get_INS()->onOpenCampaignDetailsPanel->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    // Hiding happens in the callback at the end of the slide, so the whole slide has to pass
    // before the check.
    harness.RunFrames(30);
    harness.Check(!box->campaignDetailsPanel->get_activeSelf() && box->challengePanel->get_transform()->get_localPosition().x == 0,
                  "a second press slides the panels together and hides the details");
    return harness.Finish();
}
}  // namespace detailstest

TEST(CampaignDetailsPanelController, EnemiesFillTheirItemsInSwappedPairsAndATapOpensTheirTip)
{
    // The threadsafe style starts the test binary anew for the child process instead of only
    // forking it, so threads already running here cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scene runs in a child process that exits with the harness's result, which keeps its
    // global state, such as the event handlers and the audio manager, away from other tests.
    EXPECT_EXIT(std::exit(detailstest::RunDetails()), ::testing::ExitedWithCode(0), "");
}
