// The steps every feature screen takes on parts its prefab may leave out:
// a button's click handler, a part shown or hidden, and an interface sound
// through the game's audio while there is one. An absent part is skipped,
// and so is a destroyed one that is shown or hidden.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::common
{
using ClickHandler = Kelto::Delegate<void(LudraEngine::GameObject*)>;

void PlaySound(System::String* sound);
void SetOnClick(LudraEngine::GameObject* button, ClickHandler* handler);
void SetShown(LudraEngine::GameObject* part, bool shown);
}  // namespace vask::zuv::common
