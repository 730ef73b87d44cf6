/*
 * Connects the view and city events to the module's screens. A menu click only asks the view
 * manager to open a view by key; once that view's root has loaded, the view event comes back here
 * and the root is placed in the interface. ReportHeldLevelUps stands apart from both events and is
 * called directly.
 */
#include "vask/zuv/fighter/module/FighterEventHandler.h"

#include <string>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"

namespace vask::zuv::fighter
{
using basal::ViewKeys;

// Both handlers are bound to this object, so each further call would subscribe them again and make
// them run twice per event.
void FighterEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onViewRootLoaded->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&FighterEventHandler::ViewRootLoadedHandler>(this));
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&FighterEventHandler::ManorMenuClickHandler>(this));
}

void FighterEventHandler::ManorMenuClickHandler(MenuInfo* info)
{
    manor::ManorMenuArgs* args = Kelto::NotNull(info)->Args;
    manor::ManorMenuInfo* menu = args != nullptr ? args->get_Info() : nullptr;
    // A click without arguments or menu info is ignored, while a null info raises.
    if (menu == nullptr)
        return;
    if (menu->GetManorMenuType() == manor::ManorMenuType::TOTEM)
        OpenTotemScreen();
    else if (menu->GetManorMenuType() == manor::ManorMenuType::GENERAL)
        OpenGeneralScreen();
}

// The event is not limited to this module's views, so a root whose key matches none of the three
// is left alone.
void FighterEventHandler::ViewRootLoadedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_ViewRoot() == nullptr)
        return;
    // Converted to a standard string so that the comparisons below go by content and not by object
    // identity.
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::GENERAL_VIEW || key == ViewKeys::TOTEM_VIEW)
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), basal::ZuvLudraUtil::GetDefaultUIContainer());
    else if (key == ViewKeys::FIGHTER_RECEIVE_VIEW)
        basal::ZuvLudraUtil::AddBoxPanel(view->get_ViewRoot());
}

void FighterEventHandler::OpenTotemScreen()
{
    // Opens the view that FighterConfig registered under this key, so the view phase must have
    // reached that registration first.
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::TOTEM_VIEW), nullptr);
}

void FighterEventHandler::OpenGeneralScreen()
{
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::GENERAL_VIEW), nullptr);
}

void FighterEventHandler::ReportHeldLevelUps()
{
    FighterOwner* roster = basal::domain::DomainUtil::GD<FighterOwner>();
    // Without a registered roster there is nothing to report.
    if (roster == nullptr)
        return;
    FighterOwner::FighterList* all = roster->GetAllFighter();
    // The count is read once, so the loop relies on Upgrade not shortening this list.
    for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
        Kelto::NotNull(all->get_Item(i))->Upgrade();
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterEventHandler)
