/*
 * Registers what the campaign needs with the shared services: rows and state objects, handlers,
 * the red-dot check and the views. The two async steps only return step sequences: the domain one
 * hands LoadDomains to DomainPhase, and the view one is a coroutine that registers one view each
 * time it is resumed. Bundle names come from one table by position, shared by the name getters and
 * the view registration.
 */
#include "vask/zuv/campaign/ui/CampaignConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/campaign/module/CampaignSOHandler.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/campaign/ui/CampaignBoxRedDot.h"
#include "vask/zuv/campaign/ui/CampaignEventHandler.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/manor/ui/ManorUI.h"
#include "vask/zuv/manor/ui/ZuvManorUiLiterals.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace vask::zuv::campaign
{
namespace L = LudraLiterals;

namespace
{
// The index is a position in kCampaignBundles and is not checked here. The getters below use 0 to
// 8 and RegisterViews uses the same numbers directly, so a change in the table's order has to be
// followed in both places.
System::String* Bundle(int32_t index)
{
    return Kelto::Str(L::kCampaignBundles[index]);
}

// Logged after a step is done, so the last line in the log shows how far LoadDomains got.
void Progress(const char* step)
{
    LudraEngine::Debug::Log(Kelto::Str(std::string("campaign: ") + step));
}
}  // namespace

System::String* CampaignAssetBundleName::get_CAMPAIGN_PANEL() { return Bundle(0); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_SHOP_TIP() { return Bundle(1); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_RANKING_PANEL() { return Bundle(2); }
System::String* CampaignAssetBundleName::get_CHALLENGE_BOX_PANEL() { return Bundle(3); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_BOX_PANEL() { return Bundle(4); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_ZUV_AWARD_PANEL() { return Bundle(5); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_ICON() { return Bundle(6); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_MAP() { return Bundle(7); }
System::String* CampaignAssetBundleName::get_CAMPAIGN_NODE() { return Bundle(8); }

void CampaignConfig::LoadDomains(DomainPhase::Registration* registration)
{
    basal::domain::DomainUtil::AddItemModelsByText<ZuvCampaignLevelsModel>(Kelto::Str(L::kCampaignLevelsTableName));
    Progress("level rows loaded");
    // The level rows went in through DomainUtil; the three state objects go through the
    // registration that was passed in instead.
    DomainPhase::Register(registration, Kelto::New<CampaignOwner>());
    Progress("campaign owner registered");
    DomainPhase::Register(registration, Kelto::New<CampaignZuvAward>());
    Progress("bonus award record registered");
    DomainPhase::Register(registration, Kelto::New<CampaignMopUpAwardInfo>());
    Progress("mop-up record registered");
}

void CampaignConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<CampaignEventHandler>());
    // CampaignBoxRedDot::Store compares against this check before it writes, so the check goes in
    // together with the handlers.
    CampaignBoxRedDot::Install();
}

basal::Config::Steps* CampaignConfig::ConfigDomainAsync()
{
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void CampaignConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // The server has to exist by the time this step runs.
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<CampaignSOHandler>());
    CampaignSync::InstallAlterSteps();
}

basal::Config::Steps* CampaignConfig::ConfigViewAsync()
{
    return RegisterViews(Zuv::get_ViewManager());
}

Kelto::Enumerator CampaignConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewKeys;
    using basal::ViewType;
    // The Ref lives in the coroutine's frame and holds the manager across the yields. The lambda
    // below captures it by reference, which works because both live in that same frame.
    Kelto::Ref<basal::ViewManager> manager = Kelto::NotNull(views);
    // Returns the registered view so that attributes can be chained onto it, as the campaign view
    // does. Four views use a prefab named like its bundle; the other three share a bundle and name
    // their own prefab.
    auto add = [&manager](const char* key, System::String* bundle, System::String* prefab, ViewType type) {
        auto* view = Kelto::New<basal::View>(Kelto::Str(key), Kelto::New<basal::PrefabViewRootLoader>(bundle, prefab), type);
        manager->Register(view);
        return view;
    };
    // Over the campaign the city shows its menu bar only and keeps its camera.
    add(ViewKeys::CAMPAIGN_VIEW, Bundle(0), Bundle(0), ViewType::PANEL)
        ->SetAttr(Kelto::Str(L::kManorUIModeAttrKey), Kelto::Box(manor::ManorUIMode::MENU))
        ->SetAttr(Kelto::Str(L::kMainKeepCameraAttr), Kelto::Box(true));
    co_yield nullptr;
    add(ViewKeys::CHALLENGE_VIEW, Bundle(3), Bundle(3), ViewType::PANEL);
    co_yield nullptr;
    add(ViewKeys::CAMPAIGN_RANKING_VIEW, Bundle(2), Bundle(2), ViewType::BOX);
    co_yield nullptr;
    add(ViewKeys::CAMPAIGN_BOX_VIEW, Bundle(4), Bundle(4), ViewType::BOX);
    co_yield nullptr;
    // Takes its prefab from bundle 3, which the challenge view uses too. The two shop tips below
    // share bundle 1 in the same way.
    add(ViewKeys::CAMPAIGN_MOP_UP_VIEW, Bundle(3), Kelto::Str(L::kCampaignMopUpPrefab), ViewType::BOX);
    co_yield nullptr;
    add(ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW, Bundle(1), Kelto::Str(L::kCampaignMysticalTipPrefab), ViewType::BOX);
    co_yield nullptr;
    add(ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW, Bundle(1), Kelto::Str(L::kCampaignBlackMarketTipPrefab), ViewType::BOX);
    // This yield follows the last view as well, so the seventh MoveNext still answers true and the
    // eighth ends the sequence.
    co_yield nullptr;
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignAssetBundleName)
KELTO_DEFINE(vask::zuv::campaign::CampaignConfig)
