/*
 * Turns mesh channel layouts into device vertex declarations, and tops up a draw's buffers with
 * constant streams for channels the device insists on. The manager keeps one format per distinct
 * layout; a format builds a declaration on the first request for a channel set and then answers
 * from its sorted cache. Declarations number the format's own streams first, then the secondary's,
 * then the defaults. AddDefaultStreamsToMeshBuffers appends its buffers after those already bound,
 * so both sides have to claim default streams in the same channel order.
 */
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Has to cover the channels IsTexCoord accepts: GetVertexDeclaration keeps these bits even when
// the layout lacks them, because BuildDeclarationLayout may fill them from another coordinate.
constexpr ShaderChannelMask kTexCoordChannels = 0x78;

MeshVertexFormatManager* s_Manager = nullptr;

bool IsTexCoord(int channel)
{
    return channel >= kShaderChannelTexCoord0 && channel <= kShaderChannelTexCoord3;
}

// Normal and tangent read the type-1 stream, (1, 0, 0, 0) and (0, 0, 1, 0);
// every other channel the type-0 stream, black then white.
int DefaultSlot(int channel)
{
    return channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0;
}

uint8_t DefaultOffset(int channel)
{
    return channel == kShaderChannelNormal || channel == kShaderChannelColor ? 4 : 0;
}

ShaderChannelMask MustFeedChannels()
{
    return gGraphicsCaps.requiredShaderChannels;
}
}  // namespace

MeshVertexFormat::MeshVertexFormat(uint32_t id, const VertexChannelsInfo& layout, bool useRealDevice)
    : m_FormatID(id), m_Channels(layout), m_UseRealDevice(useRealDevice)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (layout.channels[c].dimension != 0)
            m_AvailableChannels |= 1u << c;
}

// One past the highest stream in use, so gaps count: channels in streams 0 and 2 give 3. A layout
// without channels still gives 1.
uint8_t MeshVertexFormat::GetUsedStreamCount() const
{
    int highest = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_Channels.channels[c].dimension != 0)
            highest = std::max<int>(highest, m_Channels.channels[c].stream);
    return uint8_t(highest + 1);
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(ShaderChannelMask wanted, const MeshVertexFormat* secondary)
{
    const ShaderChannelMask channels = wanted & (m_AvailableChannels | MustFeedChannels() | kTexCoordChannels);
    // The secondary's ID fills the high half and the channel mask the low half: ID 5 with mask 0x9
    // gives 0x0000000500000009. The manager numbers formats from 1, which leaves 0 to mean no
    // secondary.
    const uint64_t key = (uint64_t(secondary != nullptr ? secondary->m_FormatID : 0) << 32) | channels;
    auto at = std::lower_bound(m_VertexDeclarations.begin(), m_VertexDeclarations.end(), key,
                               [](const std::pair<uint64_t, VertexDeclaration*>& e, uint64_t k) { return e.first < k; });
    if (at != m_VertexDeclarations.end() && at->first == key)
        return at->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(channels, secondary);
    // The insertion point from the search is still valid, since creating a declaration does not
    // touch the cache, and inserting there keeps the keys sorted for the next lower_bound.
    m_VertexDeclarations.insert(at, {key, declaration});
    return declaration;
}

VertexChannelsInfo MeshVertexFormat::BuildDeclarationLayout(ShaderChannelMask channels,
                                                            const MeshVertexFormat* secondary) const
{
    VertexChannelsInfo out = {};
    int streams = GetUsedStreamCount();
    VertexChannelsInfo second = {};
    if (secondary != nullptr)
    {
        // Works on a copy, as the secondary is shared. Its streams move behind this format's: with
        // two streams here, its stream 0 becomes 2.
        second = secondary->m_Channels;
        for (ChannelInfo& c : second.channels)
            if (c.dimension != 0)
                c.stream = uint8_t(c.stream + streams);
        streams += secondary->GetUsedStreamCount();
    }
    int defaultStream[2] = {-1, -1};
    const ShaderChannelMask mustFeed = MustFeedChannels();
    const ChannelInfo* lastTexCoord = nullptr;
    // Stops after the highest wanted bit. Channels not written below keep dimension 0, which means
    // absent.
    for (int i = 0; i < kShaderChannelCount && (1u << i) <= channels; ++i)
    {
        const ChannelInfo* source = &m_Channels.channels[i];
        if (secondary != nullptr && second.channels[i].dimension != 0)
            source = &second.channels[i];
        const bool present = source->dimension != 0;
        // Recorded before the wanted test, so a coordinate the pass did not ask for can still
        // stand in for a later one: if only coordinate 1 is wanted and the mesh has just
        // coordinate 0, 1 reads the data of 0.
        if (IsTexCoord(i) && present)
            lastTexCoord = source;
        if ((channels & (1u << i)) == 0)
            continue;
        if (present)
            out.channels[i] = *source;
        else if (IsTexCoord(i) && lastTexCoord != nullptr)
            out.channels[i] = *lastTexCoord;
        else if ((mustFeed & (1u << i)) != 0)
        {
            // The first channel that needs a default slot claims the next stream number and later
            // ones share it, so a missing normal and tangent cost one stream, at offsets 4 and 0.
            int& stream = defaultStream[DefaultSlot(i)];
            if (stream < 0)
                stream = streams++;
            out.channels[i] = {uint8_t(stream), DefaultOffset(i), kChannelFormatColor, 4};
        }
    }
    return out;
}

VertexDeclaration* MeshVertexFormat::CreateVertexDeclaration(ShaderChannelMask channels,
                                                             const MeshVertexFormat* secondary) const
{
    const VertexChannelsInfo layout = BuildDeclarationLayout(channels, secondary);
    GfxDevice& device = m_UseRealDevice ? GetRealGfxDevice() : GetGfxDevice();
    return device.GetVertexDeclaration(layout);
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const VertexChannelsInfo& layout)
{
    auto at = m_Formats.find(layout);
    if (at != m_Formats.end())
        return &at->second;
    ++m_FormatCount;
    // Map nodes do not move, so the returned address stays valid while other formats are added.
    return &m_Formats.emplace(layout, MeshVertexFormat(m_FormatCount, layout, false)).first->second;
}

MeshVertexFormat* MeshVertexFormatManager::GetDefault(ShaderChannelMask channels)
{
    VertexChannelsInfo layout = {};
    BuildSingleStreamChannelInfo(channels, VertexLayouts::kVertexChannelsDefault, layout.channels);
    return GetMeshVertexFormat(layout);
}

void CreateMeshVertexFormatManager()
{
    if (s_Manager == nullptr)
        s_Manager = new MeshVertexFormatManager();
}

// Frees the formats along with the manager, so pointers handed out earlier must not be used
// afterwards. Clearing the pointer lets the manager be created again.
void DestroyMeshVertexFormatManager()
{
    delete s_Manager;
    s_Manager = nullptr;
}

RegisterRuntimeInitializeAndCleanup gMeshVertexFormatManagerRegistration(CreateMeshVertexFormatManager,
                                                                         DestroyMeshVertexFormatManager);

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    CreateMeshVertexFormatManager();
    return *s_Manager;
}

MeshVertexFormat* DefaultMeshVertexFormat::GetVertexFormat()
{
    if (m_Format == nullptr)
        m_Format = GetMeshVertexFormatManager().GetDefault(m_Channels);
    return m_Format;
}

bool AddDefaultStreamsToMeshBuffers(MeshBuffers& buffers, uint32_t vertexCount, ShaderChannelMask wanted,
                                    ShaderChannelMask available)
{
    const ShaderChannelMask missing = wanted & ~available & MustFeedChannels();
    if (missing == 0)
        return true;  // the common draw: the mesh has every channel it must feed
    // Counts the streams before changing the buffers, so a refusal leaves them as they were. With
    // three streams bound, a missing normal and colour need two more, and 5 exceeds the limit.
    int slots[2] = {-1, -1};
    int needed = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if ((missing & (1u << i)) != 0 && slots[DefaultSlot(i)] < 0)
            slots[DefaultSlot(i)] = needed++;
    if (buffers.vertexStreamCount + needed > kMaxVertexStreams)
    {
        ErrorString("A draw needs more than four vertex streams; it is not drawn");
        return false;
    }
    int assigned[2] = {-1, -1};
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if ((missing & (1u << i)) == 0)
            continue;
        const int slot = DefaultSlot(i);
        if (assigned[slot] >= 0)
            continue;
        assigned[slot] = buffers.vertexStreamCount++;
        VertexStreamSource& stream = buffers.vertexStreams[assigned[slot]];
        stream.buffer = GetGfxDevice().GetDefaultVertexBuffer(GfxDefaultVertexBufferType(slot), int(vertexCount));
        // Each default vertex holds two four-byte values, which DefaultOffset selects at 0 or 4.
        stream.stride = 8;
    }
    return true;
}

bool AddDefaultStreamsToMeshBuffers(MeshBuffers& buffers, const DrawBuffersRange& range, ShaderChannelMask wanted,
                                    ShaderChannelMask available)
{
    // The default stream must reach the last vertex fetched, not just hold the number drawn: base
    // 100, first 20 and count 30 need 150 vertices.
    return AddDefaultStreamsToMeshBuffers(buffers, range.baseVertex + range.firstVertex + range.vertexCount, wanted,
                                          available);
}
