/*
 * Keeps the installed lightmap settings in one global pointer and answers lighting queries through
 * it, with fixed defaults while none is installed. Installing settings swaps the pointer first and
 * then marks the render state as changed. For a single object, one function decides from its probe
 * usage and lightmap indices whether probes light it, and another picks probe or ambient
 * harmonics.
 */
#include "Runtime/Camera/LightmapSettingsInterface.h"

#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

namespace
{
// Not owned: replacing the settings does not delete the old ones, so the installer keeps them
// alive while they are installed.
ILightmapSettings* gLightmapSettings = nullptr;

// Lightmap indices above this mean "in no lightmap".
constexpr int kLastLightmapIndex = 0xFFFD;
}  // namespace

const LightmapTexturePair& ILightmapSettings::GetLightmapTextures(unsigned) const
{
    // A static entry, because the function returns a reference that must outlive the call.
    static const LightmapTexturePair kNone;
    return kNone;
}

const RealtimeLightmapTextures& ILightmapSettings::GetRealtimeLightmapTextures(unsigned) const
{
    static const RealtimeLightmapTextures kNone;
    return kNone;
}

ILightmapSettings* GetILightmapSettings()
{
    return gLightmapSettings;
}

void SetILightmapSettings(ILightmapSettings* settings)
{
    gLightmapSettings = settings;
    // Light blocks hold what the old settings answered.
    MarkRenderStateChanged();
}

bool LightmapsAreDual()
{
    return gLightmapSettings != nullptr && gLightmapSettings->GetLightmapsModeLegacy() == 1;
}

bool UseDualLightmapsInForward()
{
    return gLightmapSettings != nullptr && gLightmapSettings->GetUseDualLightmapsInForward();
}

bool HasLightProbeTetrahedra()
{
    return gLightmapSettings != nullptr && gLightmapSettings->HasLightProbeTetrahedra();
}

bool AreLightProbesBaked()
{
    return gLightmapSettings != nullptr && gLightmapSettings->AreLightProbesBaked();
}

bool IsUsingLightProbesForRendering(const BaseRenderer& renderer, bool interpolatedProbesUsable,
                                    bool indexedProbesUsable)
{
    const int usage = renderer.GetLightProbeUsage();
    const bool usable = (usage == 1 && interpolatedProbesUsable) || (usage == 2 && indexedProbesUsable);
    if (!usable)
        return false;
    // GetLightmapIndexInt reads "none" (65535) as -1; 65534 is none as well.
    for (LightmapType type : {kStaticLightmap, kDynamicLightmap})
    {
        const int index = renderer.GetLightmapIndexInt(type);
        // Index 0 is a real lightmap, so 0 to 65533 rule probes out, in either the static or the
        // dynamic slot.
        if (index >= 0 && index <= kLastLightmapIndex)
            return false;
    }
    return true;
}

void GetAmbientAndLightProbeSHConstants(const VisibleNode& node, const SphericalHarmonicsL2& ambient,
                                        bool useLightProbes, SphericalHarmonicsL2& out)
{
    // The probe query comes last, after both null checks. If it returns false, out is overwritten
    // with the ambient, whatever the query left in it.
    if (useLightProbes && gLightmapSettings != nullptr && node.renderer != nullptr &&
        gLightmapSettings->GetLightProbeCoefficients(*node.renderer, node.worldAABB, out))
        return;
    out = ambient;
}
