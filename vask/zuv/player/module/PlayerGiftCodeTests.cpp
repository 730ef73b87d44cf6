// A gift code's reply over the content builder's goods reward pop-up: its
// awards shown once, in the reply's order; a failed reply shows nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"
#include "vask/zuv/player/module/PlayerSOHandler.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")

namespace giftcodetest
{
using LudraEngine::GameObject;
using vask::zuv::testing::FighterWorld;

// ClassOf is called here for its effect alone, as the results are dropped. The harness receives
// this function through options.classes, so it is not called directly in the test.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::zuv::main::CommonIconController>();
    Kelto::ClassOf<vask::zuv::mission::MissionGoodsRewardController>();
}

// Builds a reply around a ready DTO. The default result of 100 stands for success in this test,
// and 1200 is passed for the failed reply.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// "<box id>: <item>x<amount> ..." of the shown icons.
std::string Shown(vask::zuv::RequestPopBoxOpenArgs* args)
{
    // A box without the reward controller is not an error here: the loop is skipped and the text
    // is just the id and a colon, such as "1:", which then fails the comparison with the expected
    // text.
    auto* box = args->get_Box()->GetComponent<vask::zuv::mission::MissionGoodsRewardController>();
    std::string icons = std::to_string(args->get_ID()) + ":";
    for (int32_t i = 0; box != nullptr && box->goodsItemList != nullptr && i < box->goodsItemList->get_Count(); ++i)
    {
        GameObject* item = box->goodsItemList->get_Item(i);
        auto* icon = item->GetComponent<vask::zuv::main::CommonIconController>();
        // Inactive items and icons without an award are left out, so the text lists only what the
        // pop-up displays.
        if (item->get_activeSelf() && icon != nullptr && icon->get_Award() != nullptr)
            icons += " " + std::to_string(icon->get_Award()->get_ItemID()) + "x" + std::to_string(icon->get_Award()->get_Num());
    }
    return icons;
}

// Runs in the child process of the death test; the harness's verdict is returned and becomes the
// exit code.
int RunGiftCode()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "main-bundles.txt", LudraLiterals::kMissionBundle,
                                        "the content builder describes the pop-up's bundle"))
        return harness.Finish();
    // The awards' rows, over the context's own domain lookup.
    FighterWorld world;

    using OpenEvent = vask::zuv::MainEvents::E<vask::zuv::RequestPopBoxOpenArgs*>;
    std::vector<std::string> shown;
    // The handle keeps the handler so that the same object can be passed to Remove at the end.
    Kelto::Handle<OpenEvent::Handler> onOpen(
        OpenEvent::Handler::FromLambda([&shown](OpenEvent::Info* info) { shown.push_back(Shown(info->Args)); }));
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Add(onOpen.Get());

    using vask::zuv::testing::fighterfix::kHelmGoods;
    auto* awards = Kelto::New<dto::AwardListDTO>();
    awards->set_awardList(Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>());
    // The two awards differ in both item and amount, so swapped entries or mixed-up amounts change
    // the resulting text.
    for (const auto& [item, number] : {std::pair<int32_t, int32_t>{kHelmGoods, 2}, {1010000002, 500}})
    {
        auto* award = Kelto::New<dto::AwardDTO>();
        award->set_itemID(item);
        award->set_number(number);
        awards->get_awardList()->Add(award);
    }
    Kelto::Ref<vask::zuv::player::PlayerSOHandler> handler = Kelto::New<vask::zuv::player::PlayerSOHandler>();
    // The failed reply goes first, while the list is still empty, so anything recorded in the next
    // 30 frames can only come from it.
    handler->UseGilfCardHandler(Reply(awards, 1200));
    harness.RunFrames(30);
    harness.Check(shown.empty(), "a failed reply shows nothing");
    handler->UseGilfCardHandler(Reply(awards));
    // The pop-up may open some frames after the reply, so the test waits for the first one; the
    // five frames that follow give a second, unwanted one time to be recorded.
    harness.RunUntil([&shown] { return !shown.empty(); }, "the pop-up opens", 600);
    harness.RunFrames(5);
    const std::string expected = "1: " + std::to_string(kHelmGoods) + "x2 1010000002x500";
    // Comparing the whole vector checks the count as well as the text: the right pop-up shown
    // twice fails. The message reads shown[0] only when there is one.
    harness.Check(shown == std::vector<std::string>{expected}, shown.empty() ? "nothing shown" : shown[0].c_str());
    // The lambda holds a reference to the local list, so it must be unsubscribed before this
    // function returns.
    vask::zuv::MainEvents::get_INS()->onRequestPopBoxOpen->Remove(onOpen.Get());
    return harness.Finish();
}
}  // namespace giftcodetest

TEST(PlayerSOHandler, AGiftCodesReplyShowsItsAwardsInTheGoodsRewardPopUpOnce)
{
    // In this style the child runs the test binary afresh instead of continuing from a bare fork,
    // so it does not inherit the parent's threads or engine state half-way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(giftcodetest::RunGiftCode()), ::testing::ExitedWithCode(0), "");
}
