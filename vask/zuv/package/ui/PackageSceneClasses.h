// The classes the inventory's bundle (tools/assetwriter/package-bundles.txt)
// carries, declared for the game's assembly.
#pragma once

namespace vask::zuv::package
{
void DeclarePackageSceneClasses();
}
