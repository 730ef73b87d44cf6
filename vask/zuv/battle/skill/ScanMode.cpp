/*
 * Finds the first position a skill aims at by walking a 3 by 3 formation in the order its mode
 * sets. Both lookups create the mode objects through EnsureModes before they ask the shared
 * enumeration base, which could not find them otherwise.
 */
#include "vask/zuv/battle/skill/ScanMode.h"

#include <string>

#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/battle/BattleTeam.h"

namespace vask::zuv::skill
{
KELTO_DEFINE_ENUM_MEMBERS(ScanModeId, ::Kelto::kGameAssembly, "vask.zuv.skill", "ScanModeId",
                          Kelto::Member("FRONT", ScanModeId::FRONT), Kelto::Member("BACK", ScanModeId::BACK),
                          Kelto::Member("BACK_CENTER", ScanModeId::BACK_CENTER))

void ScanMode::EnsureModes()
{
    static const bool made = []
    {
        for (ScanModeId id : {ScanModeId::FRONT, ScanModeId::BACK, ScanModeId::BACK_CENTER})
        {
            std::string name;
            Kelto::FindEnumName(Kelto::ClassOf<ScanModeId>(), static_cast<int64_t>(id), name);
            Kelto::New<ScanMode>(static_cast<int32_t>(id), Kelto::Str(name));
        }
        return true;
    }();
    (void)made;
}

bool ScanMode::ScanTargetPosition(basal::Position source, battle::BattleFormation* formation, basal::Position& result)
{
    // Indexed by the start row. From the middle row, row 0 is tried before row 2.
    static constexpr int32_t kRowOrders[3][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}};
    const auto mode = static_cast<ScanModeId>(GetID());
    // FRONT walks columns 1, 0, -1 and the other modes -1, 0, 1. Columns form the outer loop, so a
    // battler in an earlier column wins over one in the source's own row further on. FRONT from
    // row 2 tries (2, 1), (1, 1), (0, 1), then (2, 0).
    const int32_t firstCol = mode == ScanModeId::FRONT ? 1 : -1;
    const int32_t step = mode == ScanModeId::FRONT ? -1 : 1;
    const int32_t startRow = mode == ScanModeId::BACK_CENTER ? 1 : source.row;
    result = basal::Position::get_ZERO();
    // Keeps the index into kRowOrders in range. BACK_CENTER has a fixed start row and passes
    // whatever the source is.
    if (startRow < 0 || startRow > 2)
        return false;
    for (int32_t c = 0, col = firstCol; c < 3; ++c, col += step)
        for (int32_t row : kRowOrders[startRow])
        {
            battle::ZuvBattler* battler = Kelto::NotNull(formation)->GetBattler(row, col, true);
            if (battler != nullptr && battler->get_Live())
            {
                result = battler->position;
                return true;
            }
        }
    return false;
}

ScanMode* ScanMode::ForName(System::String* name)
{
    EnsureModes();
    return basal::XEnum::ForName<ScanMode>(name);
}

ScanMode* ScanMode::ForID(int32_t id)
{
    EnsureModes();
    return basal::XEnum::ForID<ScanMode>(id);
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::ScanMode)
