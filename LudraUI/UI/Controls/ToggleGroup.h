// Joins toggles into a set in which turning one on turns the others off;
// it may allow having none on.
#pragma once

#include "LudraEngine/Attributes.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/EventSystems/UIBehaviour.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraEngine::UI
{
class Toggle;

class ToggleGroup : public LudraEngine::EventSystems::UIBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::EventSystems::UIBehaviour)
    KELTO_CLASS_OPTIONS(.Attribute(MenuEntry()))
public:
    using ToggleList = System::Collections::Generic::List<Toggle*>;

    KELTO_MEMBER(bool, m_AllowSwitchOff, LUDRA_EVENT_STORED);
    // The members in registration order: enabled, active toggles of this group.
    KELTO_MEMBER(ToggleList*, m_Toggles, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The copy of the members that switching walks (listeners may leave
    // the group meanwhile); taken while in use, so a nested switch makes
    // its own.
    KELTO_MEMBER(ToggleList*, m_SwitchScratch, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    void Ctor();

    KELTO_PROPERTY_DECL(bool, allowSwitchOff, { return m_AllowSwitchOff; }, { m_AllowSwitchOff = value; })

    KELTO_METHOD_DECL(void, RegisterToggle, (Toggle * toggle));
    KELTO_METHOD_DECL(void, UnregisterToggle, (Toggle * toggle));
    // Raises ArgumentException, touching no member, for a toggle that is
    // not a member; otherwise every other member is switched off (each
    // reports false) in list order.
    KELTO_METHOD_DECL(void, NotifyToggleOn, (Toggle * toggle));
    KELTO_METHOD_DECL(bool, AnyTogglesOn, ());
    // The members that are on, in list order, read from the list as the
    // sequence is walked.
    KELTO_METHOD_DECL(Kelto::Enumerator, ActiveToggles, ());
    // Every member off, even where switching off is forbidden; the setting
    // is kept.
    KELTO_METHOD_DECL(void, SetAllTogglesOff, ());

private:
    KELTO_METHOD_DECL(void, ValidateToggleIsInGroup, (Toggle * toggle));
    ToggleList* Members() { return Kelto::NotNull(static_cast<ToggleList*>(m_Toggles)); }
    // Switches off every member but `except`, walking a copy of the members
    // and passing over those destroyed or gone from the group by then.
    void SwitchOffAllBut(Toggle* except);
    static System::Object* MenuEntry();
};
}  // namespace LudraEngine::UI
