// One colour transition, as a value: start and target colours, the channels
// that change, its length and clock, and the listeners that receive every
// intermediate colour.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Events/LudraEvent.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI::CoroutineTween
{
// What a tween runner steps: the operations every tween value offers. Value
// types carry no interface slots here, so the runner, generic over the value
// type, calls them directly.
template <class T>
concept ITweenValue = requires(T& tween, float floatPercentage) {
    tween.TweenValue(floatPercentage);
    { tween.get_ignoreTimeScale() } -> std::same_as<bool>;
    { tween.get_duration() } -> std::same_as<float>;
    { tween.ValidTarget() } -> std::same_as<bool>;
};

enum class ColorTweenMode : int32_t
{
    All = 0,
    RGB = 1,
    Alpha = 2,
};
KELTO_ENUM(ColorTweenMode)

class ColorTweenCallback : public LudraEngine::Events::LudraEvent<LudraEngine::Color>
{
    KELTO_SCRIPT_CLASS(LudraEngine::Events::LudraEvent<LudraEngine::Color>)
};

struct ColorTween
{
    KELTO_SCRIPT_VALUE()
public:
    using Callback = LudraEngine::Events::LudraAction<LudraEngine::Color>;

    // Made by the first AddOnChangedCallback.
    KELTO_MEMBER(ColorTweenCallback*, m_Target, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Color, m_StartColor, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Color, m_TargetColor, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ColorTweenMode, m_TweenMode, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Duration, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, m_IgnoreTimeScale, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_DECL(LudraEngine::Color, startColor, const { return m_StartColor; }, { m_StartColor = value; })
    KELTO_PROPERTY_DECL(LudraEngine::Color, targetColor, const { return m_TargetColor; }, { m_TargetColor = value; })
    KELTO_PROPERTY_DECL(ColorTweenMode, tweenMode, const { return m_TweenMode; }, { m_TweenMode = value; })
    KELTO_PROPERTY_DECL(float, duration, const { return m_Duration; }, { m_Duration = value; })
    KELTO_PROPERTY_DECL(bool, ignoreTimeScale, const { return m_IgnoreTimeScale; }, { m_IgnoreTimeScale = value; })

    // The colour at that fraction (clamped to 0..1) of the way, to every
    // listener; the channels outside the mode keep the start colour's.
    KELTO_METHOD_DECL(void, TweenValue, (float floatPercentage));
    KELTO_METHOD_DECL(void, AddOnChangedCallback, (Callback * callback));
    KELTO_METHOD_DECL(float, GetDuration, ()) { return m_Duration; }
    KELTO_METHOD_DECL(bool, GetIgnoreTimescale, ()) { return m_IgnoreTimeScale; }
    KELTO_METHOD_DECL(bool, ValidTarget, ()) { return m_Target != nullptr; }
};
}  // namespace LudraEngine::UI::CoroutineTween
