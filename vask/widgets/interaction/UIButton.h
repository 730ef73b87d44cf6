// Buttons: the colour machine plus a sprite per state, a click callback list
// and an enabled switch tied to the collider; a companion that switches an
// object on click, and the older self-contained sprite-swapping button.
#pragma once

#include "vask/widgets/input/EventDelegate.h"
#include "vask/widgets/interaction/UIButtonColor.h"

namespace LudraEngine
{
class Sprite;
}  // namespace LudraEngine

namespace vask::widgets
{
class UI2DSprite;
class UISprite;

class UIButton : public UIButtonColor
{
    KELTO_SCRIPT_CLASS(UIButtonColor)
public:
    // The button whose click callbacks are running.
    KELTO_STATIC_MEMBER(UIButton*, current);

    KELTO_MEMBER(bool, dragHighlight);
    KELTO_MEMBER(System::String*, hoverSprite);
    KELTO_MEMBER(System::String*, pressedSprite);
    KELTO_MEMBER(System::String*, disabledSprite);
    KELTO_MEMBER(LudraEngine::Sprite*, hoverSprite2D);
    KELTO_MEMBER(LudraEngine::Sprite*, pressedSprite2D);
    KELTO_MEMBER(LudraEngine::Sprite*, disabledSprite2D);
    KELTO_MEMBER(bool, pixelSnap);
    KELTO_MEMBER(EventDelegate::List*, onClick);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_METHOD_DECL(bool, get_isEnabled, ()) override;
    KELTO_METHOD_DECL(void, set_isEnabled, (bool value)) override;
    KELTO_PROPERTY_DECL(System::String*, normalSprite, ;, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Sprite*, normalSprite2D, ;, ;)

    KELTO_METHOD_DECL(void, OnInit, ()) override;
    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDragOver, ()) override;
    KELTO_METHOD_DECL(void, OnDragOut, ()) override;
    KELTO_METHOD_DECL(void, SetState, (State state, bool instant)) override;
    KELTO_METHOD_DECL(virtual void, OnClick, ());
    // Empty names and null sprites leave the picture as it is.
    KELTO_OVERLOAD_DECL(void, SetSprite, (System::String * sp));
    KELTO_OVERLOAD_DECL(void, SetSprite, (LudraEngine::Sprite * sp));

protected:
    KELTO_MEMBER(UISprite*, mSprite, WEXO_STATE);
    KELTO_MEMBER(UI2DSprite*, mSprite2D, WEXO_STATE);
    KELTO_MEMBER(System::String*, mNormalSprite, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Sprite*, mNormalSprite2D, WEXO_STATE);

    // A drag passing over counts when it highlights any drag or is this
    // button's own.
    bool DragCounts();
};

// Switches an object on or off when clicked.
class UIButtonActivate : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, target);
    KELTO_MEMBER(bool, state);
    KELTO_METHOD_DECL(void, Ctor, ())
    {
        KeltoBehaviour::Ctor();
        state = true;
    }
    KELTO_METHOD_DECL(void, OnClick, ());
};

// The older sprite-swapping button, sprites named in its target's atlas.
class UIImageButton : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_MEMBER(UISprite*, target);
    KELTO_MEMBER(System::String*, normalSprite);
    KELTO_MEMBER(System::String*, hoverSprite);
    KELTO_MEMBER(System::String*, pressedSprite);
    KELTO_MEMBER(System::String*, disabledSprite);
    KELTO_MEMBER(bool, pixelSnap);

    KELTO_METHOD_DECL(void, Ctor, ())
    {
        KeltoBehaviour::Ctor();
        pixelSnap = true;
    }
    KELTO_PROPERTY_DECL(bool, isEnabled, ;, ;)
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnValidate, ());
    KELTO_METHOD_DECL(void, UpdateImage, ());
    KELTO_METHOD_DECL(void, OnHover, (bool isOver));
    KELTO_METHOD_DECL(void, OnPress, (bool pressed));
    KELTO_METHOD_DECL(void, SetSprite, (System::String * sprite));
};
}  // namespace vask::widgets
