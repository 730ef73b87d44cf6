// The common item icon over the fighters' test world: frames, badges and
// stars by the award's kind, the picture kept while the item stays, and the
// red dot of equipment an owned fighter can wear; the award line's layout.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector3.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/ZuvMainSharedLiterals.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/commonicon/AwardItemList.h"
#include "vask/zuv/main/commonicon/CommonIconController.h"
#include "vask/zuv/main/commonicon/ZuvMainCommonIconLiterals.h"

namespace commonicontest
{
using Pictures = vask::zuv::testing::IconPictures;
}  // namespace commonicontest
// Drives one item icon and one award list inside a started screen harness and a fighters' world,
// and turns each run into an exit code that a gtest exit test compares with 0. The builders make
// the object trees by hand: a root stays inactive while its parts are added and linked, and is
// then switched on. Small readers turn what was drawn into strings and counts, which the checks
// compare and in part print. The steps of a run share one icon or one list and rest on the state
// that earlier steps left, so their order matters.
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "CommonIconPictures")

namespace commonicontest
{
using LudraEngine::GameObject;
using vask::widgets::UISprite;
using vask::zuv::basal::domain::Award;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::main::CommonIconController;
using vask::zuv::testing::FighterWorld;
namespace fix = vask::zuv::testing::fighterfix;

// Both runs hand this to the harness as options.classes, so one list serves the icon's types and
// the award list's.
void DeclareClasses()
{
    Kelto::ClassOf<UISprite>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<CommonIconController>();
    Kelto::ClassOf<vask::zuv::main::AwardItemController>();
    Kelto::ClassOf<vask::zuv::main::AwardItemListController>();
}

// A null parent leaves the object without one, which the screen roots use.
GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// The depth is the sprite's starting value. Most callers pass 0, so a later depth above that shows
// what a draw assigned.
GameObject* NewSprite(const char* name, GameObject* parent, int32_t depth)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<UISprite>()->set_depth(depth);
    return go;
}

// Builds an icon that has shown nothing yet: no award is set, and uiIcon and starList are left for
// the controller to fill. Each call makes a separate tree, which lets the tap steps use an icon
// without an award.
CommonIconController* NewIcon()
{
    GameObject* root = NewObject("Icon", nullptr);
    // Switched off until each field below is linked, so that the component finds its parts in
    // place when the root goes active.
    root->SetActive(false);
    auto* icon = root->AddComponent<CommonIconController>();
    // The depth check in RunIcons counts up from this 4: picture 5, badge 6, amount 7. Changing it
    // shifts all three expected values.
    icon->bg = NewSprite("Frame", root, 4);
    icon->numBg = NewSprite("Badge", root, 0);
    icon->numLabel = NewObject("Amount", root);
    icon->numLabel->AddComponent<vask::widgets::UILabel>();
    icon->icon = NewSprite("Place", root, 0);
    icon->icon->GetComponent<UISprite>()->set_width(80);
    icon->redPoint = NewObject("Dot", root);
    icon->starGrid = NewObject("Stars", root);
    icon->starUIGrid = icon->starGrid->AddComponent<vask::widgets::UIGrid>();
    // The star sits under the grid object, so switching the grid off hides the row with it.
    icon->star = NewSprite("Star", icon->starGrid, 0);
    root->SetActive(true);
    return icon;
}

// Call it after a draw: the sprite name is used without a null test.
std::string FrameOf(CommonIconController* icon)
{
    return icon->bg->GetComponent<UISprite>()->get_spriteName()->ToUTF8();
}

// A label without text reads as an empty string, so a hidden badge and a text that was never set
// compare alike.
std::string AmountOf(CommonIconController* icon)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(icon->numLabel);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Counts the active objects and not the list's length, so a star that is kept but hidden does not
// count. Before any star list exists the result is 0, because the loop tests the list for null
// first.
int ShownStars(CommonIconController* icon)
{
    int shown = 0;
    for (int32_t i = 0; icon->starList != nullptr && i < icon->starList->get_Count(); ++i)
        shown += icon->starList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return shown;
}

// The icon made here goes through all the draws up to the tap steps, so each draw also has to undo
// what the one before it showed. The harness's result is the return value and becomes the exit
// code of the process.
int RunIcons()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    // The manager is a static that draws get their pictures from, so the test's own is in place
    // before the first draw and is taken out again before the run ends.
    vask::zuv::Zuv::IconManager = Kelto::New<Pictures>();
    auto* helm = Kelto::Cast<vask::zuv::package::GoodsModel>(world.registry->GetModel(fix::kHelmGoods));
    // The blue frame expected for this goods row in the table below comes from this value.
    helm->Quality = Kelto::Str("BLUE");

    // Frame, badge, amount and stars by kind; the badge only above one and
    // only while amounts may show.
    struct Case
    {
        // An award to draw and what must be seen after it. The star count also stands for the
        // grid: above 0 the grid object must be active, at 0 inactive.
        int32_t item, num;
        bool showNum;
        const char* frame;
        bool badge;
        const char* amount;
        int stars;
    };
    CommonIconController* icon = NewIcon();
    // The first two rows sit on either side of the badge's limit, 1 and 2. The third has an amount
    // of 5 but may not show it, so the amount alone is not enough. The last two take the same icon
    // from three stars to one, which fails if a star of the earlier draw stays visible.
    for (const Case& c : {Case{1010000002, 1, true, "goods_bg_white", false, "", 0},
                          Case{1010000002, 2, true, "goods_bg_white", true, "2", 0},
                          Case{fix::kHelmGoods, 5, false, "goods_bg_blue", false, "", 0},
                          Case{fix::kHelm, 3, true, "goods_bg_blue", true, "3", 0},
                          Case{fix::kBo, 1, true, "goods_bg_purple", false, "", 3},
                          Case{fix::kAda, 1, true, "goods_bg_purple", false, "", 1}})
    {
        // Set before the draw, which decides on the badge. The last row leaves it true, and the
        // later check that expects the amount "4" depends on that.
        icon->set_ShowNum(c.showNum);
        icon->UpdateData(Kelto::New<Award>(c.item, c.num));
        // Gathers all that was seen into one line, so a failing row shows every value and not just
        // the one that differed.
        const std::string seen = FrameOf(icon) + " badge " + std::to_string(icon->numBg->get_activeSelf()) + " \"" +
                                 AmountOf(icon) + "\" stars " + std::to_string(ShownStars(icon)) + " grid " +
                                 std::to_string(icon->starGrid->get_activeSelf());
        harness.Check(FrameOf(icon) == c.frame && icon->numBg->get_activeSelf() == c.badge && AmountOf(icon) == c.amount &&
                          ShownStars(icon) == c.stars && icon->starGrid->get_activeSelf() == (c.stars > 0),
                      (std::to_string(c.item) + " x" + std::to_string(c.num) + ": " + seen).c_str());
    }
    // The placeholder and the badge were built at depth 0, so 5 and 6 can only come from the
    // draws, which stack them upon the frame's 4.
    harness.Check(icon->icon->GetComponent<UISprite>()->get_depth() == 5 &&
                      icon->numBg->GetComponent<UISprite>()->get_depth() == 6 &&
                      icon->numLabel->GetComponent<vask::widgets::UILabel>()->get_depth() == 7,
                  "the picture, the badge and the amount above the frame");

    // The same item again keeps its picture; another item replaces it.
    Kelto::Handle<GameObject> picture(icon->uiIcon.Get());
    // The last row of the table drew this same item with an amount of 1. The award object is new
    // and just the amount differs, so the label must change while the picture object stays the
    // same one.
    icon->UpdateData(Kelto::New<Award>(fix::kAda, 4));
    harness.Check(icon->uiIcon.Get() == picture.Get() && AmountOf(icon) == "4", "the same item keeps its picture");
    icon->UpdateData(Kelto::New<Award>(fix::kEmber, 1));
    // The old picture is expected to be gone only after a frame has run, not straight after the
    // draw.
    harness.RunFrames(1);
    // The handle still refers to the old picture, so its end is tested through op_Implicit and not
    // by comparing the pointer with null.
    harness.Check(icon->uiIcon.Get() != picture.Get() && !LudraEngine::Object::op_Implicit(picture.Get()) &&
                      icon->uiIcon->get_transform()->get_parent() == icon->icon->get_transform(),
                  "another item's picture replaces it under the placeholder");

    // The red dot: equipment goods one of its fighters can wear now.
    auto* wearers = Kelto::New<vask::zuv::package::GoodsModel::Texts>();
    // The steps below, where owning kAda changes the dot, rest on this alias being that fighter's.
    wearers->Add(Kelto::Str("gen_a"));
    helm->set_FighterAliasList(wearers);
    // Switched on by hand so that "keeps its state" can be seen: a draw that cleared the dot
    // without an owned wearer would fail the next check.
    icon->redPoint->SetActive(true);
    icon->UpdateData(Kelto::New<Award>(fix::kHelmGoods, 1));
    harness.Check(icon->redPoint->get_activeSelf(), "no listed fighter owned: the dot keeps its state");
    // Owned at level 5, which is too low for the helm. The dot was on before this draw, so the
    // draw itself has to switch it off.
    vask::zuv::fighter::FighterImpl* ada = world.Own(FighterWorld::Message(fix::kAda, FighterType::GENERAL, 5));
    icon->UpdateData(Kelto::New<Award>(fix::kHelmGoods, 1));
    harness.Check(!icon->redPoint->get_activeSelf(), "below the helm's level: no dot");
    // The owned fighter is raised to 60 in place. The icon is then drawn again with the same item,
    // which shows that the dot is worked out anew even when the picture is kept.
    ada->UpdateByData(FighterWorld::Message(fix::kAda, FighterType::GENERAL, 60));
    icon->UpdateData(Kelto::New<Award>(fix::kHelmGoods, 1));
    harness.Check(icon->redPoint->get_activeSelf(), "at it: the dot");
    // The dot is on from the step before, so here too the draw must clear it. That differs from
    // the unowned case, where it is left alone.
    icon->UpdateData(Kelto::New<Award>(fix::kEmber, 1));
    harness.Check(!icon->redPoint->get_activeSelf(), "goods that are not worn: no dot");

    // The tap: set and cleared by the listener; without an award it asks
    // for no tip (none could load here).
    CommonIconController* blank = NewIcon();
    blank->SetListener(true);
    auto* listener = vask::widgets::UIEventListener::Get(blank->get_gameObject());
    harness.Check(listener->onClick != nullptr, "the listener sets the tap");
    // No check follows the call: it only has to return, with no award set on this icon.
    listener->onClick->Invoke(blank->get_gameObject());
    blank->SetListener(false);
    harness.Check(listener->onClick == nullptr, "and clears it");
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}

// An award list as its prefab lays it out: the list's widget and a hidden
// template item with a 40 by 40 icon and a 60 by 20 amount.
vask::zuv::main::AwardItemListController* NewAwardList()
{
    GameObject* root = NewObject("Awards", nullptr);
    root->SetActive(false);
    root->AddComponent<vask::widgets::UIWidget>();
    auto* list = root->AddComponent<vask::zuv::main::AwardItemListController>();
    GameObject* item = NewObject("Award", root);
    item->AddComponent<vask::widgets::UIWidget>();
    auto* award = item->AddComponent<vask::zuv::main::AwardItemController>();
    award->awardIcon = NewSprite("Icon", item, 0);
    award->awardIcon->GetComponent<UISprite>()->set_width(40);
    award->awardIcon->GetComponent<UISprite>()->set_height(40);
    award->awardNum = NewObject("Num", item);
    auto* label = award->awardNum->AddComponent<vask::widgets::UILabel>();
    label->set_width(60);
    label->set_height(20);
    // The list gets the item as its template. It must stay out of the layout, which RunAwardList
    // checks by its being inactive.
    list->awardIns = item;
    root->SetActive(true);
    return list;
}

// Awards of the coin, skill point and totem point rows, in turn.
vask::zuv::basal::domain::AwardPack* Pack(std::initializer_list<std::pair<vask::zuv::basal::domain::ZuvItemType, int32_t>> awards)
{
    // The rows are taken in turn, so a fourth award would use the first row again.
    static constexpr int32_t kRows[] = {1010000002, 1010000005, 1010000027};
    auto* list = Kelto::New<vask::zuv::basal::domain::AwardPack::List>();
    size_t next = 0;
    for (const auto& [type, num] : awards)
    {
        auto* award = Kelto::New<Award>(kRows[next++ % 3], num);
        // The type is set apart from the row. In the first pack the second award has row
        // 1010000005 and type EXP, and its expected picture is the experience prefix followed by
        // that number.
        award->set_ItemType(type);
        list->Add(award);
    }
    return Kelto::New<vask::zuv::basal::domain::AwardPack>(list);
}

// Writes the position of each active item in list order and skips hidden ones, so three items with
// one shown give "(0,0)". Coordinates are cut to whole numbers, so a fraction would not show up
// here.
std::string Layout(vask::zuv::main::AwardItemListController* list)
{
    std::string text;
    for (int32_t i = 0; i < list->awardItemList->get_Count(); ++i)
    {
        GameObject* item = list->awardItemList->get_Item(i);
        if (!item->get_activeSelf())
            continue;
        const LudraEngine::Vector3 at = item->get_transform()->get_localPosition();
        text += "(" + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) + ")";
    }
    return text;
}

// One list takes three packs and the same pack twice, so its items are reused from step to step.
int RunAwardList()
{
    using vask::zuv::basal::domain::ZuvItemType;
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    vask::zuv::main::AwardItemListController* list = NewAwardList();
    int finished = 0;
    // Set before the first pack so that its layouts are counted too. The lambda holds a reference
    // to the local counter, which lives until the run returns.
    list->set_ResetPositionFinish(vask::zuv::main::AwardItemListController::Action::FromLambda([&] { ++finished; }));

    // Three awards side by side, each the icon, the amount and the gap wide;
    // the icon centred on the taller icon, the amount below its middle.
    list->set_AwardPack(Pack({{ZuvItemType::RESOURCES, 50}, {ZuvItemType::EXP, 7}, {ZuvItemType::RESOURCES, 3}}));
    // An item is 115 wide: 40 for the icon, 60 for the amount and a gap of 15. Three start at 0,
    // 115 and 230, and the width of 345 includes the gap after the last.
    harness.Check(Layout(list) == "(0,0)(115,0)(230,0)" && list->get_Width() == 345, Layout(list).c_str());
    auto* first = list->awardItemList->get_Item(0)->GetComponent<vask::zuv::main::AwardItemController>();
    const LudraEngine::Vector3 num = first->awardNum->get_transform()->get_localPosition();
    // The amount starts where the 40 wide icon ends. Its 20 of height are centred in 40, which
    // leaves (40 - 20) / 2 = 10 above it, and y counts downwards as negative.
    harness.Check(first->get_Height() == 40 && num.x == 40.0f && num.y == -10.0f, "the amount beside the icon, centred");
    harness.Check(vask::zuv::basal::ZuvLudraUtil::GetLabelText(first->awardNum)->ToUTF8() ==
                      std::string(LudraLiterals::kCountPrefix) + "50[-]",
                  "the amount with its prefix, the colour markup closed");
    auto* second = list->awardItemList->get_Item(1)->GetComponent<vask::zuv::main::AwardItemController>();
    harness.Check(second->awardIcon->GetComponent<UISprite>()->get_spriteName()->ToUTF8() ==
                      std::string(LudraLiterals::kIconExpPrefix) + "1010000005" &&
                      first->awardIcon->GetComponent<UISprite>()->get_spriteName()->ToUTF8() ==
                          std::string(LudraLiterals::kIconResourcePrefix) + "1010000002",
                  "resource and experience pictures by their prefixes");
    // At least three, one for each item; further layouts are allowed.
    harness.Check(!list->awardIns->get_activeSelf() && finished >= 3, "the template hidden, laid out after each item");

    // A shorter pack hides the surplus, which the layout skips; the same
    // pack again refills nothing; a column stacks downwards.
    vask::zuv::basal::domain::AwardPack* one = Pack({{ZuvItemType::RESOURCES, 9}});
    list->set_AwardPack(one);
    // The two surplus items stay in the list, hidden, and add nothing to the width, which is a
    // single item's 115.
    harness.Check(Layout(list) == "(0,0)" && list->get_Width() == 115 && list->awardItemList->get_Count() == 3,
                  "one of three items shown");
    const int before = finished;
    list->set_AwardPack(one);
    // Passing the same pack object must not start a layout, so the counter may not move.
    harness.Check(finished == before, "the same pack again: nothing");
    // The direction is set before a new pack arrives, and the check looks at the layout made for
    // that pack.
    list->set_Vertical(true);
    list->set_AwardPack(Pack({{ZuvItemType::RESOURCES, 1}, {ZuvItemType::RESOURCES, 2}}));
    // The second item, hidden until now, is shown again. A column steps by the item's height of 40
    // without a gap, so two items make 80.
    harness.Check(Layout(list) == "(0,0)(0,-40)" &&
                      list->get_gameObject()->GetComponent<vask::widgets::UIWidget>()->get_height() == 80,
                  Layout(list).c_str());
    return harness.Finish();
}
}  // namespace commonicontest

TEST(CommonIconController, DrawsEachKindsFrameBadgeAndStarsKeepsThePictureAndMarksWearableEquipment)
{
    // The threadsafe style starts the test program anew for the child process, so the statics that
    // a run sets, such as the icon manager, cannot reach the other test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(commonicontest::RunIcons()), ::testing::ExitedWithCode(0), "");
}

TEST(AwardItemListController, PacksItsAwardsSideBySideOrInAColumnAndHidesTheSurplus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(commonicontest::RunAwardList()), ::testing::ExitedWithCode(0), "");
}
