// The global list of enabled lights and the forward light selection on top of
// it: for one object, which of the camera's active lights is the main light
// of the base pass, which get additive per-pixel passes, which are per-vertex
// lights and which fold into the object's spherical harmonics; and the shader
// built-ins written for those passes.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

class BaseRenderer;
class Light;
struct ActiveLight;
struct ActiveLights;
struct CulledLight;
struct VisibleNode;

// Bits of FindForwardLightsParams::flags.
enum ForwardLightsFlags : uint8_t
{
    kForwardLightsLightmapped = 1 << 0,
    // The lightmap settings' legacy lightmaps mode is 1 (dual lightmaps).
    kForwardLightsDualLightmaps = 1 << 1,
    kForwardLightsVertexLitOnly = 1 << 2,
    // The object's shader has no additive per-pixel pass.
    kForwardLightsNoAddPass = 1 << 3,
};

struct FindForwardLightsParams
{
    uint8_t flags = 0;
    int32_t pixelLightCount = 4;
    SphericalHarmonicsL2 ambientSH{};
};

// The selection for one object; addLightCount + vertexLightCount light
// pointers follow it in the buffer, additive lights first.
struct ForwardLightsBlock
{
    SphericalHarmonicsL2 sh;
    const ActiveLight* mainLight;
    int32_t addLightCount;
    int32_t vertexLightCount;
    float lastAddLightFade;
    float lastVertexLightFade;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    const ActiveLight* const* GetVertexLights() const { return GetLights() + addLightCount; }
};

// A vertex-light block: the count, then that many light pointers.
struct VertexLightsBlock
{
    int32_t lightCount;
    int32_t padding;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};

// Blocks are appended at offsets that keep their pointers aligned.
using ForwardLightsBuffer = dynamic_array<uint8_t, 16>;

class LightManager
{
public:
    static void InitializeClass();
    static void CleanupClass();

    // A light already listed moves to the end.
    void AddLight(Light* light);
    void RemoveLight(Light* light);
    List<ListNode<Light>>& GetLights() { return m_Lights; }
    // The listed lights of that type whose culling mask has the layer, in list order.
    std::vector<Light*> GetLights(int32_t type, int layer);
    size_t GetLightCount() const;

    // Append one block to buffer and return its offset. The block points into
    // active, so it must not outlive it.
    static size_t FindForwardLightsForObject(ForwardLightsBuffer& buffer, const CulledLight* culledLights, int count,
                                             const ActiveLights& active, const VisibleNode& node,
                                             const FindForwardLightsParams& params);
    static size_t FindVertexLightsForObject(ForwardLightsBuffer& buffer, const CulledLight* culledLights, int count,
                                            const ActiveLights& active);

    // Whether the block made for a node of renderer stays the same wherever
    // the node is, given the same per-object light list: every active light
    // is directional, and the renderer takes no light probes.
    static bool ForwardLightsIgnorePosition(const ActiveLights& active, const BaseRenderer& renderer);
    static void SetupForwardBaseLights(const ForwardLightsBlock& block);
    static void SetupForwardAddLight(const Light& light, float fade);
    static void SetupVertexLights(int count, const ActiveLight* const* lights);

private:
    List<ListNode<Light>> m_Lights;
};

LightManager& GetLightManager();

inline const ForwardLightsBlock& GetForwardLightsBlock(const ForwardLightsBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.begin() + offset);
}
inline const VertexLightsBlock& GetVertexLightsBlock(const ForwardLightsBuffer& buffer, size_t offset)
{
    return *reinterpret_cast<const VertexLightsBlock*>(buffer.begin() + offset);
}
