/*
 * Converts a shake row's lifecycle between the table's text and the stored enum, and indexes the
 * loaded rows by id for the skill rows to share.
 */
#include "vask/zuv/battle/skill/SkillShake.h"

#include "vask/zuv/util/Enums.h"

namespace vask::zuv::skill
{
// The text is derived from the enum at each read; the string that was set is not kept.
System::String* ZuvSkillShakeModel::get_Lifecycle()
{
    return util::Enums::GetName(lifecycle);
}

void ZuvSkillShakeModel::set_Lifecycle(System::String* value)
{
    lifecycle = util::Enums::ToEnum<StageLifecycle>(value);
}

SkillShakeMap* MakeShakeMap(basal::domain::ModelPackage<ZuvSkillShakeModel>* package)
{
    auto* map = Kelto::New<SkillShakeMap>();
    auto* rows = Kelto::NotNull(package)->get_ModelList();
    // A package without a list gives an empty map, whereas a null package or a null row fails at
    // NotNull.
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        ZuvSkillShakeModel* row = Kelto::NotNull(rows->get_Item(i));
        // set_Item overwrites an existing key, where Add would throw on a repeated id.
        map->set_Item(row->ID, row);
    }
    return map;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::SkillShakeInfo)
KELTO_DEFINE(vask::zuv::skill::ZuvSkillShakeModel)
