// A box of the scene the baked occlusion data covers (a view volume when the
// camera may look from it). Only the offline baking step reads it.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"

class OcclusionArea final : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_OcclusionArea;
    using Super = Component;
    static void RegisterClass();
    static const ObjectTransferRedirects<OcclusionArea> kTransferRedirects;

    OcclusionArea(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;

    const Vector3f& GetSize() const { return m_Size; }
    const Vector3f& GetCenter() const { return m_Center; }
    bool GetIsViewVolume() const { return m_IsViewVolume; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    void SetIsViewVolume(bool value) { m_IsViewVolume = value; }

private:
    Vector3f m_Size = Vector3f(0, 0, 0);
    Vector3f m_Center = Vector3f(0, 0, 0);
    bool m_IsViewVolume = true;
};

void RegisterClass_OcclusionArea();
