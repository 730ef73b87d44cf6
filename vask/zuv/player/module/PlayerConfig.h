// The player module's configuration: its event handler; the player, the VIP
// owner with its level table and the level-rights owner with theirs (read
// on a worker while the pipeline waits), the VIP experience items, and the
// player's values for the rows below it; its operation handler; its seven
// views.
#pragma once

#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/context/DomainPhase.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::player
{
class PlayerAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Each bundle's prefab is named as the bundle.
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, VIP_UI, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_CREATE_NAME_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_CHANGE_NALE_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_FIGHTERS_POWER_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_GILF_EXCHANGE_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_SELECT_HEAD_PANEL, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, PLAYER_SYS_SET_PANEL, ;)
};

class PlayerConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The player, the VIP owner and the level-rights owner with their
    // tables (a table that cannot be read is logged and leaves its owner
    // empty), and the VIP experience items.
    static void LoadDomains(DomainPhase::Registration* registration);
    static void RegisterViews(basal::ViewManager* views);
};
}  // namespace vask::zuv::player
