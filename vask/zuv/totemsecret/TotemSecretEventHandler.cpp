/*
 * Turns building clicks, opened views and closed totem battles into two actions: opening the totem
 * screen or requesting the totem list. AfterAdded subscribes to the first two; the battle stage
 * calls in directly. A building click only opens the screen, and the list request follows from the
 * opened event, so opening the screen by another way asks for the list too.
 */
#include "vask/zuv/totemsecret/TotemSecretEventHandler.h"

#include <string>

#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::totemsecret
{
using basal::ViewKeys;

void TotemSecretEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onOpened->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&TotemSecretEventHandler::ViewOpenedHandler>(this));
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&TotemSecretEventHandler::OnBuildingClickEvent>(this));
}

void TotemSecretEventHandler::OnBuildingClickEvent(BuildingEvent* info)
{
    // The building's ID is what OnBuildingClickHandler compares as the building type.
    OnBuildingClickHandler(Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID());
}

void TotemSecretEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    // The opened event comes for other views too, so the key decides.
    if (view == nullptr || view->get_Key()->ToUTF8() != ViewKeys::TOTEMSECRET_VIEW)
        return;
    // A view without a root skips this step but still requests the list.
    if (view->get_ViewRoot() != nullptr)
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
    Kelto::NotNull(Zuv::GetService<server::TotemSecretService>())->GetTotemSecretInfo(nullptr);
}

void TotemSecretEventHandler::OnBuildingClickHandler(int32_t buildingType)
{
    if (buildingType == kTotemSecretBuilding)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::TOTEMSECRET_VIEW), nullptr);
}

void TotemSecretEventHandler::OnBattleStageClosedHandler(battle::BattleType type)
{
    if (type == battle::BattleType::TOTEM_SECRET)
        Kelto::NotNull(Zuv::GetService<server::TotemSecretService>())->GetTotemSecretInfo(nullptr);
}
}  // namespace vask::zuv::totemsecret

KELTO_DEFINE(vask::zuv::totemsecret::TotemSecretEventHandler)
