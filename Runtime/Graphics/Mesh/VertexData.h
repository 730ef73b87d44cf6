// Vertex layouts as the mesh layer and the graphics device share them: the
// shader input channels, one record per channel (stream, offset, format,
// dimension), and a view of a mesh's CPU-side vertex streams.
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
    kChannelFormatColor = 2,  // four bytes, whatever the dimension says
    kChannelFormatByte = 3,
    kChannelFormatCount = 4
};

inline constexpr int kMaxVertexStreams = 4;

// Bytes of one channel: a colour is always four bytes.
inline int GetChannelByteSize(uint8_t format, uint8_t dimension)
{
    switch (format)
    {
        case kChannelFormatFloat: return 4 * dimension;
        case kChannelFormatFloat16: return 2 * dimension;
        case kChannelFormatColor: return dimension != 0 ? 4 : 0;
        case kChannelFormatByte: return dimension;
        default: return 0;
    }
}

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;  // 0 = channel absent

    bool IsValid() const { return dimension != 0; }
    int ByteSize() const { return GetChannelByteSize(format, dimension); }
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
