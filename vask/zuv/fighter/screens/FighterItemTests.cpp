// The fighter item on the player's own frames over the fighters' test world:
// the frame and grade badge by quality, pooled stars, the level's effect
// only on a rise after the first drawing, the lord's name and role icon,
// and the selection mark. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/common/MenuController.h"
#include "vask/zuv/fighter/screens/FighterItem.h"
#include "vask/zuv/util/Enums.h"

namespace
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::widgets::UISprite;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::fighter::FighterItemController;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kAda;
using vask::zuv::testing::fighterfix::kBo;
using vask::zuv::testing::fighterfix::kLord;

// Handed to the harness as options.classes; it covers the component classes that NewItem attaches.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::zuv::common::UIEffectController>();
    Kelto::ClassOf<FighterItemController>();
}

// A null parent leaves the object at the root.
GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

GameObject* NewSprite(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<UISprite>();
    return go;
}

// An item as the fighter lists' prefab lays it out, every optional part present.
FighterItemController* NewItem()
{
    GameObject* root = NewObject("ListItem", nullptr);
    auto* item = root->AddComponent<FighterItemController>();
    item->bg = NewSprite("Bg", root);
    item->icon = NewSprite("Icon", root);
    item->qualityIcon = NewSprite("Grade", root);
    item->starContainer = NewObject("Stars", root);
    item->starContainer->AddComponent<vask::widgets::UIGrid>();
    item->star = NewSprite("Star", item->starContainer);
    item->levelLabel = NewObject("Level", root);
    item->levelLabel->AddComponent<vask::widgets::UILabel>();
    item->selectIcon = NewObject("Selected", root);
    item->redPoint = NewObject("RedPoint", root);
    item->effect = NewObject("Effect", root);
    item->effect->AddComponent<vask::zuv::common::UIEffectController>();
    item->fightAdept = NewSprite("Adept", root);
    item->nameLabel = NewObject("Name", root);
    item->nameLabel->AddComponent<vask::widgets::UILabel>();
    return item;
}

// Puts visibility and sprite name into one string: a hidden sprite reads "hidden " and then its
// name. A comparison with a bare name thus also proves that the sprite is visible.
std::string Shown(GameObject* go)
{
    System::String* name = go->GetComponent<UISprite>()->get_spriteName();
    return (go->get_activeSelf() ? "" : "hidden ") + (name != nullptr ? name->ToUTF8() : std::string());
}

// Counts the active stars, not the list's length, because the list is a pool: after five stars a
// drawing with two keeps the extra objects, hidden. The list exists only once the item has been
// drawn.
int ShownStars(FighterItemController* item)
{
    int shown = 0;
    for (int32_t i = 0; i < item->starList->get_Count(); ++i)
        shown += item->starList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return shown;
}

// Draws one item again and again, so each step also checks what the drawing before it left behind.
// The result becomes the exit code of the process.
int RunItem()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    FighterItemController* item = NewItem();
    harness.RunFrames(1);
    const std::string frame = L::kFighterItemFramePrefix;

    // The frame and badge by quality, the stars pooled; the first drawing
    // never plays the level's effect, a later rise does.
    const struct
    {
        // A null badge means that the badge object must be hidden. The effect column depends on
        // the row above it, since the item compares the level with its last drawing.
        FighterQuality quality;
        int32_t level, star;
        const char *bg, *badge;
        bool effect;
    } cases[] = {
        {FighterQuality::PURPLE_2, 20, 3, "purple", "purple_2", false},
        {FighterQuality::PURPLE, 20, 1, "purple", nullptr, false},
        {FighterQuality::GOLD, 21, 5, "gold", nullptr, true},
        {FighterQuality::GREEN_1, 21, 2, "green", "green_1", false},
    };
    // The fighter has to be in the roster before the loop, which changes it through UpdateFighter.
    world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20, 100, FighterQuality::PURPLE_2, 3));
    // The levels run 20, 20, 21, 21, so only the third row is a rise. The stars run 3, 1, 5, 2, so
    // the pool has to shrink, grow and shrink again.
    for (const auto& c : cases)
    {
        const std::string what = std::string(vask::zuv::util::Enums::GetName(c.quality)->ToUTF8()) + " at " +
                                 std::to_string(c.level) + " with " + std::to_string(c.star) + " stars";
        // Hidden before each drawing, so if it is active afterwards, this drawing has played it.
        item->effect->SetActive(false);
        world.roster->UpdateFighter(FighterWorld::Message(kAda, FighterType::GENERAL, c.level, 100, c.quality, c.star));
        item->UpdateByData(world.roster->GetFighter(kAda));
        // Called directly, so the drawing happens here and not on some later frame.
        item->Update();
        harness.Check(Shown(item->bg) == frame + c.bg, (what + ": frame " + Shown(item->bg)).c_str());
        harness.Check(c.badge != nullptr ? Shown(item->qualityIcon) == frame + c.badge : !item->qualityIcon->get_activeSelf(),
                      (what + ": badge " + Shown(item->qualityIcon)).c_str());
        harness.Check(ShownStars(item) == c.star, (what + ": stars").c_str());
        harness.Check(item->effect->get_activeSelf() == c.effect, (what + ": the level's effect").c_str());
        harness.Check(item->levelLabel->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8() ==
                          std::to_string(c.level),
                      (what + ": level").c_str());
    }

    // A general shows its role and its name at -28; the lord hides the role,
    // its name further left. The selection mark follows the roster's choice.
    auto* general = world.roster->GetFighter(kAda);
    // The expected name is built from the enum in the same way as the item does it, in lower case.
    harness.Check(Shown(item->fightAdept) ==
                      vask::zuv::util::Enums::GetName(general->get_Adept())->ToLowerInvariant()->ToUTF8(),
                  ("a general's role icon: " + Shown(item->fightAdept)).c_str());
    harness.Check(item->nameLabel->get_transform()->get_localPosition().x == -28.0f, "a general's name at -28");
    world.roster->set_SelectedFighter(world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 5)));
    // Choosing another fighter in the roster does not redraw the item. UpdateByData with the same
    // fighter sets its flag so that Update reads the selection again.
    item->UpdateByData(general);
    item->Update();
    harness.Check(!item->selectIcon->get_activeSelf(), "another fighter is selected");
    world.roster->set_SelectedFighter(general);
    item->UpdateByData(general);
    item->Update();
    harness.Check(item->selectIcon->get_activeSelf(), "this fighter is selected");
    // The general is still the one selected, so the mark must go out when the item changes to the
    // lord.
    item->UpdateByData(world.Own(FighterWorld::Message(kLord, FighterType::LORD, 30)));
    item->Update();
    harness.Check(!item->fightAdept->get_activeSelf(), "the lord shows no role");
    harness.Check(item->nameLabel->get_transform()->get_localPosition().x == -53.0f, "the lord's name at -53");
    harness.Check(!item->selectIcon->get_activeSelf(), "the lord is not the selected fighter");
    return harness.Finish();
}
}  // namespace

TEST(FighterItemController, DrawsTheQualityStarsLevelEffectRoleNameAndSelection)
{
    // The child process starts the test binary anew, so the player is set up from scratch and
    // leaves no state to other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunItem()), ::testing::ExitedWithCode(0), "");
}
