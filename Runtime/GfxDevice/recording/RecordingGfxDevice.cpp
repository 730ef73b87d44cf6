/*
 * Implements a graphics device without a GPU: buffers and textures live in memory, and calls go to
 * a log that tests can read. State setters store the matrices, textures, viewport and scissor, and
 * DrawBuffers copies them into a RecordedDraw together with the streams, ranges and index values.
 * ClearLog empties the log and the draws but leaves the bound state alone. Buffers and texture
 * combiners are heap objects that must go back through the matching delete method, while render
 * surfaces are owned by the device's own list.
 */
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <iterator>
#include <utility>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GlslAttributes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// As many attribute locations as the GLES 3 devices here offer.
constexpr int kRecordedMaxAttributes = 16;
// Derives from the engine's buffer type, so the device can hand it out as that type and cast it
// back. The static casts in this file hold only for buffers made by CreateBuffer with the same
// type argument; GetBufferBytes checks the type instead.
template <class Buffer>
class RecordingBuffer final : public Buffer
{
public:
    std::vector<uint8_t> bytes;
    // True between a begin and an end of writing; a second begin in that time is refused.
    bool mapped = false;

    void Specify(GfxBufferMode mode, size_t size, const void* data)
    {
        this->m_Mode = mode;
        // Replaces the old contents and zeroes the new ones first, so a buffer specified without
        // data reads as zeros. Pointers from an earlier BeginWriteBuffer must not be used after
        // this, as the storage may have moved.
        bytes.assign(size, 0);
        if (data != nullptr && size != 0)
            std::memcpy(bytes.data(), data, size);
        this->m_Size = uint32_t(size);
    }
};
using RecordingIndexBuffer = RecordingBuffer<IndexBuffer>;
using RecordingVertexBuffer = RecordingBuffer<VertexBuffer>;

// Program texts kept as they came; applying one only logs.
class RecordedGpuProgram final : public GpuProgram
{
public:
    explicit RecordedGpuProgram(std::string text) : m_Text(std::move(text)) {}
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
    const std::string& GetText() const { return m_Text; }

private:
    std::string m_Text;
};

// The object behind a TextureCombinersHandle. The count limits how many stages
// SetTextureCombinersThreadable reads.
class RecordingCombiners
{
public:
    int count = 0;
};

// The static list lets GetBufferBytes return a reference even when there is no buffer to refer to.
const std::vector<uint8_t>& EmptyBytes()
{
    static const std::vector<uint8_t> empty;
    return empty;
}

// Uses the raw bytes of the value as the key. Two values match only if all their bytes do, padding
// included, and what a pointer inside them points to is not compared.
template <class T>
std::string KeyOf(const T& value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Gives the same object for the same description, so states can be compared by address. The map
// owns the object, and callers must not delete it.
template <class Device, class Desc, class Map>
Device* FindOrCreate(Map& map, const Desc& desc)
{
    // The lookup inserts an empty slot for a new key, which the next lines fill.
    auto& slot = map[KeyOf(desc)];
    if (!slot)
    {
        slot = std::make_unique<Device>();
        slot->sourceState = desc;
    }
    return slot.get();
}
}  // namespace

RecordingGfxDevice::RecordingGfxDevice(GfxDeviceRenderer renderer)
{
    m_Renderer = renderer;
    // Every renderer except Metal is treated as using OpenGL clip space.
    m_UsesOpenGLClipSpace = renderer != kGfxRendererMetal;
    m_IsThreadable = true;
    auto color = std::make_unique<RenderSurfaceBase>();
    color->backBuffer = true;
    auto depth = std::make_unique<RenderSurfaceBase>();
    depth->backBuffer = true;
    depth->colorSurface = false;
    // The raw pointers are taken before the owners move into the list. Moving a unique_ptr leaves
    // its object in place, so they stay valid as the list grows.
    m_BackBufferColor = color.get();
    m_BackBufferDepth = depth.get();
    m_ActiveColor[0] = m_BackBufferColor;
    m_ActiveDepth = m_BackBufferDepth;
    m_Surfaces.push_back(std::move(color));
    m_Surfaces.push_back(std::move(depth));
    // This also logs, so with logging on a new device's log is not empty.
    InvalidateState();
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // These three run here, not in the base destructor, because virtual calls made from there
    // would no longer reach this class's methods, such as those that delete buffers.
    EndGeometryJobFrame();
    DeleteDynamicVBO();
    CleanupSharedBuffers();
    // Uploads register ids in the TextureIdMap, which is shared beyond this device, so the ids of
    // textures still alive are taken out.
    for (const auto& texture : m_Textures)
        TextureIdMap::RemoveTexture(texture.first);
}

void RecordingGfxDevice::Log(const char* name, const char* detail)
{
    // The texts are made only when logging: with logging off the device is a
    // counting sink, and a call costs what its state change costs.
    if (m_LogCalls)
        m_Calls.push_back({name, detail});
}

void RecordingGfxDevice::LogFormat(const char* name, const char* format, ...)
{
    // Formatting costs more than the call it records: only when logging.
    if (!m_LogCalls)
        return;
    va_list args;
    va_start(args, format);
    const LudraStr detail = VFormat(format, args);
    va_end(args);
    m_Calls.push_back({name, detail.c_str()});
}

size_t RecordingGfxDevice::CountCalls(const char* name) const
{
    // Calls made while logging was off are not in the list and so are not counted.
    return size_t(std::count_if(m_Calls.begin(), m_Calls.end(), [&](const RecordedCall& c) { return c.name == name; }));
}

// Empties each draw's lists but keeps their memory, and moves the draw to the spares, from which
// DrawBuffers takes it again. References to earlier draws must not be used afterwards. A pending
// material block also survives this and goes to the next kept draw.
void RecordingGfxDevice::ClearLog()
{
    m_Calls.clear();
    for (RecordedDraw& draw : m_Draws)
    {
        draw.streams.clear();
        draw.ranges.clear();
        draw.indices.clear();
        m_SpareDraws.push_back(std::move(draw));
    }
    m_Draws.clear();
    m_DrawCount = 0;
}

const char* RecordingGfxDevice::GetTextureName(TextureID texture) const
{
    auto it = m_TextureNames.find(texture);
    // An unnamed texture gives an empty text, never null. The pointer is good only until the name
    // is changed or the texture is deleted.
    return it == m_TextureNames.end() ? "" : it->second.c_str();
}

void RecordingGfxDevice::SetTextureName(TextureID texture, const char* name)
{
    m_TextureNames[texture] = name != nullptr ? name : "";
}

// Returns null for an id that was never uploaded or has been deleted.
const RecordedTexture* RecordingGfxDevice::FindTexture(TextureID texture) const
{
    auto it = m_Textures.find(texture);
    return it != m_Textures.end() ? &it->second : nullptr;
}

const std::vector<uint8_t>& RecordingGfxDevice::GetBufferBytes(const IndexBuffer* buffer)
{
    // The cast gives null both for a null pointer and for a buffer of another class, and both get
    // the empty list. The bytes are those the buffer holds now, not those at the time of a draw,
    // since a draw keeps only the pointer.
    const auto* b = dynamic_cast<const RecordingIndexBuffer*>(buffer);
    return b != nullptr ? b->bytes : EmptyBytes();
}

const std::vector<uint8_t>& RecordingGfxDevice::GetBufferBytes(const VertexBuffer* buffer)
{
    const auto* b = dynamic_cast<const RecordingVertexBuffer*>(buffer);
    return b != nullptr ? b->bytes : EmptyBytes();
}

void RecordingGfxDevice::InvalidateState()
{
    GfxDevice::InvalidateState();
    Log("InvalidateState");
}

void RecordingGfxDevice::Clear(uint32_t flags, const ColorRGBAf& color, float depth, int stencil)
{
    LogFormat("Clear", "%u %g %g %g %g %g %d", flags, color.r, color.g, color.b, color.a, depth, stencil);
}

DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendState& state)
{
    return FindOrCreate<DeviceBlendState>(m_BlendStates, state);
}

DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthState& state)
{
    return FindOrCreate<DeviceDepthState>(m_DepthStates, state);
}

DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilState& state)
{
    return FindOrCreate<DeviceStencilState>(m_StencilStates, state);
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterState& state)
{
    return FindOrCreate<DeviceRasterState>(m_RasterStates, state);
}

// The sizes asked for, in order; the handles stay null as on every device here.
void RecordingGfxDevice::CreateComputeConstantBuffers(unsigned count, const uint32_t* sizes, ComputeBufferID* outHandles)
{
    // Two buffers of 16 and 64 bytes are logged as "2: 16 64".
    std::string detail = std::to_string(count) + ":";
    for (unsigned i = 0; i < count; ++i)
        detail += " " + std::to_string(sizes[i]);
    Log("CreateComputeConstantBuffers", detail.c_str());
    GfxThreadableDevice::CreateComputeConstantBuffers(count, sizes, outHandles);
}

void RecordingGfxDevice::DestroyComputeConstantBuffers(unsigned count, ComputeBufferID* handles)
{
    Log("DestroyComputeConstantBuffers", std::to_string(count).c_str());
    GfxThreadableDevice::DestroyComputeConstantBuffers(count, handles);
}

// Only the reference value is logged; the state object is neither kept nor copied into draws.
void RecordingGfxDevice::SetBlendState(const DeviceBlendState*, float alphaRef)
{
    LogFormat("SetBlendState", "%g", alphaRef);
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState*)
{
    Log("SetRasterState");
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState*)
{
    Log("SetDepthState");
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState*, int stencilRef)
{
    LogFormat("SetStencilState", "%d", stencilRef);
}

void RecordingGfxDevice::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    Log("SetSRGBWrite", enable ? "1" : "0");
}

void RecordingGfxDevice::SetUserBackfaceMode(bool enable)
{
    m_UserBackfaceMode = enable;
    Log("SetUserBackfaceMode", enable ? "1" : "0");
}

void RecordingGfxDevice::SetForceCullMode(CullMode mode)
{
    m_ForceCullMode = mode;
    LogFormat("SetForceCullMode", "%d", int(mode));
}

void RecordingGfxDevice::SetWireframe(bool wire)
{
    m_Wireframe = wire;
    Log("SetWireframe", wire ? "1" : "0");
}

void RecordingGfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // Kept draws take a copy of this matrix, so it must be set before the draw it belongs to.
    m_World = matrix;
    Log("SetWorldMatrix");
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    // Setting the view resets the world matrix, so a caller sets the view first and the world
    // after it.
    m_World = Matrix4x4f::identity;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, m_View);
    // Projection times view, using the projection stored at this moment.
    Matrix4x4f viewProj = m_Projection;
    viewProj *= m_View;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProj);
    Log("SetViewMatrix");
}

// Leaves the view-projection parameter as it was, since only SetViewMatrix computes it. Setting
// the projection before the view gives a product that uses both new matrices.
void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_Projection);
    Log("SetProjectionMatrix");
}

void RecordingGfxDevice::GetWorldViewMatrix(Matrix4x4f& matrix) const
{
    // View times world: a point goes through the world matrix first.
    matrix = m_View;
    matrix *= m_World;
}

void RecordingGfxDevice::SetBackfaceMode(bool backface)
{
    m_Backface = backface;
    Log("SetBackfaceMode", backface ? "1" : "0");
}

void RecordingGfxDevice::SetViewport(const RectT<int>& rect)
{
    m_Viewport = rect;
    LogFormat("SetViewport", "%d %d %d %d", rect.x, rect.y, rect.width, rect.height);
}

void RecordingGfxDevice::SetScissorRect(const RectT<int>& rect)
{
    m_Scissor = rect;
    m_ScissorEnabled = true;
    LogFormat("SetScissorRect", "%d %d %d %d", rect.x, rect.y, rect.width, rect.height);
}

void RecordingGfxDevice::DisableScissor()
{
    // The rectangle is kept, so later draws still record it, with scissorEnabled false.
    m_ScissorEnabled = false;
    Log("DisableScissor");
}

TextureCombinersHandle RecordingGfxDevice::CreateTextureCombiners(int count, const TextureCombinerBinding*)
{
    TextureCombinersHandle handle;
    // The handle owns this object until DeleteTextureCombiners frees it. Of the bindings only
    // their count is kept.
    auto* combiners = new RecordingCombiners();
    combiners->count = count;
    handle.object = combiners;
    LogFormat("CreateTextureCombiners", "%d", count);
    return handle;
}

void RecordingGfxDevice::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    delete static_cast<RecordingCombiners*>(combiners.object);
    // Clearing the handle means that a second call deletes null, which does nothing, and only
    // logs.
    combiners.object = nullptr;
    Log("DeleteTextureCombiners");
}

void RecordingGfxDevice::SetTexture(ShaderType shaderType, int unit, int samplerUnit, TextureID texture,
                                    TextureDimension dimension, float bias)
{
    // Units outside the kept range still appear in the log, but no draw records them.
    if (unit >= 0 && unit < RecordedDraw::kKeptTextures)
        m_BoundTextures[unit] = texture;
    LogFormat("SetTexture",
        "%d %d %d %u %d %g", int(shaderType), unit, samplerUnit, texture, int(dimension), bias);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, int wrap,
                                          int anisoLevel, bool hasMipMap, int colorSpace)
{
    Log("SetTextureParams", Format("%u %d %d %d %d %d %d", texture, int(dimension), filter, wrap, anisoLevel,
                                   int(hasMipMap), colorSpace)
                                .c_str());
}

void RecordingGfxDevice::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    Log("SetMaterialProperties");
    // The block applies to the next draw, which keeps its textures.
    m_PendingBlockTextureCount = 0;
    // Stops at the number of textures a draw can keep; further ones in the block are dropped.
    for (size_t i = 0; i < block.GetPropertyCount() && m_PendingBlockTextureCount < RecordedDraw::kKeptTextures; ++i)
    {
        const MaterialPropertyBlock::Property& property = block.GetProperty(i);
        if (property.textureDimension == kTexDimNone)
            continue;
        // The block holds the texture id in its byte buffer at the property's offset. Copying
        // bytes works whatever the alignment of that offset.
        std::memcpy(&m_PendingBlockTextures[m_PendingBlockTextureCount++], block.GetBuffer() + property.offset,
                    sizeof(TextureID));
    }
}

// A program takes the channels GLES would bind for its text: without them
// nothing would batch here.
GpuProgram* RecordingGfxDevice::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    // Only the first 16 characters are logged; a shorter text is logged whole.
    Log("CreateGpuProgram", source.substr(0, 16).c_str());
    // The null renderer takes any text without looking for a prefix, except an empty one and
    // "!!error", which go to the shared creation code. The text is kept whole.
    if (m_Renderer == kGfxRendererNull)
    {
        if (source.empty() || source == "!!error")
            return ::CreateGpuProgramForRenderer(source, output, m_Renderer);
        output.CreateParams();
        glsl::AssignGlslAttributes(source, kRecordedMaxAttributes, &output.CreateChannelAssigns());
        return new RecordedGpuProgram(source);
    }
    // The GLES 2 prefix also matches the start of a "!!GLES3" text, so the prefix alone does not
    // tell the two apart. CheckGpuProgramUsableForRenderer must return 0 as well, and whatever
    // fails either test goes to the shared code below.
    const char* prefix = m_Renderer == kGfxRendererOpenGLES3x ? "!!GLES3" : m_Renderer == kGfxRendererOpenGLES20 ? "!!GLES" : nullptr;
    if (prefix != nullptr && source.compare(0, std::strlen(prefix), prefix) == 0 &&
        CheckGpuProgramUsableForRenderer(source.c_str(), m_Renderer) == 0)
    {
        output.CreateParams();
        glsl::AssignGlslAttributes(source, kRecordedMaxAttributes, &output.CreateChannelAssigns());
        // The attributes were assigned from the full text, but the program keeps it without the
        // prefix.
        return new RecordedGpuProgram(source.substr(std::strlen(prefix)));
    }
    return ::CreateGpuProgramForRenderer(source, output, m_Renderer);
}

bool RecordingGfxDevice::IsShaderActive(ShaderType type) const
{
    // Reads what the last SetShadersThreadable stored. The range check comes first, so an invalid
    // type gives false instead of an index outside the array.
    return type >= 0 && type < kShaderTypeCount && m_ActivePrograms[type] != nullptr;
}

void RecordingGfxDevice::DestroySubProgram(SubProgram*)
{
    Log("DestroySubProgram");
}

void RecordingGfxDevice::DisableLights(int startLight)
{
    LogFormat("DisableLights", "%d", startLight);
}

void RecordingGfxDevice::SetLight(int light, const GfxVertexLight& data)
{
    SetupVertexLightParams(light, data);
    LogFormat("SetLight", "%d", light);
}

void RecordingGfxDevice::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(32, Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
    Log("SetAmbient");
}

// Makes index and vertex buffers alike. The hook, passed as a member pointer, runs on the finished
// object before it is counted and logged. The live count covers both kinds, so it returns to its
// old value once every buffer made has been deleted.
template <class Buffer>
Buffer* RecordingGfxDevice::CreateBuffer(void (GfxDevice::*onCreate)(Buffer*), const char* name)
{
    auto* buffer = new RecordingBuffer<Buffer>();
    (this->*onCreate)(buffer);
    ++m_LiveBuffers;
    Log(name);
    return buffer;
}

template <class Buffer>
void RecordingGfxDevice::DeleteBuffer(Buffer* buffer, void (GfxDevice::*onDelete)(Buffer*), const char* name)
{
    // Null is ignored without a log entry or a change of the live count.
    if (buffer == nullptr)
        return;
    (this->*onDelete)(buffer);
    // Deletes through the type that was created, after the hook has had its last use of the
    // buffer.
    delete static_cast<RecordingBuffer<Buffer>*>(buffer);
    --m_LiveBuffers;
    Log(name);
}

namespace
{
// Replaces the whole contents. It returns false for a null buffer, in which case the update
// methods log nothing.
template <class Buffer>
bool FillBuffer(Buffer* buffer, GfxBufferMode mode, size_t size, const void* data)
{
    auto* b = static_cast<RecordingBuffer<Buffer>*>(buffer);
    if (b == nullptr)
        return false;
    b->Specify(mode, size, data);
    return true;
}

// Returns a pointer straight into the buffer's bytes, or null if the buffer is null, already being
// written or too small. The pointer is good until the buffer is next specified or deleted.
template <class Buffer>
void* BeginWriteBuffer(Buffer* buffer, size_t offset, size_t size)
{
    auto* b = static_cast<RecordingBuffer<Buffer>*>(buffer);
    // The offset is checked first, so the subtraction cannot go below zero, whereas offset plus
    // size could overflow. With 100 bytes and offset 80, a size of 30 is more than the 20 left and
    // is refused.
    if (b == nullptr || b->mapped || offset > b->bytes.size() || size > b->bytes.size() - offset)
        return nullptr;
    b->mapped = true;
    return b->bytes.data() + offset;
}

template <class Buffer>
void EndWriteBuffer(Buffer* buffer)
{
    auto* b = static_cast<RecordingBuffer<Buffer>*>(buffer);
    // The writes went directly into the bytes, so nothing is copied here; the buffer only becomes
    // open to a new write.
    if (b != nullptr)
        b->mapped = false;
}
}  // namespace

IndexBuffer* RecordingGfxDevice::CreateIndexBuffer()
{
    return CreateBuffer<IndexBuffer>(&RecordingGfxDevice::OnCreateIndexBuffer, "CreateIndexBuffer");
}

void RecordingGfxDevice::UpdateIndexBuffer(IndexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel, size_t size,
                                           const void* data, uint32_t)
{
    if (FillBuffer(buffer, mode, size, data))
        LogFormat("UpdateIndexBuffer", "%zu", size);
}

void* RecordingGfxDevice::BeginWriteIndices(IndexBuffer* buffer, size_t offset, size_t size)
{
    return BeginWriteBuffer(buffer, offset, size);
}

void RecordingGfxDevice::EndWriteIndices(IndexBuffer* buffer, size_t written)
{
    EndWriteBuffer(buffer);
    // The written count is only logged and does not shorten the buffer.
    LogFormat("EndWriteIndices", "%zu", written);
}

void RecordingGfxDevice::DeleteIndexBuffer(IndexBuffer* buffer)
{
    DeleteBuffer(buffer, &RecordingGfxDevice::OnDeleteIndexBuffer, "DeleteIndexBuffer");
}

VertexBuffer* RecordingGfxDevice::CreateVertexBuffer()
{
    return CreateBuffer<VertexBuffer>(&RecordingGfxDevice::OnCreateVertexBuffer, "CreateVertexBuffer");
}

void RecordingGfxDevice::UpdateVertexBuffer(VertexBuffer* buffer, GfxBufferMode mode, GfxBufferLabel, size_t size,
                                            const void* data, uint32_t)
{
    if (FillBuffer(buffer, mode, size, data))
        LogFormat("UpdateVertexBuffer", "%zu", size);
}

void* RecordingGfxDevice::BeginWriteVertices(VertexBuffer* buffer, size_t offset, size_t size)
{
    return BeginWriteBuffer(buffer, offset, size);
}

void RecordingGfxDevice::EndWriteVertices(VertexBuffer* buffer, size_t written)
{
    EndWriteBuffer(buffer);
    LogFormat("EndWriteVertices", "%zu", written);
}

void RecordingGfxDevice::DeleteVertexBuffer(VertexBuffer* buffer)
{
    DeleteBuffer(buffer, &RecordingGfxDevice::OnDeleteVertexBuffer, "DeleteVertexBuffer");
}

VertexDeclaration* RecordingGfxDevice::GetVertexDeclaration(const VertexChannelsInfo& layout)
{
    return m_Declarations.GetVertexDecl(layout);
}

void RecordingGfxDevice::DrawBuffers(IndexBuffer* indices, const VertexStreamSource* streams, int streamCount,
                                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                     const ChannelAssigns& channels)
{
    // Counts the call even when draws are not kept. In that case the method leaves before the log
    // and the statistics, and a pending material block keeps waiting.
    ++m_DrawCount;
    if (!m_KeepDraws)
        return;
    BeforeDrawCall(false);
    RecordedDraw draw;
    if (!m_SpareDraws.empty())
    {
        // A cleared draw's empty lists, with their room.
        RecordedDraw& spare = m_SpareDraws.back();
        // The vectors in a spare are empty but keep their capacity, so repeated recording
        // allocates less.
        draw.streams = std::move(spare.streams);
        draw.ranges = std::move(spare.ranges);
        draw.indices = std::move(spare.indices);
        m_SpareDraws.pop_back();
    }
    // Only the pointer is stored. A test that reads the buffer later must do so before the buffer
    // is changed or deleted.
    draw.indexBuffer = indices;
    if (streams != nullptr && streamCount > 0)
        draw.streams.assign(streams, streams + streamCount);
    if (ranges != nullptr && rangeCount > 0)
        draw.ranges.assign(ranges, ranges + rangeCount);
    draw.declaration = declaration;
    draw.channels = channels;
    // From here on the current state is copied, so later setters do not alter a draw already
    // recorded.
    draw.world = m_World;
    std::copy(std::begin(m_BoundTextures), std::end(m_BoundTextures), draw.textures);
    std::copy(m_PendingBlockTextures, m_PendingBlockTextures + m_PendingBlockTextureCount, draw.blockTextures);
    // Takes the count and sets it back to zero in one step, so a block's textures belong to one
    // kept draw only.
    draw.blockTextureCount = std::exchange(m_PendingBlockTextureCount, 0);
    draw.viewport = m_Viewport;
    draw.scissor = m_Scissor;
    draw.scissorEnabled = m_ScissorEnabled;
    const auto* ib = static_cast<const RecordingIndexBuffer*>(indices);
    // One call counts as one batch however many ranges it has; each range then adds a draw call of
    // its own.
    m_Stats.AddBatch();
    for (const DrawBuffersRange& range : draw.ranges)
    {
        if (ib != nullptr && m_KeepIndices)
        {
            // Only what the buffer holds is read, whatever the range claims.
            const size_t size = ib->bytes.size();
            const size_t begin = std::min<size_t>(range.firstIndexByte, size);
            // With 20 bytes in the buffer, a range that starts at byte 16 and claims 6 indices
            // ends at 20 instead of 28, and gives 2 indices.
            const size_t end = std::min<size_t>(begin + size_t(range.indexCount) * 2, size);
            // Steps over whole 16-bit indices, so a single byte left at the end is not read. The
            // ranges' indices follow one another in a single list, with no base vertex added.
            for (size_t at = begin; at + 1 < end + 1 && at + 2 <= end; at += 2)
            {
                uint16_t v;
                std::memcpy(&v, ib->bytes.data() + at, 2);
                draw.indices.push_back(v);
            }
        }
        // Without an index buffer the primitives are counted from the vertices. A triangle list of
        // 12 indices counts as 4.
        const uint32_t count = ib != nullptr ? range.indexCount : range.vertexCount;
        m_Stats.AddDrawCall(GetPrimitiveCount(count, range.topology, false), range.vertexCount);
    }
    m_Draws.push_back(std::move(draw));
    LogFormat("DrawBuffers", "%d", rangeCount);
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderColorSurface(TextureID texture, int width, int height,
                                                                 int samples, int, TextureDimension, int format,
                                                                 uint32_t)
{
    auto surface = std::make_unique<RenderSurfaceBase>();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->format = format;
    // The handle is a plain pointer to a surface owned by m_Surfaces, valid until
    // DestroyRenderSurface removes it.
    RenderSurfaceHandle handle = surface.get();
    m_Surfaces.push_back(std::move(surface));
    LogFormat("CreateRenderColorSurface", "%u %d %d", texture, width, height);
    return handle;
}

RenderSurfaceHandle RecordingGfxDevice::CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                                 int samples, TextureDimension, int depthFormat,
                                                                 uint32_t)
{
    auto surface = std::make_unique<RenderSurfaceBase>();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->format = depthFormat;
    // This flag, besides the format, is what sets a depth surface apart from a colour one.
    surface->colorSurface = false;
    RenderSurfaceHandle handle = surface.get();
    m_Surfaces.push_back(std::move(surface));
    LogFormat("CreateRenderDepthSurface", "%u %d %d", texture, width, height);
    return handle;
}

void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    // Back buffers live as long as the device, so a request to destroy one is ignored and the
    // caller's handle stays as it is.
    if (surface == nullptr || surface->backBuffer)
        return;
    // The surface is unbound before it is freed, since otherwise the active slots would point to
    // freed memory.
    for (RenderSurfaceHandle& active : m_ActiveColor)
        if (active == surface)
            active = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    auto it = std::find_if(m_Surfaces.begin(), m_Surfaces.end(), [&](const auto& s) { return s.get() == surface; });
    if (it != m_Surfaces.end())
        m_Surfaces.erase(it);
    // The parameter is a reference, so this clears the caller's own handle; other copies of it are
    // left pointing to nothing.
    surface = nullptr;
    Log("DestroyRenderSurface");
}

void RecordingGfxDevice::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    // The count is limited to the 8 slots that the loops below index.
    const int count = std::clamp(setup.colorCount, 0, 8);
    // The comparison has to come before the slots are overwritten. Setting the same targets again
    // is logged but does not count as a change.
    bool changed = count != m_ActiveColorCount || setup.depth != m_ActiveDepth;
    for (int i = 0; i < count; ++i)
        changed = changed || m_ActiveColor[i] != setup.color[i];
    // Slots past the count are cleared, so no target of an earlier setup stays active.
    for (int i = 0; i < 8; ++i)
        m_ActiveColor[i] = i < count ? setup.color[i] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveColorCount = count;
    if (changed)
        m_Stats.AddRenderTargetChange();
    LogFormat("SetRenderTargets", "%d", count);
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle)
{
    Log("ResolveColorSurface");
}

void RecordingGfxDevice::DiscardContents(RenderSurfaceHandle&)
{
    Log("DiscardContents");
}

RenderSurfaceHandle RecordingGfxDevice::GetActiveRenderColorSurface(int index) const
{
    // An index outside the 8 slots gives null, as an unused slot does.
    return index >= 0 && index < 8 ? m_ActiveColor[index] : nullptr;
}

void RecordingGfxDevice::SetSurfaceFlags(RenderSurfaceHandle, uint32_t flags, uint32_t keepFlags)
{
    LogFormat("SetSurfaceFlags", "%u %u", flags, keepFlags);
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data,
                                         int dataSize, int width, int height, int format, int mipCount, uint32_t,
                                         int, int)
{
    // Makes a new entry or takes the existing one, in which case the fields and bytes below are
    // replaced.
    RecordedTexture& t = m_Textures[texture];
    t.dimension = dimension;
    t.width = width;
    t.height = height;
    t.depth = 1;
    t.format = format;
    t.mipCount = mipCount;
    // With null data or a size of zero or less, both ends of the range are equal and the bytes
    // come out empty, while the size and format are still recorded.
    t.bytes.assign(data, data != nullptr && dataSize > 0 ? data + dataSize : data);
    // The id is registered under itself, and DeleteTexture or the destructor removes it again.
    TextureIdMap::UpdateTexture(texture, texture);
    LogFormat("UploadTexture2D", "%u %d %d %d", texture, width, height, format);
}

// Changes part of a stored top level. The call is logged first, so it shows in the log even when
// the checks below leave the bytes as they were; other mip levels are only logged.
void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                                int x, int y, int width, int height, int format, int)
{
    LogFormat("UploadTextureSubData2D",
        "%u %d %d %d %d %d %d %d", texture, dataSize, mipLevel, x, y, width, height, format);
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || data == nullptr || dataSize <= 0 || mipLevel != 0 || x < 0 || y < 0 ||
        it->second.height <= 0 || format != it->second.format)
        return;
    // Rows of an uncompressed level: bytes per pixel from the level's size.
    RecordedTexture& t = it->second;
    const size_t pixels = size_t(t.width) * size_t(t.height);
    // Bytes that do not divide evenly among the pixels have no whole size per pixel, so the copy
    // is skipped.
    if (pixels == 0 || t.bytes.size() % pixels != 0)
        return;
    // A 64 x 64 level of 16384 bytes gives 16384 / 4096 = 4 bytes a pixel.
    const size_t bpp = t.bytes.size() / pixels;
    // The rectangle must end inside the texture and the data must cover all its rows, or the copy
    // below would run past one of the two.
    if (x + width > t.width || y + height > t.height || size_t(dataSize) < size_t(width) * height * bpp)
        return;
    // Source rows are packed tightly, while destination rows lie a full texture width apart. With
    // width 64, 4 bytes a pixel, x = 8 and y = 2, the first row goes to byte (2 x 64 + 8) x 4 =
    // 544.
    for (int row = 0; row < height; ++row)
        std::memcpy(t.bytes.data() + ((size_t(y) + row) * t.width + x) * bpp, data + size_t(row) * width * bpp,
                    size_t(width) * bpp);
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int, int size,
                                           int format, int mipCount, uint32_t, int)
{
    RecordedTexture& t = m_Textures[texture];
    t.dimension = kTexDimCUBE;
    t.width = t.height = size;
    // The depth holds the number of cube faces.
    t.depth = 6;
    t.format = format;
    t.mipCount = mipCount;
    t.bytes.assign(data, data != nullptr && dataSize > 0 ? data + dataSize : data);
    TextureIdMap::UpdateTexture(texture, texture);
    LogFormat("UploadTextureCube", "%u %d %d", texture, size, format);
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                         int depth, int format, int mipCount, uint32_t)
{
    RecordedTexture& t = m_Textures[texture];
    t.dimension = kTexDim3D;
    t.width = width;
    t.height = height;
    t.depth = depth;
    t.format = format;
    t.mipCount = mipCount;
    t.bytes.assign(data, data != nullptr && dataSize > 0 ? data + dataSize : data);
    TextureIdMap::UpdateTexture(texture, texture);
    LogFormat("UploadTexture3D", "%u %d %d %d %d", texture, width, height, depth, format);
}

void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    // The bound units are not touched, so later draws still record this id until the unit is set
    // again.
    m_Textures.erase(texture);
    m_TextureNames.erase(texture);
    TextureIdMap::RemoveTexture(texture);
    LogFormat("DeleteTexture", "%u", texture);
}

void RecordingGfxDevice::BeginFrame()
{
    m_InsideFrame = true;
    Log("BeginFrame");
}

void RecordingGfxDevice::EndFrame()
{
    m_InsideFrame = false;
    Log("EndFrame");
}

void RecordingGfxDevice::PresentFrame()
{
    ++m_PresentedFrames;
    // Logged before the callback runs, so any calls the callback makes on this device come after
    // it in the log.
    Log("PresentFrame");
    if (m_PresentCallback != nullptr)
        m_PresentCallback(m_PresentSurface);
}

void RecordingGfxDevice::FinishRendering()
{
    Log("FinishRendering");
}

uint32_t RecordingGfxDevice::InsertCPUFence()
{
    // Numbers rise by one with each fence.
    ++m_LastFence;
    LogFormat("InsertCPUFence", "%u", m_LastFence);
    return m_LastFence;
}

void RecordingGfxDevice::WaitOnCPUFence(uint32_t fence)
{
    // There is no GPU work to wait for, so this returns at once whatever the number.
    LogFormat("WaitOnCPUFence", "%u", fence);
}

bool RecordingGfxDevice::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    LogFormat("CaptureScreenshot", "%d %d %d %d", left, bottom, width, height);
    if (rgba32 == nullptr || width <= 0 || height <= 0)
        return false;
    // The picture is all zero bytes, and the caller must supply room for width x height x 4 of
    // them. Widening before multiplying keeps a large size from overflowing an int.
    std::memset(rgba32, 0, size_t(width) * size_t(height) * 4);
    return true;
}

bool RecordingGfxDevice::ReadbackImage(ImageReference&, int left, int bottom, int width, int height, int, int)
{
    LogFormat("ReadbackImage", "%d %d %d %d", left, bottom, width, height);
    // Reports failure without touching the image, so callers take their path for a failed
    // readback.
    return false;
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int x, int y, int width,
                                               int height)
{
    LogFormat("GrabIntoRenderTexture", "%d %d %d %d", x, y, width, height);
}

void RecordingGfxDevice::BeforeDrawCall(bool immediateMode)
{
    Log("BeforeDrawCall", immediateMode ? "1" : "0");
}

void RecordingGfxDevice::ReloadResources()
{
    Log("ReloadResources");
    CommonReloadResources(4 | 2 | 1);
}

bool RecordingGfxDevice::IsCombineModeSupported(unsigned)
{
    return true;
}

void RecordingGfxDevice::SetTextureCombinersThreadable(TextureCombinersHandle handle, const void* properties)
{
    // Each stage binds its texture to its own unit, as a back end's
    // fixed-function emulation does; a pass makes at most four stages.
    const auto* combiners = static_cast<const RecordingCombiners*>(handle.object);
    const auto* stages = static_cast<const TextureCombinerStageValues*>(properties);
    // A null handle or null values leave the bound textures alone. The values must hold at least
    // as many stages as the smallest of the three limits, and units past that keep their earlier
    // textures.
    if (combiners != nullptr && stages != nullptr)
        for (int i = 0; i < std::min({combiners->count, 4, RecordedDraw::kKeptTextures}); ++i)
            m_BoundTextures[i] = stages[i].texture.textureID;
    Log("SetTextureCombinersThreadable");
}

void RecordingGfxDevice::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                              const GpuProgramParameters* const params[kShaderTypeCount],
                                              const uint8_t* const values[kShaderTypeCount])
{
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        // A null list switches off all stages, which IsShaderActive then reports.
        m_ActivePrograms[stage] = programs != nullptr ? programs[stage] : nullptr;
        // A stage without parameters becomes active but has no values applied.
        if (m_ActivePrograms[stage] != nullptr && params != nullptr && params[stage] != nullptr)
            m_ActivePrograms[stage]->ApplyGpuProgram(*params[stage], values != nullptr ? values[stage] : nullptr);
    }
    Log("SetShadersThreadable");
}

namespace
{
// The device's own dynamic buffer behind the refusal switch.
class RecordingDynamicVBO final : public DynamicVBO
{
public:
    // The buffer starts with sizes of 0, so it gets its memory from the first requests.
    explicit RecordingDynamicVBO(RecordingGfxDevice& device)
        : m_Device(device), m_Buffer(device, kGfxBufferModeDynamic, 0, 0)
    {
    }
    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                  void** outVertices, void** outIndices) override
    {
        // Asking uses up one refusal, so it is done exactly once for each request. Both outputs
        // are set to null, as the inner buffer has not been asked and has no chunk to release.
        if (m_Device.TakeDynamicChunkRefusal())
        {
            *outVertices = nullptr;
            if (outIndices != nullptr)
                *outIndices = nullptr;
            return false;
        }
        return m_Buffer.GetChunk(stride, maxVertices, maxIndices, topology, outVertices, outIndices);
    }
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override
    {
        m_Buffer.ReleaseChunk(actualVertices, actualIndices);
    }
    void DrawChunk(const ChannelAssigns& channels, VertexDeclaration* declaration) override
    {
        m_Buffer.DrawChunk(channels, declaration);
    }

private:
    RecordingGfxDevice& m_Device;
    GenericDynamicVBO m_Buffer;
};
}  // namespace

bool RecordingGfxDevice::TakeDynamicChunkRefusal()
{
    // With a count of 2, the first two requests are refused and the third goes through. At zero
    // nothing changes and nothing is logged.
    if (m_ChunkRefusals <= 0)
        return false;
    --m_ChunkRefusals;
    Log("DynamicChunkRefused");
    return true;
}

DynamicVBO* RecordingGfxDevice::CreateDynamicVBO()
{
    // The new object keeps a reference to this device and so must be destroyed before it; the
    // DeleteDynamicVBO call in the destructor sees to that.
    return new RecordingDynamicVBO(*this);
}

RecordingGfxDevice* InstallRecordingGfxDevice(GfxDeviceRenderer renderer)
{
    // The pointer is kept in its own type, so a caller can reach the recorded draws and the log
    // without a cast from the installed device.
    auto* device = new RecordingGfxDevice(renderer);
    InstallGfxDevice(device);
    return device;
}
