// The inventory screens on the harness's own frames over a small goods table
// (a pill, a box, an unsellable relic, two chips, three composition targets,
// a soul stone and a ware chip): the screen's tabs, order, panes and sell
// mode; the panes' buttons and counts; the use and compose boxes' counts,
// requests and replies; the batch-sell box's steps and the sale pane's
// totals and bulk sale. Each scenario in a player of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/ContentBuilderBundles.h"
#include "Tests/vask/zuv/ContentBundleHarness.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/IconPictures.h"
#include "Tests/vask/zuv/InterfaceRoot.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/GoodsCompositeOrderDTO.h"
#include "vask/dto/GoodsCompositeOrderListDTO.h"
#include "vask/dto/GoodsSaleOrderDTO.h"
#include "vask/dto/GoodsSaleOrderListDTO.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/render/UIDrawCall.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewHost.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/modules/package/ZuvPackageLiterals.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/icon/PackageIconManager.h"
#include "vask/zuv/package/ui/GoodsDetails.h"
#include "vask/zuv/package/ui/GoodsPanes.h"
#include "vask/zuv/package/ui/PackageBoxes.h"
#include "vask/zuv/package/ui/PackagePanelController.h"
#include "vask/zuv/package/ui/PackageSceneClasses.h"
#include "vask/zuv/package/ui/PackageScreenParts.h"
#include "vask/zuv/package/ui/PackageSell.h"
#include "vask/zuv/package/ui/ZuvPackageScreensLiterals.h"

namespace package_screens_tests
{
using Kelto::Game::kKeltoAssembly;

}  // namespace package_screens_tests
// These four definitions register test support types under names that begin with PackageScreens.
// They stand outside the tests' namespace and therefore spell their types in full.
KELTO_DEFINE_NAMED(vask::zuv::testing::ReadyRoot, "Tests", "PackageScreensReadyRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "PackageScreensNeverLoadedRoot")
KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "PackageScreensFiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::IconPictures, "Tests", "PackageScreensIconPictures")

namespace package_screens_tests
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using vask::zuv::basal::ZuvRequest;
using vask::zuv::basal::domain::ZuvColor;
using vask::zuv::testing::FeatureTestContext;
using namespace vask::zuv::package;
using screenparts::Colored;

// These ids repeat ItemID values of kRows and nothing checks that the two agree, so they have to
// be changed together. Rows 1037000113 and 1037000114 have no constant, because the scenarios
// reach them through the chip's list of aliases.
constexpr int32_t kPill = 1037000101;
constexpr int32_t kBox = 1037000102;
constexpr int32_t kRelic = 1037000103;
constexpr int32_t kMade = 1037000110;
constexpr int32_t kChip = 1037000111;
constexpr int32_t kChip2 = 1037000112;
constexpr int32_t kSoul = 1037000120;
constexpr int32_t kWareChip = 1037000130;

// The numbers decide the expected results. The relic weighs 99 and would head the prop tab if its
// CanSold of false did not keep it out. The chip weighs 1 and the odd chip 5, so the chip comes
// first by being composable and not by weight: made takes 10 chips and 10 are held. The box and
// the relic have cost lists and the pill has none, which is what the details button follows in the
// pane cases. Rows refer to each other by alias, so a renamed alias must change in each list that
// names it.
constexpr const char* kRows = R"({"ModelList":[
{"ItemID":1037000101,"Alias":"pill","Name":"Pill","GoodsType":"EXP_PILL","Quality":"WHITE","Usable":"true","CanSold":"true","SellPrice":50,"WeightedValue":10,"OverlapNumber":99},
{"ItemID":1037000102,"Alias":"box","Name":"Box","GoodsType":"BOX","Quality":"GREEN","Usable":"true","CanSold":"true","SellPrice":120,"WeightedValue":20,"CompositeCostList":["pill"],"CompositeCostNums":[2],"OverlapNumber":99},
{"ItemID":1037000103,"Alias":"relic","Name":"Relic","GoodsType":"PROP","Quality":"WHITE","CanSold":"false","WeightedValue":99,"CompositeCostList":["pill"],"CompositeCostNums":[1]},
{"ItemID":1037000110,"Alias":"made","Name":"Helm","GoodsType":"EQUIP","Quality":"BLUE","CanSold":"true","CompositeCostList":["chip"],"CompositeCostNums":[10]},
{"ItemID":1037000111,"Alias":"chip","Name":"Helm chip","GoodsType":"EQUIP_CHIP","Quality":"WHITE","CanSold":"true","SellPrice":5,"WeightedValue":1,"CompositedAlias":["made","made2","made3"]},
{"ItemID":1037000112,"Alias":"chip2","Name":"Odd chip","GoodsType":"EQUIP_CHIP","Quality":"WHITE","CanSold":"true","WeightedValue":5},
{"ItemID":1037000113,"Alias":"made2","Name":"Mail","GoodsType":"EQUIP","Quality":"WHITE","CanSold":"true"},
{"ItemID":1037000114,"Alias":"made3","Name":"Boots","GoodsType":"EQUIP","Quality":"WHITE","CanSold":"true"},
{"ItemID":1037000120,"Alias":"soul","Name":"Stone","GoodsType":"SOUL_STONE","Quality":"WHITE","CanSold":"true","CompositedAlias":["made"]},
{"ItemID":1037000130,"Alias":"warechip","Name":"Shard","GoodsType":"WARE_CHIP","Quality":"WHITE","CanSold":"true"}
]})";

// For the scenarios that build their objects in code. A game component added by one of the
// builders below belongs in this list; the engine's own BoxCollider is used without being listed.
void DeclareClasses()
{
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UIToggle>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::testing::ReadyRoot>();
    Kelto::ClassOf<PackageIconController>();
    Kelto::ClassOf<PackagePanelController>();
    Kelto::ClassOf<PropPanelController>();
    Kelto::ClassOf<EquipPanelController>();
    Kelto::ClassOf<ChipAndSoulPanelController>();
    Kelto::ClassOf<PropUsedPanelController>();
    Kelto::ClassOf<CompoundPanelController>();
    Kelto::ClassOf<PackageSellPanelController>();
    Kelto::ClassOf<BatchSellPanelController>();
}

// For the scenarios that load prefabs. The inventory's classes come from the game's own
// declaration function, so a class left out there is left out here too and the bundle is tested
// under the game's conditions.
void DeclareBundleClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::basal::PrefabToken>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    DeclarePackageSceneClasses();
}

// A null parent leaves the object at the top of the scene, which is how the standalone boxes and
// panes are made.
GameObject* NewObject(const char* name, GameObject* parent)
{
    auto* go = Kelto::New<GameObject>(Kelto::Str(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// The component is added after the object has its parent, so anything it looks up through its
// ancestors when it is added can be found.
template <class T>
GameObject* NewWith(const char* name, GameObject* parent)
{
    GameObject* go = NewObject(name, parent);
    go->AddComponent<T>();
    return go;
}

GameObject* NewLabel(const char* name, GameObject* parent)
{
    return NewWith<vask::widgets::UILabel>(name, parent);
}

// Returns the text as stored, colour markup included. That is why the checks search it for the
// result of Colored instead of comparing plain numbers; a label without text gives an empty
// string.
std::string TextOf(GameObject* label)
{
    System::String* text = vask::zuv::basal::ZuvLudraUtil::GetLabelText(label);
    return text != nullptr ? text->ToUTF8() : std::string();
}

// The position is relative to the parent, which is the frame in which the screens place tab labels
// and buttons.
float XOf(GameObject* go)
{
    return go->get_transform()->get_localPosition().x;
}

// An icon with a frame, a count, the selection and tick marks and the add
// and remove buttons.
GameObject* NewIcon(const char* name, GameObject* parent)
{
    GameObject* root = NewObject(name, parent);
    auto* icon = root->AddComponent<PackageIconController>();
    icon->bg = NewWith<vask::widgets::UISprite>("Frame", root);
    icon->numLabel = NewLabel("Num", root);
    // The marks are bare objects: a mark is shown or hidden by turning its object on or off, and
    // that state is what the scenarios read.
    icon->select = NewObject("Select", root);
    icon->tick = NewObject("Tick", root);
    icon->add = NewObject("Add", root);
    icon->add->AddComponent<LudraEngine::BoxCollider>();
    icon->sub = NewObject("Sub", root);
    icon->sub->AddComponent<LudraEngine::BoxCollider>();
    return root;
}

// Sets up the domains, the goods rows and the views that the controllers look up globally. Declare
// it after the FeatureTestContext it is given: it is then destroyed first, while the context it
// registered with still exists.
struct GoodsWorld
{
    explicit GoodsWorld(FeatureTestContext& ctx)
    {
        // The owner of item rows is registered before the table is loaded into it, and the goods
        // owners follow once the rows exist.
        ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
        ctx.host.AddTable("Goods", kRows);
        EXPECT_NE(vask::zuv::basal::domain::DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods")), nullptr);
        inventory = ctx.host.Register(Kelto::New<GoodsOwner>());
        working = ctx.host.Register(Kelto::New<SellGoodsOwner>());
        selection = ctx.host.Register(Kelto::New<PackagesGoods>());
        GoodsOwner::InstallGoodsCount();
        using vask::zuv::basal::ViewKeys;
        // Opening one of these keys reaches a stub root, so the context can record which views
        // were opened and closed without loading a prefab. The real box controllers are built
        // separately by the scenarios.
        for (const char* key : {ViewKeys::PROP_UESD_VIEW, ViewKeys::COMPOUND_VIEW, ViewKeys::BATCH_SELL_VIEW, ViewKeys::DETAILS_VIEW})
            ctx.views->Register(Kelto::New<vask::zuv::basal::View>(Kelto::Str(key), Kelto::New<vask::zuv::testing::ReadyRoot>(),
                                                                   vask::zuv::basal::ViewType::BOX));
        // Gives the game root a component to run fibers on. The screen chooses its tab in an
        // enumerator, so the scenarios that open it depend on this.
        vask::zuv::Zuv::SetupLudraRoot(NewObject("Fibers", nullptr)->AddComponent<assettest::FiberRoot>());
    }
    ~GoodsWorld()
    {
        // These are statics outside the world object. They are cleared so that no event source or
        // goods lookup keeps pointing into a world that is gone.
        PackageEvents::INS = nullptr;
        vask::zuv::MainEvents::INS = nullptr;
        vask::zuv::basal::domain::DomainHost::SetGoods(nullptr);
        vask::zuv::basal::domain::DomainHost::SetGoodsOverlap(nullptr);
    }
    // The count of both owners, as a reply's alteration sets it.
    void Hold(int32_t id, int32_t number)
    {
        // Both owners are altered because the screen lists from the inventory in normal mode and
        // from the working copy in sell mode. The cast gives the two elements one type, without
        // which the braced list cannot be deduced.
        for (GoodsOwner* owner : {inventory, static_cast<GoodsOwner*>(working)})
        {
            auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
            alteration->set_itemID(id);
            // The number is the new total and not a difference: holding 10 and then 12 leaves 12.
            // Scenarios that want a redraw from the alteration trigger onGoodsChanged themselves
            // afterwards.
            alteration->set_current(number);
            owner->updateGoods(alteration);
        }
    }
    // Plain pointers to the objects registered with the host, kept so that a scenario can alter
    // and read the very domains the controllers use.
    GoodsOwner* inventory = nullptr;
    SellGoodsOwner* working = nullptr;
    PackagesGoods* selection = nullptr;
};

// The scenarios pass 100 for a reply that succeeded and 305 for one that failed, and hand the
// result straight to a callback, so no server step is involved.
vask::zuv::basal::ZuvResponse* Answer(int32_t result)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->set_Result(result);
    return response;
}

// Looks through the send queue without taking anything out, so the result holds each matching
// request still queued since the scenario began. A check that nothing more was sent therefore
// compares with the earlier count and not with zero.
std::vector<Kelto::Handle<ZuvRequest>> Sent(FeatureTestContext& ctx, int32_t handlerID)
{
    std::vector<Kelto::Handle<ZuvRequest>> out;
    auto* queue = static_cast<System::Collections::Generic::SortedList<int32_t, ZuvRequest*>*>(ctx.server.server->sendQueue);
    // Walks by position, which in a sorted list is the order of the keys.
    for (int32_t i = 0; i < queue->get_Count(); ++i)
        if (queue->GetByIndex(i)->get_HandlerID() == handlerID)
            out.emplace_back(queue->GetByIndex(i));
    return out;
}

// The shown icons' items and counts, in the grid's order.
std::vector<std::pair<int32_t, std::string>> Listed(PackagePanelController* screen)
{
    std::vector<std::pair<int32_t, std::string>> out;
    for (int32_t i = 0; screen->itemList != nullptr && i < screen->itemList->get_Count(); ++i)
        if (GameObject* item = screen->itemList->get_Item(i); item->get_activeSelf())
        {
            // Icons that are turned off were skipped above, since the list may hold more icons
            // than are shown. The count is taken from the label, so the checks see what the player
            // would read and not the domain's number. Before a list has been built the result is
            // empty.
            auto* icon = item->GetComponent<PackageIconController>();
            out.emplace_back(icon->get_ItemID(), TextOf(icon->numLabel));
        }
    return out;
}

// The index counts hidden icons as well, unlike the result of Listed, and it is not checked
// against the list's length. The callers use 0 and 1 on a tab they have just seen to list two
// goods.
PackageIconController* ShownIcon(PackagePanelController* screen, int32_t index)
{
    return screen->itemList->get_Item(index)->GetComponent<PackageIconController>();
}

// Builds the pane with the parts the prop checks look at. It returns the controller, from which
// callers that need the object take get_gameObject.
PropPanelController* NewPropPane(GameObject* parent)
{
    GameObject* root = NewObject("PropPanel", parent);
    auto* pane = root->AddComponent<PropPanelController>();
    // The first element names std::pair and so fixes the element type; the remaining braces are
    // converted to it. Each pair couples a member pointer with an object name, so a further label
    // is one more pair.
    for (auto [field, name] : {std::pair{&PropPanelController::nameLabel, "Name"}, {&PropPanelController::numLabel, "Num"},
                               {&PropPanelController::priceLabel, "Price"}, {&PropPanelController::attributeLabel, "Desc"},
                               {&PropPanelController::descLabel, "Use"}, {&PropPanelController::sellDescLabel, "Caption"}})
        pane->*field = NewLabel(name, root);
    pane->useBtn = NewObject("UseBtn", root);
    pane->descBtn = NewObject("DescBtn", root);
    pane->compoundBtn = NewObject("CompoundBtn", root);
    pane->iconItem = NewIcon("Icon", root);
    return pane;
}

// Differs from the prop pane in having a label for the cost in chips and no use button.
ChipAndSoulPanelController* NewChipPane(GameObject* parent)
{
    GameObject* root = NewObject("ChipPanel", parent);
    auto* pane = root->AddComponent<ChipAndSoulPanelController>();
    for (auto [field, name] : {std::pair{&ChipAndSoulPanelController::nameLabel, "Name"}, {&ChipAndSoulPanelController::numLabel, "Num"},
                               {&ChipAndSoulPanelController::priceLabel, "Price"}, {&ChipAndSoulPanelController::descLabel, "Desc"},
                               {&ChipAndSoulPanelController::costChipLabel, "Cost"},
                               {&ChipAndSoulPanelController::sellDescLabel, "Caption"}})
        pane->*field = NewLabel(name, root);
    pane->compoundBtn = NewObject("CompoundBtn", root);
    pane->descBtn = NewObject("DescBtn", root);
    pane->iconItem = NewIcon("Icon", root);
    return pane;
}

// The icon sits in the grid and the grid in the scroll object, whose position the sale scenario
// moves and reads.
PackageSellPanelController* NewSalePane(GameObject* parent)
{
    GameObject* root = NewObject("SellPanel", parent);
    auto* pane = root->AddComponent<PackageSellPanelController>();
    pane->sellBtn = NewObject("SellBtn", root);
    pane->cancelBtn = NewObject("CancelBtn", root);
    pane->selectDescLabel = NewLabel("Chosen", root);
    pane->totalSellDescLabel = NewLabel("TotalCaption", root);
    pane->totalPriceLabel = NewLabel("Total", root);
    pane->scrollView = NewWith<vask::widgets::UIPanel>("Scroll", root);
    // The grid hangs below the scroll panel and not beside it, so moving the panel moves the
    // entries with it.
    pane->goodsSellGrid = NewWith<vask::widgets::UIGrid>("Grid", pane->scrollView);
    pane->iconItem = NewIcon("SaleIcon", pane->goodsSellGrid);
    return pane;
}

// The whole screen, built inactive and then enabled as its view opens it.
PackagePanelController* NewScreen()
{
    GameObject* root = NewObject("PackagePanel", nullptr);
    // The root stays off until all parts are assigned, so the controller is first enabled with its
    // fields complete. Enabling it earlier would let it run against null parts.
    root->SetActive(false);
    auto* screen = root->AddComponent<PackagePanelController>();
    screen->backBtn = NewObject("BackBtn", root);
    screen->sellBtn = NewObject("SellBtn", root);
    screen->cancelSellBtn = NewObject("CancelSellBtn", root);
    for (auto [field, name] : {std::pair{&PackagePanelController::propBtn, "PropTab"}, {&PackagePanelController::equipBtn, "EquipTab"},
                               {&PackagePanelController::chipBtn, "ChipTab"}, {&PackagePanelController::soulBtn, "SoulTab"},
                               {&PackagePanelController::wareBtn, "WareTab"}})
    {
        GameObject* tab = NewObject(name, root);
        // The shared group makes the tabs exclude each other: switching the chip tab on switches
        // the prop tab off. The screen sees both changes, which the check on the two label
        // positions relies on.
        tab->AddComponent<vask::widgets::UIToggle>()->group = 7;
        GameObject* label = NewLabel("Label", tab);
        // Labels start at x 10, the place of a tab that is off, so finding one at x 2 shows that
        // the screen has moved it. The y of 4 is merely a starting value that no check reads.
        label->get_transform()->set_localPosition(LudraEngine::Vector3(10, 4, 0));
        screen->*field = tab;
    }
    screen->goodsGrid = NewWith<vask::widgets::UIGrid>("Grid", root);
    screen->iconItem = NewIcon("IconItem", root);
    screen->propPanel = NewPropPane(root)->get_gameObject();
    GameObject* equip = NewObject("EquipPanel", root);
    // The equipment pane gets its controller and no parts, as the scenario asks only whether the
    // pane is shown.
    equip->AddComponent<EquipPanelController>();
    screen->equipPanel = equip;
    screen->chipAndSoulPanel = NewChipPane(root)->get_gameObject();
    // The panel fields hold objects while the builders return controllers, hence the step back to
    // the object for these panes.
    screen->packageSellPanel = NewSalePane(root)->get_gameObject();
    root->SetActive(true);
    return screen;
}

// Built turned off and enabled at the end like the screen, so the box reads the selected goods
// with its labels in place. The selection has to be set before this call.
BatchSellPanelController* NewBatchBox()
{
    GameObject* root = NewObject("SaleCountBox", nullptr);
    root->SetActive(false);
    auto* box = root->AddComponent<BatchSellPanelController>();
    for (auto [field, name] : {std::pair{&BatchSellPanelController::numLabel, "Num"}, {&BatchSellPanelController::nameLabel, "Name"},
                               {&BatchSellPanelController::ownLabel, "Own"}, {&BatchSellPanelController::priceLabel, "Price"},
                               {&BatchSellPanelController::totalPriceLabel, "Total"}})
        box->*field = NewLabel(name, root);
    box->nameBg = NewWith<vask::widgets::UISprite>("NameBg", root);
    box->iconItem = NewIcon("Icon", root);
    root->SetActive(true);
    return box;
}

// The batch-sell box opened on the goods, drawn, its count raised to n.
void Choose(ScreenHarness& harness, GoodsWorld& world, int32_t id, int32_t n)
{
    // The box takes its goods from the selection, so the id is set before the box is made. It
    // stays selected when this function returns.
    world.selection->SelectItemID = id;
    BatchSellPanelController* box = NewBatchBox();
    // The box must have drawn once before it is clicked, because drawing sets its count to 1.
    harness.RunFrames(1);
    // Starts at 1 because the box already stands there: for n = 3 the loop adds twice. A value of
    // n below 1 would still choose one piece.
    for (int32_t i = 1; i < n; ++i)
        box->OnClickAddBtnHandler(nullptr);
    // Confirming puts the chosen count on the sale list. A later call for the same goods adds to
    // its entry, as 3 and then 4 give 7.
    box->OnClickSureBtnHandler(nullptr);
    // Each call makes its own box, so this one is removed and cannot answer events meant for the
    // next.
    LudraEngine::Object::Destroy(box->get_gameObject());
}

// Plays one session on a single screen: tabs first, then sell mode, then reopening. The steps
// build on each other; the sell checks, for example, need the chip tab that the previous step
// chose, so a step cannot be moved on its own.
int RunInventoryScreen()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    GoodsWorld world(ctx);
    // The held counts are set before the screen is made, so its first list already contains them.
    // Ten chips are exactly what made costs, which makes the chip composable.
    world.Hold(kPill, 7);
    world.Hold(kBox, 2);
    world.Hold(kRelic, 1);
    world.Hold(kChip, 10);
    world.Hold(kChip2, 3);
    world.Hold(kWareChip, 1);
    PackagePanelController* screen = NewScreen();
    PackageEvents* events = PackageEvents::get_INS();

    // A frame after opening: the prop tab, the box (heaviest sellable prop)
    // selected and the prop pane shown; the relic is never listed.
    harness.RunFrames(3);
    // The label is found below the tab's object, where NewScreen put it; its x tells whether the
    // screen treats the tab as on.
    GameObject* propLabel = screen->propBtn->GetComponentInChildren<vask::widgets::UILabel>()->get_gameObject();
    GameObject* chipLabel = screen->chipBtn->GetComponentInChildren<vask::widgets::UILabel>()->get_gameObject();
    // The box weighs 20 and the pill 10, so the larger weight leads.
    harness.Check(Listed(screen) == std::vector<std::pair<int32_t, std::string>>{{kBox, "2"}, {kPill, "7"}},
                  "the prop tab lists the sellable props by weight");
    harness.Check(world.selection->SelectItemID == kBox && screen->propPanel->get_activeSelf() &&
                      !screen->chipAndSoulPanel->get_activeSelf() && !screen->isSell,
                  "the first prop selected, its pane shown, normal mode");
    harness.Check(XOf(propLabel) == PackagePanelController::kLabelOnX, "the prop tab's label at x 2");

    // The chip tab: the composable chip first with its tick, every icon
    // selectable; the prop label goes back to x 10.
    screen->chipBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    // Setting the toggle changes only the toggle. The screen notices it in its next update and
    // then rebuilds the grid, so frames must pass before the list is read.
    harness.RunFrames(2);
    // By weight alone the odd chip, 5, would stand before the chip, 1. This order shows that being
    // composable counts before weight.
    harness.Check(Listed(screen) == std::vector<std::pair<int32_t, std::string>>{{kChip, "10"}, {kChip2, "3"}},
                  "composable chips first");
    harness.Check(ShownIcon(screen, 0)->tick->get_activeSelf() && !ShownIcon(screen, 1)->tick->get_activeSelf(),
                  "only the composable chip carries the tick");
    harness.Check(XOf(chipLabel) == PackagePanelController::kLabelOnX && XOf(propLabel) == PackagePanelController::kLabelOffX,
                  "the label of the tab on at x 2, of the one off at x 10");
    harness.Check(screen->chipAndSoulPanel->get_activeSelf(), "a chip shows the chip-and-soul pane");

    // A ware chip under the ware tab is described by the chip-and-soul pane.
    screen->wareBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    harness.RunFrames(2);
    // Both panes are checked, because showing the right one while leaving the equipment pane open
    // would otherwise pass.
    harness.Check(world.selection->SelectItemID == kWareChip && screen->chipAndSoulPanel->get_activeSelf() &&
                      !screen->equipPanel->get_activeSelf(),
                  "a ware chip opens the chip-and-soul pane");

    // Sell mode on the chip tab: add marks, no ticks, nothing selected; a pick
    // opens the batch-sell box.
    screen->chipBtn->GetComponent<vask::widgets::UIToggle>()->set_value(true);
    // Returns to the chip tab first: sell mode lists the goods of the current tab, and the
    // following checks are about chips.
    harness.RunFrames(2);
    screen->OnClickSellBtnHandler(nullptr);
    // No frame is run between the click and this check, so the handler itself has to switch the
    // marks, the selection and the panes.
    harness.Check(screen->isSell && world.selection->SelectItemID == 0 && ShownIcon(screen, 0)->add->get_activeSelf() &&
                      !ShownIcon(screen, 0)->tick->get_activeSelf() && screen->packageSellPanel->get_activeSelf(),
                  "sell mode: add marks, no ticks, no selection, the sale pane");
    // Index 1 is the odd chip. The check needs only the key of the last view opened; what opens is
    // the stub, and the counting box is made by Choose below.
    screen->OnClickItemHandler(screen->itemList->get_Item(1));
    harness.Check(!ctx.opened.empty() && ctx.opened.back().key == vask::zuv::basal::ViewKeys::BATCH_SELL_VIEW,
                  "a pick in sell mode opens the batch-sell box");

    // 3 of the 10 chips on the sale list: 7 left; taken off: 10 again.
    Choose(harness, world, kChip, 3);
    // Looks the chip up by id and not by position, since a chip below its need of 10 may change
    // places. The word none sets a missing icon apart from an icon whose label is empty.
    const auto chipCount = [&] {
        for (auto& [id, count] : Listed(screen))
            if (id == kChip)
                return count;
        return std::string("none");
    };
    // The two numbers answer different questions: the icon shows what is left, 10 - 3 = 7, while
    // GetGoods on the working copy gives the entry on the sale list, 3.
    harness.Check(chipCount() == "7" && world.working->GetGoods(kChip)->Number == 3, "3 chosen of 10 shows 7");
    auto* sale = screen->packageSellController.Get();
    // The chip is the single entry on the sale list, so its icon is the first. The click goes
    // through the sale pane, which shows that the screen hears the removal and gives the 3 back.
    sale->OnClickIconItemHandler(sale->iconItemList->get_Item(0));
    harness.Check(chipCount() == "10" && world.working->GetSellGoodsList()->get_Count() == 0, "taken off, 10 again");

    // An alteration in sell mode redraws with the inventory's counts.
    Choose(harness, world, kChip, 3);
    world.Hold(kChip, 12);
    // The alteration raises the held count to 12 while 3 chips are on the sale list. The grid is
    // expected to read 12, the inventory's count, and not 12 - 3 = 9.
    events->onGoodsChanged->Trigger(world.inventory, Kelto::New<vask::core::EventArgs>());
    harness.Check(chipCount() == "12", "an alteration in sell mode lists the inventory's count");

    // Cancelling: the held count back and the list empty.
    Choose(harness, world, kChip, 3);
    screen->OnClickCancelSellBtnHandler(nullptr);
    // Cancelling has to bring four things in line: the screen's mode, the count in the grid, the
    // sale list and the working copy's own stack. The last is asked directly, as the grid now
    // reads from the inventory and would hide a wrong stack.
    harness.Check(!screen->isSell && chipCount() == "12" && world.working->GetSellGoodsList()->get_Count() == 0 &&
                      world.working->GetGoodsNum(int64_t{kChip}) == 12,
                  "cancelling restores the count and empties the list");

    // Closed and reopened twice: one subscription per event.
    for (int i = 0; i < 2; ++i)
    {
        // Turning the object off and on runs the disable and enable steps. If closing did not take
        // the handlers off, the first opening and these two would leave three subscriptions where
        // the check wants one.
        screen->get_gameObject()->SetActive(false);
        screen->get_gameObject()->SetActive(true);
    }
    // Lets the screen choose its tab again before the counts are read, because the panes shown for
    // that tab hold subscriptions of their own.
    harness.RunFrames(2);
    // The chip-and-soul pane, hidden again on the prop tab, hears nothing.
    harness.Check(events->onIconAdd->get_Count() == 1 && events->onCancelSell->get_Count() == 1 &&
                      events->onRemoveSellGoods->get_Count() == 1 && events->onGoodsChanged->get_Count() == 1,
                  "reopened twice, one subscription per event");
    // Finish gives the exit code the test compares with 0. It runs before the locals are
    // destroyed, so the world and the context are still there while the harness ends.
    return harness.Finish();
}

// Enabled last, like the other boxes, so that it opens on the goods selected at that moment.
PropUsedPanelController* NewUseBox()
{
    GameObject* root = NewObject("UseBox", nullptr);
    root->SetActive(false);
    auto* box = root->AddComponent<PropUsedPanelController>();
    for (auto [field, name] : {std::pair{&PropUsedPanelController::nameLabel, "Name"}, {&PropUsedPanelController::ownNumLabel, "Own"},
                               {&PropUsedPanelController::descLabel, "Use"}, {&PropUsedPanelController::numLabel, "Num"}})
        box->*field = NewLabel(name, root);
    box->iconItem = NewIcon("Icon", root);
    root->SetActive(true);
    return box;
}

// Holds one icon for targets, one line and one icon for costs. The box has to make its lists from
// these, so three shown targets prove that it copied the icon.
CompoundPanelController* NewComposeBox()
{
    GameObject* root = NewObject("ComposeBox", nullptr);
    root->SetActive(false);
    auto* box = root->AddComponent<CompoundPanelController>();
    box->nameLabel = NewLabel("Name", root);
    box->nameLabelBg = NewWith<vask::widgets::UISprite>("NameBg", root);
    box->costLabel = NewLabel("Cost", root);
    box->canCompoundIconGrid = NewWith<vask::widgets::UIGrid>("Targets", root);
    box->canCompoundIcon = NewIcon("Target", root);
    box->lineGrid = NewWith<vask::widgets::UIGrid>("Lines", root);
    box->line = NewWith<vask::widgets::UISprite>("Line", root);
    box->equipIcon = NewIcon("Made", root);
    box->compoundIconGrid = NewWith<vask::widgets::UIGrid>("Costs", root);
    box->compoundIcon = NewIcon("CostIcon", root);
    root->SetActive(true);
    return box;
}

// Counts objects that are on, since a list may keep hidden ones from an earlier drawing. A list
// not yet made counts as 0.
int32_t ShownCount(PackagePanelController::Objects* list)
{
    int32_t n = 0;
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
        n += list->get_Item(i)->get_activeSelf() ? 1 : 0;
    return n;
}

// Takes the two panes and then the use and compose boxes through their states without the screen
// around them. The context's record of closed views and the send queue grow over the whole
// scenario, so the later totals include the earlier steps.
int RunPanesAndBoxes()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    GoodsWorld world(ctx);
    using vask::zuv::basal::ViewKeys;
    PropPanelController* prop = NewPropPane(nullptr);
    ChipAndSoulPanelController* chips = NewChipPane(nullptr);
    harness.RunFrames(1);
    // Marks the pane as changed and calls Update directly, so a case is drawn at once without a
    // frame. The parameter is generic because the prop pane and the chip pane are different
    // classes.
    const auto draw = [&](auto* pane, int32_t id) {
        world.selection->SelectItemID = id;
        pane->IsChanged = true;
        pane->Update();
    };

    // The buttons' places: use and details side by side, details alone in the
    // middle; the held count green from 1 and red below.
    struct Case
    {
        // One row of expectations: the goods and the count held, which buttons show, where they
        // stand, and the colour of the count. A position is compared only when its button shows,
        // so the 0 given for a hidden button means nothing.
        int32_t id;
        int32_t held;
        bool use, details;
        float useX, detailsX;
        ZuvColor count;
    };
    // The three cases cover both buttons, details alone and use alone. The box is usable and has
    // costs, so its buttons stand at -98 and 94. The relic has costs but no Usable entry, and the
    // pill is usable without costs, so the one button of each stands at 0. The relic is held 0
    // times, which gives the red count.
    for (const Case& c : {Case{kBox, 1, true, true, -98, 94, ZuvColor::GREEN}, Case{kRelic, 0, false, true, 0, 0, ZuvColor::RED},
                          Case{kPill, 3, true, false, 0, 0, ZuvColor::GREEN}})
    {
        world.Hold(c.id, c.held);
        draw(prop, c.id);
        const std::string what = std::to_string(c.id);
        harness.Check(prop->useBtn->get_activeSelf() == c.use && prop->descBtn->get_activeSelf() == c.details, (what + ": buttons shown").c_str());
        // The height is compared in each case, even for the pill, whose details button is hidden:
        // hiding it must not leave it at another height.
        harness.Check((!c.use || XOf(prop->useBtn) == c.useX) && (!c.details || XOf(prop->descBtn) == c.detailsX) &&
                          prop->descBtn->get_transform()->get_localPosition().y == PropPanelController::kButtonsY,
                      (what + ": buttons placed").c_str());
        // Searches for the coloured number as a piece of the line, so the words around it can
        // change without breaking the check.
        harness.Check(TextOf(prop->numLabel).find(Colored(std::to_string(c.held), c.count)) != std::string::npos,
                      (what + ": held count coloured").c_str());
    }

    // A soul stone composes nowhere here; a chip short of its need is red.
    world.Hold(kSoul, 2);
    draw(chips, kSoul);
    // The stone's row names made as its composition, and still the pane hides the button. With
    // that button gone the details button moves to the middle, x 0.
    harness.Check(!chips->compoundBtn->get_activeSelf() && XOf(chips->descBtn) == 0, "a soul stone shows no compose button");
    world.Hold(kChip, 4);
    draw(chips, kChip);
    const std::string cost = TextOf(chips->costChipLabel);
    // The count and the need are coloured separately: 4 is below 10 and turns red while the 10
    // stays white. The compose button shows although the chips do not suffice, and details stands
    // to its right.
    harness.Check(cost.find(Colored("4", ZuvColor::RED)) != std::string::npos &&
                      cost.find(Colored("10", ZuvColor::WHITE)) != std::string::npos && chips->compoundBtn->get_activeSelf() &&
                      XOf(chips->descBtn) == PropPanelController::kRightX,
                  "4 of 10 chips: the count red, the need white");
    world.Hold(kChip, 10);
    // Unlike draw above, nothing here marks the pane as changed. The new count appears only if the
    // pane hears the event and redraws in the following frame.
    PackageEvents::get_INS()->onGoodsChanged->Trigger(world.inventory, Kelto::New<vask::core::EventArgs>());
    harness.RunFrames(1);
    harness.Check(TextOf(chips->costChipLabel).find(Colored("10", ZuvColor::GREEN)) != std::string::npos,
                  "a composition's alteration redraws the pane: 10 held in green");

    // The use box: 1 of 7, add stops at 7, subtract at 0, max jumps to 7.
    world.Hold(kPill, 7);
    world.selection->SelectItemID = kPill;
    // The pill was held 3 times in the cases above and has been set to 7, so the box must read the
    // count when it opens.
    PropUsedPanelController* use = NewUseBox();
    harness.RunFrames(1);
    harness.Check(TextOf(use->numLabel) == "1" + std::string(L::kPackageCountSeparator) + "7", "the use box opens at 1 of 7");
    // Nine clicks from 1 would reach 10, past the 7 held, so the limit is met on the way and must
    // hold for the remaining clicks.
    for (int i = 0; i < 9; ++i)
        use->OnClickAddBtnHandler(nullptr);
    harness.Check(use->selectNum == 7, "add stops at the held count");
    // Nine clicks down from 7 would give -2. This box allows 0, whereas the batch-sell box stops
    // at 1.
    for (int i = 0; i < 9; ++i)
        use->OnClickSubBtnHandler(nullptr);
    harness.Check(use->selectNum == 0, "subtract stops at 0");
    // Maximum gives 7 and two subtractions leave 5, a number the earlier steps did not end on, so
    // the request shows that the current count is sent.
    use->OnClickMaxBtnHandler(nullptr);
    use->OnClickSubBtnHandler(nullptr);
    use->OnClickSubBtnHandler(nullptr);
    use->OnClickSureBtnHandler(nullptr);
    const std::vector<FeatureTestContext::Sent> sent = ctx.Requests();
    // No step before this one sends a request, so a size of 1 means that confirming sent exactly
    // one. The parameters must also come in this order: goods, count, action.
    harness.Check(sent.size() == 1 && sent[0].handlerID == vask::zuv::server::PackagesService::OPERATION_ID_UseGoods &&
                      sent[0].params == std::vector<int64_t>{kPill, 5, PropUsedPanelController::kUseActionID},
                  "using 5 of 7 sends the widened id, 5 and the use action");
    int used = 0;
    PackageEvents::get_INS()->onUsedGoodsSuccess->Add(
        PackageEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](auto*) { ++used; }));
    // The view is opened first so that the box has something to close and the context records the
    // key.
    ctx.views->OpenView(Kelto::Str(ViewKeys::PROP_UESD_VIEW), nullptr);
    // The failed reply comes first on purpose of the order: were the successful one sent before
    // it, the view would already be closed and this check could not tell the two apart.
    use->UsedSuccessCallback(Answer(305));
    harness.Check(ctx.closed.empty() && used == 0, "a failed use leaves the box open");
    use->UsedSuccessCallback(Answer(100));
    harness.Check(ctx.closed == std::vector<std::string>{ViewKeys::PROP_UESD_VIEW} && used == 1,
                  "a use closes the box and raises the success event");
    // Kept by the view manager and opened for the box goods: that goods, at 1.
    world.selection->SelectItemID = kBox;
    // The same controller is turned off and on, so anything it kept from the pill would show. The
    // box goods is held once since the first pane case, hence the expected own count of 1.
    use->get_gameObject()->SetActive(false);
    use->get_gameObject()->SetActive(true);
    harness.RunFrames(1);
    harness.Check(use->usedItemID == kBox && use->selectNum == 1 && use->ownNum == 1, "reopened, it shows the goods selected now");

    // The compose box of a chip of three targets: three icons at 0.7, two
    // lines, the first target's name 15 wider on its background.
    world.Hold(kChip, 10);
    world.selection->SelectItemID = kChip;
    // The chip is selected and held ten times before the box is made, since the box reads its
    // targets and their cost when it opens.
    CompoundPanelController* compose = NewComposeBox();
    harness.RunFrames(1);
    // Three targets need one line between each neighbouring pair, 3 - 1 = 2. The scale is compared
    // exactly, which works for a float that is set and read back without any arithmetic.
    harness.Check(ShownCount(compose->canCompoundIconList) == 3 && ShownCount(compose->lineGridList) == 2 &&
                      compose->canCompoundIconList->get_Item(0)->GetComponent<PackageIconController>()->bg->get_transform()->get_localScale().x ==
                          0.7f,
                  "three targets at 0.7 joined by two lines");
    // The background is measured against the width of the label as drawn, so the check does not
    // depend on the font.
    harness.Check(compose->CompoundGoodsID == kMade && compose->nameLabelBgUIS->get_width() ==
                                                          compose->nameLabelUIL->get_width() + CompoundPanelController::kNameBgPadding,
                  "the first target and its name's background");
    compose->OnClickCompoundBtnHandler(nullptr);
    std::vector<Kelto::Handle<ZuvRequest>> orders = Sent(ctx, vask::zuv::server::PackagesService::OPERATION_ID_Composite);
    // With any number of requests other than one the list stays null, and the check below fails in
    // order instead of reading a missing element.
    auto* list = orders.size() == 1 ? Kelto::ObjectCast<dto::GoodsCompositeOrderListDTO>(orders[0]->get_ParamList()->get_Item(0)) : nullptr;
    // The order carries the id of the target and a number of 1, not the chip or the ten pieces it
    // costs.
    harness.Check(list != nullptr && list->get_goodsList()->get_Count() == 1 && list->get_goodsList()->get_Item(0)->get_goodsID() == kMade &&
                      list->get_goodsList()->get_Item(0)->get_compositeNumber() == 1,
                  "one order of the first target");
    std::vector<float> tips;
    // The listener keeps the duration of each tip, so the vector records both how many tips came
    // and how long each was to show.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>::Handler::FromLambda([&](auto* info) { tips.push_back(info->Args->get_Time()); }));
    // 25 held: 15 left of the 10 needed, the box stays, the cost green.
    ctx.views->OpenView(Kelto::Str(ViewKeys::COMPOUND_VIEW), nullptr);
    // The count is set before the reply is handed over, because the callback decides from the held
    // count whether another composition is covered.
    world.Hold(kChip, 15);
    compose->CompositeSuccessCallBack(Answer(100));
    PackageIconController* first = compose->compoundIconList->get_Item(0)->GetComponent<PackageIconController>();
    // The one closed view is the use box from before, so the size of 1 says that the compose box
    // did not close. The label reads 15 against 10, and the colour is taken from the label itself
    // because this count is not coloured by markup.
    harness.Check(ctx.closed.size() == 1 && tips == std::vector<float>{1.5f} &&
                      TextOf(first->numLabel) == "15" + std::string(L::kPackageCountSeparator) + "10" &&
                      first->numLabel->GetComponent<vask::widgets::UILabel>()->get_color().g ==
                          vask::zuv::basal::domain::ZuvColors::GetColor(ZuvColor::GREEN).g,
                  "still covered: the box stays open with 15 of 10 in green");
    // Exactly 10 used up: the box closes after the tip.
    world.Hold(kChip, 0);
    // With 0 held the 10 needed are no longer covered, so the same reply now ends with the box
    // closed.
    compose->CompositeSuccessCallBack(Answer(100));
    // The totals include the earlier steps: two closed views are the use box and this one, two
    // tips are one for each successful composition.
    harness.Check(ctx.closed.size() == 2 && ctx.closed.back() == ViewKeys::COMPOUND_VIEW && tips.size() == 2,
                  "used up: the box closes after the tip");
    // A first target that is no goods row: the row shows, nothing is sent.
    world.Hold(kPill, 1);
    world.selection->SelectItemID = kPill;
    // The box stays enabled, so its change of goods is forced by the mark and a direct Update, as
    // draw does for the panes.
    compose->IsChanged = true;
    compose->Update();
    compose->OnClickCompoundBtnHandler(nullptr);
    // The pill's row names no composition, so the target id is 0 and the click must stop there.
    // The single request counted is the order sent for made above, which is still in the queue.
    harness.Check(compose->CompoundGoodsID == 0 && Sent(ctx, vask::zuv::server::PackagesService::OPERATION_ID_Composite).size() == 1,
                  "no goods target: nothing sent");
    return harness.Finish();
}

// Tests the counting box alone first, then the sale pane with entries put in by Choose, then the
// request and its replies. The pane is made without the screen, so what it shows comes from the
// shared working copy and the events.
int RunSale()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Start(options);
    FeatureTestContext ctx;
    GoodsWorld world(ctx);
    world.Hold(kPill, 25);
    world.selection->SelectItemID = kPill;
    BatchSellPanelController* box = NewBatchBox();
    harness.RunFrames(1);
    // The lower number is the current choice as well: minNum is what the buttons change and maxNum
    // is the count held.
    harness.Check(box->minNum == 1 && box->maxNum == 25, "the box opens at 1 of 25");
    using Step = void (BatchSellPanelController::*)(GameObject*);
    // Member pointers let the loop below run the buttons as a plain sequence and note the count
    // after each one.
    const Step addTen = &BatchSellPanelController::OnClickAddTenBtnhandler, subTen = &BatchSellPanelController::OnClickSubTenBtnHandler,
               sub = &BatchSellPanelController::OnClickSubBtnHandler, max = &BatchSellPanelController::OnClickMaxBtnHandler;
    std::vector<int32_t> counts;
    for (Step step : {addTen, addTen, addTen, subTen, subTen, subTen, sub, max})
    {
        (box->*step)(nullptr);
        counts.push_back(box->minNum);
    }
    // From 1 the count goes to 11 and 21, and 31 is cut to 25. Back down come 15 and 5, and -5 is
    // raised to 1. A single subtraction leaves 1, and maximum gives 25.
    harness.Check(counts == std::vector<int32_t>{11, 21, 25, 15, 5, 1, 1, 25}, "the steps of 25");
    world.Hold(kPill, 8);
    // Calls the enabling step directly to have the box read the new count of 8 and start at 1
    // again. Adding ten would give 11, which is cut to 8.
    box->OnEnable();
    harness.RunFrames(1);
    box->OnClickAddTenBtnhandler(nullptr);
    harness.Check(box->minNum == 8, "with 8, +10 from 1 gives 8");

    // 3 then 4 of the pill: one entry of 7; 2 boxes: 3 x 50 + ... in total.
    world.Hold(kPill, 25);
    world.Hold(kBox, 5);
    // The pane is made before anything is chosen, so it is already listening when the entries
    // arrive.
    PackageSellPanelController* pane = NewSalePane(nullptr);
    harness.RunFrames(1);
    Choose(harness, world, kPill, 3);
    Choose(harness, world, kPill, 4);
    // The count of the list is the number of different goods and Number is the pieces of one.
    // Choosing the same goods again must raise the second and leave the first at 1.
    harness.Check(world.working->GetSellGoodsList()->get_Count() == 1 && world.working->GetGoods(kPill)->Number == 7,
                  "3 then 4 of one goods: one entry of 7");
    // Empties the list of the 7 pills, which would otherwise add to the total checked next.
    world.working->RemoveAllGoods();
    Choose(harness, world, kPill, 3);
    Choose(harness, world, kBox, 2);
    // The total is 3 x 50 = 150 plus 2 x 120 = 240. The 2 in the other label counts the kinds of
    // goods chosen, not the five pieces.
    harness.Check(TextOf(pane->totalPriceLabel) == "390" &&
                      TextOf(pane->selectDescLabel).find(Colored("2", ZuvColor::WHITE)) != std::string::npos,
                  "3 x 50 and 2 x 120: 390 for 2 goods");

    // One bulk sale, the heavier box first; after its success the list is
    // empty, the total 0 and the list back at its start.
    pane->OnClickSellBtnHandler(nullptr);
    std::vector<Kelto::Handle<ZuvRequest>> sales = Sent(ctx, vask::zuv::server::PackagesService::OPERATION_ID_BulkSaleGoods);
    // As with the compose order, null stands for any number of requests other than one.
    auto* list = sales.size() == 1 ? Kelto::ObjectCast<dto::GoodsSaleOrderListDTO>(sales[0]->get_ParamList()->get_Item(0)) : nullptr;
    // The pill was chosen first but weighs 10 against the box's 20, so this order comes from the
    // sorting and not from the order of choosing.
    harness.Check(list != nullptr && list->get_saleOrderList()->get_Count() == 2 &&
                      list->get_saleOrderList()->get_Item(0)->get_goodsID() == kBox &&
                      list->get_saleOrderList()->get_Item(0)->get_saleNumber() == 2 &&
                      list->get_saleOrderList()->get_Item(1)->get_goodsID() == kPill &&
                      list->get_saleOrderList()->get_Item(1)->get_saleNumber() == 3,
                  "the sale lists the entries largest weight first");
    // Moves the list away from its start; without this the later check for y 0 would pass even if
    // the pane never moved it back.
    pane->scrollView->get_transform()->set_localPosition(LudraEngine::Vector3(0, 80, 0));
    // The failed reply is tried while the list is full, so keeping both entries can be seen. The
    // successful reply then has the same two entries to clear.
    pane->BulkSaleGoodsSuccessCallback(Answer(305));
    harness.Check(world.working->GetSellGoodsList()->get_Count() == 2, "a failed sale keeps the list");
    pane->BulkSaleGoodsSuccessCallback(Answer(100));
    harness.Check(world.working->GetSellGoodsList()->get_Count() == 0 && TextOf(pane->totalPriceLabel) == "0" &&
                      pane->scrollView->get_transform()->get_localPosition().y == 0,
                  "after the sale: empty, 0, back at the start");
    return harness.Finish();
}
// The inventory screen from the bundle the running game loads
// (package-bundles.txt), on the interface root as the game lays it out,
// drawn on Mesa a few frames after opening on the prop tab.
int RunPropTabGolden()
{
    // Graphics and the text shader are switched on because this scenario compares a picture, where
    // the ones above read only objects and texts.
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // Prepares first and launches over the bundles in a second step. If that does not succeed
    // there is nothing to load from, so the scenario ends with the harness's result.
    if (!vask::zuv::testing::LaunchOver(harness, "package-bundles.txt", L::kPackagePanelBundle))
        return harness.Finish();
    // Sets up the domains by hand in the same order as GoodsWorld, without the views and the
    // request context, as nothing is clicked here.
    vask::zuv::testing::DomainTestHost host;
    host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    host.AddTable("Goods", kRows);
    harness.Check(vask::zuv::basal::domain::DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods")) != nullptr,
                  "the goods rows load");
    auto* inventory = host.Register(Kelto::New<GoodsOwner>());
    auto* working = host.Register(Kelto::New<SellGoodsOwner>());
    auto* selection = host.Register(Kelto::New<PackagesGoods>());
    // The chips are held but must not appear, since the prop tab is the one that opens.
    for (auto [id, number] : {std::pair{kPill, 7}, {kBox, 2}, {kRelic, 1}, {kChip, 10}})
        for (GoodsOwner* owner : {inventory, static_cast<GoodsOwner*>(working)})
        {
            auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
            alteration->set_itemID(id);
            alteration->set_current(number);
            owner->updateGoods(alteration);
        }
    // The icon pictures are installed before the screen is loaded, so the icons can ask for them
    // as they are first drawn.
    vask::zuv::Zuv::IconManager = Kelto::New<vask::zuv::testing::IconPictures>();
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    GameObject* screen = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kPackagePanelBundle),
                                               L::kPackagePanelBundle);
    if (screen == nullptr)
        return harness.Finish();
    // The screen hangs below the interface root, which gives it the layout that the picture
    // depends on.
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(screen, ui.root);
    harness.RunFrames(4);
    auto* controller = screen->GetComponent<PackagePanelController>();
    // The same list is expected as from the screen built in code, which shows that the prefab's
    // parts are wired to the right fields.
    harness.Check(Listed(controller) == std::vector<std::pair<int32_t, std::string>>{{kBox, "2"}, {kPill, "7"}} &&
                      selection->SelectItemID == kBox && controller->propPanel->get_activeSelf(),
                  "the prop tab lists the box and the pill, the box selected in the prop pane");
    // The grid's scroll view clips to its rows and moves the screen's scroll
    // bar, which a tab change sets back to the top; the counts in the
    // clipped grid draw in their colour (the text shader's clipped variant).
    GameObject* scroll = controller->goodsGrid->get_transform()->get_parent()->get_gameObject();
    auto* view = scroll->GetComponent<vask::widgets::UIScrollView>();
    // The scroll bar is optional for the screen, so a missing one gives null here and fails the
    // check below without reading through it.
    auto* bar = controller->goodsScrollBar != nullptr
                    ? controller->goodsScrollBar->GetComponent<vask::widgets::UIScrollBar>()
                    : nullptr;
    // Takes the count label of the first icon in the grid. Its draw call exists only after frames
    // have been drawn, so this has to stay behind RunFrames.
    auto* count = controller->itemList->get_Item(0)
                      ->GetComponent<PackageIconController>()
                      ->numLabel->GetComponent<vask::widgets::UILabel>();
    auto* batch = count != nullptr ? count->drawCall.Get() : nullptr;
    // Each pointer is tested before it is used, and the order of the conditions matters for that.
    // Comparing the view's own bar with the screen's rules out two separate bars.
    harness.Check(
        bar != nullptr && view != nullptr && view->verticalScrollBar.Get() == bar &&
            scroll->GetComponent<vask::widgets::UIPanel>()->get_hasClipping() && batch != nullptr &&
            batch->get_dynamicMaterial()->get_shader()->get_name()->ToUTF8() == "Ludra/Sample Text 1",
        "the clipped grid's scroll view moves the screen's scroll bar, its counts drawn by the clipped text shader");
    // The picture is compared last, so a difference in the list or the clipping is reported by its
    // own check as well.
    harness.MatchesGolden("inventory-prop-tab");
    // The icon manager and the event source are statics and are cleared before the harness
    // finishes, as no GoodsWorld does it in this scenario.
    vask::zuv::Zuv::IconManager = nullptr;
    PackageEvents::INS = nullptr;
    return harness.Finish();
}

// The details view from the bundle: a gem made of two materials that three
// fighters use (two at PURPLE, one at PURPLE_2), an ore two levels drop and
// a treasure box gives, a dust of five materials.
constexpr const char* kDetailsRows = R"({"ModelList":[
{"ItemID":1037000301,"Alias":"gem","Name":"Gem","GoodsType":"PROP","Quality":"BLUE","CanSold":"true","CompositeCostList":["m1","m2"],"CompositeCostNums":[2,3],"FighterAliasList":["gen_b","gen_a","gen_c"],"FighterQualityList":["PURPLE_2","PURPLE","PURPLE"]},
{"ItemID":1037000302,"Alias":"ore","Name":"Ore","GoodsType":"PROP","Quality":"WHITE","CanSold":"true","OutputCampaignID":[1004000301,1004000302],"GainWayList":[{"TypeName":"TREASURE_BOX","Param":""}]},
{"ItemID":1037000303,"Alias":"dust","Name":"Dust","GoodsType":"PROP","Quality":"WHITE","CanSold":"true","CompositeCostList":["m1","m2","m3","m4","m5"],"CompositeCostNums":[1,1,1,1,1]},
{"ItemID":1037000311,"Alias":"m1","Name":"M1","GoodsType":"PROP","Quality":"WHITE"},
{"ItemID":1037000312,"Alias":"m2","Name":"M2","GoodsType":"PROP","Quality":"WHITE"},
{"ItemID":1037000313,"Alias":"m3","Name":"M3","GoodsType":"PROP","Quality":"WHITE"},
{"ItemID":1037000314,"Alias":"m4","Name":"M4","GoodsType":"PROP","Quality":"WHITE"},
{"ItemID":1037000315,"Alias":"m5","Name":"M5","GoodsType":"PROP","Quality":"WHITE"}
]})";

// Sections that are turned off are left out, since the view may keep them in its list after
// showing other goods. The order is that of the list, which the checks take as the order from top
// to bottom.
Kelto::TracedVector<DetailsItemController*> ShownSections(DetailsPanelController* view)
{
    Kelto::TracedVector<DetailsItemController*> shown;
    for (int32_t i = 0; i < view->detailsItemList->get_Count(); ++i)
        if (GameObject* section = view->detailsItemList->get_Item(i); section->get_activeSelf())
            shown.push_back(section->GetComponent<DetailsItemController>());
    return shown;
}

// Works like ShownSections one level lower, on the cells of one section. The result has to be
// fetched again after the view is redrawn.
Kelto::TracedVector<DetailsIconItemController*> ShownCells(DetailsItemController* section)
{
    Kelto::TracedVector<DetailsIconItemController*> shown;
    for (int32_t i = 0; i < section->itemList->get_Count(); ++i)
        if (GameObject* cell = section->itemList->get_Item(i); cell->get_activeSelf())
            shown.push_back(cell->GetComponent<DetailsIconItemController>());
    return shown;
}

// Asks for the widget base class, so it serves a sprite as well as a label. The object must have a
// widget.
int32_t HeightOf(GameObject* go)
{
    return go->GetComponent<vask::widgets::UIWidget>()->get_height();
}

// Loads the details view once and shows three goods in it one after another, so the second and
// third also test that nothing remains from the goods before.
int RunDetails()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    options.graphics = ScreenGraphics::Gles3;
    options.textShader = true;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "package-bundles.txt", L::kPackagePanelBundle))
        return harness.Finish();
    FeatureTestContext ctx;
    // Loads run on the game's fibers, not the test's view steps.
    vask::zuv::basal::AssetHost::runFiber = vask::zuv::basal::AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return vask::zuv::Zuv::RunFiber(steps); });
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    ctx.host.AddTable("Details", kDetailsRows);
    // The names begin with different letters so that the order can be read from two characters.
    // The ids run in the order Ada, Bo, Cy, which differs from the order expected below.
    ctx.host.AddTable("Generals", R"({"ModelList":[{"ItemID":1013000001,"Alias":"gen_a","Name":"Ada","Quality":"WHITE"},)"
                                  R"({"ItemID":1013000002,"Alias":"gen_b","Name":"Bo","Quality":"WHITE"},)"
                                  R"({"ItemID":1013000003,"Alias":"gen_c","Name":"Cy","Quality":"WHITE"}]})");
    // Two levels for the ore to come from. The campaign owner registered below is given no
    // progress, and the scenario expects them to count as closed.
    ctx.host.AddTable("Levels", R"({"ModelList":[{"ID":1004000301,"Alias":"l1","Chapter":1,"Section":1,"CampaignType":"NORMAL","LevelsType":"NORMAL","LimitLevel":1,"BoxStarNumList":[5,10,15]},)"
                                R"({"ID":1004000302,"Alias":"l2","Chapter":1,"Section":2,"CampaignType":"NORMAL","LevelsType":"NORMAL","LimitLevel":1,"BoxStarNumList":[5,10,15]}]})");
    using vask::zuv::basal::domain::DomainUtil;
    // Three kinds of rows come from three tables. The materials and fighters of the gem are named
    // by alias, so all of them must be loaded before the view opens.
    harness.Check(DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Details")) != nullptr &&
                      DomainUtil::AddItemModelsByText<vask::zuv::fighter::GeneralModel>(Kelto::Str("Generals")) != nullptr &&
                      DomainUtil::AddItemModelsByText<vask::zuv::campaign::ZuvCampaignLevelsModel>(Kelto::Str("Levels")) != nullptr,
                  "the rows load");
    ctx.host.Register(Kelto::New<GoodsOwner>());
    ctx.host.Register(Kelto::New<SellGoodsOwner>());
    auto* selection = ctx.host.Register(Kelto::New<PackagesGoods>());
    ctx.host.Register(Kelto::New<vask::zuv::campaign::CampaignOwner>());
    std::vector<std::string> tips;
    using TipEvent = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    // The handler is kept in a variable because the same object is needed to remove it at the end.
    // Text and duration are joined in one string, and a time of 1.5 is written as 1.500000.
    Kelto::Handle<TipEvent::Handler> onTip(TipEvent::Handler::FromLambda([&tips](TipEvent::Info* info) {
        tips.push_back(info->Args->get_Tip()->ToUTF8() + " " + std::to_string(info->Args->get_Time()));
    }));
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Add(onTip.Get());
    const vask::zuv::testing::InterfaceRoot ui = vask::zuv::testing::NewInterfaceRoot();
    // The selection is made before the prefab is loaded, so the view opens directly on the gem.
    selection->SelectItemID = 1037000301;
    GameObject* root = assettest::LoadPrefab(harness, vask::zuv::Zuv::get_AS(), Kelto::Str(L::kPackagePanelBundle),
                                             L::kPackageDetailsPrefab);
    if (root == nullptr)
        return harness.Finish();
    vask::zuv::basal::ZuvLudraUtil::AddChildAndReset(root, ui.root);
    auto* view = root->GetComponent<DetailsPanelController>();
    harness.RunFrames(3);

    // Costs and fighters only: the materials, then the fighters, the second
    // section its predecessor's height + 20 lower.
    Kelto::TracedVector<DetailsItemController*> sections = ShownSections(view);
    // The gem has costs and fighters but no levels or other ways to gain it, so a third section
    // would be one that should have stayed hidden.
    harness.Check(sections.size() == 2 && sections[0]->DetailsType == DetailsType::COMPOUND_MATERIAL &&
                      sections[1]->DetailsType == DetailsType::FIGHTER_EQUIP,
                  "COMPOUND_MATERIAL then FIGHTER_EQUIP");
    if (sections.size() == 2)
    {
        // The positions are read only when there are two sections, because the indexes below would
        // otherwise go past the end.
        const float y0 = sections[0]->get_transform()->get_localPosition().y;
        const float y1 = sections[1]->get_transform()->get_localPosition().y;
        // Downwards is negative here, so the height and the gap of 20 are subtracted from the
        // first section's place.
        harness.Check(y1 == y0 - static_cast<float>(sections[0]->get_Height() + 20), "the next section its height + 20 lower");
        Kelto::TracedVector<DetailsIconItemController*> fighters = ShownCells(sections[1]);
        std::string order;
        // The name stands after the colour markup, so the two characters following the first
        // bracket are taken. A text without a bracket is read from its start, as adding 1 to the
        // not-found value wraps to 0.
        for (DetailsIconItemController* cell : fighters)
            order += TextOf(cell->nameLabel).substr(TextOf(cell->nameLabel).find(']') + 1, 2) + ",";
        // The row lists Bo first, and he comes last here: the two at PURPLE stand before the one
        // at PURPLE_2. The text found is also the message, so a failure shows the actual order.
        harness.Check(order == "Ad,Cy,Bo,", order.c_str());
        if (fighters.size() == 3)
        {
            // The indexes follow from the order just checked: cell 0 is Ada at PURPLE and cell 2
            // is Bo at PURPLE_2.
            auto* purple = fighters[0]->fighterIcon->GetComponent<DetailsFighterIconController>();
            auto* graded = fighters[2]->fighterIcon->GetComponent<DetailsFighterIconController>();
            const auto spriteOf = [](GameObject* go) { return go->GetComponent<vask::widgets::UISprite>()->get_spriteName()->ToUTF8(); };
            // Both grades share one background, and the difference is carried by the extra mark
            // alone. So the mark is checked for its picture as well as for being shown.
            harness.Check(spriteOf(graded->bg) == std::string(L::kPackageDetailsFighterPrefix) + "purple" &&
                              graded->qualityIcon->get_activeSelf() &&
                              spriteOf(graded->qualityIcon) == std::string(L::kPackageDetailsFighterPrefix) + "purple_2",
                          "PURPLE_2: the purple background with the grade mark");
            harness.Check(spriteOf(purple->bg) == std::string(L::kPackageDetailsFighterPrefix) + "purple" &&
                              !purple->qualityIcon->get_activeSelf(),
                          "PURPLE: no grade mark");
        }
    }

    // Two levels and a gain way: one OUTPUT section of three touchable cells
    // in two rows; a level not open tips for 1.5 s and the view stays.
    selection->SelectItemID = 1037000302;
    // Changing the selection alone does not redraw an open view; it needs this mark and a frame to
    // act on it.
    view->IsChanged = true;
    harness.RunFrames(2);
    sections = ShownSections(view);
    harness.Check(sections.size() == 1 && sections[0]->DetailsType == DetailsType::OUTPUT, "one OUTPUT section");
    if (sections.size() == 1)
    {
        Kelto::TracedVector<DetailsIconItemController*> cells = ShownCells(sections[0]);
        // Starts from the number of cells, so a wrong number keeps the check below from reading
        // cells 0 and 2.
        bool touchable = cells.size() == 3;
        for (DetailsIconItemController* cell : cells)
            touchable = touchable && cell->GetComponent<LudraEngine::BoxCollider>()->get_enabled();
        harness.Check(touchable && cells[0]->campaignIcon->get_activeSelf() && cells[2]->gainWayIcon->get_activeSelf(),
                      "three touchable cells: two levels and the way");
        // Two cells fit in a row, so three cells take two rows: twice the height of a cell plus 10
        // for the background.
        harness.Check(HeightOf(sections[0]->bg) == cells[0]->get_Height() * 2 + 10, "two rows");
        // Calls the handler with the cell's object, as a tap would, since the scenario sends no
        // touch input.
        sections[0]->OnClickCampaignHandler(cells[0]->get_gameObject());
        // Comparing the whole list shows that there was exactly one tip and that the gem's drawing
        // caused none. An empty record of closed views means the player stays where they were.
        harness.Check(tips == std::vector<std::string>{std::string(L::kPackageDetailsLevelClosedTip) + " 1.500000"} &&
                          ctx.closed.empty(),
                      "a closed level tips 1.5 s, the view stays");
    }

    // Five materials make three rows.
    selection->SelectItemID = 1037000303;
    view->IsChanged = true;
    harness.RunFrames(2);
    sections = ShownSections(view);
    // With two cells to a row, five cells need three rows, the last half filled. The number of
    // sections is tested first, so the index is used only when there is one.
    harness.Check(sections.size() == 1 && ShownCells(sections[0]).size() == 5 &&
                      HeightOf(sections[0]->bg) == ShownCells(sections[0])[0]->get_Height() * 3 + 10,
                  "five cells: three cell heights + 10");
    // Takes the listener off before the vector it writes to goes out of scope.
    vask::zuv::MainEvents::get_INS()->onRequestTipBoxOpen->Remove(onTip.Get());
    PackageEvents::INS = nullptr;
    return harness.Finish();
}

// The inventory's own atlas from its bundle: loaded once, kept hidden, and
// a sprite dressed from it names a picture the atlas has.
int RunIconAtlas()
{
    // No graphics are asked for: the scenario examines which atlas and sprite name are set and
    // draws no picture.
    ScreenHarnessOptions options;
    options.classes = &DeclareBundleClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    if (!vask::zuv::testing::LaunchOver(harness, "package-bundles.txt", L::kPackageIconBundle))
        return harness.Finish();
    // The loaded atlas goes under the interface's default container.
    static Kelto::Handle<GameObject> container(NewObject("UIPanel", nullptr));
    // The container is static, so the function captures nothing and can return the same object
    // each time the host asks. The source is in place before the atlas is loaded, because the
    // loaded object is put under it.
    vask::zuv::basal::ViewHost::uiPanel =
        vask::zuv::basal::ViewHost::ObjectSource::FromLambda([]() { return container.Get(); });
    using vask::zuv::packageicons::PackageIconManager;
    PackageIconManager* icons = PackageIconManager::Create();
    icons->LoadAtlas();
    // Loading takes several frames, so the harness runs until the atlas is there or the limit is
    // reached. Reading the atlas directly after LoadAtlas would be too early.
    harness.RunUntil([icons] { return icons->atlas != nullptr; }, "the atlas loads", 600);
    // The steps below read through the atlas, so they are left out when it has not arrived.
    if (icons->atlas == nullptr)
        return harness.Finish();
    GameObject* loaded = icons->atlas->get_gameObject();
    harness.Check(!loaded->get_activeSelf(), "the atlas's object is kept hidden");
    GameObject* icon = NewWith<vask::widgets::UISprite>("Icon", nullptr);
    // No goods table is loaded in this scenario, so the icon is dressed from the id alone.
    icons->GetIcon(icon, 1037000050);
    auto* sprite = icon->GetComponent<vask::widgets::UISprite>();
    // Two things must hold: the sprite uses the very atlas that was loaded, and the name it was
    // given is found there. A wrong name would still leave the atlas set.
    harness.Check(sprite->get_atlas() == icons->atlas.Get() &&
                      icons->atlas->GetSprite(sprite->get_spriteName()) != nullptr,
                  "the pill's picture is in the atlas");
    // Resting takes the atlas off the sprite, so an icon used again starts without the earlier
    // picture.
    icons->RestIcon(icon);
    harness.Check(sprite->get_atlas() == nullptr, "a rested icon has no atlas");
    // The manager and the container source are statics and are cleared before the harness
    // finishes.
    PackageIconManager::ins = nullptr;
    vask::zuv::basal::ViewHost::uiPanel = nullptr;
    return harness.Finish();
}
}  // namespace package_screens_tests

using namespace package_screens_tests;

// The scenario runs in a child process and its return value becomes that process's exit code, so a
// failed check arrives here as a code other than 0.
TEST(PackageScreens, TheInventoryScreenListsTabsPanesAndTheSellMode)
{
    // In this style the child starts the test program anew instead of going on from a copy of the
    // parent, so threads and statics of the parent do not reach into the scenario.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunInventoryScreen()), ::testing::ExitedWithCode(0), "");
}

TEST(PackageScreens, ThePanesPlaceTheirButtonsAndTheBoxesUseAndComposeOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPanesAndBoxes()), ::testing::ExitedWithCode(0), "");
}

TEST(PackageScreens, TheBatchSellBoxStepsWithinTheCountAndThePaneSellsTheList)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSale()), ::testing::ExitedWithCode(0), "");
}

// The golden picture belongs to this scenario alone, so a change in drawing fails here while the
// tests of behaviour above can still pass.
TEST(PackageScreens, TheInventoryScreenFromItsBundleDrawsThePropTabAsTheGoldenShows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPropTabGolden()), ::testing::ExitedWithCode(0), "");
}

TEST(PackageScreens, TheDetailsViewStacksItsSectionsAndOnlyItsWaysTakeTaps)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunDetails()), ::testing::ExitedWithCode(0), "");
}

TEST(PackageScreens, TheInventorysIconAtlasLoadsFromItsBundleAndDressesASprite)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunIconAtlas()), ::testing::ExitedWithCode(0), "");
}
