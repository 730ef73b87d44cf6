// Stored layout of a LOD group and its levels.
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/LOD/LODGroup.h"
#include "Runtime/Graphics/LOD/LODGroupManager.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

template <class TransferFunction>
void LODGroup::LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
}

template <class TransferFunction>
void LODGroup::LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(fadeMode, "fadeMode");
    transfer.Transfer(fadeTransitionWidth, "fadeTransitionWidth");
    transfer.Transfer(renderers, "renderers");
}

// The order of the calls is the order of the fields in the stream, so moving one changes the
// stored layout.
template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_LODs, "m_LODs");
    // Files may hold more levels than are drawn.
    if constexpr (TransferFunction::kIsReading)
    {
        // Cut only after the whole array has been read, since the fields behind it would otherwise
        // start inside the surplus levels. The limit is also the length of the per-level arrays in
        // the manager's records.
        if (m_LODs.size() > kMaximumLODLevels)
            m_LODs.resize(kMaximumLODLevels);
    }
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    // Pads the one-byte flag, so whatever follows starts aligned.
    transfer.Align();
}
const ObjectTransferRedirects<LODGroup> LODGroup::kTransferRedirects;
