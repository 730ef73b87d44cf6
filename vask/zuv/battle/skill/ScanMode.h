// The orders in which a skill looks for the first position to aim at, as an
// enumeration of objects: the skill table names them, the server numbers
// them. Made once, on the first lookup.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/Position.h"
#include "vask/zuv/basal/XEnum.h"
#include "vask/zuv/util/NamedConstants.h"

namespace vask::zuv::battle
{
class BattleFormation;
}

namespace vask::zuv::skill
{
enum class ScanModeId : int32_t
{
    FRONT = 1,
    BACK = 2,
    BACK_CENTER = 3,
};
KELTO_ENUM(ScanModeId)

class ScanMode : public basal::XEnumOf<ScanMode>
{
    KELTO_SCRIPT_CLASS(basal::XEnumOf<ScanMode>)
public:
    // ArgumentException for a name or id of no mode.
    KELTO_METHOD_DECL(static ScanMode*, ForName, (System::String * name));
    KELTO_METHOD_DECL(static ScanMode*, ForID, (int32_t id));
    static ScanMode* Get(ScanModeId id) { return ForID(static_cast<int32_t>(id)); }
    // The first live battler that is not a totem, column by column from the
    // mode's first column, each column's rows from the start row outwards
    // (FRONT and BACK start at the source's row, BACK_CENTER at row 1); the
    // position ZERO and false when there is none.
    bool ScanTargetPosition(basal::Position source, battle::BattleFormation* formation, basal::Position& result);

private:
    static void EnsureModes();
};
}  // namespace vask::zuv::skill

namespace vask::zuv::util
{
template <>
struct NamedConstants<skill::ScanMode> : std::true_type
{
};
}  // namespace vask::zuv::util
