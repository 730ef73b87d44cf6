/*
 * Tints a widget, renderer or light to match a button's state. Pointer events pass through Reacts,
 * which drops them for a disabled button or a missing target, and then SetState records the state
 * and UpdateColor starts a colour tween on tweenTarget. OnInit has to run before any painting,
 * because it finds that target and remembers its colour as the one for Normal. Two free functions
 * switch colliders on behalf of buttons.
 */
#include "vask/widgets/interaction/UIButtonColor.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Resources.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/tween/UITweens.h"

namespace vask::widgets
{
using LudraEngine::Color;
using LudraEngine::GameObject;

bool SetColliderEnabled(GameObject* go, bool value)
{
    // A 3D collider takes precedence, and a 2D one is touched only when there is none. The result
    // tells the caller whether anything was switched; UIButton falls back to its component flag on
    // false.
    if (LudraEngine::Collider* c = go->GetComponent<LudraEngine::Collider>(); c != nullptr)
    {
        c->set_enabled(value);
        return true;
    }
    if (LudraEngine::Collider2D* c2D = go->GetComponent<LudraEngine::Collider2D>(); c2D != nullptr)
    {
        c2D->set_enabled(value);
        return true;
    }
    return false;
}

void DisableCollidersInChildren(GameObject* go)
{
    // Unlike SetColliderEnabled this covers both kinds and every collider found, not just the
    // first.
    Kelto::Array<LudraEngine::Collider*>* colliders = go->GetComponentsInChildren<LudraEngine::Collider>();
    for (int32_t i = 0; i < colliders->get_Length(); ++i)
        (*colliders)[i]->set_enabled(false);
    Kelto::Array<LudraEngine::Collider2D*>* colliders2D = go->GetComponentsInChildren<LudraEngine::Collider2D>();
    for (int32_t i = 0; i < colliders2D->get_Length(); ++i)
        (*colliders2D)[i]->set_enabled(false);
}

void UIButtonColor::Ctor()
{
    UIWidgetContainer::Ctor();
    // Channels are given as parts of 255, so the hover colour is about 0.88, 0.78, 0.59.
    hover = Color(225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
    pressed = Color(183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f);
    disabledColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    duration = 0.2f;
}

Color UIButtonColor::get_defaultColor()
{
    CacheDefaultColor();
    return mDefaultColor;
}

// Repaints in the remembered state: forcing Disabled first makes any other
// state a change, while Disabled itself stays (its colour is its own).
void UIButtonColor::set_defaultColor(Color value)
{
    // Initialising later would replace the new value with the colour found on the target.
    CacheDefaultColor();
    mDefaultColor = value;
    const State remembered = mState;
    mState = State::Disabled;
    SetState(remembered, false);
}

void UIButtonColor::Start()
{
    CacheDefaultColor();
    // Shown at once, so a button that starts disabled does not fade into its disabled colour.
    if (!get_isEnabled())
        SetState(State::Disabled, true);
}

void UIButtonColor::OnInit()
{
    mInitDone = true;
    if (!Alive(tweenTarget))
        tweenTarget = get_gameObject();
    // The first of widget, renderer and light that is present supplies the default colour, so a
    // renderer beside a widget is not consulted.
    mWidget = tweenTarget->GetComponent<UIWidget>();
    Color found;
    if (mWidget != nullptr)
        found = mWidget->get_color();
    else if (LudraEngine::Renderer* ren = tweenTarget->GetComponent<LudraEngine::Renderer>(); ren != nullptr)
    {
        LudraEngine::Material* mat =
            LudraEngine::Application::get_isPlaying() ? ren->get_material() : ren->get_sharedMaterial();
        found = Kelto::NotNull(mat)->get_color();
    }
    else if (LudraEngine::Light* light = tweenTarget->GetComponent<LudraEngine::Light>(); light != nullptr)
        found = light->get_color();
    else
    {
        // Nothing to tint: every later event finds no target.
        tweenTarget = nullptr;
        // Taken back so that a later SetState tries again, this time with the button's own object
        // as the target.
        mInitDone = false;
        return;
    }
    // Both start out equal, but set_defaultColor changes only mDefaultColor, so mStartingColor
    // keeps the colour that was found.
    mDefaultColor = found;
    mStartingColor = found;
}

void UIButtonColor::OnEnable()
{
    // The hover refresh comes before the touch checks, so a button enabled under a held press ends
    // up Pressed and not Hover.
    if (mInitDone)
        OnHover(UICamera::IsHighlighted(get_gameObject()));
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    if (touch == nullptr)
        return;
    if (Same(touch->pressed.Get(), get_gameObject()))
        OnPress(true);
    else if (Same(touch->current.Get(), get_gameObject()))
        OnHover(true);
}

void UIButtonColor::OnDisable()
{
    if (!mInitDone || !Alive(tweenTarget))
        return;
    // SetState does nothing when the state is already Normal, and a tween back to the default
    // colour may still be running then. The lines below set the final colour and stop that tween,
    // so the target is not left at a colour in between.
    SetState(State::Normal, true);
    if (TweenColor* tc = tweenTarget->GetComponent<TweenColor>(); tc != nullptr)
    {
        tc->set_value(mDefaultColor);
        tc->set_enabled(false);
    }
}

bool UIButtonColor::Reacts()
{
    if (!get_isEnabled())
        return false;
    // Initialisation comes before the target test because OnInit may fill in tweenTarget or clear
    // it.
    CacheDefaultColor();
    return Alive(tweenTarget);
}

void UIButtonColor::OnHover(bool isOver)
{
    if (Reacts())
        SetState(isOver ? State::Hover : State::Normal, false);
}

void UIButtonColor::OnPress(bool isPressed)
{
    // The release branch reads the current touch, so without one the event is dropped, presses
    // included.
    if (!Reacts() || UICamera::currentTouch == nullptr)
        return;
    if (isPressed)
    {
        SetState(State::Pressed, false);
        return;
    }
    // A touch screen has no hover: only a controller, or a mouse still over
    // the button, returns it to Hover.
    GameObject* self = get_gameObject();
    const bool overSelf = Same(UICamera::currentTouch->current.Get(), self);
    const UICamera::ControlScheme scheme = UICamera::get_currentScheme();
    if (overSelf && scheme == UICamera::ControlScheme::Controller)
        SetState(State::Hover, false);
    else if (overSelf && scheme == UICamera::ControlScheme::Mouse && Same(UICamera::get_hoveredObject(), self))
        SetState(State::Hover, false);
    else
        SetState(State::Normal, false);
}

void UIButtonColor::OnDragOver()
{
    if (Reacts())
        SetState(State::Pressed, false);
}

void UIButtonColor::OnDragOut()
{
    if (Reacts())
        SetState(State::Normal, false);
}

void UIButtonColor::SetState(State state, bool instant)
{
    if (!mInitDone)
    {
        // Set before the call so that a SetState reached from within OnInit does not initialise
        // again.
        mInitDone = true;
        OnInit();
    }
    // A repeated state returns here, which keeps a running tween from being restarted.
    if (mState == state)
        return;
    // The state is recorded even when there is no target to paint.
    mState = state;
    UpdateColor(instant);
}

void UIButtonColor::UpdateColor(bool instant)
{
    if (!Alive(tweenTarget))
        return;
    // Normal has no case of its own and keeps this default colour.
    Color c = mDefaultColor;
    switch (mState)
    {
    case State::Hover: c = hover; break;
    case State::Pressed: c = pressed; break;
    case State::Disabled: c = disabledColor; break;
    default: break;
    }
    TweenColor* tc = TweenColor::Begin(tweenTarget, duration, c);
    if (instant && tc != nullptr)
    {
        // An instant change still begins the tween, then jumps to its end colour and switches it
        // off so that it cannot animate.
        tc->set_value(tc->to);
        tc->set_enabled(false);
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIWidgetContainer)
KELTO_DEFINE(vask::widgets::UIButtonColor)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIButtonColor::State, ::Kelto::kGameAssembly, "vask.widgets", "UIButtonColor/State")
}
