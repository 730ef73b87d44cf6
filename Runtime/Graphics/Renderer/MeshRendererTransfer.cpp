// Stored layouts of the mesh filter and the mesh renderer.
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshFilter.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Renderer/SpriteRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}
const ObjectTransferRedirects<MeshFilter> MeshFilter::kTransferRedirects;
// The renderers' tests write a filter directly; an optimised build inlines
// the redirects' instance and keeps no symbol of its own for them.
template void MeshFilter::Transfer(StreamedBinaryWrite<false>&);

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 1);
}
const ObjectTransferRedirects<MeshRenderer> MeshRenderer::kTransferRedirects;

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
}
const ObjectTransferRedirects<SpriteRenderer> SpriteRenderer::kTransferRedirects;
