// What light culling, light selection and the render loops ask of the
// scene's lightmap settings and light probes, behind an installed interface:
// the lightmap settings install theirs; without one there are single
// lightmaps, no lightmap textures and no baked probes.
#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector4.h"

class AABB;
class BaseRenderer;
struct SphericalHarmonicsL2;
struct VisibleNode;

// The textures bound for one baked lightmap index; all zero past the table.
struct LightmapTexturePair
{
    TextureID lightmap = 0;
    TextureID indirect = 0;
};

// The textures bound for one realtime lightmap index, as the realtime GI
// runtime supplies them; all zero past the table.
struct RealtimeLightmapTextures
{
    TextureID lightmap = 0;
    TextureID directionality = 0;
    TextureID normal = 0;
};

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

    // The lightmap set-up of the render loops; the defaults answer as a
    // scene without lightmaps.
    // 0 only the lightmap, 1 with its directionality, 2 with normals too.
    virtual int GetLightmapsMode() const { return 1; }
    // 2 while realtime GI is off for the frame.
    virtual int GetGIMode() const { return 1; }
    virtual size_t GetLightmapCount() const { return 0; }
    // The entry has a lightmap texture of its own (not the black fallback).
    virtual bool HasLightmapTexture(unsigned) const { return false; }
    virtual const LightmapTexturePair& GetLightmapTextures(unsigned index) const;
    virtual const RealtimeLightmapTextures& GetRealtimeLightmapTextures(unsigned index) const;
    virtual Vector4f GetLightmapDecodeValues() const { return Vector4f(1.0f, 0.01f, 0.0f, 0.0f); }
    virtual Vector4f GetRealtimeLightmapDecodeValues() const { return Vector4f(5.0f, 1.0f, 0.0f, 0.0f); }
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

// The harmonics an object is drawn with: its probes' alone when useLightProbes
// and the installed settings give them, else the ambient ones.
void GetAmbientAndLightProbeSHConstants(const VisibleNode& node, const SphericalHarmonicsL2& ambient,
                                        bool useLightProbes, SphericalHarmonicsL2& out);
