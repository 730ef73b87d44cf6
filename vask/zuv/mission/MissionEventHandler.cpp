/*
 * Turns view and menu events into calls on two static delegates, through which the mission
 * controllers receive their view's root. For a panel the path has two halves: a menu click asks
 * the view manager for the view, and the later onOpened event places its root and calls the
 * delegate. While no delegate is set, the root is still placed and the call is left out.
 */
#include "vask/zuv/mission/MissionEventHandler.h"

#include <string>

#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::mission
{
void MissionEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&MissionEventHandler::OpenedPanelHandler>(this));
}

void MissionEventHandler::OpenedPanelHandler(ViewInfo* info)
{
    // The opened event also reports other views, so the key decides whether this one is meant.
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_Key()->ToUTF8() != basal::ViewKeys::MISSION_REWARD_VIEW)
        return;
    // The class must be exactly that of a boxed int32_t, because the unbox below reads one; a
    // boxed 64-bit id is refused as well. The check comes before the root is moved.
    System::Object* param = info->Args != nullptr ? info->Args->Param.Get() : nullptr;
    if (param == nullptr || param->GetKeltoClass() != Kelto::ClassOf<int32_t>())
        Kelto::Raise<System::InvalidCastException>("The mission reward box is opened with a mission id");
    const int32_t itemID = *Kelto::Unbox<int32_t>(param);
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (root != nullptr)
        basal::ZuvLudraUtil::AddBoxPanel(root);
    // Called even when the view has no root, so the delegate can receive null.
    if (RewardBox* box = rewardBox)
        box->Invoke(root, itemID);
}

void MissionPanelEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&MissionPanelEventHandler::OpenMissionPanel>(this));
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&MissionPanelEventHandler::OpenedPanelHandler>(this));
}

void MissionPanelEventHandler::OpenMissionPanel(MenuEvent* info)
{
    // The daily and the goal handler both hear each menu click; the entry's type lets just the
    // matching one open its view.
    manor::ManorMenuInfo* entry = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info());
    if (entry->GetManorMenuType() == MenuType())
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKey()), nullptr);
}

void MissionPanelEventHandler::OpenedPanelHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr || view->get_Key()->ToUTF8() != ViewKey())
        return;
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (root != nullptr)
        basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
    // Both panels share this one delegate, so the mission type tells its receiver which was
    // opened: DAILY for the daily view, GOAL for the goal view.
    if (PanelType* panel = panelType)
        panel->Invoke(root, PanelMissionType());
}

const char* DailyMissionEventHandler::ViewKey()
{
    return basal::ViewKeys::DAILY_MISSION_VIEW;
}

const char* GoalMissionEventHandler::ViewKey()
{
    return basal::ViewKeys::GOAL_MISSION_VIEW;
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionEventHandler)
KELTO_DEFINE(vask::zuv::mission::MissionPanelEventHandler)
KELTO_DEFINE(vask::zuv::mission::DailyMissionEventHandler)
KELTO_DEFINE(vask::zuv::mission::GoalMissionEventHandler)
