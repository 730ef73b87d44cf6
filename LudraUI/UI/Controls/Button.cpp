/*
 * Turns left clicks and submits into one invocation of the click event, both through Press, which
 * drops them when the button is inactive or inert. A submit then shows the pressed look and starts
 * a coroutine that counts the fade in unscaled time and restores the current look.
 */
#include "LudraUI/UI/Controls/Button.h"

#include "LudraEngine/Time.h"

namespace LudraEngine::UI
{
System::Object* Button::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Button"), 30);
}

void Button::Ctor()
{
    Selectable::Ctor();
    m_OnClick = Kelto::New<ButtonClickedEvent>();
}

void Button::OnAfterDeserialize()
{
    Selectable::OnAfterDeserialize();
    if (m_OnClick == nullptr)
        m_OnClick = Kelto::New<ButtonClickedEvent>();
}

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    Kelto::NotNull(static_cast<ButtonClickedEvent*>(m_OnClick))->Invoke();
}

void Button::OnPointerClick(PointerEventData* eventData)
{
    if (!LudraEngine::EventSystems::IsLeftButton(eventData))
        return;
    Press();
}

void Button::OnSubmit(BaseEventData*)
{
    Press();
    // A listener may have switched the button off or made it inert.
    if (!IsActive() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit().Get());
}

Kelto::Enumerator Button::OnFinishSubmit()
{
    const float fadeTime = static_cast<ColorBlock>(m_Colors).m_FadeDuration;
    float elapsedTime = 0.0f;
    // A fade of 0 or less skips the loop, so nothing is yielded.
    while (elapsedTime < fadeTime)
    {
        elapsedTime += LudraEngine::Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    // Reads the state now, not at the submit, so changes during the fade show.
    DoStateTransition(m_CurrentSelectionState, false);
}
}  // namespace LudraEngine::UI

KELTO_DEFINE_IN(LudraEngine::UI::Button::ButtonClickedEvent, LudraEngine::UI::kKeltoAssembly, "LudraEngine.UI",
                "Button/ButtonClickedEvent")
KELTO_DEFINE(LudraEngine::UI::Button)
