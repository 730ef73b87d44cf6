// The program's tooltip window: a label, an optional background sprite sized
// around the printed text, and the other widgets under the object. A static
// call shows a text near the last input event's position, kept inside the
// screen, and fades it in; it fades out when the input camera's tooltip
// object changes or on Hide. Receivers of the tooltip event call it.
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Camera;
class GameObject;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UILabel;
class UISprite;
class UIWidget;

class UITooltip : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::Camera*, uiCamera);
    KELTO_MEMBER(UILabel*, text);
    KELTO_MEMBER(UISprite*, background);
    // The fade's interpolation factor per second.
    KELTO_MEMBER(float, appearSpeed);
    // The window also grows in from 1.5 and slides into place while fading.
    KELTO_MEMBER(bool, scalingTransitions);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_STATIC_PROPERTY_GET_DECL(bool, isVisible, ;)
    // Deprecated: Show.
    KELTO_METHOD_DECL(static void, ShowText, (System::String * tooltipText));
    KELTO_METHOD_DECL(static void, Show, (System::String * tooltipText));
    KELTO_METHOD_DECL(static void, Hide, ());
    // The program-wide tooltip, or null.
    static UITooltip* Instance() { return mInstance; }
    // The current visibility, 0 hidden to 1 shown.
    float Visibility() const { return mCurrent; }

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(virtual void, Start, ());
    KELTO_METHOD_DECL(virtual void, Update, ());

protected:
    // Every collected widget's alpha, keeping its colour.
    KELTO_METHOD_DECL(virtual void, SetAlpha, (float val));
    // An empty text (or no label) hides the window instead.
    KELTO_METHOD_DECL(virtual void, SetText, (System::String * tooltipText));

private:
    KELTO_MEMBER(LudraEngine::GameObject*, mTooltip, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(float, mTarget, WEXO_STATE);
    KELTO_MEMBER(float, mCurrent, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mPos, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mSize, WEXO_STATE);
    KELTO_MEMBER(Kelto::Array<UIWidget*>*, mWidgets, WEXO_STATE);
    KELTO_STATIC_MEMBER(UITooltip*, mInstance);
};
}  // namespace vask::widgets
