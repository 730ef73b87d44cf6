/*
 * Turns anchors, an offset, a size and a pivot into a rectangle and a local position. The vector
 * setters go through SetVector to DirtyRect, which refreshes the cached rectangle and, if that
 * changed, walks the rect transform children and then sends the dimensions message. Control also
 * comes the other way: a plain position change reported by the transform is turned back into an
 * anchored position. A child is computed from its parent's cached rectangle, so a parent has to be
 * updated before its children.
 */
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifiers.h"

namespace UI
{
namespace
{
// Serves both anchors and the pivot. Transfer repeats this value and the size below as its
// fallbacks, so they have to change together.
const Vector2f kDefaultAnchor(0.5f, 0.5f);
const Vector2f kDefaultSizeDelta(100.0f, 100.0f);
// The deactivation that takes the object out of its hierarchy.
constexpr int kRemovedFromHierarchyDeactivate = 1;

ReapplyDrivenPropertiesFunction gReapplyDrivenProperties = nullptr;
SmartResetFunction gSmartReset = nullptr;

bool NearlyEqual(float a, float b)
{
    // The fixed floor rules up to a magnitude of 80, the relative part above it: at 1000 the
    // tolerance is 0.001. With a NaN on either side the last comparison is false, so the values
    // count as different.
    const float tolerance = std::max(0.00008f, 0.000001f * std::max(std::fabs(a), std::fabs(b)));
    return std::fabs(b - a) < tolerance;
}

void SendDimensionsChange(Transform& transform)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        MessageData data;
        gameObject->SendMessageAny(kOnRectTransformDimensionsChange, data);
    }
}

void OnTransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(data.GetInt());
}
}  // namespace

bool CompareIgnoreLeastSignificantBits(const Vector2f& a, const Vector2f& b)
{
    return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y);
}

void SetReapplyDrivenPropertiesFunction(ReapplyDrivenPropertiesFunction function)
{
    gReapplyDrivenProperties = function;
}

void SetSmartResetFunction(SmartResetFunction function)
{
    gSmartReset = function;
}

void RectTransform::InitializeClass()
{
    // The change mask travels as the message's int. The cast in OnTransformChangedMessage relies
    // on the handler being registered for this class.
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnTransformChangedMessage, kMessageParameterInt);
}

RectTransform::RectTransform(MemLabelId label, ObjectCreationMode mode)
    : Transform(label, mode),
      m_CachedRect(0.0f, 0.0f, 0.0f, 0.0f),
      m_AnchorMin(kDefaultAnchor),
      m_AnchorMax(kDefaultAnchor),
      m_AnchoredPosition(0.0f, 0.0f),
      m_SizeDelta(kDefaultSizeDelta),
      m_Pivot(kDefaultAnchor)
{
    SetHandlesTransformChanged(true);
}

RectTransform::~RectTransform() = default;

void RectTransform::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Transfer zeroes the cached rectangle when it reads, so it is rebuilt here from the loaded
    // vectors, before driven properties are applied again.
    DirtyRect();
    SendReapplyDrivenProperties();
}

void RectTransform::Reset()
{
    Super::Reset();
    // Written directly, not through the setters: the cached rectangle and the local position
    // follow at the next update.
    m_AnchorMin = kDefaultAnchor;
    m_AnchorMax = kDefaultAnchor;
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = kDefaultSizeDelta;
    m_Pivot = kDefaultAnchor;
}

void RectTransform::SmartReset()
{
    Super::SmartReset();
    if (gSmartReset != nullptr)
        gSmartReset(*this);
}

void RectTransform::SupportedMessagesDidChange(int32_t mask)
{
    Super::SupportedMessagesDidChange(mask);
    // Set again once the base has handled the new mask, so that the flag holds whatever the base
    // made of it.
    SetHandlesTransformChanged(true);
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    if (operation == kRemovedFromHierarchyDeactivate)
    {
        MessageData data;
        BroadcastMessageAny(kOnRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

Rectf RectTransform::GetRect()
{
    // All zero stands for "not computed yet", so a rectangle that really is all zero is computed
    // again on each call. Computing can move the local position and send a transform change, so
    // this is more than a plain read.
    if (m_CachedRect.x == 0.0f && m_CachedRect.y == 0.0f && m_CachedRect.width == 0.0f && m_CachedRect.height == 0.0f)
        UpdateCachedRect();
    return m_CachedRect;
}

void RectTransform::SetVector(Vector2f& field, const Vector2f& value)
{
    if (CompareIgnoreLeastSignificantBits(value, field))
        return;
    field = value;
    DirtyRect();
}

void RectTransform::SetAnchorMin(const Vector2f& value) { SetVector(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { SetVector(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { SetVector(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { SetVector(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { SetVector(m_Pivot, value); }

Rectf RectTransform::CalculateRectInParentSpace() const
{
    // A parent of another class, or none, counts as an empty rectangle at the origin, where all
    // anchors fall on one point.
    Rectf parentRect(0.0f, 0.0f, 0.0f, 0.0f);
    Transform* parent = GetParent();
    if (parent != nullptr && parent->GetClassID() == ClassID_RectTransform)
        parentRect = static_cast<RectTransform*>(parent)->GetRect();

    // With a parent width of 800, anchors 0 and 1, offset 0, size delta -20 and pivot 0.5, x is 10
    // and the width 780. The pivot lands at the lower anchor plus the offset plus the pivot's
    // share of the span; the size delta cancels out, so resizing leaves the pivot in place.
    const float minX = parentRect.x + parentRect.width * m_AnchorMin.x;
    const float maxX = parentRect.x + parentRect.width * m_AnchorMax.x;
    const float minY = parentRect.y + parentRect.height * m_AnchorMin.y;
    const float maxY = parentRect.y + parentRect.height * m_AnchorMax.y;
    return Rectf(minX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
                 minY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y, m_SizeDelta.x + (maxX - minX),
                 m_SizeDelta.y + (maxY - minY));
}

Vector3f RectTransform::CalculateLocalPosition() const
{
    const Rectf r = CalculateRectInParentSpace();
    return Vector3f(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y, GetLocalPosition().z);
}

int RectTransform::UpdateCachedRect()
{
    const Rectf r = CalculateRectInParentSpace();
    const Vector3f p(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y, GetLocalPosition().z);
    int result = 0;
    const Vector3f& current = GetLocalPosition();
    if (p.x != current.x || p.y != current.y || p.z != current.z)
    {
        SetLocalPositionNoNotification(p);
        SetHasChanged(true);
        // The second bit marks this move as the class's own: OnTransformChanged accepts
        // kPositionChanged only without it, and would otherwise feed the move back into the
        // anchored position.
        SendTransformChanged(kPositionChanged | kAwakeDefaultChanged);
        result |= kLocalPositionMoved;
    }
    // Relative to the pivot, so a pure move gives the same rectangle and reports
    // kLocalPositionMoved alone.
    const Rectf rect(r.x - p.x, r.y - p.y, r.width, r.height);
    if (rect.x != m_CachedRect.x || rect.y != m_CachedRect.y || rect.width != m_CachedRect.width ||
        rect.height != m_CachedRect.height)
    {
        m_CachedRect = rect;
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::WalkChildrenForDimensionsChange()
{
    // Handlers may change the hierarchy: the count is read again each time.
    TransformComList& children = GetChildrenInternal();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Transform* child = children[i];
        if (child == nullptr || child->GetClassID() != ClassID_RectTransform)
            continue;
        RectTransform& rectChild = *static_cast<RectTransform*>(child);
        // The child may have moved, but its own children depend on its rectangle and not on its
        // position, so an unchanged rectangle ends the walk here.
        if ((rectChild.UpdateCachedRect() & kRectChanged) == 0)
            continue;
        rectChild.WalkChildrenForDimensionsChange();
        SendDimensionsChange(rectChild);
    }
}

void RectTransform::DirtyRect()
{
    if ((UpdateCachedRect() & kRectChanged) == 0)
        return;
    WalkChildrenForDimensionsChange();
    SendDimensionsChange(*this);
}

void RectTransform::OnTransformChanged(int mask)
{
    if (mask & kParentingChanged)
    {
        DirtyRect();
        return;
    }
    if ((mask & (kPositionChanged | kAwakeDefaultChanged | kSiblingOrderChanged)) != kPositionChanged)
        return;
    // Moved from outside: keep the rectangle where the transform now is.
    const Rectf r = CalculateRectInParentSpace();
    // If the vectors put the pivot at x 405 and the transform is now at 415, an anchored x of 5
    // becomes 15.
    const Vector3f& position = GetLocalPosition();
    const Vector2f pivotPoint(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y);
    SetAnchoredPosition(Vector2f(m_AnchoredPosition.x + (position.x - pivotPoint.x),
                                 m_AnchoredPosition.y + (position.y - pivotPoint.y)));
}

void RectTransform::GetWorldSpace(Vector3f& worldPosition, Rectf& rect)
{
    worldPosition = GetPosition();
    rect = GetRect();
}

void RectTransform::SetWorldSpace(const Vector3f& worldPosition, const Rectf& rect)
{
    // Measures the size under the present parent. The width is the size delta plus the anchors'
    // span, so adding the difference is exact: 120 wanted, 200 cached and a size delta of 100 give
    // 20.
    UpdateCachedRect();
    m_SizeDelta.x += rect.width - m_CachedRect.width;
    m_SizeDelta.y += rect.height - m_CachedRect.height;
    UpdateCachedRect();

    const Vector3f d = worldPosition - GetPosition();
    Transform* parent = GetParent();
    const Matrix4x4f worldToLocal = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // Only the rotation and scale part of the matrix is applied, because d is a difference between
    // positions and must not be translated. Its depth in parent space is dropped, as the anchored
    // position has none.
    m_AnchoredPosition.x += worldToLocal.Get(0, 0) * d.x + worldToLocal.Get(0, 1) * d.y + worldToLocal.Get(0, 2) * d.z;
    m_AnchoredPosition.y += worldToLocal.Get(1, 0) * d.x + worldToLocal.Get(1, 1) * d.y + worldToLocal.Get(1, 2) * d.z;
    DirtyRect();
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (gReapplyDrivenProperties != nullptr)
        gReapplyDrivenProperties(*this);
}
}  // namespace UI

void RegisterClass_RectTransform()
{
    RegisterInitializeClassCallback(ClassID_RectTransform, &UI::RectTransform::RegisterClass,
                                    &UI::RectTransform::InitializeClass, nullptr, nullptr);
}
