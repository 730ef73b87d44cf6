/*
 * Connects the main city's menu, the view system and the entry into the main city to the activity
 * screens. AfterAdded binds the handlers; from then on the events drive everything. An activity
 * kind travels as a boxed parameter: it is given to OpenView, comes back in ViewOpenedHandler once
 * the hub is open, and goes from there to the static tabChoice. Data requests run separately from
 * the screens, and their replies arrive at ActivitySOHandler.
 */
#include "vask/zuv/activity/ActivityEventHandler.h"

#include <string>

#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::activity
{
using basal::ViewKeys;

void ActivityEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onManorMenuClick->Add(
        manor::ManorEvents::E<manor::ManorMenuArgs*>::Handler::Bind<&ActivityEventHandler::OnManorMenuEvent>(this));
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&ActivityEventHandler::ViewOpenedHandler>(this));
    MainEvents::get_INS()->onWillEnterManor->Add(
        MainEvents::E<vask::core::EventArgs*>::Handler::Bind<&ActivityEventHandler::FirstDramaCompletedHandler>(this));
}

void ActivityEventHandler::OnManorMenuEvent(MenuEvent* info)
{
    ManorMenuHandler(Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID());
}

// The three ids differ, so at most one view opens and any other id does nothing. Entry 5 opens the
// hub without a parameter, so no tab is forced; entry 11 opens the same hub with a boxed FUND,
// which ViewOpenedHandler later unboxes.
void ActivityEventHandler::ManorMenuHandler(int32_t menuType)
{
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    if (menuType == kActivityMenu)
        views->OpenView(Kelto::Str(ViewKeys::ACTIVITY_VIEW), nullptr);
    if (menuType == kFirstChargeMenu)
        views->OpenView(Kelto::Str(ViewKeys::FIRST_CHARGE_VIEW), nullptr);
    if (menuType == kFundMenu)
        views->OpenView(Kelto::Str(ViewKeys::ACTIVITY_VIEW), Kelto::Box(ActivityType::FUND));
}

void ActivityEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::ACTIVITY_VIEW)
    {
        if (view->get_ViewRoot() != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
        System::Object* param = info->Args != nullptr ? info->Args->Param.Get() : nullptr;
        // A hub opened without a kind is finished once it is placed; the class test below needs an
        // object.
        if (param == nullptr)
            return;
        // The exact class is compared, so even a boxed int32_t holding a valid kind's number
        // raises instead of choosing a tab.
        if (param->GetKeltoClass() != Kelto::ClassOf<ActivityType>())
            Kelto::Raise<System::InvalidCastException>("The activity hub is opened with an activity kind");
        const ActivityType type = *Kelto::Unbox<ActivityType>(param);
        // Null when no controller has set a choice; the kind is then dropped.
        if (TabChoice* choice = tabChoice)
            choice->Invoke(type);
    }
    else if (key == ViewKeys::FIRST_CHARGE_VIEW)
    {
        if (view->get_ViewRoot() != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
    }
}

void ActivityEventHandler::FirstDramaCompletedHandler(PlainInfo*)
{
    basal::ViewManager* views = Kelto::NotNull(Zuv::get_ViewManager());
    basal::View* mask = views->GetView(Kelto::Str(ViewKeys::GUIDE_MASK_VIEW));
    // A mask that was never made, or exists in another state than OPENED, does not hold the
    // announcements back.
    const bool masked = mask != nullptr && mask->get_State() == basal::ViewState::OPENED;
    // The level test is strict: a player at level 9 gets no hub, one at level 10 does.
    if (!masked && ActivityTypes::IsShowTip(ActivityType::ANNOUNCEMENT) &&
        basal::domain::DomainHost::GetPlayerLevel() > kAnnouncementLevel)
        views->OpenView(Kelto::Str(ViewKeys::ACTIVITY_VIEW), Kelto::Box(ActivityType::ANNOUNCEMENT));
    // Outside the condition on purpose of the data: the requests go out whether or not the hub was
    // opened.
    RequestData();
}

void ActivityEventHandler::RequestData()
{
    ActivitySOHandler::RequestData(basal::domain::ZuvItemType::SIGN);
    ActivitySOHandler::RequestData(basal::domain::ZuvItemType::OPEN_SERVICE_SIGN_ACTIVITY);
    Kelto::NotNull(Zuv::GetService<server::ActivityService>())->GetActivitySwitches(nullptr);
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivityEventHandler)
