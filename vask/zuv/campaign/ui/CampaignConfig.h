// The campaign module's configuration: its event handler, the level rows
// with the campaign state and the two award records (made on a worker while
// the pipeline waits), the reply handler with the alteration block's three
// campaign steps, and the seven views.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::campaign
{
class CampaignAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_SHOP_TIP, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_RANKING_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CHALLENGE_BOX_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_BOX_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_ZUV_AWARD_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_ICON, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_MAP, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CAMPAIGN_NODE, ;)
};

class CampaignConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigViewAsync, ()) override;

    // The level rows into the registry (a table that cannot be read is
    // logged), then the campaign state and the bonus and mop-up records.
    static void LoadDomains(DomainPhase::Registration* registration);
    // The seven views in their order, one a frame.
    static Kelto::Enumerator RegisterViews(basal::ViewManager* views);
};
}  // namespace vask::zuv::campaign
