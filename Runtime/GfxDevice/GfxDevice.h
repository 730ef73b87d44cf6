// The one interface through which the engine draws. The base class keeps
// what every back end shares (built-in values, statistics, the immediate
// drawer, the dynamic buffer, default and custom buffers, geometry jobs,
// identifiers); back ends override the operations they support, and callers
// test the base defaults (null, 0, nothing done).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

class ChannelAssigns;
class DrawImmediate;
class DynamicVBO;
class GpuProgram;
class GpuProgramParameters;
class IndexBuffer;
class ThreadSharedObject;
class VertexBuffer;
class VertexDeclaration;
struct CreateGpuProgramOutput;
struct GeometryJobInstruction;
struct GeometryJobTasks;
struct VertexBufferData;
struct VertexChannelsInfo;
struct ImageReference;
struct SpriteVertex;
struct BillboardBatch;
class MaterialPropertyBlock;
class RenderTexture;
class SubProgram;
struct TextureCombinersHandle
{
    void* object = nullptr;
};
struct TextureCombinerBinding;

using GeometryJobFunc = void (*)(void* data);

// A skinned mesh's bone palette as a back end keeps it for GPU skinning.
class GPUSkinPoseBuffer
{
public:
    virtual ~GPUSkinPoseBuffer() = default;
    virtual int GetBoneCount() const = 0;
};

// Flags of DynamicBatchMesh.
enum GfxTransformVerticesFlags : uint32_t
{
    kGfxTransformVerticesNone = 0,
    kGfxTransformVerticesInverseTranspose = 16
};

class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    virtual void InvalidateState();
    virtual void BeforePluginRender() { InvalidateState(); }
    virtual void AfterPluginRender() { InvalidateState(); }
    virtual void SetMaxBufferedFrames(int frames) { m_MaxBufferedFrames = frames; }

    // Bit 0 colour, bit 1 depth, bit 2 stencil; ignores the write masks.
    virtual void Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil) = 0;
    // A front that reads none of a frame's screen pixels (a headless run
    // whose frame store is off) has the draws and clears into the screen
    // left out: the state they set, the buffers they use and the statistics
    // are as if drawn, and render textures, which later frames may show,
    // are drawn as always. A software rasteriser spends most of such a
    // run's processor time on those pixels.
    void SetScreenDrawsSkipped(bool skipped) { m_ScreenDrawsSkipped = skipped; }
    bool GetScreenDrawsSkipped() const { return m_ScreenDrawsSkipped; }
    virtual void SetInvertProjectionMatrix(bool enable);
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }

    // Same description, same object; objects live as long as the device.
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual void RecordSetBlendState(const DeviceBlendState* state, float alphaRef);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetStencilRefWhenStencilWasSkipped(int stencilRef) { m_StencilRefWhenSkipped = stencilRef; }
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    bool GetUserBackfaceMode() const { return m_UserBackfaceMode; }
    virtual void SetForceCullMode(CullMode mode) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;

    // Mirrored objects (type bit 2) get flipped front faces.
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;
    // Also resets the world matrix to identity; set the projection first.
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;
    virtual void GetWorldViewMatrix(Matrix4x4f& matrix) const = 0;
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;
    virtual const Matrix4x4f& GetViewMatrix() const = 0;
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;
    virtual void SetLODFade(float fade);
    virtual void SetFFLightmapScaleOffset(const Vector4f& scaleOffset);
    virtual void SetBackfaceMode(bool backface) = 0;

    virtual void SetFFLighting(bool, bool, ColorMaterialMode) {}
    virtual void RecordSetFFMaterial(const GfxMaterialParams& params);
    virtual void SetFFMaterial(const GfxMaterialParams&) {}
    virtual void RecordSetFFColor(const ColorRGBAf& color);
    virtual void SetFFColor(const ColorRGBAf&) {}
    virtual void RecordEnableFFFog(const GfxFogParams& fog);
    virtual void EnableFFFog(const GfxFogParams&) {}
    virtual void DisableFFFog() {}

    virtual void SetViewport(const RectT<int>& rect) = 0;
    virtual RectT<int> GetViewport() const = 0;
    virtual void SetScissorRect(const RectT<int>& rect) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual RectT<int> GetScissorRect() const = 0;

    virtual TextureCombinersHandle CreateTextureCombiners(int count, const TextureCombinerBinding* bindings) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle& combiners) = 0;
    // Both back ends are threadable: a pass prepares its stages' values and
    // calls SetTextureCombinersThreadable, so none overrides this form.
    virtual void SetTextureCombiners(TextureCombinersHandle, const void*) {}
    virtual void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                            TextureDimension dimension, float bias) = 0;
    virtual void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMap, int colorSpace) = 0;
    virtual void SetMaterialProperties(const MaterialPropertyBlock& block) = 0;

    virtual GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output);
    virtual void SetShadersMainThread(const void* passState) = 0;
    virtual bool IsShaderActive(ShaderType type) const = 0;
    // Tells the back end a sub-program goes; its owner (the shader program) deletes it.
    virtual void DestroySubProgram(SubProgram* subProgram) = 0;
    virtual void DestroyGpuProgram(GpuProgram* program);
    virtual void SetConstantBufferInfo(int, int) {}

    // At most 8 vertex lights.
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;

    virtual IndexBuffer* CreateIndexBuffer() { return nullptr; }
    virtual void UpdateIndexBuffer(IndexBuffer*, GfxBufferMode, GfxBufferLabel, size_t, const void*, uint32_t) {}
    // A write pointer or null; EndWriteIndices must follow a non-null one.
    virtual void* BeginWriteIndices(IndexBuffer*, size_t, size_t) { return nullptr; }
    virtual void EndWriteIndices(IndexBuffer*, size_t) {}
    virtual void DeleteIndexBuffer(IndexBuffer*) {}
    virtual VertexBuffer* CreateVertexBuffer() { return nullptr; }
    virtual void UpdateVertexBuffer(VertexBuffer*, GfxBufferMode, GfxBufferLabel, size_t, const void*, uint32_t) {}
    virtual void* BeginWriteVertices(VertexBuffer*, size_t, size_t) { return nullptr; }
    virtual void EndWriteVertices(VertexBuffer*, size_t) {}
    virtual void DeleteVertexBuffer(VertexBuffer*) {}
    virtual VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo&) { return nullptr; }

    // One call may draw several ranges.
    virtual void DrawBuffers(IndexBuffer*, const VertexStreamSource*, int, const DrawBuffersRange*, int,
                             VertexDeclaration*, const ChannelAssigns&)
    {
    }
    virtual void DrawBuffersCustomIndices(const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                                          const VertexStreamSource* streams, int streamCount, uint32_t firstVertex,
                                          uint32_t vertexCount, VertexDeclaration* declaration,
                                          const ChannelAssigns& channels);

    virtual void ScheduleGeometryJobsInternal(GeometryJobFunc function, const GeometryJobInstruction* instructions,
                                              uint32_t count);
    virtual void SyncGeometryJob(UniqueSmallID id);
    virtual void EndGeometryJobFrame();
    UniqueIDGenerator& GetGeometryJobIDGenerator() { return m_GeometryJobIDGenerator; }
    GeometryJobTasks& GetGeometryJobTasks() { return *m_GeometryJobs; }

    virtual void AddStaticBatchStats(uint32_t primitives, uint32_t vertices, uint32_t objects);
    virtual void BeginDynamicBatching(const ChannelAssigns& channels, ShaderChannelMask channelMask, uint32_t stride,
                                      VertexDeclaration* declaration, uint32_t maxVertices, uint32_t maxIndices,
                                      GfxPrimitiveType topology);
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                  uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                  uint32_t transformFlags);
    virtual void EndDynamicBatching(int transformType);
    virtual void DynamicBatchBillboards(const BillboardBatch& billboards);
    virtual void DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices, uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount, const ColorRGBA32& color);
    virtual void AddBatchingStats(uint32_t primitives, uint32_t vertices, uint32_t objects);
    virtual void AddSetPassStat() { m_Stats.AddSetPass(); }

    virtual void ReleaseSharedMeshData(ThreadSharedObject* data);
    virtual void ReleaseSharedTextureData(ThreadSharedObject* data);

    // No GPU skinning in the base: callers skin on the CPU when create gives null.
    virtual GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() { return nullptr; }
    virtual void DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* buffer);
    virtual void UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f*, int) {}
    // Skins vertexCount vertices of the source stream (positions, then
    // normals and tangents as the channel mask says) by the pose with the
    // bone influences (bonesPerVertex of 1, 2 or 4) into the destination;
    // requests may wait until one with lastOfFrame set runs them all.
    virtual void SkinOnGPU(const VertexStreamSource&, VertexBuffer*, GPUSkinPoseBuffer*, VertexBuffer*, int, int,
                           uint32_t, bool)
    {
    }

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                         int depth, TextureDimension dimension, int format,
                                                         uint32_t flags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                         TextureDimension dimension, int depthFormat,
                                                         uint32_t flags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(const GfxRenderTargetSetup& setup) = 0;
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    virtual void IgnoreNextUnresolveOnCurrentRenderTarget() {}
    virtual void IgnoreNextUnresolveOnRS(RenderSurfaceHandle) {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) const = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() const = 0;
    virtual int GetActiveRenderTargetCount() const = 0;
    virtual RenderSurfaceHandle GetBackBufferColorSurface() { return m_BackBufferColor; }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() { return m_BackBufferDepth; }
    virtual void SetBackBufferColorSurface(RenderSurfaceBase* surface) { m_BackBufferColor = surface; }
    virtual void SetBackBufferDepthSurface(RenderSurfaceBase* surface) { m_BackBufferDepth = surface; }
    virtual bool IsRenderTargetConfigValid(int width, int height, int format, int depthFormat);
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) = 0;

    // Identifiers come from any thread and are never reused; the first is 11.
    static TextureID CreateTextureID();
    static void FreeTextureID(TextureID) {}
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture);
    virtual void UnregisterNativeTexture(TextureID texture);

    virtual void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                 int width, int height, int format, int mipCount, uint32_t uploadFlags,
                                 int usageMode, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                        int y, int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   int format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    struct SparseTextureInfo
    {
        int tileWidth = 1;
        int tileHeight = 1;
    };
    virtual SparseTextureInfo CreateSparseTexture(TextureID, int, int, int, int) { return SparseTextureInfo(); }
    virtual void UploadSparseTextureTile(TextureID, int, int, int, const uint8_t*, int, int) {}

    // 0: present at the start of the next frame; 1: right after drawing.
    virtual int GetPresentMode() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    virtual void PresentFrame(const ChannelAssigns*) { PresentFrame(); }
    virtual bool IsValidState() { return true; }
    // False: skip the frame.
    virtual bool HandleInvalidState() { return true; }
    virtual void ResetDynamicResources() {}
    virtual void FinishRendering() = 0;
    virtual uint32_t InsertCPUFence() { return 0; }
    virtual uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(uint32_t) {}
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}

    virtual void ImmediateShape(float x, float y, float z, float size, int shape);
    virtual void ImmediateVertex(float x, float y, float z);
    virtual void ImmediateNormal(float x, float y, float z);
    virtual void ImmediateColor(float r, float g, float b, float a);
    virtual void ImmediateTexCoordAll(float s, float t, float r);
    virtual void ImmediateTexCoord(int unit, float s, float t, float r);
    virtual void ImmediateBegin(GfxPrimitiveType type, const ChannelAssigns* channels);
    virtual void ImmediateEnd();

    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                       int height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void AfterDrawCall() {}
    virtual void SetActiveContext(void*) {}

    virtual void ResetFrameStats() { m_Stats.ResetFrame(); }
    virtual void BeginFrameStats() { m_Stats.BeginFrameStats(); }
    virtual void EndFrameStats() { m_Stats.EndClientFrameStats(); }
    virtual void SaveDrawStats();
    virtual void RestoreDrawStats();
    virtual void SynchronizeStats() {}
    GfxDeviceStats& GetFrameStats() { return m_Stats; }

    virtual void SetGlobalDepthBias(float factor, float units)
    {
        m_GlobalDepthBias = factor;
        m_GlobalSlopeDepthBias = units;
    }
    virtual void SetTextureName(TextureID, const char*) {}
    virtual void SetRenderSurfaceName(RenderSurfaceHandle, const char*) {}
    virtual void SetVertexBufferName(VertexBuffer*, const char*) {}
    virtual void SetIndexBufferName(IndexBuffer*, const char*) {}
    virtual void SetGpuProgramName(GpuProgram*, const char*) {}
    virtual int GetCurrentTargetWidth() const { return 0; }
    virtual int GetCurrentTargetHeight() const { return 0; }
    virtual void SetCurrentTargetSize(int, int) {}
    virtual void SetCurrentWindowSize(int, int) {}
    virtual void CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLClipSpace, bool invertY) const;
    virtual void ReloadResources() = 0;
    virtual int GetDefaultRTFormat() const { return 0; }
    virtual int GetDefaultHDRRTFormat() const { return 2; }
    virtual void* GetNativeGfxDevice() { return nullptr; }
    virtual void* GetNativeTexturePointer(TextureID) { return nullptr; }
    virtual intptr_t GetNativeTextureID(TextureID texture);
    virtual void InsertCustomMarker(int marker);

    // No compute in this build: past the identifiers every operation does
    // nothing (reads leave the caller's memory as it was) and no back end
    // overrides one.
    static ComputeBufferID CreateComputeBufferID();
    static void FreeComputeBufferID(ComputeBufferID) {}
    virtual void SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
    virtual void GetComputeBufferData(ComputeBufferID, void*, size_t) {}
    virtual void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
    virtual void SetRandomWriteTargetTexture(int, TextureID) {}
    virtual void SetRandomWriteTargetBuffer(int, ComputeBufferID) {}
    virtual void ClearRandomWriteTargets() {}
    virtual void* CreateComputeProgram(const uint8_t*, size_t) { return nullptr; }
    virtual void DestroyComputeProgram(void*&) {}
    // A compute shader's constant buffers, one handle per size; no device
    // here runs compute, so every handle is null.
    virtual void CreateComputeConstantBuffers(unsigned count, const uint32_t* sizes, ComputeBufferID* outHandles)
    {
        (void)sizes;
        for (unsigned i = 0; i < count; ++i)
            outHandles[i] = 0;
    }
    virtual void DestroyComputeConstantBuffers(unsigned count, ComputeBufferID* handles)
    {
        for (unsigned i = 0; i < count; ++i)
            handles[i] = 0;
    }
    virtual void CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
    virtual void DestroyComputeBuffer(ComputeBufferID) {}
    virtual void UpdateComputeConstantBuffers(int, const ComputeBufferID*, uint32_t, int, const uint8_t*) {}
    virtual void UpdateComputeResources(int, const TextureID*, int, const ComputeBufferID*) {}
    virtual void SetComputeProgram(void*) {}
    virtual void DispatchComputeProgram(void*, int, int, int) {}
    virtual void DrawNullGeometry(GfxPrimitiveType, int) {}
    virtual void DrawNullGeometryIndirect(GfxPrimitiveType, ComputeBufferID, uint32_t) {}

    virtual void SetStereoTarget(int) {}
    virtual int GetMultiGPUCount() const { return 1; }
    virtual int GetCurrentGPU() const { return 0; }
    virtual int ActivateDisplay(int) { return 0; }
    virtual int SetDisplayTarget(int) { return 0; }

    // Created lazily through the back end; deleting makes the next Get create anew.
    DynamicVBO& GetDynamicVBO();
    void DeleteDynamicVBO();
    // Grows the one custom index buffer to the request's next power of two;
    // null when the back end has no buffers or the size is refused.
    IndexBuffer* AcquireCustomIndexBuffer(size_t bytes);
    // Default streams for shader inputs a mesh lacks: 8 bytes a vertex.
    VertexBuffer* GetDefaultVertexBuffer(GfxDefaultVertexBufferType type, int vertexCount);
    void SetupVertexLightParams(int light, const GfxVertexLight& data);
    // Bit 2 textures, bit 1 shaders, bit 0 render textures, in that order.
    void CommonReloadResources(uint32_t flags);
    static constexpr uint32_t GetMaxStaticBatchIndices() { return 49152; }
    DrawImmediate& GetImmediate() { return *m_Immediate; }

    GfxDeviceRenderer GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLClipSpace; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const BuiltinShaderParamIndices*& GetBuiltinParamIndices(ShaderType stage) { return m_BuiltinParamIndices[stage]; }
    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }
    int GetActiveCubemapFace() const { return m_ActiveCubemapFace; }
    int GetStencilRefWhenStencilWasSkipped() const { return m_StencilRefWhenSkipped; }
    float GetGlobalDepthBias() const { return m_GlobalDepthBias; }
    float GetGlobalSlopeDepthBias() const { return m_GlobalSlopeDepthBias; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    const Vector4f& GetLightmapScaleOffset() const { return m_LightmapScaleOffset; }
    List<ListNode<IndexBuffer>>& GetIndexBufferList() { return m_IndexBufferList; }
    List<ListNode<VertexBuffer>>& GetVertexBufferList() { return m_VertexBufferList; }

protected:
    virtual DynamicVBO* CreateDynamicVBO() = 0;
    // Back ends call these from their buffer create and delete operations.
    void OnCreateIndexBuffer(IndexBuffer* buffer);
    void OnDeleteIndexBuffer(IndexBuffer* buffer);
    void OnCreateVertexBuffer(VertexBuffer* buffer);
    void OnDeleteVertexBuffer(VertexBuffer* buffer);
    // Destroys the immediate drawer and the shared buffers through the back
    // end's delete operations: the back end's destructor calls it.
    void CleanupSharedBuffers();
    void OnCreate();
    void OnDelete();

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_ScreenDrawsSkipped = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    int m_ActiveCubemapFace = -1;
    IndexBuffer* m_CustomIndexBuffer = nullptr;
    VertexBuffer* m_DefaultVertexBuffers[2] = {};
    const BuiltinShaderParamIndices* m_BuiltinParamIndices[kShaderTypeCount] = {};
    BuiltinShaderParamIndices m_DefaultBuiltinParamIndices;
    float m_GlobalDepthBias = 0.0f;
    float m_GlobalSlopeDepthBias = 0.0f;
    int m_StencilRefWhenSkipped = 0;
    bool m_InvertProjectionMatrix = false;
    bool m_UserBackfaceMode = false;
    CullMode m_ForceCullMode = kCullUnknown;
    GfxDeviceRenderer m_Renderer = kGfxRendererNull;
    bool m_UsesOpenGLClipSpace = false;
    bool m_UsesHalfTexelOffset = false;
    int m_MaxBufferedFrames = 1;
    RenderSurfaceBase* m_BackBufferColor = nullptr;
    RenderSurfaceBase* m_BackBufferDepth = nullptr;
    DrawImmediate* m_Immediate = nullptr;
    GeometryJobTasks* m_GeometryJobs = nullptr;
    UniqueIDGenerator m_GeometryJobIDGenerator {kMemGfxDevice};
    DynamicVBO* m_DynamicVBO = nullptr;
    List<ListNode<IndexBuffer>> m_IndexBufferList;
    List<ListNode<VertexBuffer>> m_VertexBufferList;
    Vector4f m_LightmapScaleOffset;

public:
    // Modules register here to rebuild and drop their device resources; the
    // first empty entry takes the function. Installing a device runs the
    // initialising ones, destroying the real device the clean-up ones first.
    using ResourcesCallback = void (*)();
    static constexpr int kResourcesCallbackCount = 22;
    static ResourcesCallback InitializeGfxDeviceResourcesCallbacks[kResourcesCallbackCount];
    static ResourcesCallback CleanupGfxDeviceResourcesCallbacks[kResourcesCallbackCount];
    static bool RegisterResourcesCallbacks(ResourcesCallback initialize, ResourcesCallback cleanup);
};

// Both back ends of this build are threadable devices: shader passes hand
// each stage's program, parameters and prepared values over at once.
class GfxThreadableDevice : public GfxDevice
{
public:
    virtual void OnDeviceCreated(bool) {}
    virtual bool IsCombineModeSupported(unsigned combiner) = 0;
    virtual void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const void* properties) = 0;
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParameters* const params[kShaderTypeCount],
                                      const uint8_t* const values[kShaderTypeCount]) = 0;
    void SetShadersMainThread(const void* passState) override;
};

// Sets the device's wireframe mode for a scope and puts the previous one back.
class SetAndRestoreWireframeMode
{
public:
    SetAndRestoreWireframeMode(GfxDevice& device, bool wireframe) : m_Device(device), m_Previous(device.GetWireframe())
    {
        m_Device.SetWireframe(wireframe);
    }
    ~SetAndRestoreWireframeMode() { m_Device.SetWireframe(m_Previous); }
    SetAndRestoreWireframeMode(const SetAndRestoreWireframeMode&) = delete;
    SetAndRestoreWireframeMode& operator=(const SetAndRestoreWireframeMode&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Previous;
};

// --- Registry (main thread) ---

GfxDevice& GetGfxDevice();
GfxDevice* GetUncheckedGfxDevice();
bool IsGfxDevice();
void SetGfxDevice(GfxDevice* device);
GfxDevice& GetRealGfxDevice();
GfxDevice* GetUncheckedRealGfxDevice();
void SetRealGfxDevice(GfxDevice* device);
void SetRealGfxDeviceThreadOwnership();
bool IsRealGfxDeviceThreadOwner();
void DestroyRealGfxDevice();
void SetGfxThreadingMode(GfxThreadingMode mode);
GfxThreadingMode GetGfxThreadingMode();

// --- Set-up ---

// Maps the shell's selected interface to a renderer, creates that back end,
// installs it and completes the capabilities; false when no device exists.
bool InitializeGfxDevice();
// The back end registered for the renderer, or null.
GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer renderer, bool forceRef);
// Installs an already created device as InitializeGfxDevice would.
bool InstallGfxDevice(GfxDevice* device);

// --- Services installed from above ---

// The shell's selected interface code (its LudraGetSelectedGLESVersion).
using SelectedRenderingInterfaceSource = int (*)();
void SetSelectedRenderingInterfaceSource(SelectedRenderingInterfaceSource source);
// A back end registers the creator of its renderer.
using GfxDeviceCreator = GfxDevice* (*)();
void RegisterGfxDeviceCreator(GfxDeviceRenderer renderer, GfxDeviceCreator creator);
// The player's render-plug-in marker, reached by InsertCustomMarker.
using PluginRenderMarkerFunction = void (*)(int marker);
void SetPluginRenderMarkerFunction(PluginRenderMarkerFunction function);
// What CommonReloadResources reloads, installed by the texture and shader code.
struct GfxResourceReloaders
{
    void (*reloadAllTextures)() = nullptr;
    void (*reloadAllShaders)() = nullptr;
    void (*releaseAllRenderTextures)() = nullptr;
};
void SetGfxResourceReloaders(const GfxResourceReloaders& reloaders);
