// The handbook view on the player's own frames: opening lists the generals
// by ascending id with the roster's count over them and the unowned grey;
// the totem tab the totems; the equipment tab asks for the handbook and
// draws on its reply, a card above the player's level locked in the orange
// frame with its level text and never grey, one at the level grey until
// collected; a goods change asks again only on the equipment tab; an empty
// tab's slider stays at 0; the pages of the tab that is on; the chip and
// soul-stone marks; closing opens the player screen. The shipped prefab's
// list panel names the view's three tabs and pages its cards sideways in a
// clipping scroll view, a page a tap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/GameObjectTree.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/handbook/Handbook.h"
#include "vask/zuv/handbook/ui/HandbookScreens.h"
#include "vask/zuv/handbook/ZuvHandbookLiterals.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "HandbookFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace handbooktest
{
using namespace vask::zuv::handbook;
using LudraEngine::GameObject;
using testtree::NewObject;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;
namespace fix = vask::zuv::testing::fighterfix;

// Handed to the harness as a function pointer, and called by DeclarePrefabClasses, so a class
// added here reaches both runs. FiberRoot is here because RunHandbook adds it to its "Fibers"
// object.
void DeclareClasses()
{
    DeclareHandbookSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
}

// Returns the object and not its UISprite, because the controllers' fields hold GameObject
// pointers; Label and Tab do the same.
GameObject* Sprite(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UISprite>();
    return go;
}

GameObject* Label(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<vask::widgets::UILabel>();
    return go;
}

// The object must carry a UILabel: the component and its text are used without a null check.
std::string Text(GameObject* label)
{
    return label->GetComponent<vask::widgets::UILabel>()->get_text()->ToUTF8();
}

// Reads the colour through the UIWidget base, so one helper serves both sprites and labels. Alpha
// is left out, and the other channels must be exactly equal, so a widget halfway between two
// colours matches neither.
bool Coloured(GameObject* obj, ZuvColor color)
{
    auto* widget = obj->GetComponent<vask::widgets::UIWidget>();
    const LudraEngine::Color c = vask::zuv::basal::domain::ZuvColors::GetColor(color), got = widget->get_color();
    return c.r == got.r && c.g == got.g && c.b == got.b;
}

// Invokes the button's onClick delegate directly, with no touch input, so the handler has finished
// when this returns. It does not switch a tab's UIToggle; a caller that needs the tab on sets the
// toggle first. A handler must already be attached, or NotNull has nothing to pass on.
void Click(GameObject* button)
{
    Kelto::NotNull(vask::widgets::UIEventListener::Get(button)->onClick.Get())->Invoke(button);
}

GameObject* Tab(const char* name, GameObject* parent)
{
    GameObject* tab = NewObject(name, parent);
    auto* toggle = tab->AddComponent<vask::widgets::UIToggle>();
    // One shared non-zero group makes the three tabs exclusive: switching one on switches the
    // others off. TotalPage depends on this, since it tests fightBtn first and would go on
    // counting fighters if that toggle stayed on beside another.
    toggle->group = 7;
    Label("Caption", tab);
    return tab;
}

// Builds the view by hand and returns it still inactive. The caller activates it once its data is
// in place. scrollView, prevBtn and nextBtn stay unset here; scrolling is covered by RunPrefab on
// the shipped prefab.
HandbookPanelController* NewView()
{
    GameObject* root = NewObject("Handbook", nullptr);
    // Inactive before any component is added, so Awake and OnEnable wait until every field below
    // is filled. On an active object they would run inside AddComponent, and OnEnable's Open would
    // draw through null references.
    root->SetActive(false);
    auto* view = root->AddComponent<HandbookPanelController>();
    view->closeBtn = NewObject("Close", root);
    view->fighterBtn = Tab("Fighters", root);
    view->equipBtn = Tab("Equipment", root);
    view->totemBtn = Tab("Totems", root);
    view->listPanel = NewObject("List", root);
    auto* list = view->listPanel->AddComponent<HandbookListPanelController>();
    // The list gets the same toggle objects as the view, because TotalPage reads the tab from its
    // own three fields while the view handles the clicks.
    list->fightBtn = view->fighterBtn;
    list->equipBtn = view->equipBtn;
    list->totemBtn = view->totemBtn;
    list->valueLabel = Label("Progress", view->listPanel);
    list->progressBar = NewObject("Bar", view->listPanel);
    list->progressBar->AddComponent<vask::widgets::UIProgressBar>();
    list->grid = NewObject("Grid", view->listPanel);
    list->grid->AddComponent<vask::widgets::UIGrid>();
    list->fighterItem = NewObject("FighterCard", view->listPanel);
    auto* fighter = list->fighterItem->AddComponent<HandbookFighterController>();
    fighter->bg = Sprite("Bg", list->fighterItem);
    fighter->nameLabel = Label("Name", list->fighterItem);
    fighter->shields = Sprite("Shields", list->fighterItem);
    fighter->aid = Sprite("Aid", list->fighterItem);
    fighter->outPut = Sprite("Output", list->fighterItem);
    fighter->icon = Sprite("Icon", list->fighterItem);
    fighter->iconBg = Sprite("IconBg", list->fighterItem);
    // The card object is only the pattern for the pooled cards, so it is switched off to keep it
    // from showing as an extra card.
    list->fighterItem->SetActive(false);
    list->euqipItem = NewObject("EquipCard", view->listPanel);
    auto* equip = list->euqipItem->AddComponent<HandbookEquipController>();
    equip->bg = Sprite("Bg", list->euqipItem);
    equip->nameLabel = Label("Name", list->euqipItem);
    equip->iconBg = Sprite("IconBg", list->euqipItem);
    equip->equipLockBg = Sprite("Lock", list->euqipItem);
    equip->icon = Sprite("Icon", list->euqipItem);
    equip->typeIcon = Sprite("Type", list->euqipItem);
    list->euqipItem->SetActive(false);
    return view;
}

// Collects the C component of each card that is switched on. The pool keeps hidden cards in its
// list, so the list's own count can exceed what a tab shows: eight pooled cards with three active
// give three. A null list, as before a tab's first draw, gives an empty result.
template <class C>
Kelto::TracedVector<C*> ShownCards(HandbookListPanelController::ObjectList* list)
{
    Kelto::TracedVector<C*> cards;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        if (list->get_Item(i)->get_activeSelf())
            cards.push_back(list->get_Item(i)->GetComponent<C>());
    return cards;
}

// The prefab run needs two more classes than the hand-built view: the bundle's objects are created
// from content, not by AddComponent calls in this test.
void DeclarePrefabClasses()
{
    DeclareClasses();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIEventListener>();
}

// Loads the panel from its bundle, then checks its references, its picture and its scrolling, in
// that order. A missing prerequisite is recorded by a Check and ends the run early through Finish,
// whose result becomes the process's exit code.
int RunPrefab()
{
    namespace L = LudraLiterals;
    const std::string content = vask::zuv::testing::ContentBuilderBundle("handbook-bundles.txt", L::kHandbookBundle);
    ScreenHarnessOptions options;
    options.classes = &DeclarePrefabClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Check(!content.empty(), "the content builder describes the handbook's bundle");
    harness.Build(content.c_str());
    if (!harness.Launch())
        return harness.Finish();
    vask::zuv::Zuv::Init();
    // The view opens on the fighter tab when it comes.
    FighterWorld world;
    world.host.Register(Kelto::New<HandBookOwner>());
    vask::zuv::basal::AssetStorage* storage = assettest::InstallAssetHost();
    if (!assettest::InitStorage(harness, storage))
        return harness.Finish();
    GameObject* root = assettest::LoadPrefab(harness, storage, Kelto::Str(L::kHandbookBundle), L::kHandbookPanelPrefab);
    // Each step of this chain passes a null on, so a failed load, a missing component or an unset
    // listPanel all end as a null list and one failed check.
    auto* view = root != nullptr ? root->GetComponent<HandbookPanelController>() : nullptr;
    auto* list = view != nullptr && view->listPanel != nullptr
                     ? view->listPanel->GetComponent<HandbookListPanelController>()
                     : nullptr;
    // The list is tested first: when it is set, view is set too, so the later terms may
    // dereference both. Unset buttons are ruled out before the comparison, as two null fields
    // would otherwise count as equal.
    harness.Check(list != nullptr && view->fighterBtn != nullptr && list->fightBtn == view->fighterBtn &&
                      view->equipBtn != nullptr && list->equipBtn == view->equipBtn && view->totemBtn != nullptr &&
                      list->totemBtn == view->totemBtn,
                  "the list panel names the view's three tabs");
    if (list == nullptr)
        return harness.Finish();
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
    harness.RunFrames(4);
    // The cards scroll sideways in a panel that clips them to a page of
    // four columns of two, below the tabs and above the progress line.
    GameObject* scroll = list->scrollView;
    auto* clip = scroll != nullptr ? scroll->GetComponent<vask::widgets::UIPanel>() : nullptr;
    // A null scroll makes clip null, which stops the condition before scroll is dereferenced. The
    // return below protects the later lines in the same way.
    harness.Check(clip != nullptr && clip->get_hasClipping() &&
                      list->grid->get_transform()->get_parent() == scroll->get_transform(),
                  "the card grid lies in the list panel's clipping scroll view");
    if (clip == nullptr)
        return harness.Finish();
    // Compared before the extra cards are added below, which would change the picture.
    harness.MatchesGolden("handbook-fighters");
    // Twenty cards are five pages: a tap on the next button moves them left
    // by a page, one on the previous button back to the first.
    list->fighterItemList = vask::zuv::basal::ZuvLudraUtil::GetShowGameObjectList(
        list->fighterItem, 20, list->fighterItemList, list->grid, false);
    // The grid must place the new cards before the scrolling starts, as they give the view its
    // width to scroll over.
    list->grid->GetComponent<vask::widgets::UIGrid>()->Reposition();
    harness.RunFrames(2);
    // Reads the position anew at each call. A negative x means that the content has moved left.
    auto at = [&] { return scroll->get_transform()->get_localPosition().x; };
    const float start = at();
    Click(list->nextBtn);
    // The scroll view moves over several frames, so the position is read only after it has had
    // time to come to rest.
    harness.RunFrames(120);
    const float next = at();
    Click(list->prevBtn);
    harness.RunFrames(120);
    const float back = at();
    // The limits leave 40 units either side of a page: -640 passes, -600 and -680 do not. The way
    // back may miss the start by less than 1, since a scroll need not end on exactly 0.
    harness.Check(start == 0.0f && next < -600.0f && next > -680.0f && std::abs(back) < 1.0f,
                  ("next moves a page of 640 left, previous back: " + std::to_string(start) + ", " +
                   std::to_string(next) + ", " + std::to_string(back))
                      .c_str());
    return harness.Finish();
}

// One continuous scenario in which each step builds on the last: the requests add up over the run,
// and the goods row changed for the locked card is changed again later. Moving or inserting a step
// can therefore alter the counts that later checks expect.
int RunHandbook()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    FighterWorld world;
    vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    // A box, so that the test may close it without the manager having opened it.
    vask::zuv::basal::View* view = ctx.AddView(vask::zuv::basal::ViewKeys::HANDBOOK_VIEW, vask::zuv::basal::ViewType::BOX);
    ctx.AddView(vask::zuv::basal::ViewKeys::PLAYER_VIEW);
    auto* collected = world.host.Register(Kelto::New<HandBookOwner>());
    // Level 10 is the reference for the equipment cards: a use level of 12 lies above it, and a
    // use level of 10 just reaches it.
    world.host.level = 10;
    // The only fighter in the roster, and a general: hence 1 on the fighter tab and 0 on the totem
    // tab.
    world.Own(FighterWorld::Message(fix::kBo, vask::zuv::basal::domain::FighterType::GENERAL, 5));
    HandbookPanelController* screen = NewView();
    auto* list = screen->listPanel->GetComponent<HandbookListPanelController>();
    // Activation runs the held-back Awake and OnEnable, so the roster, level and owners above must
    // be set up before it.
    screen->get_gameObject()->SetActive(true);
    harness.RunFrames(1);

    Kelto::TracedVector<HandbookFighterController*> generals = ShownCards<HandbookFighterController>(list->fighterItemList);
    const int32_t rows = static_cast<int32_t>(generals.size());
    // Starts false for fewer than two cards, as an order cannot be shown on one. The comparison
    // below uses >=, so a repeated id fails as well as a falling one.
    bool ascending = rows > 1, greyRight = true;
    for (int32_t i = 0; i < rows; ++i)
    {
        if (i > 0 && generals[i - 1]->fighterModel->get_ItemID() >= generals[i]->fighterModel->get_ItemID())
            ascending = false;
        const bool owned = generals[i]->fighterModel->get_ItemID() == fix::kBo;
        greyRight = greyRight && Coloured(generals[i]->nameLabel, owned ? ZuvColor::WHITE : ZuvColor::GREY) &&
                    Coloured(generals[i]->icon, owned ? ZuvColor::WHITE : ZuvColor::GREY);
    }
    harness.Check(ascending && greyRight && Text(list->valueLabel) == "1 out of " + std::to_string(rows) &&
                      screen->fighterBtn->GetComponent<vask::widgets::UIToggle>()->get_value(),
                  ("the generals by id, the owned one in colour, 1 of " + std::to_string(rows) + ": " + Text(list->valueLabel)).c_str());
    harness.Check(ctx.Requests().empty(), "the fighter tab asks nothing");
    // Adding 7 before dividing by 8 rounds up: 8 cards give 15 / 8 = 1 page, 9 give 16 / 8 = 2.
    harness.Check(list->OnePageNum == 8 && list->Page == 1 && list->TotalPage() == (rows + 7) / 8,
                  ("the generals' pages of 8: " + std::to_string(list->TotalPage())).c_str());

    // A goods change on the fighter tab asks nothing.
    view->state = vask::zuv::basal::ViewState::OPENED;
    // The view already counts as opened here, so only the tab can be the reason that no request
    // goes out.
    vask::zuv::package::PackageEvents::get_INS()->onGoodsChanged->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    harness.Check(ctx.Requests().empty(), "a goods change on the fighter tab asks nothing");

    // The totems.
    screen->totemBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    // The toggle was switched on just before, because Click runs the handler alone.
    Click(screen->totemBtn);
    Kelto::TracedVector<HandbookFighterController*> totems = ShownCards<HandbookFighterController>(list->fighterItemList);
    // An empty tab fails here instead of passing a loop that never runs. Both fighter kinds share
    // fighterItemList, so the loop also catches a general's card left showing.
    bool allTotems = !totems.empty();
    for (HandbookFighterController* card : totems)
        allTotems = allTotems && card->fighterModel->get_ItemType() == vask::zuv::basal::domain::ZuvItemType::TOTEM;
    harness.Check(allTotems && Text(list->valueLabel) == "0 out of " + std::to_string(totems.size()), "the totem tab lists the totems");

    // The equipment tab: a request, no cards until the reply.
    screen->equipBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    Click(screen->equipBtn);
    harness.Check(ctx.RequestIDs() == std::vector<int32_t>{vask::zuv::server::HandBookService::OPERATION_ID_GetHandBookInfO} &&
                      ShownCards<HandbookFighterController>(list->fighterItemList).empty() &&
                      ShownCards<HandbookEquipController>(list->equipItemList).empty(),
                  "the equipment tab asks for the handbook and hides the fighter cards");
    vask::zuv::package::GoodsModel* helm = vask::zuv::package::GoodsOwner::GetModel(fix::kHelmGoods);
    // Changes the row held by GoodsOwner, which must happen before the draw. The cards point at
    // that same row, which is why the loop below can find the helm by pointer.
    helm->UseLevel = 12;
    collected->AddHadGeted(fix::kArmorGoods);
    // Stands for the server's reply: the event reaches UpdateHandler, which draws the cards before
    // Trigger returns, so no frame is needed in between.
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->Trigger(collected, nullptr);
    Kelto::TracedVector<HandbookEquipController*> equips = ShownCards<HandbookEquipController>(list->equipItemList);
    HandbookEquipController *locked = nullptr, *armor = nullptr;
    for (HandbookEquipController* card : equips)
    {
        if (card->goodsModel == helm)
            locked = card;
        if (card->goodsModel->get_ItemID() == fix::kArmorGoods)
            armor = card;
    }
    // A locked card ignores its tap: no box is asked for (no storage is installed).
    if (locked != nullptr)
        locked->ClickHandler(nullptr);
    // The helm is not collected either, so its white icon shows that the lock takes precedence
    // over the grey.
    harness.Check(locked != nullptr && locked->equipLockBg->get_activeSelf() && !locked->icon->get_activeSelf() &&
                      locked->iconBg->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() == "goods_bg_orange" &&
                      Text(locked->nameLabel) == "From level 12 on" && Coloured(locked->icon, ZuvColor::WHITE),
                  "use level 12 at level 10: locked, orange, the level text, not grey");
    harness.Check(armor != nullptr && armor->icon->get_activeSelf() && !armor->equipLockBg->get_activeSelf() &&
                      Coloured(armor->icon, ZuvColor::WHITE),
                  "a collected card at the level shows its icon in colour");
    // The boundary case: a use level equal to the player's level is enough. The change shows only
    // after the redraw that the next line triggers.
    helm->UseLevel = 10;
    HandbookEvents::get_INS()->OnHandBooKOwnerChange->Trigger(collected, nullptr);
    // Reads the card object found at the first draw, so the redraw has to keep the helm on that
    // same pooled card.
    harness.Check(locked->icon->get_activeSelf() && Coloured(locked->icon, ZuvColor::GREY) && Coloured(locked->nameLabel, ZuvColor::GREY),
                  "use level 10 at level 10: its icon, grey until collected");
    // Equipment rows by ascending use level.
    equips = ShownCards<HandbookEquipController>(list->equipItemList);
    // Equal neighbours pass here, unlike the fighters' ids, since several goods may share a use
    // level.
    bool byLevel = true;
    for (size_t i = 1; i < equips.size(); ++i)
        byLevel = byLevel && equips[i - 1]->goodsModel->UseLevel <= equips[i]->goodsModel->UseLevel;
    harness.Check(byLevel && list->TotalPage() == (static_cast<int32_t>(equips.size()) + 7) / 8,
                  "equipment by ascending use level, in pages of 8");
    // A goods change on the equipment tab asks again.
    vask::zuv::package::PackageEvents::get_INS()->onGoodsChanged->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
    // One request came from the tab's click and one from this change; the two redraws in between
    // sent none.
    harness.Check(ctx.Requests().size() == 2, "a goods change on the equipment tab asks again");

    list->SetProgressBar(0, 0);
    // A plain 0 / 0 in floating point would give NaN, which is not equal to 0 and would fail here.
    harness.Check(list->progressBar->GetComponent<vask::widgets::UIProgressBar>()->get_value() == 0.0f, "a total of 0 leaves the slider at 0");

    // The chip and soul-stone marks of a goods row.
    auto* row = Kelto::New<vask::zuv::package::GoodsModel>();
    std::string marks;
    // All four types are drawn on the same sprite, so the order matters: EQUIP comes after
    // SOUL_STONE and must clear the mark left there. Each name ends in a semicolon, so the cleared
    // one shows as the second of the two closing semicolons.
    for (const char* type : {"EQUIP_CHIP", "WARE_CHIP", "SOUL_STONE", "EQUIP"})
    {
        row->GoodsType = Kelto::Str(type);
        vask::zuv::package::PackagesGoods::SetChipOrSoulStone(locked->typeIcon, row);
        marks += locked->typeIcon->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8() + ";";
    }
    harness.Check(marks == std::string(LudraLiterals::kGoodsChipMark) + ";" + LudraLiterals::kGoodsChipMark + ";" +
                               LudraLiterals::kGoodsSoulStoneMark + ";;",
                  ("chips and soul stones marked, the rest not: " + marks).c_str());

    Click(screen->closeBtn);
    // The whole list is compared, so a second opened view would fail the check as well.
    harness.Check(ctx.OpenedKeys() == std::vector<std::string>{vask::zuv::basal::ViewKeys::PLAYER_VIEW}, "closing opens the player screen");
    return harness.Finish();
}
}  // namespace handbooktest

TEST(HandbookScreens, TabsCardsProgressAndRequestsFollowTheRosterAndTheHandbook)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, so the engine and its threads start clean. The flag must be set before EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(handbooktest::RunHandbook()), ::testing::ExitedWithCode(0), "");
}

TEST(HandbookScreens, TheShippedListPanelNamesTheViewsTabs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The run ends its own process, so the singletons, registered classes and loaded bundle of one
    // scenario never reach the other.
    EXPECT_EXIT(std::exit(handbooktest::RunPrefab()), ::testing::ExitedWithCode(0), "");
}
