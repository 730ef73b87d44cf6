// The totems' promotion panel on the player's own frames over the
// fighters' test world (the totem Flame at PURPLE_2, which it leaves at
// level 40 for two embers): the power as one digit sprite a character,
// however long; the current and next quality frames with their badges; the
// maximum block alone at the top quality; the level tip below the level the
// quality needs, with no red dot though the embers are held; one request
// once the level is reached; four gains rising one every 16 frames, 150
// units in 2 s.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/screens/FighterTotemPanel.h"
#include "vask/zuv/fighter/screens/ZuvFighterScreensLiterals.h"

namespace fighter_totem_panel_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::domain::Ability;
using vask::zuv::basal::domain::FightAbility;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FighterAbilityChangedArgs;
using vask::zuv::fighter::FighterEvents;
using vask::zuv::fighter::TotemPromoteContainerController;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace fx = vask::zuv::testing::fighterfix;

// Runs through options.classes when the harness starts. The list covers each component type that
// NewPanel attaches, so a part of a new type added there belongs here as well.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UISlider>();
    Kelto::ClassOf<TotemPromoteContainerController>();
}

using testtree::NewObject;
using testtree::NewWith;

// Stands in for the prefab: the controller sits on the root and its fields are filled by hand with
// bare widgets. All parts but the star item are direct children of the root, which matters to the
// bubble count at the end of RunTotemPanel, as that counts the root's children.
TotemPromoteContainerController* NewPanel()
{
    GameObject* root = NewObject("TotemPanel", nullptr);
    auto* panel = root->AddComponent<TotemPromoteContainerController>();
    panel->powerNumContainer = NewWith<vask::widgets::UIGrid>("Power", root);
    panel->powerNumIcon = NewWith<vask::widgets::UISprite>("Digit", root);
    // The digit is a template for the power row, hidden before the panel first draws.
    panel->powerNumIcon->SetActive(false);
    panel->starContainer = NewWith<vask::widgets::UIGrid>("Stars", root);
    panel->starItem = NewWith<vask::widgets::UISprite>("Star", panel->starContainer);
    // Pointers to members let one loop create the eight sprite fields. The objects share the name
    // Sprite, so the checks reach them through the panel's fields and not by name.
    for (auto field : {&TotemPromoteContainerController::icon, &TotemPromoteContainerController::curBg,
                       &TotemPromoteContainerController::curIcon, &TotemPromoteContainerController::curQualityIcon,
                       &TotemPromoteContainerController::nextQualityIcon, &TotemPromoteContainerController::nextBg,
                       &TotemPromoteContainerController::nextIcon, &TotemPromoteContainerController::costIcon})
        panel->*field = NewWith<vask::widgets::UISprite>("Sprite", root);
    for (auto field : {&TotemPromoteContainerController::costLabel, &TotemPromoteContainerController::nameLabel,
                       &TotemPromoteContainerController::chipLabel, &TotemPromoteContainerController::bubbleLabel})
        panel->*field = NewWith<vask::widgets::UILabel>("Label", root);
    // The bubble label comes out of the loop above, so it can be hidden no earlier than here. It
    // is the template of the rising gains.
    panel->bubbleLabel->SetActive(false);
    panel->chipBar = NewWith<vask::widgets::UISlider>("ChipBar", root);
    panel->qualityContainer = NewObject("Quality", root);
    panel->maxQualityContainer = NewObject("TopQuality", root);
    panel->upgradeRedPoint = NewObject("UpgradeDot", root);
    panel->riseUpgradePoint = NewObject("RiseDot", root);
    return panel;
}

// The object must carry a UISprite. A sprite whose name was not set reads as an empty string, so a
// failed comparison shows up as a check and not as a null access.
std::string SpriteOf(GameObject* go)
{
    System::String* name = go->GetComponent<vask::widgets::UISprite>()->get_spriteName();
    return name != nullptr ? name->ToUTF8() : std::string();
}

// Joins the sprite names in list order. A digit's sprite is named by the digit itself, so the row
// for 12345 reads back as "12345".
std::string Digits(TotemPromoteContainerController* panel)
{
    std::string shown;
    for (int32_t i = 0; i < panel->powerNumIconList->get_Count(); ++i)
        shown += SpriteOf(panel->powerNumIconList->get_Item(i));
    return shown;
}

// One run through the totem's life, whose steps build on each other: level 30 at PURPLE_2, then
// level 40, PURPLE_3 and GOLD, and last the gains. The tips and requests pile up over the whole
// run, so a step moved or added changes what later checks find. The return value becomes the exit
// code of the test's process.
int RunTotemPanel()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    std::vector<std::string> tips;
    // Tips are recorded as they are requested, so the checks read the text without opening a tip
    // box. The lambda holds the local vector by reference, and the vector has to outlive every tip
    // raised in this run.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda(
        [&](auto* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    world.Hold(fx::kEmber, 2);
    auto* totem = world.Own(FighterWorld::Message(fx::kTotem, FighterType::TOTEM, 30, 12345, FighterQuality::PURPLE_2));
    world.roster->set_SelectedFighter(totem);
    TotemPromoteContainerController* panel = NewPanel();
    harness.RunFrames(1);
    panel->UpdateByData(totem);
    harness.RunFrames(1);
    const std::string frame = L::kFighterItemFramePrefix;

    // The count is checked beside the text because a single sprite named "12345" would give the
    // same string.
    harness.Check(Digits(panel) == "12345" && panel->powerNumIconList->get_Count() == 5, "power 12345: digits 1 to 5 in order");
    harness.Check(SpriteOf(panel->curBg) == frame + "purple" && panel->curQualityIcon->get_activeSelf() &&
                      SpriteOf(panel->curQualityIcon) == frame + "purple_2" && SpriteOf(panel->nextBg) == frame + "purple" &&
                      panel->nextQualityIcon->get_activeSelf() && SpriteOf(panel->nextQualityIcon) == frame + "purple_3",
                  "PURPLE_2: purple with its badge, next purple_3");

    // Below the level PURPLE_2 is left at: no dot though the embers are
    // held, and the button tips.
    harness.Check(!panel->upgradeRedPoint->get_activeSelf(), "below the level no red dot");
    // First click, at level 30 of the 40 needed: one tip with the number 40 between prefix and
    // suffix, and an empty request list.
    panel->UpgradeBtnClickHandler(nullptr);
    harness.Check(tips.size() == 1 && tips[0] == L::kFighterTotemLevelTipPrefix + std::to_string(40) + L::kFighterTotemLevelTipSuffix &&
                      ctx.Requests().empty(),
                  "the level tip, no request");
    // Changing the level does not redraw by itself here; the dot is checked after UpdateByData has
    // run again on the same totem.
    totem->set_Level(40);
    panel->UpdateByData(totem);
    harness.RunFrames(1);
    // Second click. Comparing the whole list of request IDs with a single entry also shows that
    // the first click added nothing to it.
    panel->UpgradeBtnClickHandler(nullptr);
    harness.Check(panel->upgradeRedPoint->get_activeSelf() &&
                      ctx.RequestIDs() == std::vector<int32_t>{vask::zuv::server::FighterService::OPERATION_ID_UpgradeQuality},
                  "at the level: the dot and one quality upgrade");

    // PURPLE_3: the next side orange without a badge; a longer power keeps
    // every digit.
    dto::FighterDTO* risen = FighterWorld::Message(fx::kTotem, FighterType::TOTEM, 40, 1234567, FighterQuality::PURPLE_3);
    // The message has the same fighter id, and the panel is redrawn from the old totem pointer.
    // The checks below therefore rely on the roster updating the owned fighter in place and not
    // replacing the object.
    world.roster->UpdateFighter(risen);
    panel->UpdateByData(totem);
    harness.RunFrames(1);
    harness.Check(SpriteOf(panel->nextBg) == frame + "orange" && !panel->nextQualityIcon->get_activeSelf(),
                  "PURPLE_3: the next side orange without a badge");
    // Going from five digits to seven also shows that the row is rebuilt: digits left over from
    // the first power would read "123451234567".
    harness.Check(Digits(panel) == "1234567", "a longer power shows all its digits");

    // At the top quality: the maximum block alone, and the button tips.
    world.roster->UpdateFighter(FighterWorld::Message(fx::kTotem, FighterType::TOTEM, 40, 100, FighterQuality::GOLD));
    panel->UpdateByData(totem);
    harness.RunFrames(1);
    panel->UpgradeBtnClickHandler(nullptr);
    // The level tip from the first click is still in the list, so the newest entry is the one
    // compared.
    harness.Check(!panel->qualityContainer->get_activeSelf() && panel->maxQualityContainer->get_activeSelf() &&
                      tips.back() == L::kFighterQualityMaxTip,
                  "the top quality: the maximum block, the maximum tip");

    // Four gains: four bubbles 16 frames apart, each rising 150 in 2 s.
    auto* gains = Kelto::New<FighterAbilityChangedArgs::Abilities>();
    for (FightAbility type : {FightAbility::MAX_HP, FightAbility::ATTACK, FightAbility::PHY_DEF, FightAbility::MAG_DEF})
        gains->Add(Ability::Create(type, 10));
    // The event names the fighter by id, here the totem the panel is showing.
    FighterEvents::get_INS()->onFighterAbilityChanged->Trigger(nullptr, FighterAbilityChangedArgs::Create(totem->get_ID(), gains));
    // Taken after the trigger and before the next frame, so the parts built by NewPanel drop out
    // of the differences below.
    const int32_t before = panel->get_transform()->get_childCount();
    std::vector<int32_t> counts;
    for (int i = 0; i < 4; ++i)
    {
        // Sampling at 15 and again at 16 frames pins the exact frame. The counts are read at
        // frames 15, 16, 31, 32, 47, 48, 63 and 64, and a bubble arriving one frame early or late
        // changes the list.
        harness.RunFrames(15);
        counts.push_back(panel->get_transform()->get_childCount() - before);
        harness.RunFrames(1);
        counts.push_back(panel->get_transform()->get_childCount() - before);
    }
    harness.Check(counts == std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4}, "one bubble every 16 frames");
    // New children go to the end, so the index equal to the old count is the oldest bubble.
    LudraEngine::Transform* first = panel->get_transform()->GetChild(before);
    // The x stays at its start while y has already left -45. This bubble appeared at frame 16 and
    // is 48 frames old here, so it must still be alive for GetChild to find it.
    harness.Check(std::abs(first->get_localPosition().x + 125) < 1e-3f && first->get_localPosition().y > -45,
                  "the first bubble rises from (-125, -45)");
    // Now the first bubble is 68 frames old. The two checks together need its 2 s to end between
    // 48 and 68 frames, so a different frame step in the harness would call for new numbers.
    harness.RunFrames(20);
    harness.Check(panel->get_transform()->get_childCount() - before < 4, "a bubble goes after its 2 s rise");
    return harness.Finish();
}
}  // namespace fighter_totem_panel_tests

TEST(FighterTotemPanel, PowerDigitsQualityFramesLevelTipAndRisingGains)
{
    // The threadsafe style runs the test binary afresh for the child process, instead of going on
    // from a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The engine and the world are started in the child process, and std::exit ends it there, so
    // no state of this run reaches other tests. The test passes when Finish gives 0.
    EXPECT_EXIT(std::exit(fighter_totem_panel_tests::RunTotemPanel()), ::testing::ExitedWithCode(0), "");
}
