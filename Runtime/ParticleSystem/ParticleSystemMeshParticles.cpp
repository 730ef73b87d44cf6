/*
 * Draws particles as meshes by baking transformed copies of them into dynamic vertex and index
 * chunks. DrawMeshParticles first collects the usable meshes and works out one vertex layout that
 * fits them all and the shader's channels. It then splits the particles into chunks, picks a mesh
 * for each from its random seed, and has TransformParticleMesh write the vertices. The pick must
 * give the same answer while sizing and while filling a chunk. Vertices stay in the particles' own
 * space, and the view and world matrices are set for each draw.
 */
#include "Runtime/ParticleSystem/ParticleSystemMeshParticles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometry.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
constexpr int kMaxUVs = 4;

// One usable mesh as the baking loop reads it; absent streams point at one
// fallback value with stride 0.
struct ParticleMeshData
{
    const uint8_t* positions = nullptr;
    uint32_t positionStride = 0;
    const uint8_t* normals = nullptr;
    uint32_t normalStride = 0;
    const uint8_t* tangents = nullptr;
    uint32_t tangentStride = 0;
    const uint8_t* colors = nullptr;
    uint32_t colorStride = 0;
    const uint8_t* uvs[kMaxUVs] = {};
    uint32_t uvStrides[kMaxUVs] = {};
    uint8_t uvDimensions[kMaxUVs] = {};
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    const uint16_t* indices = nullptr;
};

// Four floats are enough for the widest stream that falls back to them, a tangent or a
// four-component coordinate.
const float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const ColorRGBA32 kWhite(255, 255, 255, 255);

// Stride 0 makes the baking loop read the fallback again for each vertex, so it needs no test for
// absent streams. A null fallback, as used for positions, lets the caller detect the absence.
void Stream(const Mesh& mesh, ShaderChannel channel, uint8_t format, uint8_t dimension, const void* fallback,
            const uint8_t*& data, uint32_t& stride)
{
    StrideIterator<uint8_t> it = mesh.GetChannelBegin<uint8_t>(channel, format, dimension);
    if (it.IsNull())
    {
        data = static_cast<const uint8_t*>(fallback);
        stride = 0;
        return;
    }
    data = it.GetPointer();
    stride = it.GetStride();
}

struct MeshLayout
{
    uint8_t uvDimensions[kMaxUVs] = {};
    int uvCount = 0;
    bool normals = false;
    bool tangents = false;
    uint32_t stride = 0;
};

// Writes one mesh copy and returns the position after it, where the next copy starts. The order of
// position, normal, colour, coordinates and tangent has to agree with the single-stream layout
// behind the declaration. pose carries the particle's size and rotation does not, so normals and
// tangents keep their length.
template <bool Normals, bool Tangents>
uint8_t* TransformParticleMesh(const ParticleMeshData& mesh, ColorRGBA32 color, const MeshLayout& layout,
                               const Matrix4x4f& pose, const Matrix4x4f& rotation, uint8_t* out)
{
    const uint8_t* p = mesh.positions;
    const uint8_t* n = mesh.normals;
    const uint8_t* t = mesh.tangents;
    const uint8_t* c = mesh.colors;
    const uint8_t* uv[kMaxUVs];
    std::copy(mesh.uvs, mesh.uvs + kMaxUVs, uv);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v)
    {
        Vector3f position;
        std::memcpy(&position, p, sizeof(position));
        position = pose.MultiplyPoint3(position);
        std::memcpy(out, &position, sizeof(position));
        out += sizeof(position);
        if constexpr (Normals)
        {
            Vector3f normal;
            std::memcpy(&normal, n, sizeof(normal));
            normal = rotation.MultiplyVector3(normal);
            std::memcpy(out, &normal, sizeof(normal));
            out += sizeof(normal);
        }
        // Adding 1 to the mesh colour lets white leave the tint unchanged: 256 * 200 >> 8 is 200,
        // while a mesh value of 127 gives 100.
        const uint8_t tint[4] = {color.r, color.g, color.b, color.a};
        for (int k = 0; k < 4; ++k)
            out[k] = uint8_t(((uint32_t(c[k]) + 1) * tint[k]) >> 8);
        out += 4;
        for (int u = 0; u < layout.uvCount; ++u)
        {
            // A mesh with fewer components than the layout is padded with zeros, so copies of
            // different meshes share one stride.
            float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            std::memcpy(values, uv[u], sizeof(float) * mesh.uvDimensions[u]);
            std::memcpy(out, values, sizeof(float) * layout.uvDimensions[u]);
            out += sizeof(float) * layout.uvDimensions[u];
        }
        if constexpr (Tangents)
        {
            float tangent[4];
            std::memcpy(tangent, t, sizeof(tangent));
            const Vector3f xyz = rotation.MultiplyVector3(Vector3f(tangent[0], tangent[1], tangent[2]));
            // The fourth component is a sign, not part of the direction, and passes through
            // unrotated.
            const float written[4] = {xyz.x, xyz.y, xyz.z, tangent[3]};
            std::memcpy(out, written, sizeof(written));
            out += sizeof(written);
        }
        p += mesh.positionStride;
        n += mesh.normalStride;
        t += mesh.tangentStride;
        c += mesh.colorStride;
        for (int u = 0; u < kMaxUVs; ++u)
            uv[u] += mesh.uvStrides[u];
    }
    return out;
}

// The mesh value of a seed: one step of the engine's generator, in [0, 1].
float MeshChoiceValue(uint32_t seed)
{
    uint32_t a = seed + 0xbc524e5fu;
    const uint32_t b = a * 0x6ab51b9du + 0x714acb3fu;
    a ^= a << 11;
    // The masked part has 23 bits and b >> 19 has 13, so r stays below 2^23 and converts to float
    // exactly.
    const uint32_t r = ((b ^ a ^ (a >> 8)) & 0x7fffffu) ^ (b >> 19);
    return float(r) * std::bit_cast<float>(0x34000001u);
}
}  // namespace

int ChooseParticleMeshByValue(float x, int meshCount)
{
    // Both ends of a range count, so a value on a border goes to the lower mesh: with two meshes
    // 0.5 picks 0, and 1.0 still picks 1. With three meshes 0.4 picks 1.
    for (int i = 0; i < meshCount; ++i)
        if (float(i) / float(meshCount) <= x && x <= float(i + 1) / float(meshCount))
            return i;
    // Reached for values outside 0 to 1, for NaN and for a count of zero.
    return 0;
}

int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    return ChooseParticleMeshByValue(MeshChoiceValue(randomSeed), meshCount);
}

void DrawMeshParticles(GfxDevice& device, const ParticleSystemRenderer& renderer, const ChannelAssigns& channels,
                       const ParticleSystemGeomConstInputData& constants, const ParticleSystemParticles& ps,
                       const ParticleSystemParticlesTempData& temp, const Matrix4x4f& localToWorld)
{
    const ShaderChannelMask read = channels.GetSourceMap();
    ParticleMeshData meshes[ParticleSystemRenderer::kMaxMeshes];
    MeshLayout layout;
    int meshCount = 0;
    int highestUV = -1;
    // Stops at the first unusable slot, and later ones are not looked at. meshCount does not
    // advance on break, so a half-filled entry stays out of the choice.
    for (; meshCount < ParticleSystemRenderer::kMaxMeshes; ++meshCount)
    {
        const Mesh* mesh = renderer.GetCachedMesh(meshCount);
        const dynamic_array<uint16_t>& indices = renderer.GetCachedIndices(meshCount);
        if (mesh == nullptr || indices.empty() || mesh->GetVertexCount() == 0)
            break;
        ParticleMeshData& m = meshes[meshCount];
        m.vertexCount = mesh->GetVertexCount();
        Stream(*mesh, kShaderChannelVertex, kChannelFormatFloat, 3, nullptr, m.positions, m.positionStride);
        // The indices come from a file as they stand: a mesh whose list names
        // a vertex it does not have ends the usable meshes, as an empty one does.
        const uint16_t largest = *std::max_element(indices.begin(), indices.end());
        if (m.positions == nullptr || largest >= m.vertexCount)
            break;
        Stream(*mesh, kShaderChannelNormal, kChannelFormatFloat, 3, kZeros, m.normals, m.normalStride);
        Stream(*mesh, kShaderChannelTangent, kChannelFormatFloat, 4, kZeros, m.tangents, m.tangentStride);
        Stream(*mesh, kShaderChannelColor, kChannelFormatColor, 4, &kWhite, m.colors, m.colorStride);
        for (int u = 0; u < kMaxUVs; ++u)
        {
            const ShaderChannel channel = ShaderChannel(kShaderChannelTexCoord0 + u);
            const ChannelInfo& info = mesh->GetVertexData().GetChannel(channel);
            // A skipped set keeps stride 0 and dimension 0, so the baking loop copies nothing from
            // it and writes zeros if the layout has a place for it.
            m.uvs[u] = reinterpret_cast<const uint8_t*>(kZeros);
            // Only float coordinates are copied as floats; a packed stored format
            // would be read as something else.
            if (info.dimension == 0 || info.format != kChannelFormatFloat || (read & (1u << channel)) == 0)
                continue;
            Stream(*mesh, channel, kChannelFormatFloat, 1, kZeros, m.uvs[u], m.uvStrides[u]);
            m.uvDimensions[u] = std::min<uint8_t>(info.dimension, 4);
            // The layout takes the widest dimension among the meshes, since they share one
            // declaration.
            layout.uvDimensions[u] = std::max<uint8_t>(layout.uvDimensions[u], m.uvDimensions[u]);
            highestUV = std::max(highestUV, u);
        }
        m.indexCount = uint32_t(indices.size());
        m.indices = indices.data();
    }
    if (meshCount == 0)
        return;
    // Sets below the highest one get a place even if unused: with just set 1 present, two are
    // written and set 0 is zeros.
    layout.uvCount = highestUV + 1;
    layout.tangents = (read & (1u << kShaderChannelTangent)) != 0;
    // Tangents bring normals along, which leaves three baking variants to choose from below.
    layout.normals = layout.tangents || (read & (1u << kShaderChannelNormal)) != 0;
    ShaderChannelMask mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    if (layout.normals)
        mask |= 1u << kShaderChannelNormal;
    if (layout.tangents)
        mask |= 1u << kShaderChannelTangent;
    VertexChannelsLayout channelLayout = VertexLayouts::kVertexChannelsDefault;
    for (int u = 0; u < layout.uvCount; ++u)
    {
        mask |= 1u << (kShaderChannelTexCoord0 + u);
        layout.uvDimensions[u] = std::max<uint8_t>(layout.uvDimensions[u], 2);
        channelLayout.channels[kShaderChannelTexCoord0 + u].dimension = layout.uvDimensions[u];
    }
    VertexChannelsInfo info;
    // The stride comes from the same mask and dimensions that the baking loop follows; changing
    // one side alone would shift the later vertices.
    layout.stride = BuildSingleStreamChannelInfo(mask, channelLayout, info.channels);
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(info);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(read, nullptr) : nullptr;

    auto bake = layout.tangents  ? &TransformParticleMesh<true, true>
                : layout.normals ? &TransformParticleMesh<true, false>
                                 : &TransformParticleMesh<false, false>;
    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t count = ps.array_size();
    for (size_t first = 0; first < count;)
    {
        uint32_t vertices = 0;
        uint32_t indices = 0;
        size_t end = first;
        // Adds whole particles until the next one would pass a limit. If the vertex limit were
        // 1000, meshes of 400 vertices would go two to a chunk.
        for (; end < count; ++end)
        {
            const ParticleMeshData& m = meshes[ChooseParticleMesh(ps.randomSeed[end], meshCount)];
            // The first particle is taken whatever its mesh size, so end moves past first and the
            // outer loop ends.
            if (end > first &&
                (vertices + m.vertexCount > kMeshParticleMaxVertices || indices + m.indexCount > kMeshParticleMaxIndices))
                break;
            vertices += m.vertexCount;
            indices += m.indexCount;
        }
        void* vertexData = nullptr;
        void* indexData = nullptr;
        // A failed request gives up the remaining particles; chunks drawn before it stay drawn.
        if (!vbo.GetChunk(layout.stride, vertices, indices, kPrimitiveTriangles, &vertexData, &indexData))
            return;
        uint8_t* out = static_cast<uint8_t*>(vertexData);
        uint16_t* outIndices = static_cast<uint16_t*>(indexData);
        uint32_t base = 0;
        for (size_t i = first; i < end; ++i)
        {
            const ParticleMeshData& m = meshes[ChooseParticleMesh(ps.randomSeed[i], meshCount)];
            Vector3f axis = ps.usesAxisOfRotation ? ps.axisOfRotation[i] : Vector3f::zero;
            const float length = Magnitude(axis);
            // Without a usable axis the particle turns about y.
            axis = length > 0.00001f ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
            const float half = 0.5f * ps.rotation[i];
            const float s = std::sin(half);
            Matrix4x4f rotation;
            rotation.SetTR(ps.position[i], Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
            Matrix4x4f pose = rotation;
            const float size = temp.size[i];
            // Scales the three axis columns and leaves the translation alone, so size grows the
            // mesh about the particle's position.
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    pose.Get(row, column) *= size;
            out = bake(m, temp.color[i], layout, pose, rotation, out);
            // Mesh indices start at 0, so they are moved past the vertices already in the chunk:
            // after a 24-vertex mesh, index 5 becomes 29. The sum has to fit 16 bits.
            for (uint32_t k = 0; k < m.indexCount; ++k)
                outIndices[k] = uint16_t(m.indices[k] + base);
            outIndices += m.indexCount;
            base += m.vertexCount;
        }
        vbo.ReleaseChunk(vertices, indices);
        // Positions are not in view space here, so the real view matrix is needed; localToWorld is
        // identity for a combined store.
        device.SetViewMatrix(constants.viewMatrix);
        device.SetWorldMatrix(localToWorld);
        vbo.DrawChunk(channels, declaration);
        first = end;
    }
}
