// The exact ground height under a point, from the baked height meshes and
// terrains of the registered navigation data sets. Only reads its data, so
// any number of jobs may ask at once while no layer is added or removed.
#pragma once

#include <map>
#include <vector>

#include "Runtime/AI/Internal/HeightMesh/HeightMeshData.h"

class HeightMeshQuery
{
public:
    HeightMeshQuery();
    virtual ~HeightMeshQuery();

    // The search starts verticalRange above the point, over a square of half
    // size horizontalRadius (at least 0.001).
    void Init(float verticalRange, float horizontalRadius);
    // Borrows the arrays (they must outlive the layer's registration). A
    // layer with neither is not entered. Returns how many meshes were left
    // out as unsound (IsHeightMeshSound).
    int AddHeightData(int layer, const HeightMeshData* meshes, int meshCount, const HeightmapData* heightmaps,
                      int heightmapCount);
    void RemoveHeightData(int layer);
    bool HasHeightData() const { return !m_HeightData.empty(); }

    // Replaces position.y by the ground height found near it; false (and
    // the position kept) when there is none.
    bool SetPositionHeight(Vector3f& position) const;
    bool GetGeometryHeight(const Vector3f& probe, float& height) const;
    bool GetTerrainHeight(const Vector3f& probe, float& height) const;

    float GetVerticalRange() const { return m_VerticalRange; }
    float GetHorizontalRadius() const { return m_HorizontalRadius; }

private:
    struct HeightData
    {
        std::vector<const HeightMeshData*> meshes;
        const HeightmapData* heightmaps;
        int heightmapCount;
    };
    std::map<int, HeightData> m_HeightData;
    float m_VerticalRange;
    float m_HorizontalRadius;
};

// The highest point of the part of triangle abc over the square of half size
// r around the probe (x and z); false when less than a polygon remains.
bool ClosestHeightPointTriangle(const Vector3f& probe, float r, const Vector3f& a, const Vector3f& b,
                                const Vector3f& c, float& height);
