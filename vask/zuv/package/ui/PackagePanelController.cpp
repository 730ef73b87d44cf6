/*
 * Drives the package screen: five tabs, a list of goods icons, the detail pane of the chosen
 * goods, and a sell mode over the same list. FollowTabs polls the toggles and calls a tab's
 * handler when its toggle has changed; the handler sets the goods types to show and rebuilds the
 * list from the inventory or, while selling, from the sale list. Outside sell mode a non-empty
 * rebuild ends by selecting the first goods, which opens its pane. The selected id lives in a
 * shared selection object, so other views see it too.
 */
#include "vask/zuv/package/ui/PackagePanelController.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UISlider.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/PackagesGoods.h"
#include "vask/zuv/package/icon/PackageIconController.h"
#include "vask/zuv/package/ui/GoodsPanes.h"
#include "vask/zuv/package/ui/PackageScreenParts.h"
#include "vask/zuv/package/ui/PackageSell.h"

namespace vask::zuv::package
{
namespace
{
using basal::ViewKeys;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::PlaySound;
using common::SetOnClick;
using common::SetShown;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using screenparts::ComponentOf;
using screenparts::IconOf;

// The arrays in TabToggles, TabOn and FollowTabs must all list the tabs in the same order (prop,
// equip, chip, soul, ware), since an index found in one is used in another and is also the bit
// number in tabsOn.
constexpr int32_t kTabs = 5;

// Gives null for a missing tab or a tab without a label; PlaceLabel accepts that, so callers need
// no check.
GameObject* LabelOf(GameObject* tab)
{
    auto* label = tab != nullptr ? tab->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
    return label != nullptr ? label->get_gameObject() : nullptr;
}

void PlaceLabel(GameObject* label, float x, LudraEngine::Color color)
{
    if (label == nullptr)
        return;
    if (auto* text = label->GetComponent<vask::widgets::UILabel>())
        text->set_color(color);
    // Only x moves between the on and off positions; y and z are carried over from the present
    // position.
    const LudraEngine::Vector3 at = label->get_transform()->get_localPosition();
    label->get_transform()->set_localPosition(LudraEngine::Vector3(x, at.y, at.z));
}

basal::ViewManager* Views()
{
    return Kelto::NotNull(Zuv::get_ViewManager());
}
}  // namespace

int32_t PackagePanelController::get_SelectItemID()
{
    return screenparts::Selection()->SelectItemID;
}

// Writes the selection that the use and compose boxes read when they draw, so it has to be set
// before such a view is opened.
void PackagePanelController::set_SelectItemID(int32_t value)
{
    screenparts::Selection()->SelectItemID = value;
}

// Looks the components up once. Any of them may be missing, so each use elsewhere tests for null.
void PackagePanelController::Start()
{
    propController = ComponentOf<PropPanelController>(propPanel);
    equipController = ComponentOf<EquipPanelController>(equipPanel);
    chipSoulController = ComponentOf<ChipAndSoulPanelController>(chipAndSoulPanel);
    packageSellController = ComponentOf<PackageSellPanelController>(packageSellPanel);
    goodsUIGrid = ComponentOf<vask::widgets::UIGrid>(goodsGrid);
}

void PackagePanelController::OnEnable()
{
    // A non-zero id means the fiber of an earlier opening has not finished. It is stopped so that
    // two of them cannot both reset the tabs.
    if (coroutineID != 0)
        Zuv::StopFiber(coroutineID);
    coroutineID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(SelectTab()));
    SetOnClick(backBtn, Click::Bind<&PackagePanelController::OnClickBackBtnHandler>(this));
    SetOnClick(sellBtn, Click::Bind<&PackagePanelController::OnClickSellBtnHandler>(this));
    SetOnClick(cancelSellBtn, Click::Bind<&PackagePanelController::OnClickCancelSellBtnHandler>(this));
    for (GameObject* tab : {propBtn.Get(), equipBtn.Get(), chipBtn.Get(), soulBtn.Get(), wareBtn.Get()})
        SetOnClick(tab, Click::Bind<&PackagePanelController::OnClickTabHandler>(this));
    Listen(true);
}

void PackagePanelController::OnDisable()
{
    Listen(false);
}

// Adds or removes the same five handlers, kept in one place so that the two lists stay matched.
// The handlers are bound anew on each call, so removal has to find them by target and method and
// not by object identity.
void PackagePanelController::Listen(bool on)
{
    using Select = PackageEvents::E<SelectGoodsEventArgs*>::Handler;
    using Plain = PackageEvents::E<vask::core::EventArgs*>::Handler;
    PackageEvents* events = PackageEvents::get_INS();
    auto* batch = Select::Bind<&PackagePanelController::OnBatchSellGoodsChangedHanedler>(this);
    auto* removed = Select::Bind<&PackagePanelController::OnRemoveSellGoodsHandler>(this);
    auto* changed = Plain::Bind<&PackagePanelController::OnChangedGoodsAlterHandler>(this);
    auto* added = Select::Bind<&PackagePanelController::OnIconAddHandler>(this);
    auto* cancelled = Plain::Bind<&PackagePanelController::OnClickCancelSell>(this);
    if (on)
    {
        events->onBatchSellGoods->Add(batch);
        events->onRemoveSellGoods->Add(removed);
        events->onGoodsChanged->Add(changed);
        events->onIconAdd->Add(added);
        events->onCancelSell->Add(cancelled);
        return;
    }
    events->onBatchSellGoods->Remove(batch);
    events->onRemoveSellGoods->Remove(removed);
    events->onGoodsChanged->Remove(changed);
    events->onIconAdd->Remove(added);
    events->onCancelSell->Remove(cancelled);
}

// Brings a newly opened screen to its first tab outside sell mode. OnClickCancelSell comes last
// because it rebuilds the list even when the prop tab was already recorded as on and FollowTabs
// therefore had nothing to do.
Kelto::Enumerator PackagePanelController::SelectTab()
{
    // The rest runs on a later step of the fiber. Without this yield, a fiber run straight through
    // by RunFiber would clear coroutineID before OnEnable stored the new id in it.
    co_yield nullptr;
    if (auto* toggle = ComponentOf<vask::widgets::UIToggle>(propBtn))
        toggle->set_value(true);
    selectTabObj = propBtn;
    // Called directly instead of waiting for Update, so that goodsType is filled in before the
    // rebuild below needs it.
    FollowTabs();
    OnClickCancelSell(nullptr);
    coroutineID = 0;
}

void PackagePanelController::Update()
{
    FollowTabs();
}

PackagePanelController::Toggles* PackagePanelController::TabToggles()
{
    // Found once: the tab objects never change.
    if (Toggles* found = tabToggles)
        return found;
    auto* found = Kelto::New<Toggles>();
    // A tab without a toggle still adds a null entry, which keeps the indexes in step with the
    // tabs. Readers of the list must therefore test for null.
    for (GameObject* tab : {propBtn.Get(), equipBtn.Get(), chipBtn.Get(), soulBtn.Get(), wareBtn.Get()})
        found->Add(ComponentOf<vask::widgets::UIToggle>(tab));
    tabToggles = found;
    return found;
}

// Reads the live toggle and not tabsOn. An object that is not one of the five tabs counts as off.
bool PackagePanelController::TabOn(GameObject* tab)
{
    const GameObject* tabs[kTabs] = {propBtn, equipBtn, chipBtn, soulBtn, wareBtn};
    for (int32_t i = 0; i < kTabs; ++i)
        if (tabs[i] == tab)
        {
            vask::widgets::UIToggle* toggle = TabToggles()->get_Item(i);
            return toggle != nullptr && toggle->get_value();
        }
    return false;
}

// Turns toggle states into single change calls. Bit i of tabsOn holds the last state handled for
// tab i, and a handler runs only when the toggle differs from it. Moving from prop to equip starts
// with tabsOn at 1; the first pass turns prop off and makes it 0, the second turns equip on and
// makes it 2.
void PackagePanelController::FollowTabs()
{
    GameObject* tabs[kTabs] = {propBtn, equipBtn, chipBtn, soulBtn, wareBtn};
    void (PackagePanelController::*changes[kTabs])(GameObject*) = {
        &PackagePanelController::OnClickPropBtnHandler, &PackagePanelController::OnClickEquipBtnHandler,
        &PackagePanelController::OnClickChipBtnHandler, &PackagePanelController::OnClickSoulBtnHandler,
        &PackagePanelController::OnClickWareBtnhandler};
    // Those turned off first, so that the list is the one of the tab on.
    for (bool turningOn : {false, true})
        for (int32_t i = 0; i < kTabs; ++i)
        {
            vask::widgets::UIToggle* toggle = TabToggles()->get_Item(i);
            if (toggle == nullptr)
                continue;
            const int32_t bit = 1 << i;
            const bool on = toggle->get_value();
            if (on != turningOn || on == ((tabsOn & bit) != 0))
                continue;
            // Recorded before the handler is called, so the change already counts as handled if
            // FollowTabs is entered again from there.
            tabsOn = on ? (tabsOn | bit) : (tabsOn & ~bit);
            // Picked first: GCC 12's bounds check of a call through an element
            // of a member-pointer array reads a wrong index when an argument
            // calls (the sanitizer build stopped on an index of 1830330400).
            const auto change = changes[i];
            (this->*change)(LabelOf(tabs[i]));
        }
}

// Only plays the sound and remembers the tab; the list itself follows the toggle through
// FollowTabs. Tapping the current tab again is silent.
void PackagePanelController::OnClickTabHandler(GameObject* obj)
{
    if (obj != selectTabObj)
        PlaySound(main::ZuvAudioName::COMMON_TABLE());
    selectTabObj = obj;
}

void PackagePanelController::OnClickPropBtnHandler(GameObject* label)
{
    ChangeTab(propBtn, label, Pane::PROP, false,
              {GoodsType::PROP, GoodsType::SWEEP_CARD, GoodsType::BOX, GoodsType::EXP_PILL, GoodsType::EXP_PILL_TOTEL,
               GoodsType::STEP_PILL, GoodsType::WARE_QUALITY});
}

void PackagePanelController::OnClickEquipBtnHandler(GameObject* label)
{
    ChangeTab(equipBtn, label, Pane::EQUIP, false, {GoodsType::EQUIP, GoodsType::SCROLL});
}

void PackagePanelController::OnClickChipBtnHandler(GameObject* label)
{
    // The chip tab alone passes true, which turns on the sorting in Rebuild and the ticks in
    // SetIcon. It shares its pane with the soul tab, as the ware tab does with the equip tab.
    ChangeTab(chipBtn, label, Pane::CHIP_SOUL, true, {GoodsType::EQUIP_CHIP, GoodsType::SCROLL_CHIP});
}

void PackagePanelController::OnClickSoulBtnHandler(GameObject* label)
{
    ChangeTab(soulBtn, label, Pane::CHIP_SOUL, false, {GoodsType::SOUL_STONE});
}

void PackagePanelController::OnClickWareBtnhandler(GameObject* label)
{
    ChangeTab(wareBtn, label, Pane::EQUIP, false, {GoodsType::WARE, GoodsType::WARE_CHIP});
}

// Serves both directions of a change. The scroll bar, the selection marks and the panes are reset
// either way; a tab turned off then only gets its label put back, leaving goodsType to the tab
// turned on.
void PackagePanelController::ChangeTab(GameObject* tab, GameObject* label, Pane pane, bool chip,
                                       std::initializer_list<GoodsType> types)
{
    ResetGoodsScrollBar();
    ResetNotSelectIcon();
    ShowPanes(false, false, false);
    if (!TabOn(tab))
    {
        PlaceLabel(label, kLabelOffX, LudraEngine::Color::get_white());
        return;
    }
    goodsType = Kelto::New<Types>();
    for (GoodsType type : types)
        goodsType->Add(type);
    isClickChip = chip;
    PlaceLabel(label, kLabelOnX, basal::domain::ZuvColors::GetColor(ZuvColor::PALE_WHITE));
    // The pane's data is reset before the rebuild, because the rebuild may select goods and show
    // that pane again.
    ResetPane(pane);
    CheckSellGoodsData();
}

void PackagePanelController::ResetPane(Pane pane)
{
    switch (pane)
    {
    case Pane::PROP:
        if (propController != nullptr)
            propController->ResetData();
        return;
    case Pane::EQUIP:
        if (equipController != nullptr)
            equipController->ResetData();
        return;
    case Pane::CHIP_SOUL:
        if (chipSoulController != nullptr)
            chipSoulController->ResetData();
        return;
    }
}

void PackagePanelController::CheckSellGoodsData()
{
    if (goodsType == nullptr)
        return;
    Rebuild(isSell ? screenparts::SaleList() : screenparts::Inventory());
}

// Takes its source from the caller because the sell button lists the inventory although isSell is
// already set. Without goodsType no tab has been opened yet, and an event arriving that early is
// ignored.
void PackagePanelController::Rebuild(GoodsOwner* source)
{
    if (goodsType == nullptr)
        return;
    GoodsList* list = source->GetGoodsListByGoodsType(goodsType.Get());
    // Composable chips first; equal ones keep the owner's order.
    if (isClickChip)
        for (int32_t i = 1; i < list->get_Count(); ++i)
            for (int32_t j = i; j > 0 && list->get_Item(j - 1)->CanDoCompositedWeight() < list->get_Item(j)->CanDoCompositedWeight();
                 --j)
            {
                Goods* before = list->get_Item(j - 1);
                list->set_Item(j - 1, list->get_Item(j));
                list->set_Item(j, before);
            }
    UpdateData(list);
}

void PackagePanelController::UpdateData(GoodsList* list)
{
    if (list == nullptr)
        return;
    // Goods that cannot be sold are left out in both modes, not just while selling. The filter
    // fills a new list, so the one passed in keeps its entries.
    auto* kept = Kelto::New<GoodsList>();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (list->get_Item(i)->GetModel()->CanBeSold())
            kept->Add(list->get_Item(i));
    const int32_t n = kept->get_Count();
    itemList = ZuvLudraUtil::GetShowGameObjectList(iconItem, n, itemList, goodsGrid, false);
    if (goodsUIGrid != nullptr)
        goodsUIGrid->Reposition();
    for (int32_t i = 0; i < n; ++i)
    {
        // Icon objects are carried over between rebuilds through itemList, so handler and content
        // are set again for each item shown.
        SetOnClick(itemList->get_Item(i), Click::Bind<&PackagePanelController::OnClickItemHandler>(this));
        SetIcon(itemList->get_Item(i), kept->get_Item(i));
    }
    // In sell mode nothing is selected automatically, since SelectGoods would open the batch sell
    // view on every rebuild. With no goods, 0 stands for no selection.
    if (n == 0 || isSell)
        set_SelectItemID(0);
    else
        SelectGoods(itemList->get_Item(0));
}

void PackagePanelController::SetIcon(GameObject* item, Goods* goods)
{
    PackageIconController* icon = Kelto::NotNull(IconOf(item));
    // Clears tips left from the goods this icon showed before, as ShowTick below is not called on
    // other tabs or while selling.
    icon->ResetTipIcon();
    icon->SetIcon(goods->get_ItemID(), 1.0f);
    icon->SetNum(System::Int32::ToString(goods->Number), ZuvColor::WHITE);
    if (isClickChip && !isSell)
        icon->ShowTick(goods->CanDoComposited());
    icon->ShowAdd(isSell);
}

void PackagePanelController::OnClickItemHandler(GameObject* obj)
{
    PackageIconController* icon = Kelto::NotNull(IconOf(obj));
    // Compared before SelectGoods overwrites the selection; afterwards the ids would be equal and
    // the click would never sound.
    if (icon->get_ItemID() != get_SelectItemID())
        PlaySound(main::ZuvAudioName::COMMON_CLICK());
    SelectGoods(obj);
}

// Marks one icon and stores its id, then either opens the batch sell view or shows a detail pane.
// The old marks are cleared first, otherwise the new one would be wiped with them.
void PackagePanelController::SelectGoods(GameObject* item)
{
    PackageIconController* icon = Kelto::NotNull(IconOf(item));
    ResetNotSelectIcon();
    const int32_t id = icon->get_ItemID();
    set_SelectItemID(id);
    icon->ShowSelect(true);
    if (isSell)
    {
        Views()->OpenView(Kelto::Str(ViewKeys::BATCH_SELL_VIEW), nullptr);
        return;
    }
    ShowPanes(false, false, false);
    if (packageSellController != nullptr)
        packageSellController->ResetSellGoods();
    // The pane follows from the item's id and not from the tab that is on. Its controller is
    // flagged as changed before the pane is shown; ids that are neither prop, equip nor ware go to
    // the chip and soul pane.
    if (PackagesGoods::IsProp(id))
    {
        if (propController != nullptr)
            propController->IsChanged = true;
        SetShown(propPanel, true);
    }
    else if (PackagesGoods::IsEquip(id) || PackagesGoods::IsWare(id))
    {
        if (equipController != nullptr)
            equipController->IsChanged = true;
        SetShown(equipPanel, true);
    }
    else
    {
        if (chipSoulController != nullptr)
            chipSoulController->IsChanged = true;
        SetShown(chipAndSoulPanel, true);
    }
}

void PackagePanelController::ResetNotSelectIcon()
{
    for (int32_t i = 0; itemList != nullptr && i < itemList->get_Count(); ++i)
        if (PackageIconController* icon = IconOf(itemList->get_Item(i)))
            icon->ShowSelect(false);
}

void PackagePanelController::ShowPanes(bool prop, bool equip, bool chipSoul)
{
    SetShown(propPanel, prop);
    SetShown(equipPanel, equip);
    SetShown(chipAndSoulPanel, chipSoul);
}

void PackagePanelController::ResetGoodsScrollBar()
{
    if (auto* bar = ComponentOf<vask::widgets::UIScrollBar>(goodsScrollBar))
        bar->set_value(0);
}

void PackagePanelController::OnClickSellBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    SetShown(sellBtn, false);
    SetShown(cancelSellBtn, true);
    SetShown(packageSellPanel, true);
    ShowPanes(false, false, false);
    ResetNotSelectIcon();
    // Has to be set before the rebuild: UpdateData then selects nothing, so no detail pane opens,
    // and the icons show their add mark.
    isSell = true;
    Rebuild(screenparts::Inventory());
}

void PackagePanelController::OnClickCancelSellBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_CLICK());
    OnClickCancelSell(nullptr);
}

// Leaves sell mode, and is reached from the cancel button, from the onCancelSell event and from
// the opening fiber. It must therefore also work when no sale is under way.
void PackagePanelController::OnClickCancelSell(PlainInfo*)
{
    SetShown(cancelSellBtn, false);
    SetShown(sellBtn, true);
    SetShown(packageSellPanel, false);
    if (packageSellController != nullptr)
        packageSellController->ResetSellGoods();
    ShowPanes(TabOn(propBtn), TabOn(equipBtn) || TabOn(wareBtn), TabOn(chipBtn) || TabOn(soulBtn));
    for (Pane pane : {Pane::PROP, Pane::EQUIP, Pane::CHIP_SOUL})
        ResetPane(pane);
    // Cleared before CheckSellGoodsData, which would otherwise read the sale list and leave the
    // first goods unselected.
    isSell = false;
    CheckSellGoodsData();
}

// Sets what is left to sell of an item: the number held minus the number chosen. With 10 held and
// 3 chosen the row shows 7; with none chosen it shows all 10. It counts from the inventory each
// time, so repeated calls do not subtract twice. The item must have a row that GetGoodsByID can
// find.
void PackagePanelController::SyncWorkingCopy(int32_t itemID)
{
    SellGoodsOwner* working = screenparts::SaleList();
    Goods* chosen = working->GetGoods(itemID);
    working->GetGoodsByID(itemID)->Number =
        screenparts::Inventory()->GetGoodsNum(int64_t{itemID}) - (chosen != nullptr ? chosen->Number : 0);
}

void PackagePanelController::OnBatchSellGoodsChangedHanedler(SelectInfo* info)
{
    SyncWorkingCopy(Kelto::NotNull(Kelto::NotNull(info)->Args)->ItemID);
    Rebuild(screenparts::SaleList());
}

void PackagePanelController::OnRemoveSellGoodsHandler(SelectInfo* info)
{
    const int32_t id = Kelto::NotNull(Kelto::NotNull(info)->Args)->ItemID;
    // A removed item is no longer chosen at all, so its row gets back the full number held.
    screenparts::SaleList()->GetGoodsByID(id)->Number = screenparts::Inventory()->GetGoodsNum(int64_t{id});
    Rebuild(screenparts::SaleList());
}

void PackagePanelController::OnChangedGoodsAlterHandler(PlainInfo*)
{
    Rebuild(screenparts::Inventory());
}

void PackagePanelController::OnIconAddHandler(SelectInfo* info)
{
    // The selection is set before the view opens, because OpenView itself is not given the item.
    set_SelectItemID(Kelto::NotNull(Kelto::NotNull(info)->Args)->ItemID);
    Views()->OpenView(Kelto::Str(ViewKeys::BATCH_SELL_VIEW), nullptr);
}

void PackagePanelController::OnClickBackBtnHandler(GameObject*)
{
    PlaySound(main::ZuvAudioName::COMMON_RETURN());
    Views()->CloseView(Kelto::Str(ViewKeys::PACKAGE_VIEW));
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::PackagePanelController)
