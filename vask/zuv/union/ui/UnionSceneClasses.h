// The classes the guild's bundles carry, declared before a bundle loads.
#pragma once

namespace vask::zuv::union_
{
void DeclareUnionSceneClasses();
}  // namespace vask::zuv::union_
