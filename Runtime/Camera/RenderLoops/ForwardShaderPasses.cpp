/*
 * Decides which passes an object gets in the forward loop and puts the passes in drawing order.
 * The loop's Collect takes one set of settings, calls AppendForwardPasses for each object it can
 * draw, then sorts the whole list once. When a collected stage is drawn again after objects moved,
 * MergeMovedForwardPasses places only the moved passes. The sorts and the merge share
 * ForwardPassKeys, and have to: merging by other keys than the list was sorted with would misplace
 * passes.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

int32_t GetMaterialInstanceID(const RenderObjectData& o)
{
    return o.material != nullptr ? o.material->GetInstanceID() : 0;
}

int32_t GetShaderInstanceID(const RenderObjectData& o)
{
    return o.shader != nullptr ? o.shader->GetInstanceID() : 0;
}

// Without quality settings no option is on, so a pass that asks for one is refused by the
// suitability checks below.
uint32_t GetCurrentRenderOptionsForLoops()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentRenderOptions() : 0u;
}

bool UseRGBMLightmapPasses()
{
    return gGraphicsCaps.maxTexUnits >= 3 && gGraphicsCaps.hasVertexLitRGBMLightmaps;
}

// The global settings that light blocks and passes are collected from, held as one value so that
// two sets can be compared. A field added here has to be added to operator== too, or a change in
// it goes unnoticed.
ForwardCollectSettings GetForwardCollectSettings()
{
    ForwardCollectSettings settings;
    settings.renderOptions = GetCurrentRenderOptionsForLoops();
    QualitySettings* quality = GetQualitySettingsPtr();
    settings.pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    settings.rgbm = UseRGBMLightmapPasses();
    settings.dualLightmaps = LightmapsAreDual();
    settings.probesBaked = AreLightProbesBaked();
    settings.probeTetrahedra = HasLightProbeTetrahedra();
    settings.lightmapSettings = GetILightmapSettings();
    if (RenderSettings* render = GetRenderSettingsPtr())
        settings.ambientSH = render->GetFinalAmbientProbe();
    return settings;
}

bool ForwardCollectSettings::operator==(const ForwardCollectSettings& other) const
{
    // The lightmap settings are compared by pointer, not by content. The ambient probe is compared
    // by its bits, so 0.0 and -0.0 count as different.
    return renderOptions == other.renderOptions && pixelLightCount == other.pixelLightCount && rgbm == other.rgbm &&
           dualLightmaps == other.dualLightmaps && probesBaked == other.probesBaked &&
           probeTetrahedra == other.probeTetrahedra && lightmapSettings == other.lightmapSettings &&
           std::memcmp(ambientSH.sh, other.ambientSH.sh, sizeof(ambientSH.sh)) == 0;
}

// Each option the pass asks for must be on; a pass asking for none always gets past that test. Of
// the three vertex modes one object takes exactly one: lightmapped with rgbm set, it takes
// VertexLMRGBM and refuses Vertex and VertexLM.
bool IsVertexLitPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped, bool rgbm)
{
    if ((currentOptions & passOptions) != passOptions)
        return false;
    switch (lightMode)
    {
        case Vendra::kLightModeAlways:
            return true;
        case Vendra::kLightModeVertex:
            return !lightmapped;
        case Vendra::kLightModeVertexLM:
            return lightmapped && !rgbm;
        case Vendra::kLightModeVertexLMRGBM:
            return lightmapped && rgbm;
        default:
            return false;
    }
}

bool IsForwardPassSuitable(uint32_t currentOptions, uint32_t passOptions, int lightMode, bool lightmapped, bool rgbm,
                           bool vertexLitSubShader, bool hasAdditionalLights)
{
    // A vertex-lit sub-shader goes by the vertex rules alone; additional lights play no part.
    if (vertexLitSubShader)
        return IsVertexLitPassSuitable(currentOptions, passOptions, lightMode, lightmapped, rgbm);
    if ((currentOptions & passOptions) != passOptions)
        return false;
    if (lightMode == Vendra::kLightModeAlways || lightMode == Vendra::kLightModeForwardBase)
        return true;
    // The loop draws this pass once per additional light, so with none it would have nothing to
    // draw.
    return lightMode == Vendra::kLightModeForwardAdd && hasAdditionalLights;
}

uint32_t GetPassRenderOptions(const Vendra::Pass& pass)
{
    return pass.RequiresSoftVegetation() ? QualitySettings::kRenderOptionSoftVegetation : 0u;
}

void AppendForwardPasses(int objectIndex, const Vendra::SubShader& sub, uint32_t currentOptions, bool lightmapped,
                         bool rgbm, bool vertexLitSubShader, bool hasAdditionalLights,
                         dynamic_array<RenderPassData>& passes)
{
    auto suitable = [&](const Vendra::Pass& pass) {
        return IsForwardPassSuitable(currentOptions, GetPassRenderOptions(pass), pass.GetLightMode(), lightmapped,
                                     rgbm, vertexLitSubShader, hasAdditionalLights);
    };
    // PerformRendering reads kPassMultiBit back: an object that has it and no static batch is kept
    // out of batching.
    AppendSuitablePasses(objectIndex, sub, suitable, kPassFirstBit, kPassMultiBit, true, passes);
}

namespace
{
// The forward loop orders by the whole lightmap word, later static batches
// first, and by shader before material.
struct ForwardPassKeys
{
    static constexpr uint32_t kFirstBit = kPassFirstBit;
    static constexpr bool kStaticBatchDescending = true;
    static constexpr bool kShaderBeforeMaterial = true;
    static uint32_t Lightmap(const RenderObjectData& o) { return o.lightmapIndices; }
};
}  // namespace

void SortForwardPasses(const RenderObjectDataContainer& objects, dynamic_array<RenderPassData>& passes, bool opaque)
{
    SortLoopPasses<ForwardPassKeys>(objects, passes, opaque);
}

// Collect keeps common in the stage, and a later merge needs it to place moved passes in the order
// made here.
void SortForwardPassesNotingKeys(const RenderObjectDataContainer& objects, dynamic_array<RenderPassData>& passes,
                                 bool opaque, LoopPassKeyCommon& common)
{
    SortLoopPasses<ForwardPassKeys>(objects, passes, opaque, &common);
}

// The passes must still be in the order of the last sort or merge, with the same opaque value.
// They are not changed here: the new order is left in store as pieces, which RedoForwardStageMoves
// copies out. It passes SIZE_MAX as the bound when an object may have several passes.
void MergeMovedForwardPasses(const RenderObjectDataContainer& objects, const dynamic_array<RenderPassData>& passes,
                             const uint8_t* moved, bool opaque, LoopPassKeyCommon& common, LoopPassMergeStore& store,
                             size_t movedPassesAtMost)
{
    if (opaque)
        MergeMovedLoopPasses<ForwardPassKeys, true>(objects, passes, moved, common, store, movedPassesAtMost);
    else
        MergeMovedLoopPasses<ForwardPassKeys, false>(objects, passes, moved, common, store, movedPassesAtMost);
}
