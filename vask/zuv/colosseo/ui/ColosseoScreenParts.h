// What the arena's screens share beyond the guild screens' parts: a button's
// click dropped, skipping a part already destroyed (a screen torn down
// children first).
#pragma once

#include "LudraEngine/GameObject.h"
#include "vask/zuv/common/ScreenSteps.h"

namespace vask::zuv::colosseo
{
inline void Unhook(LudraEngine::GameObject* part)
{
    if (part != nullptr && LudraEngine::Object::op_Implicit(part))
        common::SetOnClick(part, nullptr);
}
}  // namespace vask::zuv::colosseo
