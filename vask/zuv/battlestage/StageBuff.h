// The stage's record of a buff on a battler: the buff's row, its mark and
// the effects its releasing skill's level shows while the buff lasts.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/skill/EffectModel.h"

namespace vask::zuv::skill
{
class ZuvBuffModel;
}
namespace vask::zuv::battlestage
{
class StageBattler;
class StageSkill;

class StageBuff : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    // The effects are those of the buff's row at the skill's level.
    KELTO_METHOD_DECL(static StageBuff*, Create, (battle::BuffMark buffMark, StageSkill* skill));
    KELTO_PROPERTY_GET_DECL(skill::ZuvBuffModel*, Model, { return model; })
    KELTO_PROPERTY_GET_DECL(battle::BuffMark, Mark, { return mark; })
    // Each effect loads and plays on the battler as a fiber of its own.
    KELTO_METHOD_DECL(void, OnAdded, (StageBattler * battler));
    // Each effect lets one user go.
    KELTO_METHOD_DECL(void, OnRemoved, (StageBattler * battler));
    KELTO_METHOD_DECL(void, Dispose, ()) override { effectModelList = nullptr; }

    KELTO_MEMBER(skill::ZuvBuffModel*, model);
    KELTO_MEMBER(battle::BuffMark, mark);
    KELTO_MEMBER(skill::EffectModelOwner::Effects*, effectModelList);
};
}  // namespace vask::zuv::battlestage
