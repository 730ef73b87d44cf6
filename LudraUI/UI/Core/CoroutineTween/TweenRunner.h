// Runs one tween at a time in a coroutine of a behaviour (a graphic runs its
// own colour tweens); starting a tween stops the one still running.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Time.h"
#include "LudraUI/UI/Core/CoroutineTween/ColorTween.h"

namespace LudraEngine::UI::CoroutineTween
{
inline constexpr const char* kTweenWithoutContainerText =
    "TweenRunner: no behaviour to run the tween on (Init was not called, or the behaviour is gone); the tween is dropped.";

template <ITweenValue T>
class TweenRunner : public System::Object
{
    KELTO_GENERIC_CLASS(TweenRunner, System::Object, "LudraEngine.UI.CoroutineTween", "TweenRunner`1")
    {
        c.template GenericArgument<T>();
    }

public:
    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, m_CoroutineContainer, .Flags(Kelto::kFieldFamily));
    KELTO_MEMBER(System::Collections::IEnumerator*, m_Tween, .Flags(Kelto::kFieldFamily));

    void Ctor() {}

    // Steps its own copy of the tween once a frame and always ends on the
    // target state; a tween without listeners ends at once, untouched.
    KELTO_METHOD_DECL(static Kelto::Enumerator, Start, (T tweenInfo))
    {
        if (!tweenInfo.ValidTarget())
            co_return;
        float elapsedTime = 0.0f;
        while (elapsedTime < tweenInfo.get_duration())
        {
            elapsedTime += tweenInfo.get_ignoreTimeScale() ? LudraEngine::Time::get_unscaledDeltaTime()
                                                           : LudraEngine::Time::get_deltaTime();
            float percentage = LudraEngine::Mathf::Clamp01(elapsedTime / tweenInfo.get_duration());
            tweenInfo.TweenValue(percentage);
            co_yield nullptr;
        }
        tweenInfo.TweenValue(1.0f);
    }

    KELTO_METHOD_DECL(void, Init, (LudraEngine::KeltoBehaviour * coroutineContainer))
    {
        m_CoroutineContainer = coroutineContainer;
    }

    // A stopped tween keeps the value it last applied. On an inactive object,
    // where no coroutine runs, the target state is applied at once.
    KELTO_METHOD_DECL(void, StartTween, (T info))
    {
        LudraEngine::KeltoBehaviour* container = m_CoroutineContainer;
        if (!LudraEngine::Object::op_Implicit(container))
        {
            LudraEngine::Debug::LogWarning(Kelto::Str(kTweenWithoutContainerText));
            return;
        }
        if (m_Tween != nullptr)
        {
            container->StopCoroutine(m_Tween.Get());
            m_Tween = nullptr;
        }
        if (!container->get_gameObject()->get_activeInHierarchy())
        {
            info.TweenValue(1.0f);
            return;
        }
        m_Tween = Start(info).Get();
        container->StartCoroutine(m_Tween.Get());
    }
};
}  // namespace LudraEngine::UI::CoroutineTween
