// The star-up box on the player's own frames over the fighters' test world,
// filled by the fighter module's message: both fighters' items, the power
// line with its gain, the growth lines with the base gain each brings, a
// growth the new fighter lacks without its line, and the confirm button
// closing pop-up box 50. The level-up box takes its levels by the player
// module's message too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/main/boxes/PlayerUpgradeBox.h"
#include "vask/zuv/main/boxes/UpgradeStarBox.h"
#include "vask/zuv/main/boxes/ZuvMainBoxesLiterals.h"

namespace starbox
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::MainEvents;
using vask::zuv::RequestPopBoxCloseArgs;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FighterItemController;
using vask::zuv::fighter::UpgradeStarAbilityItemController;
using vask::zuv::main::UpgradeStarBoxController;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kAda;

// Both runs hand this function to the harness as its class option. It covers the labels and the
// grid as well as the boxes, since the test objects are put together from these components in
// code.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<FighterItemController>();
    Kelto::ClassOf<UpgradeStarAbilityItemController>();
    Kelto::ClassOf<UpgradeStarBoxController>();
    Kelto::ClassOf<vask::zuv::main::PlayerUpgradeBoxController>();
}

GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

GameObject* NewLabel(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// Builds by hand the object tree the box expects. The power line sits under the grid and gets its
// two labels here, before the box's Start clones it, so that the copies have labels too.
UpgradeStarBoxController* NewBox()
{
    GameObject* root = NewObject("StarBox", nullptr);
    // Kept inactive while the fields are being assigned; RunBox switches it on once the box is
    // complete, so Start does not meet a half-built box.
    root->SetActive(false);
    auto* box = root->AddComponent<UpgradeStarBoxController>();
    box->oldFighterItem = NewObject("Before", root)->AddComponent<FighterItemController>();
    box->newFighterItem = NewObject("After", root)->AddComponent<FighterItemController>();
    box->abilityGrid = NewObject("Lines", root)->AddComponent<vask::widgets::UIGrid>();
    box->abilityItem = NewObject("Power", box->abilityGrid->get_gameObject());
    auto* line = box->abilityItem->AddComponent<UpgradeStarAbilityItemController>();
    line->oldLabel = NewLabel("Old", box->abilityItem);
    line->newLabel = NewLabel("New", box->abilityItem);
    return box;
}

// A label's text without the colour markup, and the text's coloured pieces.
std::string Plain(GameObject* label)
{
    const std::string text = label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A tag is known by the distance between its brackets: 7 for a colour with six characters
        // between them, 2 for the closing tag with one. So [FFFF00]1200[-] becomes 1200, while
        // brackets at another distance stay in the text.
        if (text[i] == '[')
            if (size_t end = text.find(']', i); end != std::string::npos && (end - i == 7 || end - i == 2))
            {
                // Moves to the closing bracket; the loop's own step then goes past it.
                i = end;
                continue;
            }
        plain += text[i];
    }
    return plain;
}

// The result has the visibility first, then the left and the right text, the same order as the
// rows of the expected table.
std::vector<std::string> Texts(GameObject* line)
{
    auto* item = line->GetComponent<UpgradeStarAbilityItemController>();
    return {line->get_activeSelf() ? "shown" : "hidden", Plain(item->oldLabel), Plain(item->newLabel)};
}

// Attack and physical defence growth follow from the health growth by adding 1 and 2, so 10 gives
// 10, 11 and 12 and a mix-up of lines would show. The magic growth is separate so that it can be
// 0. Attack and the defences are the same in each message, so only the health can bring a base
// gain.
dto::FighterDTO* Growing(int32_t power, int32_t hp, int32_t growth, int32_t magGrowth)
{
    dto::FighterDTO* message = FighterWorld::Message(kAda, FighterType::GENERAL, 20, power);
    dto::FightAbilitysDTO* abilities = FighterWorld::Abilities(hp, 100, 50, 40);
    abilities->set_maxHPGrowth(growth);
    abilities->set_attackGrowth(growth + 1);
    abilities->set_phyDefGrowth(growth + 2);
    abilities->set_magDefGrowth(magGrowth);
    message->set_fightAbilitys(abilities);
    return message;
}

int RunBox()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    using CloseEvent = MainEvents::E<RequestPopBoxCloseArgs*>;
    std::vector<int32_t> closed;
    // The handle holds the handler for as long as the run needs it, as the same handler must be
    // given to Remove at the end.
    Kelto::Handle<CloseEvent::Handler> onClose(
        CloseEvent::Handler::FromLambda([&](CloseEvent::Info* info) { closed.push_back(info->Args->get_ID()); }));
    MainEvents::get_INS()->onRequestPopBoxClose->Add(onClose.Get());

    // As the fighter module hands it over: the fighter's copy from before
    // the star, then the fighter after; the new one has no magic-defence
    // growth.
    vask::zuv::fighter::FighterImpl* ada = world.Own(Growing(1200, 1000, 10, 4));
    auto* pair = Kelto::New<UpgradeStarBoxController::Fighters>();
    // The clone must be taken before UpdateFighter, which changes the roster's own fighter in
    // place. Had ada itself been added here, both sides of the box would show the new values and
    // the gains would be 0.
    pair->Add(ada->Clone());
    world.roster->UpdateFighter(Growing(1260, 1030, 12, 0));
    pair->Add(ada);
    UpgradeStarBoxController* box = NewBox();
    box->get_gameObject()->SetActive(true);
    box->get_gameObject()->SendMessage(Kelto::Str(L::kBoxDataMessage), pair,
                                       LudraEngine::SendMessageOptions::DontRequireReceiver);
    // The message only stores the pair. The frames give Start the chance to build the lines and
    // Update the chance to fill them, so the checks have to come after this call.
    harness.RunFrames(2);

    // Compares pointers, not values: the left item must hold the clone and the right one the
    // roster's own fighter.
    harness.Check(box->oldFighterItem->get_Fighter() == pair->get_Item(0) &&
                      box->newFighterItem->get_Fighter() == ada,
                  "the items show the fighter before and after");
    const std::string title = L::kStarUpPowerTitle, sep = ": ", open = " (", close = ")", plus = " +";
    auto desc = [](vask::zuv::basal::domain::FightAbility type) {
        return vask::zuv::basal::domain::FightAbilitys::GetDesc(type)->ToUTF8();
    };
    using vask::zuv::basal::domain::FightAbility;
    // The numbers follow from the two messages: power 1260 - 1200 = 60, health 1030 - 1000 = 30,
    // and growths 10 to 12, 11 to 13 and 12 to 14. Attack and physical defence do not change, so
    // their base gains read +0. The last row has its visibility only, because a hidden line's
    // texts are not written by the box.
    const std::vector<std::vector<std::string>> expected = {
        {"shown", title + "1200", "1260" + open + "60" + close},
        {"shown", desc(FightAbility::MAX_HP_GROWTH) + sep + "10",
         "12" + open + desc(FightAbility::MAX_HP) + plus + "30" + close},
        {"shown", desc(FightAbility::ATTACK_GROWTH) + sep + "11",
         "13" + open + desc(FightAbility::ATTACK) + plus + "0" + close},
        {"shown", desc(FightAbility::PHY_DEF_GROWTH) + sep + "12",
         "14" + open + desc(FightAbility::PHY_DEF) + plus + "0" + close},
        {"hidden"},
    };
    Kelto::TracedVector<GameObject*> lines;
    // The power line is not in abilityItemList, so it is put in front to match the first expected
    // row.
    lines.push_back(box->abilityItem);
    for (int32_t i = 0; i < box->abilityItemList->get_Count(); ++i)
        lines.push_back(box->abilityItemList->get_Item(i));
    harness.Check(lines.size() == expected.size(), "the power line and four growth lines");
    // Bounded by both sizes, so a wrong number of lines is reported by the check above without
    // reading past the end of either list.
    for (size_t i = 0; i < lines.size() && i < expected.size(); ++i)
    {
        std::vector<std::string> shown = Texts(lines[i]);
        // Drops the two texts of a line that is expected to be hidden, leaving its visibility to
        // compare.
        if (expected[i].size() == 1)
            shown.resize(1);
        harness.Check(shown == expected[i], ("line " + std::to_string(i) + ": " + shown[0] + " | " +
                                             (shown.size() > 1 ? shown[1] + " | " + shown[2] : std::string()))
                                                .c_str());
    }
    // Reads the raw text, since Plain removes the colour tags this check is about. The search
    // covers the brackets and the number together, so the whole gain has to be inside the green
    // markup.
    const std::string gain = box->abilityItem->GetComponent<UpgradeStarAbilityItemController>()
                                 ->newLabel->GetComponent<vask::widgets::UILabel>()
                                 ->get_text()
                                 ->ToUTF8();
    harness.Check(gain.find(vask::zuv::basal::ZuvLudraUtil::GetAndSetColorStr(
                                Kelto::Str(open + "60" + close), vask::zuv::basal::domain::ZuvColor::GREEN)
                                ->ToUTF8()) != std::string::npos,
                  ("the gain is green: " + gain).c_str());

    // Called directly in place of a click. The check follows with no frame between, so it also
    // needs the close event to reach its handler during the call.
    box->SureBtnClickHandler();
    harness.Check(closed == std::vector<int32_t>{UpgradeStarBoxController::kBoxID}, "confirming closes pop-up box 50");
    // The handler's lambda refers to the local list closed, so it is taken off the event before
    // the function returns.
    MainEvents::get_INS()->onRequestPopBoxClose->Remove(onClose.Get());
    return harness.Finish();
}

// Covers the choice between the two UpdateByData overloads: the message carries one
// PlayerUpgradedArgs object, and the levels 30 and 31 must come out of it in that order. No frames
// are run here, so the check sees the state the message left, with changed still set.
int RunLevelUpMessage()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    auto* box = NewObject("LevelUpBox", nullptr)->AddComponent<vask::zuv::main::PlayerUpgradeBoxController>();
    box->get_gameObject()->SendMessage(Kelto::Str(L::kBoxDataMessage),
                                       vask::zuv::player::PlayerUpgradedArgs::Create(30, 31),
                                       LudraEngine::SendMessageOptions::DontRequireReceiver);
    harness.Check(box->oldLevel == 30 && box->newLevel == 31 && box->changed, "the box holds the old and the new level");
    return harness.Finish();
}
}  // namespace starbox

// The run happens in a child process whose exit code is the harness's result, and 0 passes. The
// threadsafe style starts the test program anew for the child, so the harness starts in a process
// of its own and leaves nothing behind for other tests.
TEST(UpgradeStarBox, ShowsTheFightersThePowerGainAndOnlyTheGrowthsTheNewFighterHas)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(starbox::RunBox()), ::testing::ExitedWithCode(0), "");
}

// Runs in its own child process too, so this harness start does not meet the one made by the
// star-up test.
TEST(PlayerUpgradeBox, TakesTheLevelsByThePlayerModulesMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(starbox::RunLevelUpMessage()), ::testing::ExitedWithCode(0), "");
}
