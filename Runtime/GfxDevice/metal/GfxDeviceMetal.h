// The Metal back end of the device interface: turns the engine's draws into
// render-command-encoder calls. It owns what Metal needs and the engine's
// state model lacks: pipeline states keyed by everything a pipeline bakes
// in, depth-stencil states, and the engine's own state records. Buffers and
// the constant ring, passes, programs, textures and the fixed-function
// emulation each have their own file.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "Platform/Native/Metal/Metal.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/ffp/FFPState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/metal/BuffersMetal.h"
#include "Runtime/GfxDevice/metal/TexturesMetal.h"

// A forward declaration is enough here because the header only passes pointers to this type.
class GpuProgramMetal;

// The setters mostly leave records and dirty flags behind, and a draw brings them together into a
// pipeline, a depth-stencil object, bindings and constants. A setter that changes something a draw
// depends on therefore has to mark the matching flag, or the next draw reuses what the previous
// one resolved.
class GfxDeviceMetal final : public GfxThreadableDevice
{
public:
    // Compared and ordered as raw bytes; every byte is written.
    struct PipeKey
    {
        // The four objects are identified by address, not by content, which keeps the comparison
        // cheap. An address only names an object while that object lives, so a cache entry must
        // not be matched after the program or record it was built from is gone.
        const void* vertexProgram;
        const void* fragmentProgram;
        const void* vertexDeclaration;
        // Blending is baked into a Metal pipeline, so it belongs in the key. Cull mode, fill mode
        // and depth bias are set on the encoder instead, which is why no raster record appears
        // here. The alpha reference given to SetBlendState is absent too, so changing only that
        // value asks for no new pipeline.
        const void* blendState;
        uint8_t channels[36];
        // Metal bakes the vertex layout, strides included, into the pipeline, so the same mesh
        // format with another stride is another key. There is one byte for each of the four
        // streams, which limits a stride to 255.
        uint8_t strides[4];
        // A pipeline only works with attachments of the formats and sample count it was made for.
        // The same draw into a target of another format thus needs its own pipeline. Eight entries
        // match Metal's limit on color attachments.
        uint32_t colorFormats[8];
        uint32_t depthFormat;
        uint32_t stencilFormat;
        uint32_t sampleCount;
        // These four single bytes complete the layout without padding. With 8-byte pointers the
        // sizes are 32 + 36 + 4 + 32 + 12 + 4 = 120, a multiple of 8. A field added or resized can
        // open a gap, and BytesLess would then compare bytes that no member writes.
        uint8_t depthWrite;
        uint8_t hasStencil;
        uint8_t fixedFunctionInputs;
        uint8_t needsDefaultAttributes;
    };
    // The stencil reference is deliberately not a member: Metal takes it on the encoder, apart
    // from the depth-stencil object. Going from reference 1 to 2 with the same two records
    // therefore still finds the same object.
    struct DepthStencilKey
    {
        const void* depthState;
        const void* stencilState;
        // Being part of the key, this gives the same pair of records two separate Metal objects,
        // one for each value.
        uint8_t invertProjection;
        // Named so that these bytes can be written like the others, since the comparison reads
        // them as well.
        uint8_t pad[3];
    };
    struct TextureStage
    {
        Vector4f color;
        Vector4f tilingOffset;
        uint32_t colorCombiner = 0;
        uint32_t alphaCombiner = 0;
        uint8_t dimension = 0;
        uint8_t lightmapTransform = 0;
    };

    explicit GfxDeviceMetal(mtl::Ref<mtl::Device> device);
    ~GfxDeviceMetal() override;

    void InvalidateState() override;
    // Metal has no clear command inside a render encoder. Attachments are cleared by a load action
    // when a pass begins, and a clear in the middle of a pass has to be drawn as geometry.
    void Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // The blend record selects the pipeline, while alphaRef is a separate value that is no part of
    // PipeKey.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    // In Metal the sRGB conversion on write follows from the attachment's pixel format, so there
    // is no switch to set. The request is ignored and the getter answers false.
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(CullMode mode) override;
    // Fill mode is encoder state in Metal, so switching it needs a raster update but no other
    // pipeline.
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetGlobalDepthBias(float factor, float units) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // Const although the product may be out of date: the cached matrix and its dirty bits are
    // mutable so that it can be recomputed on request.
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_DeviceProjection; }
    void SetBackfaceMode(bool backface) override;

    void SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode mode) override;
    void SetFFMaterial(const GfxMaterialParams& params) override;
    void SetFFColor(const ColorRGBAf& color) override;
    void EnableFFFog(const GfxFogParams& fog) override;
    void DisableFFFog() override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;

    void SetViewport(const RectT<int>& rect) override;
    RectT<int> GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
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
    // Nothing is released here; the argument is not even looked at.
    void DestroySubProgram(SubProgram*) override {}
    void DestroyGpuProgram(GpuProgram* program) override;
    void SetConstantBufferInfo(int, int) override {}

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
    // The vertex declaration, streams and channels arrive with the draw itself, while programs,
    // blend state and targets were set earlier. A pipeline can therefore only be chosen here, once
    // both halves are known.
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
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
    void SetSurfaceFlags(RenderSurfaceHandle, uint32_t, uint32_t) override {}
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;

    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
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
    void* GetNativeTexturePointer(TextureID texture) override;

    int GetPresentMode() override { return 1; }
    void BeginFrame() override;
    // Only drops the inherited flag. It neither commits the command buffer nor waits for the GPU,
    // so the frame's resources may still be in use afterwards.
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    // Does not wait for the GPU. Completion is reported through FrameFinishedRendering.
    void FinishRendering() override {}
    void ReloadResources() override {}
    int ActivateDisplay(int) override { return 0; }
    int SetDisplayTarget(int) override { return 0; }
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    // Hands out the pointer that m_Device holds; no reference passes to the caller.
    void* GetNativeGfxDevice() override { return m_Device.get(); }

    bool IsCombineModeSupported(unsigned) override { return true; }
    // Texture coordinates always come from the mesh: no stage generates them.
    bool IsPositionRequiredForTexGen() const { return false; }
    bool IsPositionRequiredForTexGen(int) const { return false; }
    bool IsNormalRequiredForTexGen() const { return false; }
    bool IsNormalRequiredForTexGen(int) const { return false; }
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const void* properties) override;
    // The three arrays run in parallel, indexed by shader type: the parameters and values at an
    // index belong to the program at that index.
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;

    // The shell's frame bracket: the frame's number at its start (the ring
    // advances to it) and at its GPU completion (the safe frame; any thread).
    void StartFrameRendering(int frame);
    // Touches nothing but the ring, because it can run beside the render thread; using other
    // members here would be a data race. If frame 8 is being recorded when frame 6 completes, the
    // safe frame becomes 6, and what frame 7 wrote must still be left alone.
    void FrameFinishedRendering(int frame) { m_ConstantBuffers.SetSafeFrame(frame); }

    ConstantBuffersMetal& GetConstantBuffers() { return m_ConstantBuffers; }
    TexturesMetal& GetTextures() { return m_Textures; }
    size_t PipelineCacheSize() const { return m_PipelineCache.size(); }
    size_t DepthStencilCacheSize() const { return m_DepthStencilCache.size(); }
    // Generated programs live for the process: counted after the device too.
    static int FixedFunctionProgramCount();
    int GetFrameIndex() const { return m_FrameIndex; }
    mtl::Buffer* GetDefaultAttributeBuffer() const { return m_DefaultAttributeBuffer.get(); }
    // The fixed-function record the current settings give for a draw with these channels.
    void FillFFPState(ffp::State& state, const ChannelAssigns& channels) const;
    int GetTextureStageCount() const { return m_TextureStageCount; }

protected:
    DynamicVBO* CreateDynamicVBO() override;

private:
    // Orders keys by memory content, which is no meaningful order but a consistent one, and that
    // is all std::map needs. It also serves the engine's state structs, so one comparison covers
    // every map here.
    struct BytesLess
    {
        template <class T>
        bool operator()(const T& a, const T& b) const
        {
            // All sizeof(T) bytes count, padding included. Two keys with equal members but
            // different padding are different entries, so a key has to be cleared as a whole
            // before its members are filled in. Floats compare by bits as well: 0.0 and -0.0 are
            // distinct.
            return std::memcmp(&a, &b, sizeof(T)) < 0;
        }
    };
    // The pipeline for the key: cached, nil when it could not be made (and
    // then never tried again).
    mtl::RenderPipelineState* GetPipeline(const PipeKey& key);
    // Metal's depth-stencil objects cannot be changed once made, so each combination gets its own
    // object, kept in m_DepthStencilCache for reuse.
    mtl::DepthStencilState* GetDepthStencil(const DepthStencilKey& key);
    // Const, so it writes only to the key passed in. Comparing that key with m_LastKey stays
    // possible afterwards.
    void BuildPipeKey(PipeKey& key, VertexDeclaration* declaration, const ChannelAssigns& channels,
                      const VertexStreamSource* streams, int streamCount) const;
    void WriteInstanceMatrices();
    void RecomputeWorldView() const;
    // The generated programs depend on the mesh's channels as well as on the fixed-function
    // settings, so they can only be picked at the draw, not when shaders are set. This has to come
    // before the key is built, because the key contains the programs' addresses.
    bool PrepareFixedFunction(const ChannelAssigns& channels);
    bool ValidateProgram(GpuProgramMetal* program, const GpuProgramParameters* params);

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // caches and buffers below are released while the device still exists.
    mtl::Ref<mtl::Device> m_Device;
    ConstantBuffersMetal m_ConstantBuffers;
    GpuProgram* m_ActivePrograms[kShaderTypeCount] = {};
    // Like the programs above, these are plain pointers without ownership. The objects must stay
    // alive until others are set in their place.
    const GpuProgramParameters* m_ActiveParams[kShaderTypeCount] = {};
    std::map<PipeKey, mtl::Ref<mtl::RenderPipelineState>, BytesLess> m_PipelineCache;
    std::map<DepthStencilKey, mtl::Ref<mtl::DepthStencilState>, BytesLess> m_DepthStencilCache;
    const DeviceBlendState* m_CurrentBlendState = nullptr;
    const DeviceRasterState* m_CurrentRasterState = nullptr;
    const DeviceDepthState* m_CurrentDepthState = nullptr;
    const DeviceStencilState* m_CurrentStencilState = nullptr;
    // A new Metal encoder inherits nothing from the one before, so raster and depth-stencil
    // settings have to be sent again for each encoder even if the engine's state did not change.
    // Both flags start true for the same reason.
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    // No valid reference is negative, so the first real value, 0 included, differs from this one.
    int m_StencilRef = -1;
    // Remembered to recognize a repeated binding, not to keep the buffers alive. Such a memory
    // only holds for the encoder the buffers were bound on.
    mtl::Buffer* m_BoundVertexBuffers[4] = {};
    TextureID m_TextureSlots[kShaderTypeCount][32] = {};
    bool m_TexturesDirty = true;
    // Offset 0 is a valid binding, so "nothing bound yet" needs a value outside the range.
    int m_BoundVertexOffsets[4] = {-1, -1, -1, -1};
    mtl::RenderPipelineState* m_CurrentPipeline = nullptr;
    // The records are held by pointer, so their addresses stay fixed while the maps grow. The
    // m_Current... members point at such records without owning them, and callers must not delete
    // them.
    std::map<GfxBlendState, std::unique_ptr<DeviceBlendState>, BytesLess> m_BlendStates;
    std::map<GfxDepthState, std::unique_ptr<DeviceDepthState>, BytesLess> m_DepthStates;
    std::map<GfxStencilState, std::unique_ptr<DeviceStencilState>, BytesLess> m_StencilStates;
    std::map<GfxRasterState, std::unique_ptr<DeviceRasterState>, BytesLess> m_RasterStates;
    VertexDeclarationCacheMetal m_VertexDeclCache;
    RectT<int> m_Viewport {0, 0, 0, 0};
    RectT<int> m_Scissor {0, 0, 0, 0};
    TexturesMetal m_Textures;
    mtl::Ref<mtl::Buffer> m_DefaultAttributeBuffer;
    ChannelInfo m_DefaultChannelInfo;
    int m_FrameIndex = 0;
    // Starts different from m_FrameIndex, so frame 0 does not look already announced.
    int m_LastAnnouncedFrame = -1;
    bool m_BackfaceMode = false;
    bool m_Wireframe = false;
    // Keyed like the pipeline cache, so a failure is remembered for one exact combination and a
    // different failing key still counts as new.
    std::map<PipeKey, bool, BytesLess> m_ReportedFailures;
    // The last draw's key and pipeline, reused while nothing the key is made
    // of changed (most draws of a frame repeat the one before).
    PipeKey m_LastKey {};
    // Not owned. It may be null even after a draw, since GetPipeline returns nil for a key it
    // could not build, so null alone does not mean that no key was looked up.
    mtl::RenderPipelineState* m_LastPipeline = nullptr;
    bool m_PipeKeyDirty = true;
    // The attachment formats and sample count are in the key but change with the targets rather
    // than through a state setter. A changed generation shows that the remembered key may no
    // longer fit; -1 makes the first comparison fail.
    int m_LastTargetGeneration = -1;
    Matrix4x4f m_MVP = Matrix4x4f::identity;
    // Suppose two draws follow each other with no matrix set between them: the second can keep the
    // product. A SetWorldMatrix in between makes it stale, and with it the constants written from
    // it.
    bool m_MVPDirty = true;
    // What the last draw's built-in constants were written and bound for:
    // the ring's version after the writes and the encoder. While neither
    // moved, no matrix was set (m_MVPDirty) and the programs are the same
    // (m_ConstantsStale), the block holds those values already.
    uint32_t m_ConstantsVersion = 0;
    // Needed beside the version: constants bound on one encoder are not bound on the next, even if
    // the ring's content did not move.
    uint64_t m_ConstantsSerial = 0;
    bool m_ConstantsStale = true;

    // Fixed-function record.
    TextureStage m_TextureStages[4];
    // Ranges from 0 to 4, the size of the array above.
    int m_TextureStageCount = 0;
    GfxMaterialParams m_Material;
    int m_LightTypes[8] = {};
    int m_LightCount = 0;
    uint8_t m_ColorMaterialMode = 0;
    bool m_LightingOn = false;
    bool m_SeparateSpecular = false;
    bool m_HasVertexColor = false;
    // The active programs are generated ones: each draw looks them up again.
    bool m_FixedFunctionActive = false;

    Matrix4x4f m_World = Matrix4x4f::identity;
    Matrix4x4f m_View = Matrix4x4f::identity;
    Matrix4x4f m_Projection = Matrix4x4f::identity;
    // Kept beside m_Projection because the two getters answer different questions: one returns the
    // engine's projection, the other the one meant for the device. Code that mixes them up gets
    // wrong clip coordinates wherever they differ.
    Matrix4x4f m_DeviceProjection = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldView = Matrix4x4f::identity;
    // Nonzero at the start, so the first request computes the product. It is mutable along with
    // m_WorldView because RecomputeWorldView is const.
    mutable uint32_t m_MatrixDirty = 7;
};

namespace metal
{
// The device the shell's frame hooks reach (null when Metal is not in use).
GfxDeviceMetal* GetMetalDevice();
// The shell's frame start: command buffer, back buffer as the target, the
// device's frame number.
void StartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth, int frame);
// Takes the number that StartFrame was given. The GPU runs behind the CPU, so a later frame may
// already have started when this arrives.
void FinishedFrame(int frame);
// The frame's command buffer for the shell to present on (nil between frames).
mtl::Ref<mtl::CommandBuffer> CurrentCommandBuffer();
}  // namespace metal

// Fills the capabilities and makes the device; null without a Metal device.
GfxDevice* CreateMetalGfxDevice();
void RegisterGfxDeviceMetalCreator();
