// The script classes the expedition's bundle carries (the map screen with
// its level items, guard panel and fighter items, the explanation box and
// the level award tip), declared with the game's assembly so that the bundle
// naming them finds them.
#pragma once

namespace vask::zuv::expedition
{
void DeclareExpeditionSceneClasses();
}
