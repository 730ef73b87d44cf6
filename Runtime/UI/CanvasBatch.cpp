// Depth assignment, sorting, batch forming and mesh writing of a canvas.
#include "Runtime/UI/CanvasBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LogAssert.h"

namespace UI
{
namespace
{
// Scratch of one rebuild: on the stack up to 124 blocks of 16 bytes, else
// from the temporary allocator, released when the rebuild ends.
template <class T>
class Scratch
{
public:
    // The storage is raw: no element is constructed or destroyed, so a slot must be written before
    // it is read and T must need no destructor. A DepthSortEntry takes 20 bytes, so 99 of them
    // (1980 bytes, 124 blocks) stay on the stack while 100 (2000 bytes, 125 blocks) go to the
    // allocator.
    explicit Scratch(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        if ((bytes + 15) / 16 <= kStackBlocks)
            m_Data = reinterpret_cast<T*>(m_Stack);
        else
        {
            m_Heap = malloc_internal(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            m_Data = static_cast<T*>(m_Heap);
        }
    }
    ~Scratch()
    {
        if (m_Heap != nullptr)
            free_alloc_internal(m_Heap, kMemTempAlloc);
    }
    // A copy would keep pointing into the other object's stack buffer, or release the same heap
    // block twice.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T* Get() { return m_Data; }

private:
    static constexpr size_t kStackBlocks = 124;
    alignas(16) unsigned char m_Stack[kStackBlocks * 16];
    // Null while the stack buffer serves, which is how the destructor knows there is nothing to
    // release.
    void* m_Heap = nullptr;
    T* m_Data = nullptr;
};

constexpr ShaderChannelMask kCanvasChannels = 0x9F;
constexpr int32_t kReserveIndicesFlags = 41;  // 16-bit, no data yet, no per-sub-mesh bounds

// A rectangle by its corners, for the overlap tests of the depth pass.
struct Box
{
    float x0, y0, x1, y1;
};

Box ToBox(const Rectf& r)
{
    return Box{r.x, r.y, r.x + r.width, r.y + r.height};
}

// Rectangles that only touch overlap: an axis separates them only when one
// ends strictly before the other begins.
inline bool Overlap(const Box& a, const Box& b)
{
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

inline void Grow(Box& into, const Box& b)
{
    into.x0 = b.x0 < into.x0 ? b.x0 : into.x0;
    into.y0 = b.y0 < into.y0 ? b.y0 : into.y0;
    into.x1 = b.x1 > into.x1 ? b.x1 : into.x1;
    into.y1 = b.y1 > into.y1 ? b.y1 : into.y1;
}

// A nested canvas counts without vertices or material, because it has to hold its place between
// the elements below and above it.
bool TakesPart(const UIInstruction& in)
{
    return in.nestedCanvas || (in.vertexCount != 0 && in.material != 0);
}

ColorRGBAf ToLinearIf(bool linear, const ColorRGBAf& c)
{
    return linear ? GammaToLinearSpace(c) : c;
}

// The 3x3 part of m, without its scale when that can be told apart.
Matrix4x4f NormalMatrix(const Matrix4x4f& m)
{
    // The length of the first column stands for the scale of all three, so a uniform scale divides
    // out: a scale of 2 gives the column (2, 0, 0), length 2, and leaves the identity. With a
    // length near zero the division is skipped, which keeps infinities out of the normals.
    Matrix4x4f n = m;
    n.Get(0, 3) = n.Get(1, 3) = n.Get(2, 3) = 0.0f;
    const float length = std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
    if (length > 0.000001f)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                n.Get(r, c) /= length;
    return n;
}

// The bounds of written positions, kept in plain floats on the hot path.
struct Bounds
{
    // Starts inside out, so the first point sets both corners. If no point comes the box stays
    // inverted, which GenerateInternalBatch detects through IsValid.
    Vector3f min = Vector3f::infinityVec;
    Vector3f max = -Vector3f::infinityVec;
    void Grow(const Vector3f& p)
    {
        min.x = p.x < min.x ? p.x : min.x;
        min.y = p.y < min.y ? p.y : min.y;
        min.z = p.z < min.z ? p.z : min.z;
        max.x = p.x > max.x ? p.x : max.x;
        max.y = p.y > max.y ? p.y : max.y;
        max.z = p.z > max.z ? p.z : max.z;
    }
};

// Vertex colour, element colour, inherited alpha and canvas tint are multiplied as floats and
// rounded to bytes once per vertex colour. With `linear`, the two colours are converted before the
// product, since multiplying first and converting afterwards would give another result.
void WriteInstruction(const UIInstruction& in, const ColorRGBAf& tint, bool linear, UIVertex* out, Bounds& bounds)
{
    ColorRGBAf element = ToLinearIf(linear, in.color) * tint;
    element.a *= in.inheritedAlpha;
    const Matrix4x4f& m = in.transform;
    const Matrix4x4f n = NormalMatrix(m);
    // An element's vertices mostly share their normal, tangent and colour:
    // each is turned again only when it differs from the vertex before.
    const UIVertex* last = nullptr;
    for (int32_t v = 0; v < in.vertexCount; ++v)
    {
        const UIVertex& src = in.vertices[v];
        UIVertex& dst = out[v];
        dst.position = m.MultiplyPoint3(src.position);
        // The comparison is between source values, while the value reused is the previous output,
        // which has already been transformed.
        if (last != nullptr && src.normal == last->normal)
            dst.normal = out[v - 1].normal;
        else
            dst.normal = n.MultiplyVector3(src.normal);
        if (last != nullptr && src.tangent == last->tangent)
            dst.tangent = out[v - 1].tangent;
        else
        {
            // Just the direction is turned; w, the sign that orients the bitangent, passes through
            // unchanged.
            const Vector3f t = n.MultiplyVector3(Vector3f(src.tangent.x, src.tangent.y, src.tangent.z));
            dst.tangent = Vector4f(t.x, t.y, t.z, src.tangent.w);
        }
        if (last != nullptr && std::memcmp(&src.color, &last->color, sizeof(src.color)) == 0)
            dst.color = out[v - 1].color;
        else
            dst.color = ToColorRGBA32(ToLinearIf(linear, ToColorRGBAf(src.color)) * element);
        dst.uv0 = src.uv0;
        dst.uv1 = src.uv1;
        bounds.Grow(dst.position);
        last = &src;
    }
}

// Whether the mesh's vertex buffer is laid out as UIVertex, one stream.
bool HasVertexLayout(const Mesh& mesh)
{
    // A match lets GenerateInternalBatch write UIVertex records straight into the mesh's buffer.
    // The offsets must follow the field order of UIVertex, so a change to that struct has to be
    // repeated here.
    const VertexData& data = mesh.GetVertexData();
    return data.GetStream(0).stride == sizeof(UIVertex) && data.GetChannel(kShaderChannelVertex).offset == 0 &&
           data.GetChannel(kShaderChannelNormal).offset == 12 && data.GetChannel(kShaderChannelColor).offset == 24 &&
           data.GetChannel(kShaderChannelTexCoord0).offset == 28 &&
           data.GetChannel(kShaderChannelTexCoord1).offset == 36 &&
           data.GetChannel(kShaderChannelTangent).offset == 44;
}

// The path for a mesh with another layout: every channel advances by its own stride. The mesh must
// already be sized to at least `count` vertices with these six channels present.
void CopyChannels(Mesh& mesh, const UIVertex* vertices, int32_t count)
{
    const VertexData& data = mesh.GetVertexData();
    auto pos = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    auto nor = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    auto col = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    auto uv0 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    auto uv1 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
    auto tan = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    for (int32_t i = 0; i < count; ++i, ++pos, ++nor, ++col, ++uv0, ++uv1, ++tan)
    {
        *pos = vertices[i].position;
        *nor = vertices[i].normal;
        *col = vertices[i].color;
        *uv0 = vertices[i].uv0;
        *uv1 = vertices[i].uv1;
        *tan = vertices[i].tangent;
    }
}
}  // namespace

BatchOutput::BatchOutput() : materials(kMemRenderer), propertyBlocks(kMemRenderer), nestedFlags(kMemRenderer) {}

// Without a mesh, before AllocateMesh or after DestroyBatchOutput, the result is an empty box at
// the origin.
AABB BatchOutput::GetMeshBounds() const
{
    return mesh != nullptr ? mesh->GetLocalAABB() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// An element is compared with all earlier ones, and a joint box for every 16 elements lets
// far-away groups be skipped with one test. Two overlapping elements that differ in material or
// texture end at different depths, so sorting by material within a depth cannot swap them.
void PrepareDepthEntries(const UIInstruction* instructions, int32_t count, DepthSortEntry* entries)
{
    const int32_t groups = (count + 15) / 16;
    Scratch<Box> groupScratch(size_t(std::max(groups, 1)));
    Scratch<Box> boxScratch(size_t(std::max(count, 1)));
    Box* group = groupScratch.Get();
    Box* boxes = boxScratch.Get();
    for (int32_t i = 0; i < count; ++i)
    {
        const UIInstruction& in = instructions[i];
        const Box r = boxes[i] = ToBox(in.canvasRect);
        // The group box also takes in elements that are dropped below. That can cost a needless
        // look into the group but cannot change a depth, as the inner loop tests the entries one
        // by one.
        if (i % 16 == 0)
            group[i / 16] = r;
        else
            Grow(group[i / 16], r);
        DepthSortEntry& e = entries[i];
        e = DepthSortEntry{-1, i, in.sortIndex, in.material, in.texture};
        if (!TakesPart(in))
            continue;
        int32_t depth = 0;
        for (int32_t g = 0; g <= i / 16; ++g)
        {
            if (!Overlap(group[g], r))
                continue;
            // The element's own group is cut off at the element itself: for i = 20, group 0 covers
            // entries 0 to 15 and group 1 covers 16 to 19.
            const int32_t end = g * 16 + 16 < i ? g * 16 + 16 : i;
            for (int32_t k = g * 16; k < end; ++k)
            {
                const DepthSortEntry& earlier = entries[k];
                if (earlier.depth == -1 || !Overlap(boxes[k], r))
                    continue;
                // Equal material and texture may share a depth, because the sort index then keeps
                // their order inside the batch. Over an entry at depth 3, a matching element needs
                // at least 3 and a different one at least 4.
                const bool same = earlier.material == in.material && earlier.texture == in.texture;
                const int32_t above = same ? earlier.depth : earlier.depth + 1;
                depth = above > depth ? above : depth;
            }
        }
        e.depth = depth;
    }
}

// `out` needs room for `count` instructions and must not overlap the input, which is still read
// through the sorted indices while `out` is being filled.
int32_t SortForBatching(const UIInstruction* instructions, int32_t count, UIInstruction* out)
{
    Scratch<DepthSortEntry> scratch(size_t(std::max(count, 1)));
    DepthSortEntry* entries = scratch.Get();
    PrepareDepthEntries(instructions, count, entries);
    // The position in the list breaks ties: a stable order without the
    // buffer a stable sort would allocate.
    std::sort(entries, entries + count, [](const DepthSortEntry& a, const DepthSortEntry& b) {
        return a < b || (!(b < a) && a.index < b.index);
    });
    int32_t kept = 0;
    // Dropped entries sort to the front, since -1 is the lowest depth, and are passed over here.
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].depth != -1)
            out[kept++] = instructions[entries[i].index];
    return kept;
}

// `at` must lie before `end`, as it is read unconditionally. The run ignores depth: for A, a B
// apart from it and a second B over A, the depths are 0, 0 and 1, yet the two Bs are neighbours
// after sorting and form one batch.
BatchInstructions PrepareBatchData(const UIInstruction* at, const UIInstruction* end)
{
    BatchInstructions b;
    b.first = at;
    if (at->nestedCanvas)
    {
        b.count = 1;
        return b;
    }
    // The loop begins at `at` itself, so a batch holds at least one instruction and the walk in
    // PrepareBatches moves forward.
    b.drawable = true;
    for (const UIInstruction* p = at;
         p != end && !p->nestedCanvas && p->material == at->material && p->texture == at->texture; ++p)
    {
        b.vertexCount += p->vertexCount;
        ++b.count;
    }
    return b;
}

int32_t PrepareBatches(const UIInstruction* sorted, int32_t count, BatchInstructions* out)
{
    int32_t batches = 0;
    for (int32_t p = 0; p < count;)
    {
        out[batches] = PrepareBatchData(sorted + p, sorted + count);
        p += out[batches++].count;
    }
    return batches;
}

int32_t WriteBatchGeometry(const BatchInstructions* batches, int32_t count, float canvasAlpha, bool linear,
                           BatchGeometry& out)
{
    // Rounds to the nearest byte step: 0.25 gives 64.25, cut to 64, and so 64 / 255.
    const float alpha8 = float(int32_t(canvasAlpha * 255.0f + 0.5f)) / 255.0f;
    const ColorRGBAf tint(1.0f, 1.0f, 1.0f, alpha8);
    int32_t written = 0;
    int32_t indices = 0;
    Bounds bounds;
    // The box continues from what the caller passes in, so a fresh result needs an empty
    // MinMaxAABB.
    bounds.min = out.bounds.m_Min;
    bounds.max = out.bounds.m_Max;
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t firstIndex = indices;
        const BatchInstructions& b = batches[k];
        for (int32_t i = 0; b.drawable && i < b.count; ++i)
        {
            const UIInstruction& in = b.first[i];
            // Such an instruction adds neither vertices nor indices.
            if (in.vertexCount <= 0 || in.vertices == nullptr)
                continue;
            WriteInstruction(in, tint, linear, out.vertices + written, bounds);
            // Whole quads only: a remainder of 1 to 3 vertices is written but
            // no index refers to it.
            for (int32_t q = written; q + 4 <= written + in.vertexCount; q += 4)
            {
                uint16_t* ix = out.indices + indices;
                // Two triangles share the diagonal from q to q + 2. Indices count from the start
                // of the mesh, not of the batch: after an element of 6 vertices the next quad
                // starts at 6 and gives 6, 7, 8, 8, 9, 6. The limit of 65535 vertices keeps the
                // highest index, 65534, within 16 bits.
                ix[0] = uint16_t(q);
                ix[1] = uint16_t(q + 1);
                ix[2] = uint16_t(q + 2);
                ix[3] = uint16_t(q + 2);
                ix[4] = uint16_t(q + 3);
                ix[5] = uint16_t(q);
                indices += 6;
            }
            written += in.vertexCount;
        }
        // A nested canvas's batch gets 0 here, as its instructions are not visited.
        out.indexCounts[k] = indices - firstIndex;
    }
    out.bounds = MinMaxAABB(bounds.min, bounds.max);
    return written;
}

// Does nothing when the output already has a mesh. A new one lasts until DestroyBatchOutput,
// because BatchOutput has no destructor that would destroy it.
void AllocateMesh(BatchOutput& output)
{
    if (output.mesh != nullptr)
        return;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    mesh->Reset();
    mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(61);
    mesh->SetName("BatchedMesh");
    output.mesh = mesh;
}

// Can be called repeatedly: pointers are reset and lists emptied. The blocks have to go before
// their list is cleared, since it holds plain pointers; materials are just references and are left
// alone.
void DestroyBatchOutput(BatchOutputs& outputs)
{
    for (auto& [index, output] : outputs)
    {
        if (output.mesh != nullptr)
            DestroySingleObject(output.mesh);
        output.mesh = nullptr;
        output.materials.clear();
        for (MaterialPropertyBlock* block : output.propertyBlocks)
            DeleteWithLabel(block, kMemRenderer);
        output.propertyBlocks.clear();
        output.nestedFlags.clear();
    }
}

// Expects AllocateMesh to have run and the output's lists to be empty, as after
// DestroyBatchOutput; property blocks still listed would be overwritten without being deleted. The
// instructions behind the batches must still exist.
void GenerateInternalBatch(const BatchInstructions* batches, int32_t count, BatchOutput& output, float canvasAlpha)
{
    Mesh& mesh = *output.mesh;
    // Summed in 64 bits so that a huge batch reaches the limit test instead of wrapping around.
    int64_t total = 0;
    for (int32_t k = 0; k < count; ++k)
        total += batches[k].vertexCount;
    if (total > kMaxCanvasMeshVertices)
    {
        ErrorString("Canvas element contains more than " + std::to_string(kMaxCanvasMeshVertices) +
                    " vertices. This is not supported");
        // A new mesh starts with one empty sub-mesh: its batches draw nothing.
        mesh.SetSubMeshCount(0, false);
    }
    else
    {
        const int32_t t = int32_t(total);
        mesh.ResizeVertices(uint32_t(t), kCanvasChannels);
        // Nested canvases get a sub-mesh too, with no indices, so that sub-mesh k matches entry k
        // of the output's lists.
        mesh.SetSubMeshCount(uint32_t(count), false);
        // Asked after ResizeVertices, which sets up the channels being examined; the data pointer
        // below is likewise taken from the resized buffer.
        const bool direct = HasVertexLayout(mesh);
        Scratch<UIVertex> staging(direct ? 0 : size_t(t));
        // Six indices per whole quad, and one spare so the size is not zero: 10 vertices give 2 *
        // 6 + 1 = 13 slots.
        Scratch<uint16_t> indices(size_t(t / 4 * 6 + 1));
        Scratch<int32_t> indexCounts(size_t(std::max(count, 1)));
        BatchGeometry geometry{direct ? reinterpret_cast<UIVertex*>(mesh.GetVertexData().GetDataPtr()) : staging.Get(),
                               indices.Get(), indexCounts.Get(), MinMaxAABB()};
        WriteBatchGeometry(batches, count, canvasAlpha, Texture::GetActiveColorSpace() == 1, geometry);
        if (!direct)
            CopyChannels(mesh, staging.Get(), t);
        // Each sub-mesh takes its batch's whole quads; the ranges follow one
        // another through the index buffer, as the vertices do.
        const uint16_t* at = indices.Get();
        for (int32_t k = 0; k < count; ++k)
        {
            // Clearing kDontAssignIndices makes the call take the indices at `at` instead of just
            // reserving room.
            mesh.SetIndicesComplex(at, uint32_t(geometry.indexCounts[k]), uint32_t(k), kPrimitiveTriangles,
                                   kReserveIndicesFlags & ~kDontAssignIndices);
            at += geometry.indexCounts[k];
        }
        const MinMaxAABB& b = geometry.bounds;
        mesh.SetBounds(b.IsValid() ? AABB(b) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
        // The vertices were written through raw pointers, so the mesh has to be told that its
        // channels changed.
        mesh.SetChannelsDirty(kCanvasChannels, false);
    }
    // The lists are filled even when the geometry was refused, so the output still reports its
    // batches while its mesh has no sub-meshes.
    output.materials.resize_initialized(size_t(count));
    output.propertyBlocks.resize_initialized(size_t(count), nullptr);
    output.nestedFlags.resize_initialized(size_t(count), false);
    static const Vendra::FastPropertyName mainTex("_MainTex");
    for (int32_t k = 0; k < count; ++k)
    {
        const BatchInstructions& b = batches[k];
        output.nestedFlags[k] = !b.drawable;
        output.materials[k] = b.drawable ? PPtr<Ludra::Material>::FromInstanceID(b.first->material) : PPtr<Ludra::Material>();
        Texture* texture = b.drawable ? PPtr<Texture>::FromInstanceID(b.first->texture) : nullptr;
        // The entry keeps the null it was given by the resize.
        if (texture == nullptr)
            continue;
        MaterialPropertyBlock* block = NewWithLabel<MaterialPropertyBlock>(kMemRenderer);
        block->AddPropertyTexture(mainTex, TextureDimension(texture->GetDimension()), texture->GetTextureID());
        output.propertyBlocks[k] = block;
    }
}

// Old meshes are destroyed first and not reused. Map entries beyond the meshes needed this time
// remain, but empty.
void CreateBatchOutput(const UIInstruction* instructions, int32_t count, float canvasAlpha, BatchOutputs& outputs)
{
    DestroyBatchOutput(outputs);
    Scratch<UIInstruction> sortedScratch(size_t(std::max(count, 1)));
    UIInstruction* sorted = sortedScratch.Get();
    const int32_t kept = SortForBatching(instructions, count, sorted);
    Scratch<BatchInstructions> batchScratch(size_t(std::max(kept, 1)));
    BatchInstructions* batches = batchScratch.Get();
    const int32_t batchCount = PrepareBatches(sorted, kept, batches);

    uint32_t m = 0;
    // The first output gets a mesh even when no batch follows.
    AllocateMesh(outputs[m]);
    int32_t sum = 0;
    int32_t first = 0;
    for (int32_t k = 0; k < batchCount; ++k)
    {
        // Batches fill a mesh in drawing order and are not split. With 30000, 30000 and 20000
        // vertices the sum reaches 80000 at the third, so the first mesh takes two batches and the
        // second starts with 20000.
        sum += batches[k].vertexCount;
        if (sum <= kMaxCanvasMeshVertices)
            continue;
        // The batch that overflowed is left out and opens the next mesh. If it is the very first
        // one, this call passes zero batches and the first mesh stays empty.
        GenerateInternalBatch(batches + first, k - first, outputs[m], canvasAlpha);
        AllocateMesh(outputs[++m]);
        sum = batches[k].vertexCount;
        first = k;
    }
    // The loop writes a mesh when a later batch overflows it, so the last run is still pending
    // here.
    if (batchCount > 0)
        GenerateInternalBatch(batches + first, batchCount - first, outputs[m], canvasAlpha);
}
}  // namespace UI
