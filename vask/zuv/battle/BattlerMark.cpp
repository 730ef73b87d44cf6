/*
 * Builds marks from whatever names a battler: the shorter Create overloads split an id by hundreds
 * and pass the parts on until the three-argument one fills in every field through BattleUtil.
 */
#include "vask/zuv/battle/BattlerMark.h"

#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/Battler.h"

namespace vask::zuv::battle
{
BattlerMark BattlerMark::get_Null()
{
    BattlerMark mark{};
    // A zeroed mark would equal the mark of a battler with id 0.
    mark.battlerID = -1;
    return mark;
}

BattlerMark BattlerMark::Create(Camp camp, int32_t formationIndex, int32_t positionIndex)
{
    BattlerMark mark{};
    mark.battlerID = BattleUtil::GetBattlerID(camp, formationIndex, positionIndex);
    mark.camp = camp;
    mark.formationIndex = formationIndex;
    mark.formationID = BattleUtil::GetFormationID(camp, formationIndex);
    mark.position = BattleUtil::Index2Position(positionIndex);
    mark.positionIndex = positionIndex;
    return mark;
}

BattlerMark BattlerMark::Create(int32_t formationID, int32_t positionIndex)
{
    return Create(static_cast<Camp>(formationID / 100), formationID % 100, positionIndex);
}

BattlerMark BattlerMark::Create(int32_t battlerID)
{
    // Battler id 20304 splits into formation 203 and position 4, and formation 203 then into camp
    // 2 and formation index 3.
    return Create(battlerID / 100, battlerID % 100);
}

BattlerMark BattlerMark::Create(Battler* battler)
{
    return Create(Kelto::NotNull(battler)->get_ID());
}

bool BattlerMark::Equals(System::Object* other) const
{
    // The exact class is checked first because Unbox needs a boxed BattlerMark.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    return Kelto::Unbox<BattlerMark>(other)->battlerID == battlerID;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattlerMark)
