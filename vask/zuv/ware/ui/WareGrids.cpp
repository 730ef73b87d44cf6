/*
 * Lays a fighter's ware slots out as icons, answers taps on them and fills the box that describes
 * a worn ware. The setters store a value and raise isChanged; a later Update lowers the flag and
 * redraws, so several changes in one frame cost a single pass. Both grids go through FillWareGrid,
 * which hands the slots to the icons, and the icons then draw themselves in their own Update. A
 * tap finds its slot through the icon component and ends in an event, a view or the info box.
 */
#include "vask/zuv/ware/ui/WareGrids.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Number.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/ware/module/WareConfig.h"
#include "vask/zuv/ware/ui/WareIcons.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"
#include "vask/zuv/ware/ui/ZuvWareScreensLiterals.h"
#include "vask/zuv/ware/Ware.h"

namespace vask::zuv::ware
{
namespace
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using common::SetOnClick;
using LudraEngine::GameObject;
using Click = common::ClickHandler;
using Effect = vask::widgets::UILabel::Effect;
using screenparts::Colored;
using screenparts::ComponentOf;

// The ware info box is pop-up box 1.
constexpr int32_t kWareInfoBox = 1;


WareIconController* WareIconOf(GameObject* obj)
{
    return ComponentOf<WareIconController>(obj);
}

// Null both for an object without an icon component and for an icon that was reset and given no
// slot, so callers need one check for the two cases.
FighterWare* SlotOfIcon(GameObject* obj)
{
    WareIconController* icon = WareIconOf(obj);
    return icon != nullptr ? icon->get_FighterWare() : nullptr;
}
}  // namespace

int32_t WareSlotPosition(WareType type)
{
    switch (type)
    {
    case WareType::CROWN: return 0;
    case WareType::CLOAK: return 1;
    case WareType::ARMOUR: return 2;
    case WareType::BOOTS: return 3;
    case WareType::WEAPON: return 4;
    case WareType::RING: return 5;
    }
    // Reached by a value outside the six types; FillWareGrid takes the -1 as "no place" and skips
    // the slot.
    return -1;
}

// Places slots by type, not by list index: a list of WEAPON then CROWN fills positions 4 and 0,
// and 1, 2, 3 and 5 stay as empty frames. The caller keeps the returned list and passes it in
// again next time.
System::Collections::Generic::List<GameObject*>* FillWareGrid(System::Collections::Generic::List<GameObject*>* icons,
                                                              GameObject* iconTemplate, GameObject* grid, fighter::Fighter* fighter,
                                                              System::Collections::Generic::Dictionary<WareType, GameObject*>* map)
{
    // The list comes back as it was passed in, which may be null on a first call; the callers
    // therefore test it before looping.
    if (iconTemplate == nullptr || grid == nullptr)
        return icons;
    icons = ZuvLudraUtil::GetShowGameObjectList(iconTemplate, kWareSlots, icons, grid, true);
    if (auto* layout = ComponentOf<vask::widgets::UIGrid>(grid))
        layout->Reposition();
    if (map != nullptr)
        map->Clear();
    bool filled[kWareSlots] = {};
    // Every icon is wiped before any slot is handed out, since a reused icon may still hold the
    // slot of the fighter shown before. The fields are written directly because the setters would
    // raise isChanged; lowering the flag afterwards also drops a redraw still pending from the old
    // slot.
    for (int32_t i = 0; i < kWareSlots && i < icons->get_Count(); ++i)
        if (WareIconController* icon = WareIconOf(icons->get_Item(i)))
        {
            icon->fighterWare = nullptr;
            icon->wareInfo = nullptr;
            icon->ResetIcon();
            icon->isChanged = false;
        }
    // With no fighter, or no list, the loop runs zero times and the grid stays a row of reset
    // icons with an empty map.
    auto* slots = fighter != nullptr ? fighter->GetWareList() : nullptr;
    for (int32_t i = 0, n = slots != nullptr ? slots->get_Count() : 0; i < n; ++i)
    {
        FighterWare* slot = slots->get_Item(i);
        if (slot == nullptr || slot->WareModel == nullptr)
            continue;
        const WareType type = slot->WareModel->GetWareType();
        const int32_t at = WareSlotPosition(type);
        // The first slot of a type in list order wins. With two RING slots the first takes
        // position 5 and sets filled[5]; the second is logged and left out, so it replaces neither
        // the icon nor the map entry.
        if (at < 0 || at >= icons->get_Count() || filled[at])
        {
            screenparts::LogOnce("ware slot of a type already shown", slot->WareModel->get_ItemID());
            continue;
        }
        filled[at] = true;
        GameObject* obj = icons->get_Item(at);
        // The setter raises the icon's isChanged, so the slot is drawn in the icon's Update and
        // not here.
        if (WareIconController* icon = WareIconOf(obj))
            icon->set_FighterWare(slot);
        if (map != nullptr)
            map->set_Item(type, obj);
    }
    return icons;
}

void WareEquipController::Start()
{
    uiGrid = ComponentOf<vask::widgets::UIGrid>(grid);
}

void WareEquipController::OnEnable()
{
    Listen(true);
}

void WareEquipController::OnDisable()
{
    Listen(false);
}

// Adds or removes both subscriptions together, so the two events stay in step with the component
// being enabled. The handlers are bound again on each call, so Remove has to recognise them by
// object and method.
void WareEquipController::Listen(bool on)
{
    auto* succ = WareEvents::E<GetWareInfoEventArgs*>::Handler::Bind<&WareEquipController::OnWearWareSuccHandler>(this);
    auto* goods = package::PackageEvents::E<vask::core::EventArgs*>::Handler::Bind<&WareEquipController::OnGoodsChangedHandler>(this);
    if (on)
    {
        WareEvents::get_INS()->onWearWareSucc->Add(succ);
        package::PackageEvents::get_INS()->onGoodsChanged->Add(goods);
        return;
    }
    WareEvents::get_INS()->onWearWareSucc->Remove(succ);
    package::PackageEvents::get_INS()->onGoodsChanged->Remove(goods);
}

// Raises the flag even when the same fighter is set again, which lets a caller force a refill.
void WareEquipController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

// A change of goods refills the whole grid; each icon is then drawn again and asks its slot afresh
// whether it can be worn or composed.
void WareEquipController::OnGoodsChangedHandler(PlainInfo*)
{
    isChanged = true;
}

void WareEquipController::Update()
{
    if (!isChanged)
        return;
    // Lowered before the work, so that a change raised during the refill is kept for the next
    // frame instead of being wiped at the end.
    isChanged = false;
    if (wareIconMap == nullptr)
        wareIconMap = Kelto::New<IconMap>();
    wareItemList = FillWareGrid(wareItemList, wareItem, grid, fighter, wareIconMap);
    for (int32_t i = 0, n = wareItemList != nullptr ? wareItemList->get_Count() : 0; i < n && i < kWareSlots; ++i)
    {
        GameObject* obj = wareItemList->get_Item(i);
        // The null test matters when nothing is selected: SelectFighterWare is then null, and
        // without the test each icon lacking a slot would compare equal and be marked as selected.
        if (WareIconController* icon = WareIconOf(obj))
            icon->ShowSelect(icon->get_FighterWare() != nullptr && icon->get_FighterWare() == SelectFighterWare);
        SetOnClick(obj, Click::Bind<&WareEquipController::OnClickEquipHandler>(this));
    }
}

// Clears the marks alone. SelectFighterWare keeps its value, and the next refill marks icons by
// that field again.
void WareEquipController::ResetSelect()
{
    for (int32_t i = 0, n = wareItemList != nullptr ? wareItemList->get_Count() : 0; i < n; ++i)
        if (WareIconController* icon = WareIconOf(wareItemList->get_Item(i)))
            icon->ShowSelect(false);
}

// The outcome depends on the slot and the tab: a worn slot is marked and announced in the
// strengthen tab or opens the info box otherwise, while an unworn one opens the wear view outside
// the strengthen tab. Taps that lead nowhere make no click sound.
void WareEquipController::OnClickEquipHandler(GameObject* obj)
{
    FighterWare* slot = SlotOfIcon(obj);
    if (slot == nullptr)
        return;
    if (slot->IsWear())
    {
        screenparts::PlayClick();
        if (IsStrengthen)
        {
            // The old mark goes first, so at most one icon is left selected. The icon of obj
            // cannot be null here, because the slot was read from it.
            ResetSelect();
            WareIconOf(obj)->ShowSelect(true);
            WareEvents::get_INS()->onClickWareEquip->Trigger(this, ClickWareEquipEventArgs::Create(slot));
            return;
        }
        using Loaded = Kelto::Delegate<void(GameObject*, FighterWare*)>;
        // The slot travels with the load request, so the callback fills the box for the icon that
        // was tapped, without reading any state of the grid.
        Kelto::NotNull(Zuv::get_AS())
            ->Load<GameObject, FighterWare*>(WareAssetBundleName::get_WARE(), Kelto::Str(L::kWareInfoPrefab),
                                             Loaded::Bind<&WareEquipController::LoadInfoBoxCallback>(this), slot);
        return;
    }
    if (IsStrengthen)
        return;
    screenparts::PlayClick();
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(basal::ViewKeys::WEARWAREBOX_VIEW), slot);
}

// A null box means there is nothing to show and no pop-up is requested. Otherwise the panel gets
// its slot before the request; the setter only marks it changed, and the panel writes its labels
// in its own Update.
void WareEquipController::LoadInfoBoxCallback(GameObject* box, FighterWare* slot)
{
    if (box == nullptr)
        return;
    if (auto* panel = box->GetComponentInChildren<WareInfoPanelController>())
        panel->set_FighterWare(slot);
    MainEvents::get_INS()->onRequestPopBoxOpen->Trigger(this, RequestPopBoxOpenArgs::Create(kWareInfoBox, box));
}

// Plays the effect on the icon of the type just worn. The map is null until the first refill and
// holds just the types that have an icon with a slot, hence the ContainsKey test before the
// lookup.
void WareEquipController::OnWearWareSuccHandler(WareInfoEvent* info)
{
    GetWareInfoEventArgs* args = info != nullptr ? info->Args.Get() : nullptr;
    if (args == nullptr || args->WareInfo == nullptr || wareIconMap == nullptr)
        return;
    const WareType type = args->WareInfo->GetWareType();
    if (wareIconMap->ContainsKey(type))
        if (WareIconController* icon = WareIconOf(wareIconMap->get_Item(type)))
            icon->ShowEffect();
}

void WareGroupController::Start()
{
    uiGrid = ComponentOf<vask::widgets::UIGrid>(grid);
}

void WareGroupController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

void WareGroupController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    // The texts lie in pairs of title and explanation: enchanting takes entries 0 and 1, the other
    // tab 2 and 3.
    const int32_t first = IsEnchanting ? 0 : 2;
    if (DescTitleLabel != nullptr)
        ZuvLudraUtil::SetLabelText(DescTitleLabel, Kelto::Str(L::kWareGroupTexts[first]), ZuvColor::WHITE, Effect::Shadow);
    screenparts::Write(ExplainLabel, L::kWareGroupTexts[first + 1]);
    // No type map is passed, since nothing in this grid looks an icon up by type.
    wareItemList = FillWareGrid(wareItemList, wareIcon, grid, fighter, nullptr);
    for (int32_t i = 0, n = wareItemList != nullptr ? wareItemList->get_Count() : 0; i < n && i < kWareSlots; ++i)
        SetOnClick(wareItemList->get_Item(i), Click::Bind<&WareGroupController::OnClickEquipHandler>(this));
}

// The click sounds before the slot is checked, so here an empty slot is audible too, but only a
// worn one is announced.
void WareGroupController::OnClickEquipHandler(GameObject* obj)
{
    screenparts::PlayClick();
    FighterWare* slot = SlotOfIcon(obj);
    if (slot == nullptr || !slot->IsWear())
        return;
    WareEvents::get_INS()->onClickWareEquip->Trigger(this, ClickWareEquipEventArgs::Create(slot));
}

void WareInfoPanelController::Start()
{
    SetOnClick(sureBtn, Click::Bind<&WareInfoPanelController::OnClickSureBtnHandler>(this));
    wareIconController = WareIconOf(wareIcon);
}

void WareInfoPanelController::set_FighterWare(FighterWare* value)
{
    fighterWare = value;
    isChanged = true;
}

void WareInfoPanelController::Update()
{
    // While no slot is set the flag stays raised, so the drawing is put off until one arrives
    // rather than lost.
    if (!isChanged || fighterWare == nullptr)
        return;
    isChanged = false;
    // Falls back to a direct lookup when the icon has not been cached by Start.
    if (WareIconController* icon = wareIconController != nullptr ? wareIconController.Get() : WareIconOf(wareIcon))
        icon->set_FighterWare(fighterWare);
    Ware* worn = fighterWare->Ware;
    // A slot with nothing worn refreshes the icon only; the labels below are built from the worn
    // ware.
    if (worn == nullptr)
        return;
    using basal::domain::FighterQualitys;
    WareModel* row = fighterWare->WareModel;
    const std::string name = row != nullptr && row->Name != nullptr ? row->Name->ToUTF8() : std::string();
    screenparts::Write(nameLabel, Colored(name, FighterQualitys::GetZuvColor(worn->Quality)));
    // Strengthening level 12 of at most 40 gives the caption, "12", the separator and "40", in
    // green.
    screenparts::Write(levelLabel, Colored(std::string(L::kWareInfoCaptions[0]) + std::to_string(worn->StrLevel) + L::kWareCountSeparator +
                                    std::to_string(worn->get_MaxStrLevel()),
                                ZuvColor::GREEN));
    screenparts::Write(starLevelLabel, Colored(L::kWareInfoCaptions[1] + std::to_string(worn->Star), ZuvColor::GREEN));
    // Caption and quality are coloured separately and then joined, so one label carries two
    // colours.
    screenparts::Write(magLevelLabel, Colored(L::kWareInfoCaptions[2], ZuvColor::GREEN) +
                               Colored(FighterQualitys::GetFighterQualityDesc(worn->Quality)->ToUTF8(),
                                       FighterQualitys::GetZuvColor(worn->Quality)));
    // One line per ability follows the caption line; an empty ability list leaves the caption by
    // itself.
    std::string attributes = std::string(L::kWareInfoCaptions[3]) + "\n";
    Ware::Types* types = worn->GetAbilitysList();
    for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
        attributes += basal::domain::FightAbilitys::GetDesc(types->get_Item(i))->ToUTF8() + L::kWareAbilitySeparator +
                      std::to_string(worn->GetAbilityValue(types->get_Item(i))) + "\n";
    screenparts::Write(attributeLabel, Colored(attributes, ZuvColor::GREEN));
    System::String* use = fighterWare->GetWareUseDesc();
    screenparts::Write(useDescLabel, Colored(use != nullptr ? use->ToUTF8() : std::string(), ZuvColor::WHITE));
}

void WareInfoPanelController::OnClickSureBtnHandler(GameObject*)
{
    screenparts::PlayClick();
    MainEvents::get_INS()->onRequestPopBoxClose->Trigger(this, RequestPopBoxCloseArgs::Create(kWareInfoBox));
}

// Looks the slot up again from the worn ware's fighter and item ids, so the panel follows the
// roster's present data. Should the fighter have no such slot, the field turns null and Update
// leaves the last drawing in place.
void WareInfoPanelController::OnUpdateHandler()
{
    if (fighterWare == nullptr || fighterWare->Ware == nullptr)
        return;
    fighter::Fighter* owner = screenparts::Roster()->GetFighter(fighterWare->Ware->FighterID);
    if (owner == nullptr)
        return;
    fighterWare = owner->GetWareByItemID(fighterWare->Ware->ItemID);
    isChanged = true;
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareEquipController)
KELTO_DEFINE(vask::zuv::ware::WareGroupController)
KELTO_DEFINE(vask::zuv::ware::WareInfoPanelController)
