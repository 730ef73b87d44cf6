// Declares the classes the shop bundles carry (the shop screen, its offer
// widget and buy dialog, the auto-sell panel, the exchange panel and its
// goods grid, and the widgets they use) in the game's assembly.
#pragma once

namespace vask::zuv::shop
{
void DeclareShopSceneClasses();
}
