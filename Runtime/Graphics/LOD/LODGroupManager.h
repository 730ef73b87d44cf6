// The selection records of every registered LOD group, and the per-view LOD
// masks and fades culling reads from them.
//
// Record 0 is reserved and all zero; registered groups hold 1 .. count-1. A
// removal moves the last record into the hole and tells its group.
#pragma once

#include <cstdint>

#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector3.h"

class LODGroup;
struct CullingParameters;

inline constexpr int kMaximumLODLevels = 8;

class LODGroupManager
{
public:
    struct LODSelectionData
    {
        Vector3f worldReferencePoint;
        float maxDistanceSqr;
        int32_t lodCount;
        float distances[kMaximumLODLevels];
        float fades[kMaximumLODLevels];
        LODGroup* group;
        int32_t forceLODLevelMask;
    };

    // Each manager takes the lowest free identifier (the culling keeps one
    // LOD data set per identifier) and frees it when it goes.
    LODGroupManager();
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    int AddLODGroup(LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void UpdateLODGroupParameters(int index, LODGroup& group, const Vector3f& worldPoint, float worldSize);
    void UpdateLODGroupPosition(int index, const Vector3f& worldPoint) { m_Records[index].worldReferencePoint = worldPoint; }
    void RemoveLODGroup(int index);
    void ReserveInternalArray(int count) { m_Records.reserve(static_cast<uint32_t>(count)); }
    void ClearInternalArray() { m_Records.resize_uninitialized(1); }

    // Fills one mask and one fade per record (entry 0 is the disabled
    // groups': mask 0xFF, every level, unfaded).
    void CalculateLODMasks(const CullingParameters& parameters, uint8_t* masks, float* fades) const;
    static float CalculateLODFade(uint16_t groupIndex, uint32_t rendererMask, const uint8_t* masks,
                                  const float* fades);

    int GetLODGroupCount() const { return static_cast<int>(m_Records.size()); }
    const LODSelectionData& GetRecord(int index) const { return m_Records[index]; }
    void SetForcedMask(int index, int32_t mask) { m_Records[index].forceLODLevelMask = mask; }
    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }
    int GetPoolIndex() const { return m_PoolIndex; }

private:
    int32_t m_PoolIndex = 0;
    dynamic_array<LODSelectionData> m_Records;
    float m_LODBias = 1.0f;
    int32_t m_MaximumLODLevel = 0;
};

LODGroupManager& GetLODGroupManager();
LODGroupManager* GetLODGroupManagerPtr();
// The number of manager identifiers in use; culling keeps one LOD data set each.
int GetLODGroupManagerIDPoolSize();
