// The classes the activity bundle's prefabs carry, declared before it loads.
#pragma once

namespace vask::zuv::activity
{
void DeclareActivitySceneClasses();
}  // namespace vask::zuv::activity
