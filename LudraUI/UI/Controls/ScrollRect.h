// A scrollable view: the content rectangle (a child) moves inside this
// component's own rectangle, dragged by a pointer or turned by the wheel,
// free, clamped at the edges or springing back from past them, and gliding
// on after a drag. Movement only ever writes the content's anchored
// position; the content's size is left to its layout.
//
// Boxes are in the view's local space. The content box is widened to at
// least the view's size, placed by the content's pivot, so a content
// smaller than the view rests at the edge its pivot names. The per-frame
// motion runs in LateUpdate on unscaled time; a frame without time moves
// nothing by velocity, and no division by a zero time or view size ever
// reaches the content's position or the velocity.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Bounds.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "LudraUI/EventSystems/EventInterfaces.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Controls/Scrollbar.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"

namespace LudraEngine::UI
{
// Invoked with the normalised position.
class ScrollRectEvent : public LudraEngine::Events::LudraEvent<LudraEngine::Vector2>
{
    KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<LudraEngine::Vector2>)
    KELTO_CLASS_OPTIONS(.Serializable())
};

class ScrollRect : public LudraEngine::EventSystems::UIBehaviour,
                   public LudraEngine::EventSystems::IBeginDragHandler,
                   public LudraEngine::EventSystems::IInitializePotentialDragHandler,
                   public LudraEngine::EventSystems::IDragHandler,
                   public LudraEngine::EventSystems::IEndDragHandler,
                   public LudraEngine::EventSystems::IScrollHandler,
                   public ICanvasElement,
                   public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IBeginDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IInitializePotentialDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IEndDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IScrollHandler>())
                            .Implements(Kelto::ClassOf<ICanvasElement>())
                            .Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>())
                            .Attribute(MenuEntry())
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(RequiredComponents())
                            .Attribute(Kelto::ClassOf<LudraEngine::SelectionBaseAttribute>()))
public:
    using PointerEventData = LudraEngine::EventSystems::PointerEventData;

    enum class MovementType : int32_t
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };

    KELTO_MEMBER(LudraEngine::RectTransform*, m_Content, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_Horizontal, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_Vertical, LUDRA_EVENT_STORED);
    KELTO_MEMBER(MovementType, m_MovementType, LUDRA_EVENT_STORED);
    // Smooth time of the spring-back, in seconds.
    KELTO_MEMBER(float, m_Elasticity, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_Inertia, LUDRA_EVENT_STORED);
    // The share of a glide's speed left after one second.
    KELTO_MEMBER(float, m_DecelerationRate, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_ScrollSensitivity, LUDRA_EVENT_STORED);
    KELTO_MEMBER(Scrollbar*, m_HorizontalScrollbar, LUDRA_EVENT_STORED);
    KELTO_MEMBER(Scrollbar*, m_VerticalScrollbar, LUDRA_EVENT_STORED);
    KELTO_MEMBER(ScrollRectEvent*, m_OnValueChanged, LUDRA_EVENT_STORED);

    KELTO_MEMBER(LudraEngine::Vector2, m_PointerStartLocalCursor, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_ContentStartPosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::RectTransform*, m_ViewRect, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Bounds, m_ContentBounds, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Bounds, m_ViewBounds, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_Velocity, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_Dragging, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Vector2, m_PrevPosition, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Bounds, m_PrevContentBounds, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Bounds, m_PrevViewBounds, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_HasRebuiltLayout, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Made once; every bounds computation reuses it (nothing is allocated
    // per frame at rest).

    void Ctor();

    KELTO_PROPERTY_DECL(LudraEngine::RectTransform*, content, { return m_Content; }, { m_Content = value; })
    KELTO_PROPERTY_DECL(bool, horizontal, { return m_Horizontal; }, { m_Horizontal = value; })
    KELTO_PROPERTY_DECL(bool, vertical, { return m_Vertical; }, { m_Vertical = value; })
    KELTO_PROPERTY_DECL(MovementType, movementType, { return m_MovementType; }, { m_MovementType = value; })
    KELTO_PROPERTY_DECL(float, elasticity, { return m_Elasticity; }, ;)
    KELTO_PROPERTY_DECL(bool, inertia, { return m_Inertia; }, { m_Inertia = value; })
    KELTO_PROPERTY_DECL(float, decelerationRate, { return m_DecelerationRate; }, ;)
    KELTO_PROPERTY_DECL(float, scrollSensitivity, { return m_ScrollSensitivity; }, ;)
    // Moving the listener from the old bar to the new one while enabled.
    KELTO_PROPERTY_DECL(Scrollbar*, horizontalScrollbar, { return m_HorizontalScrollbar; }, ;)
    KELTO_PROPERTY_DECL(Scrollbar*, verticalScrollbar, { return m_VerticalScrollbar; }, ;)
    KELTO_PROPERTY_DECL(ScrollRectEvent*, onValueChanged, { return m_OnValueChanged; }, { m_OnValueChanged = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, velocity, { return m_Velocity; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::RectTransform*, viewRect, ;)
    // 0 puts the content's low (left or bottom) edge at the view's; values
    // outside 0..1 occur while the content is past an edge.
    KELTO_PROPERTY_DECL(LudraEngine::Vector2, normalizedPosition, ;, ;)
    KELTO_PROPERTY_DECL(float, horizontalNormalizedPosition, { return NormalizedPosition(0); },
                        { SetNormalizedPosition(value, 0); })
    KELTO_PROPERTY_DECL(float, verticalNormalizedPosition, { return NormalizedPosition(1); },
                        { SetNormalizedPosition(value, 1); })

    KELTO_METHOD_DECL(bool, IsActive, ()) override;
    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;


    // The scroll bars' listeners.
    KELTO_METHOD_DECL(void, SetHorizontalNormalizedPosition, (float value)) { SetNormalizedPosition(value, 0); }
    KELTO_METHOD_DECL(void, SetVerticalNormalizedPosition, (float value)) { SetNormalizedPosition(value, 1); }

    // Only the post-layout stage does anything: the bars sized and placed
    // without the change event.
    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate executing)) override;
    KELTO_METHOD_DECL(virtual void, StopMovement, ()) { m_Velocity = LudraEngine::Vector2{0.0f, 0.0f}; }
    KELTO_METHOD_DECL(virtual void, OnScroll, (PointerEventData * data)) override;
    // Any button's press stops a glide.
    KELTO_METHOD_DECL(virtual void, OnInitializePotentialDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnBeginDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnEndDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, SetContentAnchoredPosition, (LudraEngine::Vector2 position));
    KELTO_METHOD_DECL(virtual void, LateUpdate, ());
    KELTO_METHOD_DECL(virtual bool, IsDestroyed, ()) override { return UIBehaviour::IsDestroyed(); }
    KELTO_METHOD_DECL(virtual LudraEngine::Transform*, get_transform, ()) override { return Component::get_transform(); }

    // Stored values from files are bounded: movement outside its table is
    // Elastic (one warning), the spring's smooth time positive, the
    // deceleration within 0..1, the wheel's multiplier finite. The setters
    // hold the same bounds, and a velocity that is not finite is none.
    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    // How far the content lags behind a pointer `overStretching` past an
    // edge: grows with it and never reaches the view size. 0 for a view
    // without size.
    static float RubberDelta(float overStretching, float viewSize);

private:
    KELTO_METHOD_DECL(void, SetNormalizedPosition, (float value, int32_t axis));
    KELTO_METHOD_DECL(void, UpdateBounds, ());
    KELTO_METHOD_DECL(LudraEngine::Bounds, GetBounds, ());
    // The correction that brings the content, moved by delta, back inside.
    KELTO_METHOD_DECL(LudraEngine::Vector2, CalculateOffset, (LudraEngine::Vector2 delta));
    // Each bar's size is the visible share of the content, less an
    // overstretch; its value the normalised position.
    KELTO_METHOD_DECL(void, UpdateScrollbars, (LudraEngine::Vector2 offset));
    KELTO_METHOD_DECL(void, UpdatePrevData, ());
    KELTO_METHOD_DECL(void, EnsureLayoutHasRebuilt, ());

    float NormalizedPosition(int32_t axis);
    // The same from the boxes as they stand (callers that just updated them).
    float NormalizedFromBounds(int32_t axis);
    // Notes where a drag starts, when the pointer's ray hits the view's
    // plane; false (and no drag) when it misses.
    bool StartDragAt(PointerEventData* eventData);
    // One axis of LateUpdate's glide or spring-back.
    void UpdateScrollbar(Scrollbar* bar, int32_t axis, LudraEngine::Vector2 offset);
    void Listen(Scrollbar* bar, int32_t axis, bool on);
    void MoveAlong(int32_t axis, LudraEngine::Vector2& position, LudraEngine::Vector2 offset, float deltaTime);
    bool ContentMissing();
    static System::Object* MenuEntry();
    static LudraEngine::RequireComponent* RequiredComponents();
};
KELTO_ENUM(ScrollRect::MovementType)
}  // namespace LudraEngine::UI
