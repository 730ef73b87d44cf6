// A camera-facing impostor as data: its cut-out shape, size and height above
// the ground point, the images of the object seen from different directions
// and the material that draws them. The batch manager turns it into meshes
// and per-batch material properties.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

namespace Ludra
{
class Material;
}
using Ludra::Material;

struct Billboard
{
    float width = 0.0f;
    float bottom = 0.0f;
    float height = 0.0f;
    // One entry per image (1 to 32 for an asset that can be drawn).
    dynamic_array<Vector4f> imageTexCoords;
    // Non-zero where an image is stored rotated in the texture.
    dynamic_array<uint8_t> rotated;
    dynamic_array<Vector2f> vertices;
    // A triangle list over vertices.
    dynamic_array<uint16_t> indices;

    explicit Billboard(MemLabelId label = kMemDynamicArray)
        : imageTexCoords(label), rotated(label), vertices(label), indices(label)
    {
    }
};

class BillboardAsset : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_BillboardAsset;
    using Super = NamedObject;
    static void RegisterClass() { RegisterObjectClass<BillboardAsset>("BillboardAsset", false); }

    BillboardAsset(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    Billboard m_Billboard;
    PPtr<Material> m_Material;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<BillboardAsset> kTransferRedirects;
};

void RegisterClass_BillboardAsset();
