/*
 * Applies the replies of four guild war operations to the registered UnionWar and tells listeners
 * through the union's events. Each reply handler checks the reply, then writes the war itself or
 * hands the message to a static step that does. A castle message only changes a castle already
 * held, so a side's castle list has to arrive before the details of its castles. Events fire after
 * the state is written, and their sender is either this handler or the message that was applied.
 */
#include "vask/zuv/union/UnionWarSOHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/RepairCastleResultDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/dto/UnionCastleDTO.h"
#include "vask/dto/UnionCastleInfoDTO.h"
#include "vask/dto/UnionCastleLevelsDTO.h"
#include "vask/dto/UnionWarCampDTO.h"
#include "vask/dto/UnionWarDTO.h"
#include "vask/dto/UnionWarInfoDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/rows/FormationRecords.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionWar.h"

namespace vask::zuv::union_
{
using basal::domain::DomainUtil;
using Service = server::UnionWarService;

namespace
{
void WarnOfCamp(const std::string& line)
{
    LudraEngine::Debug::LogWarning(Kelto::Str("guild war: " + line));
}

// The war is looked up on each call and never kept, so a later registration or removal is seen.
// The result can be null, and callers test it before use.
UnionWar* War()
{
    return DomainUtil::GD<UnionWar>();
}

// Listeners get the sender and a null second argument, no war data. They have to read the new
// state from the war, so this is called last.
void WarChanged(System::Object* sender)
{
    UnionEvents::get_INS()->onUnionWarChanged->Trigger(sender, nullptr);
}

void CastleChanged(System::Object* sender)
{
    UnionEvents::get_INS()->onUnionWarCastleChanged->Trigger(sender, nullptr);
}
}  // namespace

void UnionWarSOHandler::OnInit()
{
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(Service::OPERATION_ID_EnterUnionWar, Callback::Bind<&UnionWarSOHandler::EnterUnionWarHandler>(this), succeed);
    AddListen(Service::OPERATION_ID_GetUnionWarCampInfo, Callback::Bind<&UnionWarSOHandler::GetUnionWarCampInfoHandler>(this),
              succeed);
    AddListen(Service::OPERATION_ID_GetUnionCastleInfo, Callback::Bind<&UnionWarSOHandler::GetUnionWarCastleHandler>(this),
              succeed);
    AddListen(Service::OPERATION_ID_RepairCastle, Callback::Bind<&UnionWarSOHandler::RepairCastleHandler>(this), succeed);
}

void UnionWarSOHandler::EnterUnionWarHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::UnionWarDTO>();
    UnionWar* war = War();
    if (reply == nullptr || war == nullptr)
        return;
    war->ID = reply->get_id();
    war->EndTime = reply->get_endTime();
    // The attacker is the player's side when it is the player's guild.
    const bool attacking = UnionWar::CampTypeOf(reply->get_attackUnionID()) == UnionWarCampType::OWN_SIDE;
    // One flag places both guilds, so they never land on the same side. With the player in guild
    // 500 and guild 900 attacking, the flag is false: 900 becomes OPPONENT and the defender
    // OWN_SIDE. The defender's own id is not compared.
    war->GetCamp(attacking ? UnionWarCampType::OWN_SIDE : UnionWarCampType::OPPONENT)
        ->InitCamp(reply->get_attackUnionID(), reply->get_attackUnionName(), reply->get_attackStar());
    war->GetCamp(attacking ? UnionWarCampType::OPPONENT : UnionWarCampType::OWN_SIDE)
        ->InitCamp(reply->get_defUnionID(), reply->get_defendUnionName(), reply->get_defendStar());
    // The camp is optional. Its step fires no event, so the one below covers the sides and the
    // castles together.
    if (dto::UnionWarCampDTO* camp = reply->get_warCamp())
        UnionWarCampInfoHandler(camp);
    WarChanged(this);
}

void UnionWarSOHandler::GetUnionWarCampInfoHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::UnionWarCampDTO>();
    if (reply == nullptr || War() == nullptr)
        return;
    UnionWarCampInfoHandler(reply);
    WarChanged(this);
}

void UnionWarSOHandler::UnionWarCampInfoHandler(dto::UnionWarCampDTO* camp)
{
    Kelto::NotNull(camp);
    UnionWar* war = War();
    if (war == nullptr)
        return;
    UnionWarCamp* side = war->GetCamp(camp->get_unionID());
    // Only the side of the message's guild is emptied. The id is written again afterwards, so it
    // holds whatever Clear resets.
    side->Clear();
    side->UnionID = camp->get_unionID();
    const UnionWarCampType type = side->get_CampType();
    auto* castles = camp->get_castleList();
    // A null castle list counts as zero, which leaves the side empty.
    for (int32_t i = 0, n = castles != nullptr ? castles->get_Count() : 0; i < n; ++i)
    {
        dto::UnionCastleInfoDTO* record = castles->get_Item(i);
        if (record == nullptr)
            continue;
        if (record->get_index() < 0)
        {
            WarnOfCamp("a castle of the negative index " + std::to_string(record->get_index()) + " is left out");
            continue;
        }
        auto* castle = Kelto::New<UnionWarCastleInfo>();
        castle->Index = record->get_index();
        // A null guard name is stored as the empty string, so GuardName is not null for castles
        // made here.
        castle->GuardName = record->get_guardName() != nullptr ? record->get_guardName() : System::String::Empty();
        castle->Star = record->get_star();
        // Side and guild come from the camp, not the record. UnionCastleDTOHandler later copies
        // them on to the castle's levels.
        castle->CampType = type;
        castle->UnionID = side->UnionID;
        // A refusal ends the refill and drops the remaining records: of kMaxCastles + 5 castles,
        // the first kMaxCastles stay.
        if (!side->AddCastle(castle))
            break;
    }
}

void UnionWarSOHandler::GetUnionWarCastleHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // No event is fired here, since UnionCastleDTOHandler fires its own with the message as
    // sender.
    if (auto* reply = response->GetDTO<dto::UnionCastleDTO>())
        UnionCastleDTOHandler(reply);
}

void UnionWarSOHandler::RepairCastleHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::RepairCastleResultDTO>();
    if (reply == nullptr)
        return;
    if (dto::UnionCastleDTO* castle = reply->get_castle())
        UnionCastleDTOHandler(castle);
    if (dto::AwardListDTO* award = reply->get_award())
        mission::MissionUtil::ShowGoodsReward(
            Kelto::New<basal::domain::AwardPack>(basal::domain::AwardList::Create(award)->GetAwardList()));
    // Fires even if the reply has neither castle nor award. With a castle, listeners hear twice:
    // first from the message, then from this handler.
    CastleChanged(this);
}

void UnionWarSOHandler::UnionCastleDTOHandler(dto::UnionCastleDTO* castle)
{
    Kelto::NotNull(castle);
    auto* war = DomainUtil::GD<UnionWar>();
    if (war == nullptr)
        return;
    if (UnionWarCastleInfo* held = war->GetCastle(castle->get_unionID(), castle->get_index()))
    {
        // Levels are cleared before the optional parts are read, so a message with no level list
        // leaves the castle without levels. A message with no guard keeps the formation and player
        // data already held.
        held->ClearLevel();
        held->Star = castle->get_star();
        if (dto::TeamInfoDTO* guard = castle->get_guard())
        {
            fighter::FighterFormation* formation = fighter::FormationRecords::SetTeamFormation(guard);
            // An empty formation stands in for a null one, so readers of a guarded castle find an
            // object.
            held->Formation = formation != nullptr ? formation : Kelto::New<fighter::FighterFormation>();
            held->PlayerID = guard->get_playerID();
            held->PlayerHeadID = guard->get_head();
            held->PlayerLevel = guard->get_level();
        }
        if (auto* levels = castle->get_levelsList())
            for (int32_t i = 0, n = levels->get_Count(); i < n; ++i)
            {
                dto::UnionCastleLevelsDTO* message = levels->get_Item(i);
                if (message == nullptr)
                    continue;
                auto* level = Kelto::New<UnionWarCastleLevelInfo>();
                // The id is set before the level is added, because the castle's levels come out in
                // id order: 12, 10, 11 gives 10 first.
                level->ID = message->get_id();
                level->Destroyed = message->get_destory();
                // A null name leaves the new level's own default in place.
                if (System::String* name = message->get_destoryName())
                    level->DestroyerName = name;
                level->CampType = held->CampType;
                level->UnionID = held->UnionID;
                level->CastleIndex = held->Index;
                held->AddLevel(level);
            }
    }
    UnionEventsEx::GetUnionEvents(castle)->onUnionWarCastleChanged->Trigger(castle, nullptr);
}

void UnionWarSOHandler::UpdateUnionWarInfo(dto::UnionWarInfoDTO* info)
{
    Kelto::NotNull(info);
    auto* war = DomainUtil::GD<UnionWar>();
    if (war == nullptr)
        return;
    war->ID = info->get_id();
    war->EndTime = info->get_endTime();
    // The attacker is the player's side when it is the player's guild, and
    // the defender the other side.
    const UnionWarCampType attackerSide = UnionWar::CampTypeOf(info->get_attackUnionID());
    UnionWarCamp* attacker = war->GetCamp(attackerSide);
    UnionWarCamp* defender = war->GetCamp(attackerSide == UnionWarCampType::OWN_SIDE ? UnionWarCampType::OPPONENT
                                                                                     : UnionWarCampType::OWN_SIDE);
    // InitCamp takes a name and this message's step sets none, so each side is handed its own
    // back. Names belong to the side and not to the role: if attack and defence swap, only ids and
    // stars move.
    attacker->InitCamp(info->get_attackUnionID(), attacker->UnionName, info->get_attackStar());
    defender->InitCamp(info->get_defUnionID(), defender->UnionName, info->get_defendStar());
    UnionEventsEx::GetUnionEvents(info)->onUnionWarChanged->Trigger(info, nullptr);
}
}  // namespace vask::zuv::union_

KELTO_DEFINE_NAMED(vask::zuv::union_::UnionWarSOHandler, "vask.zuv.union", "UnionWarSOHandler")
