// Shared vertex formats: one per distinct channel layout, each caching the
// device declarations for the channel sets shader passes ask for, with the
// channels a layout lacks filled from another texture coordinate or from the
// device's constant default streams.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Mesh/VertexData.h"

class VertexDeclaration;
struct MeshBuffers;
struct DrawBuffersRange;

class MeshVertexFormat
{
public:
    MeshVertexFormat(uint32_t id, const VertexChannelsInfo& layout, bool useRealDevice);

    // The cached declaration of the wanted channels (with a secondary
    // format's streams after this one's); a null declaration is cached too.
    VertexDeclaration* GetVertexDeclaration(ShaderChannelMask wanted, const MeshVertexFormat* secondary);
    VertexDeclaration* CreateVertexDeclaration(ShaderChannelMask channels, const MeshVertexFormat* secondary) const;
    // The layout CreateVertexDeclaration asks the device for.
    VertexChannelsInfo BuildDeclarationLayout(ShaderChannelMask channels, const MeshVertexFormat* secondary) const;
    uint8_t GetUsedStreamCount() const;

    uint32_t GetFormatID() const { return m_FormatID; }
    ShaderChannelMask GetAvailableChannels() const { return m_AvailableChannels; }
    const VertexChannelsInfo& GetChannels() const { return m_Channels; }

private:
    uint32_t m_FormatID;
    ShaderChannelMask m_AvailableChannels = 0;
    VertexChannelsInfo m_Channels;
    std::vector<std::pair<uint64_t, VertexDeclaration*>> m_VertexDeclarations;  // sorted by key
    bool m_UseRealDevice;
};

class MeshVertexFormatManager
{
public:
    MeshVertexFormat* GetMeshVertexFormat(const VertexChannelsInfo& layout);
    // One interleaved stream of the masked channels with the default formats.
    MeshVertexFormat* GetDefault(ShaderChannelMask channels);

private:
    std::map<VertexChannelsInfo, MeshVertexFormat> m_Formats;
    uint32_t m_FormatCount = 0;
};

void CreateMeshVertexFormatManager();
void DestroyMeshVertexFormatManager();
// Creates the registry on first use when start-up has not.
MeshVertexFormatManager& GetMeshVertexFormatManager();

// A fixed interleaved layout that resolves its shared format once.
struct DefaultMeshVertexFormat
{
    explicit DefaultMeshVertexFormat(ShaderChannelMask channels) : m_Channels(channels) {}
    MeshVertexFormat* GetVertexFormat();

    ShaderChannelMask m_Channels;
    MeshVertexFormat* m_Format = nullptr;
};

// Appends the device's default streams for wanted channels that neither the
// mesh nor its secondary has and that the device must always be fed. False
// (and no stream added) when the draw would need more than four streams.
bool AddDefaultStreamsToMeshBuffers(MeshBuffers& buffers, uint32_t vertexCount, ShaderChannelMask wanted,
                                    ShaderChannelMask available);
bool AddDefaultStreamsToMeshBuffers(MeshBuffers& buffers, const DrawBuffersRange& range, ShaderChannelMask wanted,
                                    ShaderChannelMask available);
