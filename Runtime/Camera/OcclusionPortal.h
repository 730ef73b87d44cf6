// A door or window of the baked occlusion data: while closed, what lies
// behind it counts as hidden. The occlusion module gives it its gate index
// when the scene is mapped onto the data; from then on the portal keeps its
// gate in step with its own state (an inactive portal is always open).
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Vector3.h"

class OcclusionPortal final : public Component
{
public:
    static constexpr int32_t kClassID = ClassID_OcclusionPortal;
    using Super = Component;
    static void RegisterClass();
    static const ObjectTransferRedirects<OcclusionPortal> kTransferRedirects;

    OcclusionPortal(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;

    // False only for a closed portal on an active game object.
    bool CalculatePortalEnabled() const;
    bool GetOpen() const { return m_Open; }
    // Opening or closing updates the gate, as loading does.
    void SetOpen(bool open);
    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    // -1 until the occlusion module finds this portal in the scene's data.
    int GetPortalIndex() const { return m_PortalIndex; }
    void SetPortalIndex(int index) { m_PortalIndex = index; }

private:
    void UpdateGate() const;

    Vector3f m_Center = Vector3f(0, 0, 0);
    Vector3f m_Size = Vector3f(1, 1, 1);
    int32_t m_PortalIndex = -1;
    bool m_Open = true;
};

void RegisterClass_OcclusionPortal();
