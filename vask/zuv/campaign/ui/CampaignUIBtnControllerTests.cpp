// The campaign view's button overlay on the player's own frames, over two
// normal chapters and an elite chapter 1 that needs level 30: the groups'
// places on a 16:10 screen, the elite switch refused below its level and
// taken at it, a switch to a type without chapters refused, the paging
// checks and the paging handshake with a map that ignores drags while
// locked, the guide's two operations, the elite campaign's box button and
// star label, and the new-chapter hint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignMapScreen.h"
#include "vask/zuv/campaign/ui/CampaignSceneClasses.h"
#include "vask/zuv/campaign/ui/CampaignUIBtnController.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/entry/ZuvGameEntryLiterals.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/modules/manor/ZuvManorLiterals.h"

namespace buttonstest
{
namespace L = LudraLiterals;
using namespace vask::zuv::campaign;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::basal::domain::BattleMark;
using vask::zuv::basal::domain::DomainUtil;

void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<CampaignUIBtnController>();
    Kelto::ClassOf<CampaignMapController>();
}

// Normal chapter 1 (two levels), normal chapter 2, elite chapter 1 at level 30.
std::string Rows()
{
    return R"({"ModelList":[)"
           R"({"ID":1004000101,"Alias":"n11","ChapterName":"The Ford","Chapter":1,"Section":1,"CampaignType":"NORMAL",)"
           R"("LevelsType":"BOSS","LimitLevel":1,"BoxStarNumList":[2,6,9]},)"
           R"({"ID":1004000102,"Alias":"n12","ChapterName":"The Ford","Chapter":1,"Section":2,"CampaignType":"NORMAL",)"
           R"("LevelsType":"NORMAL","LimitLevel":1},)"
           R"({"ID":1004000201,"Alias":"n21","ChapterName":"The Keep","Chapter":2,"Section":1,"CampaignType":"NORMAL",)"
           R"("LevelsType":"BOSS","LimitLevel":1,"BoxStarNumList":[3,6,9]},)"
           R"({"ID":1005000101,"Alias":"e11","ChapterName":"Elite Ford","Chapter":1,"Section":1,"CampaignType":"ELITE",)"
           R"("LevelsType":"BOSS","LimitLevel":30}]})";
}

CampaignLevelInfo* Level(int32_t id, LevelsState state, BattleMark mark = BattleMark::NO_PASS)
{
    auto* level = Kelto::New<CampaignLevelInfo>();
    level->ItemID = id;
    level->set_State(state);
    level->Star = mark;
    return level;
}

CampaignChapter* Chapter(int32_t number, std::initializer_list<CampaignLevelInfo*> levels)
{
    auto* chapter = Kelto::New<CampaignChapter>();
    chapter->ChapterNum = number;
    for (CampaignLevelInfo* level : levels)
        chapter->SetCampaignLevel(level);
    return chapter;
}

GameObject* NewButton(const char* name, GameObject* parent, bool toggle = false)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<LudraEngine::BoxCollider>();
    go->AddComponent<vask::widgets::UIButton>();
    if (toggle)
        go->AddComponent<vask::widgets::UIToggle>();
    return go;
}

bool Clickable(GameObject* button)
{
    return button->GetComponent<LudraEngine::BoxCollider>()->get_enabled();
}

std::string Text(GameObject* label)
{
    return label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
}

int RunButtons()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.host.level = 29;
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    ctx.host.AddTable("Levels", Rows());
    DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str("Levels"));
    auto* owner = ctx.host.Register(Kelto::New<CampaignOwner>());
    // Chapter 1: the boss won with two stars, the other level AWARDED, not PASS.
    CampaignLevelInfo* second = Level(1004000102, LevelsState::AWARDED);
    CampaignChapter* first = Chapter(1, {Level(1004000101, LevelsState::PASS, BattleMark::B), second});
    auto* due = Kelto::New<CampaignChapterBoxInfo>();
    due->StarNum = 2;
    first->SetCampaignBoxInfoList(due);
    owner->SetCampaginChapter(CampaignType::NORMAL, first);
    owner->SetCampaginChapter(CampaignType::NORMAL, Chapter(2, {Level(1004000201, LevelsState::NORMAL)}));
    owner->CampaignParam->CurrChapter = 1;

    std::vector<std::string> tips;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
            [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    int typeChanges = 0;
    std::vector<std::string> events;
    CampaignEvents* campaign = CampaignEvents::get_INS();
    campaign->onChangedCampaignType->Add(CampaignEvents::Plain::Handler::FromLambda([&](auto*) { ++typeChanges; }));
    campaign->onLockMapClick->Add(CampaignEvents::E<LockMapClickArgs*>::Handler::FromLambda(
        [&](auto* info) { events.push_back(info->Args->IsLock ? "lock" : "unlock"); }));
    campaign->onChangedCampaignPage->Add(CampaignEvents::E<CampaginPageEventArgs*>::Handler::FromLambda([&](auto* info) {
        events.push_back(std::string(info->Args->Type == PageType::NEXT ? "next " : "prev ") + std::to_string(info->Args->Page));
    }));

    // A map that hears the lock, as the campaign view's maps do.
    GameObject* mapObject = NewObject("Map", nullptr);
    auto* map = mapObject->AddComponent<CampaignMapController>();
    CampaignMapController::isLock = false;

    vask::zuv::Zuv::ScreenRatioType = vask::zuv::basal::ZuvScreenRatioType::R1610;
    GameObject* root = NewObject("CampaignButtons", nullptr);
    root->SetActive(false);
    auto* bar = root->AddComponent<CampaignUIBtnController>();
    bar->upBtnContainer = NewObject("Up", root);
    bar->downBtnContainer = NewObject("Down", root);
    bar->backBtn = NewButton("CampaignBackBtn", bar->upBtnContainer);
    bar->rankingBtn = NewButton("CampaignRankingBtn", bar->upBtnContainer);
    bar->normalBtn = NewButton("CampaignNormalBtn", bar->downBtnContainer, true);
    bar->eliteBtn = NewButton("CampaignEliteBtn", bar->downBtnContainer, true);
    bar->boxBtn = NewButton("CampaignBoxBtn", bar->downBtnContainer);
    bar->prevPageBtn = NewButton("CampaignPrevPageBtn", root);
    bar->nextPageBtn = NewButton("CampaignNextPageBtn", root);
    bar->titleName = NewObject("Title", root);
    bar->titleName->AddComponent<vask::widgets::UILabel>();
    bar->starNumLabel = NewObject("Stars", root);
    bar->starNumLabel->AddComponent<vask::widgets::UILabel>();
    bar->redPoint = NewObject("RedPoint", bar->boxBtn);
    bar->effect = NewObject("Effect", bar->boxBtn);
    bar->nextPageEff = NewObject("NextHint", bar->nextPageBtn);
    bar->nextPageEffAnimator = bar->nextPageEff->AddComponent<LudraEngine::Animator>();
    bar->nextPageEff->SetActive(false);
    root->SetActive(true);
    harness.RunFrames(2);

    const LudraEngine::Vector3 up = bar->upBtnContainer->get_transform()->get_localPosition();
    const LudraEngine::Vector3 down = bar->downBtnContainer->get_transform()->get_localPosition();
    harness.Check(up.x == 0 && up.y == 352 && down.y == -320, "a 16:10 screen spreads the groups to 352 and -320");
    harness.Check(Text(bar->titleName) == "The Ford" && Text(bar->starNumLabel) == std::string("2") + L::kBoxCountSeparator + "9" &&
                      bar->redPoint->get_activeSelf() && bar->boxBtn->get_activeSelf(),
                  ("chapter 1's name, stars 2 of 9 and the due box's red dot: " + Text(bar->starNumLabel)).c_str());
    harness.Check(!bar->prevPageBtn->get_activeSelf() && bar->nextPageBtn->get_activeSelf(), "only the next page shows on chapter 1");

    // A new chapter's hint plays until the first press of the next page.
    campaign->onOpenNewChapter->Trigger(nullptr, OpenNewChapterArgs::Create(2));
    harness.Check(bar->nextPageEff->get_activeSelf() && bar->nextPageEffAnimator->get_enabled(), "the new chapter's hint plays");

    // Chapter 1 holds an AWARDED level: paging forward tips, sends nothing.
    bar->ClickNextPageBtnHandler(nullptr);
    harness.Check(tips == std::vector<std::string>{L::kCampaignNotAllPassedTip} && events.empty() && !bar->nextPageEff->get_activeSelf(),
                  "an AWARDED level keeps the next chapter shut; the hint ends");

    // Below chapter 2 paging back does nothing, and tips nothing.
    tips.clear();
    bar->ClickPrevPageBtnHandler(nullptr);
    harness.Check(tips.empty() && events.empty(), "no page before chapter 1");

    // Passed: the page goes out, both paging buttons and the map lock until
    // the map has moved; a drag on the map meanwhile does nothing.
    second->set_State(LevelsState::PASS);
    int drags = 0;
    campaign->onMovePage->Add(CampaignEvents::E<CampaginPageEventArgs*>::Handler::FromLambda([&](auto*) { ++drags; }));
    bar->ClickNextPageBtnHandler(nullptr);
    harness.Check(events == std::vector<std::string>{"next 2", "lock"} && !Clickable(bar->nextPageBtn) && !Clickable(bar->prevPageBtn),
                  "the page goes out and both paging buttons lock");
    map->Release(-10);
    harness.Check(drags == 0 && CampaignMapController::isLock, "the locked map ignores a drag");
    campaign->onResetPageBtnState->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.Check(Clickable(bar->nextPageBtn) && Clickable(bar->prevPageBtn), "the map's reset frees both paging buttons");

    // The map stands on chapter 2 (the map screen sets it from the page);
    // past the chapters held nothing goes out.
    owner->CampaignParam->CurrChapter = 2;
    events.clear();
    bar->ClickNextPageBtnHandler(nullptr);
    harness.Check(events.empty(), "no page past the chapters held");

    // No elite chapter held: the switch is refused, nothing locks.
    owner->CampaignParam->CurrChapter = 1;
    tips.clear();
    events.clear();
    bar->ClickEliteBtnHandler(nullptr);
    harness.Check(tips == std::vector<std::string>{L::kCampaignTypeClosedTip} &&
                      owner->CampaignParam->CurrCampaignType == CampaignType::NORMAL && owner->CampaignParam->CurrChapter == 1 &&
                      typeChanges == 0 && events.empty() && Clickable(bar->nextPageBtn) && bar->normalBtnUT->get_value(),
                  "a type without chapters is refused, nothing locked");

    // Elite chapter 1 at level 30, the player at 29: refused, the normal
    // toggle on, the type kept; the guide's ELITE choice is the same press.
    owner->SetCampaginChapter(CampaignType::ELITE, Chapter(1, {Level(1005000101, LevelsState::NORMAL)}));
    tips.clear();
    auto guide = [](vask::zuv::basal::ZuvOperationType type, const char* param) {
        auto* params = Kelto::New<vask::zuv::GuideOperateArgs::ParamList>();
        if (param != nullptr)
            params->Add(Kelto::Str(param));
        vask::zuv::MainEvents::get_INS()->onGuideOperate->Trigger(nullptr, vask::zuv::GuideOperateArgs::Create(type, params));
    };
    bar->eliteBtnUT->set_value(true);
    bar->ClickEliteBtnHandler(nullptr);
    guide(vask::zuv::basal::ZuvOperationType::CHOOSE_CAMPAIGN_TYPE, "ELITE");
    const std::string levelTip = "The elite campaign opens at player level 30";
    std::string told;
    for (const std::string& tip : tips)
        told += tip + ";";
    harness.Check(tips == std::vector<std::string>{levelTip, levelTip} && bar->normalBtnUT->get_value() &&
                      !bar->eliteBtnUT->get_value() && owner->CampaignParam->CurrCampaignType == CampaignType::NORMAL &&
                      typeChanges == 0 && events.empty(),
                  ("below level 30 the elite press and the guide's choice tip with 30 and keep NORMAL: " + told).c_str());

    // At level 30 the guide's choice switches, and the map locks.
    ctx.host.level = 30;
    guide(vask::zuv::basal::ZuvOperationType::CHOOSE_CAMPAIGN_TYPE, "ELITE");
    harness.RunFrames(2);
    harness.Check(owner->CampaignParam->CurrCampaignType == CampaignType::ELITE && owner->CampaignParam->CurrChapter == 1 &&
                      owner->CampaignParam->get_CurrItemID() == 1005000101 && typeChanges == 1 &&
                      events == std::vector<std::string>{"lock"} && bar->eliteBtnUT->get_value() && !Clickable(bar->eliteBtn),
                  "at level 30 the type switches, fires once and locks the map");
    harness.Check(!bar->boxBtn->get_activeSelf() && Text(bar->starNumLabel) == std::string("2") + L::kBoxCountSeparator + "9" &&
                      Text(bar->titleName) == "Elite Ford",
                  "the elite campaign hides the box button and keeps the normal stars");

    // The guide's next map is the next press: elite chapter 1 is not passed.
    tips.clear();
    guide(vask::zuv::basal::ZuvOperationType::NEXT_MAP, nullptr);
    harness.Check(tips == std::vector<std::string>{L::kCampaignNotAllPassedTip}, "the guide's next map checks as the press does");
    vask::zuv::Zuv::ScreenRatioType = vask::zuv::basal::ZuvScreenRatioType::R1609;
    return harness.Finish();
}

// Where an object's widgets lie on the screen, left to right and bottom to
// top.
struct Area
{
    float left, bottom, right, top;
    bool Meets(const Area& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    std::string Text() const
    {
        return std::to_string(int(left)) + ".." + std::to_string(int(right)) + " x " + std::to_string(int(bottom)) + ".." +
               std::to_string(int(top));
    }
};

Area AreaOf(GameObject* go)
{
    const LudraEngine::Bounds bounds = vask::widgets::WexoMath::CalculateAbsoluteWidgetBounds(Kelto::NotNull(go)->get_transform());
    return {bounds.get_min().x, bounds.get_min().y, bounds.get_max().x, bounds.get_max().y};
}

// The shipped bar on both screen shapes: the chapter's name stands clear of
// its stars, and the boxes' button of the corner where the city's menu
// button, which stays shown over the campaign, sits on a taller screen (the
// city's interface as its bundle ships it, placed as it places itself).
int RunShippedBar()
{
    ScreenHarnessOptions options;
    options.classes = [] {
        DeclareCampaignSceneClasses();
        Kelto::ClassOf<vask::widgets::UIPanel>();
        Kelto::ClassOf<vask::zuv::manor::ManorUIController>();
        Kelto::ClassOf<vask::zuv::manor::MenuUIController>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string content = vask::zuv::testing::ContentBuilderBundle("campaign-bundles.txt", L::kCampaignBundles[0]) +
                                vask::zuv::testing::ContentBuilderBundle("city-bundles.txt", L::kManorBundleUI);
    harness.Build(content.c_str());
    if (!harness.Launch())
        return harness.Finish();
    vask::zuv::testing::FeatureTestContext ctx;
    ctx.host.Register(Kelto::New<CampaignOwner>());
    for (const auto ratio : {vask::zuv::basal::ZuvScreenRatioType::R1609, vask::zuv::basal::ZuvScreenRatioType::R1610})
    {
        vask::zuv::Zuv::ScreenRatioType = ratio;
        const std::string shape = ratio == vask::zuv::basal::ZuvScreenRatioType::R1610 ? "16:10" : "16:9";
        GameObject* panel = harness.Instantiate(L::kCampaignBundles[0], "Assets/UI/Campaign/campaign_panel.prefab");
        if (panel == nullptr)
            return harness.Finish();
        // The bar alone: the maps' loads are the map screen's tests'.
        auto* maps = Kelto::NotNull(panel->GetComponent<CampaignPanelController>());
        maps->set_enabled(false);
        GameObject* buttons = maps->campaignUI;
        auto* bar = Kelto::NotNull(buttons->GetComponent<CampaignUIBtnController>());
        buttons->SetActive(true);
        harness.RunFrames(2);
        const Area title = AreaOf(bar->titleName);
        const Area stars = AreaOf(bar->starNumLabel);
        const Area boxes = AreaOf(bar->boxBtn);
        harness.Check(!title.Meets(stars), (shape + ": the name " + title.Text() + " clear of the stars " + stars.Text()).c_str());
        // The city's sections take their places when enabled, before any frame.
        GameObject* city = harness.Instantiate(L::kManorBundleUI, "Assets/Manor/ManorUI.prefab");
        if (city == nullptr)
            return harness.Finish();
        GameObject* menu = city->GetComponent<vask::zuv::manor::ManorUIController>()->menuUI;
        const Area cityMenu = AreaOf(Kelto::NotNull(menu->GetComponent<vask::zuv::manor::MenuUIController>())->menuBtn);
        city->SetActive(false);
        harness.Check(!boxes.Meets(cityMenu),
                      (shape + ": the boxes' button " + boxes.Text() + " clear of the city's menu " + cityMenu.Text()).c_str());
        LudraEngine::Object::Destroy(city);
        LudraEngine::Object::Destroy(panel);
        harness.RunFrames(1);
    }
    vask::zuv::Zuv::ScreenRatioType = vask::zuv::basal::ZuvScreenRatioType::R1609;
    return harness.Finish();
}
}  // namespace buttonstest

TEST(CampaignUIBtnController, TheShippedBarKeepsItsNameOverItsStarsAndTheCityMenusCornerFree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(buttonstest::RunShippedBar()), ::testing::ExitedWithCode(0), "");
}

TEST(CampaignUIBtnController, TheSwitchAndThePagesCheckLevelsAndChaptersAndLockTheMapUntilItMoved)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(buttonstest::RunButtons()), ::testing::ExitedWithCode(0), "");
}
