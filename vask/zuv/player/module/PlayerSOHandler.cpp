/*
 * Carries successful replies of the player service into the client: role and rename cost update
 * the Player, and a gift code's awards go to the reward pop-up. OnInit ties each operation to its
 * handler, and renaming and changing the head share one because both replies carry the role.
 */
#include "vask/zuv/player/module/PlayerSOHandler.h"

#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/RoleDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/player/module/Player.h"

namespace vask::zuv::player
{
using basal::domain::DomainUtil;

void PlayerSOHandler::OnInit()
{
    using server::PlayerService;
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(PlayerService::OPERATION_ID_Rename, Callback::Bind<&PlayerSOHandler::GetRoleInfoHandler>(this), succeed);
    AddListen(PlayerService::OPERATION_ID_ChangeHead, Callback::Bind<&PlayerSOHandler::GetRoleInfoHandler>(this), succeed);
    AddListen(PlayerService::OPERATION_ID_GetRenameCost, Callback::Bind<&PlayerSOHandler::GetRenameCostHandler>(this),
              succeed);
    AddListen(PlayerService::OPERATION_ID_UseGifCard, Callback::Bind<&PlayerSOHandler::UseGilfCardHandler>(this), succeed);
}

void PlayerSOHandler::GetRoleInfoHandler(basal::ZuvResponse* response)
{
    // Success is tested here as well as at registration, so a failed reply handed straight to the
    // handler changes nothing.
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    auto* role = response->GetDTO<dto::RoleDTO>();
    Player* player = DomainUtil::GD<Player>();
    if (role == nullptr || player == nullptr)
        return;
    player->UpdateByData(role);
    // Triggered after the update, so listeners that read the Player find the new values; the event
    // itself carries no data.
    PlayerEventsEX::GetPlayerEvents(nullptr)->onChangedRoleDomain->Trigger(this, nullptr);
}

void PlayerSOHandler::GetRenameCostHandler(basal::ZuvResponse* response)
{
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    auto* cost = response->GetDTO<dto::ActionResultDTO>();
    Player* player = DomainUtil::GD<Player>();
    // Without a body or a player the previously stored cost stays in place.
    if (cost == nullptr || player == nullptr)
        return;
    player->set_RenameCost(basal::domain::ActionResult::Create(cost));
}

void PlayerSOHandler::UseGilfCardHandler(basal::ZuvResponse* response)
{
    if (!Kelto::NotNull(response)->get_Succeed())
        return;
    auto* awards = response->GetDTO<dto::AwardListDTO>();
    // A successful reply without an award list opens no pop-up.
    if (awards == nullptr)
        return;
    basal::domain::AwardList* list = basal::domain::AwardList::Create(awards);
    // The list is wrapped in a pack and shown in one call, so several awards share a single
    // pop-up.
    mission::MissionUtil::ShowGoodsReward(Kelto::New<basal::domain::AwardPack>(list->GetAwardList()));
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerSOHandler)
