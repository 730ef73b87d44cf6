/*
 * Keeps a list of member toggles and, when one of them reports itself on, asks the others to go
 * off and to tell their listeners. NotifyToggleOn and SetAllTogglesOff share one walk,
 * SwitchOffAllBut, which works on a copy because a listener can change the membership while it
 * runs. A toggle has to be registered before it notifies, or the call raises.
 */
#include "LudraUI/UI/Controls/ToggleGroup.h"

#include <string>

#include "LudraEngine/Attributes.h"
#include "LudraUI/UI/Controls/Toggle.h"
#include "LudraUI/UI/Core/EngineObjects.h"

namespace LudraEngine::UI
{
System::Object* ToggleGroup::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Toggle Group"), 36);
}

void ToggleGroup::Ctor()
{
    UIBehaviour::Ctor();
    m_AllowSwitchOff = false;
    m_Toggles = Kelto::New<ToggleList>();
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    // A repeated registration keeps the toggle's first place, so a walk visits it once.
    if (!Members()->Contains(toggle))
        Members()->Add(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    Members()->Remove(toggle);
}

void ToggleGroup::ValidateToggleIsInGroup(Toggle* toggle)
{
    if (toggle != nullptr && Members()->Contains(toggle))
        return;
    auto name = [](LudraEngine::Object* object) {
        return object == nullptr ? std::string("null") : object->get_name()->ToUTF8();
    };
    Kelto::Raise<System::ArgumentException>("Toggle " + name(toggle) + " is not part of ToggleGroup " + name(this));
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle)
{
    ValidateToggleIsInGroup(toggle);
    SwitchOffAllBut(toggle);
}

void ToggleGroup::SwitchOffAllBut(Toggle* except)
{
    ToggleList* copy = static_cast<ToggleList*>(m_SwitchScratch);
    m_SwitchScratch = nullptr;
    if (copy == nullptr)
        copy = Kelto::New<ToggleList>();
    ToggleList* members = Members();
    for (int32_t i = 0; i < members->get_Count(); ++i)
        copy->Add(members->get_Item(i));
    // Handed back empty even when a listener raises, holding no toggle.
    struct GiveBack
    {
        ToggleGroup* group;
        ToggleList* copy;
        ~GiveBack()
        {
            copy->Clear();
            // After nested switches the outer copy is handed back last and replaces the inner one,
            // so the group keeps a single spare list.
            group->m_SwitchScratch = copy;
        }
    } giveBack{this, copy};
    for (int32_t i = 0; i < copy->get_Count(); ++i)
    {
        Toggle* member = copy->get_Item(i);
        // Members already off are asked too, but Set does nothing for the value a toggle has.
        if (member != except && !IsGone(member) && members->Contains(member))
            member->Set(false, true);
    }
}

bool ToggleGroup::AnyTogglesOn()
{
    ToggleList* members = Members();
    for (int32_t i = 0; i < members->get_Count(); ++i)
        if (members->get_Item(i)->get_isOn())
            return true;
    return false;
}

Kelto::Enumerator ToggleGroup::ActiveToggles()
{
    for (int32_t i = 0; i < Members()->get_Count(); ++i)
    {
        Toggle* member = Members()->get_Item(i);
        if (member->get_isOn())
            co_yield member;
    }
}

void ToggleGroup::SetAllTogglesOff()
{
    const bool allowed = m_AllowSwitchOff;
    // Without this, a group that forbids having none on would keep its last lit toggle on when the
    // walk reaches it.
    m_AllowSwitchOff = true;
    // A listener that raises must not leave the group allowing switch-off.
    try
    {
        SwitchOffAllBut(nullptr);
    }
    catch (...)
    {
        m_AllowSwitchOff = allowed;
        throw;
    }
    m_AllowSwitchOff = allowed;
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::ToggleGroup)
