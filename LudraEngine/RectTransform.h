// Script side of rect transforms: the rectangle that places a canvas object
// in its parent's, and the layout helpers computed from its five values.
#pragma once

#include "LudraEngine/Rect.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
// The mask of rect transform values a layout component drives.
enum class DrivenTransformProperties : int32_t
{
    Anchors = 0xF00,
};
KELTO_ENUM(DrivenTransformProperties)

class RectTransform : public Transform
{
    KELTO_SCRIPT_CLASS(Transform)
public:
    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    using ReapplyDrivenProperties = Kelto::Delegate<void(RectTransform*)>;

    // Null while nobody listens.
    KELTO_STATIC_MEMBER(ReapplyDrivenProperties*, reapplyDrivenProperties, .Flags(Kelto::kFieldPrivate));
    KELTO_METHOD_DECL(static void, add_reapplyDrivenProperties, (ReapplyDrivenProperties* value));
    KELTO_METHOD_DECL(static void, remove_reapplyDrivenProperties, (ReapplyDrivenProperties* value));

    KELTO_PROPERTY_GET_DECL(Rect, rect, ;)
    KELTO_PROPERTY_DECL(Vector2, anchorMin, ;, ;)
    KELTO_PROPERTY_DECL(Vector2, anchorMax, ;, ;)
    KELTO_PROPERTY_DECL(Vector2, anchoredPosition, ;, ;)
    KELTO_PROPERTY_DECL(Vector2, sizeDelta, ;, ;)
    KELTO_PROPERTY_DECL(Vector2, pivot, ;, ;)

    // Bottom-left, top-left, top-right, bottom-right into the first four
    // elements; a null or shorter array is logged and left alone.
    KELTO_METHOD_DECL(void, GetLocalCorners, (Kelto::Array<Vector3>* fourCornersArray));
    KELTO_METHOD_DECL(void, GetWorldCorners, (Kelto::Array<Vector3>* fourCornersArray));
    KELTO_METHOD_DECL(void, SetInsetAndSizeFromParentEdge, (Edge edge, float inset, float size));
    KELTO_METHOD_DECL(void, SetSizeWithCurrentAnchors, (Axis axis, float size));

private:
    KELTO_METHOD_DECL(Vector2, GetParentSize, ());
    // Called by the engine when a driven rectangle must be computed again.
    KELTO_METHOD_DECL(static void, SendReapplyDrivenProperties, (RectTransform* driven));

    KELTO_METHOD_DECL(void, INTERNAL_get_rect, (Rect& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_anchorMin, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_anchorMin, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_anchorMax, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_anchorMax, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_anchoredPosition, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_anchoredPosition, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_sizeDelta, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_sizeDelta, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_get_pivot, (Vector2& value));
    KELTO_METHOD_DECL(void, INTERNAL_set_pivot, (Vector2& value));
};
KELTO_ENUM(RectTransform::Edge)
KELTO_ENUM(RectTransform::Axis)

// Records which values of which rect transforms a layout component drives;
// the records serve only an editor, so both members do nothing.
struct DrivenRectTransformTracker
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_METHOD_DECL(void, Add, (Object* driver, RectTransform* rectTransform, DrivenTransformProperties drivenProperties));
    KELTO_METHOD_DECL(void, Clear, ());
};
}  // namespace LudraEngine
