/*
 * Draws a material behind a camera's scene and builds the two vertex buffers that need it.
 * RenderSkybox saves the device's matrices, loads the ones from CalculateSkyboxMatrices, sets the
 * sun values, then sends the material either to RenderSingleFace, once per cube face, or to
 * RenderAllFaces, which repeats a sphere for its drawable passes. Both end in DrawSkyboxVertices
 * with a buffer and a format from SkyboxGenerator. The buffers live in one global record, are
 * filled on first use and stay until ReleaseSkyboxVertexBuffers clears it.
 */
#include "Runtime/Camera/Skybox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"

namespace
{
// Position, colour, first texture coordinate.
constexpr ShaderChannelMask kSkyboxChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// 6 faces x 2 triangles x 3 corners. Corners are repeated rather than indexed.
constexpr int kSixFaceVertexCount = 36;

// Field order and sizes must agree with the format for kSkyboxChannels: 12 bytes of position, 4 of
// colour and 8 of uv give the 24-byte stride the draw passes on.
struct SixFaceVertex
{
    float position[3];
    uint8_t color[4];
    float uv[2];
};
static_assert(sizeof(SixFaceVertex) == 24);

// Each face's corners c0..c3, drawn as (c0, c1, c2) and (c0, c2, c3).
const float kFaceCorners[6][4][3] = {
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},     {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}};
// Indexed by the same corner number as kFaceCorners, so reordering one table without the other
// turns or mirrors the images.
const float kCornerUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
const int kFaceTriangleCorners[6] = {0, 1, 2, 0, 2, 3};

// A null pointer means "not made yet", and sphereVertexCount is above zero only while sphere is
// set.
struct SkyboxBuffers
{
    VertexBuffer* sixFace = nullptr;
    VertexBuffer* sphere = nullptr;
    int sphereVertexCount = 0;
};
SkyboxBuffers gSkyboxBuffers;

// Returns null without a device or when the buffer can't be created. The getters store that null,
// so their next call tries again.
VertexBuffer* UploadSkyboxVertices(const void* data, size_t bytes)
{
    if (!IsGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    VertexBuffer* buffer = device.CreateVertexBuffer();
    if (buffer != nullptr)
        device.UpdateVertexBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelInternal, bytes, data, 0);
    return buffer;
}

using SkyTriangle = std::array<Vector3f, 3>;

Vector3f SkyMidpoint(const Vector3f& a, const Vector3f& b)
{
    // The midpoint of a chord lies inside the sphere; normalising pushes it back out. (1,0,0) and
    // (0,1,0) average to (0.5,0.5,0), which becomes about (0.707,0.707,0).
    return Normalize(a * 0.5f + b * 0.5f);
}

// Cuts each triangle into three corner triangles and a middle one, all wound like the original, so
// the facing of the surface survives repeated passes.
void SubdivideUniformly(std::vector<SkyTriangle>& triangles)
{
    std::vector<SkyTriangle> out;
    out.reserve(triangles.size() * 4);
    for (const SkyTriangle& t : triangles)
    {
        const Vector3f ab = SkyMidpoint(t[0], t[1]), ac = SkyMidpoint(t[0], t[2]), bc = SkyMidpoint(t[1], t[2]);
        out.push_back({t[0], ab, ac});
        out.push_back({ab, t[1], bc});
        out.push_back({bc, ac, ab});
        out.push_back({t[2], ac, bc});
    }
    triangles.swap(out);
}

// Splits the triangles near the horizon, where the sphere's directions change fastest.
void RefineNearHorizon(std::vector<SkyTriangle>& triangles, float threshold)
{
    std::vector<SkyTriangle> out;
    out.reserve(triangles.size() * 2);
    for (const SkyTriangle& t : triangles)
    {
        const float yA = t[0].y, yB = t[1].y, yC = t[2].y;
        // One corner outside the band is enough to keep the triangle whole.
        if (std::fabs(yA) > threshold || std::fabs(yB) > threshold || std::fabs(yC) > threshold)
        {
            out.push_back(t);
            continue;
        }
        // Finds the edge with the smallest height difference and takes the corner opposite it as
        // apex. Heights 0.1, 0.4, 0.1 give ab = 0.3, bc = 0.3, ca = 0, so neither test passes and
        // apex stays 1, the corner at 0.4.
        const float ab = std::fabs(yB - yA), bc = std::fabs(yB - yC), ca = std::fabs(yC - yA);
        int apex = 1;
        if (ab < bc && ab < ca)
            apex = 2;
        else if (bc < ca && bc < ab)
            apex = 0;
        const Vector3f& p = t[apex];
        // Stepping round modulo 3 keeps the winding whichever corner is the apex.
        const Vector3f& n = t[(apex + 1) % 3];
        const Vector3f& q = t[(apex + 2) % 3];
        // The two edges leaving the apex are halved while the flattest edge stays whole, so one
        // triangle becomes three: the tip and a quad cut in two.
        const Vector3f pn = SkyMidpoint(p, n), pq = SkyMidpoint(p, q);
        out.push_back({p, pn, pq});
        // The quad is cut along its shorter diagonal, which avoids the thinner slivers.
        if (SqrMagnitude(pq - n) > SqrMagnitude(pn - q))
        {
            out.push_back({pn, n, q});
            out.push_back({pq, pn, q});
        }
        else
        {
            out.push_back({pq, pn, n});
            out.push_back({pq, n, q});
        }
    }
    triangles.swap(out);
}

// Overwrites the device's matrices without saving them; RenderSkybox holds the guard that puts
// them back.
void LoadSkyboxMatrices(GfxDevice& device, const Camera& camera)
{
    Matrix4x4f projection, world;
    Skybox::CalculateSkyboxMatrices(camera, projection, world);
    device.SetProjectionMatrix(projection);
    device.SetWorldMatrix(world);
}

int SkyVectorIndex(const char* name)
{
    // Starts at -1 so that a lookup that writes nothing fails the >= 0 tests in SetupSun.
    int index = -1;
    IsVectorBuiltinParam(name, &index);
    return index;
}

// Draws vertices [first, first + count) of a skybox buffer as triangles.
void DrawSkyboxVertices(VertexBuffer* buffer, uint32_t stride, MeshVertexFormat* format, uint32_t totalVertices,
                        uint32_t first, uint32_t count, const ChannelAssigns& channels)
{
    // The getters hand back a null buffer when there is no device or the upload failed; the sky is
    // then left out.
    if (buffer == nullptr || format == nullptr)
        return;
    MeshBuffers buffers;
    buffers.vertexStreams[0].buffer = buffer;
    buffers.vertexStreams[0].stride = stride;
    buffers.vertexStreamCount = 1;
    // The channels the current pass reads decide both the default streams and the vertex
    // declaration, so this has to follow the pass setup that produced them.
    const ShaderChannelMask wanted = channels.GetSourceMap();
    if (!AddDefaultStreamsToMeshBuffers(buffers, totalVertices, wanted, format->GetAvailableChannels()))
        return;
    buffers.vertexDecl = format->GetVertexDeclaration(wanted, nullptr);
    // The range counts vertices, as the buffers hold their triangles written out corner by corner.
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = first;
    range.vertexCount = count;
    GetGfxDevice().DrawBuffers(nullptr, buffers.vertexStreams, buffers.vertexStreamCount, &range, 1,
                               buffers.vertexDecl, channels);
}
}  // namespace

// --- Skybox component ---

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    // The base fields go first and the material last. Reader and writer both run this function, so
    // the order is part of the stored layout.
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox");
}
const ObjectTransferRedirects<Skybox> Skybox::kTransferRedirects;
// The template's body is visible in this source file alone, so the stream types used elsewhere are
// instantiated here.
template void Skybox::Transfer(StreamedBinaryWrite<false>&);
template void Skybox::Transfer(StreamedBinaryRead<false>&);

void Skybox::RegisterClass()
{
    RegisterObjectClass<Skybox>("Skybox", false);
}

void RegisterClass_Skybox()
{
    // Passes Skybox::RegisterClass on as a callback instead of calling it.
    RegisterInitializeClassCallback(ClassID_Skybox, &Skybox::RegisterClass, nullptr, nullptr, nullptr);
}

// Every camera here is a mono camera: the screen manager is never
// stereoscopic on this platform, so the stereo form (a cube scaled to 0.99 of
// the far distance under the eye's own projection) is not built.
void Skybox::CalculateSkyboxMatrices(const Camera& camera, Matrix4x4f& projection, Matrix4x4f& world)
{
    const float nearClip = camera.GetNear();
    const float farClip = camera.GetFar();
    const float skyNear = nearClip * 0.01f;
    const float scale = farClip * 10.0f;
    // An orthographic camera still gets a perspective sky: the identity keeps x and y at scale 1,
    // and the entry written to row 3 below makes w grow with depth.
    projection = camera.GetOrthographic() ? Matrix4x4f::identity : camera.GetSkyboxProjectionMatrix(skyNear);
    // Every vertex lands just in front of the far plane, whatever its distance.
    projection.Get(2, 2) = -0.999999f;
    // With near 0.3, skyNear is 0.003 and this entry about -0.006. Under a perspective camera,
    // depth over w at distance d is 0.999999 - 0.006 / d: about -1 at 0.003 and 0.9999984 at
    // 10000.
    projection.Get(2, 3) = -1.999999f * skyNear;
    projection.Get(3, 2) = -1.0f;
    world.SetScale(Vector3f(scale, scale, scale));
    // The position fills the fourth column unscaled, so the mesh moves with the camera. At (1,2,3)
    // with scale 10000 the vertex (0,1,0) lands at (1,10002,3).
    const Vector3f position = camera.GetPosition();
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
}

Ludra::Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox;
}

void Skybox::RenderSkybox(Ludra::Material* material, const Camera& camera)
{
    if (material == nullptr || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Has to be constructed before the matrices are loaded; its destructor restores them when the
    // function returns.
    DeviceMVPMatricesState savedMatrices(device);
    LoadSkyboxMatrices(device, camera);
    SetupSun(camera, device);
    Shader* shader = material->GetShader();
    const Vendra::IntShader* runtime = shader != nullptr ? shader->GetIntShader() : nullptr;
    // Exactly six passes without path passes means one pass per cube face. A missing runtime
    // shader falls to RenderAllFaces, which returns on it.
    if (material->GetPassCount() == 6 && runtime != nullptr && !runtime->HasPathPasses())
    {
        for (int face = 0; face < 6; ++face)
            RenderSingleFace(material, face);
    }
    else
        RenderAllFaces(material);
}

// The face number is also the pass number and picks the vertices: face 3 uses pass 3 and vertices
// 18 to 23.
void Skybox::RenderSingleFace(Ludra::Material* material, int face)
{
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Vendra::IntShader* runtime = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (runtime == nullptr || face < 0 || face >= 6)
        return;
    const Vendra::SubShader& subShader = runtime->GetActiveSubShader();
    // The active subshader is checked on its own, since the face number says nothing about how
    // many passes it has.
    if (face >= subShader.GetPassCount() || subShader.GetPass(face)->GetType() != Vendra::Pass::kPassNormal)
        return;  // a grab pass draws no face
    const ChannelAssigns* channels = material->SetPassWithShader(face, shader, Vendra::GetSharedPassContext(),
                                                                 runtime->GetActiveSubShaderIndex());
    // No channels means the pass could not be set, and this face stays undrawn.
    if (channels == nullptr)
        return;
    DrawSkyboxVertices(SkyboxGenerator::GetSixFaceSkyboxVB(), sizeof(SixFaceVertex),
                       SkyboxGenerator::GetSixFaceSkyboxVertexFormat(), kSixFaceVertexCount, uint32_t(face) * 6, 6,
                       *channels);
}

void Skybox::RenderAllFaces(Ludra::Material* material)
{
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Vendra::IntShader* runtime = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (runtime == nullptr)
        return;
    VertexBuffer* sphere = SkyboxGenerator::GetCubemapSkyboxVB();
    const uint32_t count = uint32_t(SkyboxGenerator::GetCubemapSkyboxVertexCount());
    const Vendra::SubShader& subShader = runtime->GetActiveSubShader();
    // The smaller count keeps GetPass within the subshader and the pass index within the material.
    const int passCount = std::min(material->GetPassCount(), subShader.GetPassCount());
    for (int p = 0; p < passCount; ++p)
    {
        const Vendra::Pass& pass = *subShader.GetPass(p);
        const int mode = pass.GetLightMode();
        // Passes for other light modes, such as additive ones, and grab passes are skipped; each
        // remaining pass covers the whole sphere.
        if (pass.GetType() != Vendra::Pass::kPassNormal ||
            (mode != Vendra::kLightModeAlways && mode != Vendra::kLightModeVertex &&
             mode != Vendra::kLightModeForwardBase))
            continue;
        const ChannelAssigns* channels =
            material->SetPassWithShader(p, shader, Vendra::GetSharedPassContext(), runtime->GetActiveSubShaderIndex());
        if (channels != nullptr)
            DrawSkyboxVertices(sphere, sizeof(CubemapSkyboxVertex), SkyboxGenerator::GetCubemapSkyboxVertexFormat(),
                               count, 0, count, *channels);
    }
}

void Skybox::SetupSun(const Camera&, GfxDevice& device)
{
    Vector3f direction(0.0f, 0.0f, -1.0f);
    ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
    const RenderSettings* settings = GetRenderSettingsPtr();
    // m_DisableSun works as a counter: any value above zero hides the sun, leaving the default
    // direction and black.
    const Light* sun = settings != nullptr && m_DisableSun <= 0 ? static_cast<Light*>(settings->GetSun()) : nullptr;
    if (sun != nullptr)
    {
        const GameObject* go = sun->GetGameObjectPtr();
        // The light's negated z axis points back towards it. A light without a transform keeps the
        // default direction but still gives its colour.
        if (const Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr)
            direction = transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
        color = sun->GetFinalColor();
    }
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Looked up on the first call and kept for the rest of the run.
    static const int lightPosition = SkyVectorIndex("_WorldSpaceLightPos0");
    static const int lightColor = SkyVectorIndex("_LightColor0");
    if (lightPosition >= 0)
        values.SetVectorParam(lightPosition, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    if (lightColor >= 0)
        values.SetVectorParam(lightColor, Vector4f(color.r, color.g, color.b, color.a));
    device.DisableLights(0);
    ApplyBuiltinInstanceProperty ambient;
    ambient.Init(device);
    // Writes a zero probe explicitly, so that ambient values set for an earlier object don't reach
    // the sky, and flushes it before the passes are drawn.
    SphericalHarmonicsL2 zero;
    zero.SetZero();
    SetSHConstants(ambient, zero);
    if (ambient.HasPendingProperties())
        ambient.PerformFlushMaterialProperties();
}

// --- SkyboxGenerator ---

namespace SkyboxGenerator
{
VertexBuffer* GetSixFaceSkyboxVB()
{
    if (gSkyboxBuffers.sixFace != nullptr)
        return gSkyboxBuffers.sixFace;
    SixFaceVertex vertices[kSixFaceVertexCount];
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < 6; ++i)
        {
            const int corner = kFaceTriangleCorners[i];
            // Face 2, i = 4 is vertex 16 and takes corner 2: position (1,-1,-1), uv (1,0).
            // RenderSingleFace relies on these blocks of six.
            SixFaceVertex& v = vertices[face * 6 + i];
            std::memcpy(v.position, kFaceCorners[face][corner], sizeof(v.position));
            std::memset(v.color, 255, sizeof(v.color));
            std::memcpy(v.uv, kCornerUV[corner], sizeof(v.uv));
        }
    gSkyboxBuffers.sixFace = UploadSkyboxVertices(vertices, sizeof(vertices));
    return gSkyboxBuffers.sixFace;
}

MeshVertexFormat* GetSixFaceSkyboxVertexFormat()
{
    return GetMeshVertexFormatManager().GetDefault(kSkyboxChannels);
}

void BuildCubemapSkyboxVertices(std::vector<CubemapSkyboxVertex>& out, int refinements)
{
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    // The octahedron's 8 triangles become 8 x 4 x 4 x 4 = 512 after three uniform passes, or 1536
    // vertices.
    std::vector<SkyTriangle> triangles = {{py, nz, px}, {py, px, pz}, {py, pz, nx}, {py, nx, nz},
                                          {ny, px, nz}, {ny, pz, px}, {ny, nx, pz}, {ny, nz, nx}};
    for (int pass = 0; pass < 3; ++pass)
        SubdivideUniformly(triangles);
    // The second band is half as high as the first. Zero or negative refinements add nothing, and
    // values above 2 act as 2.
    for (int level = 0; level < refinements && level < 2; ++level)
        RefineNearHorizon(triangles, level == 0 ? 0.5f : 0.25f);
    out.clear();
    out.reserve(triangles.size() * 3);
    for (const SkyTriangle& t : triangles)
        for (const Vector3f& p : t)
        {
            CubemapSkyboxVertex v;
            // On a unit sphere around the origin a vertex's position is also its view direction.
            v.position[0] = v.texCoord[0] = p.x;
            v.position[1] = v.texCoord[1] = p.y;
            v.position[2] = v.texCoord[2] = p.z;
            std::memset(v.color, 255, sizeof(v.color));
            out.push_back(v);
        }
}

VertexBuffer* GetCubemapSkyboxVB()
{
    if (gSkyboxBuffers.sphere != nullptr)
        return gSkyboxBuffers.sphere;
    std::vector<CubemapSkyboxVertex> vertices;
    BuildCubemapSkyboxVertices(vertices);
    gSkyboxBuffers.sphere = UploadSkyboxVertices(vertices.data(), vertices.size() * sizeof(CubemapSkyboxVertex));
    // A failed upload leaves the count at 0, so count and buffer agree.
    gSkyboxBuffers.sphereVertexCount = gSkyboxBuffers.sphere != nullptr ? int(vertices.size()) : 0;
    return gSkyboxBuffers.sphere;
}

MeshVertexFormat* GetCubemapSkyboxVertexFormat()
{
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    // The sphere's texture coordinate is a direction with three components, which gives the
    // 28-byte CubemapSkyboxVertex.
    layout.channels[kShaderChannelTexCoord0].dimension = 3;
    VertexChannelsInfo info = {};
    BuildSingleStreamChannelInfo(kSkyboxChannels, layout, info.channels);
    return GetMeshVertexFormatManager().GetMeshVertexFormat(info);
}

int GetCubemapSkyboxVertexCount()
{
    // Builds the sphere if needed, so the count is right even when it is asked for before the
    // buffer.
    GetCubemapSkyboxVB();
    return gSkyboxBuffers.sphereVertexCount;
}

void ReleaseSkyboxVertexBuffers()
{
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (gSkyboxBuffers.sixFace != nullptr)
            device.DeleteVertexBuffer(gSkyboxBuffers.sixFace);
        if (gSkyboxBuffers.sphere != nullptr)
            device.DeleteVertexBuffer(gSkyboxBuffers.sphere);
    }
    // Clears the pointers even without a device; a later getter call builds the buffers anew.
    gSkyboxBuffers = SkyboxBuffers();
}
}  // namespace SkyboxGenerator
