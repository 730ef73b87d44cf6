/*
 * Turns the bundle name literals into managed strings, all at once on the first request, and
 * builds the argument object of the skill-use events.
 */
#include "vask/zuv/battlestage/BattleStageUtil.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"

namespace vask::zuv::battlestage
{
System::String* BattleStageAssetBundleName::Name(int32_t index)
{
    // Checked before the cache, so a bad index such as 4 throws without building the array.
    if (index < 0 || index >= kCount)
        Kelto::Raise<System::ArgumentOutOfRangeException>("index");
    if (names == nullptr)
    {
        auto* made = Kelto::Array<System::String*>::New(kCount);
        for (int32_t i = 0; i < kCount; ++i)
            (*made)[i] = Kelto::Str(LudraLiterals::kBattleStageBundleNames[i]);
        // Stored only once it is filled, so names is either null or holds all kCount entries.
        names = made;
    }
    return (*names)[index];
}

UseSkillArgs* UseSkillArgs::Create(int64_t skillID)
{
    auto* args = Kelto::New<UseSkillArgs>();
    args->skillID = skillID;
    return args;
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::BattleStageAssetBundleName)
KELTO_DEFINE(vask::zuv::battlestage::BattleStageUtil)
KELTO_DEFINE(vask::zuv::battlestage::UseSkillArgs)
KELTO_DEFINE(vask::zuv::battlestage::StagePointInfo)
