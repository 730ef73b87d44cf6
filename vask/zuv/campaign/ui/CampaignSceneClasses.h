// The script classes the campaign's bundles carry (the map screen, its map
// and node parts and the level challenge panel), declared with the game's
// assembly so that a bundle naming them finds them.
#pragma once

namespace vask::zuv::campaign
{
void DeclareCampaignSceneClasses();
}
