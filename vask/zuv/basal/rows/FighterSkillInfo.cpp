/*
 * Resolves the texts of a skill entry: Alias to a skill row, UnlockQuality to its enum value,
 * converted anew on each call.
 */
#include "vask/zuv/basal/rows/FighterSkillInfo.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::fighter
{
void FighterSkillInfo::Ctor()
{
    UnlockQuality = System::String::Empty();
}

SkillModel* FighterSkillInfo::GetSkillModel()
{
    // Once a row is kept, a later change of Alias has no effect here.
    if (skillModel == nullptr)
        skillModel = basal::domain::DomainUtil::GetModel<SkillModel>(Alias);
    return skillModel;
}

basal::domain::FighterQuality FighterSkillInfo::get_Quality()
{
    return util::Enums::ToEnum<basal::domain::FighterQuality>(UnlockQuality);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterSkillInfo)
