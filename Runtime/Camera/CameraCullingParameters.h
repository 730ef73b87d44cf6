// What a camera's culling is asked for: replacement, cull flags and the
// values passed through to the occlusion module.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ShaderReplaceData.h"

class Camera;

enum CullFlag : uint32_t
{
    kCullIgnoreActive = 1,  // cull even when the game object is inactive or the camera disabled
    kCullOcclusion = 2,     // use the baked occlusion data
    kCullLighting = 4,      // also cull lights and shadow casters
};

struct CameraCullingParameters
{
    Camera* camera = nullptr;
    ShaderReplaceData explicitShaderReplace;
    uint32_t cullFlag = 0;
    int32_t umbraDebugFlags = 0;
    int32_t umbraQueryFlags = 0;  // portal query flags
};
