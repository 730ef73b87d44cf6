// The fighters' power overlay on the player's own frames: 999 to 1005
// shows 0999 and the increase 6, rolls the last digit 9 to 5 in six steps
// while the increase rolls 6 to 0 under it, each digit to its left one step
// 0.3 s apart, slides its panel -280 to -200 in 0.2 s, closes itself about
// 2.9 s after opening and hands its digits back when disabled; the steps of
// one digit forward, a staying 0 a full round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/player/screens/PlayerFightersPower.h"

namespace poweroverlaytest
{
using namespace vask::zuv::player;
using LudraEngine::GameObject;
using testtree::NewObject;

// Both runs hand this to the harness as options.classes. It names the component types the code
// below adds by hand, and also UIPanel and UITexture, which it does not add itself.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<PowerNumController>();
    Kelto::ClassOf<PlayerFightersPowerController>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
}

std::string Name(vask::widgets::UISprite* face)
{
    // A face without a sprite name reads as empty text, so a comparison with an expected name
    // fails instead of dereferencing null.
    return face->get_spriteName() != nullptr ? face->get_spriteName()->ToUTF8() : std::string();
}

// The face in the window shows the digit.
std::string Shown(GameObject* digit)
{
    // Takes the higher face, which is right only while the digit rests: one face is then at 0 and
    // the other at -30. During a step the leaving face is the higher one, so the checks read
    // digits before or after their roll.
    auto* number = digit->GetComponent<PowerNumController>();
    return number->numIcon1->get_transform()->get_localPosition().y >
                   number->numIcon2->get_transform()->get_localPosition().y
               ? Name(number->numIcon1)
               : Name(number->numIcon2);
}

// Builds the least tree the overlay needs: a panel holding the two containers, each with its grid,
// and the digit template beside the panel. The fields a prefab would fill are set by hand.
PlayerFightersPowerController* NewOverlay()
{
    GameObject* root = NewObject("Power", nullptr);
    // Inactive while the fields are being set, so that the run decides when the overlay is
    // enabled.
    root->SetActive(false);
    auto* overlay = root->AddComponent<PlayerFightersPowerController>();
    overlay->powerContainer = NewObject("Panel", root);
    overlay->numContainer = NewObject("Numbers", overlay->powerContainer);
    overlay->powerIconGrid = NewObject("PowerGrid", overlay->numContainer)->AddComponent<vask::widgets::UIGrid>();
    overlay->addContainer = NewObject("Increase", overlay->powerContainer);
    overlay->addGrid = NewObject("AddGrid", overlay->addContainer)->AddComponent<vask::widgets::UIGrid>();
    // The template sits outside both containers, so the alpha fades do not reach it, only its
    // clones.
    overlay->powerIcon = NewObject("Digit", root);
    auto* digit = overlay->powerIcon->AddComponent<PowerNumController>();
    digit->numIcon1 = NewObject("Face1", overlay->powerIcon)->AddComponent<vask::widgets::UISprite>();
    digit->numIcon2 = NewObject("Face2", overlay->powerIcon)->AddComponent<vask::widgets::UISprite>();
    // The template itself stays hidden; AddDigit activates each clone.
    overlay->powerIcon->SetActive(false);
    return overlay;
}

// Plays one opening against the clock. At 30 frames a second the checks fall after 1, 9, 45, 72
// and 102 frames, that is at about 0.03, 0.3, 1.5, 2.4 and 3.4 s. The result of Finish becomes the
// process's exit code.
int RunOverlay()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::testing::FeatureTestContext ctx;
    // The overlay and its digits animate through Zuv::RunFiber, so the root is set up before the
    // overlay goes active.
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    vask::zuv::basal::View* view =
        ctx.AddView(vask::zuv::basal::ViewKeys::PLAYER_FIGHTERS_POWER_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
    // The run activates the overlay itself instead of opening it through the view manager, so the
    // state is set by hand to match.
    view->state = vask::zuv::basal::ViewState::OPENED;
    auto* roster = ctx.host.Register(Kelto::New<vask::zuv::fighter::FighterOwner>());
    // These values reach the special cases together: the new power is a digit longer, so the old
    // one needs padding, and the carry changes every place, with two 9s rolling over to 0.
    roster->oldPowers = 999;
    roster->powers = 1005;
    PlayerFightersPowerController* overlay = NewOverlay();
    // Enabling only sets the flag; the digits appear with the Update of the frame run next.
    overlay->get_gameObject()->SetActive(true);
    harness.RunFrames(1);
    std::vector<std::string> digits;
    for (int32_t i = 0; i < overlay->powerIconList->get_Count(); ++i)
        digits.push_back(Shown(overlay->powerIconList->get_Item(i)));
    const std::string p = LudraLiterals::kHeaderPowerDigitPrefix;
    harness.Check(digits == std::vector<std::string>{p + "0", p + "9", p + "9", p + "9"} && overlay->index == 0 &&
                      overlay->addIconList->get_Count() == 1,
                  "999 to 1005: 0999 shown, the first change at 0, one increase digit");
    // The slide may have begun by now, hence the margin of 20: it covers 80 units in 0.2 s, on
    // average about 13 in a frame.
    harness.Check(overlay->powerContainer->get_transform()->get_localPosition().y < PlayerFightersPowerController::kStartY + 20,
                  "the panel starts at -280");
    harness.RunFrames(8);  // a quarter second at 30 frames a second
    // Exact comparison works for the alpha because Fade sets its end value itself after the last
    // frame.
    harness.Check(overlay->powerContainer->get_transform()->get_localPosition().y == PlayerFightersPowerController::kEndY &&
                      overlay->get_PowerAlpha() == 1.0f,
                  ("the panel at -200 and the digits shown after 0.2 s: " +
                   std::to_string(overlay->powerContainer->get_transform()->get_localPosition().y))
                      .c_str());
    // Past the second's wait and the last digit's roll.
    harness.RunFrames(36);
    // The last digit starts to roll after the second's wait. Its steps are shorter than two
    // frames, so the roll takes somewhat longer than 0.3 s, and the 36 frames leave room for that.
    auto* last = overlay->powerIconList->get_Item(3)->GetComponent<PowerNumController>();
    auto* increase = overlay->addIconList->get_Item(0)->GetComponent<PowerNumController>();
    // The power digit passes 0, 1, 2, 3 and 4 on its way from 9 to 5, the increase 7, 8 and 9 on
    // its way from 6 to 0.
    harness.Check(last->stepCount == 6 && Shown(overlay->powerIconList->get_Item(3)) == p + "5" && increase->stepCount == 4 &&
                      increase->oldValue == 0,
                  "the last digit rolls 9 to 5 in six steps, the increase 6 to 0 under it");
    // The other three start at about 1.3, 1.6 and 1.9 s, so all have come to rest by 2.4 s, while
    // the overlay is still open.
    harness.RunFrames(27);
    int32_t oneStep = 0;
    for (int32_t i = 0; i < 3; ++i)
        oneStep += overlay->powerIconList->get_Item(i)->GetComponent<PowerNumController>()->stepCount == 1 ? 1 : 0;
    harness.Check(oneStep == 3 && Shown(overlay->powerIconList->get_Item(0)) == p + "1", "the three digits to its left one step each");
    harness.Check(ctx.closed.empty(), "still open before 2.9 s");
    harness.RunFrames(30);
    // Comparing with a list of one also checks that the view was closed just once.
    harness.Check(ctx.closed == std::vector<std::string>{vask::zuv::basal::ViewKeys::PLAYER_FIGHTERS_POWER_VIEW},
                  "closed about 2.9 s after opening");
    // The run disables the overlay itself, as it enabled it, to reach OnDisable.
    overlay->get_gameObject()->SetActive(false);
    harness.RunFrames(1);
    harness.Check(overlay->powerIconList->get_Count() == 0 && overlay->addIconList->get_Count() == 0 && overlay->index == -1,
                  "the digits handed back on disable");
    return harness.Finish();
}

// The overlay as the player's bundle ships it: every part set, and 999 to
// 1005 built, rolled and closed as above.
int RunPrefab()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    // Prepare instead of Start, because the bundle's description must go through Build before
    // Launch.
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string content =
        vask::zuv::testing::ContentBuilderBundle("player-bundles.txt", LudraLiterals::kPlayerFightersPowerBundle);
    harness.Check(!content.empty(), "the content builder describes the overlay's bundle");
    harness.Build(content.c_str());
    // From here on each early return still goes through Finish, so the checks made so far decide
    // the exit code.
    if (!harness.Launch())
        return harness.Finish();
    vask::zuv::testing::FeatureTestContext ctx;
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    vask::zuv::basal::View* view =
        ctx.AddView(vask::zuv::basal::ViewKeys::PLAYER_FIGHTERS_POWER_VIEW, vask::zuv::basal::ViewType::TOOLTIP);
    view->state = vask::zuv::basal::ViewState::OPENED;
    // Registered before the prefab is loaded, since the overlay's first Update needs the powers.
    auto* roster = ctx.host.Register(Kelto::New<vask::zuv::fighter::FighterOwner>());
    roster->oldPowers = 999;
    roster->powers = 1005;
    vask::zuv::basal::AssetStorage* storage = assettest::InstallAssetHost();
    if (!assettest::InitStorage(harness, storage))
        return harness.Finish();
    GameObject* root = assettest::LoadPrefab(harness, storage, Kelto::Str(LudraLiterals::kPlayerFightersPowerBundle),
                                             LudraLiterals::kPlayerFightersPowerBundle);
    if (root == nullptr)
        return harness.Finish();
    auto* overlay = root->GetComponent<PlayerFightersPowerController>();
    // Guarded step by step, so that a missing part shows as a failed check below and not as a null
    // access here.
    auto* digit = overlay != nullptr && overlay->powerIcon != nullptr ? overlay->powerIcon->GetComponent<PowerNumController>() : nullptr;
    harness.Check(overlay != nullptr && assettest::AllSet({overlay->powerContainer, overlay->numContainer, overlay->addContainer}) &&
                      overlay->powerIconGrid != nullptr && overlay->addGrid != nullptr && digit != nullptr &&
                      digit->numIcon1 != nullptr && digit->numIcon2 != nullptr,
                  "the overlay's parts");
    // The frames below read the lists and digits, which makes no sense without these two parts.
    if (overlay == nullptr || digit == nullptr)
        return harness.Finish();
    harness.RunFrames(2);
    // The lists are null until the first Update has made them, hence the null test before
    // counting.
    harness.Check(overlay->powerIconList != nullptr && overlay->powerIconList->get_Count() == 4 && overlay->addIconList->get_Count() == 1,
                  "four power digits and one increase digit");
    // With the two frames above this is about 3.7 s, well past the 2.9 s an opening of four
    // rolling digits takes.
    harness.RunFrames(110);
    // Reads a digit after the close, which works only while the overlay has not been disabled, as
    // OnDisable empties the list.
    harness.Check(ctx.closed == std::vector<std::string>{vask::zuv::basal::ViewKeys::PLAYER_FIGHTERS_POWER_VIEW} &&
                      Shown(overlay->powerIconList->get_Item(0)) == std::string(LudraLiterals::kHeaderPowerDigitPrefix) + "1",
                  "rolled to 1005 and closed");
    return harness.Finish();
}
}  // namespace poweroverlaytest

TEST(PowerNumController, StepsRollForwardAndAStayingZeroTurnsAFullRound)
{
    struct Case
    {
        int32_t from, to, steps;
    };
    // The pairs cover each branch: 4 to 1 wraps with 1 - 4 + 10 = 7, 6 to 0 counts up to 10 in 4
    // steps, 0 to 1 goes straight on, and 3 to 3 stays put, unlike 0 to 0.
    for (const Case& c : {Case{9, 5, 6}, Case{4, 1, 7}, Case{0, 0, 10}, Case{3, 3, 0}, Case{6, 0, 4}, Case{0, 1, 1}})
        EXPECT_EQ(vask::zuv::player::PowerNumController::Steps(c.from, c.to), c.steps) << c.from << " to " << c.to;
}

TEST(PlayerFightersPowerController, TheOverlayRollsTheRisenPowerAndClosesItself)
{
    // In this style googletest runs the statement in a freshly started process, so the harness's
    // state stays out of the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(poweroverlaytest::RunOverlay()), ::testing::ExitedWithCode(0), "");
}

TEST(PlayerFightersPowerController, TheBundlesOverlayHasItsPartsAndRolls)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the run ends with exit code 0; the empty pattern puts no demand on what it
    // prints.
    EXPECT_EXIT(std::exit(poweroverlaytest::RunPrefab()), ::testing::ExitedWithCode(0), "");
}
