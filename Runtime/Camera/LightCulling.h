// Which lights one camera render keeps: candidates from the light manager,
// the brightest directional light, local lights culled against the view on
// job-queue workers (visible, near the view with a fade, or dropped), and
// the active-light records with screen rectangles, plane crossings and
// shadow range; also the scissor rectangle of one light.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;
class Light;
class Matrix4x4f;
namespace Umbra
{
class Tome;
}
struct CullingOutput;
struct CullingParameters;
struct IndexList;
struct ShadowCullData;

// What local light set-up needs of the camera.
struct LocalLightCullingParameters
{
    // Normal = view direction; distance = -dot(camera position, view direction).
    Plane eyePlane;
    float nearPlaneDistance = 0.3f;
    float farPlaneDistance = 1000.0f;
    // The shadow distance exceeds the near plane distance.
    bool shadowsPossible = false;
    uint32_t cullingMask = 0xFFFFFFFFu;
};

// Blocks hold at least this many lights.
inline constexpr int kMinLightsPerCullingJob = 16;

bool IsValidRenderingLight(const Light& light, uint32_t cameraMask);
// The realtime/mixed/baked state of the light's contribution.
int32_t GetLightBakedState(const Light& light);
float GetLightLuminance(const Light& light);
// The first light with the strictly highest score; -1 when none qualifies
// (lights of render mode not important never do).
int GetBrightestDirectionalLightIndex(Light* const* lights, int count);
// Over the whole light list; onlyRenderable keeps lights that pass
// IsValidRenderingLight with every layer.
Light* FindBrightestDirectionalLight(bool onlyRenderable);

// Walks the light manager's list: directional lights into dir, spot and point
// lights into local with their culling sphere (position, range) and a shadow
// flag. Uses the camera's culling mask, all layers without a camera.
void FindActiveLights(const ShadowCullData& shadowCullData, dynamic_array<Light*>& dirLights,
                      dynamic_array<Light*>& localLights, dynamic_array<Vector4f>& spheres,
                      dynamic_array<uint8_t>& shadowFlags);
void FindActiveLights(uint32_t cameraMask, dynamic_array<Light*>& dirLights, dynamic_array<Light*>& localLights,
                      dynamic_array<Vector4f>& spheres, dynamic_array<uint8_t>& shadowFlags);

void AddDirectionalLights(Light* const* lights, int count, ActiveLights& active);

// With a culling output that uses occlusion, the visible lights are also
// tested against its occlusion buffer (the jobs must depend on the output
// being final). lightFlags, by light index: 0 for a light kept whenever its
// box is visible.
struct LocalLightOcclusion
{
    const CullingOutput* output = nullptr;
    const Umbra::Tome* tome = nullptr;
    const uint8_t* lightFlags = nullptr;
};

// Schedules the frustum test of every sphere; nothing without spheres (the
// fence stays empty). visible and nearView need room for every sphere;
// fades is sized to the sphere count and fades[k] belongs to nearView's
// entry k. Complete the fence before reading the lists.
void CullLocalLights(JobFence& fence, const JobFence& dependsOn, const CullingParameters& cullingParameters,
                     const dynamic_array<Vector4f>& spheres, IndexList& visible, IndexList& nearView,
                     dynamic_array<float>& fades, const LocalLightOcclusion& occlusion = LocalLightOcclusion());

// Appends the local lights to active. Lights whose volume does not project
// onto the view move to nearView with fade 1.
void AddActiveLocalLights(const ShadowCullData& shadowCullData, Light* const* localLights,
                          const dynamic_array<Vector4f>& spheres, const IndexList& visible, IndexList& nearView,
                          dynamic_array<float>& fades, ActiveLights& active);
void AddActiveLocalLights(const ShadowCullData& shadowCullData, const LocalLightCullingParameters& parameters,
                          Light* const* localLights, const dynamic_array<Vector4f>& spheres,
                          const IndexList& visible, IndexList& nearView, dynamic_array<float>& fades,
                          ActiveLights& active);
LocalLightCullingParameters MakeLocalLightCullingParameters(const ShadowCullData& shadowCullData);

// The part of the viewport the light's volume covers, in 0..1 units; false
// when it covers nothing in front of the near plane.
bool CalculateLightScreenBounds(const ShadowCullData& shadowCullData, const Light& light,
                                const Matrix4x4f& localToWorld, Rectf& rect);

void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewRect, bool renderTargetRelative,
                         GfxDevice& device);
void ClearScissorRect(bool restore, const RectInt& rect, GfxDevice& device);
