// What light culling and light selection ask of the scene's lightmap
// settings and light probes, behind an installed interface: the lightmap
// settings install theirs; without one there are single lightmaps and no
// baked probes.
#pragma once

class AABB;
class BaseRenderer;
struct SphericalHarmonicsL2;

class ILightmapSettings
{
public:
    virtual ~ILightmapSettings() = default;
    // 1 = dual lightmaps.
    virtual int GetLightmapsModeLegacy() const = 0;
    virtual bool GetUseDualLightmapsInForward() const = 0;
    virtual bool HasLightProbeTetrahedra() const = 0;
    virtual bool AreLightProbesBaked() const = 0;
    // The probe lighting at the renderer's bounds; false when there is none.
    virtual bool GetLightProbeCoefficients(BaseRenderer& renderer, const AABB& worldBounds,
                                           SphericalHarmonicsL2& out) = 0;
};

// Null until the lightmap settings install themselves.
ILightmapSettings* GetILightmapSettings();
void SetILightmapSettings(ILightmapSettings* settings);

// The installed answers, or the defaults without lightmap settings.
bool LightmapsAreDual();
bool UseDualLightmapsInForward();
bool HasLightProbeTetrahedra();
bool AreLightProbesBaked();

// The renderer is lit by probes: interpolated probes (usage 1) or a fixed
// probe (usage 2) that can be used, and it is in no lightmap. Reads only the
// renderer, so worker threads may call it.
bool IsUsingLightProbesForRendering(const BaseRenderer& renderer, bool interpolatedProbesUsable,
                                    bool indexedProbesUsable);
