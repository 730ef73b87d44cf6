/*
 * Shows a fighter's slot grid on a tab and opens a view for the worn slot that is tapped. A
 * fighter arrives either through set_Fighter, which marks it for the next Update, or through the
 * owner-changed event, which fills the grid at once with the roster's selection. The events are
 * listened to only between OnEnable and OnDisable, and get_IsEnchanting picks the mode for the
 * grid as well as the view a tap opens.
 */
#include "vask/zuv/ware/ui/WareEnchanting.h"

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/ware/WareStore.h"
#include "vask/zuv/ware/ui/WareGrids.h"
#include "vask/zuv/ware/ui/WareScreenParts.h"

namespace vask::zuv::ware
{
void WareGroupTabController::Start()
{
    wareGroupController = screenparts::ComponentOf<WareGroupController>(wareGroupContainer);
}

void WareGroupTabController::OnEnable()
{
    Listen(true);
}

void WareGroupTabController::OnDisable()
{
    Listen(false);
}

void WareGroupTabController::Listen(bool on)
{
    // The handlers are bound anew on each call, so Remove depends on a handler with the same
    // method and target matching the one that was added.
    auto* clicked = WareEvents::E<ClickWareEquipEventArgs*>::Handler::Bind<&WareGroupTabController::OnClickWareEquipHandler>(this);
    auto* owner = fighter::FighterEvents::E<vask::core::EventArgs*>::Handler::Bind<&WareGroupTabController::OnFighterOwnerChangedHandler>(this);
    fighter::FighterEvents* fighters = fighter::FighterEventsEX::GetFighterEvents(nullptr);
    if (on)
    {
        WareEvents::get_INS()->onClickWareEquip->Add(clicked);
        fighters->onFighterOwnerChanged->Add(owner);
        return;
    }
    WareEvents::get_INS()->onClickWareEquip->Remove(clicked);
    fighters->onFighterOwnerChanged->Remove(owner);
}

void WareGroupTabController::set_Fighter(fighter::Fighter* value)
{
    fighter = value;
    isChanged = true;
}

void WareGroupTabController::Fill(fighter::Fighter* shown)
{
    // The owner event is listened to from OnEnable on and may arrive before Start has found the
    // grid, so the lookup is repeated here.
    if (wareGroupController == nullptr)
        wareGroupController = screenparts::ComponentOf<WareGroupController>(wareGroupContainer);
    if (wareGroupController == nullptr)
        return;
    // The mode goes in before the fighter, so the grid already has it when set_Fighter runs.
    wareGroupController->IsEnchanting = get_IsEnchanting();
    wareGroupController->set_Fighter(shown);
}

void WareGroupTabController::Update()
{
    if (!isChanged)
        return;
    isChanged = false;
    Fill(fighter);
}

void WareGroupTabController::OnFighterOwnerChangedHandler(FighterInfo*)
{
    Fill(screenparts::Roster()->get_SelectedFighter());
}

void WareGroupTabController::OnClickWareEquipHandler(ClickInfo* info)
{
    ClickWareEquipEventArgs* args = info != nullptr ? info->Args.Get() : nullptr;
    // The strengthen grid's taps are its own panel's.
    if (args == nullptr || args->FighterWare == nullptr || info->Sender != wareGroupController)
        return;
    // The view gets the slot and the mode in one object, as OpenView takes a single argument here.
    auto* select = Kelto::New<WareBatchSelectInfo>();
    select->FighterWare = args->FighterWare;
    select->IsEnchanting = get_IsEnchanting();
    Kelto::NotNull(Zuv::get_ViewManager())
        ->OpenView(Kelto::Str(get_IsEnchanting() ? basal::ViewKeys::WARE_ENCHANTING_VIEW : basal::ViewKeys::WARE_UPGRADE_STAR_VIEW),
                   select);
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareGroupTabController)
KELTO_DEFINE(vask::zuv::ware::WareEnchantingPanelController)
KELTO_DEFINE(vask::zuv::ware::WareUpgradeStarPanelController)
