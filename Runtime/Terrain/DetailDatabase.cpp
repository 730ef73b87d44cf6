/*
 * Defines the stored form of a terrain's detail data: patches, detail prototypes, grass settings
 * and the tree lists. One Transfer template per type serves writing, reading and reference
 * remapping, and DetailDatabase::Transfer leads to the other two through its lists. The order of
 * the calls is the binary layout, so fields cannot be moved or inserted without changing how
 * existing data is read.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <type_traits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"
#include "Runtime/Terrain/TreeDatabase.h"

// Both lists are followed by Align, whose padding is part of the layout. Without it, a list ending
// off the boundary would shift what comes next.
template <class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    transfer.Transfer(layerIndices, "layerIndices");
    transfer.Align();
    transfer.Transfer(numberOfObjects, "numberOfObjects");
    transfer.Align();
}

// The template bodies are in this source file, so a transfer type used elsewhere needs an
// instantiation here, or linking fails.
template void DetailPatch::Transfer(StreamedBinaryWrite<false>&);
template void DetailPatch::Transfer(StreamedBinaryRead<false>&);
template void DetailPatch::Transfer(RemapPPtrTransfer&);
template void DetailPatch::Transfer(ProxyTransfer&);
template void DetailPatch::Transfer(StreamedBinaryRead<true>&);
template void DetailPatch::Transfer(SafeBinaryRead&);

template <class TransferFunction>
void DetailPrototype::Transfer(TransferFunction& transfer)
{
    // Data written now carries version 2, which lets the end of this method recognise older data.
    transfer.SetVersion(2);
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    // The first version had no such field: a layer with a prefab drew its mesh.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Runs after the fields are read because it needs prototype: version 1 data with a prefab
        // gives 1, without one 0. The check sits behind if constexpr, so the other transfer types
        // never compile it.
        if (transfer.IsOldVersion(1))
            usePrototypeMesh = static_cast<Ludra::GameObject*>(prototype) != nullptr ? 1 : 0;
    }
}

template void DetailPrototype::Transfer(StreamedBinaryWrite<false>&);
template void DetailPrototype::Transfer(StreamedBinaryRead<false>&);
template void DetailPrototype::Transfer(RemapPPtrTransfer&);
template void DetailPrototype::Transfer(ProxyTransfer&);
template void DetailPrototype::Transfer(StreamedBinaryRead<true>&);
template void DetailPrototype::Transfer(SafeBinaryRead&);

// Trees are stored together with details, though the TreeDatabase holds them.
template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    // The stored name lacks the m_ prefix of its neighbours. A reader that matches fields by name
    // depends on it, so keep the spelling.
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    // m_TreeDatabase is dereferenced for reading as well as writing, so it must exist before any
    // transfer starts.
    transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}
template void DetailDatabase::Transfer(StreamedBinaryWrite<false>&);
template void DetailDatabase::Transfer(StreamedBinaryRead<false>&);
template void DetailDatabase::Transfer(RemapPPtrTransfer&);
template void DetailDatabase::Transfer(ProxyTransfer&);
template void DetailDatabase::Transfer(StreamedBinaryRead<true>&);
template void DetailDatabase::Transfer(SafeBinaryRead&);
