// The road's accounting of work and waits (Runtime/Profiler/RoadWork.h), for
// the game's scripts: they mark their spans by kind and their prescribed
// waits by what they wait for.
#pragma once

#include "Runtime/Profiler/RoadWork.h"

namespace LudraEngine
{
using ::BeginRoadWait;
using ::BeginRoadWork;
using ::EndRoadWait;
using ::EndRoadWork;
using ::RoadWork;
using ::RoadWorkSeconds;
using ::RoadWorkSpan;
using ::StartRoadWork;
}  // namespace LudraEngine
