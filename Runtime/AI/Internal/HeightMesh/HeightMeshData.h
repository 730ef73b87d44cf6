// The baked height data of a navigation data set: meshes of the exact
// ground with a bounding-volume tree over their triangles, and the terrains
// whose heightmaps give the ground where they lie. Their transfer functions
// are NavMeshData's (Runtime/AI/NavMeshData.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"

class Object;

struct HeightMeshBVNode
{
    Vector3f min;
    Vector3f max;
    // >= 0: a leaf whose n triangles start at triangle i; < 0: minus the
    // nodes to skip past the node's subtree.
    int32_t i;
    int32_t n;
    static const char* GetTypeString() { return "HeightMeshBVNode"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct HeightMeshData
{
    std::vector<Vector3f> m_Vertices;
    // Three per triangle.
    std::vector<int32_t> m_Indices;
    AABB m_Bounds;
    std::vector<HeightMeshBVNode> m_Nodes;
    static const char* GetTypeString() { return "HeightMeshData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;
    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// False for a mesh that cannot be searched without reading past an array:
// indices not a multiple of 3, an index past the vertices, a leaf or skip
// past the triangles or nodes.
bool IsHeightMeshSound(const HeightMeshData& mesh);
