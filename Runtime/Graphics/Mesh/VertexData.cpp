/*
 * Locates the bytes of one channel of one vertex in a multi-stream buffer, and packs a choice of
 * channels into a tight single-stream layout.
 */
#include "Runtime/Graphics/Mesh/VertexData.h"

const uint8_t* VertexBufferData::GetChannelPointer(int channel, uint32_t vertex) const
{
    if (channel < 0 || channel >= kShaderChannelCount || buffer == nullptr || vertex >= vertexCount)
        return nullptr;
    const ChannelInfo& info = channels[channel];
    if (!info.IsValid() || info.stream >= kMaxVertexStreams)
        return nullptr;
    const VertexStreamInfo& stream = streams[info.stream];
    // Computed in 64 bits so that a large vertex index times the stride cannot wrap and slip past
    // the size test, which covers the channel's last byte.
    const uint64_t at = uint64_t(stream.offset) + uint64_t(vertex) * stream.stride + info.offset;
    if (at + uint64_t(info.ByteSize()) > bufferSize)
        return nullptr;
    return buffer + at;
}

uint32_t BuildSingleStreamChannelInfo(ShaderChannelMask mask, const ChannelInfo* layout, ShaderChannelMask extraMask,
                                      const ChannelInfo* extraLayout, ChannelInfo out[kShaderChannelCount])
{
    uint32_t offset = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        // Cleared before the layouts are read, so out must not be the same array as either of
        // them.
        out[i] = ChannelInfo();
        const ChannelInfo* from = nullptr;
        // A channel that mask names but layout lacks can still come from extraLayout.
        if ((mask & (1u << i)) != 0 && layout != nullptr && layout[i].IsValid())
            from = &layout[i];
        else if ((extraMask & (1u << i)) != 0 && extraLayout != nullptr && extraLayout[i].IsValid())
            from = &extraLayout[i];
        if (from == nullptr)
            continue;
        out[i].stream = 0;
        out[i].offset = uint8_t(offset);
        out[i].format = from->format;
        out[i].dimension = from->dimension;
        offset += uint32_t(from->ByteSize());
    }
    return offset;
}
