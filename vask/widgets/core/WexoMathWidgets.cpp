// The widget half of the toolkit's math: bounds of the widgets under a
// transform, and moving and resizing widgets by whole pixels.
#include <cfloat>
#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoMath.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Bounds;
using LudraEngine::Mathf;
using LudraEngine::Transform;
using LudraEngine::Vector2;
using LudraEngine::Vector3;

namespace
{
// Collects a box around points after taking them through toLocal. The minimum and maximum start at
// the opposite extremes so that the first point replaces both; until then Result would describe a
// meaningless box, so callers test isSet first.
struct BoundsGrowth
{
    // Must be set before the first corner is added: identity keeps world space, a world-to-local
    // matrix gives a box in that transform's space.
    LudraEngine::Matrix4x4 toLocal;
    // Read by Walk only; the absolute bounds pick their widgets without it.
    bool considerInactive = false;
    Vector3 vMin{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 vMax{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool isSet = false;

    void Grow(Vector3 p)
    {
        vMin = Vector3::Min(vMin, p);
        vMax = Vector3::Max(vMax, p);
    }
    void GrowCorners(Kelto::Array<Vector3>* corners)
    {
        // Corners are converted one by one before comparing, because under a rotation a different
        // corner may become the extreme one.
        for (int32_t i = 0; i < 4; ++i)
            Grow(toLocal.MultiplyPoint3x4(corners->Elements()[i]));
        // Set here and not in Grow, so points have to come in through this method to count.
        isSet = true;
    }
    Bounds Result() const
    {
        // An empty box at the minimum is stretched to the maximum: 0 and 10 on an axis give centre
        // 5 and size 10.
        Bounds b(vMin, Vector3(0, 0, 0));
        b.Encapsulate(vMax);
        return b;
    }
};

// Adds the corners of the widgets in a subtree, parents before children. Inactive nodes, disabled
// panels and clipping panels each end their branch, so nothing below them is looked at.
void Walk(Transform* node, BoundsGrowth& growth, bool isRoot, bool considerChildren)
{
    if (node == nullptr || (!growth.considerInactive && !node->get_gameObject()->get_activeInHierarchy()))
        return;
    // The root's own panel is ignored: measuring a clipped panel gives the extent of its contents
    // rather than its clipping frame.
    UIPanel* p = isRoot ? nullptr : node->GetComponent<UIPanel>();
    if (p != nullptr && !p->get_enabled())
        return;
    // A clipping panel stands in for what it holds, since contents reaching past its frame do not
    // show there.
    if (p != nullptr && p->get_clipping() != UIDrawCall::Clipping::None)
    {
        growth.GrowCorners(p->get_worldCorners());
        return;
    }
    if (UIWidget* w = node->GetComponent<UIWidget>(); w != nullptr && w->get_enabled())
    {
        growth.GrowCorners(w->get_worldCorners());
        // Takes effect only when the starting node itself has an enabled widget; without one its
        // children are walked anyway, and the recursion below passes true.
        if (!considerChildren)
            return;
    }
    for (int32_t i = 0; i < node->get_childCount(); ++i)
        Walk(node->GetChild(i), growth, false, true);
}
}  // namespace

// World-space box around the enabled widgets on active objects below trans. Unlike the relative
// bounds it takes a flat list of widgets, so a clipping panel does not limit the result.
Bounds WexoMath::CalculateAbsoluteWidgetBounds(Transform* trans)
{
    if (trans == nullptr)
        return Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0));
    Kelto::Array<UIWidget*>* widgets = trans->get_gameObject()->GetComponentsInChildren<UIWidget>(false);
    if (widgets->m_Length == 0)
        return Bounds(trans->get_position(), Vector3(0, 0, 0));
    BoundsGrowth growth;
    // The widgets' corners are in world space already, so nothing is converted.
    growth.toLocal = LudraEngine::Matrix4x4::get_identity();
    for (int32_t i = 0; i < widgets->m_Length; ++i)
        if (UIWidget* w = (*widgets)[i]; w->get_enabled())
            growth.GrowCorners(w->get_worldCorners());
    // With every widget disabled no corner was seen: a zero box at the
    // transform rather than one built from the untouched extremes.
    if (!growth.isSet)
        return Bounds(trans->get_position(), Vector3(0, 0, 0));
    return growth.Result();
}

Bounds WexoMath::CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* content, bool considerInactive,
                                               bool considerChildren)
{
    if (content == nullptr || relativeTo == nullptr)
        return Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0));
    BoundsGrowth growth;
    growth.toLocal = relativeTo->get_worldToLocalMatrix();
    growth.considerInactive = considerInactive;
    Walk(content, growth, true, considerChildren);
    // With nothing to measure the answer is an empty box at the origin of relativeTo, not at the
    // position of content.
    return growth.isSet ? growth.Result() : Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0));
}

// Shifts a rectangle by whole pixels and shifts its anchor offsets by the same amount, so that the
// next anchor update keeps the move instead of pulling the rectangle back.
void WexoMath::MoveRect(UIRect* rect, float x, float y)
{
    // Halves round upwards for both signs: 2.5 becomes 3 and -2.5 becomes -2.
    const int32_t ix = Mathf::FloorToInt(x + 0.5f);
    const int32_t iy = Mathf::FloorToInt(y + 0.5f);
    Transform* t = rect->get_cachedTransform();
    t->set_localPosition(t->get_localPosition() + Vector3(static_cast<float>(ix), static_cast<float>(iy), 0));
    int32_t anchored = 0;
    // A side without a live target is held by no anchor, so its offset stays as it is.
    for (AnchorPoint* a : {rect->leftAnchor.Get(), rect->rightAnchor.Get()})
        if (Alive(a->target))
        {
            a->absolute += ix;
            ++anchored;
        }
    for (AnchorPoint* a : {rect->bottomAnchor.Get(), rect->topAnchor.Get()})
        if (Alive(a->target))
        {
            a->absolute += iy;
            ++anchored;
        }
    // Once, after all four sides: an update in between would lay the rectangle out with some sides
    // moved and others not.
    if (anchored != 0)
        rect->UpdateAnchors();
}

void WexoMath::MoveWidget(UIWidget* w, float x, float y)
{
    MoveRect(w, x, y);
}

// Here pivot names the handle being dragged, not the widget's own pivot. For Center, x and y are
// the wanted size; for the other handles they are the distance dragged, in the space of the
// widget's parent.
void WexoMath::ResizeWidget(UIWidget* w, Pivot pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                            int32_t maxWidth, int32_t maxHeight)
{
    if (pivot == Pivot::Center)
    {
        const int32_t dx = Mathf::RoundToInt(x - static_cast<float>(w->get_width()));
        const int32_t dy = Mathf::RoundToInt(y - static_cast<float>(w->get_height()));
        // True for a difference of 0 or 1, too little to give each side a whole pixel.
        if ((dx & ~1) == 0 && (dy & ~1) == 0)
            return;
        // Half goes to each side so the middle stays put: a difference of 5 gives 2 per side and
        // the widget grows by 4.
        const int32_t hx = dx >> 1;
        const int32_t hy = dy >> 1;
        AdjustWidget(w, static_cast<float>(-hx), static_cast<float>(-hy), static_cast<float>(hx),
                     static_cast<float>(hy), minWidth, minHeight, 100000, 100000);
        return;
    }
    // The drag is turned into the widget's own axes, where its edges lie. For a widget turned by
    // 90 degrees, a drag along x becomes one along its negative y.
    const Vector3 v = LudraEngine::Quaternion::Inverse(w->get_cachedTransform()->get_localRotation()) * Vector3(x, y, 0);
    float left = 0, bottom = 0, right = 0, top = 0;
    // Only the edges that touch the handle move, so an edge handle ignores the drag along the
    // other axis.
    switch (pivot)
    {
    case Pivot::TopLeft: left = v.x, top = v.y; break;
    case Pivot::Top: top = v.y; break;
    case Pivot::TopRight: right = v.x, top = v.y; break;
    case Pivot::Left: left = v.x; break;
    case Pivot::Right: right = v.x; break;
    case Pivot::BottomLeft: left = v.x, bottom = v.y; break;
    case Pivot::Bottom: bottom = v.y; break;
    case Pivot::BottomRight: right = v.x, bottom = v.y; break;
    default: break;
    }
    AdjustWidget(w, left, bottom, right, top, minWidth, minHeight, maxWidth, maxHeight);
}

// Moves the four edges by distances in the widget's own axes, then works out the size and the
// position that keep the untouched edges in place. Positive right and top enlarge the widget;
// positive left and bottom shrink it.
void WexoMath::AdjustWidget(UIWidget* w, float left, float bottom, float right, float top, int32_t minWidth,
                            int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    const Vector2 piv = GetPivotOffset(w->get_pivot());
    Transform* t = w->get_cachedTransform();
    const LudraEngine::Quaternion rot = t->get_localRotation();
    int32_t iLeft = Mathf::FloorToInt(left + 0.5f);
    int32_t iBottom = Mathf::FloorToInt(bottom + 0.5f);
    int32_t iRight = Mathf::FloorToInt(right + 0.5f);
    int32_t iTop = Mathf::FloorToInt(top + 0.5f);
    // With a centred pivot and one moving edge the position shifts by half the distance, so the
    // distance is made even: 3 becomes 2 and the centre moves by 1 whole pixel.
    if (piv.x == 0.5f && (iLeft == 0 || iRight == 0))
    {
        iLeft = (iLeft >> 1) << 1;
        iRight = (iRight >> 1) << 1;
    }
    if (piv.y == 0.5f && (iBottom == 0 || iTop == 0))
    {
        iBottom = (iBottom >> 1) << 1;
        iTop = (iTop >> 1) << 1;
    }
    auto f = [](int32_t v) { return static_cast<float>(v); };
    const Vector3 rotTL = rot * Vector3(f(iLeft), f(iTop), 0);
    const Vector3 rotTR = rot * Vector3(f(iRight), f(iTop), 0);
    const Vector3 rotBL = rot * Vector3(f(iLeft), f(iBottom), 0);
    const Vector3 rotBR = rot * Vector3(f(iRight), f(iBottom), 0);
    const Vector3 rotL = rot * Vector3(f(iLeft), 0, 0);
    const Vector3 rotR = rot * Vector3(f(iRight), 0, 0);
    const Vector3 rotT = rot * Vector3(0, f(iTop), 0);
    const Vector3 rotB = rot * Vector3(0, f(iBottom), 0);
    Vector3 offset(0, 0, 0);
    // The offset is how far the pivot point itself travels, turned into the parent's axes. A
    // corner pivot follows its two edges, and a centred one moves by the mean of the opposite
    // edges.
    if (piv.x == 0 && piv.y == 1)
        offset = Vector3(rotTL.x, rotTL.y, 0);
    else if (piv.x == 1 && piv.y == 0)
        offset = Vector3(rotBR.x, rotBR.y, 0);
    else if (piv.x == 0 && piv.y == 0)
        offset = Vector3(rotBL.x, rotBL.y, 0);
    else if (piv.x == 1 && piv.y == 1)
        offset = Vector3(rotTR.x, rotTR.y, 0);
    else if (piv.x == 0 && piv.y == 0.5f)
    {
        const Vector3 o = rotL + (rotT + rotB) * 0.5f;
        offset = Vector3(o.x, o.y, 0);
    }
    else if (piv.x == 1 && piv.y == 0.5f)
    {
        const Vector3 o = rotR + (rotT + rotB) * 0.5f;
        offset = Vector3(o.x, o.y, 0);
    }
    else if (piv.x == 0.5f && piv.y == 1)
    {
        const Vector3 o = rotT + (rotL + rotR) * 0.5f;
        offset = Vector3(o.x, o.y, 0);
    }
    else if (piv.x == 0.5f && piv.y == 0)
    {
        const Vector3 o = rotB + (rotL + rotR) * 0.5f;
        offset = Vector3(o.x, o.y, 0);
    }
    else if (piv.x == 0.5f && piv.y == 0.5f)
        offset = Vector3((rotL.x + rotR.x + rotT.x + rotB.x) * 0.5f, (rotT.y + rotB.y + rotL.y + rotR.y) * 0.5f, 0);

    // The caller can raise the widget's own minimum but not go below it.
    minWidth = Mathf::Max(minWidth, w->get_minWidth());
    minHeight = Mathf::Max(minHeight, w->get_minHeight());
    // Both edges count: width 100 with right 10 and left -5 gives 115.
    int32_t finalWidth = w->get_width() + iRight - iLeft;
    int32_t finalHeight = w->get_height() + iTop - iBottom;
    Vector3 constraint(0, 0, 0);
    // The minimum is tested first, so it wins if it exceeds the maximum.
    const int32_t limitWidth = finalWidth < minWidth ? minWidth : (finalWidth > maxWidth ? maxWidth : finalWidth);
    if (limitWidth != finalWidth)
    {
        const float diff = f(limitWidth - finalWidth);
        // Takes back the part of the drag the limit refused. With width 100, minimum 50 and the
        // left edge dragged by 70, the width of 30 is raised by 20; a left pivot then moves 70 -
        // 20 = 50 and the right edge stays at 100.
        if (iLeft != 0)
            constraint.x -= Mathf::Lerp(diff, 0, piv.x);
        else
            constraint.x += Mathf::Lerp(0, diff, piv.x);
        finalWidth = limitWidth;
    }
    const int32_t limitHeight = finalHeight < minHeight ? minHeight : (finalHeight > maxHeight ? maxHeight : finalHeight);
    if (limitHeight != finalHeight)
    {
        const float diff = f(limitHeight - finalHeight);
        if (iBottom != 0)
            constraint.y -= Mathf::Lerp(diff, 0, piv.y);
        else
            constraint.y += Mathf::Lerp(0, diff, piv.y);
        finalHeight = limitHeight;
    }
    // The offset is already in the parent's axes, but the constraint was worked out in the
    // widget's own and has to be rotated first.
    const Vector3 pos = t->get_localPosition() + offset + rot * constraint;
    t->set_localPosition(pos);
    // Under a centred pivot an odd size would put the edges on half pixels, so 101 becomes 100.
    if (piv.x == 0.5f)
        finalWidth = (finalWidth >> 1) << 1;
    if (piv.y == 0.5f)
        finalHeight = (finalHeight >> 1) << 1;
    w->SetDimensions(finalWidth, finalHeight);
    // An anchored widget's anchors must be given the new rectangle, as they would otherwise lay it
    // out from their old offsets. The corner is the pivot's position less the pivot's share of the
    // size.
    if (w->get_isAnchored())
        w->AnchorsTakeRect(t->get_parent(), pos.x - piv.x * f(finalWidth), pos.y - piv.y * f(finalHeight),
                           f(finalWidth), f(finalHeight));
}

// Takes the camera from the layer of layerOf and gives the point in the local space of space. If
// no camera draws the layer, it logs a warning and returns the screen position unconverted.
Vector2 WexoMath::ScreenToSpaceOf(Vector2 pos, Transform* layerOf, Transform* space)
{
    const int32_t layer = layerOf->get_gameObject()->get_layer();
    LudraEngine::Camera* cam = WexoTools::FindCameraForLayer(layer);
    if (cam == nullptr)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str(std::string(LudraLiterals::kWidgetNoCameraForLayer) + std::to_string(layer)));
        return pos;
    }
    const Vector3 p = space->InverseTransformPoint(cam->ScreenToWorldPoint(Vector3(pos.x, pos.y, 0)));
    return Vector2(p.x, p.y);
}

Vector2 WexoMath::ScreenToPixels(Vector2 pos, Transform* relativeTo)
{
    return ScreenToSpaceOf(pos, relativeTo, relativeTo);
}

// The result is in the parent's space, so it can be used as the local position of relativeTo; a
// transform without a parent falls back to its own space.
Vector2 WexoMath::ScreenToParentPixels(Vector2 pos, Transform* relativeTo)
{
    Transform* parent = relativeTo->get_parent();
    return ScreenToSpaceOf(pos, relativeTo, parent != nullptr ? parent : relativeTo);
}

// Goes through viewport coordinates, which both cameras share: a point in the middle of worldCam's
// view ends in the middle of uiCam's. The result suits relativeTo's local position, which for a
// transform without a parent is the world position.
Vector3 WexoMath::WorldToLocalPoint(Vector3 worldPos, LudraEngine::Camera* worldCam, LudraEngine::Camera* uiCam,
                                    Transform* relativeTo)
{
    const Vector3 p = uiCam->ViewportToWorldPoint(worldCam->WorldToViewportPoint(worldPos));
    Transform* parent = relativeTo != nullptr ? relativeTo->get_parent() : nullptr;
    return parent != nullptr ? parent->InverseTransformPoint(p) : p;
}

void WexoMath::OverlayPosition(Transform* trans, Vector3 worldPos, LudraEngine::Camera* worldCam, LudraEngine::Camera* myCam)
{
    trans->set_localPosition(WorldToLocalPoint(worldPos, worldCam, myCam, trans));
}

// Without a camera for its layer, trans silently stays where it is.
void WexoMath::OverlayPosition(Transform* trans, Vector3 worldPos, LudraEngine::Camera* worldCam)
{
    if (LudraEngine::Camera* myCam = WexoTools::FindCameraForLayer(trans->get_gameObject()->get_layer()); myCam != nullptr)
        OverlayPosition(trans, worldPos, worldCam, myCam);
}

// Each transform's layer picks its own camera, and nothing moves unless both are found.
void WexoMath::OverlayPosition(Transform* trans, Transform* target)
{
    LudraEngine::Camera* myCam = WexoTools::FindCameraForLayer(trans->get_gameObject()->get_layer());
    LudraEngine::Camera* worldCam = WexoTools::FindCameraForLayer(target->get_gameObject()->get_layer());
    if (myCam != nullptr && worldCam != nullptr)
        OverlayPosition(trans, target->get_position(), worldCam, myCam);
}
}  // namespace vask::widgets

// Defined here, where every class its members name is complete.
KELTO_DEFINE(vask::widgets::WexoMath)
