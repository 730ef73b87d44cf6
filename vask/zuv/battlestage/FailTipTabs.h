// The tab a battle-failure tip leads to: the defeat screen's shortcut opens
// the tip's view, then selects tab TabIndex of the group its TabGroup names
// (a member name of the tab kinds) through the tab registry.
#pragma once

#include "vask/zuv/common/ZuvTab.h"

namespace vask::zuv::battle
{
class BattleFailTipsModel;
}  // namespace vask::zuv::battle

namespace vask::zuv::battlestage
{
// The tab kind of the tip's group; ArgumentException for a name of no kind,
// NullReferenceException for no tip.
common::ZuvTabType GetTabType(battle::BattleFailTipsModel* tip);
// Selects the tip's tab in the registry's group of its kind; nothing while
// no screen has made a group of that kind.
void SelectTipTab(battle::BattleFailTipsModel* tip);
}  // namespace vask::zuv::battlestage
