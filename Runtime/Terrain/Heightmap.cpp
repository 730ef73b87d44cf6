/*
 * Keeps a terrain's square grid of 16-bit heights with an error and a height range for each patch
 * of every level, and answers questions about heights, normals, bounds and patch vertices. Data
 * comes in through Transfer or SetData, and both pass it through CheckLoaded, whose size rules the
 * lookups rely on when they index the tables. The same samples feed a physics height field that is
 * made on demand and released with the object. AwakeFromLoad replaces that field first and then
 * has each listed collider rebuild on it.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The first material byte of every sample: material 0 with the
// tessellation flag, so that each cell splits along (x, z) → (x+1, z+1),
// the split GetInterpolatedHeight and the patch indices assume.
constexpr uint8_t kTessellatedMaterial = 0x80;

// A normalised coordinate outside 0..1 (nan included) reads the border.
float ClampUnit(float value)
{
    // Nan fails every comparison, so the negated test sends it to 0. Written as value < 0, nan
    // would end up at the far border.
    if (!(value >= 0.0f))
        return 0.0f;
    return value <= 1.0f ? value : 1.0f;
}
}  // namespace

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner) {}

Heightmap::~Heightmap()
{
    // The colliders stay alive; they only lose their place in the list.
    m_Colliders.clear();
    ReleasePhysics();
}

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    // 33 x 33 = 1,089 two-byte heights end off a four-byte boundary, so the stream is padded
    // before the float tables. The order of these calls is the layout of the stream and has to
    // stay the same for reading and writing.
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
    // Checked after a read, when the sizes are known. Damaged data is reported and emptied, so
    // later lookups find either consistent tables or none. The owner may be null, as it is for
    // SetData's candidate.
    if (transfer.IsReading() && !CheckLoaded())
    {
        const std::string name = m_Owner != nullptr ? m_Owner->GetName() : "";
        ErrorStringObject("Terrain data '" + name + "' has a damaged heightmap",
                          m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
        MakeEmpty();
    }
}
// The body is visible in this file alone, so each kind of transfer needs its instantiation here to
// link.
template void Heightmap::Transfer(StreamedBinaryWrite<false>&);
template void Heightmap::Transfer(StreamedBinaryRead<false>&);
template void Heightmap::Transfer(RemapPPtrTransfer&);
template void Heightmap::Transfer(ProxyTransfer&);
template void Heightmap::Transfer(StreamedBinaryRead<true>&);
template void Heightmap::Transfer(SafeBinaryRead&);

int Heightmap::GetPatchCount(int levels)
{
    // Sums 4^0 to 4^levels: each coarser level has a quarter of the patches. For one level above
    // the finest, (16 - 1) / 3 = 5, four patches and the one covering them. The 64-bit shift
    // leaves room for the intermediate value.
    return int(((int64_t(1) << (2 * (levels + 1))) - 1) / 3);
}

bool Heightmap::CheckLoaded() const
{
    // A heightmap without any data is valid; its levels and scale do not matter.
    if (m_Width == 0 && m_Height == 0 && m_Heights.empty() && m_PrecomputedError.empty() &&
        m_MinMaxPatchHeights.empty())
        return true;
    // The range check must come before the shift below, which is undefined for a negative count.
    if (m_Levels < 0 || m_Levels > kLargestLevels)
        return false;
    // With 16 cells a patch, level 1 requires 33 samples a side, 1,089 heights, 5 errors and 10
    // range values. The scale must be positive and finite because the normals divide by it.
    const int side = (kPatchCells << m_Levels) + 1;
    const size_t patches = size_t(GetPatchCount(m_Levels));
    return m_Width == side && m_Height == side && m_Heights.size() == size_t(side) * size_t(side) &&
           m_PrecomputedError.size() == patches && m_MinMaxPatchHeights.size() == 2 * patches &&
           IsFinite(m_Scale.x) && IsFinite(m_Scale.y) && IsFinite(m_Scale.z) && m_Scale.x > 0 && m_Scale.y > 0 &&
           m_Scale.z > 0;
}

void Heightmap::MakeEmpty()
{
    // Scale and thickness stay, so GetSize still reports the height of an empty map. The physics
    // field is not touched here.
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
}

bool Heightmap::SetData(int width, int levels, const Vector3f& scale, float thickness, std::vector<int16_t> heights,
                        std::vector<float> errors, std::vector<float> minMax)
{
    // The new data is checked in a temporary object, so a refusal leaves this one as it was. On
    // success the arrays are swapped and not copied. The physics field still shows the old heights
    // until CreatePhysics or AwakeFromLoad runs.
    Heightmap candidate(nullptr);
    candidate.m_Width = candidate.m_Height = width;
    candidate.m_Levels = levels;
    candidate.m_Scale = scale;
    candidate.m_Heights.swap(heights);
    candidate.m_PrecomputedError.swap(errors);
    candidate.m_MinMaxPatchHeights.swap(minMax);
    if (!candidate.CheckLoaded())
        return false;
    m_Width = m_Height = width;
    m_Levels = levels;
    m_Scale = scale;
    m_Thickness = thickness;
    m_Heights.swap(candidate.m_Heights);
    m_PrecomputedError.swap(candidate.m_PrecomputedError);
    m_MinMaxPatchHeights.swap(candidate.m_MinMaxPatchHeights);
    return true;
}

float Heightmap::Sample(int x, int y) const
{
    // Coordinates past the edge read the border sample. The grid must not be empty, which callers
    // check first. Samples of one x lie together: on a 33 grid, (2, 3) is at 2 * 33 + 3 = 69.
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    return float(m_Heights[size_t(x) * size_t(m_Height) + size_t(y)]);
}

float Heightmap::GetHeight(int x, int y) const
{
    if (IsEmpty())
        return 0.0f;
    // A stored value of kMaxHeight stands for the full m_Scale.y.
    return Sample(x, y) * m_Scale.y / kMaxHeight;
}

float Heightmap::GetInterpolatedHeight(float x, float y) const
{
    const float fx = ClampUnit(x) * float(m_Width - 1);
    const float fy = ClampUnit(y) * float(m_Height - 1);
    // At a coordinate of exactly 1 the cell index is the last sample; the next one is clamped back
    // onto it and the fraction is 0.
    const int ix = int(fx), iy = int(fy);
    const float dx = fx - float(ix), dy = fy - float(iy);
    const float h00 = GetHeight(ix, iy);
    const float h11 = GetHeight(ix + 1, iy + 1);
    // The cell is two flat triangles split from (0, 0) to (1, 1), not a bilinear patch, which
    // matches the physics surface. With h00 = 0, h10 = 4, h11 = 10 at (0.75, 0.25) the result is
    // 0.75 * 4 + 0.25 * 6 = 4.5.
    if (dx > dy)
    {
        const float h10 = GetHeight(ix + 1, iy);
        return h00 + dx * (h10 - h00) + dy * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iy + 1);
    return h00 + dx * (h11 - h01) + dy * (h01 - h00);
}

Vector3f Heightmap::CalculateNormalSobel(int x, int y, int width, int height, const int16_t* heights,
                                         const Vector3f& scale)
{
    auto h = [&](int i, int j) {
        i = std::clamp(i, 0, width - 1);
        j = std::clamp(j, 0, height - 1);
        return float(heights[size_t(i) * size_t(height) + size_t(j)]) * scale.y;
    };
    // Three differences weighted 1, 2, 1 across two cells add up to 8 times the slope, hence the 8
    // as the upward part below. A slope of 1 along x gives (-8, 8, 0), about (-0.71, 0.71, 0) once
    // normalised.
    const float gx = ((h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1)) -
                      (h(x - 1, y - 1) + 2 * h(x - 1, y) + h(x - 1, y + 1))) /
                     scale.x;
    const float gz = ((h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1)) -
                      (h(x - 1, y - 1) + 2 * h(x, y - 1) + h(x + 1, y - 1))) /
                     scale.z;
    return Vector3f(-gx, 8.0f, -gz) / std::sqrt(gx * gx + 64.0f + gz * gz);
}

Vector3f Heightmap::GetInterpolatedNormal(float x, float y) const
{
    if (IsEmpty())
        return Vector3f(0, 1, 0);
    const float fx = ClampUnit(x) * float(m_Width - 1);
    const float fy = ClampUnit(y) * float(m_Height - 1);
    const int ix = int(fx), iy = int(fy);
    const float dx = fx - float(ix), dy = fy - float(iy);
    // CalculateNormalSobel multiplies raw samples by scale.y, so the division by kMaxHeight has to
    // be in it already.
    const Vector3f scale(m_Scale.x, m_Scale.y / kMaxHeight, m_Scale.z);
    auto n = [&](int i, int j) { return CalculateNormalSobel(i, j, m_Width, m_Height, m_Heights.data(), scale); };
    const Vector3f sum = (1 - dy) * ((1 - dx) * n(ix, iy) + dx * n(ix + 1, iy)) +
                         dy * ((1 - dx) * n(ix, iy + 1) + dx * n(ix + 1, iy + 1));
    // A weighted mean of unit vectors is shorter than 1 when they differ, so it is normalised
    // again, unless its length is 0.
    const float length = Magnitude(sum);
    return length > 0 ? sum / length : sum;
}

namespace
{
const Heightmap* NeighborHeightmap(const TerrainRenderer* renderer, TerrainRenderer::Direction direction,
                                   const TerrainRenderer*& next)
{
    // Set even when the result is null, so a caller may move on to next just when it got a
    // heightmap.
    next = renderer != nullptr ? renderer->GetNeighbor(direction) : nullptr;
    if (next == nullptr)
        return nullptr;
    TerrainData* data = next->GetTerrainData();
    // A neighbour without heights is no neighbour: the own border is read.
    return data != nullptr && !data->GetHeightmap().IsEmpty() ? &data->GetHeightmap() : nullptr;
}
}  // namespace

float Heightmap::GetHeightRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const
{
    const Heightmap* current = this;
    const TerrainRenderer* next = nullptr;
    // Neighbours share their border samples: with 33 a side, x = -1 becomes 31 on the left, since
    // its 32 is this map's 0, and x = 33 becomes 1 on the right. Without a neighbour x stays and
    // GetHeight clamps it.
    if (x < 0)
    {
        if (const Heightmap* h = NeighborHeightmap(renderer, TerrainRenderer::kLeft, next))
            x += h->m_Width - 1, current = h, renderer = next;
    }
    else if (x >= current->m_Width)
    {
        if (const Heightmap* h = NeighborHeightmap(renderer, TerrainRenderer::kRight, next))
            x += 1 - current->m_Width, current = h, renderer = next;
    }
    // y is resolved from the terrain that x led to, so a corner goes sideways first and then up or
    // down to the diagonal neighbour.
    if (y < 0)
    {
        if (const Heightmap* h = NeighborHeightmap(renderer, TerrainRenderer::kBottom, next))
            y += h->m_Height - 1, current = h;
    }
    else if (y >= current->m_Height)
    {
        if (const Heightmap* h = NeighborHeightmap(renderer, TerrainRenderer::kTop, next))
            y += 1 - current->m_Height, current = h;
    }
    return current->GetHeight(x, y);
}

Vector3f Heightmap::CalculateNormalSobelRespectingNeighbors(int x, int y, const TerrainRenderer* renderer) const
{
    // These heights are already in world units, so m_Scale.y does not appear again, unlike in the
    // static version. Reading across the border lets adjoining terrains shade alike along the
    // seam.
    auto h = [&](int i, int j) { return GetHeightRespectingNeighbors(i, j, renderer); };
    const float gx = ((h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1)) -
                      (h(x - 1, y - 1) + 2 * h(x - 1, y) + h(x - 1, y + 1))) /
                     m_Scale.x;
    const float gz = ((h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1)) -
                      (h(x - 1, y - 1) + 2 * h(x, y - 1) + h(x + 1, y - 1))) /
                     m_Scale.z;
    return Vector3f(-gx, 8.0f, -gz) / std::sqrt(gx * gx + 64.0f + gz * gz);
}

void Heightmap::FillPatchVertices(StrideIterator<Vector3f> positions, StrideIterator<Vector3f> normals,
                                  StrideIterator<Vector2f> uvs, int patchX, int patchY, int level,
                                  const TerrainRenderer* renderer) const
{
    // Nothing is written in this case, so the caller's buffers keep what they held.
    if (IsEmpty() || level < 0 || level > m_Levels)
        return;
    // A level's patch has the same number of vertices but takes every 2^level-th sample, so level
    // 1 covers 32 cells a side. The buffers need 17 x 17 = 289 entries, with z running fastest.
    const int step = 1 << level;
    for (int i = 0; i <= kPatchCells; ++i)
    {
        for (int j = 0; j <= kPatchCells; ++j, ++positions, ++normals, ++uvs)
        {
            // Within the grid for every patch of the tables (CheckLoaded).
            const int xs = std::min((kPatchCells * patchX + i) * step, m_Width - 1);
            const int ys = std::min((kPatchCells * patchY + j) * step, m_Height - 1);
            *positions = Vector3f(float(xs) * m_Scale.x, Sample(xs, ys) * m_Scale.y / kMaxHeight, float(ys) * m_Scale.z);
            *uvs = Vector2f(float(xs) / float(m_Width - 1), float(ys) / float(m_Height - 1));
            *normals = CalculateNormalSobelRespectingNeighbors(xs, ys, renderer);
        }
    }
}

Vector3f Heightmap::GetSize() const
{
    if (IsEmpty())
        return Vector3f(0, m_Scale.y, 0);
    return Vector3f(float(m_Width - 1) * m_Scale.x, m_Scale.y, float(m_Height - 1) * m_Scale.z);
}

int Heightmap::GetPatchIndex(int patchX, int patchY, int level) const
{
    // Levels are stored finest first, each row by row. With m_Levels = 2, patch (1, 1) of level 1
    // is at 16 + 1 + 1 * 2 = 19, and the single top patch is at 20. Patch coordinates are not
    // checked here, so callers test the index against their table.
    int offset = 0;
    for (int i = 0; i < level; ++i)
        offset += 1 << (2 * (m_Levels - i));
    return offset + patchX + patchY * (1 << (m_Levels - level));
}

AABB Heightmap::GetBounds() const
{
    return GetBounds(0, 0, m_Levels);
}

AABB Heightmap::GetBounds(int patchX, int patchY, int level) const
{
    if (IsEmpty() || level < 0 || level > m_Levels)
        return AABB::zero;
    const int index = GetPatchIndex(patchX, patchY, level);
    // Each patch has its minimum at 2 * index and its maximum right after it.
    if (index < 0 || size_t(2 * index + 1) >= m_MinMaxPatchHeights.size())
        return AABB::zero;
    const float cells = float(kPatchCells << level);
    // The range table holds fractions of the full height, so m_Scale.y applies without kMaxHeight.
    const Vector3f low(float(patchX) * cells * m_Scale.x, m_MinMaxPatchHeights[2 * index] * m_Scale.y,
                       float(patchY) * cells * m_Scale.z);
    const Vector3f high(float(patchX + 1) * cells * m_Scale.x, m_MinMaxPatchHeights[2 * index + 1] * m_Scale.y,
                        float(patchY + 1) * cells * m_Scale.z);
    Vector3f extent = (high - low) * 0.5f;
    // A flat patch would have a box without height, so a small minimum is kept.
    extent.y = std::max(extent.y, 0.0001f);
    return AABB((low + high) * 0.5f, extent);
}

float Heightmap::GetMaximumHeightError(int patchX, int patchY, int level) const
{
    if (IsEmpty() || level < 0 || level > m_Levels)
        return 0.0f;
    // A patch outside the tables reports no error instead of reading past them.
    const int index = GetPatchIndex(patchX, patchY, level);
    return index >= 0 && size_t(index) < m_PrecomputedError.size() ? m_PrecomputedError[index] : 0.0f;
}

void Heightmap::BuildDesc(PxHeightFieldDesc& desc, std::vector<PxHeightFieldSample>& samples) const
{
    samples.resize(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i)
    {
        samples[i].height = m_Heights[i];
        samples[i].materialIndex0 = kTessellatedMaterial;
        samples[i].materialIndex1 = 0;
    }
    desc = PxHeightFieldDesc();
    // Rows run along x and columns along z, the order in which m_Heights is stored, so the samples
    // can be passed on without reordering.
    desc.nbRows = uint32_t(m_Width);
    desc.nbColumns = uint32_t(m_Height);
    desc.format = PxHeightFieldFormat::eS16_TM;
    // The description points into the caller's vector, which must live, unresized, until the field
    // has been created.
    desc.samples.data = samples.data();
    desc.samples.stride = sizeof(PxHeightFieldSample);
    desc.thickness = -m_Thickness;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
}

void Heightmap::ReleasePhysics()
{
    if (m_PhysicsField == nullptr)
        return;
    // Shapes made on the field hold their own references to it.
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(m_PhysicsField);
    // Cleared even without a physics module, so the next request makes a new field.
    m_PhysicsField = nullptr;
}

void Heightmap::CreatePhysics()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    // The old field goes before the empty check, so a map that lost its data keeps no stale field.
    ReleasePhysics();
    if (IsEmpty())
        return;
    PxHeightFieldDesc desc;
    std::vector<PxHeightFieldSample> samples;
    BuildDesc(desc, samples);
    m_PhysicsField = physics->CreateNxHeightField(desc);
}

PxHeightField* Heightmap::GetPxHeightField()
{
    // Made on first use. The result stays null for an empty map or without physics, and the next
    // call tries again.
    if (m_PhysicsField == nullptr)
        CreatePhysics();
    return m_PhysicsField;
}

void Heightmap::AwakeFromLoad()
{
    // The new field must exist before the colliders rebuild, or they would pick up the old one.
    CreatePhysics();
    // A rebuild leaves and joins the list again: walk a copy.
    std::vector<HeightmapCollider*> colliders;
    for (auto& node : m_Colliders)
        colliders.push_back(node.GetData());
    for (HeightmapCollider* collider : colliders)
        collider->RebuildFromHeightmap();
}

size_t Heightmap::CountColliders() const
{
    // Walks the whole list, so the cost grows with the number of colliders.
    return m_Colliders.size_slow();
}
