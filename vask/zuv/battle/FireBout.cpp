#include "vask/zuv/battle/FireBout.h"

#include "vask/zuv/battle/Battler.h"
#include "vask/zuv/battle/SkillFirer.h"

namespace vask::zuv::battle
{
FireBout* FireBout::Create(SkillFirer* firer, Battler* target, int32_t maxAttackTimes)
{
    FireBout* bout = Kelto::New<FireBout>();
    bout->firer = firer;
    bout->target = target;
    bout->maxAttackTimes = maxAttackTimes;
    return bout;
}

skill::HitType FireBout::get_HitType()
{
    if (!hasHitType)
        Kelto::Raise<System::InvalidOperationException>("The bout has not judged a hit yet");
    return hitType;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::FireBout)
