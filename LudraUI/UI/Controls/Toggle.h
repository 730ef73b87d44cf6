// A control with an on/off state (a check box): a click or a submit flips
// it, and a graphic (the check mark) fades in or out with it. Toggles of
// one group are radio buttons. Every change is reported to the toggle's
// listeners.
#pragma once

#include <cstdint>

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/UI/Controls/Selectable.h"
#include "LudraUI/UI/Core/CanvasUpdateRegistry.h"

namespace LudraEngine::UI
{
class ToggleGroup;

class Toggle : public Selectable,
               public LudraEngine::EventSystems::IPointerClickHandler,
               public LudraEngine::EventSystems::ISubmitHandler,
               public ICanvasElement
{
    KELTO_SCRIPT_CLASS(Selectable)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerClickHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::ISubmitHandler>())
                            .Implements(Kelto::ClassOf<ICanvasElement>())
                            .Attribute(MenuEntry())
                            .Attribute(RequiredComponents()))
public:
    enum class ToggleTransition : int32_t
    {
        None = 0,
        Fade = 1,
    };
    class ToggleEvent : public LudraEngine::Events::LudraEvent<bool>
    {
        KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<bool>)
        KELTO_CLASS_OPTIONS(.Serializable())
    };

    // Seconds the check mark takes to fade.
    static constexpr float kFadeSeconds = 0.1f;

    KELTO_MEMBER(ToggleTransition, toggleTransition);
    // The check mark.
    KELTO_MEMBER(Graphic*, graphic);
    KELTO_MEMBER(ToggleGroup*, m_Group, LUDRA_EVENT_STORED);
    KELTO_MEMBER(ToggleEvent*, onValueChanged);
    KELTO_MEMBER(bool, m_IsOn, LUDRA_EVENT_STORED_AS("m_IsActive").Attribute(Tooltip("Is the toggle currently on or off?")));

    void Ctor();

    KELTO_PROPERTY_DECL(bool, isOn, { return m_IsOn; }, { Set(value, true); })
    // Joins the group (switching its others off when this one is on) and
    // shows the check mark at once.
    KELTO_PROPERTY_DECL(ToggleGroup*, group, { return m_Group; }, ;)

    // Reports to the listeners.
    KELTO_OVERLOAD_DECL(void, Set, (bool value)) { Set(value, true); }
    // Nothing for the value it has. In a group that forbids having none on,
    // switching the last lit one off keeps it on (and reports true).
    KELTO_OVERLOAD_DECL(void, Set, (bool value, bool sendCallback));
    // Leaves the old group even while inactive; joins the new one only
    // while active.
    KELTO_METHOD_DECL(void, SetToggleGroup, (ToggleGroup * newGroup, bool setMemberValue));
    // The check mark's alpha to 1 or 0, over kFadeSeconds of real time or at once.
    KELTO_METHOD_DECL(void, PlayEffect, (bool instant));
    // Flips the state when active and interactable.
    KELTO_METHOD_DECL(void, InternalToggle, ());

    // Left clicks only.
    KELTO_METHOD_DECL(virtual void, OnPointerClick, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnSubmit, (BaseEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, Rebuild, (CanvasUpdate)) override {}
    KELTO_METHOD_DECL(virtual LudraEngine::Transform*, get_transform, ()) override { return Component::get_transform(); }
    KELTO_METHOD_DECL(virtual bool, IsDestroyed, ()) override { return UIBehaviour::IsDestroyed(); }

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, Start, ()) override { PlayEffect(true); }
    KELTO_METHOD_DECL(void, OnDisable, ()) override;

    // A stored transition outside its table fades (one warning); a missing
    // event is an empty one.
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

private:
    static System::Object* MenuEntry();
    static LudraEngine::RequireComponent* RequiredComponents();
};
KELTO_ENUM(Toggle::ToggleTransition)
}  // namespace LudraEngine::UI
