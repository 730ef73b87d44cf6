/*
 * Keeps a row of skill buttons in step with the states of their skills and turns taps into skill
 * choices. Each button remembers the state it last saw and raises a flag when that moves on; an
 * interaction object polls those flags and redraws, reorders, fades or slides the buttons. Create
 * gathers the button controllers, Start runs Loop over and over in a fiber, and Dispose stops it.
 * A tap goes the other way: OnClick filters it and passes the skill's ID to the battler, and the
 * bar shows the result only once a later pass sees a changed state or lock.
 */
#include "vask/zuv/battlestage/StageSkillBar.h"

#include <string>

#include "LudraEngine/Animator.h"
#include "LudraEngine/Physics.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "LudraEngine/YieldInstructions.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UI2DSprite.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/fiber/Fiber.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/ScreenParts.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::battlestage
{
namespace skillbar
{
namespace L = LudraLiterals;
using LudraEngine::Color;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// The icon tint for a skill that is neither selectable nor selected; Init also uses it for a new
// icon until the first redraw.
const Color kGrey(0.4f, 0.4f, 0.4f, 1.0f);
// Serves as both the length of the tween and the wait in MoveXTo, so the two end together.
constexpr float kSlideSeconds = 0.12f;

Color White()
{
    return basal::domain::ZuvColors::GetColor(basal::domain::ZuvColor::WHITE);
}

// Exact comparison with no tolerance: FadeColor uses it to skip a fade that would change nothing,
// and a tiny difference still runs the whole fade.
bool Same(const Color& a, const Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void SetColor(vask::widgets::UISprite* sprite, const Color& color)
{
    if (sprite != nullptr)
        sprite->set_color(color);
}
}  // namespace skillbar
using namespace skillbar;

// --- StageSkillItemController ------------------------------------------------

void StageSkillItemController::Awake()
{
    // Cached for later calls. CanClick may be called before this has run, so it looks the collider
    // up itself when the cache is empty.
    collider = get_gameObject()->GetComponent<LudraEngine::BoxCollider>();
    widget = get_gameObject()->GetComponent<vask::widgets::UIWidget>();
}

void StageSkillItemController::Start()
{
    // The cost is written once, from the skill that Init has stored by this time; without a skill
    // or a label the text stays as it is.
    StageSkill* shown = skill;
    if (costLabel != nullptr && shown != nullptr)
        basal::ZuvLudraUtil::SetLabelText(costLabel->get_gameObject(),
                                          Kelto::Str(std::to_string(shown->get_Model()->get_CostMP())),
                                          vask::widgets::UILabel::Effect::Outline);
}

void StageSkillItemController::OnEnable()
{
    MainEvents::get_INS()->onGuideOperate->Add(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&StageSkillItemController::GuideOperateHandler>(this));
}

void StageSkillItemController::OnDisable()
{
    // Built from the same method and object as the handler added in OnEnable, so that the pair
    // matches and a disabled button no longer hears the guide.
    MainEvents::get_INS()->onGuideOperate->Remove(
        MainEvents::E<GuideOperateArgs*>::Handler::Bind<&StageSkillItemController::GuideOperateHandler>(this));
}

void StageSkillItemController::Init(StageSkill* shown, int32_t at, int32_t of)
{
    index = at;
    count = of;
    // Steps of 10 leave room for the four layers that set_Depth stacks on one button, at offsets 0
    // to 3, before the next button begins.
    destDepth = at * 10;
    // Counts leftwards from the last button: with 4 buttons, index 3 gives 0 and index 1 gives (1
    // - 4 + 1) * 98 = -196.
    destX = float(at - of + 1) * ITEM_WIDTH;
    StageSkill* before = skill;
    // The icon is fetched only when the item ID differs from that of the skill shown before, which
    // is why the new skill is stored further down. A null skill leaves the old icon in place.
    if (shown != nullptr && (before == nullptr || before->get_ItemID() != shown->get_ItemID()))
        if (main::IconManager* icons = Zuv::IconManager)
            if (vask::widgets::UISprite* drawn = icons->GetStageSkillIcon(icon, shown->get_ItemID()))
            {
                drawn->set_color(kGrey);
                drawn->MakePixelPerfect();
            }
    skill = shown;
    // Raised even for the same skill, so that the next pass of the loop redraws the button and
    // sets its depth anew.
    skillStateChanged = true;
}

void StageSkillItemController::CanClick(bool value)
{
    // Without any collider on the object the call does nothing.
    LudraEngine::BoxCollider* box = collider;
    if (box == nullptr)
        box = get_gameObject()->GetComponent<LudraEngine::BoxCollider>();
    if (box != nullptr)
        box->set_enabled(value);
}

void StageSkillItemController::ShowTip(const char* text)
{
    screenparts::TipBox(this, Kelto::Str(text));
}

void StageSkillItemController::OnClick()
{
    BattleStage* stage = BattleStage::GetCurrent();
    StageBattlefield* field = stage != nullptr ? stage->get_Battlefield() : nullptr;
    // With no stage or battlefield at hand the battle counts as a normal one, so the tap goes on
    // to the skill checks.
    const battle::BattleType type = field != nullptr ? field->get_Type() : battle::BattleType::NORMAL_CAMP;
    // The two battle types that forbid choosing are tested before the skill, so even a button
    // without a skill answers with their tip.
    if (type == battle::BattleType::COLOSSEO)
    {
        ShowTip(L::kSkillTapArenaTip);
        return;
    }
    if (type == battle::BattleType::UNION_WAR)
    {
        ShowTip(L::kSkillTapGuildWarTip);
        return;
    }
    StageSkill* tapped = skill;
    if (tapped == nullptr)
        return;
    // Each state except SELECTABLE ends in its own tip; only SELECTABLE leaves the switch and
    // reaches the battler.
    switch (tapped->get_State())
    {
    case StageSkillState::LOCKED:
        ShowTip(L::kSkillLockedTip);
        return;
    case StageSkillState::LACK_OF_MP:
        ShowTip(L::kSkillLackOfMPTip);
        return;
    case StageSkillState::NOT_SELECTABLE:
        ShowTip(L::kSkillNotSelectableTip);
        return;
    case StageSkillState::SELECTED:
        ShowTip(L::kSkillSelectedTip);
        return;
    case StageSkillState::SELECTABLE:
        break;
    }
    StageBattler* lord = tapped->get_Battler();
    // Once the choice is locked in, a tap on a skill that is still selectable is dropped without a
    // tip.
    if (lord == nullptr || lord->get_LockedSkill())
        return;
    lord->SelectSkill(true, tapped->get_ID(), true);
}

void StageSkillItemController::GuideOperateHandler(GuideInfo* info)
{
    GuideOperateArgs* args = info != nullptr ? info->Args : nullptr;
    // Other guide operations arrive at this handler too, and each enabled button hears them all,
    // so both the operation and the index must match.
    if (args == nullptr || static_cast<int32_t>(args->get_Type()) != kTapOperation)
        return;
    GuideOperateArgs::ParamList* param = args->get_Param();
    if (param == nullptr || param->get_Count() == 0 || param->get_Item(0) == nullptr)
        return;
    const std::string text = param->get_Item(0)->ToUTF8();
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a decimal number equal to this button's index: "2" taps the button at
    // index 2, while "2a" stops at the letter and is ignored.
    if (text.empty() || end == nullptr || *end != 0 || read != index)
        return;
    // Takes the same path as a player's tap, so the same tips and refusals apply.
    OnClick();
}

Kelto::Enumerator StageSkillItemController::MoveXTo(float x)
{
    LudraEngine::Transform* t = get_transform();
    if (t->get_localPosition().x == x)
        co_return;
    // Starts from the current local position so that only x changes and y and z are kept.
    Vector3 target = t->get_localPosition();
    target.x = x;
    Kelto::Ref<TweenKit::KitTween> slide = TweenKit::Tweens::Start(
        get_gameObject(), kSlideSeconds,
        TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), target)->SetTimeScale(LudraEngine::Time::get_timeScale()));
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kSlideSeconds);
    // The tween may still be running when the wait ends. It is stopped first so that it cannot
    // move the button again after the exact target is set below.
    if (slide != nullptr && slide->get_IsRunning())
        TweenKit::Tweens::Kill(slide);
    get_transform()->set_localPosition(target);
}

Kelto::Enumerator StageSkillItemController::FadeColor(vask::widgets::UISprite* sprite, Color toColor)
{
    Kelto::Ref<vask::widgets::UISprite> faded = Kelto::NotNull(sprite);
    const Color from = faded->get_color();
    if (Same(from, toColor))
        co_return;
    // Ten steps, one per frame, with i / 9 running from 0 to 1: the first repeats the starting
    // colour and the last lands on toColor. The length therefore depends on the frame rate, not on
    // seconds.
    for (int32_t i = 0; i <= 9; ++i)
    {
        faded->set_color(Color::Lerp(from, toColor, float(i) / 9.0f));
        co_yield nullptr;
    }
}

Kelto::Enumerator StageSkillItemController::FadeAlpha(float toAlpha)
{
    // Unlike the other uses of the widget, a fade requires it to be present, so Awake must have
    // run on an object that has one.
    vask::widgets::UIWidget* w = Kelto::NotNull(widget.Get());
    const float from = w->get_alpha();
    if (from == toAlpha)
        co_return;
    // Eight frame steps. Fading from 1 to 0, i = 0 writes 1 and i = 7 writes 1 + (0 - 1) * 7 / 7 =
    // 0.
    for (int32_t i = 0; i <= 7; ++i)
    {
        w->set_alpha(from + (toAlpha - from) * float(i) / 7.0f);
        co_yield nullptr;
    }
}

// Reading this has an effect: a new state is recorded as seen and the flag is raised, so later
// calls keep answering true until the flag is reset. The first look at a skill counts as a change,
// as there is no earlier state to compare with.
bool StageSkillItemController::get_IsSkillStateChanged()
{
    StageSkill* shown = skill;
    if (shown == nullptr)
        return false;
    if (skillStateChanged)
        return true;
    const StageSkillState now = shown->get_State();
    if (hasLastSkillState && now == lastSkillState)
        return false;
    lastSkillState = now;
    hasLastSkillState = true;
    skillStateChanged = true;
    return true;
}

// Redraws from the skill's present state and records it as seen without raising the change flag. A
// change must therefore be polled through get_IsSkillStateChanged before this runs, or it goes
// unnoticed.
void StageSkillItemController::UpdateState()
{
    vask::widgets::UISprite* mark = stateMark;
    // Clears any turn left on the mark, so that a still mark such as the locked one stands
    // upright.
    if (mark != nullptr)
        mark->get_transform()->set_localRotation(LudraEngine::Quaternion::get_identity());
    StageSkill* shown = skill;
    if (shown != nullptr)
    {
        lastSkillState = shown->get_State();
        hasLastSkillState = true;
    }
    // Without a skill the last recorded state is drawn again; if none was ever recorded, the icon
    // and the mark's sprite are left alone.
    if (!hasLastSkillState)
        return;
    const char* sprite = nullptr;
    bool animated = false;
    // These defaults are the whole look of NOT_SELECTABLE and LACK_OF_MP: a grey icon and, as
    // sprite stays null, no mark.
    Color iconColor = kGrey;
    Color markColor = White();
    switch (lastSkillState)
    {
    case StageSkillState::LOCKED:
        sprite = L::kSkillMarkLockedSprite;
        break;
    case StageSkillState::SELECTABLE:
        iconColor = White();
        sprite = L::kSkillMarkSelectableSprite;
        animated = true;
        break;
    case StageSkillState::SELECTED:
        iconColor = White();
        markColor = Color(1, 1, 1, 0.8f);
        sprite = L::kSkillMarkSelectedSprite;
        break;
    case StageSkillState::NOT_SELECTABLE:
    case StageSkillState::LACK_OF_MP:
        break;
    }
    SetColor(icon, iconColor);
    if (mark != nullptr)
    {
        // A null sprite name means the state has no mark, so the object is hidden and its old
        // sprite is left on it.
        mark->get_gameObject()->SetActive(sprite != nullptr);
        if (sprite != nullptr)
        {
            mark->set_color(markColor);
            mark->set_spriteName(Kelto::Str(sprite));
            mark->MakePixelPerfect();
        }
    }
    if (LudraEngine::Animator* animator = stateMarkAnimator)
    {
        // Enabled before Play, which then restarts the state from its beginning (layer 0, time 0)
        // on every redraw of a selectable skill.
        animator->set_enabled(animated);
        if (animated)
            animator->Play(Kelto::Str(L::kSkillMarkSelectableState), 0, 0.0f);
    }
    if (vask::widgets::UISpriteAnimation* frames = stateMarkAnimation)
        frames->set_enabled(animated);
}

int32_t StageSkillItemController::get_Depth()
{
    vask::widgets::UIWidget* w = widget;
    // Before the widget is cached, or without one, the resting depth stands in for the real one.
    return w != nullptr ? w->get_depth() : destDepth;
}

// Stacks the button's parts from the given base: for 20, widget and background get 20, the icon
// 21, the mark 22 and the cost 23. From TOP_DEPTH the parts take 100 to 103, above every resting
// button up to index 9, whose parts end at 93.
void StageSkillItemController::set_Depth(int32_t value)
{
    if (vask::widgets::UIWidget* w = widget)
        w->set_depth(value);
    if (vask::widgets::UISprite* s = bg)
        s->set_depth(value);
    if (vask::widgets::UISprite* s = icon)
        s->set_depth(value + 1);
    if (vask::widgets::UISprite* s = stateMark)
        s->set_depth(value + 2);
    if (vask::widgets::UILabel* s = costLabel)
        s->set_depth(value + 3);
}

// --- StageSkillInteraction ---------------------------------------------------

StageSkillInteraction* StageSkillInteraction::Create(BattleWidgetUIController* ctrl, StageBattler* battler,
                                                     ObjectList* itemList, GameObject* energyBar,
                                                     vask::widgets::UILabel* energyLabel, Type type)
{
    // Any type other than AUTO_BATTLE gives the manual kind.
    StageSkillInteraction* made = type == Type::AUTO_BATTLE
                                      ? static_cast<StageSkillInteraction*>(Kelto::New<StageSkillInteraction_AUTO_BATTLE>())
                                      : Kelto::New<StageSkillInteraction_MANUAL_BATTLE>();
    made->ctrl = ctrl;
    // The battler and the button list are required, while the energy bar and label may be null, as
    // ShowEnergy checks both.
    made->battler = Kelto::NotNull(battler);
    made->itemList = Kelto::NotNull(itemList);
    made->energyBar = energyBar;
    made->energyLabel = energyLabel;
    // Has to follow the assignment of itemList, from which it collects the controllers.
    made->Init();
    return made;
}

// Only the references are carried over. The old object's loop is not stopped here and the new one
// does not run until Start, so the caller handles both.
StageSkillInteraction* StageSkillInteraction::CreateByOld(StageSkillInteraction* old, Type type)
{
    Kelto::NotNull(old);
    return Create(old->ctrl, old->battler, old->itemList, old->energyBar, old->energyLabel, type);
}

void StageSkillInteraction::Init()
{
    itemCtrlList = Kelto::New<ItemList>();
    // Keeps the order of itemList. Each object must carry a StageSkillItemController, because the
    // later loops use the entries without a null check.
    for (int32_t i = 0; i < itemList->get_Count(); ++i)
        itemCtrlList->Add(Kelto::NotNull(itemList->get_Item(i))->GetComponent<StageSkillItemController>());
}

void StageSkillInteraction::Start()
{
    // A nonzero loopID means a fiber is already running; Dispose sets it back to 0, after which
    // Start can run a new one.
    if (loopID == 0)
        loopID = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(RunLoop()));
}

Kelto::Enumerator StageSkillInteraction::RunLoop()
{
    for (;;)
    {
        // The next pass waits until this one has ended, slides included, so state changes during a
        // slide are picked up afterwards.
        co_yield static_cast<System::Collections::IEnumerator*>(Loop());
        // Leaves a frame between passes even when Loop ends without yielding, as the automatic one
        // does.
        co_yield nullptr;
    }
}

void StageSkillInteraction::Dispose()
{
    if (loopID != 0)
        Zuv::StopFiber(loopID);
    loopID = 0;
}

void StageSkillInteraction::ShowEnergy(bool shown)
{
    if (GameObject* bar = energyBar)
        bar->SetActive(shown);
    if (vask::widgets::UILabel* label = energyLabel)
        label->set_enabled(shown);
}

void StageSkillInteraction::SetAllItemXToDest(ItemList* items)
{
    // Only null stands for all buttons; an empty list moves none.
    ItemList* given = items != nullptr ? items : itemCtrlList.Get();
    for (int32_t i = 0; i < given->get_Count(); ++i)
        basal::ZuvLudraUtil::SetPositionX(given->get_Item(i)->get_gameObject(), given->get_Item(i)->destX,
                                          LudraEngine::Space::Self);
}

void StageSkillInteraction::SetAllItemXTo(float x, ItemList* items)
{
    ItemList* given = items != nullptr ? items : itemCtrlList.Get();
    for (int32_t i = 0; i < given->get_Count(); ++i)
        basal::ZuvLudraUtil::SetPositionX(given->get_Item(i)->get_gameObject(), x, LudraEngine::Space::Self);
}

Kelto::Enumerator StageSkillInteraction::MoveAllItemXToDest(ItemList* items)
{
    Kelto::Ref<ItemList> given = items != nullptr ? items : itemCtrlList.Get();
    for (int32_t i = 0; i < given->get_Count(); ++i)
        co_yield basal::FiberJoin::Create(
            static_cast<basal::StepSequence*>(given->get_Item(i)->MoveXTo(given->get_Item(i)->destX)));
}

Kelto::Enumerator StageSkillInteraction::MoveAllItemXTo(float x, ItemList* items)
{
    Kelto::Ref<ItemList> given = items != nullptr ? items : itemCtrlList.Get();
    for (int32_t i = 0; i < given->get_Count(); ++i)
        co_yield basal::FiberJoin::Create(static_cast<basal::StepSequence*>(given->get_Item(i)->MoveXTo(x)));
}

void StageSkillInteraction::SetAllItemAlpha(float toAlpha, ItemList* items)
{
    ItemList* given = items != nullptr ? items : itemCtrlList.Get();
    // Buttons without a widget are skipped.
    for (int32_t i = 0; i < given->get_Count(); ++i)
        if (vask::widgets::UIWidget* w = given->get_Item(i)->get_Widget())
            w->set_alpha(toAlpha);
}

// Returns a new list, never null. When nothing matches it is empty, so passing it to
// SetAllItemAlpha changes no button instead of all.
StageSkillInteraction::ItemList* StageSkillInteraction::FindItemCtrls(ItemFilter* p)
{
    auto* found = Kelto::New<ItemList>();
    for (int32_t i = 0; i < itemCtrlList->get_Count(); ++i)
        if (p == nullptr || p->Invoke(itemCtrlList->get_Item(i)))
            found->Add(itemCtrlList->get_Item(i));
    return found;
}

// Gives the first selected button in list order, or null when no skill is selected.
StageSkillItemController* StageSkillInteraction::GetSelectedItemCtrl()
{
    for (int32_t i = 0; i < itemCtrlList->get_Count(); ++i)
    {
        StageSkill* s = itemCtrlList->get_Item(i)->get_Skill();
        if (s != nullptr && s->get_State() == StageSkillState::SELECTED)
            return itemCtrlList->get_Item(i);
    }
    return nullptr;
}

void StageSkillInteraction::UpdateAllItemState()
{
    for (int32_t i = 0; i < itemCtrlList->get_Count(); ++i)
        itemCtrlList->get_Item(i)->UpdateState();
}

StageSkillInteraction::ItemFilter* StageSkillInteraction::NotSelected()
{
    // Built on the first call and shared by all later ones, which works because the lambda
    // captures nothing. A button without a skill counts as not selected, so it is hidden with the
    // rest.
    static Kelto::Handle<ItemFilter> filter(ItemFilter::FromLambda([](StageSkillItemController* item) {
        StageSkill* s = item->get_Skill();
        return s == nullptr || s->get_State() != StageSkillState::SELECTED;
    }));
    return filter.Get();
}

// --- The manual bar ------------------------------------------------------------

Kelto::Enumerator StageSkillInteraction_MANUAL_BATTLE::Loop()
{
    StageBattler* lord = battler;
    if (!inited)
    {
        // Only the open layout is built here. If the choice is already locked, gathering the
        // buttons is left to the lock check below, which always fires while no earlier lock value
        // is recorded.
        if (!lord->get_LockedSkill())
        {
            ShowEnergy(true);
            co_yield static_cast<System::Collections::IEnumerator*>(MoveAllItemXToDest(nullptr));
            SetAllItemAlpha(1, nullptr);
        }
        else
            ShowEnergy(false);
        // Set after the slide, so a first pass cut short by Dispose is laid out again on the next
        // Start.
        inited = true;
    }
    // Any button whose skill moved on redraws the bar; every button then
    // takes its depth by its state (a button looked at later in the same
    // pass would otherwise find its new state already seen).
    bool changed = false;
    for (int32_t i = 0; i < itemCtrlList->get_Count(); ++i)
    {
        StageSkillItemController* item = itemCtrlList->get_Item(i);
        if (item->get_Skill() == nullptr || !item->get_enabled() || !item->get_IsSkillStateChanged())
            continue;
        changed = true;
        // The flag is cleared now because the redraw below covers all buttons, whichever of them
        // changed.
        item->ResetSkillStateChanged();
    }
    if (changed)
    {
        UpdateAllItemState();
        for (int32_t i = 0; i < itemCtrlList->get_Count(); ++i)
        {
            StageSkillItemController* item = itemCtrlList->get_Item(i);
            if (item->get_Skill() == nullptr)
                continue;
            if (item->get_Skill()->get_State() == StageSkillState::SELECTED)
                item->ToTopDepth();
            else
                item->ResetDepth();
        }
    }
    // Compares the lock with the value last acted on; with none recorded it counts as changed
    // whichever way it stands. A change still pending is kept as it is.
    if (!lockedSkillChanged && (!hasLastLockedSkill || lastLockedSkill != lord->get_LockedSkill()))
    {
        lastLockedSkill = lord->get_LockedSkill();
        hasLastLockedSkill = true;
        lockedSkillChanged = true;
    }
    if (lockedSkillChanged)
    {
        if (lord->get_LockedSkill())
        {
            // The others fade out of sight only after the slide, so the player sees them gather at
            // x 0 before the chosen one is left alone.
            ShowEnergy(false);
            co_yield static_cast<System::Collections::IEnumerator*>(MoveAllItemXTo(0, nullptr));
            SetAllItemAlpha(0, FindItemCtrls(NotSelected()));
        }
        else
        {
            // The reverse order: buttons are made visible first so that they can be seen
            // spreading, and the energy display returns once they are in place.
            SetAllItemAlpha(1, nullptr);
            co_yield static_cast<System::Collections::IEnumerator*>(MoveAllItemXToDest(nullptr));
            ShowEnergy(true);
        }
        // Cleared only when the slide is over, so a change interrupted by Dispose is still pending
        // when the loop is started again.
        lockedSkillChanged = false;
    }
}

void StageSkillInteraction_MANUAL_BATTLE::Dispose()
{
    StageSkillInteraction::Dispose();
    // Forgetting the recorded lock makes the loop apply the layout afresh if it is started again.
    hasLastLockedSkill = false;
}

// --- The automatic bar -----------------------------------------------------------

Kelto::Enumerator StageSkillInteraction_AUTO_BATTLE::Loop()
{
    StageBattler* lord = battler;
    if (!inited)
    {
        // All buttons share x 0 here, so alpha alone decides which one is seen.
        SetAllItemXTo(0, nullptr);
        ShowEnergy(false);
        if (lord->get_LockedSkill())
        {
            SetAllItemAlpha(0, FindItemCtrls(NotSelected()));
            if (StageSkillItemController* selected = GetSelectedItemCtrl())
                if (vask::widgets::UIWidget* w = selected->get_Widget())
                    w->set_alpha(1);
        }
        else
            SetAllItemAlpha(0, nullptr);
        inited = true;
    }
    // Each button can be checked and redrawn in one go, as UpdateState touches only that button's
    // record and leaves the others' changes to be noticed.
    for (int32_t i = 0; i < itemCtrlList->get_Count(); ++i)
    {
        StageSkillItemController* item = itemCtrlList->get_Item(i);
        if (item->get_Skill() == nullptr || !item->get_enabled() || !item->get_IsSkillStateChanged())
            continue;
        item->UpdateState();
        const bool selected = item->get_Skill()->get_State() == StageSkillState::SELECTED;
        if (selected)
            item->ToTopDepth();
        else
            item->ResetDepth();
        // Written only on a change: the newly selected button appears, and one that was selected
        // before vanishes when its own state moves on.
        if (vask::widgets::UIWidget* w = item->get_Widget())
            w->set_alpha(selected ? 1.0f : 0.0f);
        item->ResetSkillStateChanged();
    }
    // The body has no yield, so this statement is what makes the function a coroutine and lets it
    // return an Enumerator.
    co_return;
}

KELTO_DEFINE_ENUM(StageSkillInteraction::Type, ::Kelto::kGameAssembly, "vask.zuv.battlestage", "StageSkillInteraction/Type")
}  // namespace vask::zuv::battlestage

// A global script class: the skill button prefab names it without a namespace.
KELTO_DEFINE_IN(vask::zuv::battlestage::StageSkillItemController, ::Kelto::kGameAssembly, "", "StageSkillItemController")
KELTO_DEFINE(vask::zuv::battlestage::StageSkillInteraction)
KELTO_DEFINE(vask::zuv::battlestage::StageSkillInteraction_MANUAL_BATTLE)
KELTO_DEFINE(vask::zuv::battlestage::StageSkillInteraction_AUTO_BATTLE)
