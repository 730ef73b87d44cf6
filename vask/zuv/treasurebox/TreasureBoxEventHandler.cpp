/*
 * Turns building clicks and loaded view roots into screen and server actions. A click event is
 * unwrapped to its building number, which opens the box screen on a match. When a root has loaded,
 * its view's key decides what follows: both module screens are placed, and the box screen also
 * sends the information request.
 */
#include "vask/zuv/treasurebox/TreasureBoxEventHandler.h"

#include <string>

#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::treasurebox
{
using basal::ViewKeys;

void TreasureBoxEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents::get_Instance()->onViewRootLoaded->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&TreasureBoxEventHandler::LoadTreasureBoxUIHandler>(this));
    manor::ManorEvents::get_INS()->onBuildingClick->Add(
        manor::ManorEvents::E<manor::BuildingClickArgs*>::Handler::Bind<&TreasureBoxEventHandler::OnBuildingClickEvent>(this));
}

void TreasureBoxEventHandler::OnBuildingClickEvent(BuildingEvent* info)
{
    // A missing event, argument or building info is an error here, whereas a view event without a
    // sender is simply ignored below.
    BuildingClickHandler(Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->Args)->get_Info())->GetID());
}

void TreasureBoxEventHandler::BuildingClickHandler(int32_t buildingType)
{
    if (buildingType == kTreasureBoxBuilding)
        Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::TREASURE_BOX_VIEW), nullptr);
}

void TreasureBoxEventHandler::LoadTreasureBoxUIHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    const std::string key = view->get_Key()->ToUTF8();
    const bool boxes = key == ViewKeys::TREASURE_BOX_VIEW;
    if (!boxes && key != ViewKeys::TREASURE_AWARD_VIEW)
        return;
    // A view without a root skips only the placing; the box screen's request still goes out.
    if (view->get_ViewRoot() != nullptr)
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), nullptr);
    // The award screen needs no request, since OpenBoxHandler fills the awards before it opens
    // that screen.
    if (boxes)
        Kelto::NotNull(Zuv::GetService<server::TreasureBoxService>())->GetTreasureBoxInfo(nullptr);
}
}  // namespace vask::zuv::treasurebox

KELTO_DEFINE(vask::zuv::treasurebox::TreasureBoxEventHandler)
