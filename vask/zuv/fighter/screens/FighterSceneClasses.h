// The script classes the fighter module's bundle carries (the generals' and
// the totems' screens, their panels and list items), declared with the
// game's assembly so that the bundle naming them finds them.
#pragma once

namespace vask::zuv::fighter
{
void DeclareFighterSceneClasses();
}
