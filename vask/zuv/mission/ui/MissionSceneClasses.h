// The classes the mission screens' prefabs carry, and the screens' hooks
// into the mission module: the reward box's and the panels' controllers
// take what the module's view handlers hand them.
#pragma once

namespace vask::zuv::mission
{
void DeclareMissionSceneClasses();
// The reward box gets the rewarded mission's id, an opened panel its type
// (and redraws); the go-to's return to its panel listens from here on.
void InstallMissionScreens();
}  // namespace vask::zuv::mission
