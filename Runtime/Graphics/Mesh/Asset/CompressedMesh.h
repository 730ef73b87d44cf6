// The quantised stored form of a mesh: positions, normals, tangents,
// texture coordinates, colours, skin weights and indices in packed bit
// vectors, written in place of the raw geometry when the mesh's compression
// setting is on.
#pragma once

#include <cstdint>

#include "Runtime/Mesh/PackedBitVector.h"

class Mesh;

// Bit sizes for positions, normals and tangents, texture coordinates, colours.
struct CompressedMeshQuality
{
    int32_t positions = -1;
    int32_t normals = -1;
    int32_t uvs = -1;
    int32_t colors = -1;
};

class CompressedMesh
{
public:
    void Compress(Mesh& mesh, const CompressedMeshQuality& quality);
    // Fills the mesh's vertices, indices and bone weights; a vector that does
    // not fit the others logs "Corrupt compressed mesh" and leaves the mesh
    // unchanged.
    bool Decompress(Mesh& mesh) const;
    bool Validate() const;
    static CompressedMeshQuality GetQuality(int meshCompression);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "CompressedMesh"; }

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_Normals;
    PackedIntVector m_NormalSigns;
    PackedFloatVector m_Tangents;
    PackedIntVector m_TangentSigns;
    PackedFloatVector m_FloatColors;
    PackedIntVector m_Weights;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    uint32_t m_UVInfo = 0;
};
