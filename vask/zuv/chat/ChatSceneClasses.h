// The classes the chat bundle's prefabs name, declared with the game's
// assembly so that a bundle load finds them by name.
#pragma once

namespace vask::zuv::chat
{
void DeclareChatSceneClasses();
}
