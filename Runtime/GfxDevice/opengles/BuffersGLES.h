// GL buffer objects and their pool: dynamic vertex and index data reuse
// buffers, but never one the GPU may still read (drawn from in this or the
// previous frame). Also the binding of vertex streams to attribute locations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class BufferManagerGLES;
class ChannelAssigns;

class DataBufferGLES
{
public:
    // Usages 0 to 6: array, element array, transform feedback and uniform
    // buffers, static or dynamic.
    DataBufferGLES(BufferManagerGLES& manager, size_t size, int usage);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    void RecreateWithData(size_t size, const void* data);
    void EnsureStorage(size_t size);
    void Upload(size_t offset, size_t size, const void* data);
    void* Map(size_t offset, size_t size, uint32_t access);
    void FlushMappedRange(size_t offset, size_t size);
    void Unmap();
    void RecordUpdate();
    void RecordRender();
    // Back to the pool.
    void Release();

    uint32_t GetBuffer() const { return m_Buffer; }
    size_t GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    uint32_t GetTarget() const { return m_Target; }
    bool IsAllocated() const { return m_Allocated; }
    int GetLastRenderFrame() const { return m_LastRender; }
    int GetLastUpdateFrame() const { return m_LastUpdate; }
    // The context is gone with the name: forget it without deleting it.
    void ForgetBuffer() { m_Buffer = 0; }

private:
    void Bind();

    BufferManagerGLES& m_Manager;
    uint32_t m_Buffer = 0;
    size_t m_Size = 0;
    int m_Usage = 0;
    uint32_t m_Target = 0;
    uint32_t m_Hint = 0;
    bool m_Allocated = false;
    int m_LastRecreate = -1000;
    int m_LastUpdate = -1000;
    int m_LastRender = -1000;
};

class BufferManagerGLES
{
public:
    static constexpr int kUsageCount = 7;
    BufferManagerGLES() = default;
    ~BufferManagerGLES();
    BufferManagerGLES(const BufferManagerGLES&) = delete;
    BufferManagerGLES& operator=(const BufferManagerGLES&) = delete;

    DataBufferGLES* AcquireBuffer(size_t size, int usage);
    void ReleaseBuffer(DataBufferGLES* buffer);
    // Once a frame: recycles what the GPU is done with and prunes idle buffers.
    void AdvanceFrame();
    // After context loss: forgets every pooled buffer's name and empties the pool.
    void InvalidateAll();
    int GetFrameIndex() const { return m_Frame; }
    size_t GetFreeCount(int usage) const;
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    bool InUse(const DataBufferGLES& buffer) const { return m_Frame - buffer.GetLastRenderFrame() <= 1; }
    void AddToFreeList(DataBufferGLES* buffer);

    int m_Frame = 0;
    std::vector<DataBufferGLES*> m_Pending;
    std::multimap<size_t, DataBufferGLES*> m_Free[kUsageCount];
};

BufferManagerGLES& GetBufferManagerGLES();
// True when the buffer was drawn from in this or the previous frame.
bool BufferUpdateCausesStallGLES(const DataBufferGLES& buffer);

// The layout of one vertex: per source channel (eight), the stream, the
// byte offset, the format (0 float, 1 half, 2 colour bytes, 3 signed bytes,
// 4 unsigned 32-bit integers) and the dimension (0: absent).
struct VertexChannelGLES
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;
};
struct VertexDeclarationLayoutGLES
{
    VertexChannelGLES channels[8];
};

struct VertexStreamGLES
{
    DataBufferGLES* buffer = nullptr;
    uint32_t stride = 0;
};

// Binds the attributes of a draw. A stream index equal to the stream count
// means the default stream, used only when defaultVertexCount is non-zero.
using DefaultVertexStreamGLES = VertexStreamGLES (*)(int kind, int vertexCount);
void SetVertexStateGLES(const ChannelAssigns& channels, const VertexDeclarationLayoutGLES& declaration,
                        const VertexStreamGLES* streams, int streamCount, int defaultVertexCount,
                        DefaultVertexStreamGLES defaultStream = nullptr);
