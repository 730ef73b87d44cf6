// The shared widgets' bundle the running game loads (the content builder's
// tools/assetwriter/common-bundles.txt): the tip service loads each tip with
// its parts wired and asks for it as pop-up box 10; the boxes' bundle
// (main-bundles.txt) carries the handbook box with its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/tips/HandBookBox.h"
#include "vask/zuv/main/tips/TipsTestSupport.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/package/icon/PackageIconController.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "TipsFiberRoot")

namespace tipprefabs
{
using namespace vask::zuv;
using LudraEngine::GameObject;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::tips::TextOf;
namespace fix = vask::zuv::testing::fighterfix;
namespace L = LudraLiterals;

// Handed to the harness as options.classes. FiberRoot and PrefabToken are this test's own
// additions; the script classes of the bundle come from the shared list, so a new component on a
// tip prefab belongs there and not here.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<basal::PrefabToken>();
    vask::zuv::testing::tips::DeclareSharedWidgetClasses();
}

// Whether the tip's background hides what lies below it: a tip opens over
// other pop-ups, whose texts must not show through.
bool OpaqueBackground(GameObject* tip)
{
    // Only direct children are looked at, and the first one named "Bg" decides. A tip without such
    // a child, or one whose "Bg" has no UITexture, counts as not opaque.
    LudraEngine::Transform* root = tip->get_transform();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
    {
        GameObject* child = root->GetChild(i)->get_gameObject();
        if (child->get_name()->ToUTF8() == "Bg")
        {
            auto* texture = child->GetComponent<vask::widgets::UITexture>();
            // The compare is exact: an alpha of 1.0 passes, 0.99 fails. Only the widget's colour
            // is read, so see-through pixels within the picture itself would not be noticed.
            return texture != nullptr && texture->get_color().a == 1.0f;
        }
    }
    return false;
}

// Gives the harness's result as the exit code for the test below. The item tip, the fighter tip
// and the handbook box are checked in turn in one launched world, and the first two share one
// event handler and one "shown" handle, so their order and the reset between them matter.
int RunPrefabs()
{
    ScreenHarnessOptions options;
    // Set before Prepare, which is given the options.
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The tips' bundle and the boxes' bundle, from which the handbook's
    // fighter cards load their box.
    const std::string common = vask::zuv::testing::ContentBuilderBundle("common-bundles.txt", L::kCommonBundleName);
    const std::string boxes = vask::zuv::testing::ContentBuilderBundle("main-bundles.txt", L::kMainBundleNames[3]);
    // An empty string stands for a bundle that could not be had; it is checked here so that the
    // failure is reported under the bundles' own name and not only as a failed launch.
    harness.Check(!common.empty() && !boxes.empty(), "the shared widgets' and the boxes' bundles");
    if (!vask::zuv::testing::LaunchWith(harness, common + boxes))
        return harness.Finish();
    // The handbook part at the end still reads this world's registry, so it has to stay in scope
    // for the whole function.
    FighterWorld world;
    // Put in place before the first tip is asked for, since filling the item tip sets an icon.
    Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    std::vector<int32_t> ids;
    // Written by the handler below; the waits poll it, with null meaning that no box has been
    // asked for yet.
    Kelto::Handle<GameObject> shown;
    using OpenEvent = MainEvents::E<RequestPopBoxOpenArgs*>;
    // Records the id of each request and keeps the box it carries. The lambda holds ids and shown
    // by reference, so it must not stay subscribed after this function returns.
    Kelto::Handle<OpenEvent::Handler> onOpen(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        ids.push_back(info->Args->get_ID());
        shown = Kelto::Handle<GameObject>(info->Args->get_Box());
    }));
    MainEvents::get_INS()->onRequestPopBoxOpen->Add(onOpen.Get());

    // The item tip of an equipment piece: its goods row drawn through the
    // prefab's goods icon, no extra text.
    main::ToolTipsManager::GetInstance()->ShowTips(fix::kHelm, System::String::Empty());
    // The prefab arrives through a load callback, so the tip need not exist when ShowTips returns.
    // If it never opens, shown stays null, the block below is skipped, and the id list at the end
    // comes out too short as well.
    harness.RunUntil([&] { return shown.Get() != nullptr; }, "the item tip opens", 600);
    if (GameObject* tip = shown.Get())
    {
        auto* goods = tip->GetComponent<main::CommonGoodsTipController>();
        // Checks the references the prefab itself carries. The tip code skips missing parts
        // silently, so an unwired label would otherwise show up only as a text that never changes.
        harness.Check(goods != nullptr && assettest::AllSet({goods->icon, goods->nameLabel, goods->ownLabel,
                                                             goods->attLabel, goods->sellContainer,
                                                             goods->sellDescLabel, goods->priceLabel, goods->descLabel}),
                      "the item tip's parts are wired");
        // SetData swaps the equipment id kHelm for its related goods id before it draws, so the
        // icon has to hold kHelmGoods. The empty extra text selects kSellYWithoutDesc, which puts
        // the sell container at y = -190.
        if (goods != nullptr)
            harness.Check(goods->icon->GetComponent<package::PackageIconController>()->get_ItemID() == fix::kHelmGoods &&
                              TextOf(goods->nameLabel) == "Helm" &&
                              goods->sellContainer->get_transform()->get_localPosition().y == -190.0f,
                          "it shows the helm's goods row");
        harness.Check(OpaqueBackground(tip), "the item tip's background is opaque");
    }

    // The fighter tip of a snapshot: its own level.
    shown = Kelto::Handle<GameObject>();
    // No name is set here: "Ada" has to come from the model that the snapshot gives for kAda,
    // while 17 is read straight from Level.
    auto* info = Kelto::New<fighter::FighterInfo>();
    info->ItemID = fix::kAda;
    info->Level = 17;
    info->Star = 2;
    info->FighterQuality = basal::domain::FighterQuality::BLUE_1;
    main::ToolTipsManager::GetInstance()->ShowFighterTips(info);
    // Relies on shown having been emptied above. With the item tip still in it, this wait would
    // end at once and the fighter parts would be looked up on the wrong object.
    harness.RunUntil([&] { return shown.Get() != nullptr; }, "the fighter tip opens", 600);
    if (GameObject* tip = shown.Get())
    {
        auto* head = tip->GetComponent<main::CommonFighterTipController>();
        // The fighter part needs its controller as well as its reference, because SetData fetches
        // that component and does not accept null.
        harness.Check(head != nullptr && assettest::AllSet({head->fighter, head->nameLabel, head->levelLabel, head->desc}) &&
                          head->fighter->GetComponent<campaign::CampaignFighterItemController>() != nullptr,
                      "the fighter tip's parts are wired");
        if (head != nullptr)
            harness.Check(TextOf(head->levelLabel) == std::string(L::kTipLevelPrefix) + "17" &&
                              TextOf(head->nameLabel) == "Ada",
                          "it shows the snapshot's level");
        harness.Check(OpaqueBackground(tip), "the fighter tip's background is opaque");
    }
    // Comparing the whole list pins the count as well as the ids: a missing request gives {10} and
    // a repeated one {10, 10, 10}, and both fail.
    harness.Check(ids == std::vector<int32_t>({10, 10}), "both tips asked for as pop-up box 10");
    // Taken off while the locals it refers to are still alive.
    MainEvents::get_INS()->onRequestPopBoxOpen->Remove(onOpen.Get());

    // The handbook box, in the boxes' bundle where the fighter cards look:
    // its templates hidden, a fighter's way lines made from them under the
    // way grid.
    if (GameObject* obj = assettest::LoadPrefab(harness, Zuv::get_AS(), main::MainAssetBundleName::BOX_UI(),
                                                L::kHandBookBoxPrefab))
    {
        auto* box = obj->GetComponent<main::FighterHandBookBoxController>();
        // The two templates must be inactive in the prefab itself, as nothing has filled the box
        // yet at this point.
        harness.Check(box != nullptr && box->scrollView != nullptr && box->table != nullptr &&
                          box->skillGrid != nullptr && box->pathContainer != nullptr && box->pathBg != nullptr &&
                          box->pathGrid != nullptr && !box->skillInfoItem->get_activeSelf() &&
                          !box->pathItem->get_activeSelf(),
                      "the handbook box's parts are wired, its templates hidden");
        // Its text and lines run down the clipped content.
        harness.Check(box != nullptr && box->scrollView != nullptr &&
                          box->scrollView->movement == vask::widgets::UIScrollView::Movement::Vertical,
                      "the handbook box scrolls vertically");
        if (box != nullptr)
        {
            box->UpdateByData(world.registry->GetModel<fighter::FighterModel>(fix::kAda));
            // The absence of lines is read from the height: the container is exactly as high as
            // the bare margin.
            harness.Check(box->pathContainer->get_height() == main::FighterHandBookBoxController::kPathMargin,
                          "a recruitment goods without ways: no way lines");
        }
    }
    return harness.Finish();
}
}  // namespace tipprefabs

TEST(TipPrefabs, TheSharedWidgetsCarryTheTipsAndTheBoxesTheHandbookBoxWired)
{
    // In this style the child process runs the test binary anew up to the death test, so it does
    // not inherit the state of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole run happens in the child process, which keeps the launched game out of the other
    // tests. A failed check reaches the parent only through an exit code other than 0.
    EXPECT_EXIT(std::exit(tipprefabs::RunPrefabs()), ::testing::ExitedWithCode(0), "");
}
