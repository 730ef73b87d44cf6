/*
 * Ties a buff's effects to its stay on a battler. Create picks the effect models once, and OnAdded
 * and OnRemoved walk that same list, so each model loaded has its matching unload. Dispose drops
 * the list and so has to come last.
 */
#include "vask/zuv/battlestage/StageBuff.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
StageBuff* StageBuff::Create(battle::BuffMark buffMark, StageSkill* skill)
{
    auto* buff = Kelto::New<StageBuff>();
    buff->mark = buffMark;
    buff->model = Kelto::NotNull(buffMark.get_Model());
    buff->effectModelList = buff->model->GetEffectModels(Kelto::NotNull(skill)->get_Level(),
                                                         basal::domain::DomainUtil::GD<skill::EffectModelOwner>());
    return buff;
}

void StageBuff::OnAdded(StageBattler* battler)
{
    Kelto::NotNull(battler);
    // A null list counts as empty. Each load is a fiber of its own, so adding a buff does not wait
    // for its effects.
    for (int32_t i = 0, n = effectModelList != nullptr ? effectModelList->get_Count() : 0; i < n; ++i)
        Zuv::RunFiber(battler->LoadEffect(effectModelList->get_Item(i)));
}

void StageBuff::OnRemoved(StageBattler* battler)
{
    Kelto::NotNull(battler);
    for (int32_t i = 0, n = effectModelList != nullptr ? effectModelList->get_Count() : 0; i < n; ++i)
        battler->UnloadEffect(effectModelList->get_Item(i));
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::StageBuff)
