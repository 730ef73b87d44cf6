// The base of every interactive canvas control. It keeps the process-wide
// list of enabled controls (the search space of key and pad navigation),
// reduces pointer and selection facts to one of four looks, shows the look
// by tint, sprite or animator trigger, and answers move events with the
// neighbour in that direction.
#pragma once

#include <cstdint>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Attributes.h"
#include "LudraEngine/CanvasGroup.h"
#include "LudraEngine/Color.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraEngine/ISerializationCallbackReceiver.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Sprite.h"
#include "LudraEngine/Vector3.h"
#include "LudraUI/EventSystems/EventData.h"
#include "LudraUI/EventSystems/EventInterfaces.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine::UI
{
class Graphic;
class Image;
class Selectable;

// The looks' colours and how the tint reaches them. Stored fields keep
// the names earlier data used.
struct ColorBlock
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Color, m_NormalColor, LUDRA_EVENT_STORED_AS("normalColor"));
    KELTO_MEMBER(LudraEngine::Color, m_HighlightedColor,
                 LUDRA_EVENT_STORED_AS("highlightedColor").Attribute(LudraEngine::Events::FormerName("m_SelectedColor")));
    KELTO_MEMBER(LudraEngine::Color, m_PressedColor, LUDRA_EVENT_STORED_AS("pressedColor"));
    KELTO_MEMBER(LudraEngine::Color, m_DisabledColor, LUDRA_EVENT_STORED_AS("disabledColor"));
    KELTO_MEMBER(float, m_ColorMultiplier, LUDRA_EVENT_STORED.Attribute(Range(1, 5)));
    // Seconds.
    KELTO_MEMBER(float, m_FadeDuration, LUDRA_EVENT_STORED_AS("fadeDuration"));

    KELTO_PROPERTY_DECL(LudraEngine::Color, normalColor, const { return m_NormalColor; }, { m_NormalColor = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Color, highlightedColor, const { return m_HighlightedColor; },
                        { m_HighlightedColor = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Color, pressedColor, const { return m_PressedColor; }, { m_PressedColor = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Color, disabledColor, const { return m_DisabledColor; }, { m_DisabledColor = value; })
    KELTO_PROPERTY_DECL(float, colorMultiplier, const { return m_ColorMultiplier; }, { m_ColorMultiplier = value; })
    KELTO_PROPERTY_DECL(float, fadeDuration, const { return m_FadeDuration; }, { m_FadeDuration = value; })

    // A fresh block each call: white, 245 grey, 200 grey and 200 grey at
    // alpha 128 (as 8-bit values over 255), multiplier 1, 0.1 s.
    KELTO_STATIC_PROPERTY_GET_DECL(ColorBlock, defaultColorBlock, ;)

    // Component by component, exactly.
    friend bool operator==(const ColorBlock& a, const ColorBlock& b);

private:
    static System::Object* Range(float min, float max);
};

// The sprites of the looks; the normal look shows the image's own sprite.
struct SpriteState
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    KELTO_MEMBER(LudraEngine::Sprite*, m_HighlightedSprite,
                 LUDRA_EVENT_STORED_AS("highlightedSprite").Attribute(LudraEngine::Events::FormerName("m_SelectedSprite")));
    KELTO_MEMBER(LudraEngine::Sprite*, m_PressedSprite, LUDRA_EVENT_STORED_AS("pressedSprite"));
    KELTO_MEMBER(LudraEngine::Sprite*, m_DisabledSprite, LUDRA_EVENT_STORED_AS("disabledSprite"));

    KELTO_PROPERTY_DECL(LudraEngine::Sprite*, highlightedSprite, const { return m_HighlightedSprite; },
                        { m_HighlightedSprite = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Sprite*, pressedSprite, const { return m_PressedSprite; }, { m_PressedSprite = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Sprite*, disabledSprite, const { return m_DisabledSprite; },
                        { m_DisabledSprite = value; })

    // The sprites by identity.
    friend bool operator==(const SpriteState& a, const SpriteState& b)
    {
        return a.m_HighlightedSprite.Get() == b.m_HighlightedSprite.Get() &&
               a.m_PressedSprite.Get() == b.m_PressedSprite.Get() && a.m_DisabledSprite.Get() == b.m_DisabledSprite.Get();
    }
};

// The animator trigger names of the looks.
class AnimationTriggers : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    static constexpr const char* kDefaultNormalAnimName = "Normal";
    static constexpr const char* kDefaultSelectedAnimName = "Highlighted";
    static constexpr const char* kDefaultPressedAnimName = "Pressed";
    static constexpr const char* kDefaultDisabledAnimName = "Disabled";

    KELTO_MEMBER(System::String*, m_NormalTrigger, LUDRA_EVENT_STORED_AS("normalTrigger"));
    KELTO_MEMBER(System::String*, m_HighlightedTrigger,
                 LUDRA_EVENT_STORED_AS("highlightedTrigger").Attribute(LudraEngine::Events::FormerName("m_SelectedTrigger")));
    KELTO_MEMBER(System::String*, m_PressedTrigger, LUDRA_EVENT_STORED_AS("pressedTrigger"));
    KELTO_MEMBER(System::String*, m_DisabledTrigger, LUDRA_EVENT_STORED_AS("disabledTrigger"));

    // The four default names.
    void Ctor();

    KELTO_PROPERTY_DECL(System::String*, normalTrigger, { return m_NormalTrigger; }, { m_NormalTrigger = value; })
    KELTO_PROPERTY_DECL(System::String*, highlightedTrigger, { return m_HighlightedTrigger; },
                        { m_HighlightedTrigger = value; })
    KELTO_PROPERTY_DECL(System::String*, pressedTrigger, { return m_PressedTrigger; }, { m_PressedTrigger = value; })
    KELTO_PROPERTY_DECL(System::String*, disabledTrigger, { return m_DisabledTrigger; }, { m_DisabledTrigger = value; })
};

// Where a move event goes from a control.
struct Navigation
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.Serializable())
public:
    // The automatic search tests the bits: 1 left and right, 2 up and down.
    enum class Mode : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Automatic = 3,
        Explicit = 4,
    };

    KELTO_MEMBER(Mode, m_Mode, LUDRA_EVENT_STORED_AS("mode"));
    KELTO_MEMBER(Selectable*, m_SelectOnUp, LUDRA_EVENT_STORED_AS("selectOnUp"));
    KELTO_MEMBER(Selectable*, m_SelectOnDown, LUDRA_EVENT_STORED_AS("selectOnDown"));
    KELTO_MEMBER(Selectable*, m_SelectOnLeft, LUDRA_EVENT_STORED_AS("selectOnLeft"));
    KELTO_MEMBER(Selectable*, m_SelectOnRight, LUDRA_EVENT_STORED_AS("selectOnRight"));

    KELTO_PROPERTY_DECL(Mode, mode, const { return m_Mode; }, { m_Mode = value; })
    KELTO_PROPERTY_DECL(Selectable*, selectOnUp, const { return m_SelectOnUp; }, { m_SelectOnUp = value; })
    KELTO_PROPERTY_DECL(Selectable*, selectOnDown, const { return m_SelectOnDown; }, { m_SelectOnDown = value; })
    KELTO_PROPERTY_DECL(Selectable*, selectOnLeft, const { return m_SelectOnLeft; }, { m_SelectOnLeft = value; })
    KELTO_PROPERTY_DECL(Selectable*, selectOnRight, const { return m_SelectOnRight; }, { m_SelectOnRight = value; })

    // Automatic, no links.
    KELTO_STATIC_PROPERTY_GET_DECL(Navigation, defaultNavigation, ;)

    // The mode and the links by identity.
    friend bool operator==(const Navigation& a, const Navigation& b)
    {
        return a.m_Mode == b.m_Mode && a.m_SelectOnUp.Get() == b.m_SelectOnUp.Get() &&
               a.m_SelectOnDown.Get() == b.m_SelectOnDown.Get() && a.m_SelectOnLeft.Get() == b.m_SelectOnLeft.Get() &&
               a.m_SelectOnRight.Get() == b.m_SelectOnRight.Get();
    }
};
KELTO_ENUM(Navigation::Mode)

class Selectable : public LudraEngine::EventSystems::UIBehaviour,
                   public LudraEngine::EventSystems::IPointerEnterHandler,
                   public LudraEngine::EventSystems::IPointerExitHandler,
                   public LudraEngine::EventSystems::IPointerDownHandler,
                   public LudraEngine::EventSystems::IPointerUpHandler,
                   public LudraEngine::EventSystems::ISelectHandler,
                   public LudraEngine::EventSystems::IDeselectHandler,
                   public LudraEngine::EventSystems::IMoveHandler,
                   public LudraEngine::ISerializationCallbackReceiver
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerEnterHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerExitHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerDownHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerUpHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::ISelectHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IDeselectHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::IMoveHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::ISerializationCallbackReceiver>())
                            .Attribute(MenuEntry())
                            .Attribute(Kelto::ClassOf<LudraEngine::DisallowMultipleComponent>())
                            .Attribute(Kelto::ClassOf<LudraEngine::ExecuteInEditMode>())
                            .Attribute(Kelto::ClassOf<LudraEngine::SelectionBaseAttribute>()))
public:
    using SelectableList = System::Collections::Generic::List<Selectable*>;
    using CanvasGroupList = System::Collections::Generic::List<LudraEngine::CanvasGroup*>;
    using PointerEventData = LudraEngine::EventSystems::PointerEventData;
    using BaseEventData = LudraEngine::EventSystems::BaseEventData;
    using AxisEventData = LudraEngine::EventSystems::AxisEventData;

    enum class Transition : int32_t
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3,
    };
    enum class SelectionState : int32_t
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Disabled = 3,
    };

    // Every enabled control, in the order they were enabled.
    KELTO_STATIC_MEMBER(SelectableList*, s_List, .Flags(Kelto::kFieldPrivate));

    KELTO_MEMBER(Navigation, m_Navigation, LUDRA_EVENT_STORED_AS("navigation"));
    KELTO_MEMBER(Transition, m_Transition, LUDRA_EVENT_STORED_AS("transition"));
    KELTO_MEMBER(ColorBlock, m_Colors, LUDRA_EVENT_STORED_AS("colors"));
    KELTO_MEMBER(SpriteState, m_SpriteState, LUDRA_EVENT_STORED_AS("spriteState"));
    KELTO_MEMBER(AnimationTriggers*, m_AnimationTriggers, LUDRA_EVENT_STORED_AS("animationTriggers"));
    KELTO_MEMBER(bool, m_Interactable, LUDRA_EVENT_STORED.Attribute(Tooltip("Can the Selectable be interacted with?")));
    KELTO_MEMBER(Graphic*, m_TargetGraphic,
                 LUDRA_EVENT_STORED_AS("highlightGraphic").Attribute(LudraEngine::Events::FormerName("m_HighlightGraphic")));
    KELTO_MEMBER(bool, m_GroupsAllowInteraction, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Derived from pointer and selection alone: never Disabled.
    KELTO_MEMBER(SelectionState, m_CurrentSelectionState, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Reused by every canvas-group walk.
    KELTO_MEMBER(CanvasGroupList*, m_CanvasGroupCache, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_PointerInside, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_PointerDown, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_HasSelection, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    // The list itself, not a copy.
    KELTO_STATIC_PROPERTY_GET_DECL(SelectableList*, allSelectables, ;)

    // The setters re-show the look (with a fade) only on a real change.
    KELTO_PROPERTY_DECL(Navigation, navigation, { return m_Navigation; }, ;)
    KELTO_PROPERTY_DECL(Transition, transition, { return m_Transition; }, ;)
    KELTO_PROPERTY_DECL(ColorBlock, colors, { return m_Colors; }, ;)
    KELTO_PROPERTY_DECL(SpriteState, spriteState, { return m_SpriteState; }, ;)
    KELTO_PROPERTY_DECL(AnimationTriggers*, animationTriggers, { return m_AnimationTriggers; }, ;)
    KELTO_PROPERTY_DECL(Graphic*, targetGraphic, { return m_TargetGraphic; }, ;)
    KELTO_PROPERTY_DECL(bool, interactable, { return m_Interactable; }, ;)
    KELTO_PROPERTY_DECL(bool, isPointerInside, { return m_PointerInside; }, { m_PointerInside = value; })
    KELTO_PROPERTY_DECL(bool, isPointerDown, { return m_PointerDown; }, { m_PointerDown = value; })
    KELTO_PROPERTY_DECL(bool, hasSelection, { return m_HasSelection; }, { m_HasSelection = value; })
    // The target graphic when it is an image; setting stores it as the
    // target without re-showing the look.
    KELTO_PROPERTY_DECL(Image*, image, ;, ;)
    // Looked up on every call.
    KELTO_PROPERTY_GET_DECL(LudraEngine::Animator*, animator, ;)
    KELTO_PROPERTY_GET_DECL(SelectionState, currentSelectionState, { return m_CurrentSelectionState; })

    KELTO_METHOD_DECL(void, Awake, ()) override;
    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnDidApplyAnimationProperties, ()) override { OnSetProperty(); }
    // Canvas groups from this object up: one that is not interactable
    // disables the control and ends the walk; one that ignores its parents
    // ends it after its own level.
    KELTO_METHOD_DECL(void, OnCanvasGroupChanged, ()) override;

    // Not interactable: nothing; a pointer press selects the control only
    // when it can be interacted with and navigates.
    KELTO_METHOD_DECL(virtual bool, IsInteractable, ()) { return m_GroupsAllowInteraction && m_Interactable; }
    // Clears the pointer and selection flags and shows the neutral look at
    // once; the derived state stays.
    KELTO_METHOD_DECL(virtual void, InstantClearState, ());
    KELTO_METHOD_DECL(virtual void, DoStateTransition, (SelectionState state, bool instant));
    KELTO_METHOD_DECL(virtual Selectable*, FindSelectableOnLeft, ());
    KELTO_METHOD_DECL(virtual Selectable*, FindSelectableOnRight, ());
    KELTO_METHOD_DECL(virtual Selectable*, FindSelectableOnUp, ());
    KELTO_METHOD_DECL(virtual Selectable*, FindSelectableOnDown, ());
    KELTO_METHOD_DECL(virtual void, OnMove, (AxisEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnPointerDown, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnPointerUp, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnPointerEnter, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnPointerExit, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnSelect, (BaseEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnDeselect, (BaseEventData * eventData)) override;
    // Nothing while the current event system is changing the selection.
    KELTO_METHOD_DECL(virtual void, Select, ());

    // The best neighbour in a world direction among the enabled controls:
    // ahead of this control's edge point, interactable and navigable, by
    // cos(angle) / distance; the earlier in the list wins a tie.
    KELTO_METHOD_DECL(Selectable*, FindSelectable, (LudraEngine::Vector3 dir));
    // The midpoint of the edge a direction points at (local space); the
    // origin for no rectangle.
    KELTO_METHOD_DECL(static LudraEngine::Vector3, GetPointOnRectEdge,
                      (LudraEngine::RectTransform * rect, LudraEngine::Vector2 dir));

    KELTO_OVERLOAD_DECL(bool, IsPressed, ());
    // Superseded by the form without a record, and marked so.
    KELTO_OVERLOAD_WITH_DECL(bool, IsPressed, (BaseEventData*), (.Attribute(IsPressedIsObsolete())))
    {
        return IsPressed();
    }
    KELTO_METHOD_DECL(bool, IsHighlighted, (BaseEventData * eventData));
    KELTO_METHOD_DECL(void, UpdateSelectionState, (BaseEventData * eventData));
    KELTO_METHOD_DECL(void, EvaluateAndTransitionToSelectionState, (BaseEventData * eventData));
    KELTO_METHOD_DECL(void, InternalEvaluateAndTransitionToSelectionState, (bool instant));

    KELTO_METHOD_DECL(void, OnBeforeSerialize, ()) override {}
    // Stored modes outside their tables take the defaults (one warning
    // each); a fade or multiplier that is not finite takes the default
    // block's, and a missing trigger record is a new one.
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

protected:
    KELTO_METHOD_DECL(void, StartColorTween, (LudraEngine::Color targetColor, bool instant));
    KELTO_METHOD_DECL(void, DoSpriteSwap, (LudraEngine::Sprite * newSprite));
    // Nothing without a live, enabled animator with a controller, or for
    // an empty name; otherwise the four triggers are reset first.
    KELTO_METHOD_DECL(void, TriggerAnimation, (System::String * triggername));
    void OnSetProperty() { InternalEvaluateAndTransitionToSelectionState(false); }
    // Through a copy: the stored field is a traced slot, not a plain value.
    template <class Field, class T>
    void SetStructProperty(Field& field, T value)
    {
        T current = field;
        if (!SetPropertyUtility::SetStruct(current, value))
            return;
        field = current;
        OnSetProperty();
    }
    AnimationTriggers* Triggers() { return Kelto::NotNull(static_cast<AnimationTriggers*>(m_AnimationTriggers)); }
    static System::Object* Tooltip(const char* text);

private:
    // The found control takes the selection when it is active; whether it
    // can be interacted with is not asked.
    KELTO_METHOD_DECL(static void, Navigate, (AxisEventData * eventData, Selectable* sel));
    // The explicit link, or the search along the own rotation of the axis
    // when the mode has the bit.
    Selectable* FindAlong(Selectable* link, Navigation::Mode bit, LudraEngine::Vector3 axis);
    // Read only for the animation look, so controls of the other looks
    // never need the trigger record.
    System::String* TriggerOf(SelectionState state);
    static SelectableList* List();
    static System::Object* MenuEntry();
    static System::Object* IsPressedIsObsolete();
};
KELTO_ENUM(Selectable::Transition)
KELTO_ENUM(Selectable::SelectionState)
}  // namespace LudraEngine::UI
