/*
 * Gives buttons a picture per state and a click action. In UIButton pointer events end in
 * SetState, which lets the base class tint first and then swaps the sprite or 2D sprite that
 * OnInit found on the tinted widget. Whether it is enabled depends on the component and its
 * colliders, and set_isEnabled brings the visible state along. UIButtonActivate only switches its
 * target on a click. UIImageButton stands apart from the colour machine and picks its sprite
 * directly from its collider, highlight and press events.
 */
#include "vask/widgets/interaction/UIButton.h"

#include "LudraEngine/Physics.h"
#include "LudraEngine/Physics2D.h"
#include "LudraEngine/Sprite.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"

namespace vask::widgets
{
using LudraEngine::GameObject;
using System::String;

void UIButton::Ctor()
{
    UIButtonColor::Ctor();
    onClick = Kelto::New<EventDelegate::List>();
}

// The collider decides: a button without an enabled one takes no touches.
bool UIButton::get_isEnabled()
{
    if (!get_enabled())
        return false;
    // A disabled 3D collider does not settle the matter, as an enabled 2D one still makes the
    // button enabled.
    if (LudraEngine::Collider* c = GetComponent<LudraEngine::Collider>(); c != nullptr && c->get_enabled())
        return true;
    LudraEngine::Collider2D* c2D = GetComponent<LudraEngine::Collider2D>();
    return c2D != nullptr && c2D->get_enabled();
}

void UIButton::set_isEnabled(bool value)
{
    if (get_isEnabled() == value)
        return;
    // With no collider to switch, the component's own enabled flag is set instead and no state is
    // changed here.
    if (!SetColliderEnabled(get_gameObject(), value))
    {
        set_enabled(value);
        return;
    }
    // All buttons on the object share the collider that was just switched, so each of them has to
    // change its look, not only this one.
    Kelto::Array<UIButton*>* buttons = get_gameObject()->GetComponents<UIButton>();
    for (int32_t i = 0; i < buttons->get_Length(); ++i)
        (*buttons)[i]->SetState(value ? State::Normal : State::Disabled, false);
}

String* UIButton::get_normalSprite()
{
    CacheDefaultColor();
    return mNormalSprite;
}

void UIButton::set_normalSprite(String* value)
{
    // Comes before the assignment because OnInit fills mNormalSprite from the sprite on screen and
    // would overwrite the new value if it ran later.
    CacheDefaultColor();
    // Compares with the picture on screen, not the state, since the normal sprite can be showing
    // in other states. A hovered button without a hoverSprite shows it, for example, and must
    // change now. Otherwise the new name is only stored, and appears at once just in the Normal
    // state.
    if (mSprite != nullptr && !NoText(mNormalSprite) && String::Equals(mNormalSprite, mSprite->get_spriteName()))
    {
        mNormalSprite = value;
        SetSprite(value);
        return;
    }
    mNormalSprite = value;
    if (mState == State::Normal)
        SetSprite(value);
}

LudraEngine::Sprite* UIButton::get_normalSprite2D()
{
    CacheDefaultColor();
    return mNormalSprite2D;
}

void UIButton::set_normalSprite2D(LudraEngine::Sprite* value)
{
    CacheDefaultColor();
    // The same rule as for sprite names, but comparing the sprite objects themselves.
    if (mSprite2D != nullptr && mNormalSprite2D != nullptr && Same(mNormalSprite2D.Get(), mSprite2D->get_sprite2D()))
    {
        mNormalSprite2D = value;
        SetSprite(value);
        return;
    }
    mNormalSprite2D = value;
    if (mState == State::Normal)
        SetSprite(value);
}

void UIButton::OnInit()
{
    // The base call must come first because it finds mWidget. The casts give null for a widget of
    // another kind or none at all, and the button then only tints.
    UIButtonColor::OnInit();
    mSprite = dynamic_cast<UISprite*>(mWidget.Get());
    mSprite2D = dynamic_cast<UI2DSprite*>(mWidget.Get());
    if (mSprite != nullptr)
        mNormalSprite = mSprite->get_spriteName();
    if (mSprite2D != nullptr)
        mNormalSprite2D = mSprite2D->get_sprite2D();
}

void UIButton::OnEnable()
{
    // A disabled button takes its look at once, without a colour tween. An enabled one is
    // refreshed only after initialisation, and then either way, so a hover left from before is
    // cleared when the pointer has gone.
    if (!get_isEnabled())
        SetState(State::Disabled, true);
    else if (mInitDone)
        OnHover(Same(UICamera::get_hoveredObject(), get_gameObject()));
}

bool UIButton::DragCounts()
{
    return dragHighlight ||
           (UICamera::currentTouch != nullptr && Same(UICamera::currentTouch->pressed.Get(), get_gameObject()));
}

void UIButton::OnDragOver()
{
    // Reacts comes first, so a disabled button ignores drags whatever dragHighlight says.
    if (Reacts() && DragCounts())
        SetState(State::Pressed, false);
}

void UIButton::OnDragOut()
{
    if (Reacts() && DragCounts())
        SetState(State::Normal, false);
}

// The sprite follows on every call, also when the state did not change.
void UIButton::SetState(State state, bool instant)
{
    // Must run before the sprite tests, since the first call initialises the button and fills
    // mSprite and mSprite2D.
    UIButtonColor::SetState(state, instant);
    if (mSprite != nullptr)
    {
        switch (state)
        {
        case State::Normal: SetSprite(mNormalSprite.Get()); break;
        // Only Hover falls back to the normal sprite. An empty pressed or disabled name is ignored
        // by SetSprite, so going from Hover to Pressed without a pressedSprite keeps the hover
        // picture.
        case State::Hover: SetSprite(NoText(hoverSprite) ? mNormalSprite.Get() : hoverSprite.Get()); break;
        case State::Pressed: SetSprite(pressedSprite.Get()); break;
        case State::Disabled: SetSprite(disabledSprite.Get()); break;
        }
    }
    else if (mSprite2D != nullptr)
    {
        switch (state)
        {
        case State::Normal: SetSprite(mNormalSprite2D.Get()); break;
        case State::Hover:
            SetSprite(hoverSprite2D == nullptr ? mNormalSprite2D.Get() : hoverSprite2D.Get());
            break;
        case State::Pressed: SetSprite(pressedSprite2D.Get()); break;
        case State::Disabled: SetSprite(disabledSprite2D.Get()); break;
        }
    }
}

// A click arriving while another button's callbacks run is dropped.
void UIButton::OnClick()
{
    if (current != nullptr || !get_isEnabled())
        return;
    current = this;
    EventDelegate::Execute(onClick);
    current = nullptr;
}

void UIButton::SetSprite(String* sp)
{
    // An unchanged name returns early, so a repeated SetState does not resize the sprite through
    // MakePixelPerfect again.
    if (mSprite == nullptr || NoText(sp) || String::Equals(mSprite->get_spriteName(), sp))
        return;
    mSprite->set_spriteName(sp);
    if (pixelSnap)
        mSprite->MakePixelPerfect();
}

void UIButton::SetSprite(LudraEngine::Sprite* sp)
{
    if (sp == nullptr || mSprite2D == nullptr || Same(mSprite2D->get_sprite2D(), sp))
        return;
    mSprite2D->set_sprite2D(sp);
    if (pixelSnap)
        mSprite2D->MakePixelPerfect();
}

void UIButtonActivate::OnClick()
{
    if (Alive(target))
        WexoTools::SetActive(target, state);
}

bool UIImageButton::get_isEnabled()
{
    // Only a 3D collider counts here. Without one the button reads as disabled and the setter has
    // no effect.
    LudraEngine::Collider* c = GetComponent<LudraEngine::Collider>();
    return c != nullptr && c->get_enabled();
}

void UIImageButton::set_isEnabled(bool value)
{
    LudraEngine::Collider* c = GetComponent<LudraEngine::Collider>();
    if (c == nullptr || c->get_enabled() == value)
        return;
    // The collider is switched first because UpdateImage reads the enabled state back from it.
    c->set_enabled(value);
    UpdateImage();
}

void UIImageButton::OnEnable()
{
    if (target == nullptr)
        target = GetComponentInChildren<UISprite>();
    UpdateImage();
}

// An editing aid: empty state names take the sprite shown now.
void UIImageButton::OnValidate()
{
    if (target == nullptr)
        return;
    String* shown = target->get_spriteName();
    if (NoText(normalSprite))
        normalSprite = shown;
    if (NoText(hoverSprite))
        hoverSprite = shown;
    if (NoText(pressedSprite))
        pressedSprite = shown;
    if (NoText(disabledSprite))
        disabledSprite = shown;
}

void UIImageButton::UpdateImage()
{
    if (target == nullptr)
        return;
    // Chooses between disabled, hover and normal only. The pressed picture comes from OnPress
    // alone and lasts until the next update replaces it.
    if (!get_isEnabled())
        SetSprite(disabledSprite);
    else
        SetSprite(UICamera::IsHighlighted(get_gameObject()) ? hoverSprite.Get() : normalSprite.Get());
}

void UIImageButton::OnHover(bool isOver)
{
    // A disabled button ignores the pointer, which keeps its disabled picture in place.
    if (get_isEnabled() && target != nullptr)
        SetSprite(isOver ? hoverSprite.Get() : normalSprite.Get());
}

void UIImageButton::OnPress(bool pressed)
{
    if (pressed)
        SetSprite(pressedSprite);
    else
        UpdateImage();
}

// Only names the target's atlas holds are shown.
void UIImageButton::SetSprite(String* sprite)
{
    if (target == nullptr || target->get_atlas() == nullptr || target->get_atlas()->GetSprite(sprite) == nullptr)
        return;
    target->set_spriteName(sprite);
    if (pixelSnap)
        target->MakePixelPerfect();
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIButton)
KELTO_DEFINE(vask::widgets::UIButtonActivate)
KELTO_DEFINE(vask::widgets::UIImageButton)
