/*
 * Implements the engine's graphics device on OpenGL ES 2 and 3. State descriptions become cached
 * device objects, and the setters compare them with m_State so that mainly changes reach the
 * driver. Transform, light, fog and material setters store values, which BeforeDrawCall turns into
 * uploads: it binds the active framebuffer, chooses a generated program when no GLSL program is
 * bound, then sends matrices and constant buffers. Render targets live in the globals of the gles
 * framebuffer functions, and the context is handled through functions the shell installs. The
 * creators at the end make a context and load the GL entry points before constructing a device,
 * because the constructor already makes GL calls.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>

#include <EGL/egl.h>

#include "Runtime/GfxDevice/DrawImmediate.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BuffersGLES.h"
#include "Runtime/GfxDevice/opengles/FixedFunctionGLES.h"
#include "Runtime/GfxDevice/opengles/FrameBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslProgramGLES.h"
#include "Runtime/GfxDevice/opengles/ReadbackGLES.h"
#include "Runtime/GfxDevice/opengles/TexturesGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Process-wide because a context has to be created before there is a device to hold the functions.
// Each entry may be null and is tested before it is called.
ContextFunctionsGLES gContextFunctions;

// The index is the engine's comparison value, so the order must follow that enum: 4 gives
// GL_LEQUAL, for example.
constexpr uint16_t kCmpFuncGLES[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Indexed by the engine's blend mode: 0 is GL_ZERO and 1 is GL_ONE, the two values InitCommonState
// writes as plain numbers.
constexpr uint16_t kBlendModeGLES[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR,
                                       GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                       GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA};
constexpr uint16_t kBlendFuncGLES[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, 0x8007 /*MIN*/,
                                       0x8008 /*MAX*/};
constexpr uint16_t kStencilOpGLES[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP,
                                       GL_DECR_WRAP};
constexpr GLenum kAlphaTestQCOM = 0x0BC0;
// Indexed by primitive type. Entry 2 is drawn as plain triangles, like entry 0. DrawBuffers
// replaces values past the end before it looks here.
constexpr uint32_t kTopologyGLES[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP,
                                      GL_POINTS};

// A value past the table takes entry 8, GL_ALWAYS, so an unknown comparison passes instead of
// reading out of bounds.
uint16_t CmpFunc(uint8_t func)
{
    return kCmpFuncGLES[func < 9 ? func : 8];
}
// An unknown mode takes entry 1, GL_ONE.
uint16_t BlendMode(uint8_t mode)
{
    return kBlendModeGLES[mode < 11 ? mode : 1];
}
// 0xFFFF stands for an operation GL has no equation for. ApplyBlendState tests for it and then
// leaves the equation alone.
uint16_t BlendFunc(uint8_t op)
{
    return op < 5 ? kBlendFuncGLES[op] : 0xFFFF;
}
// An unknown operation takes entry 0, GL_KEEP, which leaves the stencil value as it is.
uint16_t StencilOp(uint8_t op)
{
    return kStencilOpGLES[op < 8 ? op : 0];
}

// Makes a map key from the raw bytes of a description, so T has to be trivially copyable. Padding
// bytes are part of the key too, which matters to whoever builds the description.
template <class T>
std::vector<uint8_t> KeyOf(const T& value)
{
    std::vector<uint8_t> key(sizeof(T));
    std::memcpy(key.data(), &value, sizeof(T));
    return key;
}

// Source factor ONE with destination ZERO, for colour and alpha alike, counts as no blending.
// ApplyBlendState then switches GL_BLEND off and sends neither factors nor equations.
bool Blends(const DeviceBlendStateGLES& s)
{
    return !(s.srcColor == GL_ONE && s.dstColor == GL_ZERO && s.srcAlpha == GL_ONE && s.dstAlpha == GL_ZERO);
}

// These two equations need gGraphicsCaps.hasBlendMinMax, which ApplyBlendState checks before
// sending either.
bool IsMinMax(uint16_t equation)
{
    return equation == 0x8007 || equation == 0x8008;
}

// Index and vertex buffers on a pooled GL buffer, with a CPU staging copy
// for writes when the buffer cannot be mapped.
template <class Base>
class DrawBufferGLES final : public Base
{
public:
    DrawBufferGLES(bool index) : m_Index(index) {}
    ~DrawBufferGLES() override
    {
        if (m_Data != nullptr)
            m_Data->Release();
    }
    DataBufferGLES* GetData() const { return m_Data; }

    // Sets mode and size and uploads the data if there is some; null data with a size just makes
    // sure a buffer of that size exists. A change of mode gives the GL buffer back, because its
    // usage is fixed when it is acquired. m_HaveMode makes the first call choose a usage even when
    // the mode equals the one the base class starts with.
    void Update(GfxBufferMode mode, size_t size, const void* data)
    {
        if (mode != this->m_Mode || !m_HaveMode)
        {
            this->m_Mode = mode;
            m_HaveMode = true;
            // Usages 3 and 4 are for index buffers and 0 to 2 for vertex buffers. A vertex buffer
            // in mode 3 gets 2, in mode 0 gets 0, and in another mode 1.
            m_Usage = m_Index ? (mode == 0 ? 3 : 4) : (mode == 0 ? 0 : mode == 3 ? 2 : 1);
            ReleaseData();
        }
        this->m_Size = uint32_t(size);
        EnsureBuffer(size);
        if (m_Data != nullptr && data != nullptr && size > 0)
            m_Data->Upload(0, size, data);
    }
    // Hands out memory for size bytes from offset, either mapped or in the staging copy, and must
    // be paired with EndWrite. Size 0 means the rest of the buffer: offset 64 in a buffer of 256
    // bytes gives 192. An offset at or past the end leaves nothing to write and returns null.
    void* BeginWrite(size_t offset, size_t size)
    {
        if (size == 0)
            size = offset < this->m_Size ? this->m_Size - offset : 0;
        // The first sum test catches wrap-around of size_t. The second is there because m_Size
        // holds 32 bits.
        if (size == 0 || offset + size < offset || offset + size > UINT32_MAX)
            return nullptr;
        // A write past the end extends the buffer instead of failing.
        if (offset + size > this->m_Size)
            this->m_Size = uint32_t(offset + size);
        m_WriteSize = size;
        if (gGraphicsCaps.gles.hasMapBufferRange)
        {
            EnsureBuffer(this->m_Size);
            if (m_Data == nullptr)
                return nullptr;
            // When mapping fails, control falls through to the staging copy, so the caller still
            // gets memory to write to. m_Mapped records which of the two ways EndWrite has to
            // finish.
            void* pointer = m_Data->Map(offset, size, 0x3A);
            m_Mapped = pointer != nullptr;
            m_Offset = offset;
            if (m_Mapped)
                return pointer;
        }
        // The staging copy spans the whole buffer and not just the written range, so that offset
        // can index it directly. It does not shrink here.
        m_Staging.resize(std::max<size_t>(m_Staging.size(), this->m_Size));
        m_Offset = offset;
        return m_Staging.data() + offset;
    }
    // Finishes the write that BeginWrite started. The caller may report fewer bytes than it asked
    // for, and a larger number is cut to the size that was granted.
    void EndWrite(size_t written)
    {
        written = std::min(written, m_WriteSize);
        if (m_Mapped)
        {
            // The flushed range counts from the start of the mapping, not of the buffer, hence 0
            // and not m_Offset.
            m_Data->FlushMappedRange(0, written);
            m_Data->Unmap();
            m_Mapped = false;
            return;
        }
        // Keeps the upload inside the staging copy: with 100 staged bytes and offset 80, a report
        // of 40 is cut to 20.
        if (m_Offset + written > m_Staging.size())
            written = m_Staging.size() > m_Offset ? m_Staging.size() - m_Offset : 0;
        EnsureBuffer(m_Offset + written);
        if (m_Data != nullptr && written > 0)
            m_Data->Upload(m_Offset, written, m_Staging.data() + m_Offset);
        // Buffers in mode 0 give the staging memory back. Swapping with an empty vector frees it,
        // where clear() would keep the capacity. Other modes keep it for the next write.
        if (this->m_Mode == 0)
            std::vector<uint8_t>().swap(m_Staging);
    }

private:
    void ReleaseData()
    {
        if (m_Data != nullptr)
            m_Data->Release();
        m_Data = nullptr;
    }
    // Makes m_Data a buffer of at least size bytes that can be written without waiting for the
    // GPU. One that is too small, or whose update would stall, goes back and another is acquired.
    // Size 0 acquires nothing, so m_Data can still be null afterwards and callers test for that.
    void EnsureBuffer(size_t size)
    {
        if (m_Data != nullptr && (m_Data->GetSize() < size || BufferUpdateCausesStallGLES(*m_Data)))
            ReleaseData();
        if (m_Data == nullptr && size > 0)
        {
            m_Data = GetBufferManagerGLES().AcquireBuffer(size, m_Usage);
            // Usage 2, that is vertex buffers in mode 3, gets its storage at once instead of at
            // the first upload.
            if (m_Data != nullptr && m_Usage == 2)
                m_Data->EnsureStorage(size);
        }
    }

    // Decides in Update which group of usages the buffer is acquired with.
    bool m_Index;
    bool m_HaveMode = false;
    int m_Usage = 0;
    DataBufferGLES* m_Data = nullptr;
    std::vector<uint8_t> m_Staging;
    // True between a BeginWrite that mapped the buffer and its EndWrite, false when the staging
    // copy is in use.
    bool m_Mapped = false;
    size_t m_Offset = 0;
    // Bytes granted by the last BeginWrite, the upper limit for what EndWrite accepts.
    size_t m_WriteSize = 0;
};
using IndexBufferGLES = DrawBufferGLES<IndexBuffer>;
using VertexBufferGLES = DrawBufferGLES<VertexBuffer>;

// The framebuffer layer takes a plain function pointer with no user data, so its clears find the
// device through this variable. The constructor sets it, and the destructor resets it if it still
// names that device.
GfxDeviceGLES* gClearDevice = nullptr;
void ClearThroughDevice(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    if (gClearDevice != nullptr)
        gClearDevice->Clear(flags, color, depth, stencil);
}

// The object behind a TextureCombinersHandle, made by CreateTextureCombiners and freed by
// DeleteTextureCombiners, which has to cast back to this type.
struct CombinersGLES
{
    int count = 0;
    // Without the stages' description the combiners sample nothing.
    std::vector<TextureCombinerBinding> stages;
};

GpuProgram* CreateGlslProgramGLES(const std::string& source, CreateGpuProgramOutput& output)
{
    return new GlslGpuProgramGLES(source, output);
}

// How per-draw values reach the bound program: vectors through its uniform
// cache (so a later pass's own value is sent again), matrices straight to
// the driver, textures onto the device's units.
class SetValuesFunctorGLES
{
public:
    SetValuesFunctorGLES(GfxDeviceGLES& device, UniformCacheGLES& cache) : m_Device(device), m_Cache(cache) {}

    // Counts outside 1 to 4 are ignored. The last argument tells the cache whether the parameter
    // is of another type than float.
    void SetVectorVal(ShaderParamType type, int location, const float* values, int count)
    {
        if (count >= 1 && count <= 4)
            m_Cache.CachedUniform(location, count, values, type != kShaderParamFloat);
    }
    void SetMatrixVal(int location, const Matrix4x4f& matrix, int)
    {
        // OpenGL ES 2 accepts nothing but GL_FALSE for the transpose argument, so the matrix must
        // already be stored column by column.
        gCoreFuncGLES.glUniformMatrix4fv(location, 1, GL_FALSE, matrix.GetPtr());
    }
    void SetTextureVal(ShaderType shaderType, int unit, int samplerUnit, TextureDimension dimension, TextureID texture)
    {
        m_Device.SetTexture(shaderType, unit, samplerUnit, texture, dimension, INFINITY);
    }

private:
    GfxDeviceGLES& m_Device;
    UniformCacheGLES& m_Cache;
};

// A block value for a member of a uniform block goes into the block's CPU
// copy, which the next draw uploads; the member's index is its byte offset.
void SetConstantBufferValue(ConstantBuffersGLES& buffers, const GpuProgramParameters::ConstantBuffer& cb,
                            const GpuProgramParameters::ValueParameter& p, const float* values, bool matrix)
{
    // A negative record means that the block is not available, and the value is dropped.
    const int record = buffers.FindAndBindCB(cb.name, cb.bindIndex, cb.size);
    if (record < 0)
        return;
    if (matrix)
    {
        buffers.SetCBConstant(record, p.index, values, 64);
        return;
    }
    // Starts from zeros, so components beyond colCount are defined when all four are converted
    // below. colCount must not exceed 4.
    float v[4] = {};
    std::memcpy(v, values, size_t(p.colCount) * 4);
    if (p.type != kShaderParamFloat)
    {
        // Block values arrive as floats, but an integer member needs integer bits. 3.7 becomes the
        // integer 3, and its bit pattern is copied back into the float array because SetCBConstant
        // is given floats.
        int32_t ints[4];
        for (int c = 0; c < 4; ++c)
            ints[c] = int32_t(v[c]);
        std::memcpy(v, ints, 16);
    }
    // Just the member's own columns are written: three columns are 12 bytes, so whatever follows
    // in the block is not overwritten.
    buffers.SetCBConstant(record, p.index, v, p.colCount * 4);
}

// Each property of the block goes to the program's parameter of its name
// when the kinds agree: a texture to the sampler of its dimension, a vector
// to a one-row parameter, a matrix to a four-row one. Others are skipped.
void ApplyMaterialPropertyBlockValuesES(const MaterialPropertyBlock& block, const GpuProgramParameters& params,
                                        SetValuesFunctorGLES& functor, ConstantBuffersGLES& buffers)
{
    const float* buffer = block.GetBuffer();
    const size_t bufferSize = block.GetBufferSize();
    for (size_t i = 0; i < block.GetPropertyCount(); ++i)
    {
        const MaterialPropertyBlock::Property& prop = block.GetProperty(i);
        if (prop.offset < 0)
            continue;
        // Counted in floats, and a texture takes one slot. A 4x4 matrix at offset 20 needs 36
        // floats, so with a buffer of 32 it is skipped rather than read past the end.
        const size_t floats = prop.textureDimension != kTexDimNone ? 1 : size_t(prop.rows) * prop.cols;
        if (size_t(prop.offset) + floats > bufferSize)
            continue;
        const float* values = buffer + prop.offset;
        if (prop.textureDimension != kTexDimNone)
        {
            const auto dimension = TextureDimension(prop.textureDimension);
            const GpuProgramParameters::TextureParameter* tp = params.FindTextureParam(prop.nameIndex, dimension);
            if (tp == nullptr)
                continue;
            // The slot holds the texture id's bits.
            TextureID texture = 0;
            // The bits are copied, not converted: turning a float into an integer would change the
            // id.
            std::memcpy(&texture, values, sizeof(texture));
            functor.SetTextureVal(kShaderFragment, tp->index, tp->samplerIndex, dimension, texture);
            continue;
        }
        // Stays -1 for a parameter outside the constant buffers. An index past the table is
        // treated the same way, as a plain uniform.
        int cbIndex = -1;
        const GpuProgramParameters::ValueParameter* p = params.FindParam(prop.nameIndex, &cbIndex);
        if (p == nullptr)
            continue;
        const GpuProgramParameters::ConstantBuffer* cb =
            cbIndex >= 0 && size_t(cbIndex) < params.GetConstantBuffers().size()
                ? &params.GetConstantBuffers()[size_t(cbIndex)]
                : nullptr;
        if (prop.rows == 1 && p->rowCount == 1 && !p->isMatrix)
        {
            // Missing columns are sent as zero: a property of two columns reaches a parameter of
            // four as x, y, 0, 0. Extra columns are cut off.
            float v[4] = {};
            std::memcpy(v, values, std::min<size_t>(prop.cols, 4) * 4);
            if (cb != nullptr)
                SetConstantBufferValue(buffers, *cb, *p, v, false);
            else
                functor.SetVectorVal(p->type, p->index, v, p->colCount);
        }
        else if (prop.rows == 4 && prop.cols == 4 && p->rowCount == 4)
        {
            Matrix4x4f m;
            std::memcpy(m.GetPtr(), values, 64);
            if (cb != nullptr)
                SetConstantBufferValue(buffers, *cb, *p, m.GetPtr(), true);
            else
                functor.SetMatrixVal(p->index, m, 1);
        }
    }
}
}  // namespace

// Copies the whole set and replaces the earlier one. It has to run before a device is created if
// the shell is to make the context, since MakeContext reads the create entry.
void SetContextFunctionsGLES(const ContextFunctionsGLES& functions)
{
    gContextFunctions = functions;
}

// Needs a current context, loaded entry points and filled gGraphicsCaps. The shared states are
// created before InvalidateState, so they exist before state is applied.
GfxDeviceGLES::GfxDeviceGLES(GfxDeviceRenderer renderer)
{
    m_Renderer = renderer;
    // Kept so that the destructor can put back the state of a device that was there before this
    // one.
    m_PreviousGlobalState = g_DeviceStateGLES;
    g_DeviceStateGLES = &m_State;
    m_State.constantBuffers = &m_ConstantBuffers;
    // The built-in view and projection start as the device's own (identity),
    // so that lights set before any camera transform by them as intended.
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, m_View);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_Projection);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, m_Projection);
    GpuProgramBuilders builders;
    builders.createGLSL = &CreateGlslProgramGLES;
    SetGpuProgramBuilders(builders);
    // Hands back the two surfaces that stand for the screen. EndFrame compares the active depth
    // surface with m_BackBufferDepth to recognise it.
    gles::InitBackbuffer(&m_BackBufferColor, &m_BackBufferDepth);
    gClearDevice = this;
    gles::SetFramebufferClearFunction(&ClearThroughDevice);
    InitCommonState();
    InvalidateState();
    m_IsThreadable = true;
    m_UsesOpenGLClipSpace = true;
    m_UsesHalfTexelOffset = false;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
}

// Needs the context to be current, since GL objects are released here. Programs are unbound before
// the fixed-function cache is cleared, so m_FfpProgram does not point at a freed one. The global
// state pointer is put back last, while the cleanup above still works on this device's own.
GfxDeviceGLES::~GfxDeviceGLES()
{
    EndGeometryJobFrame();
    DeleteDynamicVBO();
    CleanupSharedBuffers();
    gles::ClearFBOMap();
    m_Declarations.Clear();
    UnbindProgram();
    gles::ClearFixedFunctionPrograms();
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    m_ConstantBuffers.Clear();
    m_State.constantBuffers = nullptr;
    SetGpuProgramBuilders(GpuProgramBuilders());
    // A device constructed later has put itself here, and its clear function must stay installed.
    if (gClearDevice == this)
    {
        gClearDevice = nullptr;
        gles::SetFramebufferClearFunction(nullptr);
    }
    g_DeviceStateGLES = m_PreviousGlobalState;
}

// Creates the two states that the setters substitute when a target takes no depth or colour
// writes. They come from the ordinary caches, so the device's maps own them, and they must exist
// before SetDepthState or SetBlendState is called.
void GfxDeviceGLES::InitCommonState()
{
    GfxDepthState noDepth;
    noDepth.depthWrite = 0;
    noDepth.depthFunc = kFuncDisabled;
    m_NoDepth = static_cast<const DeviceDepthStateGLES*>(CreateDepthState(noDepth));
    m_State.defaultDepthState = m_NoDepth;
    GfxBlendState noColor;
    noColor.renderTargetWriteMask = 0;
    // Modes 1 and 0 are GL_ONE and GL_ZERO, so the state without colour writes does not blend
    // either.
    noColor.srcBlend = noColor.srcBlendAlpha = 1;
    noColor.dstBlend = noColor.dstBlendAlpha = 0;
    m_NoColorWrite = static_cast<const DeviceBlendStateGLES*>(CreateBlendState(noColor));
    gles::InvalidatePipelineStates(m_State, this);
}

// Forgets what the driver is believed to hold, so that later calls send their state afresh. It
// runs at construction, after the shell has recovered a context, and at the end of a resource
// reload.
void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    // The sum of the three bits: 1 for the world, 2 for the view and 4 for the projection matrix.
    m_State.transformDirtyFlags = 7;
    gles::Invalidate(m_State, this);
    m_AlphaRef = 0.0f;
    m_StencilRef = 0;
    // Sent outright, because the two backface setters return early on an unchanged value and would
    // not repair the driver's setting.
    ApplyFrontFace();
    GLES_InvalidateApiOverride();
    gles::InvalidateActiveFramebufferState();
    m_ProgramChanged = true;
    // The fixed-function values start over from white and no fog.
    const Vector4f one(1, 1, 1, 1);
    const Vector4f zero(0, 0, 0, 0);
    // Relies on the five material vectors having consecutive indices from
    // kShaderVecFFMaterialEmission on.
    for (int i = 0; i < 5; ++i)
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFMaterialEmission + i, one);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, one);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogParams, zero);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogColor, zero);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFAlphaTestRef, zero);
    for (int i = 0; i < 4; ++i)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, zero);
        // Scale 1 and offset 0 leave texture coordinates unchanged.
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFTextureST0 + i, Vector4f(1, 1, 0, 0));
    }
}

// Binding normally waits for the device's own next draw. A plugin calls GL directly, so the active
// framebuffer has to be bound before it runs.
void GfxDeviceGLES::BeforePluginRender()
{
    gles::PrepareDrawIntoActiveFBO();
}

// --- State objects ---

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    // Equal descriptions share one object, and the map keeps it alive. ApplyBlendState can
    // therefore compare pointers, and callers must not delete what they get. The GL values are
    // worked out once, when the slot is still empty.
    auto& slot = m_BlendStates[KeyOf(state)];
    if (slot == nullptr)
    {
        slot = std::make_unique<DeviceBlendStateGLES>();
        slot->sourceState = state;
        slot->srcColor = BlendMode(state.srcBlend);
        slot->dstColor = BlendMode(state.dstBlend);
        slot->srcAlpha = BlendMode(state.srcBlendAlpha);
        slot->dstAlpha = BlendMode(state.dstBlendAlpha);
        slot->colorEquation = BlendFunc(state.blendOp);
        slot->alphaEquation = BlendFunc(state.blendOpAlpha);
        // Kept as the engine's value. ApplyBlendState compares it with kFuncDisabled and
        // translates it when the driver needs it.
        slot->alphaFunc = state.alphaTest;
    }
    return slot.get();
}

// Cached by content in the same way as blend states. A disabled test also gets a GL function here,
// but SetDepthState looks at the source description and then switches the test off instead.
DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    auto& slot = m_DepthStates[KeyOf(state)];
    if (slot == nullptr)
    {
        slot = std::make_unique<DeviceDepthStateGLES>();
        slot->sourceState = state;
        slot->depthFunc = CmpFunc(state.depthFunc);
    }
    return slot.get();
}

// Both faces are translated when the object is made, so SetStencilState can send the values as
// they are.
DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    auto& slot = m_StencilStates[KeyOf(state)];
    if (slot == nullptr)
    {
        slot = std::make_unique<DeviceStencilStateGLES>();
        slot->sourceState = state;
        slot->frontFunc = CmpFunc(state.stencilFuncFront);
        slot->frontPass = StencilOp(state.stencilPassOpFront);
        slot->frontFail = StencilOp(state.stencilFailOpFront);
        slot->frontDepthFail = StencilOp(state.stencilZFailOpFront);
        slot->backFunc = CmpFunc(state.stencilFuncBack);
        slot->backPass = StencilOp(state.stencilPassOpBack);
        slot->backFail = StencilOp(state.stencilFailOpBack);
        slot->backDepthFail = StencilOp(state.stencilZFailOpBack);
    }
    return slot.get();
}

// Keys on a zeroed copy with three fields filled in, so neither padding nor other fields can split
// equal states into two objects. The copy is also what gets stored as sourceState, so those other
// fields read as zero later.
DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    GfxRasterState key;
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.cullMode = state.cullMode;
    key.depthBias = state.depthBias;
    key.slopeScaledDepthBias = state.slopeScaledDepthBias;
    auto& slot = m_RasterStates[KeyOf(key)];
    if (slot == nullptr)
    {
        slot = std::make_unique<DeviceRasterState>();
        slot->sourceState = key;
    }
    return slot.get();
}

// Returns the given state with another write mask. Null means the current state, or the default
// description when there is none. The result comes from the cache, so asking again for the same
// mask gives the same pointer.
const DeviceBlendStateGLES* GfxDeviceGLES::WithColorMask(const DeviceBlendState* state, uint32_t mask)
{
    GfxBlendState description = state != nullptr ? state->sourceState
                                                 : (m_State.blendState != nullptr ? m_State.blendState->sourceState
                                                                                  : GfxBlendState());
    description.renderTargetWriteMask = mask;
    return static_cast<const DeviceBlendStateGLES*>(CreateBlendState(description));
}

// Same idea as WithColorMask, but state must not be null here.
const DeviceBlendStateGLES* GfxDeviceGLES::WithAlphaTest(const DeviceBlendState* state, uint8_t alphaTest)
{
    GfxBlendState description = state->sourceState;
    description.alphaTest = alphaTest;
    return static_cast<const DeviceBlendStateGLES*>(CreateBlendState(description));
}

// Chooses the state that suits the active colour surface and leaves the GL work to
// ApplyBlendState. Null is ignored.
void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == nullptr)
        return;
    const auto* requested = static_cast<const DeviceBlendStateGLES*>(state);
    const RenderSurfaceBase* color = GetActiveRenderColorSurface(0);
    // A surface with flag 64 keeps the requested state but with all colour writes off. Other
    // requests with mask 0 become one shared state, since their blend factors have no effect and
    // would just cause driver calls. Their alpha test survives, because it still decides which
    // fragments reach depth and stencil.
    if (color != nullptr && (color->flags & 64) != 0)
        requested = WithColorMask(state, 0);
    else if (state->sourceState.renderTargetWriteMask == 0)
        requested = m_NoColorWrite->alphaFunc == state->sourceState.alphaTest
                        ? m_NoColorWrite
                        : WithAlphaTest(m_NoColorWrite, state->sourceState.alphaTest);
    ApplyBlendState(requested, alphaRef);
}

// Sends the differences between the current state and the new one. With no current state the
// driver's settings are unknown, so the mask and the blend switch are sent outright.
void GfxDeviceGLES::ApplyBlendState(const DeviceBlendStateGLES* state, float alphaRef)
{
    // With this capability, a test for alpha greater than at most 0.01 is dropped. The comparison
    // is made in double: a reference of 0.01f is slightly below 0.01 there and is dropped too.
    if (gGraphicsCaps.gles.skipTrivialAlphaTest && state->alphaFunc == kFuncGreater && double(alphaRef) <= 0.01)
        state = WithAlphaTest(state, kFuncDisabled);
    const auto* current = static_cast<const DeviceBlendStateGLES*>(m_State.blendState);
    if (state == current && alphaRef == m_AlphaRef)
        return;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (state != current)
    {
        m_State.blendState = state;
        const uint32_t mask = state->sourceState.renderTargetWriteMask;
        // Bit 8 is red, 4 green, 2 blue and 1 alpha: 15 writes all four channels and 14 leaves
        // alpha untouched.
        if (current == nullptr || current->sourceState.renderTargetWriteMask != mask)
            gl.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        const bool oldBlends = current != nullptr && Blends(*current);
        if (Blends(*state))
        {
            if (!oldBlends)
                gl.glEnable(GL_BLEND);
            // Factors are not sent while blending is off, so after such a state the ones in the
            // driver may be old and are sent again. When oldBlends is true, current is not null,
            // which makes the comparisons valid.
            if (!oldBlends || current->srcColor != state->srcColor || current->dstColor != state->dstColor ||
                current->srcAlpha != state->srcAlpha || current->dstAlpha != state->dstAlpha)
                gl.glBlendFuncSeparate(state->srcColor, state->dstColor, state->srcAlpha, state->dstAlpha);
            if (!oldBlends || current->colorEquation != state->colorEquation ||
                current->alphaEquation != state->alphaEquation)
            {
                // One equation the driver cannot take holds back the pair, since GL would reject
                // the whole call. The equation set earlier then stays in force.
                const bool skip = (!gGraphicsCaps.hasBlendMinMax &&
                                   (IsMinMax(state->colorEquation) || IsMinMax(state->alphaEquation))) ||
                                  state->colorEquation == 0xFFFF || state->alphaEquation == 0xFFFF;
                if (!skip)
                    gl.glBlendEquationSeparate(state->colorEquation, state->alphaEquation);
            }
        }
        else if (oldBlends || current == nullptr)
        {
            gl.glDisable(GL_BLEND);
        }
    }
    // With the vendor's fixed alpha test the generated fragment programs
    // leave the test out, so the driver must be told.
    if (gGraphicsCaps.gles.hasAlphaTestQCOM && gExtFuncGLES.glAlphaFuncQCOM != nullptr)
    {
        // No alpha function equals -1, so without a current state the test is sent.
        const int oldFunc = current != nullptr ? current->alphaFunc : -1;
        if (state->alphaFunc != oldFunc || alphaRef != m_AlphaRef)
        {
            if (state->alphaFunc == kFuncDisabled)
                gl.glDisable(kAlphaTestQCOM);
            else
            {
                gExtFuncGLES.glAlphaFuncQCOM(CmpFunc(state->alphaFunc), alphaRef);
                gl.glEnable(kAlphaTestQCOM);
            }
        }
    }
    m_AlphaRef = alphaRef;
}

// Sends what differs from the current depth state. On a depth surface with flag 64 the request is
// replaced by m_NoDepth, which neither tests nor writes.
void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr)
        return;
    const RenderSurfaceBase* depth = GetActiveRenderDepthSurface();
    if (depth != nullptr && (depth->flags & 64) != 0)
        state = m_NoDepth;
    const auto* current = static_cast<const DeviceDepthStateGLES*>(m_State.depthState);
    if (state == current)
        return;
    const auto* next = static_cast<const DeviceDepthStateGLES*>(state);
    const CoreFuncGLES& gl = gCoreFuncGLES;
    // 255 stands for no current state, so the function is taken as changed and both the switch and
    // the function are sent.
    const uint8_t oldFunc = current != nullptr ? current->sourceState.depthFunc : 255;
    if (next->sourceState.depthFunc != oldFunc)
    {
        if (next->sourceState.depthFunc == kFuncDisabled)
            gl.glDisable(GL_DEPTH_TEST);
        else
        {
            // Going from one comparison to another needs just glDepthFunc, as the test is already
            // enabled.
            if (oldFunc == kFuncDisabled || oldFunc == 255)
                gl.glEnable(GL_DEPTH_TEST);
            gl.glDepthFunc(next->depthFunc);
        }
    }
    if (current == nullptr || current->sourceState.depthWrite != next->sourceState.depthWrite)
        gl.glDepthMask(next->sourceState.depthWrite != 0);
    m_State.depthState = next;
}

// Compares the state and the reference value as a pair and, when either changed, sends the whole
// stencil setup instead of differences.
void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == nullptr || (state == m_State.stencilState && stencilRef == m_StencilRef))
        return;
    const auto* s = static_cast<const DeviceStencilStateGLES*>(state);
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (s->sourceState.stencilEnable)
        gl.glEnable(GL_STENCIL_TEST);
    else
        gl.glDisable(GL_STENCIL_TEST);
    const GLuint readMask = s->sourceState.readMask;
    if (gGraphicsCaps.hasTwoSidedStencil)
    {
        gl.glStencilFuncSeparate(GL_FRONT, s->frontFunc, stencilRef, readMask);
        gl.glStencilOpSeparate(GL_FRONT, s->frontFail, s->frontDepthFail, s->frontPass);
        gl.glStencilFuncSeparate(GL_BACK, s->backFunc, stencilRef, readMask);
        gl.glStencilOpSeparate(GL_BACK, s->backFail, s->backDepthFail, s->backPass);
    }
    else
    {
        // Without two-sided stencil the front values apply to both faces, and the back values are
        // not used.
        gl.glStencilFunc(s->frontFunc, stencilRef, readMask);
        gl.glStencilOp(s->frontFail, s->frontDepthFail, s->frontPass);
    }
    // This mask limits glClear as well as drawing, which is why Clear opens it first.
    gl.glStencilMask(s->sourceState.writeMask);
    m_State.stencilState = s;
    m_StencilRef = stencilRef;
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    if (state == nullptr)
        return;
    // The request is remembered as it came, before the overrides below. SetForceCullMode can then
    // apply it again, and lifting the override brings the original cull mode back.
    m_RequestedRaster = state;
    GfxRasterState description = state->sourceState;
    bool changed = false;
    if (m_GlobalDepthBias != 0.0f || m_GlobalSlopeDepthBias != 0.0f)
    {
        // Global bias is added to the state's own. The cast drops the fraction, so a global bias
        // of 1.5 adds 1.
        description.depthBias += int32_t(m_GlobalDepthBias);
        description.slopeScaledDepthBias += m_GlobalSlopeDepthBias;
        changed = true;
    }
    if (m_ForceCullMode != kCullUnknown)
    {
        description.cullMode = m_ForceCullMode;
        changed = true;
    }
    // An overridden description goes through the cache too, so ApplyRasterState can compare
    // pointers in both cases.
    ApplyRasterState(changed ? CreateRasterState(description) : state);
}

void GfxDeviceGLES::ApplyRasterState(const DeviceRasterState* state)
{
    const DeviceRasterState* current = m_State.rasterState;
    if (state == current)
        return;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const GfxRasterState& s = state->sourceState;
    if (current == nullptr || current->sourceState.cullMode != s.cullMode)
    {
        if (s.cullMode == kCullOff)
            gl.glDisable(GL_CULL_FACE);
        else
        {
            // Modes other than off and front cull the back faces.
            gl.glCullFace(s.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            gl.glEnable(GL_CULL_FACE);
        }
    }
    if (current == nullptr || current->sourceState.depthBias != s.depthBias ||
        current->sourceState.slopeScaledDepthBias != s.slopeScaledDepthBias)
    {
        // GL takes the slope factor first and the constant units second. With both at zero the
        // offset is switched off altogether.
        gl.glPolygonOffset(s.slopeScaledDepthBias, float(s.depthBias));
        if (s.depthBias == 0 && s.slopeScaledDepthBias == 0.0f)
            gl.glDisable(GL_POLYGON_OFFSET_FILL);
        else
            gl.glEnable(GL_POLYGON_OFFSET_FILL);
    }
    m_State.rasterState = state;
}

// Equal flags give clockwise front faces and different ones counter-clockwise. Changing one flag
// flips the winding, and changing both cancels out.
void GfxDeviceGLES::ApplyFrontFace()
{
    gCoreFuncGLES.glFrontFace(m_UserBackfaceMode == m_Backface ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (m_UserBackfaceMode == enable)
        return;
    m_UserBackfaceMode = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetBackfaceMode(bool backface)
{
    if (m_Backface == backface)
        return;
    m_Backface = backface;
    ApplyFrontFace();
}

// Takes effect at once by applying the last requested raster state again. Before the first request
// there is nothing to apply, and the mode simply waits.
void GfxDeviceGLES::SetForceCullMode(CullMode mode)
{
    if (m_ForceCullMode == mode)
        return;
    m_ForceCullMode = mode;
    if (m_RequestedRaster != nullptr)
        SetRasterState(m_RequestedRaster);
}

// --- Transforms and fixed-function values ---

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    // Only marks the change. The next BeforeDrawCall rebuilds the world-view matrix, so several
    // changes between two draws cost one update.
    m_State.transformDirtyFlags |= 1;
}

// Resets the world matrix to identity, which is why world and view are both marked as changed (1 +
// 2 = 3). Callers must set the world after the view, or it is lost.
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.transformDirtyFlags |= 3;
    m_View = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, m_View);
    Matrix4x4f viewProj = m_Projection;
    viewProj *= m_View;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProj);
    m_World = Matrix4x4f::identity;
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_Projection);
    // A new projection leaves the world-view matrix valid, so its bit alone does not cause a
    // rebuild.
    m_State.transformDirtyFlags |= 4;
}

// Recomputed on every call and the dirty bits left alone: clearing them here
// would make the next draw skip the model-view uploads it still owes.
void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& matrix) const
{
    m_WorldView = m_View;
    m_WorldView *= m_World;
    matrix = m_WorldView;
}

// The values are also written to m_State, because ComputeFFPState picks the generated program from
// there at the next draw.
void GfxDeviceGLES::SetFFLighting(bool on, bool separateSpecular, ColorMaterialMode mode)
{
    m_State.lighting = on;
    m_SeparateSpecular = separateSpecular;
    m_State.specular = separateSpecular;
    m_ColorMaterial = mode;
    m_State.colorMaterial = mode;
}

void GfxDeviceGLES::SetFFMaterial(const GfxMaterialParams& params)
{
    m_Material = params;
    m_Material.ambient.w = 1.0f;
    m_Material.specular.w = 1.0f;
    m_Material.emissive.w = 1.0f;
    // Turns the 0 to 1 range into an exponent of 0 to 128: 0.5 gives 64, and 2.0 is clamped and
    // gives 128.
    m_Material.shininess = std::clamp(params.shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES::SetFFColor(const ColorRGBAf& color)
{
    m_FFColor = color;
    // The immediate-mode helper gets the colour too, as its current one. The uniform itself is
    // written at the next draw without a GLSL program.
    GetImmediate().Color(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES::EnableFFFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES::DisableFFFog()
{
    if (m_FogParams.mode != 0)
    {
        // Mode 0 stands for no fog. The remaining parameters are left as they were.
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
}

void GfxDeviceGLES::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    const int32_t r[4] = {rect.x, rect.y, rect.width, rect.height};
    gles::SetActiveViewport(r);
}

// Enables the scissor test on first use, tracked in m_State.scissorEnabled, and hands the
// rectangle on to the framebuffer functions.
void GfxDeviceGLES::SetScissorRect(const RectT<int>& rect)
{
    if (!m_State.scissorEnabled)
    {
        gCoreFuncGLES.glEnable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = true;
    }
    m_Scissor = rect;
    const int32_t r[4] = {rect.x, rect.y, rect.width, rect.height};
    gles::SetActiveScissor(r);
}

// Switches the test off but keeps the stored rectangle.
void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    gCoreFuncGLES.glDisable(GL_SCISSOR_TEST);
    m_State.scissorEnabled = false;
}

// Keeps lights below startLight and blanks the rest. The count is limited by the hardware and by
// the eight slots: with maxLights 4, a startLight of 6 gives 4, and slots 4 to 7 become black.
void GfxDeviceGLES::DisableLights(int startLight)
{
    m_State.lightCount = std::min(std::max(startLight, 0), std::min(gGraphicsCaps.maxLights, 8));
    for (int i = m_State.lightCount; i < 8; ++i)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0, 0, 0, 0));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + i, Vector4f(0, 0, 1, 0));
    }
}

// Indices outside the eight slots are ignored. The type goes to m_State, and the colour and
// position values are set by SetupVertexLightParams.
void GfxDeviceGLES::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= 8)
        return;
    m_State.lightTypes[light] = uint8_t(data.type);
    SetupVertexLightParams(light, data);
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(32, Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

// --- Textures and shaders ---

TextureCombinersHandle GfxDeviceGLES::CreateTextureCombiners(int count, const TextureCombinerBinding* bindings)
{
    // A handle without an object is the refusal. With 8 attributes four stages fit, since 4 + 3 is
    // below 8; with 7 they do not.
    TextureCombinersHandle handle;
    // Each stage takes a coordinate attribute after position, colour and normal.
    if (count < 0 || count > 4 || count + 3 >= gGraphicsCaps.gles.maxAttributes)
        return handle;
    auto* combiners = new CombinersGLES();
    combiners->count = count;
    // Null bindings leave the stage list empty while count is kept. SetTextureCombinersThreadable
    // then uses no stages.
    if (bindings != nullptr)
        combiners->stages.assign(bindings, bindings + count);
    handle.object = combiners;
    return handle;
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    delete static_cast<CombinersGLES*>(combiners.object);
    combiners.object = nullptr;
}

void GfxDeviceGLES::SetTextureCombinersThreadable(TextureCombinersHandle handle, const void* properties)
{
    // Fixed-function emulation takes over: no GLSL program stays bound.
    UnbindProgram();
    const auto* combiners = static_cast<const CombinersGLES*>(handle.object);
    const auto* values = static_cast<const TextureCombinerStageValues*>(properties);
    int stages = 0;
    // Stages are limited by the combiners, the texture units and the four slots this emulation
    // has. Without values or stage descriptions the count stays 0.
    if (combiners != nullptr && values != nullptr && !combiners->stages.empty())
        stages = std::min({combiners->count, gGraphicsCaps.maxTexUnits, 4});
    for (int i = 0; i < stages; ++i)
    {
        const TextureCombinerStageValues& stage = values[i];
        // Only the low four bits of the dimension field hold the dimension.
        gles::SetTexture(m_State, stage.texture.textureID, TextureDimension(stage.texture.dimension & 0xF), i);
        // Colours and scale-offsets are parked here and become shader values in
        // ApplyFixedFunctionProgram at the next draw.
        m_StageColors[i] = stage.constantColor;
        m_StageScaleOffsets[i] = stage.scaleOffset;
        m_State.textures[i].stageSetup[0] = combiners->stages[size_t(i)].colorCombiner;
        m_State.textures[i].stageSetup[1] = combiners->stages[size_t(i)].alphaCombiner;
    }
    m_State.combinerStages = stages;
    // Leaves unit 0 as the active one, so texture calls that follow start from a known unit.
    gles::ActivateTextureUnit(m_State, 0);
}

// The unit alone decides where the texture goes. Shader type, sampler unit and mip bias have no
// use here.
void GfxDeviceGLES::SetTexture(ShaderType, int unit, int, TextureID texture, TextureDimension dimension, float)
{
    gles::SetTexture(m_State, texture, dimension, unit);
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                     int anisoLevel, bool hasMipMap, int)
{
    const uint32_t target = gles::TextureTargetForDimension(dimension);
    if (target == 0)
        return;
    gles::EnsureGLTexture(texture);
    // glTexParameteri works on the bound texture, so this one takes unit 0. Going through
    // gles::SetTexture keeps m_State in step with that binding.
    gles::SetTexture(m_State, texture, dimension, 0);
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (gGraphicsCaps.hasAnisoFilter)
        gl.glTexParameteri(target, 0x84FE /*TEXTURE_MAX_ANISOTROPY_EXT*/,
                           std::min(anisoLevel, gGraphicsCaps.maxAnisoLevel));
    const GLint wrapMode = wrap == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Trilinear filtering blends between mip levels, so without them it becomes bilinear.
    if (filter == 2 && !hasMipMap)
        filter = 1;
    const GLint mag = filter == 0 ? GL_NEAREST : GL_LINEAR;
    static constexpr GLint kMinFilterWithMips[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                                   GL_LINEAR_MIPMAP_LINEAR};
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    // Without mip levels the minifying filter must not ask for them: GL treats such a texture as
    // incomplete, and it samples as black.
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                       hasMipMap ? kMinFilterWithMips[std::clamp(filter, 0, 2)] : mag);
}

// Writes into the program bound at this moment, so SetShadersThreadable has to come first. In a
// fixed-function pass m_Program is null and the block is ignored.
void GfxDeviceGLES::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    if (m_Program == nullptr || m_Params == nullptr || block.IsEmpty())
        return;
    SetValuesFunctorGLES functor(*this, m_Program->GetUniformCache());
    ApplyMaterialPropertyBlockValuesES(block, *m_Params, functor, m_ConstantBuffers);
}

// One combined program covers the stages, so the answer does not depend on the type asked for.
bool GfxDeviceGLES::IsShaderActive(ShaderType) const
{
    return m_Program != nullptr;
}

void GfxDeviceGLES::DestroySubProgram(SubProgram*)
{
}

GpuProgram* GfxDeviceGLES::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    return CreateGpuProgramForRenderer(source, output, m_Renderer);
}

// A program that is still bound is unbound first, since m_Program would otherwise point at freed
// memory.
void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    if (program != nullptr && program == m_Program)
        UnbindProgram();
    GfxDevice::DestroyGpuProgram(program);
}

// Clears every reference to the bound program, GLSL or generated. The indices return to the
// default table so that UploadInstanceMatrices does not read the old program's, and
// m_ProgramChanged makes the next program receive all matrices.
void GfxDeviceGLES::UnbindProgram()
{
    m_Program = nullptr;
    m_Params = nullptr;
    m_Values.clear();
    m_BuiltinParamIndices[kShaderVertex] = &m_DefaultBuiltinParamIndices;
    m_MatrixParams = nullptr;
    m_FfpProgram = nullptr;
    m_ProgramChanged = true;
    gles::UseGLSLProgram(m_State, 0);
}

void GfxDeviceGLES::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                         const GpuProgramParameters* const params[kShaderTypeCount],
                                         const uint8_t* const values[kShaderTypeCount])
{
    // One GLSL program serves both stages: the vertex entry names it.
    GpuProgram* program = programs != nullptr ? programs[kShaderVertex] : nullptr;
    const GpuProgramParameters* table = params != nullptr ? params[kShaderVertex] : nullptr;
    // The type is tested before the cast, which is valid for combined GLSL programs alone. A
    // program whose GL name is 0 is handled as a fixed-function pass as well.
    if (program == nullptr || table == nullptr || program->GetGpuProgramType() != kShaderGpuProgramGLSLCombined ||
        static_cast<GlslGpuProgramGLES*>(program)->GetProgram() == 0)
    {
        // A fixed-function pass: its combiners, if any, are bound next.
        UnbindProgram();
        m_State.combinerStages = 0;
        return;
    }
    auto* glsl = static_cast<GlslGpuProgramGLES*>(program);
    // Uniforms stay with their program object, so binding the same program and table again keeps
    // the matrices already sent.
    if (glsl != m_Program || table != m_Params)
        m_ProgramChanged = true;
    m_Program = glsl;
    m_Params = table;
    const uint8_t* stream = values != nullptr ? values[kShaderVertex] : nullptr;
    // The values are copied, so the caller's stream need not outlive this call. Their length comes
    // from the parameter table.
    if (stream != nullptr)
        m_Values.assign(stream, stream + table->GetValuesSize());
    else
        m_Values.clear();
    m_Program->ApplyGpuProgramGLES(*table, stream != nullptr ? m_Values.data() : nullptr);
    // Matrix uploads at draw time read the table through these pointers, so it has to live as long
    // as it stays bound.
    m_BuiltinParamIndices[kShaderVertex] = &table->GetBuiltinParams();
    m_MatrixParams = table;
    m_FfpProgram = nullptr;
}

// --- Buffers and drawing ---

IndexBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    auto* buffer = new IndexBufferGLES(true);
    OnCreateIndexBuffer(buffer);
    return buffer;
}

// The cast is unchecked: index buffers given to this device must come from its own
// CreateIndexBuffer.
void GfxDeviceGLES::UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel, size_t size,
                                      const void* data, uint32_t)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->Update(mode, size, data);
}

void* GfxDeviceGLES::BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t size)
{
    return buffer != nullptr ? static_cast<IndexBufferGLES*>(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndWriteIndices(IndexBuffer* buffer, size_t written)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->EndWrite(written);
}

void GfxDeviceGLES::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // The hook runs while the buffer is still alive, so the base class can drop it from its
    // records before the memory goes.
    OnDeleteIndexBuffer(buffer);
    delete static_cast<IndexBufferGLES*>(buffer);
}

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    auto* buffer = new VertexBufferGLES(false);
    OnCreateVertexBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel, size_t size,
                                       const void* data, uint32_t)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->Update(mode, size, data);
}

void* GfxDeviceGLES::BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t size)
{
    return buffer != nullptr ? static_cast<VertexBufferGLES*>(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndWriteVertices(VertexBuffer* buffer, size_t written)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->EndWrite(written);
}

void GfxDeviceGLES::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // As for index buffers, the base class is told before the object is deleted.
    OnDeleteVertexBuffer(buffer);
    delete static_cast<VertexBufferGLES*>(buffer);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const VertexChannelsInfo& layout)
{
    return m_Declarations.GetVertexDecl(layout);
}

// Sets the vertex state, lets BeforeDrawCall bring framebuffer, program and uniforms up to date,
// and then issues one draw for each range. A missing declaration or an empty range list returns
// before state is touched.
void GfxDeviceGLES::DrawBuffers(IndexBuffer* indices, const VertexStreamSource* streams, int streamCount,
                                const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                const ChannelAssigns& channels)
{
    if (declaration == nullptr || rangeCount <= 0)
        return;
    // The vertex state is set once for all ranges, so it is given the largest vertex count among
    // them.
    uint32_t maxVertices = 0;
    for (int i = 0; i < rangeCount; ++i)
        maxVertices = std::max(maxVertices, ranges[i].vertexCount);
    const VertexChannelsInfo& layout = static_cast<VertexDeclarationWithLayout*>(declaration)->GetLayout();
    VertexDeclarationLayoutGLES layoutGLES;
    static_assert(sizeof(layoutGLES.channels) == sizeof(layout.channels), "one record per source channel");
    std::memcpy(layoutGLES.channels, layout.channels, sizeof(layout.channels));
    VertexStreamGLES glStreams[kMaxVertexStreams] = {};
    const int count = std::clamp(streamCount, 0, int(kMaxVertexStreams));
    for (int i = 0; i < count; ++i)
    {
        // A stream without a buffer keeps its slot with a null buffer, so the indices of the other
        // streams do not shift.
        if (streams[i].buffer != nullptr)
            glStreams[i].buffer = static_cast<VertexBufferGLES*>(streams[i].buffer)->GetData();
        glStreams[i].stride = streams[i].stride;
    }
    SetVertexStateGLES(channels, layoutGLES, glStreams, count, int(maxVertices));
    // Has to be set before BeforeDrawCall, which passes m_State to the choice of the
    // fixed-function program.
    m_State.vertexColorFromMesh = channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor;
    BeforeDrawCall(false);

    const CoreFuncGLES& gl = gCoreFuncGLES;
    DataBufferGLES* indexData = indices != nullptr ? static_cast<IndexBufferGLES*>(indices)->GetData() : nullptr;
    // An index buffer that has no GL buffer cannot be drawn from. The call ends here instead of
    // falling into the non-indexed branch below.
    if (indices != nullptr && indexData == nullptr)
        return;
    // With screen draws skipped, drawing into the default setup is left out while state changes
    // and statistics carry on. Other targets are still drawn.
    const bool draw = !m_ScreenDrawsSkipped || !gles::ActiveFBOIsDefault();
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        const uint32_t topology = range.topology <= kPrimitivePoints ? range.topology : kPrimitiveTriangles;
        const GLenum mode = kTopologyGLES[topology];
        uint32_t primitiveSource = range.vertexCount;
        if (indexData != nullptr)
        {
            // With an element buffer bound, GL reads the pointer argument as a byte offset.
            // Indices have 16 bits, so firstIndexByte 6 starts at the fourth index.
            gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexData->GetBuffer());
            if (draw)
                gl.glDrawElements(mode, GLsizei(range.indexCount), GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*>(uintptr_t(range.firstIndexByte)));
            // Primitives are counted from indices in an indexed draw and from vertices otherwise.
            primitiveSource = range.indexCount;
        }
        else if (draw)
        {
            gl.glDrawArrays(mode, GLint(range.firstVertex), GLsizei(range.vertexCount));
        }
        m_Stats.AddDrawCall(GetPrimitiveCount(primitiveSource, GfxPrimitiveType(topology), true), range.vertexCount);
        // However many ranges it has, one call counts as one batch.
        if (i == 0)
            m_Stats.AddBatch();
    }
    if (indexData != nullptr)
        indexData->RecordRender();
    for (int i = 0; i < count; ++i)
        if (glStreams[i].buffer != nullptr)
            glStreams[i].buffer->RecordRender();
}

void GfxDeviceGLES::BeforeDrawCall(bool)
{
    // This comes first so that a clear on load, which changes state and may go through Clear, is
    // done before the draw's own values are prepared.
    gles::PrepareDrawIntoActiveFBO();
    // Read into a local before the bits are cleared below, because the upload functions still need
    // to know what had changed.
    uint32_t dirty = m_State.transformDirtyFlags;
    if ((dirty & 3) != 0)
    {
        m_WorldView = m_View;
        m_WorldView *= m_World;
        m_State.transformDirtyFlags &= ~3u;
    }
    if (m_ProgramChanged)
    {
        // A newly bound program has its own uniforms and none of the current matrices, so
        // everything counts as changed.
        dirty |= 7;
        m_ProgramChanged = false;
    }
    // Values come before the program: ApplyFixedFunctionProgram passes them on when it applies the
    // generated one.
    UploadFixedFunctionValues();
    if (m_Program == nullptr)
        ApplyFixedFunctionProgram(dirty);
    UploadInstanceMatrices(dirty);
    // Runs last because the matrices above, like the material values set earlier, may sit in the
    // blocks' CPU copies.
    m_ConstantBuffers.UpdateBuffers();
}

void GfxDeviceGLES::UploadFixedFunctionValues()
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    ffp::SetLightingAndFogValues(values, m_State.lighting, m_Material, m_State.lightCount, m_FogParams);
    const float a = m_AlphaRef;
    // The reference fills all four components, so a shader can read it from whichever it likes.
    values.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(a, a, a, a));
    // Under a GLSL program the colour value is left as it is. Only the emulated pipeline takes the
    // current fixed-function colour.
    if (m_Program == nullptr)
        values.SetVectorParam(kShaderVecFFColor, Vector4f(m_FFColor.r, m_FFColor.g, m_FFColor.b, m_FFColor.a));
}

// Finds or makes the generated program that matches the current state and applies it. dirty is a
// reference, so a switch of program here makes the UploadInstanceMatrices call that follows send
// every matrix.
void GfxDeviceGLES::ApplyFixedFunctionProgram(uint32_t& dirty)
{
    BuiltinShaderParamValues& values = m_BuiltinParamValues;
    for (int i = 0; i < m_State.combinerStages && i < 4; ++i)
    {
        values.SetVectorParam(kShaderVecFFTextureEnvColor0 + i, m_StageColors[i]);
        values.SetVectorParam(kShaderVecFFTextureST0 + i, m_StageScaleOffsets[i]);
    }
    const auto* blend = static_cast<const DeviceBlendStateGLES*>(m_State.blendState);
    const ffp::State state = gles::ComputeFFPState(m_State, m_FogParams, blend != nullptr ? blend->alphaFunc : 0);
    FfpGpuProgramGLES* program = gles::GetFixedFunctionProgram(state);
    if (program != m_FfpProgram)
        dirty |= 7;
    m_FfpProgram = program;
    if (program == nullptr)
    {
        // A record whose shaders failed draws without a program.
        gles::UseGLSLProgram(m_State, 0);
        m_BuiltinParamIndices[kShaderVertex] = &m_DefaultBuiltinParamIndices;
        m_MatrixParams = nullptr;
        return;
    }
    program->ApplyGpuProgramGLES(values, &m_ConstantBuffers);
    // Points the built-in indices at the generated program's table, so matrix uploads work the
    // same way as for a GLSL program.
    m_BuiltinParamIndices[kShaderVertex] = &program->GetParams().GetBuiltinParams();
    m_MatrixParams = &program->GetParams();
}

// gpuIndex has two meanings. For a plain uniform it is the location; for a member of a constant
// buffer it is the byte offset in the block, and m_MatrixParams is needed to look the block up.
void GfxDeviceGLES::UploadUniformMatrix4(const MatrixParamData& entry, const Matrix4x4f& matrix)
{
    if (entry.cbIndex < 0)
    {
        gCoreFuncGLES.glUniformMatrix4fv(entry.gpuIndex, 1, GL_FALSE, matrix.GetPtr());
        return;
    }
    if (m_MatrixParams == nullptr || size_t(entry.cbIndex) >= m_MatrixParams->GetConstantBuffers().size())
        return;
    const GpuProgramParameters::ConstantBuffer& cb = m_MatrixParams->GetConstantBuffers()[size_t(entry.cbIndex)];
    const int record = m_ConstantBuffers.FindAndBindCB(cb.name, cb.bindIndex, cb.size);
    m_ConstantBuffers.SetCBConstant(record, entry.gpuIndex, matrix.GetPtr(), 64);
}

// Sends the matrices the program uses and that have changed; gpuIndex -1 means it does not use
// one. The model-view-projection goes out on any change, the model-view group on world or view,
// the model group on world alone. So a pure projection change, 4, sends one matrix. m_WorldView
// must be current, which BeforeDrawCall sees to.
void GfxDeviceGLES::UploadInstanceMatrices(uint32_t dirty)
{
    const BuiltinShaderParamIndices* indices = m_BuiltinParamIndices[kShaderVertex];
    if (indices == nullptr || (dirty & 7) == 0)
        return;
    const MatrixParamData* mat = indices->mat;
    if (mat[kShaderInstanceMatMVP].gpuIndex != -1)
    {
        // Vectors are multiplied on the right, so the projection stands first and is applied last.
        Matrix4x4f mvp = m_Projection;
        mvp *= m_WorldView;
        UploadUniformMatrix4(mat[kShaderInstanceMatMVP], mvp);
    }
    if ((dirty & 3) != 0)
    {
        if (mat[kShaderInstanceMatMV].gpuIndex != -1)
            UploadUniformMatrix4(mat[kShaderInstanceMatMV], m_WorldView);
        if (mat[kShaderInstanceMatTransMV].gpuIndex != -1)
        {
            Matrix4x4f transposed = m_WorldView;
            transposed.Transpose();
            UploadUniformMatrix4(mat[kShaderInstanceMatTransMV], transposed);
        }
        if (mat[kShaderInstanceMatInvTransMV].gpuIndex != -1)
        {
            Matrix4x4f inverse;
            InvertMatrix4x4_General3D(m_WorldView.GetPtr(), inverse.GetPtr());
            inverse.Transpose();
            UploadUniformMatrix4(mat[kShaderInstanceMatInvTransMV], inverse);
        }
        const MatrixParamData& normal = mat[kShaderInstanceMatNormalMatrix];
        if (normal.gpuIndex != -1)
        {
            // The inverse transpose keeps normals perpendicular to their surface when the object
            // is scaled unevenly, where the plain matrix would tilt them.
            Matrix3x3f n(m_WorldView);
            n.InvertTranspose();
            if (normal.cbIndex < 0)
                gCoreFuncGLES.glUniformMatrix3fv(normal.gpuIndex, 1, GL_FALSE, n.GetPtr());
            else
            {
                // A 3x3 in a block keeps the 16-byte column stride.
                Matrix4x4f padded(n);
                UploadUniformMatrix4(normal, padded);
            }
        }
    }
    if ((dirty & 1) != 0)
    {
        if (mat[kShaderInstanceMatM].gpuIndex != -1)
            UploadUniformMatrix4(mat[kShaderInstanceMatM], m_World);
        if (mat[kShaderInstanceMatInvM].gpuIndex != -1)
        {
            Matrix4x4f inverse;
            InvertMatrix4x4_General3D(m_World.GetPtr(), inverse.GetPtr());
            UploadUniformMatrix4(mat[kShaderInstanceMatInvM], inverse);
        }
    }
}

// --- Skinning ---

GPUSkinPoseBuffer* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    // Transform feedback needs OpenGL ES 3: callers skin on the CPU without it.
    return gGraphicsCaps.hasGPUSkinning ? new TransformFeedbackSkinPoseBuffer() : nullptr;
}

void GfxDeviceGLES::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* buffer, const Matrix4x4f* bones, int boneCount)
{
    if (buffer != nullptr)
        static_cast<TransformFeedbackSkinPoseBuffer*>(buffer)->Update(bones, boneCount);
}

// Unwraps the engine buffers into their GL buffers and leaves the work to transform feedback,
// which writes the skinned vertices to destination. A null argument among the four objects ends
// the call without a message.
void GfxDeviceGLES::SkinOnGPU(const VertexStreamSource& source, VertexBuffer* boneInfluences, GPUSkinPoseBuffer* pose,
                              VertexBuffer* destination, int vertexCount, int bonesPerVertex, uint32_t channelMask,
                              bool lastOfFrame)
{
    if (pose == nullptr || source.buffer == nullptr || boneInfluences == nullptr || destination == nullptr)
        return;
    TransformFeedbackSkinning::SkinSource from;
    from.buffer = static_cast<VertexBufferGLES*>(source.buffer)->GetData();
    from.stride = source.stride;
    TransformFeedbackSkinning::SkinMesh(from, static_cast<VertexBufferGLES*>(destination)->GetData(),
                                        *static_cast<TransformFeedbackSkinPoseBuffer*>(pose),
                                        static_cast<VertexBufferGLES*>(boneInfluences)->GetData(), vertexCount,
                                        bonesPerVertex, channelMask, lastOfFrame);
}

// --- Clears and render targets ---

void GfxDeviceGLES::Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    GfxRenderTargetSetup& active = gles::g_LudraFBO;
    RenderSurfaceBase* colorSurface = active.color[0];
    RenderSurfaceBase* depthSurface = active.depth;
    // PrepareDrawIntoActiveFBO would carry out a pending clear on load by itself. The load actions
    // are reset when the viewport starts at 0, 0 and matches the colour surface: 1280x720 on a
    // surface of that size does, 640x720 does not.
    if (gGraphicsCaps.gles.hasClearOnLoad && colorSurface != nullptr && gles::g_LudraFBOSetup.viewport[0] == 0 &&
        gles::g_LudraFBOSetup.viewport[1] == 0 && gles::g_LudraFBOSetup.viewport[2] == colorSurface->width &&
        gles::g_LudraFBOSetup.viewport[3] == colorSurface->height)
    {
        active.colorLoadAction[0] = 0;
        active.depthLoadAction = 0;
    }
    gles::PrepareDrawIntoActiveFBO();
    const CoreFuncGLES& gl = gCoreFuncGLES;
    GLbitfield bits = 0;
    if ((flags & kGfxClearColor) != 0 && (colorSurface == nullptr || (colorSurface->flags & 64) == 0))
    {
        // glClear obeys the colour mask, so all four channels are opened first. Going through
        // ApplyBlendState keeps m_State right, and the next SetBlendState sees the difference and
        // restores its own mask.
        ApplyBlendState(WithColorMask(m_State.blendState, 15), m_AlphaRef);
        gl.glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
        if (gGraphicsCaps.gles.hasNVCoverageSample)
            bits |= 0x8000;
    }
    // No depth surface counts as having storage, so the clear is still passed to GL. Only flag 64
    // keeps depth and stencil out of it.
    const bool depthStorage = depthSurface == nullptr || (depthSurface->flags & 64) == 0;
    if ((flags & 2) != 0 && depthStorage)
    {
        // Like colour, depth is cleared only while its write mask is on. The rest of the depth
        // state is kept.
        GfxDepthState write = m_State.depthState != nullptr ? m_State.depthState->sourceState : GfxDepthState();
        write.depthWrite = 1;
        SetDepthState(CreateDepthState(write));
        gl.glClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & 4) != 0 && depthStorage)
    {
        GfxStencilState mask = m_State.stencilState != nullptr ? m_State.stencilState->sourceState : GfxStencilState();
        // The same for stencil: a narrower write mask would leave some bits of the old value
        // behind.
        mask.writeMask = 255;
        SetStencilState(CreateStencilState(mask), m_StencilRef);
        gl.glClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits != 0 && (!m_ScreenDrawsSkipped || !gles::ActiveFBOIsDefault()))
        gl.glClear(bits);
}

RenderSurfaceHandle GfxDeviceGLES::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                            int, TextureDimension dimension, int format,
                                                            uint32_t flags)
{
    RenderSurfaceBase description;
    description.width = width;
    description.height = height;
    description.samples = samples;
    return gles::CreateColorRenderSurfaceFull(format, texture, 0, dimension, flags, description);
}

RenderSurfaceHandle GfxDeviceGLES::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                            TextureDimension dimension, int depthFormat,
                                                            uint32_t flags)
{
    RenderSurfaceBase description;
    description.width = width;
    description.height = height;
    description.samples = samples;
    return gles::CreateDepthRenderSurfaceFull(depthFormat, texture, 0, dimension, flags, description);
}

// Surfaces of the back buffer are not destroyed here. For others the framebuffers using the
// surface go first, while its record still exists, and the caller's handle is set to null.
void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    gles::HandleRenderSurfaceDelete(surface);
    gles::DestroyRenderSurface(static_cast<RenderSurfaceGLES*>(surface));
    surface = nullptr;
}

void GfxDeviceGLES::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    const GfxRenderTargetSetup& active = gles::g_LudraFBO;
    // Compares the depth surface, all eight colour slots, the mip level and the face. If they
    // match, neither the framebuffer functions nor the statistics hear of the call.
    bool same = setup.depth == active.depth;
    for (int i = 0; i < 8 && same; ++i)
        same = setup.color[i] == active.color[i];
    if (same && setup.mipLevel == active.mipLevel && setup.cubemapFace == active.cubemapFace)
        return;
    m_Stats.AddRenderTargetChange();
    gles::SetActiveFBO(setup);
    // Binding otherwise waits for the first draw, which spares binds for targets that are replaced
    // unused.
    if (gGraphicsCaps.eagerFramebufferBinding)
        gles::PrepareDrawIntoActiveFBO();
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    // The destination needs an existing GL texture to copy into, and a source with one sample has
    // nothing to resolve.
    if (TextureIdMap::QueryNativeTexture(destination->textureID) == 0 || source->samples <= 1)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // Only the destination is handed on, so the source is expected to be the active target, and
    // that has to be bound before the copy.
    gles::PrepareDrawIntoActiveFBO();
    gles::ReadbackResolveMSAA(static_cast<RenderSurfaceGLES*>(destination));
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceHandle& surface)
{
    if (surface != nullptr)
        gles::DiscardContents(surface);
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle destination)
{
    // The source argument is unused: depth is taken from the active target, which is bound here
    // first.
    gles::PrepareDrawIntoActiveFBO();
    gles::ReadbackDepthIntoRenderTexture(static_cast<RenderSurfaceGLES*>(destination));
}

// An index outside 0 to 7 gives null instead of reading past the array.
RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 8 ? gles::g_LudraFBO.color[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    return gles::g_LudraFBO.depth;
}

int GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    return gles::g_LudraFBO.colorCount;
}

// keepFlags names the bits that stay as they are, and the others are taken from flags. With 6 on
// the surface, flags 1 and keepFlags 4, the result is 4 | 1 = 5.
void GfxDeviceGLES::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepFlags)
{
    if (surface != nullptr)
        surface->flags = (surface->flags & keepFlags) | (flags & ~keepFlags);
}

// --- Textures ---

void GfxDeviceGLES::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data,
                                    int dataSize, int width, int height, int format, int mipCount,
                                    uint32_t uploadFlags, int, int colorSpace)
{
    // Tested before the conversion to size_t, in which -1 would become an enormous size.
    if (dataSize < 0)
        return;
    gles::UploadTexture(texture, dimension, format, data, size_t(dataSize), size_t(dataSize), width, height, 1,
                        mipCount, uploadFlags, colorSpace);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                           int y, int width, int height, int format, int colorSpace)
{
    if (dataSize < 0)
        return;
    gles::UploadTexture2DSubData(texture, format, data, size_t(dataSize), mipLevel, x, y, width, height, colorSpace);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                      int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    if (dataSize < 0 || faceDataSize < 0)
        return;
    // Here the size of one face differs from the whole, unlike the 2D and 3D uploads, which pass
    // the data size twice.
    gles::UploadTexture(texture, kTexDimCUBE, format, data, size_t(dataSize), size_t(faceDataSize), size, size, 1,
                        mipCount, uploadFlags, colorSpace);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                    int depth, int format, int mipCount, uint32_t uploadFlags)
{
    if (dataSize < 0)
        return;
    gles::UploadTexture(texture, kTexDim3D, format, data, size_t(dataSize), size_t(dataSize), width, height, depth,
                        mipCount, uploadFlags, 0);
}

// Deletes the GL texture and every trace of it. An id without a GL texture is ignored.
void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    const uint32_t name = TextureIdMap::QueryNativeTexture(texture);
    if (name == 0)
        return;
    gCoreFuncGLES.glDeleteTextures(1, &name);
    const int units = std::min(gGraphicsCaps.maxTexUnits, int(DeviceStateGLES::kTextureUnitCount));
    // GL may hand the deleted name out again. A unit still recorded with it would then seem to
    // have the new texture bound already, and the bind would be skipped.
    for (int i = 0; i < units; ++i)
        if (m_State.textures[i].texture == name)
            gles::Invalidate(m_State.textures[i]);
    TextureIdMap::RemoveTexture(texture);
}

// The pointer is the GL name widened to pointer size, not an address, and is null when the texture
// has none.
void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    return reinterpret_cast<void*>(uintptr_t(TextureIdMap::QueryNativeTexture(texture)));
}

// --- Frames ---

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    GfxRenderTargetSetup& setup = gles::g_DefaultFBO;
    // Load action 2 makes the first draw of the frame clear the target instead of loading the
    // previous contents. The surfaces get the same mark as the setup.
    setup.colorLoadAction[0] = 2;
    setup.depthLoadAction = 2;
    if (setup.color[0] != nullptr)
        setup.color[0]->loadAction = 2;
    if (setup.depth != nullptr)
        setup.depth->loadAction = 2;
    gles::SetActiveFBO(setup);
    if (gGraphicsCaps.eagerFramebufferBinding)
        gles::PrepareDrawIntoActiveFBO();
}

// Closes the frame. If the back buffer is still active, its depth is discarded, since it is not
// needed once the frame is done, and tile-based GPUs are spared writing it to memory. The colour
// flags are all false, so the picture to be presented stays.
void GfxDeviceGLES::EndFrame()
{
    if (GetActiveRenderDepthSurface() == m_BackBufferDepth)
    {
        const bool noColors[8] = {};
        gles::InvalidateCurrentFramebuffer(noColors, true);
    }
    GetBufferManagerGLES().AdvanceFrame();
    m_FinishCalledThisFrame = false;
    m_InsideFrame = false;
}

// Without a check installed by the shell, the context counts as valid.
bool GfxDeviceGLES::IsValidState()
{
    return gContextFunctions.isValid == nullptr || gContextFunctions.isValid();
}

// Lets the shell recover the context and returns false if it could not. Resources are reloaded
// only when the shell reports them lost, but cached state is dropped in both cases because the
// driver may no longer match it.
bool GfxDeviceGLES::HandleInvalidState()
{
    bool needsReload = false;
    if (gContextFunctions.handleInvalidState != nullptr && !gContextFunctions.handleInvalidState(&needsReload))
        return false;
    if (needsReload)
        ReloadResources();
    InvalidateState();
    gles::UpdateBackBufferFromCurrentWindow();
    return true;
}

namespace
{
bool CanLabel()
{
    return gGraphicsCaps.gles.hasDebugLabels && gExtFuncGLES.glLabelObjectEXT != nullptr;
}

void Label(GLenum type, GLuint object, const char* name)
{
    // A length of 0 tells GL that the name ends with a null character. Object 0 means there is
    // nothing to label.
    if (object != 0 && name != nullptr && CanLabel())
        gExtFuncGLES.glLabelObjectEXT(type, object, 0, name);
}
}  // namespace

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    Label(GL_TEXTURE, TextureIdMap::QueryNativeTexture(texture), name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceHandle surface, const char* name)
{
    // A surface with a texture is named through it; the back buffer not at
    // all. One without a texture is a render buffer and is labelled as one:
    // under the framebuffer kind its name would miss or name another object.
    if (surface == nullptr || surface->backBuffer)
        return;
    if (surface->textureID != 0)
        Label(GL_TEXTURE, TextureIdMap::QueryNativeTexture(surface->textureID), name);
    else
        Label(GL_RENDERBUFFER, static_cast<RenderSurfaceGLES*>(surface)->buffer, name);
}

void GfxDeviceGLES::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    if (buffer == nullptr)
        return;
    // The label belongs to the GL buffer held at this moment. When an update exchanges that buffer
    // for another, the name does not move along.
    if (DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->GetData())
        Label(0x9151 /*BUFFER_OBJECT_EXT*/, data->GetBuffer(), name);
}

void GfxDeviceGLES::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    if (buffer == nullptr)
        return;
    if (DataBufferGLES* data = static_cast<IndexBufferGLES*>(buffer)->GetData())
        Label(0x9151 /*BUFFER_OBJECT_EXT*/, data->GetBuffer(), name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // The type is tested before the cast, as the GL program name exists in combined GLSL programs.
    if (program != nullptr && program->GetGpuProgramType() == kShaderGpuProgramGLSLCombined)
        Label(0x8B40 /*PROGRAM_OBJECT_EXT*/, static_cast<GlslGpuProgramGLES*>(program)->GetProgram(), name);
}

void GfxDeviceGLES::PresentFrame()
{
    if (gContextFunctions.present != nullptr)
        gContextFunctions.present();
}

// glFinish blocks the calling thread until the GPU has completed all commands issued so far.
void GfxDeviceGLES::FinishRendering()
{
    gCoreFuncGLES.glFinish();
}

// A context can be current on one thread at a time, so the thread that had it must call
// ReleaseThreadOwnership before another acquires it.
void GfxDeviceGLES::AcquireThreadOwnership()
{
    if (gContextFunctions.acquire != nullptr)
        gContextFunctions.acquire();
}

void GfxDeviceGLES::ReleaseThreadOwnership()
{
    if (gContextFunctions.release != nullptr)
        gContextFunctions.release();
}

bool GfxDeviceGLES::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    // Through the readback, which resolves a multisampled framebuffer first:
    // reading one as it is fails and leaves the pixels unwritten.
    gles::PrepareDrawIntoActiveFBO();
    // Rows are packed without padding, so rgba32 must have room for width * height * 4 bytes:
    // 3686400 for 1280x720.
    ImageReference image(width, height, width * 4, kTexFormatRGBA32, rgba32);
    return gles::ReadbackImage(image, left, bottom, width, height, 0, 0);
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                  int destY)
{
    gles::PrepareDrawIntoActiveFBO();
    return gles::ReadbackImage(image, left, bottom, width, height, destX, destY);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                          int height)
{
    // The back buffer cannot be the destination. The pixels come from the first colour surface of
    // the active setup, bound just below.
    if (color == nullptr || color->backBuffer)
        return;
    gles::PrepareDrawIntoActiveFBO();
    gles::GrabIntoRenderTexture(static_cast<RenderSurfaceGLES*>(color),
                                static_cast<RenderSurfaceGLES*>(gles::g_LudraFBO.color[0]), x, y, width, height);
}

// Rebuilds after the context's objects were lost. Caches that hold GL names are emptied, as those
// names mean nothing in the new context. InvalidateState comes last so that it starts from the
// cleaned-up state and everything is sent again.
void GfxDeviceGLES::ReloadResources()
{
    GetBufferManagerGLES().InvalidateAll();
    TransformFeedbackSkinning::CleanupTransformFeedbackShaders();
    DeleteDynamicVBO();
    CommonReloadResources(7);
    UnbindProgram();
    gles::ClearFixedFunctionPrograms();
    gles::HandleFBOContextLoss();
    InvalidateState();
}

// Uses the format of the current framebuffer when it is a valid index and supported as a render
// texture; otherwise the answer is format 0.
int GfxDeviceGLES::GetDefaultRTFormat() const
{
    const int format = gles::GetCurrentFBColorFormatGLES();
    return format >= 0 && format < kRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format] ? format : 0;
}

// Prefers format 2 and falls back on the ordinary default where it is not supported.
int GfxDeviceGLES::GetDefaultHDRRTFormat() const
{
    return gGraphicsCaps.supportsRenderTextureFormat[2] ? 2 : GetDefaultRTFormat();
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO()
{
    return new GenericDynamicVBO(*this, kGfxBufferModeDynamic, 0, 0);
}

// --- The two levels ---

GfxDeviceGLES20::GfxDeviceGLES20() : GfxDeviceGLES(kGfxRendererOpenGLES20)
{
    printf_console("Creating OpenGLES2.0 graphics device\n");
}

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES(kGfxRendererOpenGLES3x)
{
    printf_console("Creating OpenGL ES 3.0 graphics device\n");
}

namespace
{
// Without a create function, a context that is already current on this thread is used. Its version
// is not looked at here.
bool MakeContext(int version)
{
    if (gContextFunctions.create != nullptr)
        return gContextFunctions.create(version);
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}
}  // namespace

// The order matters: the entry points can be loaded once a context is current, the capabilities
// are read through them, and the device's constructor relies on both. Returns null when there is
// no context.
GfxDevice* CreateGLES20GfxDevice()
{
    if (!MakeContext(2))
        return nullptr;
    gles::InitApi(kGfxRendererOpenGLES20, gGraphicsCaps);
    gGraphicsCaps.InitGLES20();
    gles::InitBinaryShadersSupportGLES();
    return new GfxDeviceGLES20();
}

GfxDevice* CreateGLES30GfxDevice()
{
    if (!MakeContext(3))
        return nullptr;
    gles::InitApi(kGfxRendererOpenGLES3x, gGraphicsCaps);
    // Asking for version 3 does not prove that the context has it, above all when an existing one
    // was taken over. The caller gets null in that case instead of a device that would miss entry
    // points.
    if (gGraphicsCaps.gles.majorVersion < 3)
        return nullptr;
    gGraphicsCaps.InitGLES30();
    gles::InitBinaryShadersSupportGLES();
    return new GfxDeviceGLES30();
}

// Has to run before the engine asks for either renderer, as it ties each one to its creator.
void RegisterGfxDeviceGLESCreators()
{
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES20, &CreateGLES20GfxDevice);
    RegisterGfxDeviceCreator(kGfxRendererOpenGLES3x, &CreateGLES30GfxDevice);
}
