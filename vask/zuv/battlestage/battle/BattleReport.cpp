#include "vask/zuv/battlestage/battle/BattleReport.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/dto/BattlefieldDTO.h"

namespace vask::zuv::battle
{
void BattleReport::Ctor(dto::BattlefieldDTO* dto)
{
    battlefieldDTO = dto;
    motionStack = Kelto::New<MotionBlocks>();
}

void BattleReport::PushMotion(BattleMotion* motion)
{
    Kelto::NotNull(motion)->set_Index(count);
    const int32_t at = count % kBlockMotions;
    MotionBlock* block;
    if (at == 0)
    {
        block = MotionBlock::New(kBlockMotions);
        motionStack->Add(block);
    }
    else
        block = motionStack->get_Item(motionStack->get_Count() - 1);
    block->Elements()[at] = motion;
    ++count;
}

BattleMotion* BattleReport::GetMotion(int32_t index)
{
    if (count == 0)
        return nullptr;
    if (index == -1)
        index = count - 1;
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(count))
        Kelto::Raise<System::ArgumentOutOfRangeException>(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    return motionStack->get_Item(index / kBlockMotions)->Elements()[index % kBlockMotions];
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleReport)
