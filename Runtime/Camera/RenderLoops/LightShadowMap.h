// One light's shadow map as a render loop draws and samples it: the forward
// loop and both deferred paths share it, so a map drawn by one stage of the
// frame is found in the camera's cache by the next.
#pragma once

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Camera;
class RenderTexture;
struct ActiveLight;
struct RenderLoopContext;
struct ShadowCameraData;
namespace Vendra
{
struct ShaderPassContext;
}

// A light's map in one loop call: the bounds of the objects that receive it,
// the map and the matrices that sample it.
struct LightShadowMap
{
    const ActiveLight* light = nullptr;
    MinMaxAABB receivers;
    RenderTexture* texture = nullptr;
    Matrix4x4f matrices[4];
    bool screenSpace = false;
    // Held by the camera's cache, which gives it back after the camera has rendered.
    bool cached = false;
};

// The distance and range over which the camera's shadows fade out.
struct ShadowFadeRange
{
    float distance = 0.0f;
    float range = 0.0f;
};

bool CastsShadows(const ActiveLight& light);
void GrowReceivers(MinMaxAABB& receivers, const AABB& bounds);

// The map, its matrix, fade and texel offsets for the passes that sample it.
void SetLightShadowProps(Camera& camera, const LightShadowMap& map, const ShadowFadeRange& fade, bool dual,
                         Vendra::ShaderPassContext& passContext);

// Takes the light's map from the camera's cache, or draws it for the
// receivers (a directional one collected in screen space where the device
// can) and, with store, keeps it there. No texture when nothing was drawn;
// the no-shadow keywords are set after a fresh draw.
void RenderLightShadowMap(RenderLoopContext& context, LightShadowMap& map, ShadowCameraData& data, int shadowType,
                          bool soft, const ShadowFadeRange& fade, bool dual, bool store,
                          Vendra::ShaderPassContext& passContext);

// Gives a map the cache does not hold back to the temporary pool.
void ReleaseLightShadowMap(LightShadowMap& map);
