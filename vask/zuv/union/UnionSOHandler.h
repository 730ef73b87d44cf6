// The guild's operation handler: the state replies (the guild, an
// application, leaving) set the player's guild and applications and the
// guild's header; the guild's own replies (founding, donating) its header;
// the member replies the member records; the applicant list, the feast's
// state and the feast's award. Failed replies reach none of these.
#pragma once

#include "vask/zuv/basal/server/SOHandler.h"

namespace dto
{
class UnionApplicantDTO;
class UnionDTO;
class UnionMemberDTO;
class UnionMemberListDTO;
}  // namespace dto

namespace vask::zuv::union_
{
class UnionApplicantPlayer;
class UnionMemberInfo;

class UnionSOHandler : public basal::SOHandler
{
    KELTO_SCRIPT_CLASS(basal::SOHandler)
public:
    void OnInit() override;
    KELTO_METHOD_DECL(void, GetUnionStateHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionInfoHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetMembersListHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionMemberInfoHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionMemberQuitHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetApplicationListHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionFeastHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, FeastingHandler, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, GetUnionRankInfoHandler, (basal::ZuvResponse * response));

    // The guild's header, its dissolution count-down, the player's position,
    // the city's guild-war entry and the applicants; then the screens are told.
    KELTO_METHOD_DECL(void, SetUnionInfo, (dto::UnionDTO * info));
    // Every member of the list into the member map, replacing by player id.
    KELTO_METHOD_DECL(static void, SetUnionMember, (dto::UnionMemberListDTO * list));
    KELTO_METHOD_DECL(static UnionMemberInfo*, SetUnionMemberInfo, (dto::UnionMemberDTO * record));
    KELTO_METHOD_DECL(static UnionApplicantPlayer*, SetUnionApplicant, (dto::UnionApplicantDTO * record));
};
}  // namespace vask::zuv::union_
