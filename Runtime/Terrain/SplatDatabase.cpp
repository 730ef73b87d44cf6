/*
 * Serializes a terrain's layer list, alpha-map references, resolutions and material flags, and
 * repairs what was read. One Transfer body serves both reading and writing, so the two directions
 * can't drift apart. After a read, the resolutions are clamped and surplus layers cut before other
 * code uses them. The flag setters only mark the derived maps stale and compute nothing
 * themselves.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"

template <class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize");
    transfer.Transfer(tileOffset, "tileOffset");
    transfer.Transfer(specularMetallic, "specularMetallic");
    transfer.Transfer(smoothness, "smoothness");
}

template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_MaterialRequiresMetallic, "m_MaterialRequiresMetallic");
    transfer.Transfer(m_MaterialRequiresSmoothness, "m_MaterialRequiresSmoothness");
    transfer.Align();
    // Writing passes through the same body but must leave the members as they are, so the repairs
    // run on reads alone.
    if (transfer.IsReading())
    {
        ClampResolutions();
        LimitLayers();
    }
}
// The template's body is visible only in this source file, so a transfer type used elsewhere needs
// its instantiation here to link.
template void SplatDatabase::Transfer(StreamedBinaryWrite<false>&);
template void SplatDatabase::Transfer(StreamedBinaryRead<false>&);
template void SplatDatabase::Transfer(RemapPPtrTransfer&);
template void SplatDatabase::Transfer(ProxyTransfer&);
template void SplatDatabase::Transfer(StreamedBinaryRead<true>&);
template void SplatDatabase::Transfer(SafeBinaryRead&);

// Both sizes become texture sizes and loop bounds of the base-map pass.
void SplatDatabase::ClampResolutions()
{
    const int32_t alpha = std::clamp(m_AlphamapResolution, kSmallestResolution, kLargestResolution);
    const int32_t base = std::clamp(m_BaseMapResolution, kSmallestResolution, kLargestResolution);
    // In-range values return silently. Otherwise one message covers both sizes: 8 and 5000 become
    // 16 and 4096.
    if (alpha == m_AlphamapResolution && base == m_BaseMapResolution)
        return;
    m_AlphamapResolution = alpha;
    m_BaseMapResolution = base;
    const std::string name = m_Owner != nullptr ? m_Owner->GetName() : "";
    ErrorStringObject("Terrain data '" + name + "' has a splat resolution out of range",
                      m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
}

void SplatDatabase::LimitLayers()
{
    if (m_Splats.size() <= kLargestLayerCount)
        return;
    // Drops layers from the end, so 40 become 32 and the first 32 keep their index, and with it
    // their alpha map and channel.
    m_Splats.resize(kLargestLayerCount);
    const std::string name = m_Owner != nullptr ? m_Owner->GetName() : "";
    ErrorStringObject("Terrain data '" + name + "' has more than 32 texture layers; the others are left out",
                      m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
}

void SplatDatabase::SetMaterialRequiresMetallic(bool value)
{
    // Setting the same value again must not cost a recomputation. Transfer writes the member
    // directly and bypasses this check.
    if (value == m_MaterialRequiresMetallic)
        return;
    m_MaterialRequiresMetallic = value;
    m_BasemapDirty = true;
}

void SplatDatabase::SetMaterialRequiresSmoothness(bool value)
{
    if (value == m_MaterialRequiresSmoothness)
        return;
    m_MaterialRequiresSmoothness = value;
    m_BasemapDirty = true;
}
