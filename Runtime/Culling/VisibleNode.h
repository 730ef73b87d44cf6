// One renderer a camera sees: a copy of its transform data taken after the
// will-render callbacks, the renderer, its LOD fade and whether its light
// list holds lights that lie only near the view.
#pragma once

#include "Runtime/Culling/BaseRenderer.h"

struct VisibleNode : TransformInfo
{
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
    // Set by the per-object light culling.
    bool hasOffscreenLights = false;
};
