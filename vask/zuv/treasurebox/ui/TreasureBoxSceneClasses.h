// Declares the classes the treasure-box bundle carries (the box screen and
// its box item, the award screen and its award item, and the widgets they
// use) in the game's assembly.
#pragma once

namespace vask::zuv::treasurebox
{
void DeclareTreasureBoxSceneClasses();
}
