// What the arena's screens share beyond the guild screens' parts: a button's
// click dropped, skipping a part already destroyed (a screen torn down
// children first), and another player's portrait on a sprite.
#pragma once

#include <cstdint>

#include "LudraEngine/GameObject.h"
#include "vask/zuv/common/ScreenSteps.h"

namespace vask::zuv::colosseo
{
inline void Unhook(LudraEngine::GameObject* part)
{
    if (part != nullptr && LudraEngine::Object::op_Implicit(part))
        common::SetOnClick(part, nullptr);
}

// The portrait of the head id through the icon manager; a head the item
// registry does not hold (another player's, from the server) leaves the
// sprite as it is, with one warning a run.
void ShowHeadIcon(LudraEngine::GameObject* head, int32_t headID);
}  // namespace vask::zuv::colosseo
