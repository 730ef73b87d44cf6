/*
 * Subscribes to successful mission-pack replies in OnInit and hands each reply's packs to the
 * registered mission owner before triggering the change event, so listeners find the new packs
 * already stored.
 */
#include "vask/zuv/mission/MissionSOHandler.h"

#include "vask/dto/MissionPackListDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEvents.h"

namespace vask::zuv::mission
{
void MissionSOHandler::OnInit()
{
    AddListen(server::MissionService::OPERATION_ID_GetMissionPack,
              Callback::Bind<&MissionSOHandler::GetMissionPackHandler>(this), basal::SOListenType::SUCCEED);
}

void MissionSOHandler::GetMissionPackHandler(basal::ZuvResponse* response)
{
    // A direct call bypasses the subscription's SUCCEED filter, so success is checked again here.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* packs = response->GetDTO<dto::MissionPackListDTO>();
    if (packs == nullptr)
        return;
    // Without a registered owner the packs are dropped.
    if (auto* owner = basal::domain::DomainUtil::GD<MissionOwner>())
        owner->AddMissionPacks(packs);
    MissionEventsEx::GetOnMissionOwnerChange(nullptr)->Trigger(this, nullptr);
}
}  // namespace vask::zuv::mission

KELTO_DEFINE(vask::zuv::mission::MissionSOHandler)
