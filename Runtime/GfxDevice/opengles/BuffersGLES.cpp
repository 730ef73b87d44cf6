/*
 * Wraps GL buffer objects and recycles them through a pool sorted by usage and size. A buffer is
 * acquired, filled by upload or mapping, marked with RecordRender when drawn from, and released;
 * the frame of its last draw then decides whether it is free at once or waits in the pending list.
 * AdvanceFrame moves waiting buffers to the free lists and deletes idle ones. SetVertexStateGLES
 * points the vertex attributes at such buffers. GL calls go through the global function table,
 * which must be loaded first.
 */
#include "Runtime/GfxDevice/opengles/BuffersGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct UsageGLES
{
    GLenum target;
    GLenum hint;
};
// Indexed by usage, so the order of the rows is part of the interface: usage 3, for example, is a
// static element array buffer.
constexpr UsageGLES kUsages[BufferManagerGLES::kUsageCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},         {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY}, {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW}, {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW},
};
}  // namespace

// Generates only a name. m_Size already holds the requested size, but no storage exists until
// m_Allocated becomes true.
DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, size_t size, int usage)
    : m_Manager(manager), m_Size(size), m_Usage(usage)
{
    if (usage >= 0 && usage < BufferManagerGLES::kUsageCount)
    {
        m_Target = kUsages[usage].target;
        m_Hint = kUsages[usage].hint;
    }
    else
    {
        printf_console("ERROR: Invalid DataBufferGLES binding: %d\n", usage);
        printf_console("ERROR: Invalid DataBufferGLES usage: %d\n", usage);
        // An unknown usage still gives a working buffer on a neutral target; AddToFreeList later
        // deletes it instead of pooling it.
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Hint = GL_DYNAMIC_DRAW;
    }
    gCoreFuncGLES.glGenBuffers(1, &m_Buffer);
}

DataBufferGLES::~DataBufferGLES()
{
    // The name is 0 after ForgetBuffer, and then no GL call is made.
    if (m_Buffer != 0)
        gCoreFuncGLES.glDeleteBuffers(1, &m_Buffer);
}

void DataBufferGLES::Bind()
{
    gCoreFuncGLES.glBindBuffer(m_Target, m_Buffer);
}

// Replaces the whole storage, so earlier contents are gone; null data leaves the new contents
// undefined.
void DataBufferGLES::RecreateWithData(size_t size, const void* data)
{
    Bind();
    gCoreFuncGLES.glBufferData(m_Target, GLsizeiptr(size), data, m_Hint);
    m_Size = size;
    m_LastRecreate = m_Manager.GetFrameIndex();
    m_Allocated = true;
}

// Does not preserve contents when it has to grow, and does not shrink a buffer that is large
// enough.
void DataBufferGLES::EnsureStorage(size_t size)
{
    if (!m_Allocated || m_Size < size)
        RecreateWithData(size, nullptr);
}

void DataBufferGLES::Upload(size_t offset, size_t size, const void* data)
{
    if (!m_Allocated)
    {
        // A first upload that covers the whole buffer allocates and fills it in one call.
        if (offset == 0 && size == m_Size)
        {
            RecreateWithData(size, data);
            RecordUpdate();
            return;
        }
        // A partial first upload needs storage for the full size. With m_Size 1000, offset 100 and
        // size 50 it allocates 1000 bytes; with offset 900 and size 200 it allocates 1100.
        EnsureStorage(std::max(m_Size, offset + size));
    }
    // Once storage exists an upload no longer grows it; one that goes past the end is logged and
    // dropped whole.
    if (offset + size > m_Size)
    {
        ErrorString("DataBufferGLES upload past the end of the buffer");
        return;
    }
    if (data != nullptr)
    {
        Bind();
        gCoreFuncGLES.glBufferSubData(m_Target, GLintptr(offset), GLsizeiptr(size), data);
    }
    RecordUpdate();
}

// Returns null when the entry is missing. Making room may replace the storage, so bytes outside
// the mapped range survive only if the buffer was large enough before.
void* DataBufferGLES::Map(size_t offset, size_t size, uint32_t access)
{
    if (gCoreFuncGLES.glMapBufferRange == nullptr)
        return nullptr;
    EnsureStorage(offset + size);
    Bind();
    return gCoreFuncGLES.glMapBufferRange(m_Target, GLintptr(offset), GLsizeiptr(size), access);
}

void DataBufferGLES::FlushMappedRange(size_t offset, size_t size)
{
    // GL counts this offset from the start of the mapped range, not from the start of the buffer.
    if (gGraphicsCaps.gles.hasMapBufferRange && gCoreFuncGLES.glFlushMappedBufferRange != nullptr)
    {
        Bind();
        gCoreFuncGLES.glFlushMappedBufferRange(m_Target, GLintptr(offset), GLsizeiptr(size));
    }
}

void DataBufferGLES::Unmap()
{
    if (gCoreFuncGLES.glUnmapBuffer == nullptr)
        return;
    // GL unmaps whatever is bound to the target, and another buffer may have been bound since Map.
    Bind();
    gCoreFuncGLES.glUnmapBuffer(m_Target);
    RecordUpdate();
}

void DataBufferGLES::RecordUpdate()
{
    m_LastUpdate = m_Manager.GetFrameIndex();
}

void DataBufferGLES::RecordRender()
{
    m_LastRender = m_Manager.GetFrameIndex();
}

void DataBufferGLES::Release()
{
    m_Manager.ReleaseBuffer(this);
}

BufferManagerGLES::~BufferManagerGLES()
{
    for (DataBufferGLES* buffer : m_Pending)
        delete buffer;
    for (auto& list : m_Free)
    {
        for (auto& entry : list)
            delete entry.second;
    }
}

DataBufferGLES* BufferManagerGLES::AcquireBuffer(size_t size, int usage)
{
    if (usage >= 0 && usage < kUsageCount)
    {
        auto& list = m_Free[usage];
        // Finds the smallest free buffer that fits and takes it only below twice the size: a
        // request for 100 accepts 100 to 199 bytes. A request for 0 therefore creates a new buffer
        // each time.
        auto found = list.lower_bound(size);
        if (found != list.end() && found->first < size * 2)
        {
            DataBufferGLES* buffer = found->second;
            // Off the list, the buffer belongs to the caller until it is released.
            list.erase(found);
            return buffer;
        }
    }
    return new DataBufferGLES(*this, size, usage);
}

void BufferManagerGLES::AddToFreeList(DataBufferGLES* buffer)
{
    const int usage = buffer->GetUsage();
    if (usage < 0 || usage >= kUsageCount)
    {
        delete buffer;
        return;
    }
    m_Free[usage].emplace(buffer->GetSize(), buffer);
}

// Takes the buffer over; the caller must not use it afterwards, since it may be handed out again
// or deleted. One drawn in frame 10 is still in use in frame 11 and becomes free in frame 12.
void BufferManagerGLES::ReleaseBuffer(DataBufferGLES* buffer)
{
    if (buffer == nullptr)
        return;
    if (!InUse(*buffer))
        AddToFreeList(buffer);
    else
        m_Pending.push_back(buffer);
}

void BufferManagerGLES::AdvanceFrame()
{
    ++m_Frame;
    // The predicate has a side effect, which works because remove_if calls it exactly once for
    // each element. AddToFreeList may delete the buffer, but its pointer is then dropped from the
    // list.
    auto stillPending = std::remove_if(m_Pending.begin(), m_Pending.end(), [this](DataBufferGLES* buffer) {
        if (InUse(*buffer))
            return false;
        AddToFreeList(buffer);
        return true;
    });
    m_Pending.erase(stillPending, m_Pending.end());
    if (m_Frame % 10 != 0)
        return;
    for (auto& list : m_Free)
    {
        for (auto it = list.begin(); it != list.end();)
        {
            DataBufferGLES* buffer = it->second;
            const int idle = m_Frame - buffer->GetLastRenderFrame();
            // Large buffers go sooner: each 6000 bytes counts as one more idle frame, up to 50.
            // Below 6000 bytes a buffer has to be idle for 59 frames, from 300000 bytes on for 9.
            // As pruning runs every tenth frame, a small one last drawn in frame 5 goes in frame
            // 70. One that was not drawn at all starts at -1000 and goes at the first pass.
            const int bias = int(std::min<size_t>(buffer->GetSize() / 6000, 50));
            if (idle + bias >= 59)
            {
                delete buffer;
                it = list.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
}

void BufferManagerGLES::InvalidateAll()
{
    for (DataBufferGLES* buffer : m_Pending)
    {
        // Clearing the name first keeps the destructor from deleting a name that belonged to the
        // lost context. Buffers still held by callers are not reached here.
        buffer->ForgetBuffer();
        delete buffer;
    }
    m_Pending.clear();
    for (auto& list : m_Free)
    {
        for (auto& entry : list)
        {
            entry.second->ForgetBuffer();
            delete entry.second;
        }
        list.clear();
    }
}

size_t BufferManagerGLES::GetFreeCount(int usage) const
{
    return usage >= 0 && usage < kUsageCount ? m_Free[usage].size() : 0;
}

BufferManagerGLES& GetBufferManagerGLES()
{
    // Lives for the process; its buffers die with the context.
    static BufferManagerGLES* manager = new BufferManagerGLES();
    return *manager;
}

bool BufferUpdateCausesStallGLES(const DataBufferGLES& buffer)
{
    // Compares with the frame count of the process-wide manager, so the answer fits buffers
    // created by that one.
    return GetBufferManagerGLES().GetFrameIndex() - buffer.GetLastRenderFrame() <= 1;
}

void SetVertexStateGLES(const ChannelAssigns& channels, const VertexDeclarationLayoutGLES& declaration,
                        const VertexStreamGLES* streams, int streamCount, int defaultVertexCount,
                        DefaultVertexStreamGLES defaultStream)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const int maxAttributes = gGraphicsCaps.gles.maxAttributes;
    // The override layer drops the calls that change nothing.
    for (int location = 1; location < maxAttributes; ++location)
        gl.glDisableVertexAttribArray(GLuint(location));
    // No real name is expected to equal this value, so the first stream gets bound.
    uint32_t boundBuffer = uint32_t(-1);
    const uint32_t targets = channels.GetTargetMap();
    for (int component = 0; component < kVertexCompCount; ++component)
    {
        if ((targets & (1u << component)) == 0)
            continue;
        const ShaderChannel source = channels.GetSourceForTarget(VertexComponent(component));
        // A target without a source channel is skipped, which also keeps a negative value from
        // indexing the layout.
        if (source < 0 || source >= kShaderChannelCount)
            continue;
        const VertexChannelGLES& channel = declaration.channels[source];
        if (channel.dimension == 0)
            continue;
        GLenum type = 0;
        int dimension = channel.dimension;
        switch (channel.format)
        {
            case 0: type = GL_FLOAT; break;
            case 1: type = gGraphicsCaps.gles.halfFloatType; break;
            // Colours are always four bytes, whatever dimension the layout gives.
            case 2: type = GL_UNSIGNED_BYTE; dimension = 4; break;
            case 3: type = GL_BYTE; break;
            case 4: type = GL_UNSIGNED_INT; break;
            default: break;
        }
        if (type == 0)
        {
            // A type the driver would refuse: leave the attribute out.
            printf_console("Unknown channel format!\n");
            continue;
        }
        if (channel.stream > streamCount)
            continue;
        VertexStreamGLES stream;
        if (channel.stream == streamCount)
        {
            if (defaultVertexCount == 0 || defaultStream == nullptr)
                continue;
            // Colour and tangent take kind 1 of the default stream, other channels kind 0.
            const bool redBlue = source == kShaderChannelColor || source == kShaderChannelTangent;
            stream = defaultStream(redBlue ? 1 : 0, defaultVertexCount);
        }
        else
        {
            stream = streams[channel.stream];
        }
        if (stream.buffer == nullptr)
            continue;
        if (stream.buffer->GetBuffer() != boundBuffer)
        {
            boundBuffer = stream.buffer->GetBuffer();
            // The pointer call below records the buffer bound at that moment, so the bind has to
            // come first.
            gl.glBindBuffer(GL_ARRAY_BUFFER, boundBuffer);
        }
        // Fixed locations: 0 position, 1 colour, 2 normal, texture coordinates from 3 on; generic
        // attributes use their own index. Colours and generic attributes are normalized, so a byte
        // of 255 reads as 1.0.
        int location = -1;
        bool normalized = false;
        if (component == kVertexCompVertex)
            location = 0;
        else if (component == kVertexCompColor)
            location = 1, normalized = true;
        else if (component == kVertexCompNormal)
            location = 2;
        else if (component == kVertexCompTexCoord)
        {
            printf_console("Warning: unspecified texcoord bound\n");
            continue;
        }
        else if (component <= kVertexCompTexCoord7)
            location = component - kVertexCompTexCoord0 + 3;
        else
            location = component - kVertexCompAttrib0, normalized = true;
        if (location >= maxAttributes)
        {
            printf_console("Warning: Exceeds maximum vertex attributes.\n");
            continue;
        }
        gl.glEnableVertexAttribArray(GLuint(location));
        const void* offset = reinterpret_cast<const void*>(uintptr_t(channel.offset));
        // The integer variant keeps the values as integers in the shader; without it they arrive
        // converted to float.
        if (type == GL_UNSIGNED_INT && gl.glVertexAttribIPointer != nullptr)
            gl.glVertexAttribIPointer(GLuint(location), dimension, GL_UNSIGNED_INT, GLsizei(stream.stride), offset);
        else
            gl.glVertexAttribPointer(GLuint(location), dimension, type, normalized ? GL_TRUE : GL_FALSE,
                                     GLsizei(stream.stride), offset);
    }
}
