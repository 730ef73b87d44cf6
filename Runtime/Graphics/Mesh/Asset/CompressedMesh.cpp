/*
 * Packs a mesh's geometry into quantised bit vectors and rebuilds it from them. Compress resets
 * the object, then packs each kind of data it finds in a mesh that has vertex data. Directions
 * lose their z and keep its sign, and skin weights become codes whose running total marks where a
 * vertex ends. Decompress runs Validate, decodes what can still be rejected into temporaries, and
 * only then resizes the mesh and writes its channels. Both sides rely on the same unstored
 * conventions, such as the order of sign flags and weight codes, so they must change together.
 */
#include "Runtime/Graphics/Mesh/Asset/CompressedMesh.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Indexed by the compression setting, with the fields in the order of CompressedMeshQuality. Row 1
// gives 20 bits to a position component, 8 to a normal or tangent component, 16 to a texture
// coordinate and 8 to a colour component. From row 1 to row 3 no field gains bits.
const CompressedMeshQuality s_CompressedMeshQualities[4] = {
    {-1, -1, -1, -1}, {20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

// A vertex's weights are counted in thirty-firsts and total 31, so a total of 31 also ends the
// vertex and no influence count is stored.
constexpr uint32_t kWeightCodes = 31;
// Values of bit size 0 take no bytes, so their counts are bounded here rather
// than by the data: at most four bone indices a vertex (three weight codes),
// and at most 16M indices.
constexpr uint32_t kMaxCompressedIndices = 1u << 24;

// The normals or tangents of a mesh as x, y pairs and sign flags.
void PackDirections(const VertexData& data, ShaderChannel channel, int bits, PackedFloatVector& xy,
                    PackedIntVector& signs, bool withW)
{
    // The channel must hold floats, three components or four with withW, since raw bytes are
    // copied from it. Compress checks this with isFloat before calling.
    const uint32_t n = data.GetVertexCount();
    std::vector<float> pairs(size_t(n) * 2);
    std::vector<uint32_t> flags;
    flags.reserve(size_t(n) * (withW ? 2 : 1));
    const uint8_t* at = data.GetChannelPointer(channel);
    const uint32_t stride = data.GetChannelStride(channel);
    for (uint32_t v = 0; v < n; ++v, at += stride)
    {
        float c[4] = {0, 0, 0, 0};
        std::memcpy(c, at, withW ? 16 : 12);
        pairs[2 * v] = c[0];
        pairs[2 * v + 1] = c[1];
        // With withW the flags interleave as z, w, z, w, so vertex v owns flags 2v and 2v + 1;
        // without it, flag v. A component of exactly 0 counts as negative.
        flags.push_back(c[2] > 0.0f ? 1 : 0);
        if (withW)
            flags.push_back(c[3] > 0.0f ? 1 : 0);
    }
    xy.PackFloats(pairs.data(), 2, 8, int(n), bits, false);
    signs.PackInts(flags.data(), int(flags.size()));
}

// Rebuilds unit directions from x, y and the sign of z.
void UnpackDirection(float& x, float& y, float& z, bool positive)
{
    // A unit vector has z squared = 1 - x squared - y squared. For x = 0.6 and y = 0 that is 0.64,
    // so z is 0.8, or -0.8 when the flag is clear.
    const float z2 = 1.0f - x * x - y * y;
    if (z2 >= 0.0f)
        z = std::sqrt(z2);
    else
    {
        // Quantisation can push x and y just outside the unit circle, where the root would be NaN.
        // For 0.8 and 0.61 the squares add up to 1.0121, so both are divided by about 1.006 and z
        // becomes 0. The length is above 1 here, so the division cannot be by zero.
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (!positive)
        z = -z;
}

// Walks the weight codes into one influence per vertex; false when the codes
// or the bone indices end early or run past the vertices.
bool DecodeSkin(const std::vector<uint32_t>& weights, const std::vector<uint32_t>& bones, uint32_t vertices,
                std::vector<BoneInfluence>& out)
{
    // Slots that receive no code keep the value of a default BoneInfluence.
    out.assign(vertices, BoneInfluence());
    uint32_t vertex = 0, slot = 0, sum = 0;
    size_t bone = 0;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        // Tested before out[vertex] and bones[bone] are touched: codes left over after the last
        // vertex, or a code without a bone index, reject the data.
        if (vertex >= vertices || bone >= bones.size())
            return false;
        BoneInfluence& b = out[vertex];
        b.weight[slot] = float(double(weights[i]) / double(kWeightCodes));
        b.boneIndex[slot] = int32_t(bones[bone++]);
        sum += weights[i];
        ++slot;
        // This test comes before the one for three slots. Codes 10, 10, 11 reach 31 at the third
        // slot and end the vertex without a fourth bone, whereas 7, 7, 7 stop at 21 and go on to
        // the branch below.
        if (sum >= kWeightCodes)
        {
            ++vertex;
            slot = 0;
            sum = 0;
        }
        else if (slot == 3)
        {
            // The fourth weight has no code; it is what the first three leave of 31. After 7, 7, 7
            // it is 10/31. Its bone index is stored, though, and has to be consumed here or the
            // following vertices would read shifted indices.
            if (bone >= bones.size())
                return false;
            b.weight[3] = float(double(kWeightCodes - sum) / double(kWeightCodes));
            b.boneIndex[3] = int32_t(bones[bone++]);
            ++vertex;
            slot = 0;
            sum = 0;
        }
    }
    return true;
}
}  // namespace

// A setting outside 0 to 3 is treated as 0.
CompressedMeshQuality CompressedMesh::GetQuality(int meshCompression)
{
    if (meshCompression < 0 || meshCompression > 3)
        return s_CompressedMeshQualities[0];
    return s_CompressedMeshQualities[meshCompression];
}

template <class TransferFunction>
void CompressedMesh::Transfer(TransferFunction& transfer)
{
    // Reading and writing share this body, so both meet the fields in the same order. It differs
    // from the declaration order in the class: the two sign vectors follow the weights.
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_FloatColors, "m_FloatColors");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
    transfer.Transfer(m_UVInfo, "m_UVInfo");
}

// The template's body is in this source file, so a transfer type used from elsewhere has to be
// instantiated here or the program will not link.
template void CompressedMesh::Transfer(StreamedBinaryWrite<false>&);
template void CompressedMesh::Transfer(StreamedBinaryRead<false>&);
template void CompressedMesh::Transfer(StreamedBinaryRead<true>&);
template void CompressedMesh::Transfer(SafeBinaryRead&);
template void CompressedMesh::Transfer(ProxyTransfer&);
template void CompressedMesh::Transfer(RemapPPtrTransfer&);

// Earlier contents are dropped first. That matters for m_UVInfo, which is built up with OR below.
// A mesh without vertex data leaves the object empty, with no indices either.
void CompressedMesh::Compress(Mesh& mesh, const CompressedMeshQuality& quality)
{
    *this = CompressedMesh();
    const VertexData& data = mesh.GetVertexData();
    const uint32_t n = data.GetVertexCount();
    if (data.GetDataPtr() == nullptr)
        return;
    // True when the channel exists, holds floats and has at least dim components, which the float
    // copies below depend on.
    auto isFloat = [&](int c, int dim) {
        return data.HasChannel(c) && data.GetChannel(c).format == kChannelFormatFloat &&
               data.GetChannel(c).dimension >= dim;
    };
    if (isFloat(kShaderChannelVertex, 3))
        m_Vertices.PackFloats(reinterpret_cast<const float*>(data.GetChannelPointer(kShaderChannelVertex)), 3,
                              int(data.GetChannelStride(kShaderChannelVertex)), int(n), quality.positions, false);
    // The index buffer is raw bytes holding 16-bit indices, hence the halved size.
    const dynamic_array<uint8_t>& ib = mesh.GetIndexBuffer();
    std::vector<uint16_t> indices(ib.size() / 2);
    if (!indices.empty())
        std::memcpy(indices.data(), ib.data(), indices.size() * 2);
    m_Triangles.PackInts(indices.data(), int(indices.size()));

    // All texture coordinate sets are joined into one array, one whole set after another, and
    // packed with a common range. Decompress finds the sets again by walking them in the same
    // order.
    std::vector<float> uv;
    for (int k = 0; k < 4; ++k)
    {
        const int c = kShaderChannelTexCoord0 + k;
        if (!isFloat(c, 1))
            continue;
        const int dim = data.GetChannel(c).dimension;
        // Each set has four bits: bit 2 says it is present and the low two bits hold its dimension
        // less one. Two components in set 0 give 5 and three in set 1 give 6 << 4, together 0x65.
        m_UVInfo |= uint32_t((dim - 1) | 4) << (4 * k);
        const uint8_t* at = data.GetChannelPointer(c);
        for (uint32_t v = 0; v < n; ++v, at += data.GetChannelStride(c))
        {
            float f[4];
            std::memcpy(f, at, size_t(dim) * 4);
            uv.insert(uv.end(), f, f + dim);
        }
    }
    if (!uv.empty())
        m_UV.PackFloats(uv.data(), int(uv.size()), 0, 1, quality.uvs, true);
    if (isFloat(kShaderChannelNormal, 3))
        PackDirections(data, kShaderChannelNormal, quality.normals, m_Normals, m_NormalSigns, false);
    if (isFloat(kShaderChannelTangent, 4))
        PackDirections(data, kShaderChannelTangent, quality.normals, m_Tangents, m_TangentSigns, true);
    // No format check is needed, because ExtractColorArray delivers the colours as floats.
    if (data.HasChannel(kShaderChannelColor))
    {
        std::vector<ColorRGBAf> colors(n);
        mesh.ExtractColorArray(colors.data());
        m_FloatColors.PackFloats(&colors[0].r, 4, 16, int(n), quality.colors, false);
    }
    const dynamic_array<BoneInfluence>& skin = mesh.GetBoneWeights();
    if (!skin.empty())
    {
        std::vector<uint32_t> weights, bones;
        for (const BoneInfluence& b : skin)
        {
            // Index of the last influence with a weight. Zero weights before it are still written,
            // since the decoder fills the slots in order.
            int last = 0;
            for (int k = 3; k >= 1; --k)
                if (b.weight[k] != 0.0f)
                {
                    last = k;
                    break;
                }
            uint32_t sum = 0;
            for (int k = 0; k < 3 && k <= last && sum <= 30; ++k)
            {
                // Truncated, not rounded, so that weights adding up to one do not pass 31 in
                // total: 0.5 becomes 15.
                const uint32_t code = uint32_t(b.weight[k] * 31.0f);
                weights.push_back(code);
                bones.push_back(uint32_t(b.boneIndex[k]));
                sum += code;
            }
            // The decoder derives the fourth weight, so just its bone is written. It is skipped
            // when three codes already reach 31, because the decoder then reads no fourth index.
            if (last == 3 && sum <= 30)
                bones.push_back(uint32_t(b.boneIndex[3]));
            else if (last <= 2 && sum <= 30)
                weights.back() += kWeightCodes - sum;
        }
        m_Weights.PackInts(weights.data(), int(weights.size()));
        m_BoneIndices.PackInts(bones.data(), int(bones.size()));
    }
}

// Checks the vectors' own consistency, then their counts against the vertex count taken from the
// positions. Texture coordinates are compared in Decompress, where the dimensions of the sets are
// worked out.
bool CompressedMesh::Validate() const
{
    if (!m_Vertices.IsConsistent() || !m_UV.IsConsistent() || !m_Normals.IsConsistent() ||
        !m_NormalSigns.IsConsistent() || !m_Tangents.IsConsistent() || !m_TangentSigns.IsConsistent() ||
        !m_FloatColors.IsConsistent() || !m_Weights.IsConsistent() || !m_BoneIndices.IsConsistent() ||
        !m_Triangles.IsConsistent())
        return false;
    if (m_Vertices.m_NumItems % 3 != 0)
        return false;
    // Held in 64 bits so that the products with n below cannot wrap.
    const uint64_t n = m_Vertices.m_NumItems / 3;
    if (n > Mesh::kMaxVertexCount)
        return false;
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    // Tangents have two flags a vertex, for z and w, and two packed components, so both counts are
    // equal.
    if (m_Tangents.m_NumItems != 0 &&
        (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != m_Tangents.m_NumItems))
        return false;
    if (m_FloatColors.m_NumItems != 0 && m_FloatColors.m_NumItems != 4 * n)
        return false;
    if (m_Weights.m_NumItems > 3 * n || m_BoneIndices.m_NumItems > 4 * n ||
        m_Triangles.m_NumItems > kMaxCompressedIndices)
        return false;
    return true;
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    auto corrupt = [&mesh]() {
        ErrorStringObject("Corrupt compressed mesh", mesh.GetInstanceID());
        return false;
    };
    if (!Validate())
        return corrupt();
    const uint32_t n = m_Vertices.m_NumItems / 3;

    // Everything that can fail is decoded before the mesh changes.
    std::vector<uint32_t> triangles(m_Triangles.m_NumItems);
    if (!m_Triangles.UnpackInts(triangles.data()))
        return corrupt();
    // The mesh's index buffer takes 16 bits an index, so a larger value would be cut to a
    // different vertex.
    for (uint32_t t : triangles)
        if (t > 0xFFFF)
            return corrupt();

    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    ShaderChannelMask mask = 0;
    if (m_Vertices.m_NumItems != 0)
        mask |= 1u << kShaderChannelVertex;
    if (m_Normals.m_NumItems != 0)
        mask |= 1u << kShaderChannelNormal;
    uint64_t uvItems = 0;
    // With no set information, the item count decides: 2n items or more are read as one
    // two-component set, and exactly 4n as two such sets.
    if (m_UVInfo != 0)
        for (int k = 0; k < 4; ++k)
        {
            const uint32_t field = (m_UVInfo >> (4 * k)) & 0xFu;
            if ((field & 4u) == 0)
                continue;
            mask |= 1u << (kShaderChannelTexCoord0 + k);
            layout.channels[kShaderChannelTexCoord0 + k] = {kChannelFormatFloat, uint8_t((field & 3u) + 1)};
            uvItems += uint64_t(n) * ((field & 3u) + 1);
        }
    else if (m_UV.m_NumItems != 0)
    {
        mask |= 1u << kShaderChannelTexCoord0;
        uvItems = uint64_t(n) * 2;
        if (m_UV.m_NumItems == 4 * uint64_t(n))
        {
            mask |= 1u << kShaderChannelTexCoord1;
            uvItems = uint64_t(n) * 4;
        }
    }
    // Guards the UnpackFloats calls further down, which walk this many items. Surplus items are
    // accepted.
    if (uvItems > m_UV.m_NumItems)
        return corrupt();
    if (m_Tangents.m_NumItems != 0)
        mask |= 1u << kShaderChannelTangent;
    if (m_FloatColors.m_NumItems != 0)
    {
        mask |= 1u << kShaderChannelColor;
        // Byte colours can hold just 0 to 1, so a packed range reaching beyond that, such as 0 to
        // 2.5, asks for four floats instead.
        if (m_FloatColors.m_Start < 0.0f || m_FloatColors.m_Start + m_FloatColors.m_Range > 1.0f)
            layout.channels[kShaderChannelColor] = {kChannelFormatFloat, 4};
    }
    std::vector<BoneInfluence> skin;
    if (m_Weights.m_NumItems != 0)
    {
        std::vector<uint32_t> weights(m_Weights.m_NumItems), bones(m_BoneIndices.m_NumItems);
        if (!m_Weights.UnpackInts(weights.data()) || !m_BoneIndices.UnpackInts(bones.data()) ||
            !DecodeSkin(weights, bones, n, skin))
            return corrupt();
    }

    // From here on the mesh is modified, so nothing below may report corrupt data.
    mesh.UnshareMeshData();
    dynamic_array<uint8_t>& ib = mesh.m_SharedData->m_IndexBuffer;
    ib.resize_uninitialized(triangles.size() * 2);
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const uint16_t index = uint16_t(triangles[i]);
        std::memcpy(ib.data() + 2 * i, &index, 2);
    }
    // The weights first: a skinned mesh takes the split stream layout.
    mesh.m_SharedData->m_SkinningData.m_Skin.assign(skin.data(), skin.data() + skin.size());
    mesh.ResizeVertices(n, mask, mask, layout, mesh.CalculateStreamsLayout());
    mesh.UnswizzleVertexColors(false);
    VertexData& data = mesh.GetWritableVertexData();
    // A mesh without vertices is a valid result; its indices and skin have already been replaced.
    if (n == 0 || data.GetDataPtr() == nullptr)
        return true;
    auto stride = [&data](int c) { return int(data.GetChannelStride(c)); };
    auto at = [&data](int c) { return reinterpret_cast<float*>(data.GetChannelPointer(c)); };
    m_Vertices.UnpackFloats(at(kShaderChannelVertex), 3, stride(kShaderChannelVertex), 0, -1);
    // Position in m_UV of the current set. With three vertices, a two-component set starts at 0
    // and the next set at 6.
    uint32_t item = 0;
    for (int k = 0; k < 4; ++k)
    {
        const int c = kShaderChannelTexCoord0 + k;
        if ((mask & (1u << c)) == 0)
            continue;
        const int dim = data.GetChannel(c).dimension;
        m_UV.UnpackFloats(at(c), dim, stride(c), item, int(n));
        item += n * uint32_t(dim);
    }
    auto directions = [&](const PackedFloatVector& xy, const PackedIntVector& signs, int c, bool withW) {
        std::vector<float> pairs(size_t(n) * 2);
        // Validate has matched the flag count to n, or to 2n for tangents, so the indexing below
        // stays in range.
        std::vector<uint32_t> flags(signs.m_NumItems);
        xy.UnpackFloats(pairs.data(), 2, 8, 0, int(n));
        signs.UnpackInts(flags.data());
        uint8_t* out = data.GetChannelPointer(c);
        for (uint32_t v = 0; v < n; ++v, out += stride(c))
        {
            float d[4] = {pairs[2 * v], pairs[2 * v + 1], 0.0f, 0.0f};
            const size_t sign = withW ? 2 * size_t(v) : v;
            UnpackDirection(d[0], d[1], d[2], flags[sign] != 0);
            if (withW)
                d[3] = flags[sign + 1] != 0 ? 1.0f : -1.0f;
            std::memcpy(out, d, withW ? 16 : 12);
        }
    };
    if (m_Normals.m_NumItems != 0)
        directions(m_Normals, m_NormalSigns, kShaderChannelNormal, false);
    if (m_Tangents.m_NumItems != 0)
        directions(m_Tangents, m_TangentSigns, kShaderChannelTangent, true);
    if (m_FloatColors.m_NumItems != 0)
    {
        std::vector<float> colors(size_t(n) * 4);
        m_FloatColors.UnpackFloats(colors.data(), 4, 16, 0, int(n));
        uint8_t* out = data.GetChannelPointer(kShaderChannelColor);
        // The format is read back from the resized mesh, so the writing below follows what the
        // channel really holds.
        const bool bytes = data.GetChannel(kShaderChannelColor).format == kChannelFormatColor;
        for (uint32_t v = 0; v < n; ++v, out += stride(kShaderChannelColor))
        {
            if (bytes)
            {
                const ColorRGBA32 c =
                    ToColorRGBA32(ColorRGBAf(colors[4 * v], colors[4 * v + 1], colors[4 * v + 2], colors[4 * v + 3]));
                std::memcpy(out, &c, 4);
            }
            else
                std::memcpy(out, &colors[4 * size_t(v)], 16);
        }
        if (bytes)
            mesh.SwizzleVertexColorsIfNeeded(true);
    }
    return true;
}
