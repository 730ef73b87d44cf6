// The city scene's geometry: the limits and the far layer's ratio from the
// two widths and margins, clamping (the right limit wins when they cross),
// a fling that slows by its step each frame, a release that gives no speed,
// the tap range, the timed-entry domain, and the timed shops' buildings
// standing at the city's start while their shop is open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetHost.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/ZuvBasalLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/guide/GuideManager.h"
#include "vask/zuv/guide/GuideModel.h"
#include "vask/zuv/manor/scene/ManorController.h"
#include "vask/zuv/manor/scene/ZuvManorSceneLiterals.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/shop/ShopOwner.h"

using namespace vask::zuv::manor;

namespace
{
// Google Test builds a new fixture for each test, so each test here gets its own domain host. The
// controllers are made directly with Kelto::New and call plain methods, so no scene and no frame
// loop take part.
class ManorGeometryTest : public ::testing::Test
{
protected:
    // Declared as a member so that it lives from before the test body until after it, around the
    // owners and controllers the body makes.
    vask::zuv::testing::DomainTestHost host;
};

TEST_F(ManorGeometryTest, LimitsAndRatioFollowTheWidthsAndMargins)
{
    // Widths and margins are in pixels; p goes in as the left margin and q as the right. The
    // expected limits are in world units, at 100 pixels each.
    struct Case
    {
        int32_t near, far;
        float p, q;
        float left, right, ratio;
    };
    // For 2756 wide, half of what the 1280 screen leaves over is 1476 / 2 = 738 pixels, or 7.38
    // units. A left margin of 38 takes 0.38 off the left limit (7.0), and a right margin of 100
    // brings the right limit from -7.38 to -6.38. The ratio divides the two unhalved overhangs,
    // (2590 - 1280) / (2756 - 1280) = 1310 / 1476, so margins do not touch it. With 2757, 1477 / 2
    // becomes 738 while the ratio still uses 1477.
    for (const Case& c : {Case{2756, 2590, 0, 0, 7.38f, -7.38f, 1310.0f / 1476.0f},
                          Case{2756, 2590, 38, 100, 7.0f, -6.38f, 1310.0f / 1476.0f},
                          // the halving rounds toward zero
                          Case{2757, 2591, 0, 0, 7.38f, -7.38f, 1311.0f / 1477.0f},
                          // as wide as the screen: no ratio to take, the earlier one stays
                          Case{1280, 1280, 0, 0, 0, 0, 1}})
    {
        // A new controller for each case, because the last case checks the ratio that was there
        // before the call: a new controller starts at 1, and one reused from the row above would
        // still hold 1311 / 1477.
        auto* city = Kelto::New<ManorController>();
        city->SetGeometry(c.near, c.far, c.p, c.q);
        EXPECT_FLOAT_EQ(city->leftLimitX, c.left) << c.near << " " << c.p;
        EXPECT_FLOAT_EQ(city->rightLimitX, c.right) << c.near << " " << c.q;
        EXPECT_FLOAT_EQ(city->ratio, c.ratio) << c.near;
        // A near picture of 1280 would make the ratio 0 / 0, and a NaN there would spread to the
        // far layer's position.
        EXPECT_TRUE(std::isfinite(city->ratio));
    }
}

TEST_F(ManorGeometryTest, PositionsAreHeldWithinTheLimitsAndTheRightOneWinsWhenTheyCross)
{
    auto* city = Kelto::New<ManorController>();
    // No SetGeometry call is needed first: a new controller already has the limits of the default
    // widths. The left limit is the larger number, since the layer moves to positive x to uncover
    // its left edge.
    EXPECT_FLOAT_EQ(city->ClampX(9), 7.38f);
    EXPECT_FLOAT_EQ(city->ClampX(-9), -7.38f);
    EXPECT_FLOAT_EQ(city->ClampX(2.01f), 2.01f);
    // Crossed limits, with left below right. For x = 5 the left limit gives -1 and the right one
    // then raises it to 1; for x = -5 the left limit changes nothing and the right one again gives
    // 1. Applying them in the other order would give -1 for all three inputs.
    city->leftLimitX = -1;
    city->rightLimitX = 1;
    for (float x : {-5.0f, 0.0f, 5.0f})
        EXPECT_FLOAT_EQ(city->ClampX(x), 1) << x;
}

TEST_F(ManorGeometryTest, AFlingSlowsByItsStepEachFrameAndRestsWithinIt)
{
    auto* city = Kelto::New<ManorController>();
    // Each step moves by the current speed first and slows it afterwards: 10 * 0.1 gives 1.0, then
    // speeds 7 and 4 add 0.7 and 0.4 to reach 2.1. The speed left is 1, within the step of 3, so
    // the fourth and fifth calls return x as it was.
    city->padValue = 3;
    city->speedX = 10;
    std::vector<float> xs;
    float x = 0;
    for (int frame = 0; frame < 5; ++frame)
        xs.push_back(x = city->FlingStep(x, 0.1f));
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_FLOAT_EQ(xs[0], 1.0f);
    EXPECT_FLOAT_EQ(xs[1], 1.7f);
    EXPECT_FLOAT_EQ(xs[2], 2.1f);
    EXPECT_FLOAT_EQ(xs[3], 2.1f);
    // The rest is decided by comparing with padValue, and the speed is left at 1, not set to zero.
    // Code that asks whether the city is gliding cannot rely on speedX being 0.
    EXPECT_FLOAT_EQ(city->speedX, 1);
    // Leftwards, and held at the limit.
    city->speedX = -200;
    // The free step would be -200 * 0.1 = -20, which the right limit holds at -7.38. The speed
    // still loses just its 3, towards zero, so reaching a limit does not end the fling.
    EXPECT_FLOAT_EQ(city->FlingStep(0, 0.1f), -7.38f);
    EXPECT_FLOAT_EQ(city->speedX, -197);
}

TEST_F(ManorGeometryTest, AReleaseGivesASpeedOnlyForAPressAwayFromZeroAndInTime)
{
    auto* city = Kelto::New<ManorController>();
    struct Case
    {
        float downX, downTime, x, time, speed;
    };
    // The first case is (3 - 1) / (2.5 - 2) = 4 units a second. The second has a downX of 0, which
    // stands for no press, and the third would divide by an elapsed time of 0; both leave the
    // speed at the 0 set below.
    for (const Case& c : {Case{1, 2, 3, 2.5f, 4}, Case{0, 2, 3, 2.5f, 0}, Case{1, 2, 3, 2, 0}})
    {
        city->speedX = 0;
        city->downX = c.downX;
        city->downTime = c.downTime;
        city->Release(c.x, c.time);
        EXPECT_FLOAT_EQ(city->speedX, c.speed) << c.downX << " " << c.time;
        // Each release puts downX back to 0, including one that gave no speed, so a second release
        // without a new press finds no press to measure from.
        EXPECT_EQ(city->downX, 0);
    }
}

TEST_F(ManorGeometryTest, APressThatMovesPastTheRangeSidewaysIsNoTap)
{
    // RANGE is static and normally filled in by a starting building; none starts here, so the test
    // sets it. The limit itself still counts as a tap: 10 pixels either way pass and 11 do not.
    BuildingController::RANGE = 10;
    EXPECT_TRUE(BuildingController::StaysTap(100, 110));
    EXPECT_TRUE(BuildingController::StaysTap(100, 90));
    EXPECT_FALSE(BuildingController::StaysTap(100, 111));
    EXPECT_FALSE(BuildingController::StaysTap(100, 89));
    // With a range of 0, a single pixel sideways already makes the press a drag.
    BuildingController::RANGE = 0;
    EXPECT_FALSE(BuildingController::StaysTap(100, 101));
}

TEST_F(ManorGeometryTest, TimedEntriesAreClosedUntilWrittenAndWrittenEveryTime)
{
    auto* owner = Kelto::New<ManorActivityOwner>();
    int32_t told = 0;
    // The handler adds 1 for an event with the right sender and null arguments, and 100 for one
    // with anything else, so a total of 3 proves both the number of events and their contents.
    vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onUpdateActivity->Add(
        vask::zuv::player::PlayerEvents::E<System::Object*>::Handler::FromLambda(
            [&told, owner](vask::zuv::player::PlayerEvents::E<System::Object*>::Info* info) {
                told += info->Sender == owner && info->Args == nullptr ? 1 : 100;
            }));
    EXPECT_FALSE(owner->IsOpen(ManorMenuType::UNION_FEAST));
    owner->SetOpen(ManorMenuType::UNION_FEAST, true);
    // Repeats the value already stored on purpose: the write must notify again even though nothing
    // changes, which makes three events for the three SetOpen calls.
    owner->SetOpen(ManorMenuType::UNION_FEAST, true);
    EXPECT_TRUE(owner->IsOpen(ManorMenuType::UNION_FEAST));
    EXPECT_FALSE(owner->IsOpen(ManorMenuType::UNION_WAR));
    owner->SetOpen(ManorMenuType::UNION_FEAST, false);
    EXPECT_FALSE(owner->IsOpen(ManorMenuType::UNION_FEAST));
    EXPECT_EQ(told, 3) << "every write tells the activity listeners, the owner as sender";
    // The handler keeps a reference to the local variable told, so the events instance that holds
    // it must not outlive this test.
    vask::zuv::player::PlayerEvents::INS = nullptr;
}
}  // namespace

namespace
{
using LudraEngine::GameObject;
namespace L = LudraLiterals;

// Each scene below passes this to the harness through options.classes, which is why it takes no
// arguments and covers the script components of all of them.
void DeclareCityClasses()
{
    Kelto::ClassOf<ManorController>();
    Kelto::ClassOf<BuildingController>();
    Kelto::ClassOf<vask::widgets::UILabel>();
}

// A null parent leaves the new object at the top of the scene, as for the city's root and the
// camera.
GameObject* Child(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// The city starts with the mystical shop open for good and the black
// market closed, then again without a shop owner.
int RunTimedShops()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareCityClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    // Ties the mystical shop to building 11 and the black market to building 12, one entry to a
    // line. Building 13 is in neither entry and serves as the control. This must be in place
    // before Init, which decides what stands.
    vask::zuv::Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>(
        Kelto::Str(std::string(L::kManorMysticalBuildingKey) + L::kPropertiesSeparator + "11\n" +
                   L::kManorBlackMarketBuildingKey + L::kPropertiesSeparator + "12\n"));
    std::string seen;
    for (bool withShops : {true, false})
    {
        // Made inside the loop so that the shop owner registered in the first pass is gone in the
        // second.
        vask::zuv::testing::DomainTestHost host;
        if (withShops)
        {
            auto* shops = host.Register(Kelto::New<vask::zuv::shop::ShopOwner>());
            shops->SetCloseSpaceTime(vask::zuv::shop::ShopType::MYSTICAL, -1);
            shops->SetCloseSpaceTime(vask::zuv::shop::ShopType::BLACK, 0);
        }
        GameObject* root = Child("City", nullptr);
        auto* city = root->AddComponent<ManorController>();
        city->farLayer = Child("Far", root);
        city->nearLayer = Child("Near", root);
        for (int32_t id : {11, 12, 13})
        {
            GameObject* building = Child(("Building" + std::to_string(id)).c_str(), city->nearLayer);
            building->AddComponent<BuildingController>()->id = static_cast<BuildingType>(id);
            // Buildings 11 and 12 both start in the opposite state to the one the first pass
            // expects, so Init has to show one and hide the other. Finding 11 afterwards also
            // proves that hidden buildings are in the list.
            building->SetActive(id != 11);  // the mystical shop's stands hidden in the layout
        }
        city->Init();
        for (int32_t id : {11, 12, 13})
            seen += city->FindBuilding(id)->get_gameObject()->get_activeSelf() ? "shown " : "hidden ";
        seen += "; ";
    }
    vask::zuv::Zuv::valueProperties = nullptr;
    // Building 13 stays shown in both passes because no shop governs it. Without a shop owner both
    // shop buildings are hidden, so an unknown shop counts as closed.
    harness.Check(seen == "shown hidden shown ; hidden hidden shown ; ", seen.c_str());
    return harness.Finish();
}

// A guide step that names a building brings it to the middle (the near
// layer at minus its x times the layer's scale), as far as the limits go.
int RunGuideBuilding()
{
    using namespace vask::zuv::basal;
    ScreenHarnessOptions options;
    options.classes = &DeclareCityClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::Zuv::Init();
    vask::zuv::testing::DomainTestHost host;
    GameObject* root = Child("City", nullptr);
    auto* city = root->AddComponent<ManorController>();
    city->farLayer = Child("Far", root);
    city->nearLayer = Child("Near", root);
    // A scale other than 1 makes the test notice if the building's local x were used without being
    // multiplied by it.
    city->nearLayer->get_transform()->set_localScale(LudraEngine::Vector3(2, 2, 1));
    GameObject* mail = Child("Mail", city->nearLayer);
    mail->AddComponent<BuildingController>()->id = BuildingType::MAIL;
    mail->get_transform()->set_localPosition(LudraEngine::Vector3(150, 0, 0));
    city->Init();
    // Set after Init and far wider than the default 7.38, so that the first step is not held by a
    // limit.
    city->leftLimitX = 1000;
    city->rightLimitX = -1000;
    GuideManager* guide = GuideManager::Create();
    auto* step = Kelto::New<GuideStep>();
    step->ID = 5;
    // The step names its building by text, which has to lead to the same kind as the id given to
    // the mail building above.
    step->BuildingType = Kelto::Str("MAIL");
    guide->guideStepMap->set_Item(5, step);
    vask::zuv::Zuv::set_GuideManager(guide);
    // The second argument, 5, is the step's ID in guideStepMap, so the step and the guide manager
    // have to be in place before the event. The position is read straight after, with no frame in
    // between.
    GuideEvents::get_INS()->onBuildingShowed->Trigger(guide, GuideArgs::Create(1, 5));
    // The mail stands at x 150 in a layer scaled by 2, so the layer goes to -(150 * 2) = -300.
    harness.Check(city->nearLayer->get_transform()->get_localPosition().x == -300, "the mail building in the middle");
    // The same step again aims at -300, which is now beyond the right limit, so the layer stops at
    // -100.
    city->rightLimitX = -100;
    GuideEvents::get_INS()->onBuildingShowed->Trigger(guide, GuideArgs::Create(1, 5));
    harness.Check(city->nearLayer->get_transform()->get_localPosition().x == -100, "as far as the limit goes");
    vask::zuv::Zuv::set_GuideManager(nullptr);
    return harness.Finish();
}

// Each plate shows the name the game data's function table gives its
// building's function (a building without a row keeps its plate's text); a
// tap whose handlers ask for a screen is announced quietly, one that
// nothing answers says which building it was.
int RunPlatesAndTaps()
{
    using namespace vask::zuv::basal;
    using namespace vask::zuv::basal::domain;
    ScreenHarnessOptions options;
    options.classes = &DeclareCityClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    vask::zuv::Zuv::Init();
    vask::zuv::testing::DomainTestHost host;
    auto* functions = host.Register(Kelto::New<FuncSysOwner>());
    auto* campaign = Kelto::New<FuncSysModel>();
    campaign->set_Desc(Kelto::Str("Campaign"));
    campaign->set_OpenLevel(1);
    functions->SetFuncSysModelMap(ZuvFuncSys::CAMPAIGN, campaign);
    functions->SetFuncSysMap(ZuvFuncSys::CAMPAIGN, true);
    // The mail's function is open but gets no model, which sets apart being unlocked from having a
    // row: its plate must keep the text it came with.
    functions->SetFuncSysMap(ZuvFuncSys::MAIL, true);

    GameObject* root = Child("City", nullptr);
    auto* city = root->AddComponent<ManorController>();
    city->farLayer = Child("Far", root);
    city->nearLayer = Child("Near", root);
    Kelto::Ref<BuildingController> buildings[2];
    int32_t made = 0;
    for (auto [name, id, function] : {std::tuple{"Campaign", BuildingType::CAMPAIGN, ZuvFuncSys::CAMPAIGN},
                                      std::tuple{"Mail", BuildingType::MAIL, ZuvFuncSys::MAIL}})
    {
        auto* building = Child(name, city->nearLayer)->AddComponent<BuildingController>();
        building->id = id;
        building->funcSysType = static_cast<int32_t>(function);
        building->nameLabel = Child("NameText", building->get_gameObject())->AddComponent<vask::widgets::UILabel>();
        building->nameLabel->set_text(Kelto::Str("plate"));
        buildings[made++] = building;
    }
    buildings[1]->contentTipType = static_cast<int32_t>(vask::zuv::contentTip::ContentTipType::MAIL);
    buildings[1]->redPoint = Child("RedPoint", buildings[1]->get_gameObject());
    // The ids, functions and labels are filled in before this call, and the plates are checked
    // later without stepping a frame.
    city->Init();
    // The mail's red dot follows its kind's event; the campaign has none.
    harness.Check(city->FindBuilding(vask::zuv::contentTip::ContentTipType::MAIL) == buildings[1].Get() &&
                      city->FindBuilding(vask::zuv::contentTip::ContentTipType::CHAT) == nullptr,
                  "the building of a red-dot kind is found by its kind");
    // A new object starts active, so the red dot is sent on and then off; only the off state shows
    // that the event reached it.
    for (bool shown : {true, false})
        vask::zuv::contentTip::ContentTipEvents::get_INS()->onContentTip->Trigger(
            nullptr, vask::zuv::contentTip::ContentTipEventArgs::Create(vask::zuv::contentTip::ContentTipType::MAIL, shown));
    harness.Check(!buildings[1]->redPoint->get_activeSelf(), "the mail's red dot goes off with its kind");
    vask::zuv::contentTip::ContentTipEvents::get_INS()->onContentTip->Trigger(
        nullptr, vask::zuv::contentTip::ContentTipEventArgs::Create(vask::zuv::contentTip::ContentTipType::MAIL, true));
    harness.Check(buildings[1]->redPoint->get_activeSelf(), "and on again");
    auto plate = [](BuildingController* b) { return b->nameLabel->get_text()->ToUTF8(); };
    harness.Check(plate(buildings[0]) == "Campaign" && plate(buildings[1]) == "plate",
                  (plate(buildings[0]) + " / " + plate(buildings[1])).c_str());

    // The campaign's module opens its screen; nothing answers the mail yet.
    auto* views = Kelto::New<ViewManager>();
    vask::zuv::Zuv::AddElement(vask::zuv::Zuv::KeyOf<ViewManager>(), views);
    views->Register(Kelto::New<View>(Kelto::Str("CAMPAIGN_VIEW"),
                                     Kelto::New<PrefabViewRootLoader>(Kelto::Str("campaign"), Kelto::Str("Map.prefab")),
                                     ViewType::PANEL));
    // Asked for, not run: the test looks at the asking alone.
    AssetHost::runFiber = AssetHost::RunFiber::FromLambda([](System::Collections::IEnumerator*) { return 1u; });
    // Plays the part of the campaign's module. It passes over every other building type, so the
    // mail's click reaches a handler that asks for no screen, which is the case the warning is
    // for.
    ManorEvents::get_INS()->onBuildingClick->Add(
        ManorEvents::E<BuildingClickArgs*>::Handler::FromLambda([views](ManorEvents::E<BuildingClickArgs*>::Info* info) {
            if (info->Args->get_Info()->GetBuildingType() == BuildingType::CAMPAIGN)
                views->OpenView(Kelto::Str("CAMPAIGN_VIEW"), nullptr);
        }));
    // Both taps are made before the check. Inside one && expression a failed first tap would skip
    // the second, and the mail's warning would then be absent from the log as well.
    const bool answered = buildings[0]->AnnounceTap();
    const bool unanswered = !buildings[1]->AnnounceTap();
    harness.Check(answered && unanswered, "only the campaign's tap asks for a screen");
    harness.Check(testlog::Contains("A tap on the Mail building (function 1022) opened nothing: no module answers it") &&
                      !testlog::Contains("A tap on the Campaign building"),
                  "the tap nothing answers names its building and its function");
    AssetHost::runFiber = nullptr;
    return harness.Finish();
}

// A drag over the city (a collider under the pointer, the main camera
// drawing it) moves the near layer; during a battle the same drag moves
// nothing and leaves no fling.
int RunDragDuringBattle()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareCityClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    GameObject* eye = Child("CityCamera", nullptr);
    // The tag is how the engine finds the main camera, which the pointer's position is worked out
    // through.
    eye->set_tag(Kelto::Str("MainCamera"));
    auto* camera = eye->AddComponent<LudraEngine::Camera>();
    camera->set_orthographic(true);
    camera->set_orthographicSize(5);
    eye->get_transform()->set_position(LudraEngine::Vector3(0, 0, -10));
    GameObject* root = Child("City", nullptr);
    auto* city = root->AddComponent<ManorController>();
    city->farLayer = Child("Far", root);
    city->nearLayer = Child("Near", root);
    // Larger than the view, which is 10 units high at an orthographic size of 5, so both ends of
    // the drag fall on the collider.
    Child("Ground", city->nearLayer)->AddComponent<LudraEngine::BoxCollider>()->set_size(LudraEngine::Vector3(100, 100, 1));
    city->Init();
    // Wide limits keep the clamp out of the result: the drag spans 0.4 of the view's width, which
    // could otherwise run into the default 7.38.
    city->leftLimitX = 1000;
    city->rightLimitX = -1000;
    const float w = static_cast<float>(LudraEngine::Screen::get_width()), h = static_cast<float>(LudraEngine::Screen::get_height());
    auto nearX = [city] { return city->nearLayer->get_transform()->get_localPosition().x; };
    std::string seen;
    for (bool battle : {true, false})
    {
        vask::zuv::Zuv::IsInBattle = battle;
        const float before = nearX();
        harness.Drag(w * 0.3f, h * 0.5f, w * 0.7f, h * 0.5f, 6);
        // Frames after the release, so that a fling left by the battle drag would show as movement
        // too.
        harness.RunFrames(2);
        seen += std::string(battle ? "battle: " : "no battle: ") + (nearX() != before ? "moved" : "still") +
                (city->speedX != 0 ? ", flung" : "") + "; ";
        // Ends the glide, so that no speed from one pass can move the layer in the next.
        city->speedX = 0;
    }
    vask::zuv::Zuv::IsInBattle = false;
    harness.Check(seen == "battle: still; no battle: moved, flung; ", seen.c_str());
    return harness.Finish();
}
}  // namespace

TEST(ManorController, ADragMovesTheCityButNotDuringABattle)
{
    // The scene runs in a child process that exits with the harness's result, so the engine and
    // the static state it sets up do not reach the other tests. The empty pattern accepts whatever
    // is written to the error stream; only exit code 0 counts.
    EXPECT_EXIT(std::exit(RunDragDuringBattle()), ::testing::ExitedWithCode(0), "");
}

TEST(ManorController, PlatesShowTheirFunctionsNamesAndATapNoScreenAnswersSaysSo)
{
    EXPECT_EXIT(std::exit(RunPlatesAndTaps()), ::testing::ExitedWithCode(0), "");
}

TEST(ManorController, AGuideStepsBuildingIsBroughtToTheMiddle)
{
    EXPECT_EXIT(std::exit(RunGuideBuilding()), ::testing::ExitedWithCode(0), "");
}

TEST(ManorController, ATimedShopsBuildingStandsAtTheStartWhileItsShopIsOpen)
{
    EXPECT_EXIT(std::exit(RunTimedShops()), ::testing::ExitedWithCode(0), "");
}
