// The script classes the main module's scene objects and shared views carry,
// declared with the game's assembly so that a level or bundle naming them
// finds them.
#pragma once

namespace vask::zuv::main
{
void DeclareMainSceneClasses();
}
