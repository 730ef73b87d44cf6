// What the box scripts share: the click sounds, label texts and the
// player's record of a resource.
#pragma once

#include <string>

#include "vask/zuv/basal/domain/Resources.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::main
{
// Through the audio manager, when there is one.
void PlayBoxSound(System::String* sound);
// The label's text with its colour kept and the shadow effect.
void WriteLabel(LudraEngine::GameObject* label, const std::string& text);
// The player's record of the type, or none.
basal::domain::Resource* ResourceRecord(basal::domain::ResourcesType type);
}  // namespace vask::zuv::main
