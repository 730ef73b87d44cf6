#include <algorithm>

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSorting.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

void AppendVertexLitPasses(int objectIndex, const Vendra::SubShader& sub, uint32_t currentOptions, bool lightmapped,
                           bool rgbm, dynamic_array<RPDataVLit>& passes)
{
    auto suitable = [&](const Vendra::Pass& pass) {
        return IsVertexLitPassSuitable(currentOptions, GetPassRenderOptions(pass), pass.GetLightMode(), lightmapped,
                                       rgbm);
    };
    const int passCount = sub.GetPassCount();
    int suitableCount = 0;
    for (int p = 0; p < passCount && suitableCount < 2; ++p)
        suitableCount += suitable(*sub.GetPass(p)) ? 1 : 0;
    const uint32_t multi = suitableCount > 1 ? kVLitPassMultiBit : 0u;
    uint32_t first = kVLitPassFirstBit;
    for (int p = 0; p < passCount; ++p)
    {
        if (!suitable(*sub.GetPass(p)))
            continue;
        RPDataVLit data;
        data.objectIndex = objectIndex;
        data.passData = uint32_t(p) | multi | first;
        passes.push_back(data);
        first = 0;
    }
}

namespace
{
template <bool kOpaque>
struct VertexPassSorter
{
    const RenderObjectData* objects;

    bool operator()(const RPDataVLit& pa, const RPDataVLit& pb) const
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
                return a.materialIndex < b.materialIndex;
        }
        const uint32_t firstA = pa.passData & kVLitPassFirstBit, firstB = pb.passData & kVLitPassFirstBit;
        if (firstA != firstB)
            return firstA > firstB;
        const uint32_t coarseA = CoarseSortDistance(a.sortDistance), coarseB = CoarseSortDistance(b.sortDistance);
        if (coarseA != coarseB)
            return coarseA < coarseB;
        if (a.GetStaticLightmapIndex() != b.GetStaticLightmapIndex())
            return a.GetStaticLightmapIndex() < b.GetStaticLightmapIndex();
        if (a.staticBatchIndex != b.staticBatchIndex)
            return a.staticBatchIndex < b.staticBatchIndex;
        if (a.material != b.material)
            return GetMaterialInstanceID(a) < GetMaterialInstanceID(b);
        const int passA = int(pa.passData & 0xFFu), passB = int(pb.passData & 0xFFu);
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

void SortVertexLitPasses(const RenderObjectDataContainer& objects, dynamic_array<RPDataVLit>& passes, bool opaque)
{
    if (opaque)
        std::sort(passes.begin(), passes.end(), VertexPassSorter<true>{objects.data()});
    else
        std::sort(passes.begin(), passes.end(), VertexPassSorter<false>{objects.data()});
}
