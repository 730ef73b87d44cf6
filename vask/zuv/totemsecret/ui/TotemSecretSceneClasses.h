// Declares the classes the totem screen's bundle carries (the totem screen,
// its totem item, the rule pop-up and the widgets they use) in the game's
// assembly.
#pragma once

namespace vask::zuv::totemsecret
{
void DeclareTotemSecretSceneClasses();
}
