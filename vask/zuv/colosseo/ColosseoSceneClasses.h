// The script classes the arena's bundle carries (its main screen with the
// opponent rows and award lines, and the rank-rise box), declared with the
// game's assembly so that the bundle naming them finds them.
#pragma once

namespace vask::zuv::colosseo
{
void DeclareColosseoSceneClasses();
}
