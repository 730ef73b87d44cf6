// Shadow maps: whether shadows are drawn at all, the shadow keywords a shader
// pass sees, the cascade split of a directional light's shadow range, the
// size a light's map gets, the order its casters are drawn in and the
// per-camera cache of the maps already drawn.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"

class Camera;
class Light;
class MinMaxAABB;
class RenderTexture;
struct ActiveLight;
struct ShadowMapCache;
namespace Vendra
{
struct ShaderPassContext;
}

// The camera's shadow culling record with the cascade layout of the light
// being drawn.
struct ShadowCameraData : ShadowCullData
{
    static constexpr int kMaxCascades = 4;
    int32_t cascadeCount = 1;
    // Entry 0 is the near border of cascade 0, entry i + 1 the far border of cascade i.
    float splitDistances[kMaxCascades + 1] = {};
    // The same borders as fractions of the shadow depth range.
    float splitPercentages[kMaxCascades + 1] = {};
    // Centre and squared radius of each cascade's sphere.
    Vector4f splitSpheres[kMaxCascades];
    // 3 minus the light's shadow resolution level.
    int32_t shadowSizeShift = 0;
};

// Whether the device and the quality level draw shadows at all (and, when
// asked, whether the shadow distance leaves anything to draw).
bool ShouldUseShadows(bool requireShadowDistance);
bool GetSoftShadowsEnabled();

// Of the eight shadow keywords only SHADOWS_OFF stays on; other keywords keep their state.
void SetNoShadowsKeywords(Vendra::ShaderPassContext& context);
// The keywords of a light's shadow (shadowType 1 hard, 2 soft) sampled from
// a screen-space texture, a cube map or a depth map. The single-cascade
// keyword is left as it is.
void SetShadowsKeywords(Vendra::ShaderPassContext& context, int lightType, int shadowType, bool screenSpace,
                        bool allowSoft);

// distances and percentages take count + 1 entries: the borders of each
// cascade between near and far, from the quality level's splits.
void CalculatePSSMDistances(float nearPlane, float farPlane, int count, float* distances, float* percentages);
// The quality level's cascade count as a count the atlas can lay out: 1, 2
// or 4, any other taken as the next lower of them.
int GetUsableShadowCascadeCount(int qualityCascades);

// The square size of a light's shadow map before the memory budget: from
// the view size (and, for spot and point lights, the light's screen
// rectangle), the resolution shift and the device's limits.
int CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, const Rectf& lightScreenRect,
                           int sizeShift);
// Halves width and height while the map would take 30 % or more of the free
// video memory.
void FitShadowMapToMemoryBudget(int& width, int& height, int colorFormat, bool cube);

// The draw order of one shadow caster part: two-sided casters after
// one-sided ones, then by material, then by mesh, then front to back.
struct CompactCasterSortData
{
    uint32_t key0 = 0;  // quantised depth in bits 0..13, small mesh id from bit 16
    uint32_t key1 = 0;  // material hash; top bit: two-sided
    int32_t casterIndex = 0;
    int32_t partIndex = 0;
};
// clipDepth: z / w of the caster's centre under the culling projection.
uint32_t MakeCasterDepthKey(float clipDepth);
void MakeCasterSortKeys(float clipDepth, uint32_t meshIDSmall, uint32_t materialHash, bool twoSided,
                        CompactCasterSortData& out);
struct CompactShadowCasterKeySorter
{
    bool operator()(const CompactCasterSortData& a, const CompactCasterSortData& b) const
    {
        if (a.key1 != b.key1)
            return a.key1 < b.key1;
        return a.key0 < b.key0;
    }
};

// What a camera keeps of a light's shadow map for the rest of its rendering.
struct ShadowMapInfo
{
    RenderTexture* texture = nullptr;
    Matrix4x4f shadowMatrices[4];
    float splitDistances[ShadowCameraData::kMaxCascades + 1] = {};
    Vector4f splitSpheres[ShadowCameraData::kMaxCascades];
    int32_t cascadeCount = 0;
};

ShadowMapCache* CreateShadowMapCache();
// Forgets every entry without releasing its texture; null is accepted.
void DestroyShadowMapCache(ShadowMapCache* cache);
// Returns every stored texture to the temporary pool and forgets the entries.
void ClearShadowMapCache(ShadowMapCache* cache);
// Valid until the cache is cleared or destroyed; null when the light has no entry.
ShadowMapInfo* FindShadowMapInCache(ShadowMapCache* cache, const Light* light);
// A light that already has an entry keeps it: the caller then still owns shadowMap.
void StoreShadowMapInCache(ShadowMapCache* cache, const ShadowCameraData& cameraData, const Light* light,
                           RenderTexture* shadowMap, const Matrix4x4f shadowMatrices[4]);

// The cascade count and borders of a light's map in the camera's record:
// cascades only for a directional light, a perspective camera and a device
// that collects shadows in screen space; matrices above the count become zero.
void SetupShadowCascades(ShadowCameraData& data, int lightType, Matrix4x4f matrices[4]);
// A point light's cube faces reach from near to far.
void CalculatePointShadowPlanes(float range, float& nearPlane, float& farPlane);
// A spot light's depth bias on the current device.
float CalculateSpotShadowBias(float bias);

// Draws the shadow map of one shadowed light for the receivers in
// receiverBounds: a spot light's depth map (matrix 0 its world-to-shadow
// matrix), a point light's cube map (no matrix), or a directional light's
// atlas of 1, 2 or 4 cascades (one matrix each, every unused slot a copy of
// the first drawn). A temporary buffer the caller releases; null when there
// is nothing to draw or no map can be made.
RenderTexture* RenderShadowMaps(ShadowCameraData& data, const ActiveLight& light, const MinMaxAABB& receiverBounds,
                                Vendra::ShaderPassContext& passContext, Matrix4x4f outShadowMatrices[4]);
// The cascade matrices, borders and spheres for the shaders that sample a
// directional map.
void SetCascadedShadowShaderParams(const Matrix4x4f matrices[4], const ShadowCameraData& data,
                                   Vendra::ShaderPassContext& passContext);
// Collects a directional map into a screen-size texture for the camera;
// shadowMap goes back to the pool. Null (and the no-shadow keywords) when
// the collection shader is missing: the light is then drawn unshadowed.
RenderTexture* ComputeScreenSpaceShadowMap(Camera& camera, RenderTexture* shadowMap, int shadowType,
                                           Vendra::ShaderPassContext& passContext);
