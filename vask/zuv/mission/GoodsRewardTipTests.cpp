// The item tip from a goods reward pop-up on Mesa (OpenGL ES 3): both from
// the bundles the running game loads (mission_panels of main-bundles.txt,
// the shared widgets of common-bundles.txt), on a root and input camera
// laid out as the game lays them out; a tap on an icon whose listener is
// set opens its item's tip, which the test places over the pop-up as the
// pop-up container would, and the frame matches Tests/golden/item-tip.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Screen.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/tips/TipsTestSupport.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"

namespace rewardtiptest
{
using Pictures = vask::zuv::testing::IconPictures;
}  // namespace rewardtiptest
// Both are shared test helpers, registered here under names of this file's own. The macros stand
// outside every namespace and name the types in full, ahead of the code that uses them.
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "RewardTipIconPictures")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "RewardTipFiberRoot")

namespace rewardtiptest
{
using namespace vask::zuv;
using LudraEngine::GameObject;
using LudraEngine::Vector3;
using vask::zuv::testing::FighterWorld;
namespace fix = vask::zuv::testing::fighterfix;
namespace L = LudraLiterals;

// Has to be in the options before Prepare is called. Besides the pop-up and its icons it takes in
// the shared widget classes, which the tip's own prefab also draws on.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<mission::MissionGoodsRewardController>();
    Kelto::ClassOf<main::CommonIconController>();
    vask::zuv::testing::tips::DeclareSharedWidgetClasses();
}

// The order is fixed: bundles and launch, then the world and the icon pictures, then the listener,
// then the pop-up, then the tap. Each stage uses what the one before it set up, and a failed
// launch or load goes straight to Finish().
int RunItemTip()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string reward = vask::zuv::testing::ContentBuilderBundle("main-bundles.txt", L::kMissionBundle);
    harness.Check(!reward.empty(), "the content builder describes the goods reward pop-up");
    harness.Build(reward.c_str());
    if (!vask::zuv::testing::LaunchOver(harness, "common-bundles.txt", L::kCommonBundleName))
        return harness.Finish();
    FighterWorld world;
    // In place before the pop-up is filled, so its icons come from the test's pictures and the
    // golden frame does not depend on other icon sources.
    Zuv::IconManager = Kelto::New<Pictures>();
    auto* helm = Kelto::Cast<package::GoodsModel>(world.registry->GetModel(fix::kHelmGoods));
    // These values go into the model that the registry hands out, so they must be set before the
    // tip is built from it.
    helm->Quality = Kelto::Str("BLUE");
    helm->Desc = Kelto::Str("A plain iron helm");
    helm->SellPrice = 40;
    world.Hold(fix::kHelmGoods, 2);

    // The interface as the game lays it out on this screen: 1280 wide.
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* rootObject = ui.root;
    LudraEngine::Camera* cam = ui.camera;

    // The tip goes over the pop-up, as the pop-up container places it.
    Kelto::Handle<GameObject> tip;
    using OpenEvent = MainEvents::E<RequestPopBoxOpenArgs*>;
    // Held in a handle because the same handler object is needed again to remove it at the end. It
    // stores the opened box in `tip`, which is what the wait after the tap looks for.
    Kelto::Handle<OpenEvent::Handler> onOpen(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        harness.Check(info->Args->get_ID() == main::ToolTipsManager::kTipBoxID, "the tip opens as pop-up box 10");
        GameObject* box = info->Args->get_Box();
        basal::ZuvLudraUtil::AddChildAndReset(box, rootObject);
        // A high panel depth draws the tip over the pop-up that shares its root.
        box->GetComponent<vask::widgets::UIPanel>()->set_depth(20);
        tip = Kelto::Handle<GameObject>(box);
    }));
    MainEvents::get_INS()->onRequestPopBoxOpen->Add(onOpen.Get());

    GameObject* popUp = assettest::LoadPrefab(harness, Zuv::get_AS(), Kelto::Str(L::kMissionBundle), L::kMissionGoodsRewardPrefab);
    if (popUp == nullptr)
        return harness.Finish();
    basal::ZuvLudraUtil::AddChildAndReset(popUp, rootObject);
    auto* awards = Kelto::New<basal::domain::AwardPack::List>();
    // The helm goes first, so it becomes item 0 of the pop-up's list, the one tapped below.
    awards->Add(Kelto::New<basal::domain::Award>(fix::kHelmGoods, 2));
    awards->Add(Kelto::New<basal::domain::Award>(1010000002, 500));
    auto* rewardBox = popUp->GetComponent<mission::MissionGoodsRewardController>();
    // Fills goodsItemList, so it must come before the loop that gives the items their colliders.
    rewardBox->UpdateData(Kelto::New<basal::domain::AwardPack>(awards));
    // The screens that let their icons answer taps give them colliders.
    for (int32_t i = 0; i < rewardBox->goodsItemList->get_Count(); ++i)
    {
        GameObject* item = rewardBox->goodsItemList->get_Item(i);
        item->AddComponent<LudraEngine::BoxCollider>()->set_size(Vector3(90, 90, 1));
        item->GetComponent<main::CommonIconController>()->SetListener(true);
    }
    // Lets the items settle in their places before the first one's position is read for the tap.
    harness.RunFrames(2);

    const Vector3 at = cam->WorldToScreenPoint(rewardBox->goodsItemList->get_Item(0)->get_transform()->get_position());
    // The tap counts y from the top of the screen, the camera's point from the bottom.
    harness.Tap(at.x, static_cast<float>(LudraEngine::Screen::get_height()) - at.y);
    harness.RunUntil([&] { return tip.Get() != nullptr; }, "the tapped icon's tip opens", 600);
    harness.RunFrames(3);
    // If the wait ended without a tip there is nothing to compare, and the checks inside would go
    // through a null pointer.
    if (GameObject* shown = tip.Get())
    {
        auto* goods = shown->GetComponent<main::CommonGoodsTipController>();
        // The description label must be empty although Desc was set above: that text is not what
        // this label shows.
        harness.Check(goods != nullptr && basal::ZuvLudraUtil::GetLabelText(goods->nameLabel)->ToUTF8() == "Helm" &&
                          basal::ZuvLudraUtil::GetLabelText(goods->descLabel)->ToUTF8().empty(),
                      "the helm's tip, with no extra description");
        harness.MatchesGolden("item-tip");
    }
    // The handler refers to locals of this function, so it is taken off the static event before
    // they go.
    MainEvents::get_INS()->onRequestPopBoxOpen->Remove(onOpen.Get());
    return harness.Finish();
}
}  // namespace rewardtiptest

TEST(GoodsRewardTip, ATappedIconOpensItsItemTipOnMesaAsTheGoldenShows)
{
    // In this style the child starts the test program afresh instead of continuing from a bare
    // fork, so threads already running in the parent cannot leave it in a broken state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(rewardtiptest::RunItemTip()), ::testing::ExitedWithCode(0), "");
}
