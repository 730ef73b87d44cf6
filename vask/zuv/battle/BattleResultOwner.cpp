/*
 * Decides from a defeat tip's table row whether its feature and its tab are open, reading the
 * feature through the feature-unlock owner and the tab from the player's level, two independent
 * checks.
 */
#include "vask/zuv/battle/BattleResultOwner.h"

#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battle
{
using basal::domain::ZuvFuncSys;

basal::domain::FuncSysOwner* BattleFailTipsModel::get_Owner()
{
    return basal::domain::DomainUtil::get_FuncSysOwner();
}

bool BattleFailTipsModel::IsOpenFuncSys()
{
    // The FuncSys text is converted on each call, so an edited row takes effect at once.
    return Kelto::NotNull(get_Owner())->IsOpen(util::Enums::ToEnum<ZuvFuncSys>(FuncSys));
}

int32_t BattleFailTipsModel::GetOpenLevel()
{
    basal::domain::FuncSysModel* rule =
        Kelto::NotNull(get_Owner())->GetFuncSysModel(util::Enums::ToEnum<ZuvFuncSys>(FuncSys));
    return rule != nullptr ? rule->get_OpenLevel() : 0;
}

bool BattleFailTipsModel::IsOpenTab()
{
    // Inclusive: with TabOpenLevel 30, level 30 opens the tab and 29 does not.
    return basal::domain::DomainHost::GetPlayerLevel() >= TabOpenLevel;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleFailTipsModel)
KELTO_DEFINE(vask::zuv::battle::BattleResultOwner)

::vask::zuv::battle::BattleResultOwner* vask::zuv::basal::domain::DomainUtil::get_BattleResultOwner()
{
    return GD<::vask::zuv::battle::BattleResultOwner>();
}
