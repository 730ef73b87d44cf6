// Stored layout of a renderer, after the component's fields.
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

// One template serves reading, writing and reference remapping, so the order of the calls is the
// stored order for all of them. Moving, adding or dropping a line or an Align changes the layout
// of data already saved.
template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    constexpr uint32_t kHideInEditor = 1;
    constexpr uint32_t kLightmapFlags = 0x800001;
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditor);
    transfer.Align();
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Align();
    // Both lightmap kinds go out as separate named fields, indices before tiling, not as an array.
    transfer.Transfer(m_LightmapIndex[kStaticLightmap], "m_LightmapIndex", kLightmapFlags);
    transfer.Transfer(m_LightmapIndex[kDynamicLightmap], "m_LightmapIndexDynamic", kLightmapFlags);
    transfer.Transfer(m_LightmapST[kStaticLightmap], "m_LightmapTilingOffset", kLightmapFlags);
    transfer.Transfer(m_LightmapST[kDynamicLightmap], "m_LightmapTilingOffsetDynamic", kLightmapFlags);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHideInEditor);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kHideInEditor);
    // Stored as a bool though the member is a number: usage 1 goes out as true, and any other
    // value as false.
    bool useLightProbes = m_LightProbeUsage == 1;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    transfer.Align();
    // Taken back from the bool just when reading: true gives 1 and false 0. The other transfers
    // have nothing new in the bool, and storing it back would turn a usage other than 1 into 0
    // while saving.
    if constexpr (TransferFunction::kIsReading)
        m_LightProbeUsage = useLightProbes ? 1 : 0;
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHideInEditor);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditor);
    transfer.Align();
}
const ObjectTransferRedirects<Renderer> Renderer::kTransferRedirects;
// Derived classes in other files start their Transfer with this one.
template void Renderer::Transfer(StreamedBinaryWrite<false>&);
template void Renderer::Transfer(StreamedBinaryRead<false>&);
template void Renderer::Transfer(RemapPPtrTransfer&);
template void Renderer::Transfer(ProxyTransfer&);
template void Renderer::Transfer(StreamedBinaryRead<true>&);
template void Renderer::Transfer(SafeBinaryRead&);
