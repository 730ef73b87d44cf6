// A server's formation record as a snapshot formation: each fighter record
// becomes a FighterInfo in the record's order, the totem (when there is one)
// both the formation's Totem and its last fighter. Used by every module that
// shows a team the server sends (a guard team, a defence, a ranking entry).
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace dto
{
class FighterInfoDTO;
class FormationInfoDTO;
class TeamInfoDTO;
}  // namespace dto

namespace vask::zuv::fighter
{
class FighterFormation;
class FighterInfo;

class FormationRecords : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // An absent record gives the empty formation; absent fighter records are
    // skipped.
    KELTO_METHOD_DECL(static FighterFormation*, SetFormation, (dto::FormationInfoDTO * record));
    // NullReferenceException for an absent record.
    KELTO_METHOD_DECL(static FighterInfo*, SetFighterInfo, (dto::FighterInfoDTO * record));
    // A guard team's first formation; none for an absent team or one
    // without formations.
    KELTO_METHOD_DECL(static FighterFormation*, SetTeamFormation, (dto::TeamInfoDTO * team));
};
}  // namespace vask::zuv::fighter
