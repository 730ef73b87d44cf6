/*
 * Builds the player's event set on the first request and hands the same instance to later callers.
 * PlayerEventsEX forwards to get_INS, which makes the set if INS is still null; Ctor then gives
 * each event member its own named Event object.
 */
#include "vask/zuv/basal/playerevents/PlayerEvents.h"

namespace vask::zuv::player
{
// Both parameters are int32_t, so swapped arguments compile unnoticed: a rise from 4 to 5 is
// Create(4, 5).
PlayerUpgradedArgs* PlayerUpgradedArgs::Create(int32_t oldLevel, int32_t newLevel)
{
    auto* args = Kelto::New<PlayerUpgradedArgs>();
    args->oldLevel = oldLevel;
    args->newLevel = newLevel;
    return args;
}

namespace
{
template <class TArgs>
PlayerEvents::E<TArgs>* Named(const char* name)
{
    return Kelto::New<PlayerEvents::E<TArgs>>(Kelto::Str(name));
}
}  // namespace

void PlayerEvents::Ctor()
{
    // Each name repeats the member it is stored in, and the type argument must match that member's
    // declaration in the header.
    onChangedRoleDomain = Named<vask::core::EventArgs*>("PlayerEvents.onChangedRoleDomain");
    onVIPOwnerChanged = Named<vask::core::EventArgs*>("PlayerEvents.onVIPOwnerChanged");
    onPlayerUpgraded = Named<PlayerUpgradedArgs*>("PlayerEvents.onPlayerUpgraded");
    onVIPLevelUpgraded = Named<vask::core::EventArgs*>("PlayerEvents.onVIPLevelUpgraded");
    onCreateNameSucc = Named<vask::core::EventArgs*>("PlayerEvents.onCreateNameSucc");
    onPlayerFightersPowerChanged = Named<vask::core::EventArgs*>("PlayerEvents.onPlayerFightersPowerChanged");
    onUpdateActivity = Named<System::Object*>("PlayerEvents.onUpdateActivity");
}

PlayerEvents* PlayerEvents::get_INS()
{
    // Handlers added through one call must be found through the next, so a set once stored is not
    // replaced here.
    if (INS == nullptr)
        INS = Kelto::New<PlayerEvents>();
    return INS;
}

PlayerEvents* PlayerEventsEX::GetPlayerEvents(System::Object*)
{
    return PlayerEvents::get_INS();
}
}  // namespace vask::zuv::player

KELTO_DEFINE(vask::zuv::player::PlayerUpgradedArgs)
KELTO_DEFINE(vask::zuv::player::PlayerEvents)
KELTO_DEFINE(vask::zuv::player::PlayerEventsEX)
