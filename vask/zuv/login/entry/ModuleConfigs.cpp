/*
 * Builds the ordered list of the modules' configurations and runs them one after another as a
 * fiber. get_CONFIGS makes the list on first use and keeps it; Run takes a leading configuration
 * and such a list, and yields each appended configuration before it looks at its outcome. The
 * first failure is logged and ends the run. Only a run without failures sets Zuv::ModuleConfigsOK,
 * which the login waits for.
 */
#include "vask/zuv/login/entry/ModuleConfigs.h"

#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "vask/zuv/activity/ActivityConfig.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/skill/SkillConfig.h"
#include "vask/zuv/battlestage/BattleStageConfig.h"
#include "vask/zuv/campaign/ui/CampaignConfig.h"
#include "vask/zuv/chat/ChatConfig.h"
#include "vask/zuv/colosseo/ColosseoConfig.h"
#include "vask/zuv/colosseo/ui/ColosseoScreensConfig.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/drama/DramaConfig.h"
#include "vask/zuv/expedition/ExpeditionConfig.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/formation/FormationConfig.h"
#include "vask/zuv/guide/GuideCriterias.h"
#include "vask/zuv/handbook/Handbook.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/mail/MailModule.h"
#include "vask/zuv/mission/MissionConfig.h"
#include "vask/zuv/modules/manor/ManorConfig.h"
#include "vask/zuv/modules/package/PackageConfig.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/ranking/RankingConfig.h"
#include "vask/zuv/ranking/ui/RankingModule.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/shop/ShopConfig.h"
#include "vask/zuv/totemsecret/TotemSecretConfig.h"
#include "vask/zuv/treasurebox/TreasureBoxConfig.h"
#include "vask/zuv/trial/TrialConfig.h"
#include "vask/zuv/union/ui/UnionConfig.h"
#include "vask/zuv/ware/module/WareConfig.h"
#include "vask/zuv/ware/ui/WareScreensConfig.h"

namespace vask::zuv
{
namespace
{
// Makes one new object for each type argument, so the order of the arguments is the order in which
// the configurations run.
template <class... Configs>
ModuleConfigs::List* MakeList()
{
    auto* list = ModuleConfigs::List::New(static_cast<int32_t>(sizeof...(Configs)));
    // The fold below uses the comma operator, which works from left to right: with three types the
    // slots 0, 1 and 2 are filled in the order written, and the index never reaches the length.
    int32_t at = 0;
    (((*list)[at++] = Kelto::New<Configs>()), ...);
    return list;
}

// Answers whether the run must end here, and logs the reason. It is meaningful only after the
// configuration has been yielded, since an outcome is not known before.
bool StoppedAt(basal::Config* config)
{
    if (!config->get_Failed())
        return false;
    // The message joins the configuration's runtime class name with its failure text, so the log
    // names the module without the list holding any names. Failure is read only once get_Failed
    // has said yes.
    LogContext::GetLogger(Kelto::Str("AuthEntry"))
        ->Error(Kelto::Str("The configuration stopped at " + std::string(config->GetKeltoClass()->name.c_str()) + ": " +
                           config->Failure->ToUTF8()),
                nullptr);
    return true;
}
}  // namespace

ModuleConfigs::List* ModuleConfigs::get_CONFIGS()
{
    // The order is the game's, with two kept differences: the battle stage
    // comes right after the battle module, not after the fighters, as its
    // configuration stages the battles of the service the battle module
    // makes; and the arena, the ranking and the equipment have their screens
    // configured right after their modules, by configurations of their own,
    // since the screens are libraries above the modules and a module's
    // library cannot name them.
    // The guide's criterion kinds join the story's table before the story
    // module reads its tables.
    drama::GuideCriteriaKinds::Register();
    // The list is made once, and later calls return the same configuration objects, not fresh
    // ones. The registration above stands outside this test and so runs on every call.
    if (CONFIGS == nullptr)
        CONFIGS = MakeList<fighter::FighterConfig,
                           manor::ManorConfig,
                           campaign::CampaignConfig,
                           treasurebox::TreasureBoxConfig,
                           shop::ShopConfig,
                           mission::MissionConfig,
                           package::PackageConfig,
                           formation::FormationConfig,
                           skill::SkillConfig,
                           trial::TrialConfig,
                           battle::BattleConfig,
                           battlestage::BattleStageConfig,
                           colosseo::ColosseoConfig,
                           colosseo::ColosseoScreensConfig,
                           ranking::RankingConfig,
                           ranking::RankingScreensConfig,
                           union_::UnionConfig,
                           chat::ChatConfig,
                           mail::MailConfig,
                           expedition::ExpeditionConfig,
                           ware::WareConfig,
                           ware::WareScreensConfig,
                           totemsecret::TotemSecretConfig,
                           handbook::HandbookConfig,
                           activity::ActivityConfig,
                           player::PlayerConfig,
                           role::RoleConfig,
                           contentTip::ContentTipConfig,
                           drama::DramaConfig>();
    return CONFIGS;
}

// Runs the leading configuration, then the list from its start. Both arguments must be given; the
// list may be empty, and then the first one alone decides the outcome.
Kelto::Enumerator ModuleConfigs::Run(basal::Config* first, List* configs)
{
    // The frame keeps its own references, because the caller's raw pointers are not bound to last
    // across the yields.
    Kelto::Ref<basal::Config> head = Kelto::NotNull(first);
    Kelto::Ref<List> all = Kelto::NotNull(configs);
    co_yield Zuv::AppendConfig(head).Get();
    // When the leading configuration fails, none of the list is appended.
    if (StoppedAt(head))
        co_return;
    for (int32_t i = 0; i < all->get_Length(); ++i)
    {
        Kelto::Ref<basal::Config> config = (*all)[i];
        // A configuration is appended only after the one before it has been yielded and found
        // good, so a module may rely on those earlier in the list.
        co_yield Zuv::AppendConfig(config).Get();
        if (StoppedAt(config))
            co_return;
    }
    // Reached only when nothing failed. A stopped run leaves the flag alone, and StartAuth then
    // does not fire the login event.
    Zuv::ModuleConfigsOK = true;
}
}  // namespace vask::zuv

KELTO_DEFINE(vask::zuv::ModuleConfigs)
