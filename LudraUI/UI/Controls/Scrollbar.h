// A handle sliding in its parent, the container, along one axis: the value
// (0..1) is where the handle is, the size (0..1) its share of the
// container's length, and an optional number of steps quantises the value.
// The handle is dragged, pages toward a pointer held on the track (one
// size a frame), or steps with move events. The scroll bar drives the
// handle's anchors while it is enabled; without a container it keeps a
// value but shows and drags nothing.
#pragma once

#include <cstdint>

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/YieldInstructions.h"
#include "LudraUI/EventSystems/EventInterfaces.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"

namespace LudraEngine::UI
{
// Invoked with the (quantised) value.
class ScrollEvent : public LudraEngine::Events::LudraEvent<float>
{
    KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<float>)
    KELTO_CLASS_OPTIONS(.Serializable())
};

class Scrollbar : public Selectable,
                  public LudraEngine::EventSystems::IBeginDragHandler,
                  public LudraEngine::EventSystems::IInitializePotentialDragHandler,
                  public LudraEngine::EventSystems::IDragHandler,
                  public ICanvasElement
{
    KELTO_SCRIPT_CLASS(Selectable)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IBeginDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IInitializePotentialDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IDragHandler>())
                            .Implements(Kelto::ClassOf<ICanvasElement>())
                            .Attribute(MenuEntry())
                            .Attribute(RequiredComponents()))
public:
    using PointerEventData = LudraEngine::EventSystems::PointerEventData;
    using AxisEventData = LudraEngine::EventSystems::AxisEventData;

    enum class Direction : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    KELTO_MEMBER(LudraEngine::RectTransform*, m_HandleRect, LUDRA_EVENT_STORED);
    KELTO_MEMBER(Direction, m_Direction, LUDRA_EVENT_STORED);
    // Stored as set, not quantised; `value` reads it on the steps.
    KELTO_MEMBER(float, m_Value, LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::RangeAttribute>(0.0f, 1.0f)));
    KELTO_MEMBER(float, m_Size, LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::RangeAttribute>(0.0f, 1.0f)));
    // 0 or 1: continuous; n >= 2: n positions.
    KELTO_MEMBER(int32_t, m_NumberOfSteps, LUDRA_EVENT_STORED.Attribute(Kelto::New<LudraEngine::RangeAttribute>(0.0f, 11.0f)));
    KELTO_MEMBER(ScrollEvent*, m_OnValueChanged, LUDRA_EVENT_STORED);

    KELTO_MEMBER(LudraEngine::RectTransform*, m_ContainerRect, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Where the handle was grabbed, from its centre.
    KELTO_MEMBER(LudraEngine::Vector2, m_Offset, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::DrivenRectTransformTracker, m_Tracker,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Coroutine*, m_PointerDownRepeat, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, isPointerDownAndNotDragging, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Which press's paging loop may go on; an older loop ends at its next pass.
    KELTO_MEMBER(int32_t, m_ClickRepeatRun, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(LudraEngine::RectTransform*, handleRect, { return m_HandleRect; }, ;)
    KELTO_PROPERTY_DECL(Direction, direction, { return m_Direction; }, ;)
    KELTO_PROPERTY_DECL(float, value, ;, { Set(value, true); })
    KELTO_PROPERTY_DECL(float, size, { return m_Size; }, ;)
    KELTO_PROPERTY_DECL(int32_t, numberOfSteps, { return m_NumberOfSteps; }, ;)
    KELTO_PROPERTY_DECL(ScrollEvent*, onValueChanged, { return m_OnValueChanged; }, { m_OnValueChanged = value; })

    KELTO_OVERLOAD_DECL(void, Set, (float input)) { Set(input, true); }
    // The stored value is compared with the new quantised one: a change
    // within one step is reported when the old value was off the steps.
    KELTO_OVERLOAD_DECL(void, Set, (float input, bool sendCallback));
    KELTO_METHOD_DECL(void, SetDirection, (Direction direction, bool includeRectLayouts));

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnRectTransformDimensionsChange, ()) override { UpdateVisuals(); }
    KELTO_METHOD_DECL(void, OnPointerDown, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(void, OnPointerUp, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(void, OnMove, (AxisEventData * eventData)) override;
    // Along the bar's own axis, automatic navigation finds nothing, so the
    // move changes the value.
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnLeft, ()) override;
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnRight, ()) override;
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnUp, ()) override;
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnDown, ()) override;

    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate /*executing*/)) override {}
    KELTO_METHOD_DECL(virtual void, OnBeginDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnDrag, (PointerEventData * eventData)) override;
    // The drag threshold is off: any move of a press drags.
    KELTO_METHOD_DECL(virtual void, OnInitializePotentialDrag, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual bool, IsDestroyed, ()) override { return UIBehaviour::IsDestroyed(); }
    KELTO_METHOD_DECL(virtual LudraEngine::Transform*, get_transform, ()) override { return Component::get_transform(); }

    // Stored values are bounded after load: value and size within 0..1
    // (non-finite: 1 and 0.2), steps at least 0, a direction outside its
    // table LeftToRight (one warning).
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

    Axis axis() const;
    bool reverseValue() const;

private:
    KELTO_PROPERTY_GET_DECL(float, stepSize, ;)
    KELTO_METHOD_DECL(void, UpdateCachedReferences, ());
    KELTO_METHOD_DECL(void, UpdateVisuals, ());
    KELTO_METHOD_DECL(void, UpdateDrag, (PointerEventData * eventData));
    KELTO_METHOD_DECL(Kelto::Enumerator, ClickRepeat, (PointerEventData * eventData, int32_t run));

    bool ContainerMissing();
    // Ends the paging loop of a held press, if one runs.
    void StopClickRepeat();
    static System::Object* MenuEntry();
    static LudraEngine::RequireComponent* RequiredComponents();
};
KELTO_ENUM(Scrollbar::Direction)
KELTO_ENUM(Scrollbar::Axis)
}  // namespace LudraEngine::UI
