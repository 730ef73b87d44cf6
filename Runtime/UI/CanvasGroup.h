// A behaviour that fades a subtree of the canvas interface (class 225): its
// alpha multiplies into the inherited alpha of every element below it, and
// it carries the interactable and ray-cast flags the script side reads.
#pragma once

#include <cstdint>

#include "Runtime/GameCode/Behaviour.h"

namespace UI
{
class CanvasGroup final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_CanvasGroup;
    using Super = Behaviour;
    static void RegisterClass();
    static void InitializeClass();
    static const ObjectTransferRedirects<CanvasGroup> kTransferRedirects;

    CanvasGroup(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Tells the subtree unless it was just loaded from a file and created
    // from code at once (awake mode bits 1 and 4).
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // The alpha is kept within 0 to 1; one not finite reads as 1.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    float GetAlpha() const { return m_Alpha; }
    // Kept within 0 to 1 as loading keeps it; the subtree is told.
    void SetAlpha(float alpha);
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    // Broadcasts kCanvasGroupChanged through the transform and its
    // descendants while the game object is active.
    void SendCanvasGroupChanged();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

// The product of the alphas of the enabled canvas groups from `transform`
// up to, not including, `stop` (to the root without one), times the parent
// alpha; a group that ignores its parents ends the walk, and its product is
// returned without the parent alpha.
float CalculateNestedAlpha(const Transform& transform, const Transform* stop, float parentAlpha);
}  // namespace UI

void RegisterClass_CanvasGroup();
