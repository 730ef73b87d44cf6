// Vertex layouts as the mesh layer and the graphics device share them: the
// shader input channels, one record per channel (stream, offset, format,
// dimension), a view of a mesh's CPU-side vertex streams, and the owned
// vertex storage (`VertexData`) with its resizing, conversions and stored form.
#pragma once

#include <cstdint>
#include <cstring>

enum ShaderChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
    kShaderChannelCount = 8
};

// Bit i for channel i.
using ShaderChannelMask = uint32_t;

enum VertexChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,  // unsigned normalised bytes, 0..255 for 0..1
    kChannelFormatByte = 3,   // signed bytes, -127..127 for -1..1
    kChannelFormatUInt32 = 4,
    kChannelFormatCount = 5
};

inline constexpr int kMaxVertexStreams = 4;
inline constexpr int kMaxChannelDimension = 4;

// Bytes of one component, by format.
extern const uint8_t kVertexChannelFormatSizes[kChannelFormatCount];

inline int GetChannelFormatSize(uint8_t format)
{
    return format < kChannelFormatCount ? kVertexChannelFormatSizes[format] : 0;
}

// Bytes of one channel: component bytes times dimension.
inline int GetChannelByteSize(uint8_t format, uint8_t dimension)
{
    return GetChannelFormatSize(format) * dimension;
}

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;  // 0 = channel absent

    bool IsValid() const { return dimension != 0; }
    int ByteSize() const { return GetChannelByteSize(format, dimension); }

    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
    bool operator==(const ChannelInfo& o) const
    {
        return stream == o.stream && offset == o.offset && format == o.format && dimension == o.dimension;
    }
    bool operator!=(const ChannelInfo& o) const { return !(*this == o); }
};

// Equal layouts compare equal byte for byte, which is what keys the shared
// vertex formats and declarations.
struct VertexChannelsInfo
{
    ChannelInfo channels[kShaderChannelCount];

    bool operator<(const VertexChannelsInfo& o) const { return std::memcmp(channels, o.channels, sizeof(channels)) < 0; }
    bool operator==(const VertexChannelsInfo& o) const { return std::memcmp(channels, o.channels, sizeof(channels)) == 0; }
};
static_assert(sizeof(VertexChannelsInfo) == 32);

struct VertexStreamInfo
{
    ShaderChannelMask channelMask = 0;
    uint32_t offset = 0;  // of the stream's first vertex in the buffer
    uint8_t stride = 0;
};

// A mesh's CPU-side vertices: the channel layout, the streams and the bytes.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    VertexStreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr;
    uint32_t bufferSize = 0;
    uint32_t vertexCount = 0;

    ShaderChannelMask GetAvailableChannels() const
    {
        ShaderChannelMask mask = 0;
        for (int i = 0; i < kShaderChannelCount; ++i)
            if (channels[i].IsValid())
                mask |= 1u << i;
        return mask;
    }
    // Address of a channel of one vertex, or null when the channel is absent
    // or the vertex lies outside the buffer.
    const uint8_t* GetChannelPointer(int channel, uint32_t vertex) const;
};

// Lays the channels present in either mask out one after another in a single
// stream, in channel order, each taking its format and dimension from the
// layout whose mask holds it (the first mask wins). Returns the stride.
uint32_t BuildSingleStreamChannelInfo(ShaderChannelMask mask, const ChannelInfo* layout, ShaderChannelMask extraMask,
                                      const ChannelInfo* extraLayout, ChannelInfo out[kShaderChannelCount]);

// A channel's format and component count, as layouts ask for them.
struct ChannelFormatDimension
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};

struct VertexChannelsLayout
{
    ChannelFormatDimension channels[kShaderChannelCount];
};

// The channel mask of each of the four streams.
struct VertexStreamsLayout
{
    ShaderChannelMask channelMasks[kMaxVertexStreams];
};

namespace VertexLayouts
{
// Position float x3, normal float x3, colour bytes x4, texture coordinates
// float x2 each, tangent float x4.
extern const VertexChannelsLayout kVertexChannelsDefault;
// Every channel in stream 0.
extern const VertexStreamsLayout kVertexStreamsDefault;
// What skinning reads and writes (position, normal, tangent) in stream 0,
// what it passes through (colour, texture coordinates) in stream 1.
extern const VertexStreamsLayout kVertexStreamsSkinnedHotColdSplit;
}  // namespace VertexLayouts

using StreamInfo = VertexStreamInfo;

// A pointer that walks one channel of interleaved vertices by the stream's
// stride. An empty iterator has a null pointer and stride 1.
template <typename T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* at, uint32_t stride) : m_At(static_cast<uint8_t*>(at)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_At); }
    T* operator->() const { return reinterpret_cast<T*>(m_At); }
    StrideIterator& operator++()
    {
        m_At += m_Stride;
        return *this;
    }
    StrideIterator operator+(uint32_t n) const { return StrideIterator(m_At + size_t(n) * m_Stride, m_Stride); }
    bool operator==(const StrideIterator& o) const { return m_At == o.m_At; }
    bool operator!=(const StrideIterator& o) const { return m_At != o.m_At; }
    uint8_t* GetPointer() const { return m_At; }
    uint32_t GetStride() const { return m_Stride; }
    bool IsNull() const { return m_At == nullptr; }

private:
    uint8_t* m_At = nullptr;
    uint32_t m_Stride = 1;
};

// The layout of a vertex buffer and a pointer to its bytes. Invariants: each
// present channel (dimension not 0) lies in the stream its `stream` names,
// whose mask holds it; streams start at multiples of 16 bytes; m_DataSize
// covers every stream's vertices.
class VertexDataInfo
{
public:
    // Recomputes the layout for count vertices: the channels are add plus the
    // current ones less remove; added channels take format and dimension from
    // channels, kept ones keep theirs; each stream holds the wanted channels
    // of its mask in channel order.
    void UpdateStreams(uint32_t count, ShaderChannelMask add, ShaderChannelMask remove,
                       const VertexStreamsLayout& streams, const VertexChannelsLayout& channels);

    VertexChannelsLayout GetChannelsLayout() const;
    VertexStreamsLayout GetStreamsLayout() const;
    // Describes a caller's tightly packed array of one channel.
    void SetAsSingleChannel(void* data, uint32_t count, ShaderChannel channel, ChannelFormatDimension format);

    template <typename T>
    StrideIterator<T> MakeStrideIterator(ShaderChannel channel, uint32_t vertex = 0) const
    {
        if (m_Data == nullptr || !HasChannel(channel))
            return StrideIterator<T>();
        const ChannelInfo& c = m_Channels[channel];
        const StreamInfo& s = m_Streams[c.stream];
        return StrideIterator<T>(m_Data + s.offset + size_t(vertex) * s.stride + c.offset, s.stride);
    }

    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    uint32_t GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }
    uint8_t* GetChannelPointer(int channel, uint32_t vertex = 0) const;
    ShaderChannelMask GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    void GetVertexBufferData(VertexBufferData& out) const;

protected:
    ChannelInfo m_Channels[kShaderChannelCount] = {};
    StreamInfo m_Streams[kMaxVertexStreams] = {};
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    ShaderChannelMask m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
};

// Vertex storage that owns its buffer: 32-byte aligned, 16 spare bytes past
// m_DataSize (vector loads of 12-byte positions may read 4 bytes beyond the
// last vertex), vertex-data memory label.
class VertexData : public VertexDataInfo
{
public:
    VertexData() = default;
    // A copy holding the source's channels of the mask, in the source's layout.
    VertexData(const VertexData& source, ShaderChannelMask channels);
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;
    ~VertexData();

    // Recomputes the layout and keeps the values of channels present before
    // and after for the vertices both counts have. New vertices and new
    // channels are cleared as ClearVertexDataChannels clears them.
    void Resize(uint32_t count, ShaderChannelMask add, ShaderChannelMask remove, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    void Deallocate();
    // Reverses the byte order of every float and half component.
    void SwapEndianess();
    void Swap(VertexData& other);

    // The stored layout: the mask, the count and the stored channel list (0,
    // 6 or 8 entries; other counts log "Unknown shader channel count" and
    // clear the mask). Frees the buffer; the caller then adopts the bytes.
    void SetStoredLayout(ShaderChannelMask storedMask, uint32_t count, const ChannelInfo* entries,
                         uint32_t entryCount);
    // A new buffer of size bytes for the stored bytes to be read into (null
    // for size 0); m_DataSize becomes size.
    uint8_t* AllocateStoredBytes(uint32_t size);

private:
    void Allocate();
};

inline void swap(VertexData& a, VertexData& b)
{
    a.Swap(b);
}

// Bytes of one vertex holding the masked channels in channel order; fills
// each present channel's offset when offsets is given.
uint32_t CalculateVertexSize(ShaderChannelMask mask, const VertexChannelsLayout& layout,
                             uint32_t* offsets = nullptr);
// Places the masked channels in stream 0 in channel order. Returns the stride.
uint32_t BuildSingleStreamChannelInfo(ShaderChannelMask mask, const VertexChannelsLayout& layout,
                                      ChannelInfo out[kShaderChannelCount]);

// Copies the masked channels of count vertices between two layouts,
// converting formats; a pair it cannot convert logs "Unsupported conversion
// of vertex formats" and leaves that channel as it was.
void CopyVertexDataChannels(uint32_t count, ShaderChannelMask mask, const VertexDataInfo& source,
                            const VertexDataInfo& destination);
// Sets the colour channel's bytes to 0xFF (opaque white) and every other
// masked channel's bytes to 0 for the vertices [first, first + count).
void ClearVertexDataChannels(uint32_t first, uint32_t count, ShaderChannelMask mask, const VertexDataInfo& info);
