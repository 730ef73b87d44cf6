// Turning a particle tree into quads: gathering, sorting, the drawing-time
// module values, the per-draw constants and the four corner generators.
#include "Runtime/ParticleSystem/ParticleSystemGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemMeshParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemSort.h"

namespace
{
// These channels have to match the fields of ParticleSystemVertex: position 12, normal 12, colour
// 4, uv 8 and tangent 16 bytes make its 52. The tangent slot holds the next sheet frame's
// coordinates and the blend, not a tangent.
constexpr ShaderChannelMask kParticleChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                                (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                                                (1u << kShaderChannelTangent);

// Lengths of 0.00001 or less, and NaN, give the zero vector, so a degenerate cross product ends as
// zero and not as a division by zero.
Vector3f NormalizeSafely(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f::zero;
}

// The sheet frame of one particle: corners' coordinates in the current and
// next frame and the blend between them.
struct SheetFrame
{
    // The defaults span the whole texture with no blending, which is what a draw without sheet
    // animation uses.
    float uA = 0.0f, vA = 0.0f, uB = 0.0f, vB = 0.0f, us = 1.0f, vs = 1.0f, blend = 0.0f;
};

// With 4 x 2 tiles and a sheet index of 0.35, frame is 2.8: a is tile 2 at u 0.5, v 0.5, b is tile
// 3 at u 0.75, v 0.5, and the blend is 0.8.
inline SheetFrame GetSheetFrame(const ParticleSystemGeomConstInputData& k, const ParticleSystemParticlesTempData& temp,
                                size_t i)
{
    SheetFrame f;
    // temp.sheetIndex is null in this case, so the return has to come before the array is read.
    if (!k.usesSheetIndex)
        return f;
    // The sheet module gives 0..1; what else reaches here (NaN from stored
    // curves) is held to the sheet so the frame number stays a number.
    float frame = k.tileCount * temp.sheetIndex[i];
    // NaN fails the >= test and becomes 0 along with negatives; converting either to an unsigned
    // integer below would be undefined.
    frame = frame >= 0.0f ? std::min(frame, k.tileCount) : 0.0f;
    const uint64_t a = uint64_t(frame);
    // b is not wrapped: after the last of 4 x 2 tiles it is 8, giving u 0 and v -0.5, which is the
    // first tile again when the texture repeats.
    const uint64_t b = a + 1;
    const uint64_t tilesX = uint64_t(k.tilesX);
    f.us = k.tileUScale;
    f.vs = k.tileVScale;
    f.uA = float(a % tilesX) * f.us;
    // Tiles count from the top row down while v grows upwards, so row 0 starts at 1 - vs.
    f.vA = (1.0f - f.vs) - float(a / tilesX) * f.vs;
    f.uB = float(b % tilesX) * f.us;
    f.vB = (1.0f - f.vs) - float(b / tilesX) * f.vs;
    f.blend = frame - float(a);
    return f;
}

// Corners 2 and 3 mirror corners 0 and 1 about the centre, and so do their
// normal directions: two directions give all four normals.
inline void WriteCorners(ParticleSystemVertex* out, const ParticleSystemGeomConstInputData& k,
                         const Matrix4x4f& viewToWorld, const Vector3f corners[4], const Vector3f& d0,
                         const Vector3f& d1, ColorRGBA32 color, const SheetFrame& f)
{
    // The directions arrive in view space and the normals leave in world space. d0 and d1 need the
    // length that k.cornerNormalFactor was set up for, or the normals lose their unit length.
    const Vector3f n0 = viewToWorld.MultiplyVector3(d0) * k.cornerNormalFactor;
    const Vector3f n1 = viewToWorld.MultiplyVector3(d1) * k.cornerNormalFactor;
    const Vector3f normals[4] = {k.baseNormal + n0, k.baseNormal + n1, k.baseNormal - n0, k.baseNormal - n1};
    // Corner order is top left, top right, bottom right, bottom left of the tile; the generators
    // have to hand over their corners in the same order around the quad.
    const float u[4] = {f.uA, f.uA + f.us, f.uA + f.us, f.uA};
    const float v[4] = {f.vA + f.vs, f.vA + f.vs, f.vA, f.vA};
    const float uB[4] = {f.uB, f.uB + f.us, f.uB + f.us, f.uB};
    const float vB[4] = {f.vB + f.vs, f.vB + f.vs, f.vB, f.vB};
    for (int c = 0; c < 4; ++c)
    {
        ParticleSystemVertex& vertex = out[c];
        vertex.position = corners[c];
        vertex.normal = normals[c];
        vertex.color = color;
        vertex.uv[0] = u[c];
        vertex.uv[1] = v[c];
        vertex.tangent[0] = uB[c];
        vertex.tangent[1] = vB[c];
        vertex.tangent[2] = f.blend;
        vertex.tangent[3] = 0.0f;
    }
}

// Mode is a template argument, so the choice of corner shape is settled at compile time and not
// once per particle. Particle begin lands at out[0] whatever begin is, which lets the chunked draw
// pass a fresh buffer with a running range.
template <int Mode>
void Generate(ParticleSystemVertex* out, const ParticleSystemGeomConstInputData& k,
              const ParticleSystemRendererData& data, const ParticleSystemParticles& ps,
              const ParticleSystemParticlesTempData& temp, size_t begin, size_t end, const Matrix4x4f& wv,
              const Matrix4x4f& viewToWorld)
{
    for (size_t i = begin; i < end; ++i, out += 4)
    {
        const Vector3f C = wv.MultiplyPoint3(ps.position[i]);
        const float size = temp.size[i];
        // The view looks along -z and maxSizePerDepth is zero or negative for a perspective
        // camera, so the limit grows with distance. With -0.5, a particle at z = -10 is limited to
        // 5: a size of 8 becomes 5 and h becomes 2.5.
        const float maxSize = k.maxSizeOrtho + k.maxSizePerDepth * C.z;
        // A negative limit means no limit; the draw without a camera relies on that by setting
        // maxSizeOrtho to -1.
        const float h = 0.5f * (maxSize >= 0.0f && maxSize < size ? maxSize : size);
        Vector3f corners[4];
        Vector3f d0, d1;
        if constexpr (Mode == kRenderCameraBillboard)
        {
            const float c = std::cos(ps.rotation[i]);
            const float s = std::sin(ps.rotation[i]);
            // At rotation 0 these are (-1, 1) and (1, 1), and positive rotation turns them
            // clockwise on screen. Their length is the square root of 2, so the quad's edge is 2h,
            // the full size.
            d0 = Vector3f(s - c, s + c, 0.0f);
            d1 = Vector3f(s + c, c - s, 0.0f);
            corners[0] = C + d0 * h;
            corners[1] = C + d1 * h;
            corners[2] = C - d0 * h;
            corners[3] = C - d1 * h;
        }
        else if constexpr (Mode == kRenderStretchedBillboard)
        {
            // Both terms are in view space: wv brings the particle's velocity there, and
            // k.cameraVelocity was converted when the constants were filled.
            const Vector3f x = wv.MultiplyVector3(ps.velocity[i] + ps.moduleVelocity[i]) -
                               k.cameraVelocity * data.cameraVelocityScale;
            const float sqr = SqrMagnitude(x);
            // A particle that hardly moves keeps its tail at C, so corners 0 and 1 coincide, as do
            // 2 and 3, and the quad has no area. The x axis in w still gives it finite normals.
            Vector3f tail = C;
            Vector3f w(1.0f, 0.0f, 0.0f);
            if (sqr > 0.00001f)
            {
                const float length = std::sqrt(sqr);
                // The tail lies behind by speed times velocityScale plus size times lengthScale.
                // Speed 4, velocityScale 0.5, size 1 and lengthScale 2 give a factor of 1 and a
                // tail 4 units long. The size here is the one before the limit; h alone is
                // limited.
                tail = C - x * (data.velocityScale + data.lengthScale * size / length);
                // Both points are measured from the eye, so their cross product is perpendicular
                // to the plane through the eye and the streak. Dropping z keeps the width parallel
                // to the screen.
                const Vector3f across = Cross(tail, C);
                const float across2 = std::sqrt(across.x * across.x + across.y * across.y);
                // When eye, particle and tail lie on one line there is no sideways direction; a
                // zero width collapses the quad and avoids dividing by zero.
                w = across2 > 0.0f ? Vector3f(across.x / across2, across.y / across2, 0.0f) : Vector3f::zero;
            }
            d0 = d1 = w;
            corners[0] = C + w * h;
            corners[1] = tail + w * h;
            corners[2] = tail - w * h;
            corners[3] = C - w * h;
        }
        else
        {
            // The added eighth of a turn points the directions at the corners instead of the edge
            // middles. They have unit length when the spans do, so a corner lies h from the centre
            // and the edge is about 0.71 of the size, unlike the camera-facing quad.
            const float angle = ps.rotation[i] + 0.78539819f;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            d0 = k.spanY * s + k.spanX * c;
            d1 = k.spanY * c - k.spanX * s;
            corners[0] = C + d0 * h;
            corners[1] = C + d1 * h;
            corners[2] = C - d0 * h;
            corners[3] = C - d1 * h;
        }
        WriteCorners(out, k, viewToWorld, corners, d0, d1, temp.color[i], GetSheetFrame(k, temp, i));
    }
}

// Whatever comes from here is released with free_alloc_internal under the same kMemTempAlloc
// label.
void* TempAlloc(size_t bytes)
{
    return malloc_internal(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
}
}  // namespace

VertexDeclaration* GetParticleVertexDeclaration(const ChannelAssigns& channels)
{
    // Looked up per draw rather than kept: the format registry can be made
    // again (a device restart, a test), which would leave a kept one dangling.
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetDefault(kParticleChannels);
    return format != nullptr ? format->GetVertexDeclaration(channels.GetSourceMap(), nullptr) : nullptr;
}

// k.viewMatrix must be filled before the call. The spans are in view space and serve the
// horizontal and vertical quads, while baseNormal is in world space.
void SetupParticleGeometryConstants(ParticleSystemGeomConstInputData& k, int mode, float normalDirection,
                                    const Matrix4x4f& viewToWorld)
{
    const Matrix4x4f& V = k.viewMatrix;
    if (mode == kRenderVerticalBillboard)
    {
        // These three elements are the view's z axis expressed in world space.
        const Vector3f forward = NormalizeSafely(Vector3f(V[2], V[6], V[10]));
        k.spanY = V.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
        // The quad stands on the world's up axis and turns about it towards the camera. Looking
        // straight up or down makes the cross product zero, and the quads shrink to lines.
        k.spanX = V.MultiplyVector3(NormalizeSafely(Cross(Vector3f(0.0f, 1.0f, 0.0f), forward)));
    }
    else
    {
        // These are the world's ground plane axes; in this order their cross product points up,
        // which makes the base normal face the sky.
        k.spanX = V.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        k.spanY = V.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    }
    // normalDirection 0 to 1 becomes 0 to 90 degrees. At 1 the four normals equal N, at 0 they
    // point outwards through the corners, and at 0.5 both parts weigh 0.707.
    const float a = normalDirection * 90.0f * 0.017453292f;
    const bool facing = mode == kRenderCameraBillboard || mode == kRenderStretchedBillboard;
    const Vector3f N = facing ? Vector3f(0.0f, 0.0f, 1.0f) : NormalizeSafely(Cross(k.spanX, k.spanY));
    k.baseNormal = viewToWorld.MultiplyVector3(N * std::sin(a));
    // 0.70710677 cancels the square root of 2 in the camera-facing corner directions; the other
    // modes use unit directions.
    k.cornerNormalFactor = (mode == kRenderCameraBillboard ? 0.70710677f : 1.0f) * std::cos(a);
}

void GenerateParticleGeometry(int mode, ParticleSystemVertex* out, const ParticleSystemGeomConstInputData& k,
                              const ParticleSystemRendererData& data, const ParticleSystemParticles& ps,
                              const ParticleSystemParticlesTempData& temp, size_t begin, size_t end,
                              const Matrix4x4f& wv, const Matrix4x4f& viewToWorld)
{
    switch (mode)
    {
        case kRenderStretchedBillboard:
            Generate<kRenderStretchedBillboard>(out, k, data, ps, temp, begin, end, wv, viewToWorld);
            break;
        case kRenderHorizontalBillboard:
        // Horizontal and vertical quads share one generator because they differ just in the spans
        // already stored in k.
        case kRenderVerticalBillboard:
            Generate<kRenderHorizontalBillboard>(out, k, data, ps, temp, begin, end, wv, viewToWorld);
            break;
        default:
            Generate<kRenderCameraBillboard>(out, k, data, ps, temp, begin, end, wv, viewToWorld);
            break;
    }
}

// Appends the system's particles at offset, brings them to world space, evaluates its modules on
// that piece and then descends into the children. combined and temp must already have room for the
// whole tree; offset ends one past the last particle written.
void ParticleSystemRenderer::CombineParticleBuffersRec(size_t& offset, ParticleSystemParticles& combined,
                                                       ParticleSystemParticlesTempData& temp,
                                                       const ParticleSystem& system, bool isRoot,
                                                       bool needsAxisOfRotation)
{
    // A child with its own renderer is left to it, together with everything below it. The total
    // given to RenderInternal has to leave out the same branches, or the end of the combined store
    // would stay unfilled.
    if (!isRoot)
    {
        const GameObject* go = system.GetGameObjectPtr();
        if (go != nullptr && go->QueryComponent<ParticleSystemRenderer>() != nullptr)
            return;
    }
    const ParticleSystemParticles& ps = system.GetParticles();
    const size_t count = ps.array_size();
    combined.array_merge_preallocated(ps, offset, needsAxisOfRotation, false);
    const Transform* transform = system.QueryComponent<Transform>();
    if (system.GetReadOnlyState().moveWithTransform && transform != nullptr)
    {
        // After this loop the combined store is in world space throughout, which is why
        // RenderInternal keeps L at identity for it. The matrix leaves scale out, so speeds keep
        // their magnitude.
        const Matrix4x4f m = transform->GetLocalToWorldMatrixNoScale();
        combined.ModuleVelocitiesWrittenFrom(offset);
        for (size_t i = offset; i < offset + count; ++i)
        {
            combined.position[i] = m.MultiplyPoint3(combined.position[i]);
            combined.velocity[i] = m.MultiplyVector3(combined.velocity[i]);
            combined.moduleVelocity[i] = m.MultiplyVector3(combined.moduleVelocity[i]);
            if (combined.usesAxisOfRotation)
                combined.axisOfRotation[i] = m.MultiplyVector3(combined.axisOfRotation[i]);
        }
    }
    // Modules differ per system, so they run while the piece still belongs to one system; after
    // sorting, particles of different systems are mixed.
    ParticleSystem::UpdateModulesNonIncremental(system, combined, temp, offset, offset + count);
    offset += count;
    if (transform == nullptr)
        return;
    // The walk goes through direct children that have a particle system. A child without one ends
    // its branch, even if systems lie deeper.
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        const GameObject* child = transform->GetChild(i).GetGameObjectPtr();
        if (const ParticleSystem* childSystem = child != nullptr ? child->QueryComponent<ParticleSystem>() : nullptr)
            CombineParticleBuffersRec(offset, combined, temp, *childSystem, false, needsAxisOfRotation);
    }
}

// Gathers, evaluates and sorts the particles, fills the constants, then takes one of three ways
// out: mesh drawing, writing all quads into destination without drawing, or drawing them in
// chunks. Quad output needs 208 bytes per particle in destination, and mesh mode ignores that
// pointer.
void ParticleSystemRenderer::RenderInternal(ParticleSystem& system, ParticleSystemRenderer& renderer,
                                            const ChannelAssigns& channels, uint8_t* destination,
                                            uint32_t totalParticles)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f V = device.GetViewMatrix();
    const ParticleSystemRendererData& data = renderer.m_Data;
    const int mode = data.renderMode;
    const bool meshMode = mode == kRenderMeshParticle;
    const uint32_t own = uint32_t(system.GetParticleCount());
    // A root with 30 particles and a total of 50 takes the combined path; with a total of 30 or
    // less it draws its own store directly.
    const bool combine = own < totalParticles;
    if (meshMode)
        SetUsesAxisOfRotationRec(system, true);

    ParticleSystemParticles combined;
    void* combinedBuffer = nullptr;
    const size_t count = combine ? totalParticles : own;
    // Leaving here comes before the first allocation, so there is nothing to free.
    if (count == 0)
        return;
    if (combine)
    {
        combined.usesAxisOfRotation = meshMode;
        combinedBuffer = TempAlloc(ParticleSystemParticles::GetParticleSize() * count);
        combined.array_assign_external(combinedBuffer, count);
    }
    ParticleSystemParticles& ps = combine ? combined : system.GetParticles();

    Matrix4x4f L = Matrix4x4f::identity;
    const Transform* transform = system.QueryComponent<Transform>();
    // Particles simulated in the transform's space need it in WV; combined ones were already moved
    // to world space.
    if (!combine && system.GetReadOnlyState().moveWithTransform && transform != nullptr)
        L = transform->GetLocalToWorldMatrixNoScale();

    ParticleSystemParticlesTempData temp;
    temp.particleCount = count;
    temp.color = static_cast<ColorRGBA32*>(TempAlloc(sizeof(ColorRGBA32) * count));
    temp.size = static_cast<float*>(TempAlloc(sizeof(float) * count));
    // Without this array GetSheetFrame falls back to the whole texture, which includes combined
    // draws.
    if (!combine && system.GetUVModule().GetEnabled())
        temp.sheetIndex = static_cast<float*>(TempAlloc(sizeof(float) * count));

    Matrix4x4f WV;
    MultiplyMatrices3x4(V, L, WV);
    // Stored values outside the known modes are treated as unsorted before the cast to the enum.
    const ParticleSystemSortMode sortMode =
        data.sortMode > kSortUnsorted && data.sortMode <= kSortYoungestOnTop ? ParticleSystemSortMode(data.sortMode)
                                                                            : kSortUnsorted;
    if (!combine)
    {
        // Sorting first means the module values are computed in the final order, so no temp arrays
        // have to follow. The system's own store is what gets sorted.
        ParticleSystemSort::Sort(WV, ps, sortMode, nullptr, false);
        ParticleSystem::UpdateModulesNonIncremental(system, ps, temp, 0, count);
    }
    else
    {
        // Here the modules run during gathering, so the sort comes second and receives temp to
        // keep colours and sizes with their particles. Positions are in world space, hence V and
        // not WV.
        size_t offset = 0;
        CombineParticleBuffersRec(offset, combined, temp, system, true, meshMode);
        ParticleSystemSort::Sort(V, ps, sortMode, &temp, true);
    }

    ParticleSystemGeomConstInputData k;
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
    if (camera != nullptr)
    {
        const float far = camera->CalculateFarPlaneWorldSpaceLength() * data.maxParticleSize;
        if (camera->GetOrthographic())
            k.maxSizeOrtho = far;
        else
            k.maxSizePerDepth = -far / camera->GetFar();
        k.cameraVelocity = V.MultiplyVector3(camera->GetVelocity());
    }
    else
    {
        // Without a camera there is no far plane to limit sizes by.
        k.maxSizeOrtho = -1.0f;
        k.cameraVelocity = Vector3f::zero;
    }
    k.viewMatrix = V;
    k.renderer = &renderer;
    // Filled slots are taken up to the first empty one. The pointers refer to the renderer's
    // cached index lists, which must stay unchanged until the draw is over.
    for (int j = 0; j < kMaxMeshes && renderer.m_CachedMesh[j] != nullptr; ++j)
    {
        k.meshIndexBuffers[j] = renderer.m_CachedIndices[j].data();
        k.meshIndexCounts[j] = int(renderer.m_CachedIndices[j].size());
    }
    system.GetNumTiles(k.tilesX, k.tilesY);
    // At least one tile each way keeps the scales below, and the division and remainder in
    // GetSheetFrame, from dividing by zero.
    k.tilesX = std::max(k.tilesX, 1);
    k.tilesY = std::max(k.tilesY, 1);
    k.tileCount = float(k.tilesX) * float(k.tilesY);
    k.tileUScale = 1.0f / float(k.tilesX);
    k.tileVScale = 1.0f / float(k.tilesY);
    k.usesSheetIndex = temp.sheetIndex != nullptr;
    Matrix4x4f viewToWorld;
    InvertMatrix4x4_General3D(V.GetPtr(), viewToWorld.GetPtr());
    // Comes after k.viewMatrix is set, because the spans are derived from it.
    SetupParticleGeometryConstants(k, mode, data.normalDirection, viewToWorld);

    if (meshMode)
        DrawMeshParticles(device, renderer, channels, k, ps, temp, L);
    else if (destination != nullptr)
        GenerateParticleGeometry(mode, reinterpret_cast<ParticleSystemVertex*>(destination), k, data, ps, temp, 0,
                                 count, WV, viewToWorld);
    else
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (size_t first = 0; first < count;)
        {
            const uint32_t chunk = uint32_t(std::min<size_t>(count - first, kMaxParticlesPerChunk));
            void* vertices = nullptr;
            // When no chunk can be had, the remaining particles are not drawn, but leaving by
            // break still reaches the frees below.
            if (!renderer.AskChunk(chunk * 4, &vertices))
                break;
            GenerateParticleGeometry(mode, static_cast<ParticleSystemVertex*>(vertices), k, data, ps, temp, first,
                                     first + chunk, WV, viewToWorld);
            vbo.ReleaseChunk(chunk * 4, 0);
            // The corners are already in view space, so the view matrix must be identity for the
            // draw, or the view would be applied twice. The original is put back after each chunk.
            device.SetViewMatrix(Matrix4x4f::identity);
            vbo.DrawChunk(channels, GetParticleVertexDeclaration(channels));
            device.SetViewMatrix(V);
            first += chunk;
        }
    }

    free_alloc_internal(temp.color, kMemTempAlloc);
    free_alloc_internal(temp.size, kMemTempAlloc);
    if (temp.sheetIndex != nullptr)
        free_alloc_internal(temp.sheetIndex, kMemTempAlloc);
    if (combinedBuffer != nullptr)
    {
        // The combined store's channels point into the buffer; they must not
        // free it.
        combined.array_assign_external(nullptr, 0);
        free_alloc_internal(combinedBuffer, kMemTempAlloc);
    }
}
