/*
 * Keeps one open flag per menu type in a map and triggers the player's activity event after the
 * write, so a listener that calls IsOpen already reads the new value.
 */
#include "vask/zuv/modules/manor/ManorActivityOwner.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"

namespace vask::zuv::manor
{
void ManorActivityOwner::SetOpen(ManorMenuType type, bool open)
{
    manorActivityOpenMap->set_Item(type, open);
    player::PlayerEventsEX::GetPlayerEvents(nullptr)->onUpdateActivity->Trigger(this, nullptr);
}

bool ManorActivityOwner::IsOpen(ManorMenuType type)
{
    bool open = false;
    // An entry written as closed is found but holds false, so both tests are needed.
    return manorActivityOpenMap->TryGetValue(type, open) && open;
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::ManorActivityOwner)

::vask::zuv::manor::ManorActivityOwner* vask::zuv::basal::domain::DomainUtil::get_ManorActivityOwner()
{
    return GD<::vask::zuv::manor::ManorActivityOwner>();
}
