// A complete back end that draws nothing and keeps a log of every call:
// buffers live in CPU memory, textures keep their uploaded bytes, draws keep
// their ranges and the indices they read, and present goes through the
// shell's present callback. Tests of the drawing subsystems read the log.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"

struct RecordedCall
{
    std::string name;
    std::string detail;
};

struct RecordedDraw
{
    IndexBuffer* indexBuffer = nullptr;
    std::vector<VertexStreamSource> streams;
    std::vector<DrawBuffersRange> ranges;
    VertexDeclaration* declaration = nullptr;
    ChannelAssigns channels;
    // The 16-bit indices each range read, range after range (none for plain draws).
    std::vector<uint16_t> indices;
    Matrix4x4f world;
    // The state the draw was made in: the texture bound on each of the
    // first units (0 for none), the textures of the property block handed
    // over for this draw in the block's order, the viewport and scissor.
    static constexpr int kKeptTextures = 8;
    TextureID textures[kKeptTextures] = {};
    TextureID blockTextures[kKeptTextures] = {};
    int blockTextureCount = 0;
    RectT<int> viewport {0, 0, 0, 0};
    RectT<int> scissor {0, 0, 0, 0};
    bool scissorEnabled = false;
};

struct RecordedTexture
{
    TextureDimension dimension = kTexDimNone;
    int width = 0;
    int height = 0;
    int depth = 1;
    int format = 0;
    int mipCount = 0;
    std::vector<uint8_t> bytes;
};

// Tests may derive from it to answer a call in their own way (a back-buffer
// read that returns pictures, say).
class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    explicit RecordingGfxDevice(GfxDeviceRenderer renderer = kGfxRendererNull);
    ~RecordingGfxDevice() override;

    // The shell's present callback with the surface it presents.
    using PresentCallback = void (*)(void* surface);
    void SetPresentCallback(PresentCallback callback, void* surface)
    {
        m_PresentCallback = callback;
        m_PresentSurface = surface;
    }

    const std::vector<RecordedCall>& GetCalls() const { return m_Calls; }
    const std::vector<RecordedDraw>& GetDraws() const { return m_Draws; }
    size_t CountCalls(const char* name) const;
    void ClearLog();
    // Whether every call is logged by name (draws are kept unless draw keeping is off).
    void SetCallLogging(bool enabled) { m_LogCalls = enabled; }
    // Off: draws keep their ranges and state but not the indices they read
    // (readers of whole frames that need no indices pay less per draw).
    void SetIndexKeeping(bool enabled) { m_KeepIndices = enabled; }
    // Off: a draw is only counted, so the device costs nothing per draw
    // (benchmarks of the loops that issue draws measure the loop alone).
    void SetDrawKeeping(bool enabled) { m_KeepDraws = enabled; }
    // Draws since the last ClearLog, kept or not.
    size_t GetDrawCount() const { return m_DrawCount; }
    const RecordedTexture* FindTexture(TextureID texture) const;
    // The name a texture was given (SetTextureName), "" when none; naming
    // adds no line to the call log.
    const char* GetTextureName(TextureID texture) const;
    void SetTextureName(TextureID texture, const char* name) override;
    // The bytes a buffer holds, for tests.
    static const std::vector<uint8_t>& GetBufferBytes(const IndexBuffer* buffer);
    static const std::vector<uint8_t>& GetBufferBytes(const VertexBuffer* buffer);
    int GetPresentedFrames() const { return m_PresentedFrames; }
    // The next `count` chunk requests of the dynamic buffer are refused, each
    // logged as "DynamicChunkRefused" (drawers' handling of a full buffer).
    void SetDynamicChunkRefusals(int count) { m_ChunkRefusals = count; }
    // Consumes one refusal; true when this request is to be refused.
    bool TakeDynamicChunkRefusal();
    size_t GetLiveBufferCount() const { return m_LiveBuffers; }

    void InvalidateState() override;
    void CreateComputeConstantBuffers(unsigned count, const uint32_t* sizes, ComputeBufferID* outHandles) override;
    void DestroyComputeConstantBuffers(unsigned count, ComputeBufferID* handles) override;
    void Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(CullMode mode) override;
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetBackfaceMode(bool backface) override;
    bool GetBackfaceMode() const { return m_Backface; }
    int GetCurrentTargetWidth() const override { return m_TargetWidth; }
    int GetCurrentTargetHeight() const override { return m_TargetHeight; }
    void SetCurrentTargetSize(int width, int height) override
    {
        m_TargetWidth = width;
        m_TargetHeight = height;
    }
    void SetViewport(const RectT<int>& rect) override;
    RectT<int> GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
    RectT<int> GetScissorRect() const override { return m_Scissor; }
    TextureCombinersHandle CreateTextureCombiners(int count, const TextureCombinerBinding* bindings) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMap, int colorSpace) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) override;
    bool IsShaderActive(ShaderType type) const override;
    void DestroySubProgram(SubProgram* subProgram) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;

    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size,
                           const void* data, uint32_t flags) override;
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t size) override;
    void EndWriteIndices(IndexBuffer* buffer, size_t written) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size,
                            const void* data, uint32_t flags) override;
    void* BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndWriteVertices(VertexBuffer* buffer, size_t written) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& layout) override;
    void DrawBuffers(IndexBuffer* indices, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const ChannelAssigns& channels) override;

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                 TextureDimension dimension, int format, uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 TextureDimension dimension, int depthFormat, uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(const GfxRenderTargetSetup& setup) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }
    int GetActiveRenderTargetCount() const override { return m_ActiveColorCount; }
    void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags) override;

    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize, int width,
                         int height, int format, int mipCount, uint32_t uploadFlags, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;

    int GetPresentMode() override { return 1; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void ReloadResources() override;
    // Fences count up from 1; a wait is logged with the fence it waits for.
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override { return m_LastFence + 1; }
    void WaitOnCPUFence(uint32_t fence) override;

    bool IsCombineModeSupported(unsigned combiner) override;
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const void* properties) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;

protected:
    DynamicVBO* CreateDynamicVBO() override;

private:
    void Log(const char* name, const char* detail = "");
    void LogFormat(const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A recording buffer made or freed through the device's hook, counted and
    // logged under name.
    template <class Buffer>
    Buffer* CreateBuffer(void (GfxDevice::*onCreate)(Buffer*), const char* name);
    template <class Buffer>
    void DeleteBuffer(Buffer* buffer, void (GfxDevice::*onDelete)(Buffer*), const char* name);

    std::vector<RecordedCall> m_Calls;
    std::vector<RecordedDraw> m_Draws;
    // Cleared draws whose lists keep their room for the next frame's draws:
    // a steady frame records its draws without taking memory.
    std::vector<RecordedDraw> m_SpareDraws;
    bool m_LogCalls = true;
    bool m_KeepIndices = true;
    bool m_KeepDraws = true;
    size_t m_DrawCount = 0;
    PresentCallback m_PresentCallback = nullptr;
    void* m_PresentSurface = nullptr;
    int m_PresentedFrames = 0;
    size_t m_LiveBuffers = 0;
    uint32_t m_LastFence = 0;
    int m_ChunkRefusals = 0;

    std::map<std::string, std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::map<std::string, std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::map<std::string, std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::map<std::string, std::unique_ptr<DeviceRasterState>> m_RasterStates;
    std::map<TextureID, RecordedTexture> m_Textures;
    std::map<TextureID, std::string> m_TextureNames;
    TextureID m_BoundTextures[RecordedDraw::kKeptTextures] = {};
    TextureID m_PendingBlockTextures[RecordedDraw::kKeptTextures] = {};
    int m_PendingBlockTextureCount = 0;
    std::vector<std::unique_ptr<RenderSurfaceBase>> m_Surfaces;
    VertexDeclarationWithLayoutCache m_Declarations;

    Matrix4x4f m_World = Matrix4x4f::identity;
    Matrix4x4f m_View = Matrix4x4f::identity;
    Matrix4x4f m_Projection = Matrix4x4f::identity;
    RectT<int> m_Viewport {0, 0, 0, 0};
    RectT<int> m_Scissor {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_Backface = false;
    int m_TargetWidth = 0;
    int m_TargetHeight = 0;
    RenderSurfaceHandle m_ActiveColor[8] = {};
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    int m_ActiveColorCount = 1;
    GpuProgram* m_ActivePrograms[kShaderTypeCount] = {};
};

// Creates and installs a recording device as the process's device, as the
// headless front does when asked for it.
RecordingGfxDevice* InstallRecordingGfxDevice(GfxDeviceRenderer renderer = kGfxRendererNull);
