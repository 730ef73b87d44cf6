/*
 * Moves the highlight and the selection between controls by key, and turns bound keys into a
 * control's events. Enabled components enter themselves in a static list per kind: the direction
 * getters search the navigation list when no usable explicit neighbour is set, and IsBound reads
 * the binding list. Arrows and clicks change UICamera's hovered object, Tab its selected object.
 * Bindings poll UICamera's key hooks in Update and carry a press over to its release in mPress.
 * The control scheme component listens to UICamera's scheme event only while enabled.
 */
#include "vask/widgets/interaction/UIKeyNavigation.h"

#include <limits>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIPopupList.h"
#include "vask/widgets/render/UIWidget.h"

namespace vask::widgets
{
// Created on first use, so whichever component is enabled first needs no setup. The order of
// entries matters, as it settles ties in Get.
BetterList<UIKeyNavigation*>* UIKeyNavigation::Enabled()
{
    if (list == nullptr)
        list = Kelto::New<BetterList<UIKeyNavigation*>>();
    return list;
}

UIKeyNavigation* UIKeyNavigation::get_current()
{
    GameObject* go = UICamera::get_hoveredObject();
    // Also null when the hovered object has no navigation component of its own.
    return Alive(go) ? go->GetComponent<UIKeyNavigation>() : nullptr;
}

bool UIKeyNavigation::get_isColliderEnabled()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy() && UICamera::HasCollider(get_gameObject());
}

// Unlike isColliderEnabled, this asks for no navigation component, so an explicit neighbour can be
// any active object with a collider.
bool UIKeyNavigation::IsActive(GameObject* go)
{
    return Alive(go) && go->get_activeInHierarchy() && UICamera::HasCollider(go);
}

LudraEngine::Vector3 UIKeyNavigation::GetCenter(GameObject* go)
{
    UIWidget* w = go->GetComponent<UIWidget>();
    Vector3 center = go->get_transform()->get_position();
    if (w != nullptr)
    {
        Kelto::Array<Vector3>* corners = w->get_worldCorners();
        // Corners 0 and 2 are opposite, so their mean is the middle: (0, 0) and (40, 20) give (20,
        // 10). The transform's position may lie elsewhere in the widget.
        center = ((*corners)[0] + (*corners)[2]) * 0.5f;
    }
    UICamera* cam = UICamera::FindCameraForLayer(go->get_layer());
    if (cam == nullptr)
        return center;
    Vector3 screen = cam->get_cachedCamera()->WorldToScreenPoint(center);
    // Depth is dropped so that it adds nothing to the distances compared in Get.
    screen.z = 0;
    return screen;
}

void UIKeyNavigation::OnEnable()
{
    Enabled()->Add(this);
    // On the first enabling mStarted is still false and the engine's own Start call does this;
    // later enablings repeat it here, so a startsSelected control takes the highlight again each
    // time.
    if (mStarted)
        Start();
}

void UIKeyNavigation::OnDisable()
{
    Enabled()->Remove(this);
}

void UIKeyNavigation::Start()
{
    mStarted = true;
    if (startsSelected && get_isColliderEnabled())
        UICamera::set_hoveredObject(get_gameObject());
}

LudraEngine::GameObject* UIKeyNavigation::GetLeft()
{
    // The explicit neighbour is tried before the constraint, so it works even on a Vertical or
    // Explicit control. One that is inactive or has no collider falls through to the search.
    if (IsActive(onLeft))
        return onLeft;
    if (constraint == Constraint::Vertical || constraint == Constraint::Explicit)
        return nullptr;
    // The offset across the direction counts double. A control at (-100, 0) weighs 10000, while
    // one at (-80, -40) weighs 6400 + 80 * 80 = 12800 and loses, although it is nearer in a
    // straight line.
    return Get(Vector3(-1, 0, 0), 1, 2);
}

LudraEngine::GameObject* UIKeyNavigation::GetRight()
{
    if (IsActive(onRight))
        return onRight;
    if (constraint == Constraint::Vertical || constraint == Constraint::Explicit)
        return nullptr;
    return Get(Vector3(1, 0, 0), 1, 2);
}

LudraEngine::GameObject* UIKeyNavigation::GetUp()
{
    if (IsActive(onUp))
        return onUp;
    if (constraint == Constraint::Horizontal || constraint == Constraint::Explicit)
        return nullptr;
    // For vertical moves the weights swap, so here it is the sideways offset that counts double.
    return Get(Vector3(0, 1, 0), 2, 1);
}

LudraEngine::GameObject* UIKeyNavigation::GetDown()
{
    if (IsActive(onDown))
        return onDown;
    if (constraint == Constraint::Horizontal || constraint == Constraint::Explicit)
        return nullptr;
    return Get(Vector3(0, -1, 0), 2, 1);
}

LudraEngine::GameObject* UIKeyNavigation::Get(Vector3 myDir, float x, float y)
{
    LudraEngine::Transform* t = get_transform();
    // The direction is given in the control's own axes, so on a rotated control "left" turns with
    // it.
    myDir = t->TransformDirection(myDir);
    const Vector3 myCenter = GetCenter(get_gameObject());
    float bestDistance = std::numeric_limits<float>::max();
    GameObject* best = nullptr;
    BetterList<UIKeyNavigation*>* navs = Enabled();
    for (int32_t i = 0; i < navs->size; ++i)
    {
        UIKeyNavigation* nav = navs->get_Item(i);
        if (Same(nav, this) || !Alive(nav) || nav->constraint == Constraint::Explicit || !nav->get_isColliderEnabled())
            continue;
        // A fully transparent widget can't be seen, so the highlight must not land on it.
        if (UIWidget* w = nav->GetComponent<UIWidget>(); w != nullptr && w->get_alpha() == 0)
            continue;
        Vector3 dir = GetCenter(nav->get_gameObject()) - myCenter;
        // The cosine of 45 degrees is about 0.7071, just above this limit, so an exact diagonal
        // still counts.
        if (Vector3::Dot(myDir, dir.get_normalized()) < 0.707f)
            continue;
        // Back to local axes, because the weights belong to the control's own x and y. This has to
        // follow the cone test, which compares world directions.
        dir = t->InverseTransformDirection(dir);
        dir.x *= x;
        dir.y *= y;
        const float mag = dir.get_sqrMagnitude();
        // Only a longer offset is rejected; an equal one replaces the earlier find.
        if (mag > bestDistance)
            continue;
        best = nav->get_gameObject();
        bestDistance = mag;
    }
    return best;
}

void UIKeyNavigation::OnNavigate(KeyCode key)
{
    // While a popup list is open, arrows leave the highlight where it is.
    if (UIPopupList::get_isOpen())
        return;
    GameObject* go = nullptr;
    switch (key)
    {
    case KeyCode::UpArrow: go = GetUp(); break;
    case KeyCode::DownArrow: go = GetDown(); break;
    case KeyCode::RightArrow: go = GetRight(); break;
    case KeyCode::LeftArrow: go = GetLeft(); break;
    default: break;
    }
    // Finding no neighbour keeps the present highlight instead of clearing it.
    if (Alive(go))
        UICamera::set_hoveredObject(go);
}

void UIKeyNavigation::OnKey(KeyCode key)
{
    if (key != KeyCode::Tab)
        return;
    GameObject* go = onTab;
    if (!Alive(go))
    {
        const bool shift = Kelto::NotNull(UICamera::GetKey.Get())->Invoke(KeyCode::LeftShift) ||
                           UICamera::GetKey->Invoke(KeyCode::RightShift);
        // The second row is the first reversed. Each getter applies its own constraint, so on a
        // Vertical control without explicit side neighbours Tab can reach only down and up.
        GameObject* (UIKeyNavigation::*const order[2][4])() = {
            {&UIKeyNavigation::GetRight, &UIKeyNavigation::GetDown, &UIKeyNavigation::GetUp, &UIKeyNavigation::GetLeft},
            {&UIKeyNavigation::GetLeft, &UIKeyNavigation::GetUp, &UIKeyNavigation::GetDown, &UIKeyNavigation::GetRight},
        };
        for (auto step : order[shift ? 1 : 0])
            if (go = (this->*step)(); Alive(go))
                break;
    }
    if (Alive(go))
        UICamera::set_selectedObject(go);
}

void UIKeyNavigation::OnClick()
{
    // The target has to be active but, unlike a direction's neighbour, needs no collider.
    if (Alive(onClick) && onClick->get_activeInHierarchy())
        UICamera::set_hoveredObject(onClick);
}

void UIButtonKeys::OnEnable()
{
    // Goes first, so that the component enters the list with its neighbours already in the fields
    // the getters read.
    Upgrade();
    UIKeyNavigation::OnEnable();
}

namespace
{
// An older neighbour moves into its new field when that is empty.
void MoveOlder(Kelto::Ref<LudraEngine::GameObject>& now, Kelto::Ref<UIButtonKeys>& old)
{
    if (now != nullptr || !Alive(old))
        return;
    now = old->get_gameObject();
    // Emptying the old field makes the move happen once: if the new field is cleared later, the
    // next enabling finds nothing to bring back.
    old = nullptr;
}
}  // namespace

void UIButtonKeys::Upgrade()
{
    MoveOlder(onClick, selectOnClick);
    MoveOlder(onLeft, selectOnLeft);
    MoveOlder(onRight, selectOnRight);
    MoveOlder(onUp, selectOnUp);
    MoveOlder(onDown, selectOnDown);
}

BetterList<UIKeyBinding*>* UIKeyBinding::Enabled()
{
    if (mList == nullptr)
        mList = Kelto::New<BetterList<UIKeyBinding*>>();
    return mList;
}

bool UIKeyBinding::Held(KeyCode key)
{
    // Asks UICamera's hook and not the engine's input directly, so a replaced hook also governs
    // the modifiers.
    return Kelto::NotNull(UICamera::GetKey.Get())->Invoke(key);
}

// Only enabled bindings count, and their modifier is ignored: a binding to Shift and A reports A
// as bound.
bool UIKeyBinding::IsBound(KeyCode key)
{
    BetterList<UIKeyBinding*>* bindings = Enabled();
    for (int32_t i = 0; i < bindings->size; ++i)
        if (UIKeyBinding* b = bindings->get_Item(i); b != nullptr && b->keyCode == key)
            return true;
    return false;
}

void UIKeyBinding::OnEnable()
{
    Enabled()->Add(this);
}

void UIKeyBinding::OnDisable()
{
    Enabled()->Remove(this);
}

void UIKeyBinding::Start()
{
    UIInput* input = GetComponent<UIInput>();
    // Looked up once; Update relies on it to choose between selecting and hovering.
    mIsInput = input != nullptr;
    if (input != nullptr)
        EventDelegate::Add(input->onSubmit, EventDelegate::Callback::Bind<&UIKeyBinding::OnSubmit>(this));
}

void UIKeyBinding::OnSubmit()
{
    // The current key tells whether this binding's key caused the submit. Without the mark, the
    // release of that key would select the field it has just submitted.
    if (UICamera::get_currentKey() == keyCode && IsModifierActive())
        mIgnoreUp = true;
}

bool UIKeyBinding::IsModifierActive()
{
    switch (modifier)
    {
    case Modifier::Any: return true;
    case Modifier::Shift: return Held(KeyCode::LeftShift) || Held(KeyCode::RightShift);
    case Modifier::Control: return Held(KeyCode::LeftControl) || Held(KeyCode::RightControl);
    case Modifier::Alt: return Held(KeyCode::LeftAlt) || Held(KeyCode::RightAlt);
    case Modifier::None:
        // None demands that no modifier is held, whereas Any doesn't look: with Control down, a
        // None binding rests and an Any binding works.
        return !(Held(KeyCode::LeftAlt) || Held(KeyCode::RightAlt) || Held(KeyCode::LeftControl) ||
                 Held(KeyCode::RightControl) || Held(KeyCode::LeftShift) || Held(KeyCode::RightShift));
    }
    // A stored modifier outside the table binds nothing.
    return false;
}

void UIKeyBinding::Update()
{
    if (UICamera::get_inputHasFocus() || keyCode == KeyCode::None || !IsModifierActive())
        return;
    const bool keyDown = Kelto::NotNull(UICamera::GetKeyDown.Get())->Invoke(keyCode);
    const bool keyUp = Kelto::NotNull(UICamera::GetKeyUp.Get())->Invoke(keyCode);
    // Set before the release is tested, so a key that goes down and up within one frame still
    // sends press, release and click.
    if (keyDown)
        mPress = true;
    if (action == Action::PressAndClick || action == Action::All)
    {
        if (keyDown)
        {
            // Set before the events go out, so that their handlers can read which key caused them.
            UICamera::set_currentKey(keyCode);
            OnBindingPress(true);
        }
        if (mPress && keyUp)
        {
            UICamera::set_currentKey(keyCode);
            OnBindingPress(false);
            OnBindingClick();
        }
    }
    if ((action == Action::Select || action == Action::All) && keyUp)
    {
        if (mIsInput)
        {
            // Focus is asked again because with Action::All the click sent just above may have
            // given it to an input.
            if (!mIgnoreUp && !UICamera::get_inputHasFocus() && mPress)
                UICamera::set_selectedObject(get_gameObject());
            // Cleared on this release whether or not it was swallowed, so one submit suppresses at
            // most one selection.
            mIgnoreUp = false;
        }
        else if (mPress)
            UICamera::set_hoveredObject(get_gameObject());
    }
    // Cleared last, since both blocks above still need to know that the press was seen.
    if (keyUp)
        mPress = false;
}

void UIKeyBinding::OnBindingPress(bool pressed)
{
    UICamera::Notify(get_gameObject(), UICamera::NameOf(UICamera::Message::OnPress), Kelto::Box(pressed));
}

void UIKeyBinding::OnBindingClick()
{
    UICamera::Notify(get_gameObject(), UICamera::NameOf(UICamera::Message::OnClick), nullptr);
}

void UIShowControlScheme::Ctor()
{
    KeltoBehaviour::Ctor();
    controller = true;
}

void UIShowControlScheme::OnEnable()
{
    // The event is shared, so the handler is added to those already there instead of replacing
    // them.
    UICamera::onSchemeChange = UICamera::OnSchemeChange::Combine(
        UICamera::onSchemeChange, UICamera::OnSchemeChange::Bind<&UIShowControlScheme::OnScheme>(this));
    // The event reports only changes, so the present scheme has to be applied by hand.
    OnScheme();
}

void UIShowControlScheme::OnDisable()
{
    // The delegate is bound anew to the same method and object as in OnEnable, which is how Remove
    // finds the entry. The target stays as the last scheme left it.
    UICamera::onSchemeChange = UICamera::OnSchemeChange::Remove(
        UICamera::onSchemeChange, UICamera::OnSchemeChange::Bind<&UIShowControlScheme::OnScheme>(this));
}

void UIShowControlScheme::OnScheme()
{
    if (!Alive(target))
        return;
    switch (UICamera::get_currentScheme())
    {
    case UICamera::ControlScheme::Mouse: target->SetActive(mouse); break;
    case UICamera::ControlScheme::Touch: target->SetActive(touch); break;
    case UICamera::ControlScheme::Controller: target->SetActive(controller); break;
    }
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIKeyNavigation)
KELTO_DEFINE(vask::widgets::UIButtonKeys)
KELTO_DEFINE(vask::widgets::UIKeyBinding)
KELTO_DEFINE(vask::widgets::UIShowControlScheme)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIKeyNavigation::Constraint, ::Kelto::kGameAssembly, "vask.widgets", "UIKeyNavigation/Constraint")
KELTO_DEFINE_ENUM(UIKeyBinding::Action, ::Kelto::kGameAssembly, "vask.widgets", "UIKeyBinding/Action")
KELTO_DEFINE_ENUM(UIKeyBinding::Modifier, ::Kelto::kGameAssembly, "vask.widgets", "UIKeyBinding/Modifier")
}
