// A bar that shows a value from 0 to 1 by revealing part of a foreground
// widget over a background, optionally moving a thumb along it; the value
// may be quantised into steps, and screen or local points turn into values.
// The base of sliders and scroll bars, and a scroll view's indicator.
#pragma once

#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/UIWidgetContainer.h"

namespace LudraEngine
{
class Camera;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIWidget;

class UIProgressBar : public UIWidgetContainer
{
    KELTO_SCRIPT_CLASS(UIWidgetContainer)
public:
    enum class FillDirection : int32_t
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };
    using OnDragFinished = Kelto::Delegate<void()>;

    // The bar whose change listeners are running.
    KELTO_STATIC_MEMBER(UIProgressBar*, current);
    KELTO_MEMBER(OnDragFinished*, onDragFinished, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, thumb);

protected:
    KELTO_MEMBER(UIWidget*, mBG, WEXO_STORED);
    KELTO_MEMBER(UIWidget*, mFG, WEXO_STORED);
    KELTO_MEMBER(float, mValue, WEXO_STORED);
    KELTO_MEMBER(FillDirection, mFill, WEXO_STORED);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(bool, mIsDirty, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Camera*, mCam, WEXO_STATE);
    KELTO_MEMBER(float, mOffset, WEXO_STATE);

public:
    // Distinct values shown; 0 or 1 is continuous. Kept within 0 to 20.
    KELTO_MEMBER(int32_t, numberOfSteps);
    KELTO_MEMBER(EventDelegate::List*, onChange);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_PROPERTY_GET_DECL(LudraEngine::Transform*, cachedTransform, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Camera*, cachedCamera, ;)
    KELTO_PROPERTY_DECL(UIWidget*, foregroundWidget, { return mFG; }, ;)
    KELTO_PROPERTY_DECL(UIWidget*, backgroundWidget, { return mBG; }, ;)
    KELTO_PROPERTY_DECL(FillDirection, fillDirection, { return mFill; }, ;)
    // The shown value: quantised to the steps when there are any.
    KELTO_PROPERTY_DECL(float, value, ;, ;)
    KELTO_PROPERTY_DECL(float, alpha, ;, ;)
    KELTO_PROPERTY_GET_DECL(bool, isHorizontal, {
        return mFill == FillDirection::LeftToRight || mFill == FillDirection::RightToLeft;
    })
    KELTO_PROPERTY_GET_DECL(bool, isInverted, {
        return mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom;
    })

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ())
    {
        if (mIsDirty)
            ForceUpdate();
    }
    KELTO_METHOD_DECL(void, OnValidate, ());
    KELTO_METHOD_DECL(float, ScreenToValue, (LudraEngine::Vector2 screenPos));
    KELTO_METHOD_DECL(void, SetThumbPosition, (LudraEngine::Vector3 worldPos));

    // Older data converts itself here (sliders and scroll bars).
    KELTO_METHOD_DECL(virtual void, Upgrade, ()) {}
    KELTO_METHOD_DECL(virtual void, OnStart, ()) {}
    // Unclamped: the value setter clamps.
    KELTO_METHOD_DECL(virtual float, LocalToValue, (LudraEngine::Vector2 localPos));
    KELTO_METHOD_DECL(virtual void, ForceUpdate, ());
    KELTO_METHOD_DECL(virtual void, OnPan, (LudraEngine::Vector2 delta));

protected:
    // Runs the change listeners with `current` naming this bar.
    void NotifyChange();
};
KELTO_ENUM(UIProgressBar::FillDirection)
}  // namespace vask::widgets
