// The OpenGL ES device: keeps a shadow of the driver state so that redundant
// changes never reach it, turns the engine's state descriptions into shared
// state objects, owns the buffer, texture and render-surface entry points and
// hands them to the back end's layers below. The two subclasses pick the API
// level; everything else is shared and differs only through the capabilities.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/UniformsGLES.h"

class DataBufferGLES;
// Used below through pointers alone, so a forward declaration is enough here; code that looks
// inside one of these programs needs its full definition.
class FfpGpuProgramGLES;
class GlslGpuProgramGLES;

// Adds the values in GL terms to the engine's blend state, so they are worked out when the state
// is made and not at each change. GL enums of this kind fit in 16 bits, for example GL_FUNC_ADD,
// 0x8006.
struct DeviceBlendStateGLES : DeviceBlendState
{
    uint16_t srcColor = 0;
    uint16_t dstColor = 0;
    uint16_t srcAlpha = 0;
    uint16_t dstAlpha = 0;
    // Zero is a legal blend factor (GL_ZERO) but not a legal blend equation, so a default-built
    // state can't go to the driver until both equations are filled in.
    uint16_t colorEquation = 0;
    uint16_t alphaEquation = 0;
    // Eight bits can't hold a GL comparison enum: GL_ALWAYS is 0x0207 and would be cut to 0x07.
    // Don't store one here without widening the field. The reference value to compare with is not
    // part of the state; it comes with SetBlendState.
    uint8_t alphaFunc = 0;
};

struct DeviceDepthStateGLES : DeviceDepthState
{
    // GL comparison enums run from 0x0200 (GL_NEVER) to 0x0207 (GL_ALWAYS), so the initial 0 means
    // "not filled in yet" and is no valid function.
    uint16_t depthFunc = 0;
};

// Front and back faces have their own function and operations, matching glStencilFuncSeparate and
// glStencilOpSeparate. The reference value is left out and passed to SetStencilState, so one
// object serves draws that differ only in their reference.
struct DeviceStencilStateGLES : DeviceStencilState
{
    uint16_t frontFunc = 0;
    uint16_t frontPass = 0;
    uint16_t frontFail = 0;
    uint16_t frontDepthFail = 0;
    uint16_t backFunc = 0;
    uint16_t backPass = 0;
    uint16_t backFail = 0;
    uint16_t backDepthFail = 0;
};

// How the device reaches its context: the shell installs its own; without
// one the device draws with whatever context is current.
struct ContextFunctionsGLES
{
    // Each pointer starts null, so a shell may fill in only some of them; test the one you need
    // before calling through it.
    bool (*create)(int version) = nullptr;
    void (*present)() = nullptr;
    bool (*acquire)() = nullptr;
    void (*release)() = nullptr;
    // Whether the context can draw, and its recovery after a loss: false
    // when it cannot recover yet; *needsReload when the resources went with it.
    bool (*isValid)() = nullptr;
    bool (*handleInvalidState)(bool* needsReload) = nullptr;
};
// A free function, not a device method: the functions belong to no single device and can be
// installed before one exists.
void SetContextFunctionsGLES(const ContextFunctionsGLES& functions);

// Its constructor is protected, so a device exists only as one of the two subclasses. The maps
// near the end own the state objects; the raw state pointers among the members merely borrow from
// them.
class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    ~GfxDeviceGLES() override;

    void InvalidateState() override;
    void BeforePluginRender() override;
    // A plugin calls GL directly and the shadow doesn't see it. If the shadow still said blending
    // was on after a plugin had turned it off, the next request to turn it on would be dropped as
    // redundant, so the shadow is thrown away here.
    void AfterPluginRender() override { InvalidateState(); }
    void Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // alphaRef travels beside the state, so materials that differ only in their cutoff can share
    // one state object.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    // Goes with the empty setter above: a caller that turns sRGB write on still reads back false.
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetForceCullMode(CullMode mode) override;
    // Ignored, since OpenGL ES has no glPolygonMode to draw filled triangles as lines.
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& matrix) const override;
    // These getters return references to the live members. A caller that wants to restore a matrix
    // later must copy it first, or it will see the new value after the next set.
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    // The same matrix as GetProjectionMatrix: no separate device version is kept.
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetBackfaceMode(bool backface) override;
    void SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode mode) override;
    void SetFFMaterial(const GfxMaterialParams& params) override;
    void SetFFColor(const ColorRGBAf& color) override;
    void EnableFFFog(const GfxFogParams& fog) override;
    void DisableFFFog() override;
    void SetViewport(const RectT<int>& rect) override;
    RectT<int> GetViewport() const override { return m_Viewport; }
    void SetScissorRect(const RectT<int>& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled; }
    // Returns the stored rectangle whether or not scissoring is on, so check IsScissorEnabled too.
    // The flag lives in the shadow state and the rectangle in the device; code that changes
    // scissoring has to keep both in step.
    RectT<int> GetScissorRect() const override { return m_Scissor; }
    TextureCombinersHandle CreateTextureCombiners(int count, const TextureCombinerBinding* bindings) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dimension,
                    float bias) override;
    void SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMap, int colorSpace) override;
    void SetMaterialProperties(const MaterialPropertyBlock& block) override;
    bool IsShaderActive(ShaderType type) const override;
    void DestroySubProgram(SubProgram* subProgram) override;
    // Programs for this device's level, whichever device is registered.
    GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void SetConstantBufferInfo(int name, int size) override { m_ConstantBuffers.SetCBInfo(name, size); }
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;

    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size,
                           const void* data, uint32_t flags) override;
    void* BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t size) override;
    // Ends the write begun by BeginWriteIndices. The amount written is passed separately from the
    // size requested, so a caller can reserve more than it fills.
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
    void ResolveDepthIntoTexture(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    int GetActiveRenderTargetCount() const override;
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

    GPUSkinPoseBuffer* CreateGPUSkinPoseBuffer() override;
    void UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount) override;
    void SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneInfluences, GPUSkinPoseBuffer* pose,
                   VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                   bool lastOfFrame) override;

    int GetPresentMode() override { return 1; }
    bool IsValidState() override;
    bool HandleInvalidState() override;
    // Debug labels, when the driver takes them.
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;
    // A GL context can be current on only one thread at a time, so the old thread must release it
    // before the new one acquires it.
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    // With four bytes per pixel the buffer must hold width * height * 4 bytes: 16 by 16 pixels
    // need 1024. The rectangle is given from the bottom, as GL counts rows from the lower edge.
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void ReloadResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    void* GetNativeTexturePointer(TextureID texture) override;

    bool IsCombineModeSupported(unsigned) override { return true; }
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const void* properties) override;
    // The three arrays run in parallel: entry i of each belongs to shader type i, and each has
    // kShaderTypeCount entries.
    void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;

    // Hands out the shadow itself, not a copy. Whoever changes driver state through it must record
    // the change there too, or later calls will be filtered against a wrong value.
    DeviceStateGLES& GetState() { return m_State; }
    ConstantBuffersGLES& GetConstantBuffers() { return m_ConstantBuffers; }
    // The bound program of a shader pass, or null.
    GlslGpuProgramGLES* GetCurrentProgram() const { return m_Program; }
    float GetAlphaReference() const { return m_AlphaRef; }

protected:
    explicit GfxDeviceGLES(GfxDeviceRenderer renderer);
    DynamicVBO* CreateDynamicVBO() override;

private:
    void InitCommonState();
    void ApplyBlendState(const DeviceBlendStateGLES* state, float alphaRef);
    void ApplyRasterState(const DeviceRasterState* state);
    void ApplyFrontFace();
    void UnbindProgram();
    void UploadInstanceMatrices(uint32_t dirty);
    void UploadUniformMatrix4(const MatrixParamData& entry, const Matrix4x4f& matrix);
    void UploadFixedFunctionValues();
    // Takes the dirty bits by reference, so changes made to them reach the caller;
    // UploadInstanceMatrices gets only a copy.
    void ApplyFixedFunctionProgram(uint32_t& dirty);
    // The state equal to the given one but for the mask or alpha test.
    const DeviceBlendStateGLES* WithColorMask(const DeviceBlendState* state, uint32_t mask);
    // Returns another state and leaves the given one as it is: state objects are shared, so
    // editing one in place would change every draw that uses it.
    const DeviceBlendStateGLES* WithAlphaTest(const DeviceBlendState* state, uint8_t alphaTest);

    DeviceStateGLES m_State;
    ConstantBuffersGLES m_ConstantBuffers;
    // Borrowed, as are the other program and parameter pointers here. None may stay set once its
    // object is destroyed.
    GlslGpuProgramGLES* m_Program = nullptr;
    const GpuProgramParameters* m_Params = nullptr;
    // The fixed-function program of the last draw without a pass program.
    FfpGpuProgramGLES* m_FfpProgram = nullptr;
    // Whose constant buffers the per-draw matrices go into.
    const GpuProgramParameters* m_MatrixParams = nullptr;
    // Four entries, as in the array below, so a stage index must stay within 0 to 3.
    Vector4f m_StageColors[4];
    Vector4f m_StageScaleOffsets[4];
    std::vector<uint8_t> m_Values;
    // Another program took over: its matrices go up at the next draw even
    // when no transform changed.
    bool m_ProgramChanged = false;
    DeviceStateGLES* m_PreviousGlobalState = nullptr;
    // The key is a byte string compared byte by byte: equal bytes find the existing object, one
    // differing byte makes another. Keys must therefore be built from defined bytes only; stray
    // padding would split equal states. Pointers to the objects stay good as the map grows, but
    // erasing an entry would leave borrowed ones dangling.
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceBlendStateGLES>> m_BlendStates;
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceDepthStateGLES>> m_DepthStates;
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceStencilStateGLES>> m_StencilStates;
    // Holds the engine's own type, as raster state has no GL-specific subclass here, unlike the
    // other three.
    std::map<std::vector<uint8_t>, std::unique_ptr<DeviceRasterState>> m_RasterStates;
    // Borrowed from the maps above, like m_NoDepth, and null until set; neither is to be deleted
    // through these pointers.
    const DeviceBlendStateGLES* m_NoColorWrite = nullptr;
    const DeviceDepthStateGLES* m_NoDepth = nullptr;
    float m_AlphaRef = 0.0f;
    // Kept beside the state because GL takes function, reference and mask in one call: a new
    // reference must go to the driver even when the state object is unchanged.
    int m_StencilRef = 0;
    const DeviceRasterState* m_RequestedRaster = nullptr;
    VertexDeclarationWithLayoutCache m_Declarations;

    // The transforms start as identity, so a draw before the first set still has defined matrices.
    Matrix4x4f m_World = Matrix4x4f::identity;
    Matrix4x4f m_View = Matrix4x4f::identity;
    Matrix4x4f m_Projection = Matrix4x4f::identity;
    // Mutable so that the const GetWorldViewMatrix can store the product here. Identity agrees
    // with the initial world and view.
    mutable Matrix4x4f m_WorldView = Matrix4x4f::identity;
    RectT<int> m_Viewport {0, 0, 0, 0};
    RectT<int> m_Scissor {0, 0, 0, 0};
    bool m_Backface = false;
    // Describes a single frame, so it has to be cleared between frames.
    bool m_FinishCalledThisFrame = false;

    // White is neutral when multiplied: 1 * x leaves the other colour as it is.
    ColorRGBAf m_FFColor {1, 1, 1, 1};
    GfxMaterialParams m_Material;
    bool m_SeparateSpecular = false;
    ColorMaterialMode m_ColorMaterial = kColorMatDisabled;
};

class GfxDeviceGLES20 final : public GfxDeviceGLES
{
public:
    // Needs the context, API layer and capabilities to be ready, so go through
    // CreateGLES20GfxDevice, which sets them up before constructing.
    GfxDeviceGLES20();
};

class GfxDeviceGLES30 final : public GfxDeviceGLES
{
public:
    GfxDeviceGLES30();
};

// Make the context of the level, fill the API layer and the capabilities,
// and construct the device; null when the context cannot be had.
GfxDevice* CreateGLES20GfxDevice();
// Returns the base type, so callers depend on neither subclass; check for null before using the
// result.
GfxDevice* CreateGLES30GfxDevice();
// Registers both creators for their renderers (8 and 11).
void RegisterGfxDeviceGLESCreators();
