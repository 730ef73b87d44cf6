/*
 * Turns the arena's server replies into domain data and events. OnInit ties operations to
 * handlers; a handler checks the reply, looks up the owner it fills, writes the new values through
 * the factories and then fires the matching event, so listeners read data already replaced. The
 * rank change takes another road: a static step reads it from a reply's alteration block and
 * passes it on in the event alone. That step and the red dot's check have their own install
 * functions, which OnInit does not call.
 */
#include "vask/zuv/colosseo/ColosseoSOHandler.h"

#include "vask/dto/ColosseoDynamicLogDTO.h"
#include "vask/dto/ColosseoDynamicLogListDTO.h"
#include "vask/dto/ColosseoOpponentDTO.h"
#include "vask/dto/ColosseoOpponentListDTO.h"
#include "vask/dto/ColosseoPlayerDTO.h"
#include "vask/dto/ColosseoRankAlertDTO.h"
#include "vask/dto/LuckyGuyDTO.h"
#include "vask/dto/LuckyGuyRankDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoEvents.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/ranking/Ranking.h"

namespace vask::zuv::colosseo
{
using basal::domain::DomainUtil;
using ranking::RankingFieldType;
using Service = server::ColosseoService;

namespace
{
vask::core::EventArgs* NoArgs()
{
    return Kelto::New<vask::core::EventArgs>();
}
}  // namespace

void ColosseoSOHandler::OnInit()
{
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(Service::OPERATION_ID_GetLuckyRank, Callback::Bind<&ColosseoSOHandler::GetLuckyRankingHandler>(this), succeed);
    AddListen(Service::OPERATION_ID_Enter, Callback::Bind<&ColosseoSOHandler::EnterColosseoHandler>(this), succeed);
    AddListen(Service::OPERATION_ID_SeckillCD, Callback::Bind<&ColosseoSOHandler::KillCDHandler>(this), succeed);
    AddListen(Service::OPERATION_ID_RefreshOpponent, Callback::Bind<&ColosseoSOHandler::RefreshColosseoHandler>(this),
              succeed);
    AddListen(Service::OPERATION_ID_GetColosseoDynamicLog, Callback::Bind<&ColosseoSOHandler::GetRecordHandler>(this),
              succeed);
    // The reminder is an operation of the player service, not of the arena's; only its arena part
    // is read here.
    AddListen(server::PlayerService::OPERATION_ID_CheckRemind, Callback::Bind<&ColosseoSOHandler::CheckRemindHandler>(this),
              succeed);
}

void ColosseoSOHandler::CheckRemindHandler(basal::ZuvResponse* response)
{
    // The handlers are public and can be called directly, so they test for success themselves
    // besides listening for successes only.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* remind = response->GetDTO<dto::RemindDTO>();
    auto* records = DomainUtil::GD<ColosseoRecordOwner>();
    // The comparison is strict: with a last opening at 100, a record time of 100 stays quiet and
    // 101 fires. Nothing is stored here, so a later reminder fires again until LastOpenTime
    // catches up.
    if (remind != nullptr && records != nullptr && remind->get_colosseoNewRecordTime() > records->LastOpenTime)
        ColosseoEventsEx::GetOnColosseoNewRecord()->Trigger(this, NoArgs());
}

void ColosseoSOHandler::InstallContentTip()
{
    using contentTip::ZuvContentTipTypes;
    // The check looks the owner up each time it runs and captures nothing, so it can be installed
    // before the owner exists; until then it answers false.
    ZuvContentTipTypes::GetCheckMap()->set_Item(contentTip::ContentTipType::COLOSSEO, ZuvContentTipTypes::Check::FromLambda([] {
        auto* records = DomainUtil::GD<ColosseoRecordOwner>();
        return records != nullptr && records->HasNewRecord();
    }));
}

void ColosseoSOHandler::EnterColosseoHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::ColosseoPlayerDTO>();
    auto* arena = DomainUtil::GD<Colosseo>();
    if (reply == nullptr || arena == nullptr)
        return;
    // The cool-down and ranks go in before the opponents, because UpdateColosseoPlayer may already
    // fire OnColosseoChange and its listeners read them.
    arena->CDEndTime = reply->get_CD();
    arena->MyRank = reply->get_rank();
    arena->HighRank = reply->get_highestRank();
    UpdateColosseoPlayer(reply->get_opponentList());
    // With an opponent list this is the second OnColosseoChange for one reply; without a list it
    // is the only one, and it still announces the new rank and cool-down.
    ColosseoEventsEx::GetOnColosseoChange()->Trigger(this, NoArgs());
}

void ColosseoSOHandler::RefreshColosseoHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    UpdateColosseoPlayer(response->GetDTO<dto::ColosseoOpponentListDTO>());
}

void ColosseoSOHandler::UpdateColosseoPlayer(dto::ColosseoOpponentListDTO* list)
{
    auto* arena = DomainUtil::GD<Colosseo>();
    if (arena == nullptr)
        return;
    arena->ClearPlayers();
    if (list == nullptr)
        return;
    // Null entries are skipped, but the first player AddPlayer refuses ends the loop and the rest
    // of the reply is dropped. If the inner list is missing, the arena stays empty and the event
    // below still fires.
    if (auto* opponents = list->get_opponentList())
        for (int32_t i = 0; i < opponents->get_Count(); ++i)
            if (dto::ColosseoOpponentDTO* record = opponents->get_Item(i))
                if (!arena->AddPlayer(CreateColosseoPlayer(record)))
                    break;
    ColosseoEventsEx::GetOnColosseoChange()->Trigger(this, NoArgs());
}

void ColosseoSOHandler::KillCDHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    // The end time is zeroed before the event, so listeners find the cool-down over. The event
    // fires even when there is no arena to write to.
    if (auto* arena = DomainUtil::GD<Colosseo>())
        arena->CDEndTime = 0;
    ColosseoEventsEx::GetOnChallengeCDFinish()->Trigger(this, NoArgs());
}

void ColosseoSOHandler::GetLuckyRankingHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::LuckyGuyRankDTO>();
    auto* info = DomainUtil::GD<ColosseoRankInfo>();
    if (reply == nullptr || info == nullptr)
        return;
    // The two lists are replaced independently: a missing one leaves its old players in place,
    // while an empty one clears them.
    if (auto* last = reply->get_lastLuckyGuyList())
    {
        info->ClearLastLuckyPlayers();
        // The limit counts places in the reply, not players added, so a null entry uses up one of
        // the kMaxPlayers places.
        for (int32_t i = 0; i < last->get_Count() && i < Colosseo::kMaxPlayers; ++i)
            if (dto::LuckyGuyDTO* record = last->get_Item(i))
                info->AddLastLuckyPlayer(GetRankPlayer(record));
    }
    if (auto* now = reply->get_luckyGuyList())
    {
        info->ClearNowLuckyPlayers();
        for (int32_t i = 0; i < now->get_Count() && i < Colosseo::kMaxPlayers; ++i)
            if (dto::LuckyGuyDTO* record = now->get_Item(i))
                info->AddNowLuckyPlayer(GetRankPlayer(record));
    }
    ColosseoEventsEx::GetOnColosseoRankPanelChange()->Trigger(this, NoArgs());
}

void ColosseoSOHandler::GetRecordHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    UpdateRecord(response->GetDTO<dto::ColosseoDynamicLogListDTO>());
}

void ColosseoSOHandler::UpdateRecord(dto::ColosseoDynamicLogListDTO* list)
{
    auto* owner = DomainUtil::GD<ColosseoRecordOwner>();
    auto* records = list != nullptr ? list->get_dynamics() : nullptr;
    // An empty list clears the old records, but a missing one keeps them.
    if (owner != nullptr && records != nullptr)
    {
        owner->ClearRecords();
        for (int32_t i = 0; i < records->get_Count() && i < Colosseo::kMaxPlayers; ++i)
            if (dto::ColosseoDynamicLogDTO* record = records->get_Item(i))
                owner->AddRecord(CreateRecord(record));
    }
    ColosseoEventsEx::GetOnColosseoRecordChange()->Trigger(this, NoArgs());
}

ColosseoPlayer* ColosseoSOHandler::CreateColosseoPlayer(dto::ColosseoOpponentDTO* record)
{
    // The refill loop passes over null entries before it calls this.
    Kelto::NotNull(record);
    auto* player = Kelto::New<ColosseoPlayer>();
    player->PlayerID = record->get_playerID();
    player->set_Name(record->get_name());
    player->Rank = record->get_rank();
    player->ID = record->get_id();
    player->Head = record->get_head();
    player->set_Level(record->get_level());
    player->set_Gender(static_cast<basal::domain::Gender>(record->get_gender()));
    player->UnionName = record->get_unionName();
    player->set_Power(record->get_power());
    return player;
}

ColosseoPlayer* ColosseoSOHandler::CreateColosseoPlayer(ranking::RankingItem* item)
{
    Kelto::NotNull(item);
    auto* player = Kelto::New<ColosseoPlayer>();
    player->PlayerID = item->GetFieldNumber(RankingFieldType::PlayerID);
    // A missing name is set to null outright, whereas a missing union name leaves the new player's
    // own default.
    player->set_Name(item->fieldMap->ContainsKey(RankingFieldType::PlayerName) ? item->GetFieldStr(RankingFieldType::PlayerName)
                                                                               : nullptr);
    player->Rank = static_cast<int32_t>(item->GetFieldNumber(RankingFieldType::Rank));
    player->Head = static_cast<int32_t>(item->GetFieldNumber(RankingFieldType::PlayerHead));
    player->set_Level(static_cast<int32_t>(item->GetFieldNumber(RankingFieldType::PlayerLevel)));
    player->set_Gender(static_cast<basal::domain::Gender>(static_cast<int32_t>(item->GetFieldNumber(RankingFieldType::PlayerGender))));
    if (item->fieldMap->ContainsKey(RankingFieldType::UnionName))
        player->UnionName = item->GetFieldStr(RankingFieldType::UnionName);
    // The cast gives null when the field is absent or holds another type, so a reader of Formation
    // must allow for null.
    player->Formation = dynamic_cast<fighter::FighterFormation*>(item->FindField(RankingFieldType::Formation));
    player->set_Power(item->GetFieldNumber(RankingFieldType::PlayerPower));
    return player;
}

ColosseoRankPlayer* ColosseoSOHandler::GetRankPlayer(dto::LuckyGuyDTO* record)
{
    Kelto::NotNull(record);
    auto* player = Kelto::New<ColosseoRankPlayer>();
    player->set_Name(record->get_name());
    player->Rank = record->get_rank();
    // The server's award list is converted here, so the panel's players carry the domain's type
    // and not the message's.
    player->AwardList = basal::domain::AwardList::Create(record->get_awardList());
    return player;
}

ColosseoRecord* ColosseoSOHandler::CreateRecord(dto::ColosseoDynamicLogDTO* record)
{
    Kelto::NotNull(record);
    auto* entry = Kelto::New<ColosseoRecord>();
    entry->Win = record->get_win();
    entry->Rank = record->get_rank();
    entry->OldRank = record->get_oldRank();
    entry->set_Name(record->get_opponentName());
    entry->Head = record->get_opponentHead();
    entry->Time = record->get_logTime();
    return entry;
}

void ColosseoSOHandler::InstallAlterStep()
{
    // The step is a static function and needs no handler object, which is why its event cannot
    // name one as sender.
    main::DTOHandler::SetStep(kRankAlterStep, main::DTOHandler::Step::FromLambda(&ApplyRankAlter));
}

void ColosseoSOHandler::ApplyRankAlter(System::Object* message)
{
    // A null message or one of another type casts to null and ends here quietly, as does a block
    // without a rank change.
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    dto::ColosseoRankAlertDTO* alert = block != nullptr ? block->get__colosseoRankAlter() : nullptr;
    if (alert == nullptr)
        return;
    dto::AwardListDTO* awards = alert->get_awardList();
    // The pack is made with or without an award list, so a non-null pack does not prove an award.
    auto* pack = Kelto::New<basal::domain::AwardPack>(basal::domain::AwardList::Create(awards)->GetAwardList());
    // HighRank follows the presence of the list, not the ranks: a change from best 490 to 90 with
    // a list gives true, and the same ranks without one give false.
    ColosseoEventsEx::GetOnColosseoRankChange()->Trigger(
        alert, ColosseoRankChangeEvent::Create(alert->get_rank(), alert->get_hightestRank(), alert->get_oldHightestRank(),
                                                 pack, awards != nullptr));
}
}  // namespace vask::zuv::colosseo

KELTO_DEFINE(vask::zuv::colosseo::ColosseoSOHandler)
