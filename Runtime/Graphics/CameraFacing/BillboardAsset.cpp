/*
 * Reads and writes a billboard asset through one templated Transfer, which passes the shape and
 * images field by field and then the material reference. The order and names of the fields are the
 * serialized layout, so changing either changes what saved data means.
 */
#include "Runtime/Graphics/CameraFacing/BillboardAsset.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"

BillboardAsset::BillboardAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_Billboard(label)
{
}

template <class TransferFunction>
void BillboardAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Billboard.width, "width");
    transfer.Transfer(m_Billboard.bottom, "bottom");
    transfer.Transfer(m_Billboard.height, "height");
    transfer.Transfer(m_Billboard.imageTexCoords, "imageTexCoords");
    transfer.Transfer(m_Billboard.rotated, "rotated");
    // The flags are single bytes, so their count can end the array off an aligned position; the
    // padding is part of the layout.
    transfer.Align();
    transfer.Transfer(m_Billboard.vertices, "vertices");
    transfer.Align();
    transfer.Transfer(m_Billboard.indices, "indices");
    transfer.Align();
    transfer.Transfer(m_Material, "material");
}
const ObjectTransferRedirects<BillboardAsset> BillboardAsset::kTransferRedirects;

void RegisterClass_BillboardAsset()
{
    RegisterInitializeClassCallback(ClassID_BillboardAsset, &BillboardAsset::RegisterClass, nullptr, nullptr, nullptr);
}
