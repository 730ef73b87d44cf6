/*
 * Implements what the back ends share: reusable buffers, builtin shader values, immediate drawing,
 * geometry job syncing, and the registry that makes a device current. InitializeGfxDevice turns an
 * interface code into a renderer, asks the registered creator for a device and installs it;
 * DestroyRealGfxDevice takes it down again. The creators and the interface source must be set
 * before initialisation. Resource callbacks registered by then run as soon as the device is
 * installed, and their cleanup partners run just before it is deleted. Two global pointers hold
 * the current device and the real one, which may differ.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DrawImmediate.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
GfxDevice* gDevice = nullptr;
GfxDevice* gRealDevice = nullptr;
ThreadId gRealDeviceOwner {};
GfxThreadingMode gThreadingMode = kGfxThreadingModeDirect;

// Texture identifiers start after 10; compute-buffer identifiers after 0.
std::atomic<uint32_t> gTextureIDGenerator {10};
std::atomic<uint32_t> gComputeBufferIDGenerator {0};

SelectedRenderingInterfaceSource gInterfaceSource = nullptr;
PluginRenderMarkerFunction gPluginRenderMarker = nullptr;
GfxResourceReloaders gReloaders;

struct CreatorEntry
{
    GfxDeviceRenderer renderer;
    GfxDeviceCreator creator;
};
// An entry is free while its creator is null. Entries fill from the front.
CreatorEntry gCreators[4] = {};

// Above this a request could not be rounded to a power of two in 32 bits
// on the original target; such buffers are refused.
constexpr size_t kMaxCustomIndexBufferBytes = size_t(1) << 30;

// Rounds up, so 5 gives 8 and 8 stays 8; 0 and 1 both give 1. std::bit_ceil needs a result that
// fits the type, so callers limit the value first.
size_t NextPowerOfTwo(size_t value)
{
    return value <= 1 ? 1 : std::bit_ceil(value);
}

// The twelve pentagons of the dodecahedron whose corners are given: each face
// is the five corners nearest a face centre (an icosahedron vertex), ordered
// around it.
struct Pentagons
{
    int corner[12][5];
};

// Finds the faces from geometry instead of a hand-written index table. For each of twelve face
// directions it ranks the corners by dot product, keeps the best five and sorts those by angle
// around the direction, so neighbours in the result share an edge of the pentagon.
Pentagons DodecahedronFaces(const float corners[20][3])
{
    Pentagons faces {};
    const float kPi = 3.14159265358979323846f;
    // The squares add up to 0.2 + 0.8 = 1, so the ring centres have unit length like the two
    // poles. The projection below relies on that.
    const float z = 0.4472136f, r = 0.8944272f;
    float centres[12][3] = {{0, 0, 1}, {0, 0, -1}};
    for (int k = 0; k < 5; ++k)
    {
        // Gives 36, 108, 180, 252 and 324 degrees for the upper ring. The lower ring is the upper
        // one negated, which puts its centres halfway between: 36 becomes 216.
        const float a = (36.0f + 72.0f * float(k)) * kPi / 180.0f;
        centres[2 + k][0] = r * std::cos(a);
        centres[2 + k][1] = r * std::sin(a);
        centres[2 + k][2] = z;
        for (int i = 0; i < 3; ++i)
            centres[7 + k][i] = -centres[2 + k][i];
    }
    for (int f = 0; f < 12; ++f)
    {
        const float* c = centres[f];
        int order[20];
        float dots[20];
        for (int i = 0; i < 20; ++i)
        {
            order[i] = i;
            dots[i] = c[0] * corners[i][0] + c[1] * corners[i][1] + c[2] * corners[i][2];
        }
        // A larger dot product means a corner nearer this face centre, so the face's own five
        // corners end up in order[0] to order[4]. The other fifteen are ignored from here on.
        std::sort(order, order + 20, [&](int a, int b) { return dots[a] > dots[b]; });
        // A tangent basis around the centre to order the five by angle.
        float u[3] = {1, 0, 0};
        if (std::fabs(c[0]) > 0.9f)
            u[0] = 0, u[1] = 1;
        // Removes from u its part along the centre, leaving it in the plane of the face. Then v =
        // c x u is as long as u, so neither needs normalising: atan2 depends only on the ratio of
        // the two dot products.
        const float d = u[0] * c[0] + u[1] * c[1] + u[2] * c[2];
        for (int i = 0; i < 3; ++i)
            u[i] -= d * c[i];
        const float v[3] = {c[1] * u[2] - c[2] * u[1], c[2] * u[0] - c[0] * u[2], c[0] * u[1] - c[1] * u[0]};
        float angles[20];
        for (int k = 0; k < 5; ++k)
        {
            const float* p = corners[order[k]];
            angles[order[k]] = std::atan2(p[0] * v[0] + p[1] * v[1] + p[2] * v[2], p[0] * u[0] + p[1] * u[1] + p[2] * u[2]);
        }
        // Rising angles run counter-clockwise about the centre in a right-handed system, which
        // gives all twelve faces the same winding.
        std::sort(order, order + 5, [&](int a, int b) { return angles[a] < angles[b]; });
        for (int k = 0; k < 5; ++k)
            faces.corner[f][k] = order[k];
    }
    return faces;
}

// Runs the callbacks in slot order for setup and cleanup alike, so cleanup does not reverse the
// order of registration.
void RunResourcesCallbacks(const GfxDevice::ResourcesCallback* callbacks)
{
    for (int i = 0; i < GfxDevice::kResourcesCallbackCount; ++i)
        if (callbacks[i] != nullptr)
            callbacks[i]();
}

void LogNoRecording()
{
    ErrorString("GfxDevice does not support recording");
}
}  // namespace

GfxDevice::ResourcesCallback GfxDevice::InitializeGfxDeviceResourcesCallbacks[kResourcesCallbackCount] = {};
GfxDevice::ResourcesCallback GfxDevice::CleanupGfxDeviceResourcesCallbacks[kResourcesCallbackCount] = {};

// Puts each callback into the first free slot of its own array; a null one is skipped and counts
// as success. The two are handled separately: when only one array is full the result is false, yet
// the other callback stays registered. Duplicates are not detected, so a function registered twice
// runs twice.
bool GfxDevice::RegisterResourcesCallbacks(ResourcesCallback initialize, ResourcesCallback cleanup)
{
    bool done = true;
    if (initialize != nullptr)
    {
        int i = 0;
        while (i < kResourcesCallbackCount && InitializeGfxDeviceResourcesCallbacks[i] != nullptr)
            ++i;
        if (i < kResourcesCallbackCount)
            InitializeGfxDeviceResourcesCallbacks[i] = initialize;
        else
            done = false;
    }
    if (cleanup != nullptr)
    {
        int i = 0;
        while (i < kResourcesCallbackCount && CleanupGfxDeviceResourcesCallbacks[i] != nullptr)
            ++i;
        if (i < kResourcesCallbackCount)
            CleanupGfxDeviceResourcesCallbacks[i] = cleanup;
        else
            done = false;
    }
    return done;
}

// An unknown code, including 0, becomes the null renderer, for which CreateRealGfxDevice returns
// no device.
GfxDeviceRenderer GfxDeviceRendererForInterfaceCode(int code)
{
    switch (code)
    {
        case 2: return kGfxRendererOpenGLES20;
        case 3: return kGfxRendererOpenGLES3x;
        case 4: return kGfxRendererMetal;
        default: return kGfxRendererNull;
    }
}

// --- Construction ---

GfxDevice::GfxDevice()
{
    m_GeometryJobs = new GeometryJobTasks();
    OnCreate();
}

GfxDevice::~GfxDevice()
{
    // OnDelete still syncs jobs through m_GeometryJobs, so the table may be freed only afterwards.
    OnDelete();
    delete m_GeometryJobs;
    m_GeometryJobs = nullptr;
}

void GfxDevice::OnCreate()
{
    m_Stats.ResetFrame();
    m_SavedStats.ResetFrame();
    m_ActiveRenderTexture = nullptr;
    m_CustomIndexBuffer = nullptr;
    m_DefaultVertexBuffers[0] = m_DefaultVertexBuffers[1] = nullptr;
    m_DynamicVBO = nullptr;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    m_StencilRefWhenSkipped = 0;
    m_InsideFrame = false;
    m_IsRecording = false;
    m_IsThreadable = false;
    m_InvertProjectionMatrix = false;
    m_UserBackfaceMode = false;
    m_ActiveCubemapFace = -1;
    m_ForceCullMode = kCullUnknown;
    // Points every entry at the default table, so none is left uninitialised before a program
    // supplies its own.
    for (const BuiltinShaderParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_DefaultBuiltinParamIndices;
    m_Immediate = new DrawImmediate(*this);
    TextureIdMap::Initialize();
}

void GfxDevice::OnDelete()
{
    // Jobs may still be writing into mapped buffers, so they are waited for and unmapped before
    // any buffer bookkeeping is torn down.
    EndGeometryJobFrame();
    DeleteDynamicVBO();
    // Buffers still listed belong to the back end, which deletes them; the
    // lists only forget them here.
    m_IndexBufferList.clear();
    m_VertexBufferList.clear();
    delete m_Immediate;
    m_Immediate = nullptr;
    TextureIdMap::Uninitialize();
}

// Drops the buffers the base made for itself. The pointers are nulled as well, so
// AcquireCustomIndexBuffer and GetDefaultVertexBuffer create new ones at the next request.
void GfxDevice::CleanupSharedBuffers()
{
    if (m_Immediate != nullptr)
        m_Immediate->ReleaseBuffers();
    if (m_CustomIndexBuffer != nullptr)
        DeleteIndexBuffer(m_CustomIndexBuffer);
    m_CustomIndexBuffer = nullptr;
    for (VertexBuffer*& buffer : m_DefaultVertexBuffers)
    {
        if (buffer != nullptr)
            DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
}

void GfxDevice::OnCreateIndexBuffer(IndexBuffer* buffer)
{
    if (buffer != nullptr)
        m_IndexBufferList.push_back(buffer->GetListNode());
}

void GfxDevice::OnDeleteIndexBuffer(IndexBuffer* buffer)
{
    // The list test lets a buffer that was never listed, or was already removed, pass through
    // without effect.
    if (buffer != nullptr && buffer->GetListNode().IsInList())
        buffer->GetListNode().RemoveFromList();
}

void GfxDevice::OnCreateVertexBuffer(VertexBuffer* buffer)
{
    if (buffer != nullptr)
        m_VertexBufferList.push_back(buffer->GetListNode());
}

void GfxDevice::OnDeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer != nullptr && buffer->GetListNode().IsInList())
        buffer->GetListNode().RemoveFromList();
}

// --- Base operations ---

void GfxDevice::InvalidateState()
{
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = -1.0f;
    m_FogParams.end = -1.0f;
    m_FogParams.density = -1.0f;
    m_UserBackfaceMode = false;
    m_ForceCullMode = kCullUnknown;
    if (m_Immediate != nullptr)
        m_Immediate->Invalidate();
}

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The matrix below is flipped by negating entries, not by setting them, so a repeated call
    // with the same value would undo the flip. The early return makes the method depend on changes
    // only.
    if (enable == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = enable;
    Vector4f params = m_BuiltinParamValues.GetVectorParam(kShaderVecProjectionParams);
    params.x = enable ? -1.0f : 1.0f;
    m_BuiltinParamValues.SetVectorParam(kShaderVecProjectionParams, params);
    Matrix4x4f projection = m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
    projection.Get(1, 1) = -projection.Get(1, 1);
    projection.Get(1, 3) = -projection.Get(1, 3);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, projection);
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, float)
{
    LogNoRecording();
}

void GfxDevice::RecordSetFFMaterial(const GfxMaterialParams&)
{
    LogNoRecording();
}

void GfxDevice::RecordSetFFColor(const ColorRGBAf&)
{
    LogNoRecording();
}

void GfxDevice::RecordEnableFFFog(const GfxFogParams&)
{
    LogNoRecording();
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    // A transform that mirrors an odd number of axes reverses the winding of its triangles, so
    // front and back faces have to be swapped to keep culling right.
    SetBackfaceMode((transformType & kOddNegativeScaleTransform) != 0);
}

// Stores the fade itself in x and the fade cut down to sixteenths in y. For 0.7 the product is
// 11.2, so q is 11 and y is 0.6875. A fade of 1 would give 16 steps and is held at 15, or 0.9375.
void GfxDevice::SetLODFade(float fade)
{
    const float q = std::floor(fade * 16.0f);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLODFade, Vector4f(fade, q > 15.0f ? 0.9375f : q * 0.0625f, 0, 0));
}

// Publishes the same transform as a vector and as a matrix. The scale goes on the diagonal and the
// offset into the last column, so u becomes u * x + z and v becomes v * y + w.
void GfxDevice::SetFFLightmapScaleOffset(const Vector4f& scaleOffset)
{
    m_LightmapScaleOffset = scaleOffset;
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightmapST, scaleOffset);
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.Get(0, 0) = scaleOffset.x;
    matrix.Get(1, 1) = scaleOffset.y;
    matrix.Get(0, 3) = scaleOffset.z;
    matrix.Get(1, 3) = scaleOffset.w;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatLightmap, matrix);
}

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    // The leading scope picks the free function; without it the name would find this method again
    // and recurse without end.
    return ::CreateGpuProgram(source, output);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    delete program;
}

// Copies the caller's 16-bit indices to the start of one shared index buffer and draws them as a
// single range. Each call overwrites the last one's indices. Empty input is ignored, and the draw
// is dropped when the buffer cannot be had or mapped.
void GfxDevice::DrawBuffersCustomIndices(const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                                         const VertexStreamSource* streams, int streamCount, uint32_t firstVertex,
                                         uint32_t vertexCount, VertexDeclaration* declaration,
                                         const ChannelAssigns& channels)
{
    if (indices == nullptr || indexCount == 0)
        return;
    const size_t bytes = size_t(indexCount) * 2;
    IndexBuffer* buffer = AcquireCustomIndexBuffer(bytes);
    if (buffer == nullptr)
        return;
    void* write = BeginWriteIndices(buffer, 0, bytes);
    if (write == nullptr)
    {
        ErrorString("Failed to lock custom index buffer");
        return;
    }
    std::memcpy(write, indices, bytes);
    EndWriteIndices(buffer, bytes);
    DrawBuffersRange range;
    range.topology = topology;
    range.firstIndexByte = 0;
    range.indexCount = indexCount;
    range.baseVertex = 0;
    range.firstVertex = firstVertex;
    range.vertexCount = vertexCount;
    DrawBuffers(buffer, streams, streamCount, &range, 1, declaration, channels);
}

// Returns the shared buffer with room for at least the given bytes, or null after logging. It
// grows in powers of two and does not shrink here: 100 bytes ask for 128, and a later request for
// 40 keeps that storage. Growing passes no data, so the caller has to write its indices after this
// call.
IndexBuffer* GfxDevice::AcquireCustomIndexBuffer(size_t bytes)
{
    if (m_CustomIndexBuffer == nullptr)
    {
        m_CustomIndexBuffer = CreateIndexBuffer();
        if (m_CustomIndexBuffer == nullptr)
            return nullptr;
    }
    // Tested before rounding. Exactly 2^30 bytes still pass and round to themselves.
    if (bytes > kMaxCustomIndexBufferBytes)
    {
        ErrorString(Format("Could not create custom index buffer of size %ld", long(bytes)).c_str());
        return nullptr;
    }
    const size_t rounded = NextPowerOfTwo(bytes);
    if (m_CustomIndexBuffer->GetBufferSize() < rounded)
        UpdateIndexBuffer(m_CustomIndexBuffer, kGfxBufferModeDynamic, kGfxBufferLabelInternal, rounded, nullptr, 0);
    // The size is read again because that is how a failed reallocation shows here; the buffer
    // object itself exists either way.
    if (m_CustomIndexBuffer->GetBufferSize() < rounded)
    {
        ErrorString(Format("Could not create custom index buffer of size %ld", long(rounded)).c_str());
        return nullptr;
    }
    return m_CustomIndexBuffer;
}

// Returns a buffer in which every vertex holds the same 8 bytes, with at least the requested
// number of vertices. It is refilled only when too small, so repeated calls cost little. Any type
// other than kGfxDefaultVertexBufferRedBlue shares slot 0.
VertexBuffer* GfxDevice::GetDefaultVertexBuffer(GfxDefaultVertexBufferType type, int vertexCount)
{
    const int kind = type == kGfxDefaultVertexBufferRedBlue ? 1 : 0;
    // A reference to the member slot, so a buffer created below is kept for later calls.
    VertexBuffer*& buffer = m_DefaultVertexBuffers[kind];
    if (buffer == nullptr)
    {
        buffer = CreateVertexBuffer();
        if (buffer == nullptr)
            return nullptr;
    }
    if (vertexCount < 1)
        vertexCount = 1;
    // Bounded so the byte count stays far inside 32 bits.
    if (vertexCount > (1 << 24))
        vertexCount = 1 << 24;
    const size_t wanted = size_t(vertexCount) * 8;
    if (buffer->GetBufferSize() < wanted)
    {
        // Rounding the count makes slowly growing requests refill rarely: 100 vertices allocate
        // 128, or 1024 bytes. At the upper bound of 2^24 vertices the buffer takes 2^27 bytes.
        const size_t count = NextPowerOfTwo(size_t(vertexCount));
        std::vector<uint8_t> bytes(count * 8);
        static const uint8_t kRedBlue[8] = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00};
        static const uint8_t kBlackWhite[8] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
        const uint8_t* pattern = kind == 1 ? kRedBlue : kBlackWhite;
        for (size_t v = 0; v < count; ++v)
            std::memcpy(bytes.data() + v * 8, pattern, 8);
        UpdateVertexBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelInternal, bytes.size(), bytes.data(), 0);
    }
    return buffer;
}

// Converts one light to view space and stores it in the builtin vectors for its index. The view
// matrix is read at the time of the call, so it has to be set beforehand. Indices outside 0 to 7
// are ignored.
void GfxDevice::SetupVertexLightParams(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= 8)
        return;
    const Matrix4x4f& view = m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
    // Adding the index works because the eight enumerators of each light parameter are
    // consecutive; the same holds for the other sums below.
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light, data.color);
    // Type 1 keeps a direction in the position field, so it is rotated without translation,
    // negated and given w = 0. Other types hold a point, which takes the full transform and w = 1.
    if (data.type == 1)
    {
        const Vector3f d = view.MultiplyVector3(data.position.xyz());
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(-d.x, -d.y, -d.z, 0.0f));
    }
    else
    {
        const Vector3f p = view.MultiplyPoint3(data.position.xyz());
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(p, 1.0f));
    }
    const float rangeSq = data.range * data.range;
    if (data.spotAngle > 0.0f)
    {
        const Vector3f s = view.MultiplyVector3(data.spotDirection.xyz());
        m_BuiltinParamValues.SetVectorParam(kShaderVecSpotDirection0 + light, Vector4f(-s.x, -s.y, -s.z, 0.0f));
        // The cone becomes the cosine of half its angle and a scale from the cosines of a quarter
        // and a half. For 60 degrees that is cos 30 = 0.866 and cos 15 = 0.966, so k is about 10.
        // For tiny angles both cosines can round to the same float, and k falls back to 1 to avoid
        // dividing by zero.
        const float a = data.spotAngle / 360.0f * 2.0f * 3.14159265358979323846f;
        const float c2 = std::cos(a / 2.0f);
        const float c4 = std::cos(a / 4.0f);
        const float diff = c4 - c2;
        const float k = diff == 0.0f ? 1.0f : 1.0f / diff;
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightAtten0 + light, Vector4f(c2, k, data.quadAtten, rangeSq));
    }
    else
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecSpotDirection0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        // A light without a cone gets -1 as its limiting cosine, below which no cosine can fall.
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightAtten0 + light, Vector4f(-1.0f, 1.0f, data.quadAtten, rangeSq));
    }
}

// Each bit asks for one kind of resource, and a reloader that is not set is skipped. Flags of 5
// reload the textures and then release the render textures.
void GfxDevice::CommonReloadResources(uint32_t flags)
{
    if ((flags & 4) != 0 && gReloaders.reloadAllTextures != nullptr)
        gReloaders.reloadAllTextures();
    if ((flags & 2) != 0 && gReloaders.reloadAllShaders != nullptr)
        gReloaders.reloadAllShaders();
    if ((flags & 1) != 0 && gReloaders.releaseAllRenderTextures != nullptr)
        gReloaders.releaseAllRenderTextures();
}

// Created at the first request and kept until DeleteDynamicVBO. References obtained before that
// call must not be used after it.
DynamicVBO& GfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

void GfxDevice::DeleteDynamicVBO()
{
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
}

void GfxDevice::ScheduleGeometryJobsInternal(GeometryJobFunc function, const GeometryJobInstruction* instructions,
                                             uint32_t count)
{
    m_GeometryJobs->ScheduleGeometryJobs(*this, function, instructions, count, false);
}

// Waits for one job and unmaps its buffer. The ID is retired first, so syncing it again returns
// early. The masked bits are the slot that ScheduleGeometryJobs used for the same ID.
void GfxDevice::SyncGeometryJob(UniqueSmallID id)
{
    if (id == 0 || !m_GeometryJobIDGenerator.Exists(id))
        return;
    m_GeometryJobIDGenerator.DestroyID(id);
    m_GeometryJobs->SyncGeometryJob(*this, id & UniqueIDGenerator::kIndexMask);
}

void GfxDevice::EndGeometryJobFrame()
{
    if (m_GeometryJobs != nullptr)
        m_GeometryJobs->EndGeometryJobFrame(*this);
}

void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemVertexData);
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (data != nullptr)
        data->Release(kMemTexture);
}

bool GfxDevice::IsRenderTargetConfigValid(int width, int height, int, int)
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID()
{
    // fetch_add returns the old value, hence the + 1: the first texture gets 11. The atomic step
    // keeps two threads from drawing the same number.
    return gTextureIDGenerator.fetch_add(1, std::memory_order_acq_rel) + 1;
}

ComputeBufferID GfxDevice::CreateComputeBufferID()
{
    return gComputeBufferIDGenerator.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    // Only 32 bits of the native handle are kept, so it must be a name that fits them.
    TextureIdMap::UpdateTexture(texture, uint32_t(nativeTexture));
}

void GfxDevice::UnregisterNativeTexture(TextureID texture)
{
    TextureIdMap::RemoveTexture(texture);
}

intptr_t GfxDevice::GetNativeTextureID(TextureID texture)
{
    return intptr_t(TextureIdMap::QueryNativeTexture(texture));
}

void GfxDevice::InsertCustomMarker(int marker)
{
    if (gPluginRenderMarker != nullptr)
        gPluginRenderMarker(marker);
}

// Draws a solid centred on the point. Shape 0 is a cube reaching size along each axis, sent as 24
// quad vertices. Shape 1 is a dodecahedron of 12 faces with 3 triangles each, 108 vertices in all.
// Other values only log an error.
void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape)
{
    DrawImmediate& im = *m_Immediate;
    if (shape == 0)
    {
        static const float kCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        im.Begin(kPrimitiveQuads, nullptr);
        im.Normal(0, 0, 0);
        for (const auto& face : kFaces)
            for (int corner : face)
                im.Vertex(x + kCorners[corner][0] * size, y + kCorners[corner][1] * size,
                          z + kCorners[corner][2] * size);
        im.End();
        return;
    }
    if (shape == 1)
    {
        // The upper pentagon and ring; the other ten corners are these negated.
        static const float kUpper[10][3] = {
            {0.607f, 0.0f, 0.795f},     {0.188f, 0.577f, 0.795f},  {-0.491f, 0.357f, 0.795f},
            {-0.491f, -0.357f, 0.795f}, {0.188f, -0.577f, 0.795f}, {0.982f, 0.0f, 0.188f},
            {0.304f, 0.934f, 0.188f},   {-0.795f, 0.577f, 0.188f}, {-0.795f, -0.577f, 0.188f},
            {0.304f, -0.934f, 0.188f}};
        float corners[20][3];
        for (int i = 0; i < 10; ++i)
            for (int k = 0; k < 3; ++k)
            {
                corners[i][k] = kUpper[i][k];
                // Corner i + 10 is the point opposite corner i.
                corners[i + 10][k] = -kUpper[i][k];
            }
        // Computed on the first call only. That is valid because corners holds the same unscaled
        // values every time; position and size are applied later.
        static const auto kFaces = DodecahedronFaces(corners);
        const float r = size * 1.258408f;
        im.Begin(kPrimitiveTriangles, nullptr);
        im.Normal(0, 0, 0);
        for (const auto& face : kFaces.corner)
            for (int t = 0; t < 3; ++t)
            {
                // Splits the pentagon into a fan from its first corner: 0 1 2, 0 2 3 and 0 3 4.
                // This relies on the corners being in order around the face.
                const int tri[3] = {face[0], face[t + 1], face[t + 2]};
                for (int c : tri)
                    im.Vertex(x + corners[c][0] * r, y + corners[c][1] * r, z + corners[c][2] * r);
            }
        im.End();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    m_Immediate->Vertex(x, y, z);
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_Immediate->Normal(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate->Color(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float s, float t, float r)
{
    m_Immediate->TexCoordAll(s, t, r);
}

void GfxDevice::ImmediateTexCoord(int unit, float s, float t, float r)
{
    m_Immediate->TexCoord(unit, s, t, r);
}

void GfxDevice::ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels)
{
    m_Immediate->Begin(type, channels);
}

void GfxDevice::ImmediateEnd()
{
    m_Immediate->End();
}

// There is a single saved copy, so a second save replaces the first and pairs do not nest.
void GfxDevice::SaveDrawStats()
{
    m_SavedStats.CopyAllDrawStats(m_Stats);
    m_SavedStats.CopyClientStats(m_Stats);
}

void GfxDevice::RestoreDrawStats()
{
    m_Stats.CopyAllDrawStats(m_SavedStats);
    m_Stats.CopyClientStats(m_SavedStats);
}

// Adapts an OpenGL-style projection to a device whose clip depth runs from 0 to w. With OpenGL
// clip space the matrix stays untouched, and invertY has no effect either.
void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& m, bool usesOpenGLClipSpace, bool invertY) const
{
    if (usesOpenGLClipSpace)
        return;
    if (invertY)
        for (int c = 0; c < 4; ++c)
            m.Get(1, c) = -m.Get(1, c);
    // Depth becomes 0.5 * z + 0.5 * w, so z = -w maps to 0 and z = w stays at w.
    for (int c = 0; c < 4; ++c)
        m.Get(2, c) = 0.5f * m.Get(2, c) + 0.5f * m.Get(3, c);
}

void GfxDevice::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    delete buffer;
}

void GfxThreadableDevice::SetShadersMainThread(const void*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

// --- Registry ---

GfxDevice& GetGfxDevice()
{
    // Needs a current device. Callers that may run without one test IsGfxDevice or take the
    // pointer from GetUncheckedGfxDevice.
    return *gDevice;
}

GfxDevice* GetUncheckedGfxDevice()
{
    return gDevice;
}

bool IsGfxDevice()
{
    return gDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    gDevice = device;
}

GfxDevice& GetRealGfxDevice()
{
    // Without a separate real device the current one stands in, so at least one of the two must be
    // set.
    return gRealDevice != nullptr ? *gRealDevice : *gDevice;
}

GfxDevice* GetUncheckedRealGfxDevice()
{
    return gRealDevice != nullptr ? gRealDevice : gDevice;
}

// The calling thread also becomes the owner; SetRealGfxDeviceThreadOwnership moves that ownership
// to another thread later, when called from it.
void SetRealGfxDevice(GfxDevice* device)
{
    gRealDevice = device;
    gRealDeviceOwner = Thread::GetCurrentThreadID();
}

void SetRealGfxDeviceThreadOwnership()
{
    gRealDeviceOwner = Thread::GetCurrentThreadID();
}

bool IsRealGfxDeviceThreadOwner()
{
    // With no real device the answer is false on every thread.
    return gRealDevice != nullptr && gRealDeviceOwner == Thread::GetCurrentThreadID();
}

void DestroyRealGfxDevice()
{
    if (gRealDevice == nullptr)
        return;
    // Modules drop what they made on the device while it can still free it.
    RunResourcesCallbacks(GfxDevice::CleanupGfxDeviceResourcesCallbacks);
    // Cleared only if it is the same object, since it would dangle after the delete. A different
    // current device stays set.
    if (gDevice == gRealDevice)
        gDevice = nullptr;
    delete gRealDevice;
    gRealDevice = nullptr;
}

void SetGfxThreadingMode(GfxThreadingMode mode)
{
    gThreadingMode = mode;
}

GfxThreadingMode GetGfxThreadingMode()
{
    return gThreadingMode;
}

void SetSelectedRenderingInterfaceSource(SelectedRenderingInterfaceSource source)
{
    gInterfaceSource = source;
}

void RegisterGfxDeviceCreator(GfxDeviceRenderer renderer, GfxDeviceCreator creator)
{
    // Takes the first entry that is free or already has this renderer, so registering a renderer
    // again replaces its creator. Once four different renderers are stored, a further one is
    // ignored.
    for (CreatorEntry& entry : gCreators)
        if (entry.creator == nullptr || entry.renderer == renderer)
        {
            entry.renderer = renderer;
            entry.creator = creator;
            return;
        }
}

void SetPluginRenderMarkerFunction(PluginRenderMarkerFunction function)
{
    gPluginRenderMarker = function;
}

void SetGfxResourceReloaders(const GfxResourceReloaders& reloaders)
{
    gReloaders = reloaders;
}

GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer renderer, bool)
{
    // Only these three can be created. The result is also null when no creator was registered for
    // the one requested.
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererMetal)
        return nullptr;
    for (const CreatorEntry& entry : gCreators)
        if (entry.creator != nullptr && entry.renderer == renderer)
            return entry.creator();
    return nullptr;
}

bool InstallGfxDevice(GfxDevice* device)
{
    if (device == nullptr)
        return false;
    // Both pointers are set before the callbacks run, because those may reach the device through
    // the global getters. A device installed earlier is not deleted here.
    SetRealGfxDevice(device);
    SetGfxDevice(device);
    gGraphicsCaps.SharedCapsPostInitialize();
    // A new device has none of the modules' resources: they rebuild them.
    RunResourcesCallbacks(GfxDevice::InitializeGfxDeviceResourcesCallbacks);
    return true;
}

bool InitializeGfxDevice()
{
    // Without an interface source the code is 0, which leads to a null device and a false result.
    const int code = gInterfaceSource != nullptr ? gInterfaceSource() : 0;
    const GfxDeviceRenderer renderer = GfxDeviceRendererForInterfaceCode(code);
    GfxDevice* device = CreateRealGfxDevice(renderer, false);
    return InstallGfxDevice(device);
}
