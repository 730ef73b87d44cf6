#include "vask/zuv/manor/ManorActivityOwner.h"

#include "LudraEngine/Debug.h"

namespace vask::zuv::manor
{
void ManorActivityOwner::SetOpen(ManorMenuType type, bool open)
{
    manorActivityOpenMap->set_Item(type, open);
    // The player's event set (onUpdateActivity) is the player module's; until
    // it exists nobody listens, which is said once.
    if (!toldNoListeners)
    {
        toldNoListeners = true;
        LudraEngine::Debug::Log(Kelto::Str("The city's timed entries change without the player's onUpdateActivity: "
                                           "the player's event set is not built yet"));
    }
}

bool ManorActivityOwner::IsOpen(ManorMenuType type)
{
    bool open = false;
    return manorActivityOpenMap->TryGetValue(type, open) && open;
}
}  // namespace vask::zuv::manor

KELTO_DEFINE(vask::zuv::manor::ManorActivityOwner)
