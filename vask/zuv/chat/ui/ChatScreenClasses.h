// The classes the chat screen's prefab names, declared with the game's
// assembly so that a bundle load finds them by name.
#pragma once

namespace vask::zuv::chat
{
void DeclareChatScreenClasses();
}
