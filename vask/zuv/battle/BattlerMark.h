// A battler named by its place: camp, formation and position, so the
// recorder and the stage refer to battlers without holding them. Marks are
// equal when their battler ids are.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"

namespace vask::zuv::battle
{
class Battler;

struct BattlerMark
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, battlerID);
    KELTO_MEMBER(Camp, camp);
    KELTO_MEMBER(int32_t, formationIndex);
    KELTO_MEMBER(int32_t, formationID);
    KELTO_MEMBER(basal::Position, position);
    KELTO_MEMBER(int32_t, positionIndex);

    // battlerID -1, every other field 0.
    KELTO_METHOD_DECL(static BattlerMark, get_Null, ());
    // KeyNotFoundException for a position index without a cell.
    KELTO_STATIC_OVERLOAD_DECL(BattlerMark, Create, (Camp camp, int32_t formationIndex, int32_t positionIndex));
    KELTO_STATIC_OVERLOAD_DECL(BattlerMark, Create, (int32_t formationID, int32_t positionIndex));
    KELTO_STATIC_OVERLOAD_DECL(BattlerMark, Create, (int32_t battlerID));
    KELTO_STATIC_OVERLOAD_DECL(BattlerMark, Create, (Battler * battler));

    KELTO_METHOD_DECL(int32_t, get_BattlerID, ()) const { return battlerID; }
    KELTO_METHOD_DECL(Camp, get_Camp, ()) const { return camp; }
    KELTO_METHOD_DECL(int32_t, get_FormationIndex, ()) const { return formationIndex; }
    KELTO_METHOD_DECL(int32_t, get_FormationID, ()) const { return formationID; }
    KELTO_METHOD_DECL(basal::Position, get_Position, ()) const { return position; }
    KELTO_METHOD_DECL(int32_t, get_PositionIndex, ()) const { return positionIndex; }
    // The position on the stage: the position less (1, 1).
    KELTO_METHOD_DECL(basal::Position, get_StagePosition, ()) const { return position - basal::Position::get_ONE(); }

    KELTO_METHOD_DECL(bool, Equals, (System::Object * other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const { return battlerID; }
    KELTO_METHOD_DECL(static bool, op_Equality, (BattlerMark l, BattlerMark r)) { return l.battlerID == r.battlerID; }
    KELTO_METHOD_DECL(static bool, op_Inequality, (BattlerMark l, BattlerMark r)) { return l.battlerID != r.battlerID; }
};
inline bool operator==(BattlerMark l, BattlerMark r)
{
    return BattlerMark::op_Equality(l, r);
}
}  // namespace vask::zuv::battle
