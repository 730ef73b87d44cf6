// A control that holds a number between a minimum and a maximum and shows it
// along one axis: a fill rectangle stretched from the low end to the value
// (or a filled image's fill amount) and a handle rectangle placed at it.
// Presses and drags set the value under the pointer, move events step it by
// a tenth of the range (or by one for whole numbers) while the slider is
// selected, and every change of the value reaches onValueChanged.
//
// While enabled the slider drives the anchors of its fill and handle
// rectangles; they are a pure function of value, range, direction and the
// rectangles' parents, recomputed after every change.
#pragma once

#include <cstdint>

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Vector2.h"
#include "LudraUI/EventSystems/EventInterfaces.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"

namespace LudraEngine::UI
{
class Image;

class Slider : public Selectable,
               public LudraEngine::EventSystems::IInitializePotentialDragHandler,
               public LudraEngine::EventSystems::IDragHandler,
               public ICanvasElement
{
    KELTO_SCRIPT_CLASS(Selectable)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IInitializePotentialDragHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IDragHandler>())
                            .Implements(Kelto::ClassOf<ICanvasElement>())
                            .Attribute(MenuEntry())
                            .Attribute(RequiredComponents()))
public:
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
    class SliderEvent : public LudraEngine::Events::LudraEvent<float>
    {
        KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<float>)
        KELTO_CLASS_OPTIONS(.Serializable())
    };

    KELTO_MEMBER(LudraEngine::RectTransform*, m_FillRect, LUDRA_EVENT_STORED);
    KELTO_MEMBER(LudraEngine::RectTransform*, m_HandleRect, LUDRA_EVENT_STORED);
    KELTO_MEMBER(Direction, m_Direction, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_MinValue, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_MaxValue, LUDRA_EVENT_STORED);
    KELTO_MEMBER(bool, m_WholeNumbers, LUDRA_EVENT_STORED);
    KELTO_MEMBER(float, m_Value, LUDRA_EVENT_STORED);
    KELTO_MEMBER(SliderEvent*, m_OnValueChanged, LUDRA_EVENT_STORED);

    // Cached from the two rectangles by UpdateCachedReferences. A missing
    // container (a rectangle without a parent) switches that part's
    // visuals off; the value still changes.
    KELTO_MEMBER(Image*, m_FillImage, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Transform*, m_FillTransform, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::RectTransform*, m_FillContainerRect,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::Transform*, m_HandleTransform, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::RectTransform*, m_HandleContainerRect,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Where inside the handle the pointer grabbed it (the handle's local
    // space), so that a drag keeps that point under the pointer.
    KELTO_MEMBER(LudraEngine::Vector2, m_Offset, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(LudraEngine::DrivenRectTransformTracker, m_Tracker,
                 .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(LudraEngine::RectTransform*, fillRect, { return m_FillRect; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::RectTransform*, handleRect, { return m_HandleRect; }, ;)
    KELTO_PROPERTY_DECL(Direction, direction, { return m_Direction; }, ;)
    KELTO_PROPERTY_DECL(float, minValue, { return m_MinValue; }, ;)
    KELTO_PROPERTY_DECL(float, maxValue, { return m_MaxValue; }, ;)
    KELTO_PROPERTY_DECL(bool, wholeNumbers, { return m_WholeNumbers; }, ;)
    // Rounded (halves away from zero) while wholeNumbers is on.
    KELTO_PROPERTY_DECL(float, value, ;, { Set(value, true); })
    // 0 for an empty range; otherwise where the value lies in it, 0 to 1.
    KELTO_PROPERTY_DECL(float, normalizedValue, ;, ;)
    KELTO_PROPERTY_DECL(SliderEvent*, onValueChanged, { return m_OnValueChanged; }, { m_OnValueChanged = value; })

    KELTO_OVERLOAD_DECL(void, Set, (float input)) { Set(input, true); }
    // Clamped to the range (and rounded); an unchanged value does nothing.
    KELTO_OVERLOAD_DECL(void, Set, (float input, bool sendCallback));
    // With includeRectLayouts, the rectangles below the slider are flipped
    // too, so that the fill still grows from the (new) low end.
    KELTO_METHOD_DECL(void, SetDirection, (Direction newDirection, bool includeRectLayouts));

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnRectTransformDimensionsChange, ()) override { UpdateVisuals(); }

    KELTO_METHOD_DECL(void, OnPointerDown, (LudraEngine::EventSystems::PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(void, OnMove, (LudraEngine::EventSystems::AxisEventData * eventData)) override;
    // Along the slider's own axis an automatic search finds nothing, so
    // that the move changes the value instead.
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnLeft, ()) override;
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnRight, ()) override;
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnUp, ()) override;
    KELTO_METHOD_DECL(Selectable*, FindSelectableOnDown, ()) override;

    KELTO_METHOD_DECL(virtual void, OnInitializePotentialDrag, (LudraEngine::EventSystems::PointerEventData * eventData))
    override;
    KELTO_METHOD_DECL(virtual void, OnDrag, (LudraEngine::EventSystems::PointerEventData * eventData)) override;

    // The slider has no rebuild work of its own.
    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate)) override {}
    KELTO_METHOD_DECL(virtual LudraEngine::Transform*, get_transform, ()) override
    {
        return Component::get_transform();
    }
    KELTO_METHOD_DECL(virtual bool, IsDestroyed, ()) override { return UIBehaviour::IsDestroyed(); }

    // A stored direction outside its table is LeftToRight, a stored bound
    // or value that is not finite its default (one warning each).
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

private:
    Axis GetAxis() const;
    bool ReverseValue() const;
    float StepSize() const { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    // The value set again through Set, then the visuals: a changed range
    // or rounding may move it.
    void Reclamp();
    void UpdateCachedReferences();
    void UpdateVisuals();
    // The value under the pointer, in the container the handle (else the
    // fill) moves in.
    void UpdateDrag(LudraEngine::EventSystems::PointerEventData* eventData, LudraEngine::Camera* cam);
    static LudraEngine::RequireComponent* RequiredComponents();
    static System::Object* MenuEntry();
};
KELTO_ENUM(Slider::Direction)
KELTO_ENUM(Slider::Axis)
}  // namespace LudraEngine::UI
