// How the forward and vertex-lit loops collect and order their pass
// records: the same rules with a few keys of their own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"

// The top 8 bits of the sort distance's bit pattern: objects in one coarse
// band keep their state order; distance breaks ties later.
inline uint32_t CoarseSortDistance(float distance)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &distance, sizeof bits);
    return bits >> 24;
}

int32_t GetMaterialInstanceID(const RenderObjectData& o);
int32_t GetShaderInstanceID(const RenderObjectData& o);

// Draws with render options the current quality level asks for.
uint32_t GetCurrentRenderOptionsForLoops();

// Appends a record for every pass of sub that suitable accepts: the first one
// marked with firstBit, all of them with multiBit when more than one is
// suitable. With withLightMode the pass's light mode goes into bits 8-15.
template <class PassRecord, class Suitable>
void AppendSuitablePasses(int objectIndex, const Vendra::SubShader& sub, Suitable suitable, uint32_t firstBit,
                          uint32_t multiBit, bool withLightMode, dynamic_array<PassRecord>& passes)
{
    const int passCount = sub.GetPassCount();
    int suitableCount = 0;
    for (int p = 0; p < passCount && suitableCount < 2; ++p)
        suitableCount += suitable(*sub.GetPass(p)) ? 1 : 0;
    const uint32_t multi = suitableCount > 1 ? multiBit : 0u;
    uint32_t first = firstBit;
    for (int p = 0; p < passCount; ++p)
    {
        const Vendra::Pass& pass = *sub.GetPass(p);
        if (!suitable(pass))
            continue;
        PassRecord data;
        data.objectIndex = objectIndex;
        data.passData = uint32_t(p) | (withLightMode ? uint32_t(pass.GetLightMode()) << 8 : 0u) | multi | first;
        passes.push_back(data);
        first = 0;
    }
}

// The pass order of both loops. Keys gives what differs between them: the
// first-pass bit, the lightmap key, which static batch goes first, and
// whether the shader decides before the material.
template <class PassRecord, class Keys, bool kOpaque>
struct LoopPassSorter
{
    const RenderObjectData* objects;

    bool operator()(const PassRecord& pa, const PassRecord& pb) const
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
        const uint32_t firstA = pa.passData & Keys::kFirstBit, firstB = pb.passData & Keys::kFirstBit;
        if (firstA != firstB)
            return firstA > firstB;
        const uint32_t coarseA = CoarseSortDistance(a.sortDistance), coarseB = CoarseSortDistance(b.sortDistance);
        if (coarseA != coarseB)
            return coarseA < coarseB;
        const uint32_t lightmapA = Keys::Lightmap(a), lightmapB = Keys::Lightmap(b);
        if (lightmapA != lightmapB)
            return lightmapA < lightmapB;
        if (a.staticBatchIndex != b.staticBatchIndex)
            return Keys::kStaticBatchDescending ? a.staticBatchIndex > b.staticBatchIndex
                                                : a.staticBatchIndex < b.staticBatchIndex;
        if (Keys::kShaderBeforeMaterial && a.shader != b.shader)
            return GetShaderInstanceID(a) < GetShaderInstanceID(b);
        if (a.material != b.material)
            return GetMaterialInstanceID(a) < GetMaterialInstanceID(b);
        const uint32_t passA = pa.passData & 0xFFu, passB = pb.passData & 0xFFu;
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

template <class Keys, class PassRecord>
void SortLoopPasses(const RenderObjectDataContainer& objects, dynamic_array<PassRecord>& passes, bool opaque)
{
    if (opaque)
        std::sort(passes.begin(), passes.end(), LoopPassSorter<PassRecord, Keys, true>{objects.data()});
    else
        std::sort(passes.begin(), passes.end(), LoopPassSorter<PassRecord, Keys, false>{objects.data()});
}
