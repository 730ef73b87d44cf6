// The push button: a click or a submit reports to its listeners. A submit
// has no press to show, so it plays the pressed look for one fade of real
// time and then shows whatever look the control's own rules hold.
#pragma once

#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/UI/Controls/Selectable.h"

namespace LudraEngine::UI
{
class Button : public Selectable,
               public LudraEngine::EventSystems::IPointerClickHandler,
               public LudraEngine::EventSystems::ISubmitHandler
{
    KELTO_SCRIPT_CLASS(Selectable)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<LudraEngine::EventSystems::IPointerClickHandler>())
                            .Implements(Kelto::ClassOf<LudraEngine::EventSystems::ISubmitHandler>())
                            .Attribute(MenuEntry()))
public:
    class ButtonClickedEvent : public LudraEngine::Events::LudraEvent<>
    {
        KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<>)
        KELTO_CLASS_OPTIONS(.Serializable())
    };

    KELTO_MEMBER(ButtonClickedEvent*, m_OnClick, LUDRA_EVENT_STORED_AS("onClick"));

    void Ctor();

    KELTO_PROPERTY_DECL(ButtonClickedEvent*, onClick, { return m_OnClick; }, { m_OnClick = value; })

    // Left clicks only.
    KELTO_METHOD_DECL(virtual void, OnPointerClick, (PointerEventData * eventData)) override;
    KELTO_METHOD_DECL(virtual void, OnSubmit, (BaseEventData * eventData)) override;

    // A stored click event that is missing is an empty one.
    KELTO_METHOD_DECL(void, OnAfterDeserialize, ()) override;

private:
    // Nothing unless active and interactable.
    KELTO_METHOD_DECL(void, Press, ());
    // The fade is read once, when the coroutine first runs; each submit
    // ends with a transition of its own.
    KELTO_METHOD_DECL(Kelto::Enumerator, OnFinishSubmit, ());
    static System::Object* MenuEntry();
};
}  // namespace LudraEngine::UI
