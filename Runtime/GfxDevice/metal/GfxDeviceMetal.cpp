/*
 * Turns the engine's device calls into Metal objects and encoder commands. Setters mostly store a
 * value and mark it dirty; DrawBuffers then finds or makes the pipeline, lets BeforeDrawCall write
 * the matrices into the constant ring, and sends the encoder only what changed since the draw
 * before. That saving holds for one encoder, so whatever ends a pass for a new target, a present
 * or most readbacks goes through InvalidateState to have everything sent again. Pipelines,
 * depth-stencil states and the engine's state objects are cached by value, and pointers to them
 * stand for their contents in keys and comparisons. The current encoder, command buffer and target
 * are globals in namespace metal, shared with the render surface code.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"

namespace metal
{
// Set by the GfxDeviceMetal constructor and released by its destructor, along with the queue,
// command buffer and encoder below. They hold counted references, so raw pointers taken from them
// last only until the next reset.
mtl::Ref<mtl::Device> g_Device;
mtl::Ref<mtl::CommandQueue> g_CommandQueue;
mtl::Ref<mtl::CommandBuffer> g_CurrentCommandBuffer;
mtl::Ref<mtl::RenderCommandEncoder> g_CurrentEncoder;
DescriptorClasses g_Classes;

namespace
{
// Hooks supplied by the application shell. Each one may be null, and the callers here test it
// before the call.
ShellFunctions gShell;
// The device constructed last. StartFrame and FinishedFrame reach the device through it and skip
// their device part while it is null.
GfxDeviceMetal* gMetalDevice = nullptr;
}  // namespace

// Must be called before CreateMetalGfxDevice, which asks the getDevice hook for the Metal device
// and makes no device without it.
void SetShellFunctions(const ShellFunctions& functions)
{
    gShell = functions;
}

const ShellFunctions& GetShellFunctions()
{
    return gShell;
}

// Looks the descriptor classes up by name at run time and answers whether all were found. The
// table is cleared first, so without a bundle no class from an earlier call remains.
bool InitMetalSupport()
{
    mtl::Bundle* bundle = gShell.getBundle != nullptr ? gShell.getBundle() : nullptr;
    g_Classes = DescriptorClasses();
    if (bundle == nullptr)
        return false;
    DescriptorClasses& c = g_Classes;
    c.depthStencil = bundle->ClassNamed("MTLDepthStencilDescriptor");
    c.stencil = bundle->ClassNamed("MTLStencilDescriptor");
    c.renderPipeline = bundle->ClassNamed("MTLRenderPipelineDescriptor");
    c.renderPipelineColorAttachment = bundle->ClassNamed("MTLRenderPipelineColorAttachmentDescriptor");
    c.renderPass = bundle->ClassNamed("MTLRenderPassDescriptor");
    c.renderPassAttachment = bundle->ClassNamed("MTLRenderPassAttachmentDescriptor");
    c.renderPassColorAttachment = bundle->ClassNamed("MTLRenderPassColorAttachmentDescriptor");
    c.renderPassDepthAttachment = bundle->ClassNamed("MTLRenderPassDepthAttachmentDescriptor");
    c.renderPassStencilAttachment = bundle->ClassNamed("MTLRenderPassStencilAttachmentDescriptor");
    c.sampler = bundle->ClassNamed("MTLSamplerDescriptor");
    c.vertex = bundle->ClassNamed("MTLVertexDescriptor");
    c.vertexAttribute = bundle->ClassNamed("MTLVertexAttributeDescriptor");
    c.vertexBufferLayout = bundle->ClassNamed("MTLVertexBufferLayoutDescriptor");
    c.texture = bundle->ClassNamed("MTLTextureDescriptor");
    const mtl::Class* all[] = {c.depthStencil, c.stencil, c.renderPipeline, c.renderPipelineColorAttachment,
                               c.renderPass, c.renderPassAttachment, c.renderPassColorAttachment,
                               c.renderPassDepthAttachment, c.renderPassStencilAttachment, c.sampler, c.vertex,
                               c.vertexAttribute, c.vertexBufferLayout, c.texture};
    return std::all_of(std::begin(all), std::end(all), [](const mtl::Class* cls) { return cls != nullptr; });
}

GfxDeviceMetal* GetMetalDevice()
{
    return gMetalDevice;
}

// Opens a frame on the shell's colour and depth surfaces. They become the default target first,
// then the current one, and last the constant ring moves on to this frame, so that draws find both
// a target and a ring buffer.
void StartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth, int frame)
{
    StartFrameRendering();
    SetAsDefaultFBO(color, depth);
    // 2 is the load action DiscardContents sets too: what the back buffers held before this frame
    // is not needed. The readbacks set 0 where the contents have to survive.
    g_BackBufferColorSurface.loadAction = 2;
    g_BackBufferDepthSurface.loadAction = 2;
    if (gMetalDevice == nullptr)
        return;
    RenderSurfaceHandle colors[1] = {&g_BackBufferColorSurface};
    GraphicsHelper::SetRenderTargets(*gMetalDevice, 1, colors, &g_BackBufferDepthSurface, 0, 0, 0);
    gMetalDevice->StartFrameRendering(frame);
}

// To be called with the number of a frame whose rendering is over; a call after the device is gone
// does nothing.
void FinishedFrame(int frame)
{
    if (gMetalDevice != nullptr)
        gMetalDevice->FrameFinishedRendering(frame);
}

mtl::Ref<mtl::CommandBuffer> CurrentCommandBuffer()
{
    return g_CurrentCommandBuffer;
}
}  // namespace metal

namespace
{
// These tables are indexed by the engine's value and hold Metal's. The functions below bring the
// index into range first; for kCullModesMetal and kTopologyMetal, DrawBuffers does so itself.
constexpr uint32_t kBlendModeMetal[11] = {0, 1, 6, 2, 7, 4, 3, 8, 9, 10, 5};
constexpr uint32_t kCompareFunctionsMetal[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t kStencilOpMetal[9] = {0, 1, 2, 3, 4, 5, 6, 7, 0};
constexpr uint32_t kCullModesMetal[3] = {0, 1, 2};
constexpr uint32_t kTopologyMetal[6] = {3, 4, 3, 1, 2, 0};

uint32_t BlendFactor(uint8_t v)
{
    // Values past the table use entry 1: 10 gives 5, while 11 and 200 both give 1.
    return kBlendModeMetal[v < 11 ? v : 1];
}
uint32_t BlendOperation(uint8_t v)
{
    // The first five operations have the same numbers on both sides, so no table is needed;
    // anything from 5 up becomes 0.
    return v < 5 ? v : 0;
}
uint32_t CompareFunctionMetal(uint8_t v)
{
    // Out-of-range values use entry 8, which holds the same 7 as entry 0.
    return kCompareFunctionsMetal[v < 9 ? v : 8];
}
uint32_t StencilOp(uint8_t v)
{
    return kStencilOpMetal[v < 9 ? v : 8];
}

// Metal numbers the sizes of one component type in a row, so the dimension is added to a base:
// three floats give 27 + 3 = 30, two halves 23 + 2 = 25, four bytes 4 - 1 = 3. A colour is one
// format whatever its dimension. A pair without a format gives 0, Metal's invalid format.
uint32_t VertexFormat(uint8_t format, uint8_t dimension)
{
    switch (format)
    {
        case kChannelFormatFloat: return dimension >= 1 && dimension <= 4 ? 27u + dimension : 0u;
        case kChannelFormatFloat16: return dimension >= 2 && dimension <= 4 ? 23u + dimension : 0u;
        case kChannelFormatColor: return 9;
        case kChannelFormatByte: return dimension >= 2 && dimension <= 4 ? uint32_t(dimension) - 1 : 0u;
        default: return 0;
    }
}

// The object behind a TextureCombinersHandle. When it was created without bindings, count is set
// but the vector is empty, so users have to go by the smaller of the two.
struct CombinersMetal
{
    int count = 0;
    std::vector<TextureCombinerBinding> bindings;
};

// An instance matrix into a stage's constant block, where its program wants
// it and the block does not hold it already (a draw that changes no
// constant keeps the block, and the bindings, of the draw before).
void WriteMatrix(ConstantBuffersMetal& ring, ShaderType stage, int space, const MatrixParamData& entry,
                 const Matrix4x4f& m)
{
    // A matrix takes 64 bytes. A negative index means the program does not use it, and one that
    // would pass the stage's space is left out: index 16 in a space of 64 would end at 80.
    if (entry.gpuIndex < 0 || entry.gpuIndex + 64 > space)
        return;
    const uint8_t* block = ring.StageBlock(stage);
    if (block == nullptr || std::memcmp(block + entry.gpuIndex, m.GetPtr(), 64) == 0)
        return;
    // The address is fetched anew rather than taken from block above: when a draw has read the
    // current block, StageBlockForWrite moves on to a copy, and writing through the old pointer
    // would change constants that draw still uses.
    std::memcpy(ring.StageBlockForWrite(stage) + entry.gpuIndex, m.GetPtr(), 64);
}

void ClearThroughQuad(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    GraphicsHelper::ClearByDrawingQuad(flags, color, depth, stencil, Vendra::GetSharedPassContext());
}

GpuProgram* CreateMetalProgramForBuilders(const std::string& text)
{
    return CreateMetalShaderVendra(text);
}
}  // namespace

// --- Creation ---

GfxDeviceMetal::GfxDeviceMetal(mtl::Ref<mtl::Device> device) : m_Device(std::move(device))
{
    // The class table and the globals come first, because the code below and every later pipeline
    // reach Metal through them.
    metal::InitMetalSupport();
    metal::g_Device = m_Device;
    metal::gMetalDevice = this;
    metal::SetTextureRegistry(&m_Textures);
    metal::SetClearQuadFunction(&ClearThroughQuad);
    GpuProgramBuilders builders;
    builders.createMetal = &CreateMetalProgramForBuilders;
    SetGpuProgramBuilders(builders);

    // These surfaces are globals and outlast a device, so textures and settings from an earlier
    // one are wiped before they become this device's back buffers.
    for (RenderSurfaceMetal* s : {&metal::g_BackBufferColorSurface, &metal::g_BackBufferDepthSurface})
    {
        static_cast<RenderSurfaceBase&>(*s) = RenderSurfaceBase();
        s->texture.reset();
        s->extraTexture.reset();
        s->samples = 1;
        s->backBuffer = true;
    }
    metal::g_BackBufferColorSurface.colorSurface = true;
    metal::g_BackBufferDepthSurface.colorSurface = false;
    m_BackBufferColor = &metal::g_BackBufferColorSurface;
    m_BackBufferDepth = &metal::g_BackBufferDepthSurface;
    metal::g_LudraFBO = FramebufferAttachmentsMetal();
    // Begins as finished: until a target has been set there is no pass for a draw to go to.
    metal::g_LudraFBOState = metal::kFBOTargetFinished;

    // The base device's constructor ran OnCreate already; a second run made
    // a second immediate-mode drawer over the first, which leaked.
    m_ConstantBuffers.NewFrame(0);
    InvalidateState();
    m_Stats.ResetFrame();
    m_Renderer = kGfxRendererMetal;
    m_UsesOpenGLClipSpace = false;
    m_UsesHalfTexelOffset = false;
    m_IsThreadable = true;
    m_MaxBufferedFrames = -1;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    m_UserBackfaceMode = false;
    m_BackfaceMode = false;
    m_Wireframe = false;
    // Stands in for vertex attributes the mesh does not have: one element of four ones, 16 bytes.
    // As stream 4 it goes to buffer index 5, one past the indices of the real streams 0 to 3.
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultAttributeBuffer = metal::CreateBuffer(ones, sizeof(ones));
    if (m_DefaultAttributeBuffer != nullptr)
        m_DefaultAttributeBuffer->label = "DefaultAttributes";
    m_DefaultChannelInfo.stream = 4;
    m_DefaultChannelInfo.offset = 0;
    m_DefaultChannelInfo.format = kChannelFormatFloat;
    m_DefaultChannelInfo.dimension = 4;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, m_View);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_Projection);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, m_Projection);
}

// The shared buffers, the open pass, the constant ring and the textures go while g_Device is still
// set; the Metal globals are released last.
GfxDeviceMetal::~GfxDeviceMetal()
{
    EndGeometryJobFrame();
    DeleteDynamicVBO();
    CleanupSharedBuffers();
    metal::FinishCurrentRenderTarget();
    m_VertexDeclCache.Clear();
    m_ConstantBuffers.Clear();
    m_Textures.ClearTextureResources();
    m_DefaultAttributeBuffer.reset();
    SetGpuProgramBuilders(GpuProgramBuilders());
    // If another device has been constructed since, the globals belong to that one and stay as
    // they are.
    if (metal::gMetalDevice == this)
    {
        metal::gMetalDevice = nullptr;
        metal::SetTextureRegistry(nullptr);
        metal::SetClearQuadFunction(nullptr);
        metal::g_CurrentEncoder.reset();
        metal::g_CurrentCommandBuffer.reset();
        metal::g_CommandQueue.reset();
        metal::g_BackBufferColorSurface.texture.reset();
        metal::g_BackBufferColorSurface.extraTexture.reset();
        metal::g_BackBufferDepthSurface.texture.reset();
        metal::g_BackBufferDepthSurface.extraTexture.reset();
        metal::g_LudraFBO = FramebufferAttachmentsMetal();
        metal::g_Device.reset();
    }
}

// Forgets what the encoder is thought to hold, so the next draw sends all of it. Needed whenever a
// pass ends, because a new Metal encoder starts without the bindings and states of the one before.
// m_TextureSlots is kept, and m_TexturesDirty makes DrawBuffers bind those textures again.
void GfxDeviceMetal::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
    m_TexturesDirty = true;
    std::fill(std::begin(m_BoundVertexBuffers), std::end(m_BoundVertexBuffers), nullptr);
    // Offsets of -1 match no real stream offset, so each stream is bound again even if its buffer
    // pointer is null as well.
    std::fill(std::begin(m_BoundVertexOffsets), std::end(m_BoundVertexOffsets), -1);
    m_CurrentPipeline = nullptr;
    m_PipeKeyDirty = true;
    m_StencilRef = -1;
    m_ConstantsStale = true;
    // The fixed-function stages are emptied too: after a target change the texture combiners have
    // to be set again before a fixed-function draw can use them.
    for (TextureStage& stage : m_TextureStages)
        stage = TextureStage();
    m_TextureStageCount = 0;
}

// --- States ---

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    // Indexing adds an empty slot for a state not seen yet, and the object is made once. Equal
    // states therefore share one object that the device owns, and comparing pointers, as
    // SetBlendState and the pipeline key do, compares their contents.
    auto& slot = m_BlendStates[state];
    if (slot == nullptr)
        slot = std::make_unique<DeviceBlendState>(DeviceBlendState {state});
    return slot.get();
}

DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    // Pooled in the same way as blend states; here the pointer also becomes part of
    // DepthStencilKey.
    auto& slot = m_DepthStates[state];
    if (slot == nullptr)
        slot = std::make_unique<DeviceDepthState>(DeviceDepthState {state});
    return slot.get();
}

DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    auto& slot = m_StencilStates[state];
    if (slot == nullptr)
        slot = std::make_unique<DeviceStencilState>(DeviceStencilState {state});
    return slot.get();
}

DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    auto& slot = m_RasterStates[state];
    if (slot == nullptr)
        slot = std::make_unique<DeviceRasterState>(DeviceRasterState {state});
    return slot.get();
}

// Blend settings are built into a Metal pipeline, so another state means another key. The alpha
// reference is a shader value and not part of the key, so it is stored on every call even when the
// state is the same.
void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state != m_CurrentBlendState)
        m_PipeKeyDirty = true;
    m_CurrentBlendState = state;
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(alphaRef, alphaRef, alphaRef, alphaRef));
}

// Raster settings are set on the encoder and are not part of the pipeline, so only the raster flag
// is raised.
void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    if (state != m_CurrentRasterState)
        m_CurrentRasterState = state, m_RasterDirty = true;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    // Both flags are needed: the state selects the Metal depth-stencil object, and its depthWrite
    // field is copied into the pipeline key.
    if (state != m_CurrentDepthState)
        m_CurrentDepthState = state, m_DepthStencilDirty = true, m_PipeKeyDirty = true;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value is sent to the encoder together with the state object, so a change in
    // either one raises the same flag.
    if (state != m_CurrentStencilState || stencilRef != m_StencilRef)
        m_CurrentStencilState = state, m_StencilRef = stencilRef, m_DepthStencilDirty = true;
}

void GfxDeviceMetal::SetUserBackfaceMode(bool enable)
{
    if (enable != m_UserBackfaceMode)
        m_UserBackfaceMode = enable, m_RasterDirty = true;
}

void GfxDeviceMetal::SetBackfaceMode(bool backface)
{
    if (backface != m_BackfaceMode)
        m_BackfaceMode = backface, m_RasterDirty = true;
}

void GfxDeviceMetal::SetForceCullMode(CullMode mode)
{
    if (mode != m_ForceCullMode)
        m_ForceCullMode = mode, m_RasterDirty = true;
}

void GfxDeviceMetal::SetWireframe(bool wire)
{
    if (wire != m_Wireframe)
        m_Wireframe = wire, m_RasterDirty = true;
}

void GfxDeviceMetal::SetGlobalDepthBias(float factor, float units)
{
    GfxDevice::SetGlobalDepthBias(factor, units);
    m_RasterDirty = true;
}

// --- Matrices ---

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    // Bit 1 stands for the world matrix, bits 1 and 2 together for the view, and bit 4 for the
    // projection. RecomputeWorldView looks at the low two only.
    m_MatrixDirty |= 1;
    m_MVPDirty = true;
}

// Call this before SetWorldMatrix: the world matrix goes back to identity here, so one set earlier
// would be lost.
void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    m_MatrixDirty |= 3;
    m_MVPDirty = true;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, m_View);
    // Uses the device projection, which has the clip space and flip adjustments in it, and not the
    // matrix the caller passed to SetProjectionMatrix.
    Matrix4x4f viewProj = m_DeviceProjection;
    viewProj *= m_View;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProj);
    m_World = Matrix4x4f::identity;
}

// Keeps two versions: m_Projection as given, which shaders read as the projection, and
// m_DeviceProjection adjusted for the device, from which the draw's combined matrix is made.
void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_DeviceProjection = matrix;
    CalculateDeviceProjectionMatrix(m_DeviceProjection, m_UsesOpenGLClipSpace, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_Projection);
    m_MatrixDirty |= 4;
    m_MVPDirty = true;
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool enable)
{
    if (enable == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(enable);
    // Starts again from the caller's matrix, because adjusting the already adjusted one would
    // apply the clip space change twice.
    m_DeviceProjection = m_Projection;
    CalculateDeviceProjectionMatrix(m_DeviceProjection, m_UsesOpenGLClipSpace, m_InvertProjectionMatrix);
    m_MatrixDirty |= 4;
    m_MVPDirty = true;
    // The flip also reverses the winding on screen, which DrawBuffers works out with the raster
    // state, and it is part of the depth-stencil key, so both have to be set again.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

// Const because GetWorldViewMatrix needs it, so it works on mutable members. The product is view
// times world, and it is left alone while neither has changed.
void GfxDeviceMetal::RecomputeWorldView() const
{
    if ((m_MatrixDirty & 3) == 0)
        return;
    m_WorldView = m_View;
    m_WorldView *= m_World;
    m_MatrixDirty &= ~3u;
}

void GfxDeviceMetal::GetWorldViewMatrix(Matrix4x4f& matrix) const
{
    RecomputeWorldView();
    matrix = m_WorldView;
}

// --- Fixed-function values ---

void GfxDeviceMetal::SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode mode)
{
    // Stored only. FillFFPState reads the three values at the next fixed-function draw, where they
    // choose the program.
    m_LightingOn = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterialMode = uint8_t(mode);
}

void GfxDeviceMetal::SetFFMaterial(const GfxMaterialParams& params)
{
    m_Material = params;
    m_Material.ambient.w = 1.0f;
    m_Material.specular.w = 1.0f;
    m_Material.emissive.w = 1.0f;
    // Shininess arrives as 0 to 1 and is kept as an exponent of 0 to 128: 0.5 becomes 64 and 2.0
    // is clamped to 128. The alpha of ambient, specular and emissive is fixed at 1, while that of
    // diffuse stays the caller's.
    m_Material.shininess = std::clamp(params.shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceMetal::SetFFColor(const ColorRGBAf& color)
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, Vector4f(color.r, color.g, color.b, color.a));
}

void GfxDeviceMetal::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(32, Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

void GfxDeviceMetal::SetLight(int light, const GfxVertexLight& data)
{
    // Eight is the most lights a record can describe, at four bits each, and the hardware caps may
    // allow fewer. Lights past the limit are ignored.
    if (light < 0 || light >= std::min(gGraphicsCaps.maxLights, 8))
        return;
    m_LightTypes[light] = data.type;
    SetupVertexLightParams(light, data);
}

// Sets how many lights are on, which SetLight does not do: lights 0 to startLight - 1 stay and the
// rest are blanked. With a limit of 8 and startLight 2, lights 2 to 7 get a black colour and a
// fixed direction, so a shader that reads all slots adds nothing for them.
void GfxDeviceMetal::DisableLights(int startLight)
{
    const int maxLights = std::min(gGraphicsCaps.maxLights, 8);
    m_LightCount = std::clamp(startLight, 0, maxLights);
    for (int i = m_LightCount; i < maxLights; ++i)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0, 0, 0, 0));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + i, Vector4f(0, 0, 1, 0));
    }
}

void GfxDeviceMetal::EnableFFFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceMetal::DisableFFFog()
{
    m_FogParams.mode = 0;
    m_FogParams.density = 0.0f;
}

// --- Viewport ---

void GfxDeviceMetal::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    metal::SetActiveViewport(rect);
}

void GfxDeviceMetal::SetScissorRect(const RectT<int>& rect)
{
    m_Scissor = rect;
    metal::SetActiveScissor(rect);
}

void GfxDeviceMetal::DisableScissor()
{
    metal::DisableScissor();
}

// --- Textures ---

TextureCombinersHandle GfxDeviceMetal::CreateTextureCombiners(int count, const TextureCombinerBinding* bindings)
{
    TextureCombinersHandle handle;
    if (count < 0)
        return handle;
    auto* combiners = new CombinersMetal();
    combiners->count = count;
    // Without bindings the handle is still valid, but setting it later gives zero stages.
    if (bindings != nullptr)
        combiners->bindings.assign(bindings, bindings + count);
    handle.object = combiners;
    return handle;
}

// The handle holds an untyped pointer, so it is cast back to its real type for the destructor of
// the vector to run. Nulling it makes a second call delete null, which does nothing.
void GfxDeviceMetal::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    delete static_cast<CombinersMetal*>(combiners.object);
    combiners.object = nullptr;
}

void GfxDeviceMetal::SetTextureCombinersThreadable(TextureCombinersHandle handle, const void* properties)
{
    const auto* combiners = static_cast<const CombinersMetal*>(handle.object);
    const auto* values = static_cast<const TextureCombinerStageValues*>(properties);
    int stages = 0;
    // The smallest limit wins: six bindings on hardware with eight units give four stages. The
    // properties must point to at least that many TextureCombinerStageValues, as nothing here can
    // check their number. Null for the handle's object or for the values gives no stages.
    if (combiners != nullptr && values != nullptr)
        stages = std::min({combiners->count, int(combiners->bindings.size()), gGraphicsCaps.maxTexUnits, 4});
    m_TextureStageCount = std::max(stages, 0);
    for (int i = 0; i < m_TextureStageCount; ++i)
    {
        const TextureCombinerStageValues& v = values[i];
        // The dimension is in the low four bits of the field; the other bits are masked off before
        // it is used as an enum.
        const auto dimension = TextureDimension(v.texture.dimension & 0xF);
        SetTexture(kShaderFragment, i, i, v.texture.textureID, dimension, v.texture.mipBias);
        TextureStage& stage = m_TextureStages[i];
        stage.color = v.constantColor;
        stage.tilingOffset = v.scaleOffset;
        stage.colorCombiner = combiners->bindings[size_t(i)].colorCombiner;
        stage.alphaCombiner = combiners->bindings[size_t(i)].alphaCombiner;
        stage.dimension = uint8_t(dimension);
        stage.lightmapTransform = combiners->bindings[size_t(i)].usesLightmapMatrix ? 1 : 0;
    }
}

void GfxDeviceMetal::SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture, TextureDimension,
                                float bias)
{
    if (stage < 0 || stage >= kShaderTypeCount || unit < 0 || unit >= 32)
        return;
    // The texture already in the slot is not sent again, which makes repeated calls cheap. This is
    // also why DeleteTexture must empty the slots.
    if (texture == m_TextureSlots[stage][unit])
        return;
    // The slot is recorded only after a successful bind, so a texture that could not be bound is
    // tried again on the next call.
    if (m_Textures.SetTexture(stage, unit, samplerUnit, texture, bias))
        m_TextureSlots[stage][unit] = texture;
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, TextureDimension, int filter, int wrap, int anisoLevel,
                                      bool hasMipMap, int)
{
    m_Textures.SetTextureParams(texture, filter, wrap, anisoLevel, hasMipMap);
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    auto* native = reinterpret_cast<mtl::Texture*>(nativeTexture);
    if (native == nullptr)
        return;
    // The caller owns the object; the record shares it without taking it over.
    m_Textures.AddCreatedTexture(texture, mtl::Ref<mtl::Texture>(native, [](mtl::Texture*) {}), true);
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture)
{
    m_Textures.RemoveCreatedTexture(texture);
}

void GfxDeviceMetal::UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, int dataSize,
                                     int width, int height, int format, int mipCount, uint32_t, int, int colorSpace)
{
    // Tested while still signed: converted to size_t, -1 would become an enormous length and pass
    // for a large amount of data. The other uploads do the same.
    if (dataSize < 0)
        return;
    m_Textures.UploadTexture2D(texture, data, size_t(dataSize), width, height, format, mipCount, colorSpace);
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                            int x, int y, int width, int height, int format, int colorSpace)
{
    if (dataSize < 0)
        return;
    m_Textures.UploadTextureSubData2D(texture, data, size_t(dataSize), mipLevel, x, y, width, height, format,
                                      colorSpace);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                       int size, int format, int mipCount, uint32_t, int colorSpace)
{
    if (dataSize < 0 || faceDataSize < 0)
        return;
    m_Textures.UploadTextureCube(texture, data, size_t(dataSize), size_t(faceDataSize), size, format, mipCount,
                                 colorSpace);
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                     int depth, int format, int mipCount, uint32_t)
{
    if (dataSize < 0)
        return;
    m_Textures.UploadTexture3D(texture, data, size_t(dataSize), width, height, depth, format, mipCount);
}

// Empties each slot that names the texture. Otherwise a new texture given the same ID would look
// already bound to SetTexture and be skipped. Slots holding 0 are passed over when DrawBuffers
// binds the textures again.
void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    for (auto& stage : m_TextureSlots)
        for (TextureID& slot : stage)
            if (slot == texture)
                slot = 0;
    m_Textures.DeleteTexture(texture);
}

void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    return m_Textures.GetNativeTexture(texture);
}

// --- Programs ---

GpuProgram* GfxDeviceMetal::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    // The header of a Metal sub-program is 9 characters, so a text such as "metal_vs", with 8,
    // ends before its header does. The caller still gets a program object, marked unsupported, and
    // not null. A source shorter than the prefix merely fails to compare equal.
    if (source.compare(0, 6, "metal_") == 0 && source.size() < 9)
    {
        ErrorString("Metal: shader '" + output.shaderName + "': sub-program text of " +
                    std::to_string(source.size()) + " characters is shorter than its 9-character header");
        auto* program = new GpuProgramMetal(kShaderFragment);
        program->SetNotSupported(true);
        return program;
    }
    return CreateGpuProgramForRenderer(source, output, kGfxRendererMetal);
}

// The program is taken out of the active stages before the base class destroys it, so no later
// draw reads a dead pointer. A pass that loses its vertex or fragment program this way draws with
// the fixed-function ones until new shaders are set.
void GfxDeviceMetal::DestroyGpuProgram(GpuProgram* program)
{
    for (int i = 0; i < kShaderTypeCount; ++i)
        if (m_ActivePrograms[i] == program)
            m_ActivePrograms[i] = nullptr, m_ActiveParams[i] = nullptr;
    m_PipeKeyDirty = true;
    m_ConstantsStale = true;
    GfxDevice::DestroyGpuProgram(program);
}

bool GfxDeviceMetal::IsShaderActive(ShaderType type) const
{
    return type >= 0 && type < kShaderTypeCount && m_ActivePrograms[type] != nullptr;
}

// The field validated holds 0 before the check, 1 for a usable layout and 2 for a bad one. The
// answer is kept on the program, so the layout is checked, and a bad one logged, only the first
// time the program is set.
bool GfxDeviceMetal::ValidateProgram(GpuProgramMetal* program, const GpuProgramParameters* params)
{
    if (program->validated == 0)
    {
        std::string reason;
        program->validated = metal::CheckConstantLayout(*params, reason) ? 1 : 2;
        if (program->validated == 2)
        {
            ErrorString("Metal: shader '" + program->GetLabel() + "': " + reason + "; the sub-program is unsupported");
            program->SetNotSupported(true);
        }
    }
    return program->validated == 1;
}

// Sets the programs of a pass in two rounds. The first chooses each stage's program and reserves
// its constants; the second applies the values, once EndAllocConstants has settled where each
// stage's part of the block lies. Any of the three arrays may be null.
void GfxDeviceMetal::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                          const GpuProgramParameters* const params[kShaderTypeCount],
                                          const uint8_t* const values[kShaderTypeCount])
{
    metal::PrepareRenderTargetIfNeeded();
    // Leaves fixed-function mode. If this pass has no vertex or fragment program, the next
    // DrawBuffers call enters it again through PrepareFixedFunction.
    m_FixedFunctionActive = false;
    m_PipeKeyDirty = true;
    m_ConstantsStale = true;
    m_ConstantBuffers.BeginAllocConstants();
    for (int stage = 1; stage < kShaderTypeCount; ++stage)
    {
        auto* program = static_cast<GpuProgramMetal*>(programs != nullptr ? programs[stage] : nullptr);
        const GpuProgramParameters* table = params != nullptr ? params[stage] : nullptr;
        // A program without a parameter table, or with a layout that failed the check, counts as
        // no program, so later code can rely on an active program having a table.
        if (program != nullptr && (table == nullptr || !ValidateProgram(program, table)))
            program = nullptr, table = nullptr;
        m_ActivePrograms[stage] = program;
        m_ActiveParams[stage] = table;
        if (program != nullptr && !table->GetConstantBuffers().empty())
            m_ConstantBuffers.AllocConstantSpace(ShaderType(stage), table->GetConstantBuffers()[0].size);
    }
    m_ConstantBuffers.EndAllocConstants();
    for (int stage = 1; stage < kShaderTypeCount; ++stage)
        if (m_ActivePrograms[stage] != nullptr && m_ActiveParams[stage] != nullptr)
            m_ActivePrograms[stage]->ApplyGpuProgram(*m_ActiveParams[stage], values != nullptr ? values[stage] : nullptr);
}

// Writes a renderer's own property values over those of the pass, stage by stage. Names a stage
// does not use are skipped, as are values that would not fit. Call it after SetShadersThreadable,
// which chooses the programs and the block.
void GfxDeviceMetal::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    if (block.IsEmpty())
        return;
    const float* buffer = block.GetBuffer();
    const size_t bufferSize = block.GetBufferSize();
    for (int stage = 1; stage < kShaderTypeCount; ++stage)
    {
        const GpuProgramParameters* params = m_ActiveParams[stage];
        if (m_ActivePrograms[stage] == nullptr || params == nullptr)
            continue;
        // Asked for once per stage and before any write. If a draw has read the current block this
        // moves to a copy, so that draw keeps its values, and the ring's version changes, by which
        // BeforeDrawCall knows to bind again. Null when the ring has no buffer; textures are still
        // set then.
        uint8_t* base = m_ConstantBuffers.StageBlockForWrite(ShaderType(stage));
        const int space = m_ConstantBuffers.StageSize(ShaderType(stage));
        for (size_t i = 0; i < block.GetPropertyCount(); ++i)
        {
            const MaterialPropertyBlock::Property& prop = block.GetProperty(i);
            // A texture property occupies one float of the buffer, whose bits are the texture ID
            // and not a number; hence the memcpy below. Other properties take rows times cols
            // floats: a 4 by 4 matrix at offset 8 needs a buffer of at least 24.
            const size_t floats = prop.textureDimension != kTexDimNone ? 1 : size_t(prop.rows) * prop.cols;
            if (prop.offset < 0 || size_t(prop.offset) + floats > bufferSize)
                continue;
            const float* v = buffer + prop.offset;
            if (prop.textureDimension != kTexDimNone)
            {
                const auto dimension = TextureDimension(prop.textureDimension);
                const GpuProgramParameters::TextureParameter* tp = params->FindTextureParam(prop.nameIndex, dimension);
                if (tp == nullptr)
                    continue;
                TextureID id = 0;
                std::memcpy(&id, v, sizeof(id));
                SetTexture(ShaderType(stage), tp->index, tp->samplerIndex, id, tp->dimension, INFINITY);
                continue;
            }
            const GpuProgramParameters::ValueParameter* p = params->FindParam(prop.nameIndex);
            if (p == nullptr || base == nullptr || p->index < 0)
                continue;
            if (prop.rows == 4 && prop.cols == 4)
            {
                // A matrix takes 64 bytes as floats, or 32 when the parameter has another type,
                // and it is left out whole if it would pass the stage's space.
                if (p->index + (p->type != 0 ? 32 : 64) <= space)
                    metal::SetMatrixVal(base + p->index, p->type, v);
            }
            else if (prop.rows == 1)
            {
                // A row of four columns is taken whole; from a row of any other width the first
                // value is used and the rest are 0.
                const float vector[4] = {v[0], prop.cols == 4 ? v[1] : 0.0f, prop.cols == 4 ? v[2] : 0.0f,
                                         prop.cols == 4 ? v[3] : 0.0f};
                const int count = std::min<int>(p->colCount, 4);
                // Types 3 and 4 use two bytes per component and the others four: three components
                // take 6 or 12 bytes. The sum is made in 64 bits so that it cannot wrap before the
                // comparison.
                const size_t bytes = (p->type == 3 || p->type == 4 ? 2u : 4u) * size_t(count);
                if (p->index + int64_t(bytes) <= space)
                    metal::SetVectorVal(base + p->index, p->type, vector, count);
            }
        }
    }
}

// --- Buffers ---

IndexBuffer* GfxDeviceMetal::CreateIndexBuffer()
{
    // The new object has no Metal buffer until its first update. It is registered with the base
    // device, so it has to be freed through DeleteIndexBuffer, which takes it off again.
    auto* buffer = new IndexBufferMetal();
    OnCreateIndexBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size,
                                       const void* data, uint32_t)
{
    if (buffer == nullptr)
        return;
    static_cast<IndexBufferMetal*>(buffer)->Update(mode, label, data, size);
    // Without data the update only makes or keeps room, and nothing is counted as uploaded.
    if (data != nullptr)
        m_Stats.AddUploadIB(uint32_t(size));
}

void* GfxDeviceMetal::BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    m_Stats.AddUploadIB(buffer->GetBufferSize());
    return metal::BeginWriteBuffer(static_cast<IndexBufferMetal*>(buffer)->GetBuffer(), offset, size);
}

void GfxDeviceMetal::EndWriteIndices(IndexBuffer* buffer, size_t)
{
    if (buffer != nullptr)
        metal::EndWriteBuffer(static_cast<IndexBufferMetal*>(buffer)->GetBuffer());
}

void GfxDeviceMetal::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Taken off the base device's books while the object is still alive, and deleted only after
    // that.
    OnDeleteIndexBuffer(buffer);
    delete static_cast<IndexBufferMetal*>(buffer);
}

VertexBuffer* GfxDeviceMetal::CreateVertexBuffer()
{
    // Follows the same life as an index buffer: registered here, given memory by
    // UpdateVertexBuffer, and taken off the books in DeleteVertexBuffer.
    auto* buffer = new VertexBufferMetal();
    OnCreateVertexBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel label, size_t size,
                                        const void* data, uint32_t)
{
    if (buffer == nullptr)
        return;
    static_cast<VertexBufferMetal*>(buffer)->Update(mode, label, data, size);
    if (data != nullptr)
        m_Stats.AddUploadVB(uint32_t(size));
}

void* GfxDeviceMetal::BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    m_Stats.AddUploadVB(buffer->GetBufferSize());
    return metal::BeginWriteBuffer(static_cast<VertexBufferMetal*>(buffer)->GetBuffer(), offset, size);
}

void GfxDeviceMetal::EndWriteVertices(VertexBuffer* buffer, size_t)
{
    if (buffer != nullptr)
        metal::EndWriteBuffer(static_cast<VertexBufferMetal*>(buffer)->GetBuffer());
}

void GfxDeviceMetal::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    OnDeleteVertexBuffer(buffer);
    delete static_cast<VertexBufferMetal*>(buffer);
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const VertexChannelsInfo& layout)
{
    return m_VertexDeclCache.GetVertexDecl(layout);
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO()
{
    return new GenericDynamicVBO(*this, kGfxBufferModeCircular, 4194304, 65536);
}

// --- Pipelines ---

void GfxDeviceMetal::BuildPipeKey(PipeKey& key, VertexDeclaration* declaration, const ChannelAssigns& channels,
                                  const VertexStreamSource* streams, int streamCount) const
{
    // Zeroes the padding and the entries not reached below, such as formats past the colour count,
    // so that two keys built from the same settings are the same byte for byte.
    std::memset(&key, 0, sizeof(key));
    key.vertexProgram = m_ActivePrograms[kShaderVertex];
    key.fragmentProgram = m_ActivePrograms[kShaderFragment];
    key.vertexDeclaration = declaration;
    key.blendState = m_CurrentBlendState;
    // Kept as raw bytes: DrawBuffers compares them with the next draw's channels, and GetPipeline
    // copies them back into a ChannelAssigns.
    std::memcpy(key.channels, &channels, sizeof(key.channels));
    for (int i = 0; i < std::min(streamCount, 4); ++i)
        key.strides[i] = uint8_t(streams[i].stride);
    const FramebufferAttachmentsMetal& fbo = metal::g_LudraFBO;
    for (int i = 0; i < std::min(fbo.colorCount, 8); ++i)
    {
        const auto* surface = static_cast<const RenderSurfaceMetal*>(fbo.color[i]);
        // Format 0 tells Metal there is no attachment, so missing, dummy and textureless surfaces
        // all come out the same.
        key.colorFormats[i] = surface != nullptr && !metal::IsDummySurface(surface) && surface->texture != nullptr
                                  ? surface->texture->PixelFormat()
                                  : 0;
    }
    const auto* depth = static_cast<const RenderSurfaceMetal*>(fbo.depth);
    if (depth != nullptr && !metal::IsDummySurface(depth))
    {
        key.depthFormat = depth->texture != nullptr ? depth->texture->PixelFormat() : 0;
        // On a depth surface extraTexture holds the stencil part, whereas on a colour surface the
        // same field is the texture that the resolves and readbacks take.
        key.stencilFormat = depth->extraTexture != nullptr ? depth->extraTexture->PixelFormat() : 0;
        key.hasStencil = depth->extraTexture != nullptr ? 1 : 0;
    }
    key.sampleCount = fbo.color[0] != nullptr ? uint32_t(fbo.color[0]->samples) : 1;
    key.depthWrite = m_CurrentDepthState != nullptr ? m_CurrentDepthState->sourceState.depthWrite : 0;
    const VertexChannelsInfo* layout =
        declaration != nullptr ? &static_cast<VertexDeclarationMetal*>(declaration)->GetLayout() : nullptr;
    for (int t = 0; t < kVertexCompCount; ++t)
    {
        const ShaderChannel s = channels.GetSourceForTarget(VertexComponent(t));
        // One fixed-function target with a valid source switches the whole vertex layout to
        // fixed-function inputs; GetPipeline then leaves the generic attributes out.
        if (t < kVertexCompAttrib0 && s >= 0 && s < kShaderChannelCount)
            key.fixedFunctionInputs = 1;
        // Set when a target in use has no valid source channel, or the mesh has no data for it
        // (dimension 0, or no layout). Draws with such a key also bind the buffer of ones.
        if ((channels.GetTargetMap() & (1u << t)) != 0 &&
            (s < 0 || s >= kShaderChannelCount || layout == nullptr || layout->channels[s].dimension == 0))
            key.needsDefaultAttributes = 1;
    }
}

// Returns the pipeline for a key, making it the first time, or null if that failed. The cache owns
// the result. Call it while the target the key was built from is still current, since the number
// of colour attachments is read from g_LudraFBO.
mtl::RenderPipelineState* GfxDeviceMetal::GetPipeline(const PipeKey& key)
{
    auto found = m_PipelineCache.find(key);
    if (found != m_PipelineCache.end())
        return found->second.get();
    mtl::Ref<mtl::RenderPipelineState> pipeline;
    mtl::Ref<mtl::RenderPipelineDescriptor> d =
        metal::NewDescriptor<mtl::RenderPipelineDescriptor>(metal::g_Classes.renderPipeline);
    if (d != nullptr)
    {
        d->depthAttachmentPixelFormat = key.depthFormat;
        d->stencilAttachmentPixelFormat = key.stencilFormat;
        d->sampleCount = key.sampleCount;
        const auto* blend = static_cast<const DeviceBlendState*>(key.blendState);
        for (int i = 0; i < std::min(metal::g_LudraFBO.colorCount, 8); ++i)
        {
            auto a = metal::NewDescriptor<mtl::RenderPipelineColorAttachmentDescriptor>(
                metal::g_Classes.renderPipelineColorAttachment);
            if (a == nullptr)
                continue;
            a->pixelFormat = key.colorFormats[i];
            if (blend != nullptr && key.colorFormats[i] != 0)
            {
                const GfxBlendState& s = blend->sourceState;
                // Source times one plus destination times zero is a plain overwrite, so blending
                // can stay off. A write mask other than 15 turns it on even then, because the mask
                // is set only in the branch below.
                const bool identity = s.srcBlend == 1 && s.dstBlend == 0 && s.srcBlendAlpha == 1 &&
                                      s.dstBlendAlpha == 0 && s.blendOp == 0 && s.blendOpAlpha == 0;
                a->blendingEnabled = !(identity && s.renderTargetWriteMask == 15);
                if (a->blendingEnabled)
                {
                    a->rgbBlendOperation = BlendOperation(s.blendOp);
                    a->alphaBlendOperation = BlendOperation(s.blendOpAlpha);
                    a->sourceRGBBlendFactor = BlendFactor(s.srcBlend);
                    a->destinationRGBBlendFactor = BlendFactor(s.dstBlend);
                    a->sourceAlphaBlendFactor = BlendFactor(s.srcBlendAlpha);
                    a->destinationAlphaBlendFactor = BlendFactor(s.dstBlendAlpha);
                    a->writeMask = s.renderTargetWriteMask;
                }
            }
            d->colorAttachments[i] = a;
        }
        const auto* vp = static_cast<const GpuProgramMetal*>(key.vertexProgram);
        const auto* fp = static_cast<const GpuProgramMetal*>(key.fragmentProgram);
        // Shares the function without owning it: a shared_ptr built on an empty one frees nothing.
        // The program remains the owner and has to live until the pipeline is made below.
        if (vp != nullptr && vp->GetFunction() != nullptr)
            d->vertexFunction = std::shared_ptr<mtl::Function>(std::shared_ptr<mtl::Function>(), vp->GetFunction());
        if (fp != nullptr && fp->GetFunction() != nullptr)
            d->fragmentFunction = std::shared_ptr<mtl::Function>(std::shared_ptr<mtl::Function>(), fp->GetFunction());
        if (fp != nullptr && !fp->GetLabel().empty())
            d->label = fp->GetLabel();
        d->vertexDescriptor = metal::NewDescriptor<mtl::VertexDescriptor>(metal::g_Classes.vertex);
        const auto* declaration = static_cast<const VertexDeclarationMetal*>(key.vertexDeclaration);
        if (d->vertexDescriptor != nullptr && declaration != nullptr)
        {
            ChannelAssigns channels;
            std::memcpy(static_cast<void*>(&channels), key.channels, sizeof(channels));
            // Either the fixed-function targets or the generic ones are described, not a mixture,
            // depending on what the key found.
            const int first = key.fixedFunctionInputs ? 0 : kVertexCompAttrib0;
            const int last = key.fixedFunctionInputs ? kVertexCompAttrib0 : kVertexCompCount;
            bool streamUsed[5] = {};
            int attribute = 0;
            for (int t = first; t < last; ++t)
            {
                if ((channels.GetTargetMap() & (1u << t)) == 0)
                    continue;
                const ShaderChannel s = channels.GetSourceForTarget(VertexComponent(t));
                // Starts from the default channel, stream 4 with four floats, and replaces it when
                // the mesh has data for the source. A target without data thus reads ones.
                ChannelInfo info = m_DefaultChannelInfo;
                if (s >= 0 && s < kShaderChannelCount && declaration->GetLayout().channels[s].dimension != 0)
                    info = declaration->GetLayout().channels[s];
                // Fixed-function inputs are numbered in the order they are found: with targets 0
                // and 3 in use they get attributes 0 and 1. A generic target keeps its own place,
                // so its number does not depend on which others are in use.
                const int index = key.fixedFunctionInputs ? attribute++ : t - kVertexCompAttrib0;
                if (index >= mtl::VertexDescriptor::kMaxAttributes || info.stream > 4)
                    continue;
                auto a = metal::NewDescriptor<mtl::VertexAttributeDescriptor>(metal::g_Classes.vertexAttribute);
                if (a == nullptr)
                    continue;
                a->format = VertexFormat(info.format, info.dimension);
                a->offset = info.offset;
                // Buffer index 0 belongs to the stage's constants, so stream 0 is at index 1 and
                // the default stream 4 at index 5. DrawBuffers binds with the same shift, and the
                // layouts below use it too.
                a->bufferIndex = size_t(info.stream) + 1;
                d->vertexDescriptor->attributes[index] = a;
                streamUsed[info.stream] = true;
            }
            // Only streams that an attribute reads and that have a stride get a layout; the others
            // stay out of the descriptor.
            for (int stream = 0; stream < 4; ++stream)
                if (key.strides[stream] != 0 && streamUsed[stream])
                {
                    auto l =
                        metal::NewDescriptor<mtl::VertexBufferLayoutDescriptor>(metal::g_Classes.vertexBufferLayout);
                    if (l == nullptr)
                        continue;
                    l->stride = key.strides[stream];
                    l->stepFunction = mtl::kVertexStepFunctionPerVertex;
                    l->stepRate = 1;
                    d->vertexDescriptor->layouts[stream + 1] = l;
                }
            // A constant step makes each vertex read the same 16 bytes, so the one element in the
            // default buffer is enough for a mesh of any size. Metal wants a step rate of 0 with
            // it.
            if (streamUsed[4])
                if (auto l =
                        metal::NewDescriptor<mtl::VertexBufferLayoutDescriptor>(metal::g_Classes.vertexBufferLayout))
                {
                    l->stride = 16;
                    l->stepFunction = mtl::kVertexStepFunctionConstant;
                    l->stepRate = 0;
                    d->vertexDescriptor->layouts[5] = l;
                }
        }
        mtl::Error error;
        pipeline = m_Device->NewRenderPipelineStateWithDescriptor(*d, &error);
        if (pipeline == nullptr)
            printf_console("Metal: Error creating pipeline state: %s\n%s\n", error.localizedDescription.c_str(),
                           error.localizedFailureReason.c_str());
    }
    // A null result is stored as well, so a key that fails is compiled and reported once and not
    // again at each draw.
    m_PipelineCache[key] = pipeline;
    return pipeline.get();
}

// Finds or makes the Metal object for a pair of depth and stencil states. Metal puts both into one
// object, so the key holds both pointers and the projection flip.
mtl::DepthStencilState* GfxDeviceMetal::GetDepthStencil(const DepthStencilKey& key)
{
    auto found = m_DepthStencilCache.find(key);
    if (found != m_DepthStencilCache.end())
        return found->second.get();
    mtl::Ref<mtl::DepthStencilDescriptor> d =
        metal::NewDescriptor<mtl::DepthStencilDescriptor>(metal::g_Classes.depthStencil);
    if (d == nullptr)
        return nullptr;
    mtl::Ref<mtl::StencilDescriptor> front;
    mtl::Ref<mtl::StencilDescriptor> back;
    if (const auto* stencil = static_cast<const DeviceStencilState*>(key.stencilState))
    {
        const GfxStencilState& s = stencil->sourceState;
        // Builds the descriptor of one face. The read and write masks come from the state and are
        // the same for front and back.
        auto make = [&](uint8_t func, uint8_t fail, uint8_t zfail, uint8_t pass)
        {
            mtl::Ref<mtl::StencilDescriptor> e = metal::NewDescriptor<mtl::StencilDescriptor>(metal::g_Classes.stencil);
            if (e != nullptr)
            {
                e->stencilCompareFunction = CompareFunctionMetal(func);
                e->stencilFailureOperation = StencilOp(fail);
                e->depthFailureOperation = StencilOp(zfail);
                e->depthStencilPassOperation = StencilOp(pass);
                e->readMask = s.readMask;
                e->writeMask = s.writeMask;
            }
            return e;
        };
        // A compare function of 0 leaves that face without a descriptor, which means no stencil
        // test for it.
        if (s.stencilFuncFront != 0)
            front = make(s.stencilFuncFront, s.stencilFailOpFront, s.stencilZFailOpFront, s.stencilPassOpFront);
        if (s.stencilFuncBack != 0)
            back = make(s.stencilFuncBack, s.stencilFailOpBack, s.stencilZFailOpBack, s.stencilPassOpBack);
    }
    if (const auto* depth = static_cast<const DeviceDepthState*>(key.depthState))
    {
        d->depthCompareFunction = CompareFunctionMetal(depth->sourceState.depthFunc);
        d->depthWriteEnabled = depth->sourceState.depthWrite != 0;
    }
    // A missing hook counts as a newer system. Only on an older one are the two faces exchanged
    // for a flipped projection, which is why the flip is part of the key.
    const bool ios81 = metal::GetShellFunctions().ios81orNewer == nullptr || metal::GetShellFunctions().ios81orNewer();
    if (!ios81 && key.invertProjection != 0)
        std::swap(front, back);
    d->frontFaceStencil = front;
    d->backFaceStencil = back;
    // Numbered by the cache's size before the new entry goes in, so the first object is #0.
    d->label = "DepthState_#" + std::to_string(m_DepthStencilCache.size());
    mtl::Ref<mtl::DepthStencilState> state = m_Device->NewDepthStencilStateWithDescriptor(*d);
    m_DepthStencilCache[key] = state;
    return state.get();
}

// --- Drawing ---

void GfxDeviceMetal::DrawBuffers(IndexBuffer* indices, const VertexStreamSource* streams, int streamCount,
                                 const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                 const ChannelAssigns& channels)
{
    // Must come before PrepareFixedFunction, whose record reads it to choose between vertex
    // colours and a constant one.
    m_HasVertexColor = channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor;
    // A draw in the gap after a finished target, or without a ring buffer, is dropped.
    if (!metal::PrepareRenderTargetIfNeeded() || !m_ConstantBuffers.HasBuffer())
        return;
    // Programs made by PrepareFixedFunction are active as well, so the flag is needed to tell them
    // from a pass's own and to run it again for each such draw.
    if (m_FixedFunctionActive || m_ActivePrograms[kShaderVertex] == nullptr ||
        m_ActivePrograms[kShaderFragment] == nullptr)
        if (!PrepareFixedFunction(channels))
            return;
    if (declaration == nullptr || rangeCount <= 0)
        return;
    // The bound-buffer arrays are indexed by stream below, so the count must not go past
    // kMaxVertexStreams.
    streamCount = std::clamp(streamCount, 0, int(kMaxVertexStreams));
    // The key of the draw before holds while its parts are the same.
    const PipeKey& key = m_LastKey;
    uint8_t strides[4] = {};
    for (int i = 0; i < std::min(streamCount, 4); ++i)
        strides[i] = uint8_t(streams[i].stride);
    // Changes of program, blend state or depth state raise m_PipeKeyDirty, and a new target
    // changes the generation. Declaration, strides and channels come with each call and raise
    // nothing, so they are compared here. This spares a lookup in the cache for most runs of
    // similar draws.
    const bool same = !m_PipeKeyDirty && m_LastTargetGeneration == metal::g_LudraFBOGeneration &&
                      key.vertexDeclaration == declaration && std::memcmp(key.strides, strides, 4) == 0 &&
                      std::memcmp(key.channels, &channels, sizeof(key.channels)) == 0;
    if (!same)
    {
        BuildPipeKey(m_LastKey, declaration, channels, streams, streamCount);
        m_LastPipeline = GetPipeline(m_LastKey);
        m_PipeKeyDirty = false;
        m_LastTargetGeneration = metal::g_LudraFBOGeneration;
    }
    mtl::RenderPipelineState* pipeline = m_LastPipeline;
    if (pipeline == nullptr)
    {
        // The key is a reference to m_LastKey, so it already describes the failed pipeline.
        // Looking it up adds a false entry, and the message appears once per key however often it
        // is drawn with.
        if (!m_ReportedFailures[key])
        {
            m_ReportedFailures[key] = true;
            printf_console("Metal: draws with a pipeline that could not be created are dropped\n");
        }
        return;
    }
    BeforeDrawCall(false);
    // Read after BeforeDrawCall, which prepares the render target and may thereby have opened a
    // new encoder.
    mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder.get();
    if (encoder == nullptr)
        return;
    if (pipeline != m_CurrentPipeline)
    {
        m_CurrentPipeline = pipeline;
        encoder->SetRenderPipelineState(pipeline);
    }
    if (m_DepthStencilDirty)
    {
        // Lowered only here, where the state really reaches an encoder; a draw dropped earlier
        // leaves it raised for the next one.
        m_DepthStencilDirty = false;
        DepthStencilKey dsKey;
        std::memset(&dsKey, 0, sizeof(dsKey));
        dsKey.depthState = m_CurrentDepthState;
        dsKey.stencilState = m_CurrentStencilState;
        dsKey.invertProjection = m_InvertProjectionMatrix ? 1 : 0;
        encoder->SetDepthStencilState(GetDepthStencil(dsKey));
        encoder->SetStencilReferenceValue(uint32_t(m_StencilRef));
    }
    // Without a raster state the flag stays up, so the settings go out with the first draw that
    // has one.
    if (m_RasterDirty && m_CurrentRasterState != nullptr)
    {
        m_RasterDirty = false;
        const GfxRasterState& r = m_CurrentRasterState->sourceState;
        const int cull = m_ForceCullMode != kCullUnknown ? int(m_ForceCullMode) : int(r.cullMode);
        encoder->SetCullMode(kCullModesMetal[std::clamp(cull, 0, 2)]);
        // Each of the three settings reverses the winding. With all off, the first comparison is
        // true and the flip false, so the winding is 0, clockwise; turning on any one gives 1, and
        // turning on a second brings it back to 0. Without culling it stays 0.
        const bool ccw = cull != 0 && ((m_BackfaceMode == m_UserBackfaceMode) == m_InvertProjectionMatrix);
        encoder->SetFrontFacingWinding(ccw ? 1 : 0);
        encoder->SetDepthBias(float(r.depthBias) + m_GlobalDepthBias, r.slopeScaledDepthBias + m_GlobalSlopeDepthBias,
                              0.0f);
        encoder->SetTriangleFillMode(m_Wireframe ? 1 : 0);
    }
    if (m_TexturesDirty)
    {
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
            for (int slot = 0; slot < 32; ++slot)
                if (m_TextureSlots[stage][slot] != TextureID(-1) && m_TextureSlots[stage][slot] != 0)
                    m_Textures.SetTexture(ShaderType(stage), slot, slot, m_TextureSlots[stage][slot], 0.0f);
        m_TexturesDirty = false;
    }
    mtl::Buffer* indexBuffer = indices != nullptr ? static_cast<IndexBufferMetal*>(indices)->GetBuffer() : nullptr;
    // An indexed draw whose buffer has no memory yet is dropped; going on would draw the vertices
    // without their indices.
    if (indices != nullptr && indexBuffer == nullptr)
        return;
    int64_t lastBaseVertex = -1;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        // The cast turns a negative value into a very large one, so this one test covers both ends
        // before kTopologyMetal is indexed.
        if (uint32_t(range.topology) > kPrimitivePoints)
        {
            // No primitive kind to draw it as: the range is left out, but
            // counted as every range is, with no primitives.
            m_Stats.AddDrawCall(0, range.vertexCount);
            if (i == 0)
                m_Stats.AddBatch();
            continue;
        }
        // Streams are looked at again only when the base vertex differs from the range before,
        // since the buffers are the same for the whole call.
        if (int64_t(range.baseVertex) != lastBaseVertex)
        {
            lastBaseVertex = range.baseVertex;
            for (int j = 0; j < streamCount; ++j)
            {
                mtl::Buffer* buffer =
                    streams[j].buffer != nullptr ? static_cast<VertexBufferMetal*>(streams[j].buffer)->GetBuffer()
                                                 : nullptr;
                // The base vertex is applied by moving the start of each stream, as the draw calls
                // below are not given one: with a stride of 32 and base vertex 100 the stream
                // starts at byte 3200.
                const int offset = int(streams[j].stride * range.baseVertex);
                // Skips a bind already in place from this call or an earlier draw. InvalidateState
                // clears the record when the encoder changes.
                if (buffer == m_BoundVertexBuffers[j] && offset == m_BoundVertexOffsets[j])
                    continue;
                m_BoundVertexBuffers[j] = buffer;
                m_BoundVertexOffsets[j] = offset;
                encoder->SetVertexBuffer(buffer, size_t(offset), size_t(j) + 1);
            }
        }
        if (key.needsDefaultAttributes)
            encoder->SetVertexBuffer(m_DefaultAttributeBuffer.get(), 0, 5);
        const uint32_t type = kTopologyMetal[range.topology];
        uint32_t count = range.vertexCount;
        if (indexBuffer != nullptr)
        {
            // Indices are 16 bits wide here, and firstIndexByte is an offset in bytes, not a
            // number of indices.
            encoder->DrawIndexedPrimitives(type, range.indexCount, mtl::kIndexTypeUInt16, indexBuffer,
                                           range.firstIndexByte);
            count = range.indexCount;
        }
        else
        {
            encoder->DrawPrimitives(type, range.firstVertex, range.vertexCount);
        }
        m_Stats.AddDrawCall(GetPrimitiveCount(count, range.topology, true), range.vertexCount);
        // The ranges of one call make a single batch, counted with the first of them, whether or
        // not that one is drawn.
        if (i == 0)
            m_Stats.AddBatch();
    }
}

// Puts the draw's matrices into the constant block of each active stage and binds the blocks. If
// nothing has changed since the last draw on this encoder, it only marks the block as read.
void GfxDeviceMetal::BeforeDrawCall(bool)
{
    // Has to run before m_MVP is made, which multiplies by m_WorldView.
    RecomputeWorldView();
    metal::PrepareRenderTargetIfNeeded();
    ConstantBuffersMetal& ring = m_ConstantBuffers;
    // The draw before wrote these very values into this block and bound it
    // on this encoder: writing them again would change no byte.
    if (!m_MVPDirty && !m_ConstantsStale && ring.Version() == m_ConstantsVersion &&
        metal::g_EncoderSerial == m_ConstantsSerial)
    {
        // Marked even though nothing was written: this draw reads the block too, so the next write
        // must go to a copy.
        ring.MarkBlockDrawn();
        return;
    }
    if (m_MVPDirty)
    {
        // Comes out as device projection times view times world. It is kept between draws and made
        // again only after one of the three has changed.
        m_MVP = m_DeviceProjection;
        m_MVP *= m_WorldView;
        m_MVPDirty = false;
    }
    for (int stage = 1; stage < kShaderTypeCount; ++stage)
    {
        if (m_ActivePrograms[stage] == nullptr || m_ActiveParams[stage] == nullptr)
            continue;
        const BuiltinShaderParamIndices& indices = m_ActiveParams[stage]->GetBuiltinParams();
        m_BuiltinParamIndices[stage] = &indices;
        const ShaderType type = ShaderType(stage);
        const int space = ring.StageSize(type);
        const MatrixParamData* mat = indices.mat;
        WriteMatrix(ring, type, space, mat[kShaderInstanceMatMVP], m_MVP);
        WriteMatrix(ring, type, space, mat[kShaderInstanceMatMV], m_WorldView);
        WriteMatrix(ring, type, space, mat[kShaderInstanceMatM], m_World);
        // The inverses and transposes are worked out only for a program that uses them, as an
        // index of -1 means it does not. The plain matrices above are ready anyway, and
        // WriteMatrix tests their index itself.
        if (mat[kShaderInstanceMatInvM].gpuIndex != -1)
        {
            Matrix4x4f inverse;
            InvertMatrix4x4_General3D(m_World.GetPtr(), inverse.GetPtr());
            WriteMatrix(ring, type, space, mat[kShaderInstanceMatInvM], inverse);
        }
        if (mat[kShaderInstanceMatTransMV].gpuIndex != -1)
        {
            Matrix4x4f transposed = m_WorldView;
            transposed.Transpose();
            WriteMatrix(ring, type, space, mat[kShaderInstanceMatTransMV], transposed);
        }
        if (mat[kShaderInstanceMatInvTransMV].gpuIndex != -1)
        {
            Matrix4x4f inverse;
            InvertMatrix4x4_General3D(m_WorldView.GetPtr(), inverse.GetPtr());
            inverse.Transpose();
            WriteMatrix(ring, type, space, mat[kShaderInstanceMatInvTransMV], inverse);
        }
        if (mat[kShaderInstanceMatNormalMatrix].gpuIndex != -1)
        {
            // The inverse transpose of the upper 3 by 3 part, which keeps normals at right angles
            // to surfaces under uneven scaling. It is widened to 4 by 4 because WriteMatrix copies
            // 64 bytes.
            Matrix3x3f n(m_WorldView);
            n.InvertTranspose();
            WriteMatrix(ring, type, space, mat[kShaderInstanceMatNormalMatrix], Matrix4x4f(n));
        }
    }
    // Bound once every stage's writes are in: a copy for a later stage's
    // write moves the whole block.
    mtl::RenderCommandEncoder* encoder = metal::g_CurrentEncoder.get();
    for (int stage = 1; stage < kShaderTypeCount; ++stage)
        if (m_ActivePrograms[stage] != nullptr && m_ActiveParams[stage] != nullptr)
            ring.BindBuffer(ShaderType(stage), encoder, metal::g_EncoderSerial);
    ring.MarkBlockDrawn();
    m_ConstantsStale = false;
    // Taken after all writes, since each of them may change the version. An older number would
    // never match at the next draw, and the shortcut at the top would not be used.
    m_ConstantsVersion = ring.Version();
    m_ConstantsSerial = metal::g_EncoderSerial;
}

// --- Render targets ---

void GfxDeviceMetal::Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    metal::ClearRenderTarget(flags, color, depth, stencil);
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             int, TextureDimension dimension, int format,
                                                             uint32_t flags)
{
    RenderSurfaceDesc desc {width, height, samples, false};
    return metal::CreateColorRenderSurfaceFull(format, texture, dimension, flags, desc);
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, int depthFormat,
                                                             uint32_t flags)
{
    RenderSurfaceDesc desc {width, height, samples, false};
    return metal::CreateDepthRenderSurfaceFull(depthFormat, texture, dimension, flags, desc);
}

// Back buffers belong to the device and are left alone. Another surface is first removed from the
// current target, so that later size queries and pipeline keys do not read a destroyed object, and
// the caller's handle is nulled at the end.
void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    for (RenderSurfaceBase*& c : metal::g_LudraFBO.color)
        if (c == surface)
            c = nullptr;
    if (metal::g_LudraFBO.depth == surface)
        metal::g_LudraFBO.depth = nullptr;
    metal::DestroyRenderSurface(static_cast<RenderSurfaceMetal*>(surface));
    surface = nullptr;
}

void GfxDeviceMetal::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    FramebufferAttachmentsMetal a;
    // Count and face are brought into range, since the count bounds loops over eight colour slots
    // and a cube has faces 0 to 5.
    a.colorCount = std::clamp(setup.colorCount, 0, 8);
    for (int i = 0; i < a.colorCount; ++i)
        a.color[i] = setup.color[i];
    a.depth = setup.depth;
    a.mipLevel = setup.mipLevel;
    a.cubemapFace = std::clamp(setup.cubemapFace, 0, 5);
    // Setting the target that is already current keeps the pass, and all that is bound in it,
    // going.
    if (a == metal::g_LudraFBO)
        return;
    m_Stats.AddRenderTargetChange();
    // The new target is drawn in a pass of its own, so nothing known about the old encoder holds
    // any more.
    InvalidateState();
    metal::SetRenderTarget(a);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    auto* from = static_cast<RenderSurfaceMetal*>(source);
    auto* to = static_cast<RenderSurfaceMetal*>(destination);
    if (from == nullptr || to == nullptr || from->extraTexture == nullptr)
        return;
    // Nothing is copied: the destination takes a share in the source's extraTexture. If it has a
    // texture ID, that ID is registered again, so that shaders sampling it get this texture and
    // not the one before.
    to->texture = from->extraTexture;
    if (to->textureID != 0)
        m_Textures.AddCreatedTexture(to->textureID, to->texture, false);
}

// Only notes that the old contents are not needed when a pass next loads the surface; its texture
// is kept.
void GfxDeviceMetal::DiscardContents(RenderSurfaceHandle& surface)
{
    if (surface != nullptr)
        surface->loadAction = 2;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 8 ? metal::g_LudraFBO.color[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() const
{
    return metal::g_LudraFBO.depth;
}

int GfxDeviceMetal::GetActiveRenderTargetCount() const
{
    return metal::g_LudraFBO.colorCount;
}

int GfxDeviceMetal::GetCurrentTargetWidth() const
{
    // The first colour surface gives the size of the whole target; without one the answer is 0,
    // here and for the height.
    return metal::g_LudraFBO.color[0] != nullptr ? metal::g_LudraFBO.color[0]->width : 0;
}

int GfxDeviceMetal::GetCurrentTargetHeight() const
{
    return metal::g_LudraFBO.color[0] != nullptr ? metal::g_LudraFBO.color[0]->height : 0;
}

// --- Frames ---

void GfxDeviceMetal::StartFrameRendering(int frame)
{
    // The frame number goes to the log limiter and to the constant ring, which compares it with
    // the last frame the GPU finished to decide whether a buffer may be used again.
    m_FrameIndex = frame;
    metal::SetLogFrame(frame);
    m_ConstantBuffers.NewFrame(frame);
}

void GfxDeviceMetal::BeginFrame()
{
    // The shell hears of each frame number once, even if BeginFrame is called several times before
    // StartFrameRendering brings a new one.
    if (m_FrameIndex != m_LastAnnouncedFrame)
    {
        if (metal::GetShellFunctions().startFrameRendering != nullptr)
            metal::GetShellFunctions().startFrameRendering();
        m_LastAnnouncedFrame = m_FrameIndex;
    }
    m_InsideFrame = true;
    metal::StartFrameRendering();
}

void GfxDeviceMetal::PresentFrame()
{
    // The last pass has to be closed before the shell presents, as Metal does not commit a command
    // buffer with an open encoder.
    metal::FinishCurrentRenderTarget();
    struct PresentRecord
    {
        GfxDeviceStats stats;
    };
    // Lives on the stack, so the hook may read it during the call but must not keep the pointer.
    const PresentRecord record {m_Stats};
    if (metal::GetShellFunctions().presentContext != nullptr)
        metal::GetShellFunctions().presentContext(&record);
    InvalidateState();
}

// --- Readback ---

namespace
{
// Reads a region of the surface (rows bottom up as the engine counts them)
// into tight rows of its readback format; false without a texture.
bool ReadSurfacePixels(RenderSurfaceMetal* surface, int x, int y, int width, int height,
                       std::vector<uint8_t>& pixels, int& format, int& rowBytes)
{
    if (surface == nullptr || width <= 0 || height <= 0)
        return false;
    // A colour surface with an extraTexture is read from that one. On a depth surface the field is
    // the stencil part, so its main texture is read.
    mtl::Texture* source = surface->extraTexture != nullptr && surface->colorSurface ? surface->extraTexture.get()
                                                                                     : surface->texture.get();
    if (source == nullptr || x < 0 || y < 0 || size_t(x + width) > source->Width() ||
        size_t(y + height) > source->Height())
        return false;
    format = metal::LudraTextureFormat(source->PixelFormat());
    rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    pixels.assign(size_t(rowBytes) * size_t(height), 0);
    // Metal counts rows from the top and the caller from the bottom: in a texture 480 high, 100
    // rows from y = 0 start at row 480 - 0 - 100 = 380.
    const size_t top = source->Height() - size_t(y) - size_t(height);
    return source->GetBytes(pixels.data(), size_t(rowBytes),
                            mtl::Region::Make2D(size_t(x), top, size_t(width), size_t(height)), 0);
}

// Ends the pass keeping the attachments' contents, and waits for the GPU.
void FlushForReadback()
{
    // Action 0 for load and store keeps the contents: the pass that ends here stores its result,
    // and the pass that follows starts from it.
    for (RenderSurfaceBase* s : {metal::g_LudraFBO.color[0], metal::g_LudraFBO.depth})
        if (s != nullptr)
            s->loadAction = 0, s->storeAction = 0;
    metal::EndPassKeepingState();
    if (metal::g_CurrentCommandBuffer != nullptr)
    {
        // The wait is needed because the CPU reads the texture next. A committed command buffer
        // takes no more commands, so it is dropped, and each caller starts a new one with
        // RestartCommandBuffer.
        metal::g_CurrentCommandBuffer->Commit();
        metal::g_CurrentCommandBuffer->WaitUntilCompleted();
        metal::g_CurrentCommandBuffer.reset();
    }
}

// Converts tight rows (top first) into the image, flipped so the bottom row comes first.
void CopyFlipped(const std::vector<uint8_t>& pixels, int format, int rowBytes, int width, int height,
                 ImageReference& target)
{
    // The const_cast serves the constructor only: this image is the source of the copy and is not
    // written to.
    ImageReference from(width, height, rowBytes, format, const_cast<uint8_t*>(pixels.data()));
    target.BlitImage(from);
    target.FlipImageY();
}
}  // namespace

// The readbacks end the pass, so the target goes back to "set": the next
// draw opens a new pass (loading the contents) instead of using the ended
// encoder. A region outside the surface reads nothing and answers false.
bool GfxDeviceMetal::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    // Tested before the flush, so a call without a destination does not break up the current pass.
    if (rgba32 == nullptr)
        return false;
    FlushForReadback();
    std::vector<uint8_t> pixels;
    int format = 0;
    int rowBytes = 0;
    const bool ok =
        ReadSurfacePixels(&metal::g_BackBufferColorSurface, left, bottom, width, height, pixels, format, rowBytes);
    if (ok)
    {
        // The rows are packed at four bytes per pixel, so the caller's buffer must hold width *
        // height * 4 bytes: 100 by 50 pixels need 20000.
        ImageReference out(width, height, width * 4, kTexFormatRGBA32, rgba32);
        CopyFlipped(pixels, format, rowBytes, width, height, out);
    }
    metal::RestartCommandBuffer();
    metal::g_LudraFBOState = metal::kFBOTargetSet;
    return ok;
}

bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                   int destY)
{
    // Reads the current first colour target, not the back buffer as CaptureScreenshot does. The
    // flush comes first so that draws recorded so far are in the texture.
    FlushForReadback();
    std::vector<uint8_t> pixels;
    int format = 0;
    int rowBytes = 0;
    const bool ok = ReadSurfacePixels(static_cast<RenderSurfaceMetal*>(metal::g_LudraFBO.color[0]), left, bottom,
                                      width, height, pixels, format, rowBytes);
    if (ok)
    {
        ImageReference part = image.ClipImage(destX, destY, width, height);
        if (part.GetImageData() != nullptr)
        {
            // Flipped at full size in a temporary image before it is clipped: were the clipped
            // part flipped instead, a region hanging over the image's edge would keep the wrong
            // rows.
            Image flipped(width, height, image.GetFormat(), kMemTempAlloc);
            CopyFlipped(pixels, format, rowBytes, width, height, flipped);
            part.BlitImage(0, 0, flipped);
        }
    }
    metal::g_LudraFBOState = metal::kFBOTargetSet;
    metal::RestartCommandBuffer();
    InvalidateState();
    return ok;
}

// Copies part of the current colour target into another surface's texture. Equal formats are
// copied by the GPU within the current command buffer; different ones go through the CPU and wait
// for it. Nothing happens unless a pass is open and both textures exist.
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                           int height)
{
    auto* destination = static_cast<RenderSurfaceMetal*>(color);
    auto* source = static_cast<RenderSurfaceMetal*>(metal::g_LudraFBO.color[0]);
    if (metal::g_LudraFBOState != metal::kFBOPassOpen || destination == nullptr || source == nullptr ||
        destination->texture == nullptr)
        return;
    mtl::Texture* from = source->extraTexture != nullptr ? source->extraTexture.get() : source->texture.get();
    if (from == nullptr)
        return;
    if (from->PixelFormat() == destination->texture->PixelFormat())
    {
        // Keeps what has been drawn, as the pass is interrupted here and drawing goes on in a new
        // one afterwards.
        for (RenderSurfaceBase* s : {metal::g_LudraFBO.color[0], metal::g_LudraFBO.depth})
            if (s != nullptr)
                s->loadAction = 0, s->storeAction = 0;
        // Metal allows one open encoder per command buffer, so the render pass has to end before
        // the blit encoder is made.
        metal::EndPassKeepingState();
        if (metal::g_CurrentCommandBuffer != nullptr)
            if (mtl::Ref<mtl::BlitCommandEncoder> blit = metal::g_CurrentCommandBuffer->NewBlitCommandEncoder())
            {
                blit->CopyFromTexture(from, 0, 0, mtl::Origin {size_t(x), size_t(y), 0},
                                      mtl::Size {size_t(width), size_t(height), 1}, destination->texture.get(), 0, 0,
                                      mtl::Origin {});
                blit->EndEncoding();
            }
    }
    else
    {
        // Converted into the destination's own format, which the blitter must write.
        const int targetFormat = metal::LudraTextureFormat(destination->texture->PixelFormat());
        const bool plain = destination->texture->PixelFormat() == 70 || destination->texture->PixelFormat() == 71 ||
                           destination->texture->PixelFormat() == 80 || destination->texture->PixelFormat() == 81 ||
                           destination->texture->PixelFormat() == 115 || destination->texture->PixelFormat() == 125;
        // Refused before the flush, so the open pass and its encoder go on as if the call had not
        // been made.
        if (!plain || !IsBlitterFormat(targetFormat))
        {
            ErrorString("Metal: GrabIntoRenderTexture cannot write pixel format " +
                        std::to_string(destination->texture->PixelFormat()) + "; nothing copied");
            return;
        }
        FlushForReadback();
        std::vector<uint8_t> pixels;
        int format = 0;
        int rowBytes = 0;
        if (ReadSurfacePixels(source, x, y, width, height, pixels, format, rowBytes))
        {
            Image converted(width, height, targetFormat, kMemTempAlloc);
            ImageReference from(width, height, rowBytes, format, pixels.data());
            converted.BlitImage(from);
            destination->texture->ReplaceRegion(mtl::Region::Make2D(0, 0, size_t(width), size_t(height)), 0, 0,
                                                converted.GetImageData(), size_t(converted.GetRowBytes()), 0);
        }
        // Only this branch needs a new command buffer, as FlushForReadback committed the old one;
        // the blit above was recorded into the buffer still in use.
        metal::RestartCommandBuffer();
    }
    // The pass was ended in both branches: the next draw has to open a new one and send its state
    // again.
    metal::g_LudraFBOState = metal::kFBOTargetSet;
    InvalidateState();
}

// --- Names ---

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (mtl::Texture* t = m_Textures.GetNativeTexture(texture); t != nullptr && name != nullptr)
        t->label = name;
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name)
{
    auto* s = static_cast<RenderSurfaceMetal*>(surface);
    if (s == nullptr || name == nullptr)
        return;
    // A surface may have two textures, and both get the same label.
    if (s->texture != nullptr)
        s->texture->label = name;
    if (s->extraTexture != nullptr)
        s->extraTexture->label = name;
}

void GfxDeviceMetal::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    if (buffer != nullptr && name != nullptr)
        if (mtl::Buffer* b = static_cast<VertexBufferMetal*>(buffer)->GetBuffer())
            b->label = name;
}

void GfxDeviceMetal::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    if (buffer != nullptr && name != nullptr)
        if (mtl::Buffer* b = static_cast<IndexBufferMetal*>(buffer)->GetBuffer())
            b->label = name;
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program != nullptr && name != nullptr)
        static_cast<GpuProgramMetal*>(program)->SetLabel(name);
}

// --- Registry ---

GfxDevice* CreateMetalGfxDevice()
{
    int width = 0;
    int height = 0;
    // The screen is set up before the device is asked for. Without the hook the size stays 0 by 0,
    // and it is used for the message only.
    if (metal::GetShellFunctions().initMainScreen != nullptr)
        metal::GetShellFunctions().initMainScreen(&width, &height);
    printf_console("Init: screen size %ix%i\n", width, height);
    mtl::Ref<mtl::Device> device =
        metal::GetShellFunctions().getDevice != nullptr ? metal::GetShellFunctions().getDevice() : nullptr;
    if (device == nullptr)
        return nullptr;
    // The caps must be filled before a device is used, as the light and texture stage limits are
    // read from them.
    gGraphicsCaps.InitMetal(device->Name().c_str());
    return new GfxDeviceMetal(device);
}

// Makes the Metal device available under its renderer type; nothing is created until the
// registered function is called.
void RegisterGfxDeviceMetalCreator()
{
    RegisterGfxDeviceCreator(kGfxRendererMetal, &CreateMetalGfxDevice);
}
