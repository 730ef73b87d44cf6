#include <algorithm>

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"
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

uint32_t GetCurrentRenderOptionsForLoops()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentRenderOptions() : 0u;
}

bool UseRGBMLightmapPasses()
{
    return gGraphicsCaps.maxTexUnits >= 3 && gGraphicsCaps.hasVertexLitRGBMLightmaps;
}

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
    if (vertexLitSubShader)
        return IsVertexLitPassSuitable(currentOptions, passOptions, lightMode, lightmapped, rgbm);
    if ((currentOptions & passOptions) != passOptions)
        return false;
    if (lightMode == Vendra::kLightModeAlways || lightMode == Vendra::kLightModeForwardBase)
        return true;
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
    const int passCount = sub.GetPassCount();
    int suitableCount = 0;
    for (int p = 0; p < passCount && suitableCount < 2; ++p)
        suitableCount += suitable(*sub.GetPass(p)) ? 1 : 0;
    const uint32_t multi = suitableCount > 1 ? kPassMultiBit : 0u;
    uint32_t first = kPassFirstBit;
    for (int p = 0; p < passCount; ++p)
    {
        const Vendra::Pass& pass = *sub.GetPass(p);
        if (!suitable(pass))
            continue;
        RenderPassData data;
        data.objectIndex = objectIndex;
        data.passData = uint32_t(p) | (uint32_t(pass.GetLightMode()) << 8) | multi | first;
        passes.push_back(data);
        first = 0;
    }
}

namespace
{
template <bool kOpaque>
struct ForwardPassSorter
{
    const RenderObjectData* objects;

    bool operator()(const RenderPassData& pa, const RenderPassData& pb) const
    {
        const RenderObjectData& a = objects[pa.objectIndex];
        const RenderObjectData& b = objects[pb.objectIndex];
        if (a.sortingKey != b.sortingKey)
            return a.sortingKey < b.sortingKey;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if constexpr (!kOpaque)
        {
            if (a.sortDistance != b.sortDistance)
                return a.sortDistance < b.sortDistance;
            if (a.distanceSortPriority != b.distanceSortPriority)
                return uint16_t(a.distanceSortPriority) < uint16_t(b.distanceSortPriority);
            if (a.materialIndex != b.materialIndex)
                return uint16_t(a.materialIndex) < uint16_t(b.materialIndex);
        }
        const uint32_t firstA = pa.passData & kPassFirstBit, firstB = pb.passData & kPassFirstBit;
        if (firstA != firstB)
            return firstA > firstB;
        const uint32_t coarseA = CoarseSortDistance(a.sortDistance), coarseB = CoarseSortDistance(b.sortDistance);
        if (coarseA != coarseB)
            return coarseA < coarseB;
        if (a.lightmapIndices != b.lightmapIndices)
            return a.lightmapIndices < b.lightmapIndices;
        if (a.staticBatchIndex != b.staticBatchIndex)
            return a.staticBatchIndex > b.staticBatchIndex;
        if (a.shader != b.shader)
            return GetShaderInstanceID(a) < GetShaderInstanceID(b);
        if (a.material != b.material)
            return GetMaterialInstanceID(a) < GetMaterialInstanceID(b);
        const int passA = PassIndexOf(pa.passData), passB = PassIndexOf(pb.passData);
        if (passA != passB)
            return passA < passB;
        if constexpr (kOpaque)
        {
            if (a.sortDistance != b.sortDistance)
                return a.sortDistance > b.sortDistance;
            if (a.distanceSortPriority != b.distanceSortPriority)
                return uint16_t(a.distanceSortPriority) > uint16_t(b.distanceSortPriority);
        }
        return pa.objectIndex < pb.objectIndex;
    }
};
}  // namespace

void SortForwardPasses(const RenderObjectDataContainer& objects, dynamic_array<RenderPassData>& passes, bool opaque)
{
    if (opaque)
        std::sort(passes.begin(), passes.end(), ForwardPassSorter<true>{objects.data()});
    else
        std::sort(passes.begin(), passes.end(), ForwardPassSorter<false>{objects.data()});
}
