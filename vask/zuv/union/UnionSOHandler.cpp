/*
 * Writes the server's successful guild replies into the guild owner, the player and the city's
 * entries. OnInit binds the operations to handlers; a handler checks the reply, takes its DTO and
 * hands it to the Set methods, which build the client's records or fill the owner. State and guild
 * replies meet in SetUnionInfo, member replies in SetUnionMemberInfo. The handler keeps no guild
 * data itself: the owner and the player are looked up through DomainUtil when needed. Where the
 * screens are told from here, that comes last, so listeners read finished values.
 */
#include "vask/zuv/union/UnionSOHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/RankDTO.h"
#include "vask/dto/RanklistDTO.h"
#include "vask/dto/UnionApplicantDTO.h"
#include "vask/dto/UnionApplicantListDTO.h"
#include "vask/dto/UnionDTO.h"
#include "vask/dto/UnionFeastDTO.h"
#include "vask/dto/UnionMemberDTO.h"
#include "vask/dto/UnionMemberListDTO.h"
#include "vask/dto/UnionMemberQuitDTO.h"
#include "vask/dto/UnionStateDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/mission/MissionGoodsReward.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/ranking/RankingRecords.h"
#include "vask/zuv/union/UnionEvents.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"

namespace vask::zuv::union_
{
using basal::domain::DomainUtil;
using GuildService = server::UnionService;

namespace
{
// Looked up anew at each call and null while no owner is registered, which is why the handlers
// that write to it test it first.
UnionOwner* GuildOwner()
{
    return DomainUtil::GD<UnionOwner>();
}

// The callers wrap this in NotNull: once the owner exists, the player is required too.
player::Player* GuildPlayer()
{
    return DomainUtil::GD<player::Player>();
}

// The sender lets a listener tell these changes from the ones the owner announces itself, as on a
// member's removal. Call it after the last write.
void InfoChanged(System::Object* sender)
{
    UnionEvents::get_INS()->onChangedUnionInfoDomain->Trigger(sender, nullptr);
}

// Without an activity owner nothing happens, and the rest of the reply is still applied.
void SetCityEntry(manor::ManorMenuType entry, bool open)
{
    if (auto* activities = DomainUtil::GD<manor::ManorActivityOwner>())
        activities->SetOpen(entry, open);
}

// The owner's applicants become the list's, in its order; none without one.
void ReplaceApplicants(UnionOwner* owner, dto::UnionApplicantListDTO* list)
{
    // The clearing comes before the look at the list, so a missing list leaves no applicants
    // behind.
    if (owner->GetUnionApplicantPlayerList()->get_Count() > 0)
        owner->GetUnionApplicantPlayerList()->Clear();
    // A missing DTO and a DTO without its inner list both end as a count of 0.
    auto* applicants = list != nullptr ? list->get_applicantList() : nullptr;
    // Null entries are skipped. The owner takes at most kMaxMembers applicants, so a longer list
    // keeps its first ones.
    for (int32_t i = 0, n = applicants != nullptr ? applicants->get_Count() : 0; i < n; ++i)
        if (dto::UnionApplicantDTO* record = applicants->get_Item(i))
            owner->SetApplicantPlayer(UnionSOHandler::SetUnionApplicant(record));
}

// Keeps null out of the name fields, so their readers need no check of their own.
System::String* OrEmpty(System::String* text)
{
    return text != nullptr ? text : System::String::Empty();
}

}  // namespace

// Operations share a handler when their replies carry the same DTO: GetUnion, Quit and Apply bring
// a state, Create and BuildUnion a guild, Accept, Appoint and Relieve one member, Transfer and
// GetUnionMembers the whole list. A new operation must be bound to the handler that reads its DTO.
void UnionSOHandler::OnInit()
{
    const auto succeed = basal::SOListenType::SUCCEED;
    auto listen = [this, succeed](int32_t operation, Callback* handler) { AddListen(operation, handler, succeed); };
    listen(GuildService::OPERATION_ID_Create, Callback::Bind<&UnionSOHandler::GetUnionInfoHandler>(this));
    listen(GuildService::OPERATION_ID_GetUnion, Callback::Bind<&UnionSOHandler::GetUnionStateHandler>(this));
    listen(GuildService::OPERATION_ID_BuildUnion, Callback::Bind<&UnionSOHandler::GetUnionInfoHandler>(this));
    listen(GuildService::OPERATION_ID_GetApplicationList, Callback::Bind<&UnionSOHandler::GetApplicationListHandler>(this));
    listen(GuildService::OPERATION_ID_Accept, Callback::Bind<&UnionSOHandler::GetUnionMemberInfoHandler>(this));
    listen(GuildService::OPERATION_ID_Appoint, Callback::Bind<&UnionSOHandler::GetUnionMemberInfoHandler>(this));
    listen(GuildService::OPERATION_ID_Relieve, Callback::Bind<&UnionSOHandler::GetUnionMemberInfoHandler>(this));
    listen(GuildService::OPERATION_ID_Kick, Callback::Bind<&UnionSOHandler::GetUnionMemberQuitHandler>(this));
    listen(GuildService::OPERATION_ID_Transfer, Callback::Bind<&UnionSOHandler::GetMembersListHandler>(this));
    listen(GuildService::OPERATION_ID_Quit, Callback::Bind<&UnionSOHandler::GetUnionStateHandler>(this));
    listen(GuildService::OPERATION_ID_Apply, Callback::Bind<&UnionSOHandler::GetUnionStateHandler>(this));
    listen(GuildService::OPERATION_ID_GetUnionFeast, Callback::Bind<&UnionSOHandler::GetUnionFeastHandler>(this));
    listen(GuildService::OPERATION_ID_Feasting, Callback::Bind<&UnionSOHandler::FeastingHandler>(this));
    listen(GuildService::OPERATION_ID_GetUnionMembers, Callback::Bind<&UnionSOHandler::GetMembersListHandler>(this));
    listen(GuildService::OPERATION_ID_GetUnionRankInfo, Callback::Bind<&UnionSOHandler::GetUnionRankInfoHandler>(this));
}

void UnionSOHandler::GetUnionStateHandler(basal::ZuvResponse* response)
{
    // The owner is tested before anything is written, so without one the player's guild id and
    // applications stay as they were too.
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    auto* state = response->GetDTO<dto::UnionStateDTO>();
    if (state == nullptr)
    {
        // A success without a state only ends a running count-down; the player's guild and
        // applications stay.
        GuildOwner()->SetDismissTime(0);
        return;
    }
    player::Player* self = Kelto::NotNull(GuildPlayer());
    // Set even when no guild comes along: after leaving, the id alone says there is none, while
    // the owner keeps the last guild's values.
    self->set_UnionID(state->get_unionID());
    // A missing list means no applications, not unchanged ones, so the old ones are cleared.
    if (auto* applied = state->get_applyUnionIDList())
        self->SetApplyUnionIDList(applied);
    else
        self->ClearApplyUnionIDList();
    // SetUnionInfo sets the player's guild id again from the guild itself, so that one wins. It
    // also tells the screens; a state without a guild raises no change event here.
    if (dto::UnionDTO* guild = state->get_union())
        SetUnionInfo(guild);
    // The guild list reads the stored rows when the request's callback fills it.
    if (dto::RanklistDTO* page = state->get_ranklist())
        ranking::RankingRecords::HandleRankListDTO(page);
}

void UnionSOHandler::GetUnionInfoHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    // A reply without a guild changes nothing and tells nobody.
    if (auto* guild = response->GetDTO<dto::UnionDTO>())
        SetUnionInfo(guild);
}

void UnionSOHandler::SetUnionInfo(dto::UnionDTO* info)
{
    Kelto::NotNull(info);
    UnionOwner* owner = Kelto::NotNull(GuildOwner());
    Kelto::NotNull(GuildPlayer())->set_UnionID(info->get_unionID());
    owner->UnionID = info->get_unionID();
    owner->UnionName = OrEmpty(info->get_unionName());
    owner->ChairmanName = OrEmpty(info->get_chairmanName());
    owner->Level = info->get_level();
    owner->Rank = info->get_rank();
    owner->BuildExp = info->get_buildExp();
    owner->MaxBuildExp = info->get_maxBuildExp();
    owner->MemberNum = info->get_memberNum();
    System::String* notice = info->get_notice();
    // A null or empty announcement is replaced by the default text here, so readers of Notice
    // can't tell that none was written.
    owner->Notice = System::String::IsNullOrEmpty(notice) ? Kelto::Str(LudraLiterals::kUnionDefaultNotice).Get() : notice;
    owner->AutoAcceptPower = info->get_autoAcceptPower();
    owner->MaxMemberNum = info->get_maxMemberNum();
    // Every header restarts the count-down from the server's remaining milliseconds; 0 stops the
    // running one, as when no dissolution is pending.
    owner->SetDismissTime(info->get_dismissTime());
    // The server's number is the enum's value: 2 makes the player VICE_CHAIRMAN.
    owner->UnionPosition = static_cast<UnionPosition>(info->get_position());
    // Only -1 stands for no war; any other id opens the entry.
    SetCityEntry(manor::ManorMenuType::UNION_WAR, info->get_warID() != -1);
    // The position and the applicants must both be in place before the event, since HasApplicant
    // depends on the two.
    ReplaceApplicants(owner, info->get_applicantList());
    InfoChanged(this);
}

void UnionSOHandler::GetMembersListHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    auto* list = response->GetDTO<dto::UnionMemberListDTO>();
    // Left before the map is cleared, so a reply without a list keeps the known members.
    if (list == nullptr)
        return;
    // SetUnionMember only adds or replaces. Without the clearing, a list of 1, 5, 3 after 1, 2, 3
    // would leave member 2 in the map.
    GuildOwner()->ClearUnionMemberMap();
    SetUnionMember(list);
    InfoChanged(this);
}

void UnionSOHandler::SetUnionMember(dto::UnionMemberListDTO* list)
{
    UnionOwner* owner = Kelto::NotNull(GuildOwner());
    auto* members = Kelto::NotNull(list)->get_memberList();
    // A player id that comes twice ends with its later record. MemberNum isn't touched; it stays
    // the header's number.
    for (int32_t i = 0, n = members != nullptr ? members->get_Count() : 0; i < n; ++i)
        if (dto::UnionMemberDTO* record = members->get_Item(i))
            owner->UpdateUnionMember(SetUnionMemberInfo(record));
}

void UnionSOHandler::GetUnionMemberInfoHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    auto* record = response->GetDTO<dto::UnionMemberDTO>();
    if (record == nullptr)
        return;
    // Serves both cases: an accepted applicant is added, an appointed or relieved member's record
    // is replaced.
    GuildOwner()->UpdateUnionMember(SetUnionMemberInfo(record));
    InfoChanged(this);
}

void UnionSOHandler::GetUnionMemberQuitHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    // No event from here: the owner announces the removal itself, and only for an id it knows.
    if (auto* quit = response->GetDTO<dto::UnionMemberQuitDTO>())
        GuildOwner()->RemoveUnionMemeber(quit->get_playerID());
}

void UnionSOHandler::GetApplicationListHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    // The DTO may be null: a success without a list empties the applicants, unlike the member
    // list's reply. Nobody is told.
    ReplaceApplicants(GuildOwner(), response->GetDTO<dto::UnionApplicantListDTO>());
}

void UnionSOHandler::GetUnionFeastHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed() || GuildOwner() == nullptr)
        return;
    auto* feast = response->GetDTO<dto::UnionFeastDTO>();
    if (feast == nullptr)
        return;
    UnionOwner* owner = GuildOwner();
    owner->IsOpenFeast = feast->get_open();
    owner->IsRewardedFeast = feast->get_rewarded();
    // The cost applies to opening the feast, so an open feast, or a reply without a cost, also
    // drops the one held from an earlier reply.
    owner->FeastCost = feast->get_open() || feast->get_openResult() == nullptr
                           ? nullptr
                           : basal::domain::ActionResult::Create(feast->get_openResult());
}

void UnionSOHandler::FeastingHandler(basal::ZuvResponse* response)
{
    // The owner isn't needed here, so it isn't tested.
    if (response == nullptr || !response->get_Succeed())
        return;
    // The feast is taken: its city entry closes even when the pop-up cannot show.
    SetCityEntry(manor::ManorMenuType::UNION_FEAST, false);
    if (auto* award = response->GetDTO<dto::AwardListDTO>())
        mission::MissionUtil::ShowGoodsReward(
            Kelto::New<basal::domain::AwardPack>(basal::domain::AwardList::Create(award)->GetAwardList()));
}

void UnionSOHandler::GetUnionRankInfoHandler(basal::ZuvResponse* response)
{
    UnionOwner* owner = GuildOwner();
    if (response == nullptr || !response->get_Succeed() || owner == nullptr)
        return;
    // The single row goes to the owner and replaces the last one found; the state reply's page
    // goes to RankingRecords instead.
    owner->SeachRankingItem = ranking::RankingRecords::CreateRankingItem(response->GetDTO<dto::RankDTO>(), ranking::ZuvRankType::UNION_RANK);
}

// Builds a new record rather than changing the held one. Formation isn't filled from the reply, so
// a replacing record comes without the arena team.
UnionMemberInfo* UnionSOHandler::SetUnionMemberInfo(dto::UnionMemberDTO* record)
{
    Kelto::NotNull(record);
    auto* member = Kelto::New<UnionMemberInfo>();
    // ID and PlayerID are different numbers; the owner's map goes by PlayerID.
    member->ID = record->get_id();
    member->PlayerID = record->get_playerID();
    member->Head = record->get_head();
    member->set_Level(record->get_level());
    member->set_VipLevel(record->get_vipLevel());
    member->set_Power(record->get_power());
    member->name = OrEmpty(record->get_name());
    // Copied unchanged, as LastBuildTime is below: IsOnLine tests for exactly -1 and IsBuild for 0
    // or more.
    member->OffLineTime = record->get_offLineTime();
    member->UnionContribution = record->get_unionContribution();
    member->UnionPositionID = record->get_unionPositionID();
    member->ColoseoRank = record->get_coloseoRank();
    member->LastBuildTime = record->get_lastBuildTime();
    if (dto::ActionResultDTO* cost = record->get_todayBuildCost())
        member->TodayBuildCost = basal::domain::ActionResult::Create(cost);
    return member;
}

UnionApplicantPlayer* UnionSOHandler::SetUnionApplicant(dto::UnionApplicantDTO* record)
{
    Kelto::NotNull(record);
    auto* applicant = Kelto::New<UnionApplicantPlayer>();
    applicant->PlayerID = record->get_playerID();
    applicant->Head = record->get_head();
    // The cast takes the server's number as the enum's value; 1 is MALE.
    applicant->gender = static_cast<basal::domain::Gender>(record->get_gendar());
    applicant->set_VipLevel(record->get_vipLevel());
    applicant->name = OrEmpty(record->get_name());
    applicant->set_Level(record->get_level());
    applicant->ColoseoRank = record->get_coloseoRank();
    return applicant;
}
}  // namespace vask::zuv::union_

// The script name is spelled out because it differs from the C++ one: union is a keyword, so the
// namespace carries an underscore.
KELTO_DEFINE_NAMED(vask::zuv::union_::UnionSOHandler, "vask.zuv.union", "UnionSOHandler")
