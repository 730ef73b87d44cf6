// Springs: each frame a transform (or a clipped panel's content) moves a
// fixed fraction of what remains towards its target, frame-rate independent,
// and stops with a notification once close enough.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIPanel;
class UIScrollView;

class SpringPosition : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using OnFinished = Kelto::Delegate<void()>;
    // The spring whose finish notification is running.
    KELTO_STATIC_MEMBER(SpringPosition*, current);

    KELTO_MEMBER(LudraEngine::Vector3, target);
    KELTO_MEMBER(float, strength);
    KELTO_MEMBER(bool, worldSpace);
    KELTO_MEMBER(bool, ignoreTimeScale);
    KELTO_MEMBER(bool, updateScrollView);
    KELTO_MEMBER(OnFinished*, onFinished, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(LudraEngine::GameObject*, eventReceiver);
    KELTO_MEMBER(System::String*, callWhenFinished);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, NotifyListeners, ());
    // Runs the spring of go (added when missing) towards pos; a running one
    // keeps its snapping distance.
    KELTO_METHOD_DECL(static SpringPosition*, Begin, (LudraEngine::GameObject * go, LudraEngine::Vector3 pos, float strength));

private:
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(float, mThreshold, WEXO_STATE);
    KELTO_MEMBER(UIScrollView*, mSv, WEXO_STATE);
};

// Moves a clipped panel's object towards a local position while shifting its
// clip offset back, so the content scrolls while the window stays.
class SpringPanel : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using OnFinished = Kelto::Delegate<void()>;
    KELTO_STATIC_MEMBER(SpringPanel*, current);

    KELTO_MEMBER(LudraEngine::Vector3, target);
    KELTO_MEMBER(float, strength);
    KELTO_MEMBER(OnFinished*, onFinished, WEXO_PUBLIC_STATE);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ()) { AdvanceTowardsPosition(); }
    KELTO_METHOD_DECL(virtual void, AdvanceTowardsPosition, ());
    KELTO_METHOD_DECL(static SpringPanel*, Begin, (LudraEngine::GameObject * go, LudraEngine::Vector3 pos, float strength));

private:
    KELTO_MEMBER(UIPanel*, mPanel, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(UIScrollView*, mDrag, WEXO_STATE);
};
}  // namespace vask::widgets
