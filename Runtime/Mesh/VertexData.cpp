/*
 * Computes where each vertex channel lies in a buffer and allocates, resizes, converts, clears and
 * copies those bytes. UpdateStreams is the centre: it turns channel masks plus a stream and format
 * choice into offsets, strides and a data size, and the storage code then allocates from that
 * size. Layout therefore comes first and bytes second, since UpdateStreams leaves m_Data alone. A
 * resize that changes the layout keeps the old description beside the new one and moves values
 * through CopyVertexDataChannels, which works channel by channel on two layouts. VertexDataInfo
 * merely points at bytes, while VertexData frees them.
 */
#include "Runtime/Mesh/VertexData.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Allocator/AllocatorLabels.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Utilities/LogAssert.h"

// Every reason to refuse yields null, so a caller can probe the first and last vertex of a range
// instead of checking the layout itself.
const uint8_t* VertexBufferData::GetChannelPointer(int channel, uint32_t vertex) const
{
    if (channel < 0 || channel >= kShaderChannelCount || buffer == nullptr || vertex >= vertexCount)
        return nullptr;
    const ChannelInfo& info = channels[channel];
    if (!info.IsValid() || info.stream >= kMaxVertexStreams)
        return nullptr;
    const VertexStreamInfo& stream = streams[info.stream];
    // The sum is taken in 64 bits so a large vertex index cannot wrap round and pass the size
    // check. With a stride of 36 and a 108-byte buffer, vertex 3 starts at 108, and its 12
    // position bytes would end at 120, so the result is null.
    const uint64_t at = uint64_t(stream.offset) + uint64_t(vertex) * stream.stride + info.offset;
    if (at + uint64_t(info.ByteSize()) > bufferSize)
        return nullptr;
    return buffer + at;
}

// Offsets accumulate in channel order without padding. Positions and one uv from the first layout
// plus a float x4 tangent from the second land at 0, 12 and 20, and the returned stride is 36.
// Source offsets and streams are ignored.
uint32_t BuildSingleStreamChannelInfo(ShaderChannelMask mask, const ChannelInfo* layout, ShaderChannelMask extraMask,
                                      const ChannelInfo* extraLayout, ChannelInfo out[kShaderChannelCount])
{
    uint32_t offset = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        out[i] = ChannelInfo();
        const ChannelInfo* from = nullptr;
        // A channel that the first mask names but the first layout lacks still falls through to
        // the extra layout, so the mask bit alone does not claim it.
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

// Indexed by VertexChannelFormat, so the entries must stay in the order of that enum.
const uint8_t kVertexChannelFormatSizes[kChannelFormatCount] = {4, 2, 1, 1, 4};

namespace VertexLayouts
{
const VertexChannelsLayout kVertexChannelsDefault = {{{kChannelFormatFloat, 3},
                                                      {kChannelFormatFloat, 3},
                                                      {kChannelFormatColor, 4},
                                                      {kChannelFormatFloat, 2},
                                                      {kChannelFormatFloat, 2},
                                                      {kChannelFormatFloat, 2},
                                                      {kChannelFormatFloat, 2},
                                                      {kChannelFormatFloat, 4}}};
const VertexStreamsLayout kVertexStreamsDefault = {{0xFF, 0, 0, 0}};
// The two masks share no bit and together make 0xFF, so each of the eight channels has exactly one
// stream to go to.
const VertexStreamsLayout kVertexStreamsSkinnedHotColdSplit = {{0x83, 0x7C, 0, 0}};
}  // namespace VertexLayouts

namespace
{
// These bytes are added at both the allocation and the reallocation and are not counted in
// m_DataSize. Code that sizes a buffer by another route has to add them too.
constexpr size_t kVertexDataSpareBytes = 16;
constexpr size_t kVertexDataAlignment = 32;

// Adding 15 and clearing the low four bits rounds up and leaves multiples of 16 alone: 264 becomes
// 272, 240 stays 240.
uint32_t AlignTo16(uint32_t v)
{
    return (v + 15u) & ~15u;
}

// The bytes come back uncleared. The label has to match the one FreeVertexBytes and the
// reallocation in Resize pass.
uint8_t* AllocateVertexBytes(uint32_t size)
{
    return static_cast<uint8_t*>(
        malloc_internal(size_t(size) + kVertexDataSpareBytes, kVertexDataAlignment, kMemVertexData, 0, "", 0));
}

void FreeVertexBytes(uint8_t* data)
{
    if (data != nullptr)
        free_alloc_internal(data, kMemVertexData);
}
}  // namespace

// Walks the streams in order and hands each wanted channel to the first stream whose mask names
// it. A wanted channel that no stream names is dropped. The data pointer is not touched, so until
// the caller reallocates or moves the bytes, the layout describes a buffer that does not exist
// yet.
void VertexDataInfo::UpdateStreams(uint32_t count, ShaderChannelMask add, ShaderChannelMask remove,
                                   const VertexStreamsLayout& streams, const VertexChannelsLayout& channels)
{
    // A channel in both add and remove stays, because remove is applied to the current channels
    // before add is merged in. The final mask discards bits beyond the eight channels, which lets
    // callers pass ~found as remove.
    const ShaderChannelMask wanted = (add | (m_CurrentChannels & ~remove)) & 0xFFu;
    ChannelInfo old[kShaderChannelCount];
    std::memcpy(old, m_Channels, sizeof(old));
    m_CurrentChannels = 0;
    m_VertexCount = count;
    m_VertexSize = 0;
    uint32_t running = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        uint32_t stride = 0;
        ShaderChannelMask mask = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ShaderChannelMask bit = 1u << c;
            // m_CurrentChannels was zeroed above and fills up as channels are placed, so its bit
            // here means an earlier stream has already taken the channel.
            if ((wanted & streams.channelMasks[s] & bit) == 0 || (m_CurrentChannels & bit) != 0)
                continue;
            ChannelInfo& channel = m_Channels[c];
            if ((add & bit) != 0)
            {
                channel.format = channels.channels[c].format;
                channel.dimension = channels.channels[c].dimension;
            }
            else
            {
                channel.format = old[c].format;
                channel.dimension = old[c].dimension;
            }
            if (channel.dimension == 0 || channel.ByteSize() == 0)
                continue;  // a layout without the channel does not add it
            channel.stream = uint8_t(s);
            channel.offset = uint8_t(stride);
            stride += uint32_t(channel.ByteSize());
            mask |= bit;
            m_CurrentChannels |= bit;
        }
        if (mask == 0)
            continue;
        // Alignment is applied when a stream with channels begins, so empty streams cost nothing
        // and the end of the data is not padded. With 11 vertices of 24 and 4 bytes, stream 0 ends
        // at 264, stream 1 starts at 272 and the size is 316.
        running = AlignTo16(running);
        stream.channelMask = mask;
        stream.offset = running;
        // Eight channels of at most four 4-byte components come to 128 bytes, which fits the 8-bit
        // stride. A wider component or a higher dimension limit would need this checked again.
        stream.stride = uint8_t(stride);
        m_VertexSize += stride;
        running += count * stride;
    }
    // Resets removed channels as well as those skipped for having no size, whose format may
    // already have been overwritten above. Absent channels thus hold all-default records, which
    // the byte comparison of layouts in Resize relies on.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    m_DataSize = running;
}

// Absent channels come out with dimension 0, which UpdateStreams treats as nothing to add.
VertexChannelsLayout VertexDataInfo::GetChannelsLayout() const
{
    VertexChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

VertexStreamsLayout VertexDataInfo::GetStreamsLayout() const
{
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

// The array stays the caller's and must outlive this description. It lets CopyVertexDataChannels
// read from or write to plain arrays.
void VertexDataInfo::SetAsSingleChannel(void* data, uint32_t count, ShaderChannel channel,
                                        ChannelFormatDimension format)
{
    *this = VertexDataInfo();
    const uint32_t stride = uint32_t(GetChannelByteSize(format.format, format.dimension));
    m_Channels[channel] = {0, 0, format.format, format.dimension};
    m_Streams[0].channelMask = 1u << channel;
    m_Streams[0].stride = uint8_t(stride);
    m_VertexSize = stride;
    m_Data = static_cast<uint8_t*>(data);
    m_CurrentChannels = 1u << channel;
    m_VertexCount = count;
    m_DataSize = count * stride;
}

// The vertex index is not checked, unlike in VertexBufferData, so callers keep it within the
// vertex count. The index is widened before the multiplication so that large buffers do not wrap
// in 32 bits.
uint8_t* VertexDataInfo::GetChannelPointer(int channel, uint32_t vertex) const
{
    if (m_Data == nullptr || !HasChannel(channel))
        return nullptr;
    const ChannelInfo& c = m_Channels[channel];
    const StreamInfo& s = m_Streams[c.stream];
    return m_Data + s.offset + size_t(vertex) * s.stride + c.offset;
}

// The result borrows the buffer, so it goes stale once the bytes are resized or freed.
void VertexDataInfo::GetVertexBufferData(VertexBufferData& out) const
{
    std::memcpy(out.channels, m_Channels, sizeof(m_Channels));
    for (int s = 0; s < kMaxVertexStreams; ++s)
        out.streams[s] = m_Streams[s];
    out.buffer = m_Data;
    out.bufferSize = m_DataSize;
    out.vertexCount = m_VertexCount;
}

VertexData::VertexData(const VertexData& source, ShaderChannelMask channels)
{
    std::memcpy(m_Channels, source.m_Channels, sizeof(m_Channels));
    for (int s = 0; s < kMaxVertexStreams; ++s)
        m_Streams[s] = source.m_Streams[s];
    m_CurrentChannels = 0;
    // With the current mask at zero, the new layout consists of the added channels alone. Masking
    // with the source's channels keeps out those it does not have, while the source's stream masks
    // keep the rest in their old streams.
    UpdateStreams(source.m_VertexCount, channels & source.m_CurrentChannels, 0, source.GetStreamsLayout(),
                  source.GetChannelsLayout());
    Allocate();
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        CopyVertexDataChannels(m_VertexCount, m_CurrentChannels, source, *this);
}

VertexData::~VertexData()
{
    FreeVertexBytes(m_Data);
}

// Drops the old contents instead of keeping them, and does not clear the new bytes. Call it after
// UpdateStreams, which sets the count and size it reads.
void VertexData::Allocate()
{
    FreeVertexBytes(m_Data);
    m_Data = m_VertexCount != 0 && m_DataSize != 0 ? AllocateVertexBytes(m_DataSize) : nullptr;
}

void VertexData::Deallocate()
{
    FreeVertexBytes(m_Data);
    m_Data = nullptr;
}

// Takes one of three ways: free everything when no bytes remain, reallocate in place when no
// channel or stream moves, or build a new buffer and copy the shared values across.
void VertexData::Resize(uint32_t count, ShaderChannelMask add, ShaderChannelMask remove,
                        const VertexStreamsLayout& streams, const VertexChannelsLayout& channels)
{
    // A plain description with no destructor of its own, so it can carry the old layout and
    // pointer without freeing them. It must be taken before UpdateStreams overwrites the layout.
    VertexDataInfo old = *this;
    UpdateStreams(count, add, remove, streams, channels);
    if (count == 0 || m_DataSize == 0)
    {
        Deallocate();
        return;
    }
    // Stream offsets are part of the comparison. Growing a single stream leaves them alone, but
    // with two streams a new count usually moves the second, and then a plain reallocation would
    // leave its values at the wrong place.
    const bool sameLayout = std::memcmp(old.GetChannels(), m_Channels, sizeof(m_Channels)) == 0 &&
                            std::memcmp(&old.GetStream(0), m_Streams, sizeof(m_Streams)) == 0;
    if (old.GetDataPtr() != nullptr && sameLayout)
    {
        m_Data = static_cast<uint8_t*>(realloc_internal(old.GetDataPtr(), size_t(m_DataSize) + kVertexDataSpareBytes,
                                                        kVertexDataAlignment, kMemVertexData, 0, "", 0));
        // Reallocation keeps the old vertices, so just the tail needs clearing. When shrinking
        // there is no tail, and the guard stops the unsigned subtraction from wrapping.
        if (count > old.GetVertexCount())
            ClearVertexDataChannels(old.GetVertexCount(), count - old.GetVertexCount(), m_CurrentChannels, *this);
        return;
    }
    m_Data = AllocateVertexBytes(m_DataSize);
    // Everything starts cleared rather than holding whatever the allocator
    // left there: new vertices, new channels, and a kept channel whose
    // conversion the copy refuses.
    ClearVertexDataChannels(0, count, m_CurrentChannels, *this);
    // Limited by both counts so that the copy neither reads past the old buffer nor writes past
    // the new one. The old buffer is freed after the copy because it is the source.
    const uint32_t kept = old.GetDataPtr() != nullptr ? std::min(count, old.GetVertexCount()) : 0;
    if (kept != 0)
        CopyVertexDataChannels(kept, old.GetChannelMask() & m_CurrentChannels, old, *this);
    FreeVertexBytes(old.GetDataPtr());
}

void VertexData::SwapEndianess()
{
    if (m_Data == nullptr)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& stream = m_Streams[s];
        if (stream.stride == 0)
            continue;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((stream.channelMask & (1u << c)) == 0)
                continue;
            const ChannelInfo& channel = m_Channels[c];
            // Component width in bytes, with 0 for formats this function leaves alone. Colour and
            // signed byte components are single bytes and have no order to reverse.
            const int size = channel.format == kChannelFormatFloat ? 4 : channel.format == kChannelFormatFloat16 ? 2 : 0;
            if (size == 0)
                continue;
            uint8_t* at = m_Data + stream.offset + channel.offset;
            for (uint32_t v = 0; v < m_VertexCount; ++v, at += stream.stride)
                for (int k = 0; k < channel.dimension; ++k)
                    std::reverse(at + k * size, at + (k + 1) * size);
        }
    }
}

void VertexData::Swap(VertexData& other)
{
    // Swapping through the base class exchanges layout and pointer together, so ownership follows
    // the bytes. VertexData itself deletes copying, so std::swap cannot be used on it directly.
    VertexDataInfo& a = *this;
    VertexDataInfo& b = other;
    std::swap(a, b);
}

// Converts the three stored forms to the current eight channels, then lets UpdateStreams work out
// the offsets. The stream, format and dimension of each entry are used, but its stored offset is
// not.
void VertexData::SetStoredLayout(ShaderChannelMask storedMask, uint32_t count, const ChannelInfo* entries,
                                 uint32_t entryCount)
{
    Deallocate();
    *static_cast<VertexDataInfo*>(this) = VertexDataInfo();
    ChannelInfo channels[kShaderChannelCount] = {};
    ShaderChannelMask mask = storedMask;
    // Without entries the mask uses the older numbering, where bit 5 is the tangent. Bits 0 to 4
    // keep their place and bit 5 moves to bit 7, so 0x21 becomes 0x81.
    if (entryCount == 0)
        mask = (storedMask & 0x1Fu) | ((storedMask & 0x20u) != 0 ? 0x80u : 0u);
    else if (entryCount == 6)
    {
        for (int c = 0; c < 5; ++c)
            channels[c] = entries[c];
        channels[kShaderChannelTangent] = entries[5];
        // A colour stored with dimension 1 still occupies four bytes. Leaving it at 1 would put
        // every later channel of that stream three bytes too early.
        if (channels[kShaderChannelColor].format == kChannelFormatColor && channels[kShaderChannelColor].IsValid())
            channels[kShaderChannelColor].dimension = 4;
    }
    else if (entryCount == kShaderChannelCount)
        std::memcpy(channels, entries, sizeof(channels));
    else
    {
        ErrorString("Unknown shader channel count");
        mask = 0;
    }

    VertexStreamsLayout streams = {};
    VertexChannelsLayout formats = {};
    ShaderChannelMask found = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (channels[c].dimension == 0 || channels[c].stream >= kMaxVertexStreams)
            continue;
        found |= 1u << c;
        streams.channelMasks[channels[c].stream] |= 1u << c;
        formats.channels[c] = {channels[c].format, channels[c].dimension};
    }
    // Usable entries decide the channels and the stored mask is then ignored. Otherwise the mask
    // picks channels from the default layout, and an unknown entry count arrives here with an
    // empty mask.
    if (found != 0)
        UpdateStreams(count, found, ~found, streams, formats);
    else
        UpdateStreams(count, mask, ~mask, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);
}

// Call it after SetStoredLayout, which recomputes m_DataSize and would overwrite the size set
// here. The bytes are uninitialised until the caller fills them.
uint8_t* VertexData::AllocateStoredBytes(uint32_t size)
{
    Deallocate();
    m_DataSize = size;
    if (size != 0)
        m_Data = AllocateVertexBytes(size);
    return m_Data;
}

// Entries of offsets outside the mask are left untouched. Mask 0x85 with the default layout puts
// position at 0, colour at 12 and tangent at 16, and returns 32.
uint32_t CalculateVertexSize(ShaderChannelMask mask, const VertexChannelsLayout& layout, uint32_t* offsets)
{
    uint32_t size = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[c] = size;
        size += uint32_t(GetChannelByteSize(layout.channels[c].format, layout.channels[c].dimension));
    }
    return size;
}

// Wraps the formats in channel records so the other overload can do the placing. The zero stream
// and offset are fillers it does not read.
uint32_t BuildSingleStreamChannelInfo(ShaderChannelMask mask, const VertexChannelsLayout& layout,
                                      ChannelInfo out[kShaderChannelCount])
{
    ChannelInfo asInfo[kShaderChannelCount];
    for (int c = 0; c < kShaderChannelCount; ++c)
        asInfo[c] = {0, 0, layout.channels[c].format, layout.channels[c].dimension};
    return BuildSingleStreamChannelInfo(mask, asInfo, 0, nullptr, out);
}

namespace
{
// Reads component k of a channel as a float; false for formats that are
// never converted from (integers).
bool ReadComponent(const uint8_t* at, uint8_t format, int k, float& out)
{
    switch (format)
    {
        case kChannelFormatFloat: std::memcpy(&out, at + 4 * k, 4); return true;
        case kChannelFormatFloat16:
        {
            uint16_t h;
            std::memcpy(&h, at + 2 * k, 2);
            out = HalfToFloat(h);
            return true;
        }
        case kChannelFormatColor: out = float(at[k]) / 255.0f; return true;
        // The factor is 1/127, so 127 reads as 1 and -127 as -1.
        case kChannelFormatByte: out = float(int8_t(at[k])) * 0.007874016f; return true;
        default: return false;
    }
}

void WriteComponent(uint8_t* at, uint8_t format, int k, float x)
{
    switch (format)
    {
        case kChannelFormatFloat: std::memcpy(at + 4 * k, &x, 4); return;
        case kChannelFormatColor:
        {
            // The constant comes first in std::max so that a NaN gives 0. Adding 0.5 before
            // truncation rounds to nearest: 0.5 becomes 128.
            const float v = std::max(0.0f, x);
            at[k] = v > 1.0f ? uint8_t(255) : uint8_t(v * 255.0f + 0.5f);
            return;
        }
        case kChannelFormatByte:
        {
            // Clamping comes before the conversion to int, since casting an out-of-range float is
            // undefined. A NaN becomes -1 here. An input of -0.5 gives -63.5 + 0.5, so -63 is
            // stored.
            const float v = std::max(-1.0f, x);
            // The floor of v x 127 + 0.5. (Lowering a negative value by
            // 0.99999994 before truncating means the same, but in float it
            // rounds whole negatives one step too far: -63 would become -64.)
            const float t = v > 1.0f ? 127.5f : v * 127.0f + 0.5f;
            at[k] = uint8_t(int8_t(int(std::floor(t))));
            return;
        }
        default: return;
    }
}

// Must agree with the cases of ReadComponent and WriteComponent. Halves can be read but not
// written, and 32-bit integers can be neither, so they are copied just between equal formats.
bool CanConvert(uint8_t from, uint8_t to)
{
    const bool fromOk = from == kChannelFormatFloat || from == kChannelFormatFloat16 || from == kChannelFormatColor ||
                        from == kChannelFormatByte;
    const bool toOk = to == kChannelFormatFloat || to == kChannelFormatColor || to == kChannelFormatByte;
    return fromOk && toOk;
}

// Equal formats are copied as raw bytes, so no precision is lost and integers pass through.
// Different formats go through a float per component. In both cases extra destination components
// become 0 and extra source components are dropped.
void CopyChannel(uint32_t count, const ChannelInfo& sc, const uint8_t* src, uint32_t srcStride, const ChannelInfo& dc,
                 uint8_t* dst, uint32_t dstStride)
{
    const int srcBytes = sc.ByteSize();
    const int dstBytes = dc.ByteSize();
    if (sc.format == dc.format)
    {
        const int bytes = std::min(srcBytes, dstBytes);
        for (uint32_t v = 0; v < count; ++v, src += srcStride, dst += dstStride)
        {
            std::memcpy(dst, src, size_t(bytes));
            if (dstBytes > bytes)
                std::memset(dst + bytes, 0, size_t(dstBytes - bytes));
        }
        return;
    }
    const int dims = std::min(sc.dimension, dc.dimension);
    const int componentBytes = GetChannelFormatSize(dc.format);
    for (uint32_t v = 0; v < count; ++v, src += srcStride, dst += dstStride)
    {
        for (int k = 0; k < dims; ++k)
        {
            float x = 0.0f;
            ReadComponent(src, sc.format, k, x);
            WriteComponent(dst, dc.format, k, x);
        }
        if (dc.dimension > dims)
            std::memset(dst + dims * componentBytes, 0, size_t((dc.dimension - dims) * componentBytes));
    }
}
}  // namespace

void CopyVertexDataChannels(uint32_t count, ShaderChannelMask mask, const VertexDataInfo& source,
                            const VertexDataInfo& destination)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0 || !source.HasChannel(c) || !destination.HasChannel(c))
            continue;
        const ChannelInfo& sc = source.GetChannel(c);
        const ChannelInfo& dc = destination.GetChannel(c);
        // Checked once per channel, before any byte is written, so a refused channel keeps its
        // contents and logs one message instead of one per vertex.
        if (sc.format != dc.format && !CanConvert(sc.format, dc.format))
        {
            ErrorString("Unsupported conversion of vertex formats");
            continue;
        }
        const uint8_t* src = source.GetChannelPointer(c);
        uint8_t* dst = destination.GetChannelPointer(c);
        if (src == nullptr || dst == nullptr)
            continue;
        CopyChannel(count, sc, src, source.GetChannelStride(c), dc, dst, destination.GetChannelStride(c));
    }
}

// Writes channel by channel, so other channels interleaved in the same stream and the gaps between
// streams keep their bytes. The range must lie inside the vertex count, as it is not checked here.
void ClearVertexDataChannels(uint32_t first, uint32_t count, ShaderChannelMask mask, const VertexDataInfo& info)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0 || !info.HasChannel(c))
            continue;
        uint8_t* at = info.GetChannelPointer(c, first);
        if (at == nullptr)
            continue;
        const uint32_t stride = info.GetChannelStride(c);
        const int bytes = info.GetChannel(c).ByteSize();
        const int value = c == kShaderChannelColor ? 0xFF : 0;
        for (uint32_t v = 0; v < count; ++v, at += stride)
            std::memset(at, value, size_t(bytes));
    }
}
