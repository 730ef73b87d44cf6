// The player module's reactions: the lord's level-up opens the level-up box
// (pop-up 100) with the old and new level; a rise of the fighters' total
// power while a fighter screen is open (re)opens the power pop-up, never in
// a battle; the module's screens are placed under the interface as they
// open, the power pop-up under the box panel once its root loads.
// Subscribed once, for the whole run. A VIP rise opens no box: the header
// shows it.
#pragma once

#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::player
{
class PlayerEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    // The pop-up box ids of the player's level-up box and the VIP one.
    static constexpr int32_t kPlayerUpgradeBoxID = 100;
    static constexpr int32_t kVIPUpgradeBoxID = 1;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using UpgradedInfo = PlayerEvents::E<PlayerUpgradedArgs*>::Info;
    using PowerInfo = PlayerEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, OnPlayerUpgradedHandler, (UpgradedInfo * info));
    KELTO_METHOD_DECL(void, LoadUpgradeBoxCallback, (LudraEngine::GameObject * box, PlayerUpgradedArgs* args));
    KELTO_METHOD_DECL(void, OnPlayerFightersPowerChangedHandler, (PowerInfo * info));
    KELTO_METHOD_DECL(void, ViewRootLoadedHandler, (ViewInfo * info));
    // Loads the VIP level-up box and asks for it as pop-up box 1. Subscribed
    // to nothing: a VIP rise opens no box.
    KELTO_METHOD_DECL(void, VIPLevelUpgradedHandler, (PowerInfo * info));
    KELTO_METHOD_DECL(void, LoadBoxCallback, (LudraEngine::GameObject * box));
};
}  // namespace vask::zuv::player
