// The skills panel on the player's own frames over the fighters' test
// world: the points' label and its add button, a locked skill, a level
// requirement naming the fighter's kind, an unpayable cost, the bubbles of
// three upgrades 16 frames apart, the tip's least height, the guide's skill
// upgrade (and not its equipment put-on), and a row of more shown skills
// than items. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/fighter/screens/FighterSkillPanel.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"
#include "vask/zuv/player/module/Player.h"

namespace fighter_skill_panel_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::GuideOperateArgs;
using vask::zuv::MainEvents;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::fighter::SkillContainerController;
using vask::zuv::fighter::SkillItemController;
using vask::zuv::fighter::SkillTipsUIController;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::skill::SimpleSkill;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

// Both scenarios hand this to the harness as options.classes, so it names the widgets and the
// three controllers that NewPanel and RunTips add to their objects.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIButton>();
    Kelto::ClassOf<SkillContainerController>();
    Kelto::ClassOf<SkillItemController>();
    Kelto::ClassOf<SkillTipsUIController>();
}

using testtree::NewObject;
using testtree::NewWith;

// A label without text gives an empty string, so the searches and comparisons in the checks never
// touch a null String.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Builds by hand the tree that the controllers expect, with one template item inside the grid. The
// fields are wired before the caller runs a frame, because the panel's Start makes its row out of
// skillItem and needs the finished template. The effect field of the item stays unset here.
SkillContainerController* NewPanel()
{
    GameObject* root = NewObject("SkillPanel", nullptr);
    auto* panel = root->AddComponent<SkillContainerController>();
    panel->addBtn = NewObject("Add", root);
    panel->skillPointLabel = NewWith<vask::widgets::UILabel>("Points", root);
    panel->skillGrid = NewWith<vask::widgets::UIGrid>("Grid", root);
    GameObject* item = NewObject("SkillItem", panel->skillGrid);
    auto* one = item->AddComponent<SkillItemController>();
    one->iconContainer = NewObject("IconContainer", item);
    one->iconBg = NewWith<vask::widgets::UISprite>("IconBg", item);
    one->icon = NewWith<vask::widgets::UISprite>("Icon", item);
    // Each pair holds a pointer to a member and an object name, and one->*field assigns the label
    // to that member. The first pair fixes the element type and the other three brace lists
    // convert to it, so a field added here must have the same type as nameLabel.
    for (auto [field, name] : {std::pair{&SkillItemController::nameLabel, "Name"},
                               {&SkillItemController::levelLabel, "Level"},
                               {&SkillItemController::infoLabel, "Info"},
                               {&SkillItemController::bubbleLabel, "Bubble"}})
        one->*field = NewWith<vask::widgets::UILabel>(name, item);
    one->bubbleLabel->SetActive(false);
    one->costContainer = NewObject("Cost", item);
    one->costLabel = NewWith<vask::widgets::UILabel>("CostLabel", one->costContainer);
    one->upgradeBtn = NewObject("Upgrade", item);
    one->upgradeBtn->AddComponent<LudraEngine::BoxCollider>();
    one->upgradeBtn->AddComponent<vask::widgets::UIButton>();
    panel->skillItem = item;
    return panel;
}

// Works only after the panel's Start has filled SkillItemList, so a caller runs a frame first; i
// goes from 0 to 3.
SkillItemController* Item(SkillContainerController* panel, int32_t i)
{
    return panel->SkillItemList->get_Item(i)->GetComponent<SkillItemController>();
}

// An item without a skill gives 0, so a wrong row ends as a failed check with the harness still
// running, not as a null dereference.
int32_t SkillOf(SkillContainerController* panel, int32_t i)
{
    SimpleSkill* shown = Item(panel, i)->get_Skill();
    return shown != nullptr ? shown->ItemID : 0;
}

// Compares with the palette's own RED by exact equality, so the label must carry that colour
// unchanged. Alpha is left out, so a faded label still counts as red.
bool IsRed(GameObject* label)
{
    const LudraEngine::Color shown = label->GetComponent<vask::widgets::UILabel>()->get_color();
    const LudraEngine::Color red = vask::zuv::basal::domain::ZuvColors::GetColor(vask::zuv::basal::domain::ZuvColor::RED);
    return shown.r == red.r && shown.g == red.g && shown.b == red.b;
}

// Reads the object's own flag, not its parents'. A cost label under a hidden container would still
// count as shown, which is why the checks ask about costContainer.
bool Shown(GameObject* go)
{
    return go->get_activeSelf();
}

// One long story in a single player: the levels, coins, skill points and bubbles left by one step
// are the start of the next. The cut goes from level 3 to 6 and then 7, and the queue from 6 to 8,
// 7 and 6, so a step moved or inserted changes the numbers expected after it.
int RunSkills()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    std::vector<std::pair<ConfirmBoxType, int32_t>> boxes;
    // Stands in for opening a real box: it records the type and the first parameter as an int, or
    // 0 when there is no parameter or it is no boxed int. It holds boxes by reference, so it may
    // run only while this function is on the stack.
    ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda([&](ConfirmBoxType type, auto* params) {
        auto* boxed = params->get_Length() > 0 ? Kelto::Unbox<int32_t>((*params)[0]) : nullptr;
        boxes.push_back({type, boxed != nullptr ? *boxed : 0});
    }));
    world.host.Register(Kelto::New<vask::zuv::player::Player>());
    world.SetResource(ResourcesType::COIN, 100);
    world.SetResource(ResourcesType::SKILL_POINT, 0);
    auto* points = vask::zuv::basal::domain::DomainUtil::get_ResourceOwner()->GetResourceByType(ResourcesType::SKILL_POINT);
    // With 0 points of 10 the fighter is below the maximum, which is what makes the countdown and
    // the add button appear. The later step with 10 of 10 covers the other side.
    points->set_MaxNumber(10);
    // The lord's cut at level 3 (the next needs level 3), the wave locked.
    dto::FighterDTO* message = FighterWorld::Message(fx::kLord, FighterType::LORD, 2);
    auto* lord = world.Own(message);
    // A lord's row that does list skills must have the cut first and the wave second, since the
    // code below takes items 0 and 1 by position and then checks their ids. The fallback adds them
    // in that same order.
    auto* cut = lord->get_SkillList()->get_Count() > 0 ? lord->get_SkillList()->get_Item(0) : nullptr;
    if (cut == nullptr)
    {
        // The lord's row lists no skill: give it the cut and the wave.
        for (int32_t id : {fx::kCut, fx::kWave})
        {
            auto* added = Kelto::New<SimpleSkill>();
            added->ItemID = id;
            added->Quality = vask::zuv::basal::domain::FighterQuality::WHITE;
            lord->get_SkillList()->Add(added);
        }
        cut = lord->get_SkillList()->get_Item(0);
    }
    cut->Level = 3;
    // The single entry holds two gains parted by a comma, and each upgrade is expected to queue
    // them as two bubbles. The counts of 6 and 8 further down rest on this text.
    cut->get_Model()->BubbleDescs = Kelto::New<vask::zuv::skill::ZuvSkillModel::Texts>();
    cut->get_Model()->BubbleDescs->Add(Kelto::Str("Attack +5,Defence +2"));
    cut->get_Model()->UnlockDesc = Kelto::Str("Opens with green");
    SimpleSkill* wave = lord->get_SkillList()->get_Item(1);
    wave->get_Model()->UnlockDesc = Kelto::Str("Opens with green");
    // The requirement text depends on the roster's selected fighter, so the selection is made
    // before the first drawing.
    world.roster->set_SelectedFighter(lord);
    SkillContainerController* panel = NewPanel();
    // The first frame lets Start build the row. After UpdateByData two frames pass, so that the
    // panel's Update can hand the skills to the items and the items' own Update can draw them.
    harness.RunFrames(1);
    panel->UpdateByData(lord);
    harness.RunFrames(2);

    // No point: the add button, the countdown after the points.
    const std::string pointsText = TextOf(panel->skillPointLabel);
    harness.Check(Shown(panel->addBtn) && pointsText.find(L::kFighterSkillRecoverPrefix) != std::string::npos,
                  "no point: the add button and the countdown");
    // The handler is called directly and without a button. Exactly one recorded box is expected,
    // so opening it twice would fail as well.
    panel->AddSkillPointBtnClickHandler(nullptr);
    harness.Check(boxes.size() == 1 && boxes[0].first == ConfirmBoxType::BUY_RES_BOX && boxes[0].second == 1010000005,
                  "the add button asks to buy skill points");
    world.SetResource(ResourcesType::SKILL_POINT, 10);
    // The resource is fetched afresh and given its maximum again, so the step does not depend on
    // SetResource keeping the object that points refers to. One frame is enough afterwards,
    // because the points' label is drawn every frame.
    vask::zuv::basal::domain::DomainUtil::get_ResourceOwner()->GetResourceByType(ResourcesType::SKILL_POINT)->set_MaxNumber(10);
    harness.RunFrames(1);
    harness.Check(!Shown(panel->addBtn) && TextOf(panel->skillPointLabel).find(L::kFighterSkillRecoverPrefix) == std::string::npos,
                  "at the maximum: no add button, no countdown");

    // The lord at level 2 below the cut's next level (3): disabled, the
    // lord's requirement, no cost; the wave locked: its unlock text alone.
    SkillItemController* first = Item(panel, 0);
    SkillItemController* second = Item(panel, 1);
    harness.Check(SkillOf(panel, 0) == fx::kCut && SkillOf(panel, 1) == fx::kWave, "the shown skills in order");
    // A find result of 0 means that the text begins with the prefix, which is stricter than the
    // search for npos used on the points' label. The lord's level 2 is below the 3 needed, so the
    // cost gives way to the requirement.
    harness.Check(!first->upgradeBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled() &&
                      TextOf(first->infoLabel).find(L::kFighterSkillLordNeedPrefix) == 0 && !Shown(first->costContainer),
                  "below the level: disabled, the lord's requirement, no cost");
    harness.Check(!Shown(second->upgradeBtn) && !Shown(second->costContainer) && !Shown(second->levelLabel) &&
                      IsRed(second->infoLabel),
                  "a locked skill: the unlock text in red, no level, cost or button");

    // The requirement names the selected fighter's kind: totem, lord, other.
    auto* general = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 2));
    auto* totem = world.Own(FighterWorld::Message(fx::kTotem, FighterType::TOTEM, 2));
    // The panel is given the lord each time and only the roster's selection changes, which shows
    // that the wording follows the selection. The lord comes last so that he is selected again for
    // the steps below.
    for (auto [selected, prefix] : {std::pair<vask::zuv::fighter::Fighter*, const char*>{general, L::kFighterSkillOtherNeedPrefix},
                                    {totem, L::kFighterSkillTotemNeedPrefix},
                                    {lord, L::kFighterSkillLordNeedPrefix}})
    {
        world.roster->set_SelectedFighter(selected);
        panel->UpdateByData(lord);
        harness.RunFrames(2);
        harness.Check(TextOf(first->infoLabel).find(prefix) == 0, ("the requirement names the kind: " + TextOf(first->infoLabel)).c_str());
    }

    // The lord at level 10, coins short: red cost, the button enabled.
    lord->set_Level(10);
    // Level 10 clears the requirement of 3, so coins are the one thing lacking. The cost of the
    // cut's next level must stay above 5 for the label to turn red.
    world.SetResource(ResourcesType::COIN, 5);
    // The main module announces the change; the panel redraws its items.
    MainEvents::get_INS()->onResourceChanged->Trigger(nullptr, vask::zuv::ResourceChangedArgs::Create(ResourcesType::COIN));
    harness.RunFrames(2);
    harness.Check(first->upgradeBtn->GetComponent<vask::widgets::UIButton>()->get_isEnabled() && Shown(first->costContainer) &&
                      TextOf(first->infoLabel) == L::kFighterSkillUpgradeHint &&
                      IsRed(first->costLabel),
                  "an unpayable cost in red, the button enabled");

    // Three upgrades queue six bubbles. The guide: the skill upgrade presses
    // the lord's first skill, the equipment put-on does not (before the
    // batch goes out, which would hold further upgrades until its reply).
    world.SetResource(ResourcesType::COIN, 1000);
    // No frame runs between the clicks, so no bubble can leave the queue: 3 upgrades of 2 bubbles
    // make 6, and the level goes from 3 to 6. The 1000 coins and 10 points must cover these and
    // the guide's upgrade as well.
    for (int i = 0; i < 3; ++i)
        first->UpgradeBtnClickHandler(nullptr);
    harness.Check(cut->Level == 6 && first->bubbleDescQueue->get_Count() == 6, "three upgrades queue their six bubbles");
    auto* noParams = Kelto::New<GuideOperateArgs::ParamList>();
    // The put-on comes first, while the level is still 6, so a handler that ignored the operation
    // type would show up at once as level 7.
    MainEvents::get_INS()->onGuideOperate->Trigger(
        nullptr, GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::PUT_ON_EQUIP, noParams));
    harness.Check(cut->Level == 6, "the guide's put-on upgrades no skill");
    // Level 7 and 8 bubbles mean that one item alone answered; a second answer for the same skill
    // would give 8 and 10.
    MainEvents::get_INS()->onGuideOperate->Trigger(
        nullptr, GuideOperateArgs::Create(vask::zuv::basal::ZuvOperationType::UPGRADE_SKILL, noParams));
    harness.Check(cut->Level == 7 && first->bubbleDescQueue->get_Count() == 8,
                  "the guide's skill upgrade raises the lord's first skill once");
    // The bubbles float one every 16 frames, the first 16 frames after.
    harness.RunFrames(15);
    harness.Check(first->bubbleDescQueue->get_Count() == 8, "no bubble before the 16th frame");
    harness.RunFrames(1);
    harness.Check(first->bubbleDescQueue->get_Count() == 7, "the first bubble on the 16th frame");
    harness.RunFrames(16);
    harness.Check(first->bubbleDescQueue->get_Count() == 6, "the next 16 frames later");

    // Five shown skills: four items, one warning; then two leave the rest.
    for (int32_t id : {fx::kGuard, fx::kCut, fx::kWave})
    {
        auto* extra = Kelto::New<SimpleSkill>();
        extra->ItemID = id;
        extra->Quality = vask::zuv::basal::domain::FighterQuality::WHITE;
        extra->Level = 1;
        lord->get_SkillList()->Add(extra);
    }
    panel->UpdateByData(lord);
    // The frame between the two UpdateByData calls makes the panel draw twice; without it both
    // calls could end in one drawing, and the single warning would prove nothing.
    harness.RunFrames(1);
    panel->UpdateByData(lord);
    harness.RunFrames(1);
    harness.Check(SkillOf(panel, 2) == fx::kGuard && Item(panel, 3)->get_Skill() == lord->get_SkillList()->get_Item(3) &&
                      testlog::Count("shows 5 skills") == 1,
                  "five shown skills fill the four items with one warning");
    return harness.Finish();
}

// Calls the tip directly, without a panel or an item, and sets the label's height by hand, so the
// result depends on the height rule and not on how a text wraps.
int RunTips()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    GameObject* root = NewObject("DescriptionTip", nullptr);
    auto* tips = root->AddComponent<SkillTipsUIController>();
    tips->bg = NewWith<vask::widgets::UISprite>("Bg", root)->GetComponent<vask::widgets::UISprite>();
    tips->infoLabel = NewWith<vask::widgets::UILabel>("Info", root);
    auto* cut = Kelto::New<SimpleSkill>();
    cut->ItemID = fx::kCut;
    cut->Level = 1;
    auto* text = tips->infoLabel->GetComponent<vask::widgets::UILabel>();
    harness.RunFrames(1);
    // 20 and the margin of 35 make 55, below the default, so the background stays at 104. With 100
    // the sum is 135 and wins.
    text->set_height(20);
    tips->UpdateByData(cut);
    harness.Check(tips->defaultHeight == 104 && tips->bg->get_height() == 104, "a short description keeps the tip 104 high");
    text->set_height(100);
    tips->UpdateByData(cut);
    harness.Check(tips->bg->get_height() == 135, "a taller description: the label's height and 35");
    // The background still has 135 from the call before, so a null skill that reset the tip would
    // show as 104.
    tips->UpdateByData(nullptr);
    harness.Check(tips->bg->get_height() == 135, "a null skill is ignored");
    return harness.Finish();
}
}  // namespace fighter_skill_panel_tests

using namespace fighter_skill_panel_tests;

// The threadsafe style runs the test binary again for the child process, which plays the scenario
// and exits with the harness's result; the parent sees just that exit code.
TEST(FighterSkillPanel, PointsRequirementsCostsBubblesAndTheGuidesSkillUpgrade)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSkills()), ::testing::ExitedWithCode(0), "");
}

TEST(FighterSkillPanel, TheDescriptionTipIsNeverBelowItsDefaultHeight)
{
    // Set in each test, because gtest restores its flags when a test ends.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunTips()), ::testing::ExitedWithCode(0), "");
}

