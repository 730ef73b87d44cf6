// The script classes the formation screen's bundle carries (the candidate
// grid, a candidate, the lineup panel and its cells), declared with the
// game's assembly so that a bundle naming them finds them.
#pragma once

namespace vask::zuv::formation
{
void DeclareFormationSceneClasses();
}
