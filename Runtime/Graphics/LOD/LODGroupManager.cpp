/*
 * Keeps one selection record per registered LOD group and turns a view into a level mask and a
 * fade for each record. Adding or updating a group converts its screen-relative heights into
 * switch distances, so the per-view pass only compares a scaled camera distance with them.
 * CalculateLODMasks fills the two arrays and CalculateLODFade then reads them for one renderer, so
 * a group index must not change between the two calls. The runtime's initialize and cleanup hooks
 * own the global manager.
 */
#include "Runtime/Graphics/LOD/LODGroupManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
LODGroupManager* gLODGroupManager = nullptr;
// Which manager identifiers are taken (main thread only).
std::vector<bool> gTakenIDs;

void CreateLODGroupManager()
{
    gLODGroupManager = NewWithLabel<LODGroupManager>(kMemRenderer);
}

void DestroyLODGroupManager()
{
    DeleteWithLabel(gLODGroupManager, kMemRenderer);
    gLODGroupManager = nullptr;
}

RegisterRuntimeInitializeAndCleanup sLODGroupManagerLifetime(&CreateLODGroupManager, &DestroyLODGroupManager);

// Clamps to 0 .. 0.999. A NaN fails the comparison and becomes 0.
float LODFadeValue(float f)
{
    if (f == 0.5f)
        return 0.499f;
    return f >= 0.0f ? std::min(0.999f, f) : 0.0f;
}

bool HasOneBit(uint32_t mask)
{
    return mask != 0 && (mask & (mask - 1)) == 0;
}
}  // namespace

// Takes the first free slot and grows the table only when there is none: with 0 and 2 taken, the
// new manager gets 1.
LODGroupManager::LODGroupManager() : m_Records(kMemRenderer)
{
    size_t id = 0;
    while (id < gTakenIDs.size() && gTakenIDs[id])
        ++id;
    if (id == gTakenIDs.size())
        gTakenIDs.push_back(false);
    gTakenIDs[id] = true;
    m_PoolIndex = int32_t(id);
    LODSelectionData& reserved = m_Records.push_back();
    reserved = LODSelectionData();
}

int LODGroupManager::AddLODGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    const int index = GetLODGroupCount();
    m_Records.push_back() = LODSelectionData();
    UpdateLODGroupParameters(index, group, worldPoint, worldSize);
    m_Records[index].forceLODLevelMask = 0;
    return index;
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize)
{
    LODSelectionData& r = m_Records[index];
    r.worldReferencePoint = worldPoint;
    r.group = &group;
    r.lodCount = std::min(group.GetLODCount(), kMaximumLODLevels);
    float largest = 0.0f;
    for (int i = 0; i < r.lodCount; ++i)
    {
        const LODGroup::LOD& lod = group.GetLOD(i);
        const float h = lod.screenRelativeHeight;
        // Scaled distance at which the group covers height h: a world size of 2 with heights 0.6
        // and 0.3 switches at 3.33 and 6.67.
        r.distances[i] = worldSize / h;
        const float previous = i == 0 ? 1.0f : group.GetLOD(i - 1).screenRelativeHeight;
        // -1 marks a level that fades over its whole range. A positive value is the width of the
        // cross-fade band ending at the switch distance: size 2, h 0.5, previous 1 and width 0.5
        // give 4 - 2 / 0.75 = 1.33.
        if (lod.fadeMode == 1)
            r.fades[i] = -1.0f;
        else if (lod.fadeMode == 2 && lod.fadeTransitionWidth > 0.00001f)
            r.fades[i] = r.distances[i] - worldSize / (h + lod.fadeTransitionWidth * (previous - h));
        else
            r.fades[i] = 0.0f;
        largest = std::max(largest, r.distances[i]);
    }
    r.maxDistanceSqr = largest * largest;
}

void LODGroupManager::RemoveLODGroup(int index)
{
    const int last = GetLODGroupCount() - 1;
    if (index <= 0 || index > last)
        return;
    if (index != last)
    {
        // The moved group must learn its new index, or it would keep using the slot that the pop
        // below removes.
        m_Records[index] = m_Records[last];
        if (m_Records[index].group != nullptr)
            m_Records[index].group->NotifyLODGroupManagerIndexChange(index);
    }
    m_Records.pop_back();
}

void LODGroupManager::CalculateLODMasks(const CullingParameters& parameters, uint8_t* masks, float* fades) const
{
    constexpr float kPi = 3.14159265358979323846f;
    // Dividing by 360 gives half the angle in radians. At 60 degrees k is 1.155, and a bias of 2
    // halves it, so each level reaches twice as far.
    float k = parameters.isOrthographic ? 2.0f * parameters.orthoSize
                                        : 2.0f * std::tan(parameters.lodFieldOfView * kPi / 360.0f);
    k /= m_LODBias;
    // Disabled groups share record 0: all their levels drawn, unfaded.
    masks[0] = 0xFF;
    fades[0] = 0.0f;
    for (int index = 1; index < GetLODGroupCount(); ++index)
    {
        const LODSelectionData& r = m_Records[index];
        masks[index] = 0;
        fades[index] = 0.0f;
        if (r.forceLODLevelMask != 0)
        {
            masks[index] = static_cast<uint8_t>(r.forceLODLevelMask);
            continue;
        }
        float measure;
        if (parameters.isOrthographic)
            measure = k;
        else
        {
            const Vector3f d = parameters.lodPosition - r.worldReferencePoint;
            const float d2 = (d.x * d.x + d.y * d.y + d.z * d.z) * k * k;
            // Comparing squares drops a group beyond its last level without taking a root.
            if (d2 > r.maxDistanceSqr)
                continue;
            measure = std::sqrt(d2);
        }
        uint32_t bit = 1u << m_MaximumLODLevel;
        int level = -1;
        // Starting at the maximum level skips the finer ones; a group with no level left keeps
        // mask 0.
        for (int i = m_MaximumLODLevel; i < r.lodCount; ++i, bit <<= 1)
        {
            if (measure < r.distances[i])
            {
                level = i;
                break;
            }
        }
        if (level < 0)
            continue;
        const float f = r.fades[level];
        if (f < 0.0f)
        {
            // Level 0's band starts at the group's world size (at 0 for an orthographic view).
            float start = 0.0f;
            if (level > 0)
                start = r.distances[level - 1];
            else if (!parameters.isOrthographic && r.group != nullptr)
                start = r.group->GetWorldSpaceSize();
            masks[index] = static_cast<uint8_t>(bit);
            // Runs from 0 to 1 across the level. It is negative when the finer level was skipped
            // and the view is nearer than its switch distance; LODFadeValue clamps that to 0.
            fades[index] = (measure - start) / (r.distances[level] - start);
        }
        else if (f > 0.0f && r.distances[level] - measure < f)
        {
            // Both levels draw, the finer one fading from 1 to 0. After level 7 the second bit
            // falls outside the byte.
            masks[index] = static_cast<uint8_t>(bit | (bit << 1));
            fades[index] = (r.distances[level] - measure) / f;
        }
        else
            masks[index] = static_cast<uint8_t>(bit);
    }
}

float LODGroupManager::CalculateLODFade(uint16_t groupIndex, uint32_t rendererMask, const uint8_t* masks,
                                        const float* fades)
{
    if (rendererMask == 0 || groupIndex == 0)
        return 0.0f;
    const uint32_t m = masks[groupIndex];
    float f = fades[groupIndex];
    if ((m & rendererMask) == m)
        return HasOneBit(m) ? -LODFadeValue(f) : 0.0f;
    // The lowest set bit is the finer level. A renderer without it belongs to the incoming level
    // and takes the complement.
    const uint32_t lower = m & (~m + 1);
    if ((rendererMask & lower) == 0)
        f = 1.0f - f;
    const float g = LODFadeValue(f);
    return HasOneBit(m) ? -g : g;
}

LODGroupManager& GetLODGroupManager()
{
    return *gLODGroupManager;
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return gLODGroupManager;
}

LODGroupManager::~LODGroupManager()
{
    if (size_t(m_PoolIndex) < gTakenIDs.size())
        gTakenIDs[size_t(m_PoolIndex)] = false;
    // Trimming only the free tail keeps identifiers stable: with 0 and 2 taken, freeing 2 shrinks
    // the table to one entry, while freeing 0 leaves three.
    while (!gTakenIDs.empty() && !gTakenIDs.back())
        gTakenIDs.pop_back();
}

int GetLODGroupManagerIDPoolSize()
{
    return std::max<int>(1, int(gTakenIDs.size()));
}
