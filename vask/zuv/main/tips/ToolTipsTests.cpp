// The item and fighter tips over the fighters' test world: what each kind of
// item shows, where the sell line sits, a snapshot's own level, and every
// tip asked for as pop-up box 10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/campaign/fighteritem/CampaignFighterItemController.h"
#include "vask/zuv/campaign/fighteritem/ZuvCampaignFighterItemLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/tips/TipsTestSupport.h"
#include "vask/zuv/main/tips/ToolTips.h"
#include "vask/zuv/main/tips/ZuvMainTipsLiterals.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/package/icon/PackageIconController.h"

namespace tipstest
{
using Pictures = vask::zuv::testing::IconPictures;
}  // namespace tipstest
// Drives the item tip and the fighter tip on objects built by hand instead of loaded prefabs, and
// reads back their texts, colours, sprites and active flags. Each of the two Run functions starts
// a harness, makes a FighterWorld, sets the icon manager, edits the shared rows and then feeds one
// tip several inputs in a row, so leftovers of the previous input would show. The item scenario
// also calls ToolTipsManager's load callbacks and records the pop-up requests they raise. Both
// return harness.Finish(), which the TESTs pass to std::exit in a child process.
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "TipsIconPictures")

namespace tipstest
{
using namespace vask::zuv;
using LudraEngine::GameObject;
using basal::domain::ZuvColor;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::tips::ColourIs;
using vask::zuv::testing::tips::NewLabel;
using vask::zuv::testing::tips::NewObject;
using vask::zuv::testing::tips::TextOf;
using vask::widgets::UISprite;
namespace fix = vask::zuv::testing::fighterfix;
namespace L = LudraLiterals;

void DeclareClasses()
{
    vask::zuv::testing::tips::DeclareSharedWidgetClasses();
}

main::CommonGoodsTipController* NewGoodsTip()
{
    // The root needs the prefab's own name: the pop-up check in RunItemTips reads it back from the
    // requested box.
    GameObject* root = NewObject(L::kGoodsTipPrefab, nullptr);
    auto* tip = root->AddComponent<main::CommonGoodsTipController>();
    tip->icon = NewObject("Icon", root);
    auto* icon = tip->icon->AddComponent<package::PackageIconController>();
    icon->iconContainer = NewObject("Place", tip->icon);
    icon->iconContainer->AddComponent<vask::widgets::UIWidget>();
    icon->bg = NewObject("Frame", tip->icon);
    icon->bg->AddComponent<UISprite>();
    tip->nameLabel = NewLabel("Name", root);
    tip->ownLabel = NewLabel("Own", root);
    tip->attLabel = NewLabel("Att", root);
    // The caption and the price are children of this container, so they move and disappear with
    // it, and the checks only have to look at the container's position and active flag.
    tip->sellContainer = NewObject("Sell", root);
    tip->sellDescLabel = NewLabel("SellDesc", tip->sellContainer);
    tip->priceLabel = NewLabel("Price", tip->sellContainer);
    tip->descLabel = NewLabel("Desc", root);
    return tip;
}

// Wires a tip whose head has a single star object under its grid. The scenario later expects three
// shown stars, so the head controller has to provide the others itself.
main::CommonFighterTipController* NewFighterTip()
{
    GameObject* root = NewObject(L::kFighterTipPrefab, nullptr);
    auto* tip = root->AddComponent<main::CommonFighterTipController>();
    tip->fighter = NewObject("Head", root);
    auto* head = tip->fighter->AddComponent<campaign::CampaignFighterItemController>();
    head->bg = NewObject("Frame", tip->fighter);
    head->bg->AddComponent<UISprite>();
    head->qualityIcon = NewObject("Step", tip->fighter);
    head->qualityIcon->AddComponent<UISprite>();
    head->icon = NewObject("Portrait", tip->fighter);
    head->icon->AddComponent<UISprite>();
    head->starGrid = NewObject("Stars", tip->fighter);
    head->starGrid->AddComponent<vask::widgets::UIGrid>();
    head->star = NewObject("Star", head->starGrid);
    head->star->AddComponent<UISprite>();
    tip->nameLabel = NewLabel("Name", root);
    tip->levelLabel = NewLabel("Level", root);
    tip->desc = NewLabel("Desc", root);
    return tip;
}

// Counts the active stars, not the length of the list, so stars that are kept but switched off do
// not count. A head that has no list yet counts as 0.
int ShownStars(campaign::CampaignFighterItemController* head)
{
    int shown = 0;
    for (int32_t i = 0; head->starItemList != nullptr && i < head->starItemList->get_Count(); ++i)
        shown += head->starItemList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return shown;
}

// The owned-count line: prefix and suffix in GREEN around the count in
// WHITE, each in the toolkit's colour markup.
std::string Owned(int count)
{
    // Owned(3) gives [g]Owned: [-][w]3[-][g] in the bag[-], where g and w are the values
    // GetColorValueBy16 returns for GREEN and WHITE. The spaces around the number come from the
    // two literals.
    auto in = [](ZuvColor colour, const std::string& text) {
        return "[" + basal::domain::ZuvColors::GetColorValueBy16(colour)->ToUTF8() + "]" + text + "[-]";
    };
    return in(ZuvColor::GREEN, L::kTipOwnedPrefix) + in(ZuvColor::WHITE, std::to_string(count)) +
           in(ZuvColor::GREEN, L::kTipOwnedSuffix);
}

int RunItemTips()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    Zuv::IconManager = Kelto::New<tipstest::Pictures>();
    // The quality, description and price go on the goods row kHelmGoods, while the first case asks
    // for the equipment kHelm. BLUE and 40 can therefore reach the tip only if it follows the
    // equipment to its goods row.
    auto* helm = Kelto::Cast<package::GoodsModel>(world.registry->GetModel(fix::kHelmGoods));
    helm->Quality = Kelto::Str("BLUE");
    helm->Desc = Kelto::Str("Guards the head");
    helm->SellPrice = 40;
    world.Hold(fix::kHelmChip, 3);
    auto* chip = Kelto::Cast<package::GoodsModel>(world.registry->GetModel(fix::kHelmChip));
    chip->SellPrice = 5;

    // Equipment is shown by its goods row; goods show the count held (0 when
    // none) and the sell line, lower without an extra text; anything else
    // shows neither.
    struct Case
    {
        int32_t item;
        const char* desc;
        // The ID the icon must report. It differs from item in the first case alone, where kHelm
        // is drawn as kHelmGoods.
        int32_t icon;
        const char* name;
        ZuvColor nameColour;
        std::string own;
        // Null marks an item that is not shown as goods: its owned line and sell container must be
        // inactive, and their texts are not compared.
        const char* price;
        float sellY;
    };
    // One tip goes through all three cases, so every SetData must also undo the one before: the
    // sell line goes from -190 up to -175 and back to -190, and the coin has to hide the two parts
    // that the chip showed.
    main::CommonGoodsTipController* tip = NewGoodsTip();
    tip->Start();
    for (const Case& c : {Case{fix::kHelm, "", fix::kHelmGoods, "Helm", ZuvColor::BLUE, Owned(0), "40", -190.0f},
                          Case{fix::kHelmChip, "From the chest", fix::kHelmChip, "Helm chip", ZuvColor::WHITE,
                               Owned(3), "5", -175.0f},
                          Case{1010000002, "", 1010000002, "Coin", ZuvColor::WHITE, "", nullptr, -190.0f}})
    {
        tip->SetData(c.item, Kelto::Str(c.desc));
        // Put together after SetData from the labels themselves, so the message of a failed check
        // tells which item was asked for and what the tip really showed.
        const std::string what = std::to_string(c.item) + ": \"" + TextOf(tip->nameLabel) + "\" \"" +
                                 TextOf(tip->ownLabel) + "\" \"" + TextOf(tip->priceLabel) + "\"";
        harness.Check(tip->icon->GetComponent<package::PackageIconController>()->get_ItemID() == c.icon &&
                          TextOf(tip->nameLabel) == c.name && ColourIs(tip->nameLabel, c.nameColour),
                      what.c_str());
        harness.Check(TextOf(tip->descLabel) == c.desc && ColourIs(tip->descLabel, ZuvColor::ORANGE),
                      "the extra text in ORANGE");
        // The position is checked for the coin too, although its sell line is hidden: the place
        // depends on the extra text, not on the kind of item. An exact comparison works because a
        // float holds -175 and -190 without rounding.
        harness.Check(tip->sellContainer->get_transform()->get_localPosition().y == c.sellY, what.c_str());
        const bool goods = c.price != nullptr;
        harness.Check(tip->ownLabel->get_activeSelf() == goods && tip->sellContainer->get_activeSelf() == goods,
                      what.c_str());
        // A hidden label may keep the text of the item before, so texts are compared only while
        // their parts are shown.
        if (goods)
            harness.Check(TextOf(tip->ownLabel) == c.own && TextOf(tip->priceLabel) == c.price &&
                              ColourIs(tip->priceLabel, ZuvColor::YELLOW),
                          what.c_str());
    }
    // Reads the tip as the last case left it, so the coin has to stay last in the list above.
    harness.Check(TextOf(tip->attLabel) == "" && TextOf(tip->sellDescLabel) == L::kTipSellCaption &&
                      ColourIs(tip->sellDescLabel, ZuvColor::YELLOW),
                  "the coin's own description, the sell caption in YELLOW");

    // The completion fills the loaded tip and asks for it as box 10.
    std::vector<int32_t> asked;
    std::vector<std::string> boxes;
    using OpenEvent = MainEvents::E<RequestPopBoxOpenArgs*>;
    // The handler is kept in a handle because the same object must be given to Remove later. It
    // writes one entry to each list per request, so entry i of asked and entry i of boxes belong
    // together.
    Kelto::Handle<OpenEvent::Handler> onOpen(OpenEvent::Handler::FromLambda([&](OpenEvent::Info* info) {
        asked.push_back(info->Args->get_ID());
        boxes.push_back(info->Args->get_Box()->get_name()->ToUTF8());
    }));
    MainEvents::get_INS()->onRequestPopBoxOpen->Add(onOpen.Get());
    auto* param = Kelto::New<basal::Attr>();
    // Only the item's ID goes into the bag, and kTipDescKey stays unset. The callback has to cope
    // with the missing key, and the sell line must then end at -190.
    param->Set(Kelto::Str(L::kTipItemIDKey), Kelto::Box(fix::kHelmGoods));
    // Called directly in place of a finished load. The tip still shows the coin at this point, so
    // the name Helm can only come from this call.
    main::ToolTipsManager::GetInstance()->LoadCallback(tip->get_gameObject(), param);
    harness.Check(TextOf(tip->nameLabel) == "Helm" && tip->sellContainer->get_transform()->get_localPosition().y == -190.0f,
                  "no description in the bag reads as the empty text");

    main::CommonFighterTipController* fighterTip = NewFighterTip();
    // The type given to GetModel selects the overload for a row; a FighterInfo pointer would
    // select the one for a snapshot.
    main::ToolTipsManager::GetInstance()->LoadFighterTipCallback(
        fighterTip->get_gameObject(), world.registry->GetModel<fighter::FighterModel>(fix::kAda));
    // These are requests, not opened boxes. Refusing a second tip while one is open is the
    // container's task, so two entries are expected, the item tip first.
    harness.Check(asked == std::vector<int32_t>({10, 10}) &&
                      boxes == std::vector<std::string>({L::kGoodsTipPrefab, L::kFighterTipPrefab}),
                  "each loaded tip asked for as pop-up box 10");
    // The handler refers to the local lists, so it must be off the shared event before this
    // function returns.
    MainEvents::get_INS()->onRequestPopBoxOpen->Remove(onOpen.Get());

    return harness.Finish();
}

int RunFighterTips()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    Zuv::IconManager = Kelto::New<tipstest::Pictures>();
    auto* ada = world.registry->GetModel<fighter::ZuvFighterModel>(fix::kAda);
    // The row gets level 3 and the snapshot of the same fighter gets 42 further down, so a tip
    // that took the snapshot's level from the row would show 3 and fail.
    ada->Level = 3;
    ada->Desc = Kelto::Str("A swift blade");
    main::CommonFighterTipController* tip = NewFighterTip();
    auto* head = tip->fighter->GetComponent<campaign::CampaignFighterItemController>();
    const std::string frame = L::kFighterItemFramePrefix;

    // A row: its own level and stars, the name in its quality's colour.
    tip->SetData(ada);
    harness.Check(TextOf(tip->levelLabel) == std::string(L::kTipLevelPrefix) + "3" &&
                      ColourIs(tip->levelLabel, ZuvColor::GREEN),
                  TextOf(tip->levelLabel).c_str());
    harness.Check(TextOf(tip->nameLabel) == "Ada" && ColourIs(tip->nameLabel, ZuvColor::WHITE) &&
                      TextOf(tip->desc) == "A swift blade",
                  "the row's name and description");
    // A grade without a step gives the bare colour as the frame's suffix, here white, and leaves
    // the step mark switched off.
    harness.Check(head->get_Model() == ada && ShownStars(head) == 1 && !head->qualityIcon->get_activeSelf() &&
                      head->bg->GetComponent<UISprite>()->get_spriteName()->ToUTF8() == frame + "white",
                  "the head from the row, a whole grade without a step mark");

    // A snapshot: its own level, stars and grade; the step shows its mark.
    auto* info = Kelto::New<fighter::FighterInfo>();
    info->ItemID = fix::kAda;
    info->Level = 42;
    info->Star = 3;
    info->FighterQuality = basal::domain::FighterQuality::PURPLE_2;
    tip->SetData(info);
    harness.Check(TextOf(tip->levelLabel) == std::string(L::kTipLevelPrefix) + "42", "the snapshot's own level");
    // PURPLE_2 is split in two: the frame drops the step and becomes purple, while the mark keeps
    // the full purple_2. The star count goes from the row's 1 to the snapshot's 3 on the same
    // head.
    harness.Check(ShownStars(head) == 3 &&
                      head->bg->GetComponent<UISprite>()->get_spriteName()->ToUTF8() == frame + "purple" &&
                      head->qualityIcon->get_activeSelf() &&
                      head->qualityIcon->GetComponent<UISprite>()->get_spriteName()->ToUTF8() == frame + "purple_2",
                  "PURPLE_2: the purple frame and its step mark");
    harness.Check(head->icon->GetComponent<UISprite>()->get_spriteName()->ToUTF8() ==
                      "Picture" + std::to_string(fix::kAda),
                  "the portrait from the icon manager");
    // The cast gives the null a type and so names the version that takes a row. Three stars and a
    // portrait are showing beforehand, so the checks prove that they are cleared and not merely
    // never drawn.
    head->UpdateByData(static_cast<fighter::FighterModel*>(nullptr));
    harness.Check(!head->icon->get_activeSelf() && ShownStars(head) == 0 && head->get_Model() == nullptr &&
                      head->bg->GetComponent<UISprite>()->get_spriteName()->ToUTF8() == L::kCampaignFighterEmptyFrame,
                  "no row: an empty item");
    return harness.Finish();
}
}  // namespace tipstest

TEST(CommonGoodsTipController, ShowsEachKindOfItemAndOpensAsBox10)
{
    // In this style googletest starts the test program anew for the child instead of continuing
    // from a fork, so the scenario does not inherit the parent's engine state or threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tipstest::RunItemTips()), ::testing::ExitedWithCode(0), "");
}

TEST(CommonFighterTipController, ShowsARowOrASnapshotWithItsOwnLevel)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(tipstest::RunFighterTips()), ::testing::ExitedWithCode(0), "");
}
