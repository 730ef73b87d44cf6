/*
 * Turns clicks on two city buildings into an opened trial screen and reacts when one of the
 * module's views has opened. The family travels as the view's boxed parameter: the click handler
 * boxes it, and OnOpendViewHandler unboxes it, hands it to the screen and then requests that
 * family's trials. The screens plug in through static delegates, each tested for null, so this
 * code also runs with none of them set.
 */
#include "vask/zuv/trial/TrialEventsHandler.h"

#include <string>

#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/trial/Trial.h"

namespace vask::zuv::trial
{
using basal::ViewKeys;

namespace
{
int32_t FamilyOf(System::Object* param)
{
    // A null parameter leaves klass null, which matches neither class, so the exception comes
    // before the unboxing.
    Kelto::ScriptClass* klass = param != nullptr ? param->GetKeltoClass() : nullptr;
    if (klass != Kelto::ClassOf<TrialClassify>() && klass != Kelto::ClassOf<int32_t>())
        Kelto::Raise<System::InvalidCastException>("The trial screen is opened with a trial family");
    return *Kelto::Unbox<int32_t>(param);
}
}  // namespace

void TrialEventsHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&TrialEventsHandler::OnBuildingClickEvent>(this));
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&TrialEventsHandler::OnOpendViewHandler>(this));
}

void TrialEventsHandler::OnBuildingClickEvent(BuildingEvent* info)
{
    OnBuildingClikHandler(Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID());
}

void TrialEventsHandler::OnBuildingClikHandler(int32_t buildingType)
{
    TrialClassify family{};
    // Type 7 gives DAILY_EXPERIENCE and type 10 DAILY_HUNTING; another type, such as 3, returns
    // before a view is opened.
    if (buildingType == kExperienceBuilding)
        family = TrialClassify::DAILY_EXPERIENCE;
    else if (buildingType == kHuntingBuilding)
        family = TrialClassify::DAILY_HUNTING;
    else
        return;
    Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::TRIAL_VIEW), Kelto::Box(family));
}

void TrialEventsHandler::OnOpendViewHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    if (key == ViewKeys::TRIAL_VIEW)
    {
        if (view->get_ViewRoot() != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
        const int32_t family = FamilyOf(info->Args != nullptr ? info->Args->Param : nullptr);
        // The screen learns its family before the request goes out, so it knows which panel to
        // draw when the reply is announced.
        if (trialOpened != nullptr && view->get_ViewRoot() != nullptr)
            trialOpened->Invoke(view->get_ViewRoot(), Kelto::Box(family));
        Kelto::NotNull(Zuv::GetService<server::TrialService>())->GetTrialClassifyInfo(family, nullptr);
    }
    else if (key == ViewKeys::TRIAL_AWARD_VIEW)
    {
        if (view->get_ViewRoot() != nullptr)
            basal::ZuvLudraUtil::AddBoxPanel(view->get_ViewRoot());
        if (awardOpened != nullptr && view->get_ViewRoot() != nullptr)
            awardOpened->Invoke(view->get_ViewRoot(), info->Args != nullptr ? info->Args->Param : nullptr);
    }
}

void TrialEventsHandler::OnBattleStageFinishedHandler()
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    // A missing manager or view counts like a view that is not OPENED: the battle ends without a
    // mark.
    basal::View* view = views != nullptr ? views->GetView(Kelto::Str(ViewKeys::TRIAL_VIEW)) : nullptr;
    if (view == nullptr || view->get_State() != basal::ViewState::OPENED)
        return;
    if (Marker* marker = screenChanged)
        marker->Invoke();
}
}  // namespace vask::zuv::trial

KELTO_DEFINE(vask::zuv::trial::TrialEventsHandler)
