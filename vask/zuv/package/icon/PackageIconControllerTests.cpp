// The goods icon over the fighters' test world: each kind's frame and stars,
// the count's holder and full mark, the level limit's tint, the red dot of
// equipment an owned fighter can wear now, an award's name colour and the
// add and remove buttons' events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/icon/ZuvPackageIconLiterals.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "PackageIconPictures")

namespace packageicontest
{
using LudraEngine::GameObject;
using vask::widgets::UILabel;
using vask::widgets::UISprite;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::basal::domain::ZuvColors;
using vask::zuv::package::PackageIconController;
using vask::zuv::testing::FighterWorld;
namespace fix = vask::zuv::testing::fighterfix;
namespace L = LudraLiterals;

// Names the component types that NewIcon adds and the checks read. RunIcon hands this function to
// the harness as options.classes rather than calling it itself.
void DeclareClasses()
{
    Kelto::ClassOf<UISprite>();
    Kelto::ClassOf<UILabel>();
    Kelto::ClassOf<vask::widgets::UIWidget>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<PackageIconController>();
}

// A null parent leaves the object a root; otherwise it is attached through the transforms, so the
// icon's parts form one tree under "Icon".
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
    go->AddComponent<UILabel>();
    return go;
}

// Every part of the prefab present.
PackageIconController* NewIcon()
{
    // The root stays inactive while the fields are filled, so the controller is switched on only
    // when its parts are in place. The fields numBg, tick and select stay null here, so SetNum
    // runs without a background to fit.
    GameObject* root = NewObject("Icon", nullptr);
    root->SetActive(false);
    auto* icon = root->AddComponent<PackageIconController>();
    icon->iconContainer = NewObject("Place", root);
    icon->iconContainer->AddComponent<vask::widgets::UIWidget>()->set_width(80);
    icon->bg = NewObject("Frame", root);
    icon->bg->AddComponent<UISprite>();
    icon->numContainer = NewObject("Count", root);
    icon->numLabel = NewLabel("Num", icon->numContainer);
    icon->limit = NewObject("Limit", root);
    icon->limitLevel = NewLabel("Level", icon->limit);
    icon->nameLabel = NewLabel("Name", root);
    icon->redPoint = NewObject("Dot", root);
    icon->full = NewObject("Full", root);
    icon->add = NewObject("Add", root);
    icon->add->AddComponent<LudraEngine::BoxCollider>();
    icon->sub = NewObject("Sub", root);
    icon->sub->AddComponent<LudraEngine::BoxCollider>();
    icon->starGrid = NewObject("Stars", root);
    icon->starUIGrid = icon->starGrid->AddComponent<vask::widgets::UIGrid>();
    // The one star lives inside the grid. ShownStars does not look at it but at starList, which is
    // left unset here and is filled by the controller.
    icon->star = NewObject("Star", icon->starGrid);
    icon->star->AddComponent<UISprite>();
    root->SetActive(true);
    return icon;
}

// Tells the frame by its sprite name. The name is used without a null check, so call this only
// after a SetIcon has given the frame one.
std::string FrameOf(PackageIconController* icon)
{
    return icon->bg->GetComponent<UISprite>()->get_spriteName()->ToUTF8();
}

// A label without a text reads as an empty string, so the count cases can compare it with ""
// directly.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// Compares red, green and blue exactly with the palette's entry and leaves alpha out.
bool Coloured(GameObject* label, ZuvColor colour)
{
    const LudraEngine::Color want = ZuvColors::GetColor(colour);
    const LudraEngine::Color have = label->GetComponent<UILabel>()->get_color();
    return have.r == want.r && have.g == want.g && have.b == want.b;
}

// Counts only the active entries, since the list can be longer than the stars now shown. A list
// not yet made counts as 0.
int ShownStars(PackageIconController* icon)
{
    int shown = 0;
    for (int32_t i = 0; icon->starList != nullptr && i < icon->starList->get_Count(); ++i)
        shown += icon->starList->get_Item(i)->get_activeSelf() ? 1 : 0;
    return shown;
}

// Runs the whole scenario on one icon, so each step starts from what the one before left: the item
// set last decides the stack limit, the red dot and the id in the button events. Keep the order
// when adding steps. The result of Finish becomes the exit code that the test at the end expects
// to be 0.
int RunIcon()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FighterWorld world;
    // The picture source is a global, so it must be set before the first SetIcon and is put back
    // to null at the end.
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    // The registry's own row is changed, so later lookups of the helm see it. BLUE leads to the
    // frame "goods_bg_blue" and to the award's name colour; 10 is the stack limit that the count
    // cases 10 and 9 lie on either side of.
    auto* helm = Kelto::Cast<vask::zuv::package::GoodsModel>(world.registry->GetModel(fix::kHelmGoods));
    helm->Quality = Kelto::Str("BLUE");
    helm->OverlapNumber = 10;

    // Goods take their quality's frame and hide the stars; fighters and
    // totems the purple frame and their initial stars; resources their own
    // quality's frame.
    struct Case
    {
        int32_t item;
        const char* frame;
        int stars;
    };
    PackageIconController* icon = NewIcon();
    // The order matters because the icon is reused: the totem with 1 star follows a fighter with
    // 3, so the check fails if the two spare stars stay on.
    for (const Case& c : {Case{fix::kHelmGoods, "goods_bg_blue", 0}, Case{fix::kBo, "goods_bg_purple", 3},
                          Case{fix::kTotem, "goods_bg_purple", 1}, Case{fix::kEmber, "goods_bg_white", 0},
                          Case{1010000002, "goods_bg_white", 0}})
    {
        icon->SetIcon(c.item, 0.7f);
        // Stars are counted only while the grid is on. Under a hidden grid the entries may keep
        // their own active flag, which get_activeSelf would still report, so for 0 stars the
        // hidden grid is the whole proof.
        const bool grid = icon->starGrid->get_activeSelf();
        harness.Check(FrameOf(icon) == c.frame && grid == (c.stars > 0) && (!grid || ShownStars(icon) == c.stars) &&
                          icon->get_ItemID() == c.item && icon->bg->get_transform()->get_localScale().x == 0.7f,
                      (std::to_string(c.item) + ": " + FrameOf(icon) + " stars " + std::to_string(ShownStars(icon)) +
                       " grid " + std::to_string(grid))
                          .c_str());
    }
    // After five items on one icon the picture must be that of the fifth case, 1010000002, and
    // must hang directly under the container.
    harness.Check(icon->icon != nullptr && icon->icon->get_transform()->get_parent() == icon->iconContainer->get_transform() &&
                      icon->icon->get_name()->ToUTF8() == "Picture1010000002",
                  "the last item's picture sits in the container");

    // The count: its holder only with a text, the full mark from the stack
    // limit on.
    struct Count
    {
        const char* text;
        bool holder, full;
    };
    // The full mark depends on the item's stack limit, so the helm is set before its counts are
    // tried. With a limit of 10, "10" shows the mark and "9" does not; the empty text hides both
    // mark and holder and must also clear the label.
    icon->SetIcon(fix::kHelmGoods, 1.0f);
    for (const Count& c : {Count{"10", true, true}, Count{"9", true, false}, Count{"", false, false}})
    {
        icon->SetNum(Kelto::Str(c.text), ZuvColor::WHITE);
        harness.Check(icon->numContainer->get_activeSelf() == c.holder && icon->full->get_activeSelf() == c.full &&
                          TextOf(icon->numLabel) == c.text,
                      (std::string("count \"") + c.text + "\"").c_str());
    }

    // The level limit: shown in red with the frame tinted black, hidden
    // with the frame white again.
    icon->ShowLimitLevel(30, true);
    // The label must read "30 Lv. needed", the number followed by the shared suffix. Of the
    // frame's tint only the red channel is compared, here with black and below with white.
    const LudraEngine::Color black = ZuvColors::GetColor(ZuvColor::BLACK);
    harness.Check(icon->limit->get_activeSelf() && TextOf(icon->limitLevel) == std::string("30") + L::kPackageIconLimitSuffix &&
                      Coloured(icon->limitLevel, ZuvColor::RED) &&
                      icon->bg->GetComponent<UISprite>()->get_color().r == black.r,
                  "the limit shows in red over a black frame");
    icon->ShowLimitLevel(30, false);
    const LudraEngine::Color white = ZuvColors::GetColor(ZuvColor::WHITE);
    harness.Check(!icon->limit->get_activeSelf() && icon->bg->GetComponent<UISprite>()->get_color().r == white.r,
                  "without the limit the frame is white again");

    // The red dot: equipment one of its owned fighters can wear now.
    auto* wearers = Kelto::New<vask::zuv::package::GoodsModel::Texts>();
    // The helm now lists one alias, and no fighter with it is owned yet.
    wearers->Add(Kelto::Str("gen_a"));
    helm->set_FighterAliasList(wearers);
    // The dot is switched on by hand first, so the next check proves that SetIcon hides it and
    // does not merely find it hidden.
    icon->redPoint->SetActive(true);
    icon->SetIcon(fix::kHelmGoods, 1.0f);
    harness.Check(!icon->redPoint->get_activeSelf(), "no listed fighter owned: no dot");
    // The same fighter is owned at 5 and then raised to 60 in place, and the helm's use level lies
    // between the two. The dot is worked out inside SetIcon, so each change needs another call
    // before it is checked.
    vask::zuv::fighter::FighterImpl* ada =
        world.Own(FighterWorld::Message(fix::kAda, vask::zuv::basal::domain::FighterType::GENERAL, 5));
    icon->SetIcon(fix::kHelmGoods, 1.0f);
    harness.Check(!icon->redPoint->get_activeSelf(), "below the helm's use level: no dot");
    ada->UpdateByData(FighterWorld::Message(fix::kAda, vask::zuv::basal::domain::FighterType::GENERAL, 60));
    icon->SetIcon(fix::kHelmGoods, 1.0f);
    harness.Check(icon->redPoint->get_activeSelf(), "at it: the dot");
    // The dot is on from the step before, so this shows that it goes out again when the icon is
    // reused for other goods.
    icon->SetIcon(fix::kEmber, 1.0f);
    harness.Check(!icon->redPoint->get_activeSelf(), "goods that are not worn: no dot");

    // An award's name: white, goods in their row's quality.
    icon->SetIcon(Kelto::New<vask::zuv::basal::domain::Award>(1010000002, 5), 1.0f);
    harness.Check(Coloured(icon->nameLabel, ZuvColor::WHITE), "a resource award's name stays white");
    // This call also leaves the helm as the icon's item, which is the id both button events must
    // carry below.
    icon->SetIcon(Kelto::New<vask::zuv::basal::domain::Award>(fix::kHelmGoods, 1), 1.0f);
    harness.Check(Coloured(icon->nameLabel, vask::zuv::basal::domain::Qualitys::GetZuvColor(vask::zuv::basal::domain::Quality::BLUE)) &&
                      TextOf(icon->nameLabel) == "Helm",
                  "a goods award's name takes its quality's colour");

    // The buttons: shown with their colliders on, and each tap raises its
    // event with the icon's item.
    std::string heard;
    // The events object is shared, and the handlers write to the local string by reference. They
    // must therefore be removed before this function returns.
    auto* events = vask::zuv::package::PackageEvents::get_INS();
    using Select = vask::zuv::package::PackageEvents::E<vask::zuv::package::SelectGoodsEventArgs*>;
    auto* onAdd = Select::Handler::FromLambda([&](Select::Info* info) { heard += "add " + std::to_string(info->Args->ItemID) + ";"; });
    auto* onSub = Select::Handler::FromLambda([&](Select::Info* info) { heard += "sub " + std::to_string(info->Args->ItemID) + ";"; });
    events->onIconAdd->Add(onAdd);
    events->onRemoveSellGoods->Add(onSub);
    icon->ShowAdd(true);
    icon->ShowSub(true);
    harness.Check(icon->add->get_activeSelf() && icon->add->GetComponent<LudraEngine::BoxCollider>()->get_enabled(),
                  "the add button shows with its collider on");
    // The click delegates are invoked directly, without simulated input. This works only after
    // ShowAdd and ShowSub have hooked them up. Both results go into one string, so the order of
    // the two events is checked too.
    vask::widgets::UIEventListener::Get(icon->add)->onClick->Invoke(icon->add);
    vask::widgets::UIEventListener::Get(icon->sub)->onClick->Invoke(icon->sub);
    harness.Check(heard == "add " + std::to_string(fix::kHelmGoods) + ";sub " + std::to_string(fix::kHelmGoods) + ";",
                  heard.c_str());
    // Hiding must also switch the collider off, the reverse of what ShowAdd did.
    icon->ResetTipIcon();
    harness.Check(!icon->add->get_activeSelf() && !icon->sub->get_activeSelf() &&
                      !icon->add->GetComponent<LudraEngine::BoxCollider>()->get_enabled(),
                  "reset hides both buttons");
    events->onIconAdd->Remove(onAdd);
    events->onRemoveSellGoods->Remove(onSub);
    vask::zuv::Zuv::IconManager = nullptr;
    return harness.Finish();
}
}  // namespace packageicontest

TEST(PackageIconController, DrawsEachKindCountLimitRedDotAndNameAndRaisesItsButtonsEvents)
{
    // The threadsafe style starts the test program anew for the child process. RunIcon then runs
    // in that child alone, so the globals it sets cannot reach other tests, and any failed check
    // shows up as an exit code other than 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(packageicontest::RunIcon()), ::testing::ExitedWithCode(0), "");
}
