/*
 * Turns a tip into a tab kind and an index for the registry; a missing tip or unknown group name
 * raises before any tab is selected.
 */
#include "vask/zuv/battlestage/FailTipTabs.h"

#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::battlestage
{
common::ZuvTabType GetTabType(battle::BattleFailTipsModel* tip)
{
    return util::Enums::ToEnum<common::ZuvTabType>(Kelto::NotNull(tip)->TabGroup);
}

void SelectTipTab(battle::BattleFailTipsModel* tip)
{
    main::ZuvTabManager::Get()->SelectTab(GetTabType(tip), Kelto::NotNull(tip)->TabIndex);
}
}  // namespace vask::zuv::battlestage
