// The batching of a canvas's elements. Each element, in hierarchy
// (painter's) order, gets the lowest depth that keeps it above every earlier
// element it overlaps unless that one shares its material and texture; the
// elements sorted by depth, material, texture and sort index then run in
// batches of equal material and texture, written into shared meshes of at
// most 65535 vertices, one sub-mesh per batch, with the vertices already in
// root-canvas space and coloured.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/UI/UIVertex.h"
#include "Runtime/Containers/dynamic_array.h"

class MaterialPropertyBlock;
namespace Ludra
{
class Material;
}
class Mesh;

namespace UI
{
enum MaskMode : int32_t
{
    kMaskModeNone = 0,
    kMaskModeMask = 1,    // writes the stencil
    kMaskModeUnmask = 2,  // clears it again after the mask's children
};

// One drawable element as the batching sees it.
struct UIInstruction
{
    int32_t material = 0;  // instance identifier; 0: none
    int32_t texture = 0;   // bound as "_MainTex"; 0: none
    int32_t sortIndex = 0;
    Matrix4x4f transform = Matrix4x4f::identity;  // element space to root-canvas space
    MinMaxAABB localBounds;
    Rectf canvasRect = Rectf(0, 0, 0, 0);  // the bounds in root-canvas space, for overlap tests
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    float inheritedAlpha = 1.0f;
    const UIVertex* vertices = nullptr;  // the element's own, not owned
    int32_t vertexCount = 0;
    MaskMode maskMode = kMaskModeNone;
    bool nestedCanvas = false;  // a placeholder where a nested canvas draws
};

struct DepthSortEntry
{
    int32_t depth;  // -1 drops the instruction
    int32_t index;
    int32_t sortIndex;
    int32_t material;
    int32_t texture;

    bool operator<(const DepthSortEntry& o) const
    {
        if (depth != o.depth)
            return depth < o.depth;
        if (material != o.material)
            return material < o.material;
        if (texture != o.texture)
            return texture < o.texture;
        return sortIndex < o.sortIndex;
    }
};

struct BatchInstructions
{
    int32_t vertexCount = 0;
    const UIInstruction* first = nullptr;
    int32_t count = 0;
    bool drawable = false;  // false for a nested canvas's batch
};

// One mesh and its batches, kept by the canvas under its mesh index.
struct BatchOutput
{
    BatchOutput();
    dynamic_array<PPtr<Ludra::Material>> materials;           // one per batch; none for a nested canvas
    dynamic_array<MaterialPropertyBlock*> propertyBlocks;  // owned; the texture binding or null
    dynamic_array<bool> nestedFlags;                     // true for a nested canvas's batch
    Mesh* mesh = nullptr;                                // owned

    uint32_t GetBatchCount() const { return uint32_t(materials.size()); }
    AABB GetMeshBounds() const;
};
using BatchOutputs = std::map<uint32_t, BatchOutput>;

// The largest vertex count a mesh of 16-bit indices holds.
inline constexpr int32_t kMaxCanvasMeshVertices = 65535;

// Fills one entry per instruction: its depth (step of the painter's order
// above), or -1 for an instruction that takes no part (no vertices or no
// material, unless it is a nested canvas).
void PrepareDepthEntries(const UIInstruction* instructions, int32_t count, DepthSortEntry* entries);
// Copies the instructions that take part into out, sorted; returns how many.
// Entries equal in all four keys keep list order (a mask's closing
// instruction shares its main one's sort index), so two runs draw alike.
int32_t SortForBatching(const UIInstruction* instructions, int32_t count, UIInstruction* out);
// The batch starting at `at`: a nested canvas alone, else the run of equal
// material and texture.
BatchInstructions PrepareBatchData(const UIInstruction* at, const UIInstruction* end);
// The batches of a sorted list; out holds room for `count`. Returns how many.
int32_t PrepareBatches(const UIInstruction* sorted, int32_t count, BatchInstructions* out);

// The vertex and index data of batches that fit one mesh: vertices
// transformed, tinted by the canvas alpha (quantised to a byte) and the
// element colour, converted to linear colour when `linear`; the indices of
// each element's whole quads. Returns the vertices written; indexCounts[k]
// gets batch k's index count.
struct BatchGeometry
{
    UIVertex* vertices;   // room for the batches' vertex sum
    uint16_t* indices;    // room for 6 per 4 vertices
    int32_t* indexCounts; // one per batch
    MinMaxAABB bounds;
};
int32_t WriteBatchGeometry(const BatchInstructions* batches, int32_t count, float canvasAlpha, bool linear,
                           BatchGeometry& out);

// Rebuilds the outputs from the instructions (count 0 empties them).
void CreateBatchOutput(const UIInstruction* instructions, int32_t count, float canvasAlpha, BatchOutputs& outputs);
void GenerateInternalBatch(const BatchInstructions* batches, int32_t count, BatchOutput& output, float canvasAlpha);
void AllocateMesh(BatchOutput& output);
// Destroys every output's mesh and property blocks; the entries stay.
void DestroyBatchOutput(BatchOutputs& outputs);
}  // namespace UI
