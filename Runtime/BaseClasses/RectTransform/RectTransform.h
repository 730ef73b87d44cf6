// The transform of canvas interface objects: besides the inherited local
// values it places its game object by a rectangle (anchors as fractions of the
// parent's rectangle, an offset of the pivot, a size added to the anchors'
// span, a pivot inside the rectangle), caches that rectangle in its own local
// space and keeps the local position in step with it, so that the rest of the
// hierarchy sees an ordinary transform.
#pragma once

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

namespace UI
{
class RectTransform : public Transform
{
public:
    static constexpr int32_t kClassID = ClassID_RectTransform;
    using Super = Transform;
    static void RegisterClass() { RegisterObjectClass<RectTransform>("RectTransform", false); }
    static void InitializeClass();

    // No state is kept for them here; the canvas passes all bits set.
    enum DrivenProperties : uint32_t
    {
        kDrivenNone = 0,
        kDrivenAll = 0xFFFFFFFFu,
    };

    // Bits of UpdateCachedRect's result.
    enum : int
    {
        kLocalPositionMoved = 1,
        kRectChanged = 2,
    };

    RectTransform(MemLabelId label, ObjectCreationMode mode);
    ~RectTransform() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void SmartReset() override;
    void SupportedMessagesDidChange(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // The cached rectangle, relative to the pivot; computed first when it is
    // all zero.
    Rectf GetRect();

    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Values equal to the stored ones within a few least significant bits are
    // ignored, so layout code writing back computed values starts no cascade.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    Rectf CalculateRectInParentSpace() const;
    Vector3f CalculateLocalPosition() const;
    int UpdateCachedRect();
    void DirtyRect();
    void OnTransformChanged(int mask);

    void GetWorldSpace(Vector3f& worldPosition, Rectf& rect);
    // Keeps the world position and size given by GetWorldSpace after a move
    // to another parent.
    void SetWorldSpace(const Vector3f& worldPosition, const Rectf& rect);

    void SetDrivenByObject(Object*) {}
    void SetDrivenProperties(uint32_t) {}
    Object* GetDrivenByObject() const { return nullptr; }
    void SendReapplyDrivenProperties();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<RectTransform> kTransferRedirects;

private:
    void SetVector(Vector2f& field, const Vector2f& value);
    void WalkChildrenForDimensionsChange();

    Rectf m_CachedRect;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

bool CompareIgnoreLeastSignificantBits(const Vector2f& a, const Vector2f& b);

// Set once the script runtime can call the script side's handler of driven
// properties; until then SendReapplyDrivenProperties does nothing.
using ReapplyDrivenPropertiesFunction = void (*)(RectTransform& rectTransform);
void SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction function);
// Sizes a rect transform added beside a sprite renderer from its sprite; the
// renderers, which know sprites, install it. Without it SmartReset changes
// nothing.
using SmartResetFunction = void (*)(RectTransform& rectTransform);
void SetSmartResetFunction(SmartResetFunction function);
}  // namespace UI

void RegisterClass_RectTransform();
