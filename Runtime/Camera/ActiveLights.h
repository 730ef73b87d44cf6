// The lights one camera render keeps (its active lights, main directional
// light first) and the per-object light entries that index them.
//
// Order of ActiveLights::lights: the main directional light (when
// hasMainLight), the other directional lights in light-list order, visible
// spot lights, visible point lights, near-view spot lights, near-view point
// lights; the counts below give the length of each group.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

class Light;
struct ShadowedLight;

// How far a light's contribution is already baked into lightmaps.
enum LightBakedState : int32_t
{
    kLightRealtime = 0,
    kLightBakedMixed = 1,
    kLightBakedFully = 2,
};

struct ActiveLight
{
    Light* light = nullptr;
    // Filled by the camera culling for lights that cast shadows into the view.
    ShadowedLight* shadowedLight = nullptr;
    bool insideShadowRange = false;
    bool isVisible = false;
    bool intersectsNear = false;
    bool intersectsFar = false;
    bool hasCookie = false;
    // Kept only because the light lies near the view.
    bool isOffscreen = false;
    int32_t bakedState = kLightRealtime;
    uint32_t cullingMask = 0;
    AABB bounds;
    // In 0..1 viewport units.
    Rectf screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    int32_t lightRenderMode = 0;
    int32_t lightType = 0;
    // Local lights only: the index in the frame's local light list, position and range.
    int32_t sourceIndex = -1;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float range = 0.0f;
    float luminance = 0.0f;
    float intensityFade = 1.0f;
};

struct ActiveLights
{
    explicit ActiveLights(MemLabelId label = kMemTempAlloc) : lights(label) {}

    dynamic_array<ActiveLight> lights;
    bool hasMainLight = false;
    bool hasDirShadowLights = false;
    int32_t numDirLights = 0;
    int32_t numOnscreenSpotLights = 0;
    int32_t numOnscreenPointLights = 0;
    int32_t numOffscreenSpotLights = 0;
    int32_t numOffscreenPointLights = 0;

    int32_t GetLocalLightCount() const
    {
        return numOnscreenSpotLights + numOnscreenPointLights + numOffscreenSpotLights + numOffscreenPointLights;
    }
    // Empties the array and every count and flag; the storage is kept.
    void Reset()
    {
        lights.clear();
        hasMainLight = hasDirShadowLights = false;
        numDirLights = numOnscreenSpotLights = numOnscreenPointLights = 0;
        numOffscreenSpotLights = numOffscreenPointLights = 0;
    }
};

// One light of one object's list: its active light and its importance.
struct CulledLight
{
    uint32_t activeLightIndex = 0;
    float score = 0.0f;
};
