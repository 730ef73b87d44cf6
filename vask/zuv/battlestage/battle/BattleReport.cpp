#include "vask/zuv/battlestage/battle/BattleReport.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/BattlefieldDTO.h"

namespace vask::zuv::battle
{
void BattleReport::Ctor(dto::BattlefieldDTO* dto)
{
    battlefieldDTO = dto;
    motionStack = Kelto::New<MotionList>();
}

void BattleReport::PushMotion(BattleMotion* motion)
{
    Kelto::NotNull(motion)->set_Index(motionStack->get_Count());
    motionStack->Add(motion);
}

BattleMotion* BattleReport::GetMotion(int32_t index)
{
    const int32_t count = motionStack->get_Count();
    if (count == 0)
        return nullptr;
    return motionStack->get_Item(index == -1 ? count - 1 : index);
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleReport)
