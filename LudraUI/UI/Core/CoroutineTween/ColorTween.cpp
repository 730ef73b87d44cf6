/*
 * Blends a start colour towards a target and sends the result to the listeners.
 */
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"

#include "LudraEngine/Mathf.h"

namespace LudraEngine::UI::CoroutineTween
{
void ColorTween::TweenValue(float floatPercentage)
{
    if (!ValidTarget())
        return;
    LudraEngine::Color start = m_StartColor;
    LudraEngine::Color c = LudraEngine::Color::Lerp(start, m_TargetColor, LudraEngine::Mathf::Clamp01(floatPercentage));
    // All four channels are blended first, then those outside the mode are put back. From (1, 0,
    // 0, 1) to (0, 0, 1, 0.5), halfway in RGB mode sends (0.5, 0, 0.5, 1), not alpha 0.75.
    if (m_TweenMode == ColorTweenMode::Alpha)
        c = LudraEngine::Color(start.r, start.g, start.b, c.a);
    else if (m_TweenMode == ColorTweenMode::RGB)
        c.a = start.a;
    m_Target->Invoke(c);
}

void ColorTween::AddOnChangedCallback(Callback* callback)
{
    if (m_Target == nullptr)
        m_Target = Kelto::New<ColorTweenCallback>();
    m_Target->AddListener(callback);
}

KELTO_DEFINE_ENUM(ColorTweenMode, kKeltoAssembly, "LudraEngine.UI.CoroutineTween", "ColorTweenMode")
}  // namespace LudraEngine::UI::CoroutineTween

KELTO_DEFINE(LudraEngine::UI::CoroutineTween::ColorTweenCallback)
KELTO_DEFINE(LudraEngine::UI::CoroutineTween::ColorTween)
