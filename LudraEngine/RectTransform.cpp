/*
 * Gives scripts access to the layout values of a rect transform, which the engine holds, and
 * computes corners, edge placement and sizes from them. Each value is read or written through an
 * INTERNAL_ method that passes this object and a reference to an engine function. The layout
 * helpers are built on those accessors, reading a whole vector, changing one axis and writing it
 * back. Separately, a static delegate lets listeners hear when a driven rectangle needs
 * recomputing.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/RectTransform.h"

#include "LudraEngine/Debug.h"
#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// The delegate field is static, so a listener hears about every driven rect transform, not just
// one. Combine returns the new delegate, which is why the result has to be stored back.
void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties = ReapplyDrivenProperties::Combine(reapplyDrivenProperties, value);
}
void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties = ReapplyDrivenProperties::Remove(reapplyDrivenProperties, value);
}
void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // With no subscribers the field is null, and the notification is simply dropped.
    if (reapplyDrivenProperties != nullptr)
        reapplyDrivenProperties->Invoke(driven);
}

Rect RectTransform::get_rect()
{
    // The engine fills this local through the reference; starting it zeroed means it never holds
    // indeterminate values.
    Rect value{};
    INTERNAL_get_rect(value);
    return value;
}
void RectTransform::INTERNAL_get_rect(Rect& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Rect&), "LudraEngine.RectTransform::INTERNAL_get_rect(LudraEngine.Rect&)");
    fn(this, value);
}

Vector2 RectTransform::get_anchorMin()
{
    Vector2 value{};
    INTERNAL_get_anchorMin(value);
    return value;
}
void RectTransform::set_anchorMin(Vector2 value)
{
    // The parameter is already a local copy, so it can bind to the non-const reference without
    // involving the caller's vector.
    INTERNAL_set_anchorMin(value);
}
void RectTransform::INTERNAL_get_anchorMin(Vector2& value)
{
    // As an instance call, the engine function takes the object as its first argument, although
    // the signature text lists only the declared parameter.
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_get_anchorMin(LudraEngine.Vector2&)");
    fn(this, value);
}
void RectTransform::INTERNAL_set_anchorMin(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_set_anchorMin(LudraEngine.Vector2&)");
    fn(this, value);
}

Vector2 RectTransform::get_anchorMax()
{
    Vector2 value{};
    INTERNAL_get_anchorMax(value);
    return value;
}
void RectTransform::set_anchorMax(Vector2 value)
{
    INTERNAL_set_anchorMax(value);
}
void RectTransform::INTERNAL_get_anchorMax(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_get_anchorMax(LudraEngine.Vector2&)");
    fn(this, value);
}
void RectTransform::INTERNAL_set_anchorMax(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_set_anchorMax(LudraEngine.Vector2&)");
    fn(this, value);
}

Vector2 RectTransform::get_anchoredPosition()
{
    Vector2 value{};
    INTERNAL_get_anchoredPosition(value);
    return value;
}
void RectTransform::set_anchoredPosition(Vector2 value)
{
    INTERNAL_set_anchoredPosition(value);
}
void RectTransform::INTERNAL_get_anchoredPosition(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_get_anchoredPosition(LudraEngine.Vector2&)");
    fn(this, value);
}
void RectTransform::INTERNAL_set_anchoredPosition(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_set_anchoredPosition(LudraEngine.Vector2&)");
    fn(this, value);
}

Vector2 RectTransform::get_sizeDelta()
{
    Vector2 value{};
    INTERNAL_get_sizeDelta(value);
    return value;
}
void RectTransform::set_sizeDelta(Vector2 value)
{
    INTERNAL_set_sizeDelta(value);
}
void RectTransform::INTERNAL_get_sizeDelta(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_get_sizeDelta(LudraEngine.Vector2&)");
    fn(this, value);
}
void RectTransform::INTERNAL_set_sizeDelta(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_set_sizeDelta(LudraEngine.Vector2&)");
    fn(this, value);
}

Vector2 RectTransform::get_pivot()
{
    Vector2 value{};
    INTERNAL_get_pivot(value);
    return value;
}
void RectTransform::set_pivot(Vector2 value)
{
    INTERNAL_set_pivot(value);
}
void RectTransform::INTERNAL_get_pivot(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_get_pivot(LudraEngine.Vector2&)");
    fn(this, value);
}
void RectTransform::INTERNAL_set_pivot(Vector2& value)
{
    LUDRA_ICALL(fn, void (*)(RectTransform*, Vector2&),
                "LudraEngine.RectTransform::INTERNAL_set_pivot(LudraEngine.Vector2&)");
    fn(this, value);
}

void RectTransform::GetLocalCorners(Kelto::Array<Vector3>* fourCornersArray)
{
    if (fourCornersArray == nullptr || fourCornersArray->get_Length() < 4)
    {
        Debug::LogError(Kelto::Str("Calling GetLocalCorners with an array that is null or has less than 4 elements."));
        return;
    }
    // One read of the rectangle supplies all four corners, so they agree with each other. A
    // rectangle at (-50, -20) sized 100 by 40 gives (-50, -20), (-50, 20), (50, 20) and (50, -20).
    const Rect r = get_rect();
    const float x = r.get_x(), y = r.get_y(), w = r.get_width(), h = r.get_height();
    (*fourCornersArray)[0] = Vector3{x, y, 0.0f};
    (*fourCornersArray)[1] = Vector3{x, y + h, 0.0f};
    (*fourCornersArray)[2] = Vector3{x + w, y + h, 0.0f};
    (*fourCornersArray)[3] = Vector3{x + w, y, 0.0f};
}

void RectTransform::GetWorldCorners(Kelto::Array<Vector3>* fourCornersArray)
{
    // Checked here as well as in GetLocalCorners, since that method's early return would not stop
    // the loop below from using the array. It also lets the message name the method that was
    // called.
    if (fourCornersArray == nullptr || fourCornersArray->get_Length() < 4)
    {
        Debug::LogError(Kelto::Str("Calling GetWorldCorners with an array that is null or has less than 4 elements."));
        return;
    }
    // The caller's array doubles as working space: it first receives the local corners, then each
    // is replaced by its transformed point.
    GetLocalCorners(fourCornersArray);
    for (int32_t i = 0; i < 4; ++i)
        (*fourCornersArray)[i] = TransformPoint((*fourCornersArray)[i]);
}

// Pins the rectangle to one edge of its parent at a fixed distance and size. Only the axis of that
// edge changes; the other component of each vector is written back as it was read.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    // Index 1 is y, used for Top and Bottom; Left and Right use index 0.
    const int32_t axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    // Top and Right are the edges at the high end of their axis, where the anchor is 1 and the
    // inset runs in the negative direction.
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;

    Vector2 anchorMin = get_anchorMin();
    anchorMin.set_Item(axis, anchor);
    set_anchorMin(anchorMin);
    Vector2 anchorMax = get_anchorMax();
    anchorMax.set_Item(axis, anchor);
    set_anchorMax(anchorMax);

    // With both anchors equal on this axis the parent's size contributes nothing, so sizeDelta is
    // the size itself.
    Vector2 sizeDelta = get_sizeDelta();
    sizeDelta.set_Item(axis, size);
    set_sizeDelta(sizeDelta);

    Vector2 anchoredPosition = get_anchoredPosition();
    const float pivot = get_pivot().get_Item(axis);
    // The position is that of the pivot relative to the anchor, so the part of the size between
    // the edge and the pivot is added to the inset. For inset 10, size 100 and pivot 0.25, Left
    // gives 10 + 25 = 35 and Right gives -10 - 75 = -85.
    anchoredPosition.set_Item(axis, end ? -inset - size * (1.0f - pivot) : inset + size * pivot);
    set_anchoredPosition(anchoredPosition);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    // The Axis values double as vector indexes: Horizontal is 0 for x and Vertical is 1 for y.
    const int32_t i = static_cast<int32_t>(axis);
    Vector2 sizeDelta = get_sizeDelta();
    // Anchors that are apart already contribute their share of the parent, so that share is
    // subtracted. In a parent 800 wide with anchors at 0.25 and 0.75, a size of 500 needs a
    // sizeDelta of 500 - 400 = 100.
    sizeDelta.set_Item(i, size - GetParentSize().get_Item(i) * (get_anchorMax().get_Item(i) - get_anchorMin().get_Item(i)));
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentSize()
{
    // The cast yields null both when there is no parent and when the parent is a plain Transform.
    // Either way the size is zero, and SetSizeWithCurrentAnchors then stores the requested size
    // unchanged.
    auto* parent = dynamic_cast<RectTransform*>(get_parent());
    if (!op_Implicit(parent))
        return Vector2{0.0f, 0.0f};
    const Rect r = parent->get_rect();
    return Vector2{r.get_width(), r.get_height()};
}

void DrivenRectTransformTracker::Add(Object*, RectTransform*, DrivenTransformProperties) {}
void DrivenRectTransformTracker::Clear() {}

// A nested enum is registered under its outer type's name, joined by a slash, as with the edge and
// axis enums below.
KELTO_DEFINE_ENUM(DrivenTransformProperties, "LudraEngine.dll", "LudraEngine", "DrivenTransformProperties")
KELTO_DEFINE_ENUM(RectTransform::Edge, "LudraEngine.dll", "LudraEngine", "RectTransform/Edge")
KELTO_DEFINE_ENUM(RectTransform::Axis, "LudraEngine.dll", "LudraEngine", "RectTransform/Axis")
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::RectTransform)

KELTO_DEFINE(LudraEngine::DrivenRectTransformTracker)
