/*
 * Turns pointer, selection and move events into a control's look and into the choice of the next
 * selected control. Event handlers set a flag first, then evaluate: the flags are reduced to a
 * stored state, the disabled look is laid over it when the control is not interactable, and the
 * result goes out as a tint, a sprite or an animator trigger. Enabling puts the control in the
 * shared list and disabling takes it out, and the neighbour search scans that list. Property
 * setters skip the flag step and show the stored state again.
 */
#include "LudraUI/UI/Controls/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Quaternion.h"
#include "LudraEngine/Transform.h"
#include "LudraUI/EventSystems/EventSystem.h"
#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/EngineObjects.h"
#include "LudraUI/UI/Core/SetPropertyUtility.h"
#include "LudraUI/UI/Core/StoredValues.h"
#include "LudraUI/UI/Graphics/Image.h"

namespace LudraEngine::UI
{
namespace
{
// One more than the highest enum value (Animation is 3, Explicit is 4), as the tables start at 0.
// Adding a transition or a mode means raising the count, or OnAfterDeserialize treats the new
// stored value as out of range.
constexpr int32_t kTransitionCount = 4;
constexpr int32_t kNavigationModeCount = 5;

// Not clamped: 245 gives about 0.961 and 128 about 0.502.
LudraEngine::Color FromBytes(float r, float g, float b, float a)
{
    return LudraEngine::Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// No tolerance: colours that differ in the last bit are different, and a NaN component is unequal
// even to itself.
bool SameColor(LudraEngine::Color a, LudraEngine::Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Automatic (3) contains both Horizontal (1) and Vertical (2). Explicit (4) shares no bit with
// either, so FindAlong has to handle it before testing bits.
bool HasBit(Navigation::Mode mode, Navigation::Mode bit)
{
    return (static_cast<int32_t>(mode) & static_cast<int32_t>(bit)) != 0;
}
}  // namespace

bool operator==(const ColorBlock& a, const ColorBlock& b)
{
    return SameColor(a.m_NormalColor, b.m_NormalColor) && SameColor(a.m_HighlightedColor, b.m_HighlightedColor) &&
           SameColor(a.m_PressedColor, b.m_PressedColor) && SameColor(a.m_DisabledColor, b.m_DisabledColor) &&
           a.m_ColorMultiplier == b.m_ColorMultiplier && a.m_FadeDuration == b.m_FadeDuration;
}

ColorBlock ColorBlock::get_defaultColorBlock()
{
    ColorBlock block{};
    block.m_NormalColor = FromBytes(255, 255, 255, 255);
    block.m_HighlightedColor = FromBytes(245, 245, 245, 255);
    block.m_PressedColor = FromBytes(200, 200, 200, 255);
    block.m_DisabledColor = FromBytes(200, 200, 200, 128);
    block.m_ColorMultiplier = 1;
    block.m_FadeDuration = 0.1f;
    return block;
}

// Builds the attribute that m_ColorMultiplier is declared with. It describes the range and does
// not enforce it: the property setter stores a value outside 1 to 5 as given.
System::Object* ColorBlock::Range(float min, float max)
{
    return Kelto::New<LudraEngine::RangeAttribute>(min, max);
}

// A record made for a control whose stored one is missing therefore starts with a usable name for
// each look.
void AnimationTriggers::Ctor()
{
    m_NormalTrigger = Kelto::Str(kDefaultNormalAnimName);
    m_HighlightedTrigger = Kelto::Str(kDefaultSelectedAnimName);
    m_PressedTrigger = Kelto::Str(kDefaultPressedAnimName);
    m_DisabledTrigger = Kelto::Str(kDefaultDisabledAnimName);
}

// Automatic holds both direction bits, so a control with untouched settings searches in all four
// directions.
Navigation Navigation::get_defaultNavigation()
{
    Navigation navigation{};
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}

System::Object* Selectable::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Selectable"), 70);
}

System::Object* Selectable::IsPressedIsObsolete()
{
    return Kelto::New<System::ObsoleteAttribute>(Kelto::Str("Is Pressed no longer requires eventData"));
}

System::Object* Selectable::Tooltip(const char* text)
{
    return Kelto::New<LudraEngine::TooltipAttribute>(Kelto::Str(text));
}

// Created on first use, so a search or a read of allSelectables works before any control has been
// enabled.
Selectable::SelectableList* Selectable::List()
{
    if (s_List == nullptr)
        s_List = Kelto::New<SelectableList>();
    return s_List;
}

Selectable::SelectableList* Selectable::get_allSelectables()
{
    return List();
}

void Selectable::Ctor()
{
    UIBehaviour::Ctor();
    List();
    m_Navigation = Navigation::get_defaultNavigation();
    m_Transition = Transition::ColorTint;
    m_Colors = ColorBlock::get_defaultColorBlock();
    m_SpriteState = SpriteState{};
    m_AnimationTriggers = Kelto::New<AnimationTriggers>();
    m_Interactable = true;
    m_TargetGraphic = nullptr;
    m_GroupsAllowInteraction = true;
    m_CurrentSelectionState = SelectionState::Normal;
    m_CanvasGroupCache = Kelto::New<CanvasGroupList>();
}

// Repairs stored values in place without going through the setters, so no look is shown from here;
// OnEnable shows it later. The structs are edited as copies and written back whole. The multiplier
// and the fade are tested for being finite, not for their range.
void Selectable::OnAfterDeserialize()
{
    m_Transition = StoredEnumOrDefault(m_Transition, kTransitionCount, Transition::ColorTint, "Selectable", "m_Transition");
    Navigation navigation = m_Navigation;
    navigation.m_Mode = StoredEnumOrDefault(navigation.m_Mode, kNavigationModeCount, Navigation::Mode::Automatic,
                                            "Selectable", "m_Navigation.m_Mode");
    m_Navigation = navigation;
    ColorBlock colors = m_Colors;
    const ColorBlock defaults = ColorBlock::get_defaultColorBlock();
    colors.m_ColorMultiplier =
        StoredFiniteOr(colors.m_ColorMultiplier, defaults.m_ColorMultiplier, "Selectable", "m_Colors.m_ColorMultiplier");
    colors.m_FadeDuration =
        StoredFiniteOr(colors.m_FadeDuration, defaults.m_FadeDuration, "Selectable", "m_Colors.m_FadeDuration");
    m_Colors = colors;
    if (m_AnimationTriggers == nullptr)
        m_AnimationTriggers = Kelto::New<AnimationTriggers>();
}

void Selectable::set_navigation(Navigation value)
{
    SetStructProperty(m_Navigation, value);
}

void Selectable::set_transition(Transition value)
{
    SetStructProperty(m_Transition, value);
}

void Selectable::set_colors(ColorBlock value)
{
    SetStructProperty(m_Colors, value);
}

void Selectable::set_spriteState(SpriteState value)
{
    SetStructProperty(m_SpriteState, value);
}

// Reference properties compare and store through SetClass. Editing a name inside the current
// record does not come through here and shows nothing by itself.
void Selectable::set_animationTriggers(AnimationTriggers* value)
{
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
        OnSetProperty();
}

void Selectable::set_targetGraphic(Graphic* value)
{
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
        OnSetProperty();
}

// The stored selection state is left alone. A control switched off under the pointer shows the
// disabled look, and when switched on again it returns to the highlighted look without a new
// event.
void Selectable::set_interactable(bool value)
{
    SetStructProperty(m_Interactable, value);
}

Image* Selectable::get_image()
{
    return dynamic_cast<Image*>(static_cast<Graphic*>(m_TargetGraphic));
}

void Selectable::set_image(Image* value)
{
    m_TargetGraphic = value;
}

LudraEngine::Animator* Selectable::get_animator()
{
    return GetComponent<LudraEngine::Animator>();
}

// A target that is already set is kept; otherwise a graphic on the same object is used. If there
// is none, the tint and sprite looks do nothing.
void Selectable::Awake()
{
    if (m_TargetGraphic == nullptr)
        m_TargetGraphic = GetComponent<Graphic>();
}

// OnSelect raises the selection flag even while the control is inactive, and its evaluation then
// stops early. Reading the flag here lets such a control come up highlighted. The look is applied
// instantly, so there is no fade from whatever was shown before.
void Selectable::OnEnable()
{
    UIBehaviour::OnEnable();
    List()->Add(this);
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    InternalEvaluateAndTransitionToSelectionState(true);
}

// Leaves the list first, so searches stop finding this control, then clears flags that would
// otherwise survive until the next enable. The base call comes last, mirroring OnEnable.
void Selectable::OnDisable()
{
    List()->Remove(this);
    InstantClearState();
    UIBehaviour::OnDisable();
}

void Selectable::OnCanvasGroupChanged()
{
    bool allow = true;
    CanvasGroupList* groups = Kelto::NotNull(static_cast<CanvasGroupList*>(m_CanvasGroupCache));
    for (LudraEngine::Transform* t = get_transform(); !IsGone(t); t = t->get_parent())
    {
        t->GetComponents<LudraEngine::CanvasGroup>(groups);
        bool stop = false;
        // The whole level is read even after stop is set, so several groups on one object all
        // count. Once allow is false it stays false. Example: an interactable group that ignores
        // its parents ends the walk with allow true, whatever a group further up says.
        for (int32_t i = 0; i < groups->get_Count(); ++i)
        {
            LudraEngine::CanvasGroup* group = groups->get_Item(i);
            const bool groupInteractable = group->get_interactable();
            allow = allow && groupInteractable;
            stop = stop || !groupInteractable || group->get_ignoreParentGroups();
        }
        if (stop)
            break;
    }
    // Emptied so the reused list does not hold on to groups between walks.
    groups->Clear();
    if (allow != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = allow;
        OnSetProperty();
    }
}

void Selectable::Select()
{
    LudraEngine::EventSystems::EventSystem* system = LudraEngine::EventSystems::EventSystem::get_current();
    if (system == nullptr || system->get_alreadySelecting())
        return;
    system->SetSelectedGameObject(get_gameObject(), system->get_baseEventDataCache());
}

// Holding the button is not enough: dragging off the control ends the pressed state, and dragging
// back while still holding restores it.
bool Selectable::IsPressed()
{
    return IsActive() && m_PointerInside && m_PointerDown;
}

// Pressed and highlighted exclude each other. Without a pointer event, selection or a pointer
// inside is enough. With one, the object where the press began matters too.
bool Selectable::IsHighlighted(BaseEventData* eventData)
{
    if (!IsActive() || IsPressed())
        return false;
    auto* pointer = dynamic_cast<PointerEventData*>(eventData);
    if (pointer == nullptr)
        return m_HasSelection || m_PointerInside;
    if (m_HasSelection)
        return true;
    LudraEngine::GameObject* press = pointer->get_pointerPress();
    LudraEngine::GameObject* own = get_gameObject();
    const bool pressedHere = LudraEngine::Object::op_Equality(press, own);
    // The press began here and was dragged off: the control stays highlighted while the button is
    // held.
    if (m_PointerDown && !m_PointerInside && pressedHere)
        return true;
    if (!m_PointerDown && m_PointerInside && pressedHere)
        return true;
    // With no press under way, hovering highlights. If the press began on another object and was
    // dragged over this one, press is that object, and the result is false unless the control is
    // selected.
    return !m_PointerDown && m_PointerInside && IsGone(press);
}

// The order sets the priority: pressed, then highlighted, then normal.
void Selectable::UpdateSelectionState(BaseEventData* eventData)
{
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState(BaseEventData* eventData)
{
    if (!IsActive())
        return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

// Disabled is applied to a local copy and never stored, so the pointer and selection state
// survives a spell of being non-interactable. An inactive control keeps its stored state here.
void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
{
    SelectionState state = m_CurrentSelectionState;
    if (IsActive() && !IsInteractable())
        state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

// The tint, sprite and trigger for a state are chosen here, but just the one matching the
// transition mode is used. The normal state leaves sprite null, which clears the override.
void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    LudraEngine::Color tint{0, 0, 0, 1};
    LudraEngine::Sprite* sprite = nullptr;
    const ColorBlock colors = m_Colors;
    const SpriteState sprites = m_SpriteState;
    switch (state)
    {
    case SelectionState::Normal:
        tint = colors.m_NormalColor;
        break;
    case SelectionState::Highlighted:
        tint = colors.m_HighlightedColor;
        sprite = sprites.m_HighlightedSprite;
        break;
    case SelectionState::Pressed:
        tint = colors.m_PressedColor;
        sprite = sprites.m_PressedSprite;
        break;
    case SelectionState::Disabled:
        tint = colors.m_DisabledColor;
        sprite = sprites.m_DisabledSprite;
        break;
    }
    // Nothing is shown on an object that is inactive in the hierarchy; OnEnable applies the look
    // when it comes back.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case Transition::ColorTint:
        StartColorTween(tint * colors.m_ColorMultiplier, instant);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(sprite);
        break;
    case Transition::Animation:
        TriggerAnimation(TriggerOf(state));
        break;
    case Transition::None:
        break;
    }
}

System::String* Selectable::TriggerOf(SelectionState state)
{
    AnimationTriggers* triggers = Triggers();
    switch (state)
    {
    case SelectionState::Normal: return triggers->get_normalTrigger();
    case SelectionState::Highlighted: return triggers->get_highlightedTrigger();
    case SelectionState::Pressed: return triggers->get_pressedTrigger();
    case SelectionState::Disabled: return triggers->get_disabledTrigger();
    }
    return System::String::Empty();
}

// Calls the three look methods directly, because DoStateTransition would return early on a
// deactivated object, which is a usual case when OnDisable runs this. The tint is plain white, not
// the normal colour of the block.
void Selectable::InstantClearState()
{
    m_PointerInside = false;
    m_PointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
    case Transition::ColorTint:
        StartColorTween(LudraEngine::Color{1, 1, 1, 1}, true);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(nullptr);
        break;
    case Transition::Animation:
        TriggerAnimation(Triggers()->get_normalTrigger());
        break;
    case Transition::None:
        break;
    }
}

// An instant change is a cross-fade of zero seconds.
void Selectable::StartColorTween(LudraEngine::Color targetColor, bool instant)
{
    Graphic* target = m_TargetGraphic;
    if (IsGone(target))
        return;
    const float duration = instant ? 0.0f : static_cast<ColorBlock>(m_Colors).m_FadeDuration;
    target->CrossFadeColor(targetColor, duration, true, true, true);
}

// Needs the target graphic to be an Image; any other graphic is left as it is.
void Selectable::DoSpriteSwap(LudraEngine::Sprite* newSprite)
{
    Image* target = get_image();
    if (IsGone(target))
        return;
    target->set_overrideSprite(newSprite);
}

void Selectable::TriggerAnimation(System::String* triggername)
{
    LudraEngine::Animator* animator = get_animator();
    if (IsGone(animator) || !animator->get_isActiveAndEnabled() || IsGone(animator->get_runtimeAnimatorController()) ||
        System::String::IsNullOrEmpty(triggername))
        return;
    AnimationTriggers* triggers = Triggers();
    // Clearing the four names first keeps a trigger still pending from an earlier look from firing
    // beside the new one.
    animator->ResetTrigger(triggers->get_normalTrigger());
    animator->ResetTrigger(triggers->get_pressedTrigger());
    animator->ResetTrigger(triggers->get_highlightedTrigger());
    animator->ResetTrigger(triggers->get_disabledTrigger());
    animator->SetTrigger(triggername);
}

// Selection comes before the press flag, so an OnSelect running inside the call still sees the
// button as up, and the evaluation at the end shows the press. The flag is set on a
// non-interactable control too, where the disabled look covers it.
void Selectable::OnPointerDown(PointerEventData* eventData)
{
    if (!LudraEngine::EventSystems::IsLeftButton(eventData))
        return;
    LudraEngine::EventSystems::EventSystem* system = LudraEngine::EventSystems::EventSystem::get_current();
    // With no current system (input stopped) there is nothing to select
    // in; the press still shows.
    if (IsInteractable() && static_cast<Navigation>(m_Navigation).m_Mode != Navigation::Mode::None &&
        system != nullptr)
        system->SetSelectedGameObject(get_gameObject(), eventData);
    m_PointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

// Uses the same button test as OnPointerDown, so releasing another button does not end a left
// press.
void Selectable::OnPointerUp(PointerEventData* eventData)
{
    if (!LudraEngine::EventSystems::IsLeftButton(eventData))
        return;
    m_PointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnter(PointerEventData* eventData)
{
    m_PointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExit(PointerEventData* eventData)
{
    m_PointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelect(BaseEventData* eventData)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(BaseEventData* eventData)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

// The four finders are virtual, so a derived control can redirect one direction without replacing
// this method. Other directions are ignored.
void Selectable::OnMove(AxisEventData* eventData)
{
    using LudraEngine::EventSystems::MoveDirection;
    switch (Kelto::NotNull(eventData)->get_moveDir())
    {
    case MoveDirection::Left:
        Navigate(eventData, FindSelectableOnLeft());
        break;
    case MoveDirection::Up:
        Navigate(eventData, FindSelectableOnUp());
        break;
    case MoveDirection::Right:
        Navigate(eventData, FindSelectableOnRight());
        break;
    case MoveDirection::Down:
        Navigate(eventData, FindSelectableOnDown());
        break;
    default:
        break;
    }
}

// With no usable neighbour the event is left untouched, and the selection stays where it is.
void Selectable::Navigate(AxisEventData* eventData, Selectable* sel)
{
    if (!IsGone(sel) && sel->IsActive())
        eventData->set_selectedObject(sel->get_gameObject());
}

// In explicit mode an empty link means no neighbour; there is no fallback to the search. Otherwise
// the rotation turns the local axis into a world direction: on a control turned 90 degrees about
// z, right (1, 0, 0) becomes (0, 1, 0), and the search goes along world up.
Selectable* Selectable::FindAlong(Selectable* link, Navigation::Mode bit, LudraEngine::Vector3 axis)
{
    const Navigation::Mode mode = static_cast<Navigation>(m_Navigation).m_Mode;
    if (mode == Navigation::Mode::Explicit)
        return link;
    if (HasBit(mode, bit))
        return FindSelectable(get_transform()->get_rotation() * axis);
    return nullptr;
}

// Left and right share the Horizontal bit, so in Vertical mode both return null.
Selectable* Selectable::FindSelectableOnLeft()
{
    return FindAlong(static_cast<Navigation>(m_Navigation).m_SelectOnLeft, Navigation::Mode::Horizontal,
                     LudraEngine::Vector3{-1, 0, 0});
}

Selectable* Selectable::FindSelectableOnRight()
{
    return FindAlong(static_cast<Navigation>(m_Navigation).m_SelectOnRight, Navigation::Mode::Horizontal,
                     LudraEngine::Vector3{1, 0, 0});
}

Selectable* Selectable::FindSelectableOnUp()
{
    return FindAlong(static_cast<Navigation>(m_Navigation).m_SelectOnUp, Navigation::Mode::Vertical,
                     LudraEngine::Vector3{0, 1, 0});
}

Selectable* Selectable::FindSelectableOnDown()
{
    return FindAlong(static_cast<Navigation>(m_Navigation).m_SelectOnDown, Navigation::Mode::Vertical,
                     LudraEngine::Vector3{0, -1, 0});
}

// A linear scan of the enabled controls. Distances run from the edge of this control to the centre
// of the other one, in world space.
Selectable* Selectable::FindSelectable(LudraEngine::Vector3 dir)
{
    dir = LudraEngine::Vector3::Normalize(dir);
    LudraEngine::Transform* own = get_transform();
    // The rectangle is in local space, so the world direction is rotated back to find the edge
    // point, which TransformPoint then returns to world space.
    const LudraEngine::Vector3 localDir = LudraEngine::Quaternion::Inverse(own->get_rotation()) * dir;
    const LudraEngine::Vector3 edge = GetPointOnRectEdge(dynamic_cast<LudraEngine::RectTransform*>(own),
                                                         LudraEngine::Vector2{localDir.x, localDir.y});
    const LudraEngine::Vector3 origin = own->TransformPoint(edge);
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    SelectableList* all = List();
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        Selectable* s = all->get_Item(i);
        // Explicit-mode controls remain valid targets; mode None takes a control out of the
        // search.
        if (s == this || IsGone(s) || !s->IsInteractable() ||
            static_cast<Navigation>(s->m_Navigation).m_Mode == Navigation::Mode::None)
            continue;
        LudraEngine::Transform* other = s->get_transform();
        LudraEngine::Vector3 centre{0, 0, 0};
        if (auto* rect = dynamic_cast<LudraEngine::RectTransform*>(other))
        {
            const LudraEngine::Vector2 c = rect->get_rect().get_center();
            centre = LudraEngine::Vector3{c.x, c.y, 0};
        }
        const LudraEngine::Vector3 at = other->TransformPoint(centre);
        const LudraEngine::Vector3 v{at.x - origin.x, at.y - origin.y, at.z - origin.z};
        const float dot = LudraEngine::Vector3::Dot(dir, v);
        // Drops controls behind or exactly beside the edge point. It also drops one lying on the
        // point itself, where the division below would be by zero.
        if (dot <= 0)
            continue;
        // Since dot is |v| times the cosine, dividing by |v| squared gives cosine over distance.
        // Searching right, an offset of (100, 0) scores 100 / 10000 = 0.01 and (50, 50) scores 50
        // / 5000 = 0.01: the diagonal one is nearer but no better. At (60, 60) it drops to about
        // 0.0083 and loses.
        const float score = dot / v.get_sqrMagnitude();
        if (score > bestScore)
        {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

LudraEngine::Vector3 Selectable::GetPointOnRectEdge(LudraEngine::RectTransform* rect, LudraEngine::Vector2 dir)
{
    if (IsGone(rect))
        return LudraEngine::Vector3{0, 0, 0};
    // Scales the longer component to 1 so the point lands on the border. For a 200 by 100
    // rectangle centred on 0, (0.6, 0.8) becomes (0.75, 1) and gives (75, 50). A direction too
    // short to divide by, such as one pointing straight along local z, is not scaled and gives a
    // point close to the centre.
    if (dir.x * dir.x + dir.y * dir.y >= 9.9999994e-11f)
    {
        const float largest = std::max(std::fabs(dir.x), std::fabs(dir.y));
        dir = LudraEngine::Vector2{dir.x / largest, dir.y / largest};
    }
    const LudraEngine::Rect r = rect->get_rect();
    const LudraEngine::Vector2 centre = r.get_center();
    const LudraEngine::Vector2 size = r.get_size();
    return LudraEngine::Vector3{centre.x + size.x * dir.x * 0.5f, centre.y + size.y * dir.y * 0.5f, 0};
}

// Nested enums are registered under their outer type's name, joined by a slash.
KELTO_DEFINE_ENUM(Navigation::Mode, kKeltoAssembly, "LudraEngine.UI", "Navigation/Mode")
KELTO_DEFINE_ENUM(Selectable::Transition, kKeltoAssembly, "LudraEngine.UI", "Selectable/Transition")
KELTO_DEFINE_ENUM(Selectable::SelectionState, kKeltoAssembly, "LudraEngine.UI", "Selectable/SelectionState")
}  // namespace LudraEngine::UI

// Placed outside the namespace, hence the full names.
KELTO_DEFINE(LudraEngine::UI::ColorBlock)
KELTO_DEFINE(LudraEngine::UI::SpriteState)
KELTO_DEFINE(LudraEngine::UI::AnimationTriggers)
KELTO_DEFINE(LudraEngine::UI::Navigation)
KELTO_DEFINE(LudraEngine::UI::Selectable)
