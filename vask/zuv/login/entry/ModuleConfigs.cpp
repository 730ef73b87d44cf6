#include "vask/zuv/login/entry/ModuleConfigs.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/zuv/activity/ActivityConfig.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/skill/SkillConfig.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/mission/MissionConfig.h"
#include "vask/zuv/package/PackageConfig.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/ranking/RankingConfig.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/treasurebox/TreasureBoxConfig.h"
#include "vask/zuv/trial/TrialConfig.h"
#include "vask/zuv/ware/module/WareConfig.h"

namespace vask::zuv
{
namespace
{
template <class... Configs>
ModuleConfigs::List* MakeList()
{
    auto* list = ModuleConfigs::List::New(static_cast<int32_t>(sizeof...(Configs)));
    int32_t at = 0;
    (((*list)[at++] = Kelto::New<Configs>()), ...);
    return list;
}
}  // namespace

ModuleConfigs::List* ModuleConfigs::get_CONFIGS()
{
    // The modules still without a configuration (battle stage, main city,
    // arena, chat, mail, handbook, guild, expedition,
    // story scenes) join at their places in this order.
    if (CONFIGS == nullptr)
        CONFIGS = MakeList<fighter::FighterConfig,
                           campaign::CampaignConfig,
                           treasurebox::TreasureBoxConfig,
                           shop::ShopConfig,
                           mission::MissionConfig,
                           package::PackageConfig,
                           formation::FormationConfig,
                           skill::SkillConfig,
                           trial::TrialConfig,
                           battle::BattleConfig,
                           ranking::RankingConfig,
                           ware::WareConfig,
                           totemsecret::TotemSecretConfig,
                           activity::ActivityConfig,
                           player::PlayerConfig,
                           role::RoleConfig,
                           contentTip::ContentTipConfig>();
    return CONFIGS;
}
}  // namespace vask::zuv

KELTO_DEFINE(vask::zuv::ModuleConfigs)
