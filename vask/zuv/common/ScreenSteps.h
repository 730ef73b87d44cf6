// The steps every feature screen takes on parts its prefab may leave out:
// a button's click handler, a part shown or hidden, a sprite named, and an
// interface sound through the game's audio while there is one. An absent
// part is skipped, and so is a destroyed one that is shown, hidden or given
// a sprite.
#pragma once

#include <string>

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
void SetSprite(LudraEngine::GameObject* part, const std::string& name);
}  // namespace vask::zuv::common
