#include "LudraUI/UI/Controls/ScrollRect.h"

#include <cmath>
#include <limits>

#include "LudraEngine/Canvas.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Rect.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraEngine/Time.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"

namespace LudraEngine::UI
{
namespace
{
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::EventSystems::IsLeftButton;

constexpr Vector2 kZero{0.0f, 0.0f};
constexpr float kDefaultElasticity = 0.1f;
constexpr float kDefaultDecelerationRate = 0.135f;
// SmoothDamp's own floor for the smooth time.
constexpr float kLeastSmoothTime = 0.0001f;
// A local-position change this small is no move (it keeps a glide going).
constexpr float kNormalizedMoveTolerance = 0.01f;
constexpr int32_t kMovementTypeCount = 3;
constexpr const char* kOwner = "ScrollRect";

// The fields' bounds, the same from a file and from code: NaN would pass
// SmoothDamp's floor, and an infinite multiplier or speed makes an
// infinite position.
float SmoothTime(float value)
{
    if (!std::isfinite(value))
        return kDefaultElasticity;
    return value > 0.0f ? value : kLeastSmoothTime;
}
float DecelerationRate(float value)
{
    return BoundedOrDefault(value, 0.0f, 1.0f, kDefaultDecelerationRate);
}
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

float Axis(Vector2 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
float Axis(Vector3 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
void SetAxis(Vector2& v, int32_t axis, float value)
{
    (axis == 0 ? v.x : v.y) = value;
}

// The box arithmetic runs on the components: once a frame at rest for every
// scroll rect, it stays plain float work.
float BoxSize(const LudraEngine::Bounds& box, int32_t axis)
{
    return Axis(box.get_extents(), axis) * 2.0f;
}
float BoxMin(const LudraEngine::Bounds& box, int32_t axis)
{
    return Axis(box.get_center(), axis) - Axis(box.get_extents(), axis);
}
float BoxMax(const LudraEngine::Bounds& box, int32_t axis)
{
    return Axis(box.get_center(), axis) + Axis(box.get_extents(), axis);
}
LudraEngine::Bounds BoxOf(Vector3 center, Vector3 extents)
{
    LudraEngine::Bounds box;
    box.set_center(center);
    box.set_extents(extents);
    return box;
}
// The engine's vector equality: a squared distance below its tolerance.
bool Same(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Vector3::kEqualityTolerance;
}
bool Same(Vector2 a, Vector2 b)
{
    return Same(Vector3{a.x, a.y, 0.0f}, Vector3{b.x, b.y, 0.0f});
}
// Inline: each runs for every scroll rect every frame, and a call costs
// more than the few operations inside.
inline bool SameBox(const LudraEngine::Bounds& a, const LudraEngine::Bounds& b)
{
    return Same(a.get_center(), b.get_center()) && Same(a.get_extents(), b.get_extents());
}
// A point through the matrix's 3 x 4 part.
inline Vector3 Apply(const LudraEngine::Matrix4x4& m, Vector3 p)
{
    return {m.m00 * p.x + m.m01 * p.y + m.m02 * p.z + m.m03, m.m10 * p.x + m.m11 * p.y + m.m12 * p.z + m.m13,
            m.m20 * p.x + m.m21 * p.y + m.m22 * p.z + m.m23};
}

// The content's box in the view's space: its local rectangle's corners (as
// GetLocalCorners gives them) through its matrix to the world and into the
// view's space.
LudraEngine::Bounds ContentBoxIn(LudraEngine::RectTransform& view, LudraEngine::RectTransform& content)
{
    const LudraEngine::Matrix4x4 toView = view.get_worldToLocalMatrix();
    const LudraEngine::Matrix4x4 toWorld = content.get_localToWorldMatrix();
    const LudraEngine::Rect r = content.get_rect();
    const float x = r.get_x(), y = r.get_y(), w = r.get_width(), h = r.get_height();
    const Vector3 corners[4] = {Vector3{x, y, 0.0f}, Vector3{x, y + h, 0.0f}, Vector3{x + w, y + h, 0.0f},
                                Vector3{x + w, y, 0.0f}};
    constexpr float kLargest = std::numeric_limits<float>::max();
    Vector3 low{kLargest, kLargest, kLargest};
    Vector3 high{-kLargest, -kLargest, -kLargest};
    // Compares rather than fmin and fmax (calls into the maths library on
    // this build): the bounds are never NaN, so a NaN corner keeps them as
    // fmin and fmax would.
    auto lower = [](float p, float bound) { return p < bound ? p : bound; };
    auto higher = [](float p, float bound) { return p > bound ? p : bound; };
    for (const Vector3& corner : corners)
    {
        const Vector3 p = Apply(toView, Apply(toWorld, corner));
        low = Vector3{lower(p.x, low.x), lower(p.y, low.y), lower(p.z, low.z)};
        high = Vector3{higher(p.x, high.x), higher(p.y, high.y), higher(p.z, high.z)};
    }
    return BoxOf(Vector3{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f},
                 Vector3{(high.x - low.x) * 0.5f, (high.y - low.y) * 0.5f, (high.z - low.z) * 0.5f});
}
}  // namespace

System::Object* ScrollRect::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Scroll Rect"), 33);
}

LudraEngine::RequireComponent* ScrollRect::RequiredComponents()
{
    return RequireRectTransform();
}

void ScrollRect::Ctor()
{
    UIBehaviour::Ctor();
    m_Horizontal = true;
    m_Vertical = true;
    m_MovementType = MovementType::Elastic;
    m_Elasticity = kDefaultElasticity;
    m_Inertia = true;
    m_DecelerationRate = kDefaultDecelerationRate;
    m_ScrollSensitivity = 1.0f;
    m_OnValueChanged = Kelto::New<ScrollRectEvent>();
}

void ScrollRect::OnAfterDeserialize()
{
    m_MovementType =
        StoredEnumOrDefault(m_MovementType, kMovementTypeCount, MovementType::Elastic, kOwner, "m_MovementType");
    m_Elasticity = SmoothTime(StoredFiniteOr(m_Elasticity, kDefaultElasticity, kOwner, "m_Elasticity"));
    m_DecelerationRate = DecelerationRate(m_DecelerationRate);
    m_ScrollSensitivity = StoredFiniteOr(m_ScrollSensitivity, 1.0f, kOwner, "m_ScrollSensitivity");
    if (m_OnValueChanged.Get() == nullptr)
        m_OnValueChanged = Kelto::New<ScrollRectEvent>();
}

void ScrollRect::set_elasticity(float value)
{
    m_Elasticity = SmoothTime(value);
}

void ScrollRect::set_decelerationRate(float value)
{
    m_DecelerationRate = DecelerationRate(value);
}

void ScrollRect::set_scrollSensitivity(float value)
{
    m_ScrollSensitivity = FiniteOr(value, 1.0f);
}

void ScrollRect::set_velocity(Vector2 value)
{
    m_Velocity = Vector2{FiniteOr(value.x, 0.0f), FiniteOr(value.y, 0.0f)};
}

LudraEngine::RectTransform* ScrollRect::get_viewRect()
{
    return CachedRectTransform(m_ViewRect, this);
}

bool ScrollRect::ContentMissing()
{
    return IsGone(m_Content);
}

bool ScrollRect::IsActive()
{
    return UIBehaviour::IsActive() && !ContentMissing();
}

// A disabled scroll rect does not follow its bars; enabling it starts
// listening (listening here too would hear each change twice).
void ScrollRect::set_horizontalScrollbar(Scrollbar* value)
{
    const bool listening = get_isActiveAndEnabled();
    if (listening)
        Listen(m_HorizontalScrollbar, 0, false);
    m_HorizontalScrollbar = value;
    if (listening)
        Listen(m_HorizontalScrollbar, 0, true);
}

void ScrollRect::set_verticalScrollbar(Scrollbar* value)
{
    const bool listening = get_isActiveAndEnabled();
    if (listening)
        Listen(m_VerticalScrollbar, 1, false);
    m_VerticalScrollbar = value;
    if (listening)
        Listen(m_VerticalScrollbar, 1, true);
}

void ScrollRect::Listen(Scrollbar* bar, int32_t axis, bool on)
{
    if (IsGone(bar))
        return;
    using Listener = LudraEngine::Events::LudraAction<float>;
    Listener* listener = axis == 0 ? Listener::Bind<&ScrollRect::SetHorizontalNormalizedPosition>(this)
                                   : Listener::Bind<&ScrollRect::SetVerticalNormalizedPosition>(this);
    ScrollEvent* changed = Kelto::NotNull(bar->get_onValueChanged());
    if (on)
        changed->AddListener(listener);
    else
        changed->RemoveListener(listener);
}

void ScrollRect::OnEnable()
{
    Listen(m_HorizontalScrollbar, 0, true);
    Listen(m_VerticalScrollbar, 1, true);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ScrollRect::OnDisable()
{
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    Listen(m_HorizontalScrollbar, 0, false);
    Listen(m_VerticalScrollbar, 1, false);
    m_HasRebuiltLayout = false;
}

void ScrollRect::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::PostLayout)
        return;
    UpdateBounds();
    UpdateScrollbars(kZero);
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

void ScrollRect::EnsureLayoutHasRebuilt()
{
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout())
        LudraEngine::Canvas::ForceUpdateCanvases();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData* /*eventData*/)
{
    m_Velocity = kZero;
}

void ScrollRect::OnBeginDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    UpdateBounds();
    // A ray that misses the view's plane has no start: the drag starts at
    // the first move whose ray hits, which then moves nothing.
    m_Dragging = false;
    StartDragAt(eventData);
}

bool ScrollRect::StartDragAt(PointerEventData* eventData)
{
    Vector2 cursor = kZero;
    if (!LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            get_viewRect(), eventData->get_position(), eventData->get_pressEventCamera(), cursor))
        return false;
    m_PointerStartLocalCursor = cursor;
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
    return true;
}

void ScrollRect::OnEndDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData))
        return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    if (!m_Dragging)
    {
        StartDragAt(eventData);
        return;
    }
    Vector2 cursor = kZero;
    if (!LudraEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            get_viewRect(), eventData->get_position(), eventData->get_pressEventCamera(), cursor))
        return;
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (cursor - m_PointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
    position = position + offset;
    if (m_MovementType == MovementType::Elastic)
    {
        // Past an edge the content lags behind the pointer on the rubber curve.
        for (int32_t axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0.0f)
                SetAxis(position, axis,
                        Axis(position, axis) - RubberDelta(Axis(offset, axis), BoxSize(m_ViewBounds, axis)));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData* data)
{
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = Kelto::NotNull(data)->get_scrollDelta();
    delta.y = -delta.y;
    if (m_Vertical && !m_Horizontal)
    {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = m_Content->get_anchoredPosition() + delta * m_ScrollSensitivity;
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - m_Content->get_anchoredPosition());
    // A move brings the boxes up to date itself; no move leaves them as
    // they were read above.
    SetContentAnchoredPosition(position);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    LudraEngine::RectTransform* content = Kelto::NotNull(m_Content.Get());
    const Vector2 current = content->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    if (!Same(position, current))
    {
        content->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate()
{
    if (ContentMissing())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 offset = CalculateOffset(kZero);
    // Only a glide or a drag's velocity reads the frame's time: a scroll
    // rect at rest needs none. A frame without time (the first one, a
    // paused host) has no velocity to move by or to measure: dividing by it
    // would put infinities into the velocity and the position.
    float deltaTime = 0.0f;
    bool timeRead = false;
    const auto timePassed = [&] {
        if (!timeRead)
        {
            deltaTime = LudraEngine::Time::get_unscaledDeltaTime();
            timeRead = true;
        }
        return deltaTime > 0.0f;
    };
    if (!m_Dragging && (!Same(offset, kZero) || !Same(m_Velocity, kZero)) && timePassed())
    {
        Vector2 position = m_Content->get_anchoredPosition();
        for (int32_t axis = 0; axis < 2; ++axis)
            MoveAlong(axis, position, offset, deltaTime);
        if (!Same(m_Velocity, kZero))
        {
            if (m_MovementType == MovementType::Clamped)
            {
                offset = CalculateOffset(position - m_Content->get_anchoredPosition());
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
    }
    if (m_Dragging && m_Inertia && timePassed())
    {
        // An exponential average of the drag's per-frame displacement.
        const Vector2 newVelocity = (m_Content->get_anchoredPosition() - m_PrevPosition) / deltaTime;
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, deltaTime * 10.0f);
    }
    if (!SameBox(m_ViewBounds, m_PrevViewBounds) || !SameBox(m_ContentBounds, m_PrevContentBounds) ||
        !Same(m_Content->get_anchoredPosition(), m_PrevPosition))
    {
        UpdateScrollbars(offset);
        // The boxes are current here: no second bounds pass for the report.
        Kelto::NotNull(m_OnValueChanged.Get())->Invoke(Vector2{NormalizedFromBounds(0), NormalizedFromBounds(1)});
        UpdatePrevData();
    }
}

void ScrollRect::MoveAlong(int32_t axis, Vector2& position, Vector2 offset, float deltaTime)
{
    float speed = Axis(Vector2(m_Velocity), axis);
    const float at = Axis(position, axis);
    if (m_MovementType == MovementType::Elastic && Axis(offset, axis) != 0.0f)
    {
        SetAxis(position, axis,
                LudraEngine::Mathf::SmoothDamp(at, at + Axis(offset, axis), speed, m_Elasticity,
                                               std::numeric_limits<float>::infinity(), deltaTime));
    }
    else if (m_Inertia)
    {
        speed *= LudraEngine::Mathf::Pow(m_DecelerationRate, deltaTime);
        if (std::fabs(speed) < 1.0f)
            speed = 0.0f;
        SetAxis(position, axis, at + speed * deltaTime);
    }
    else
    {
        speed = 0.0f;
    }
    Vector2 velocity = m_Velocity;
    SetAxis(velocity, axis, speed);
    m_Velocity = velocity;
}

LudraEngine::Vector2 ScrollRect::get_normalizedPosition()
{
    return Vector2{NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::set_normalizedPosition(Vector2 value)
{
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollRect::NormalizedPosition(int32_t axis)
{
    UpdateBounds();
    return NormalizedFromBounds(axis);
}

float ScrollRect::NormalizedFromBounds(int32_t axis)
{
    const float contentSize = BoxSize(m_ContentBounds, axis);
    const float viewSize = BoxSize(m_ViewBounds, axis);
    const float viewMin = BoxMin(m_ViewBounds, axis);
    const float contentMin = BoxMin(m_ContentBounds, axis);
    if (contentSize <= viewSize)
        return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int32_t axis)
{
    // A bar's listener may run after the content was destroyed.
    if (ContentMissing())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = BoxSize(m_ContentBounds, axis) - BoxSize(m_ViewBounds, axis);
    const float contentMin = BoxMin(m_ViewBounds, axis) - value * hidden;
    Vector3 local = m_Content->get_localPosition();
    const float current = Axis(local, axis);
    const float newLocal = current + contentMin - BoxMin(m_ContentBounds, axis);
    // NaN, infinity, or infinity times a content no larger than the view
    // would compare as no move below, so it is refused first.
    if (!std::isfinite(newLocal) || std::fabs(current - newLocal) <= kNormalizedMoveTolerance)
        return;
    (axis == 0 ? local.x : local.y) = newLocal;
    m_Content->set_localPosition(local);
    Vector2 velocity = m_Velocity;
    SetAxis(velocity, axis, 0.0f);
    m_Velocity = velocity;
    UpdateBounds();
}

float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    if (!(viewSize > 0.0f))
        return 0.0f;
    const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

void ScrollRect::UpdateBounds()
{
    LudraEngine::RectTransform* viewRect = Kelto::NotNull(get_viewRect());
    const LudraEngine::Rect view = viewRect->get_rect();
    const Vector3 viewExtents{view.get_width() * 0.5f, view.get_height() * 0.5f, 0.0f};
    m_ViewBounds = BoxOf(Vector3{view.get_x() + viewExtents.x, view.get_y() + viewExtents.y, 0.0f}, viewExtents);
    if (ContentMissing())
    {
        m_ContentBounds = LudraEngine::Bounds();
        return;
    }
    // A content smaller than the view counts as the view's size, placed by
    // its pivot.
    const LudraEngine::Bounds content = ContentBoxIn(*viewRect, *m_Content);
    Vector3 center = content.get_center();
    Vector3 extents = content.get_extents();
    const float excessX = (viewExtents.x - extents.x) * 2.0f;
    const float excessY = (viewExtents.y - extents.y) * 2.0f;
    // The pivot only places a content smaller than the view.
    if (excessX > 0.0f || excessY > 0.0f)
    {
        const Vector2 pivot = m_Content->get_pivot();
        if (excessX > 0.0f)
        {
            center.x -= excessX * (pivot.x - 0.5f);
            extents.x = viewExtents.x;
        }
        if (excessY > 0.0f)
        {
            center.y -= excessY * (pivot.y - 0.5f);
            extents.y = viewExtents.y;
        }
    }
    m_ContentBounds = BoxOf(center, extents);
}

LudraEngine::Bounds ScrollRect::GetBounds()
{
    if (ContentMissing())
        return LudraEngine::Bounds();
    return ContentBoxIn(*Kelto::NotNull(get_viewRect()), *m_Content);
}

LudraEngine::Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset = kZero;
    if (m_MovementType == MovementType::Unrestricted)
        return offset;
    const float viewMinX = BoxMin(m_ViewBounds, 0), viewMaxX = BoxMax(m_ViewBounds, 0);
    const float viewMinY = BoxMin(m_ViewBounds, 1), viewMaxY = BoxMax(m_ViewBounds, 1);
    if (m_Horizontal)
    {
        const float min = BoxMin(m_ContentBounds, 0) + delta.x;
        const float max = BoxMax(m_ContentBounds, 0) + delta.x;
        if (min > viewMinX)
            offset.x = viewMinX - min;
        else if (max < viewMaxX)
            offset.x = viewMaxX - max;
    }
    if (m_Vertical)
    {
        const float min = BoxMin(m_ContentBounds, 1) + delta.y;
        const float max = BoxMax(m_ContentBounds, 1) + delta.y;
        if (max < viewMaxY)
            offset.y = viewMaxY - max;
        else if (min > viewMinY)
            offset.y = viewMinY - min;
    }
    return offset;
}

void ScrollRect::UpdateScrollbars(Vector2 offset)
{
    UpdateScrollbar(m_HorizontalScrollbar, 0, offset);
    UpdateScrollbar(m_VerticalScrollbar, 1, offset);
}

void ScrollRect::UpdateScrollbar(Scrollbar* bar, int32_t axis, Vector2 offset)
{
    if (IsGone(bar))
        return;
    const float contentSize = Axis(m_ContentBounds.get_size(), axis);
    const float viewSize = Axis(m_ViewBounds.get_size(), axis);
    bar->set_size(contentSize > 0.0f
                      ? LudraEngine::Mathf::Clamp01((viewSize - std::fabs(Axis(offset, axis))) / contentSize)
                      : 1.0f);
    // The bar calls this scroll rect back, which moves nothing unless the
    // bar's value is more than a hundredth of a unit away.
    bar->Set(NormalizedFromBounds(axis), true);
}

void ScrollRect::UpdatePrevData()
{
    m_PrevPosition = ContentMissing() ? kZero : m_Content->get_anchoredPosition();
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

KELTO_DEFINE_ENUM(ScrollRect::MovementType, kKeltoAssembly, "LudraEngine.UI", "ScrollRect/MovementType")
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::ScrollRectEvent)
KELTO_DEFINE(LudraEngine::UI::ScrollRect)
