#include "LudraUI/UI/Controls/Toggle.h"

#include "LudraUI/UI/Controls/ToggleGroup.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Layout/LayoutSupport.h"

namespace LudraEngine::UI
{
namespace
{
constexpr int32_t kToggleTransitionCount = 2;
}  // namespace

System::Object* Toggle::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Toggle"), 35);
}

LudraEngine::RequireComponent* Toggle::RequiredComponents()
{
    return RequireRectTransform();
}

void Toggle::Ctor()
{
    Selectable::Ctor();
    toggleTransition = ToggleTransition::Fade;
    onValueChanged = Kelto::New<ToggleEvent>();
}

void Toggle::OnAfterDeserialize()
{
    Selectable::OnAfterDeserialize();
    toggleTransition = StoredEnumOrDefault(toggleTransition, kToggleTransitionCount, ToggleTransition::Fade, "Toggle",
                                           "toggleTransition");
    if (onValueChanged == nullptr)
        onValueChanged = Kelto::New<ToggleEvent>();
}

void Toggle::set_group(ToggleGroup* value)
{
    SetToggleGroup(value, true);
    PlayEffect(true);
}

void Toggle::SetToggleGroup(ToggleGroup* newGroup, bool setMemberValue)
{
    ToggleGroup* oldGroup = m_Group;
    if (!IsGone(oldGroup))
        oldGroup->UnregisterToggle(this);
    if (setMemberValue)
        m_Group = newGroup;
    ToggleGroup* group = m_Group;
    const bool active = IsActive();
    if (!IsGone(group) && active)
        group->RegisterToggle(this);
    // A group kept while another is named (setMemberValue false) has this
    // toggle as a member; no group at all has nothing to notify.
    if (!IsGone(newGroup) && LudraEngine::Object::op_Inequality(newGroup, oldGroup) &&
        m_IsOn && active && !IsGone(group))
        group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback)
{
    if (m_IsOn == value)
        return;
    m_IsOn = value;
    ToggleGroup* group = m_Group;
    if (!IsGone(group) && IsActive())
    {
        if (m_IsOn)
            group->NotifyToggleOn(this);
        else if (!group->AnyTogglesOn() && !group->get_allowSwitchOff())
        {
            m_IsOn = true;
            group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback)
        Kelto::NotNull(static_cast<ToggleEvent*>(onValueChanged))->Invoke(m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    Graphic* mark = graphic;
    if (IsGone(mark))
        return;
    mark->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::InternalToggle()
{
    if (!IsActive() || !IsInteractable())
        return;
    Set(!m_IsOn, true);
}

void Toggle::OnPointerClick(PointerEventData* eventData)
{
    if (!LudraEngine::EventSystems::IsLeftButton(eventData))
        return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData*)
{
    InternalToggle();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    SetToggleGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

KELTO_DEFINE_ENUM(Toggle::ToggleTransition, kKeltoAssembly, "LudraEngine.UI", "Toggle/ToggleTransition")
}  // namespace LudraEngine::UI

KELTO_DEFINE_IN(LudraEngine::UI::Toggle::ToggleEvent, LudraEngine::UI::kKeltoAssembly, "LudraEngine.UI",
                "Toggle/ToggleEvent")
KELTO_DEFINE(LudraEngine::UI::Toggle)
