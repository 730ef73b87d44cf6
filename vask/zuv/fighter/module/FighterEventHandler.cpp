#include "vask/zuv/fighter/module/FighterEventHandler.h"

#include <string>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/manor/ManorTypes.h"

namespace vask::zuv::fighter
{
using basal::ViewKeys;

void FighterEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onViewRootLoaded->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&FighterEventHandler::ViewRootLoadedHandler>(this));
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&FighterEventHandler::ManorMenuClickHandler>(this));
    battlestage::BattleStageEvents::get_Instance()->onStageClosed->Add(
        battlestage::BattleStageEvents::StageEvent::Handler::Bind<&FighterEventHandler::BattleStageClosedHandler>(this));
}

void FighterEventHandler::ViewRootLoadedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_ViewRoot() == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::GENERAL_VIEW || key == ViewKeys::TOTEM_VIEW)
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), basal::ZuvLudraUtil::GetDefaultUIContainer());
    else if (key == ViewKeys::FIGHTER_RECEIVE_VIEW)
        basal::ZuvLudraUtil::AddBoxPanel(view->get_ViewRoot());
}

void FighterEventHandler::ManorMenuClickHandler(MenuEvent* info)
{
    const manor::ManorMenuType type =
        Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetManorMenuType();
    if (type == manor::ManorMenuType::TOTEM)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::TOTEM_VIEW), nullptr);
    else if (type == manor::ManorMenuType::GENERAL)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::GENERAL_VIEW), nullptr);
}

void FighterEventHandler::BattleStageClosedHandler(StageInfo*)
{
    FighterOwner* roster = basal::domain::DomainUtil::GD<FighterOwner>();
    if (roster == nullptr)
        return;
    FighterOwner::FighterList* all = roster->GetAllFighter();
    for (int32_t i = 0, n = all->get_Count(); i < n; ++i)
        Kelto::NotNull(all->get_Item(i))->Upgrade();
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterEventHandler)
