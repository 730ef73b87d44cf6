/*
 * Builds and moves the figure that stands for one battler on the battle stage, along with a
 * separate display that floats over it in the interface. Loading runs as a coroutine that waits
 * for the figure, the shadow and the display in turn; Show then puts the figure into the
 * battlefield, and Unload hands the objects back. Figure and display hang under different parents
 * and are seen by different cameras, so the display has to be moved after the figure. Many calls
 * do nothing until loading is done, but Show, SetColor, MultiplyScale and Vanish use the figure
 * directly and need it loaded.
 */
#include "vask/zuv/battlestage/Avatar.h"

#include "LudraEngine/Camera.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/AvatarUIController.h"
#include "vask/zuv/battlestage/BattlefieldRoot.h"
#include "vask/zuv/battlestage/BattleStageUtil.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageLayers.h"
#include "vask/zuv/battlestage/StagePointArea.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"

namespace vask::zuv::battlestage
{
namespace L = LudraLiterals;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

namespace
{
// The settable result a tween's completion succeeds.
void SucceedOnComplete(TweenKit::TweenArgs* args, basal::SimpleCResult* result)
{
    args->SetOnComplete(
        TweenKit::TweenArgs::Complete::FromLambda([result](TweenKit::TweenEvent*) { result->SetSucceed(); }));
}
}  // namespace

// Loads no asset. The NOT_LOADED state set here is what lets the first Loading run go ahead.
Avatar* Avatar::Create(StageBattler* battler)
{
    auto* avatar = Kelto::New<Avatar>();
    avatar->battler = Kelto::NotNull(battler);
    avatar->id = StageElementID::NewID();
    avatar->state = StageElementState::NOT_LOADED;
    return avatar;
}

System::String* Avatar::get_AvatarID()
{
    return battler->get_AvatarID();
}

int32_t Avatar::get_BattlerID()
{
    return battler->get_ID();
}

// Before loading this is the zero vector, which a caller can't tell from a figure that really
// stands at the origin.
Vector3 Avatar::get_LocalPostion()
{
    return Loaded() ? view->get_transform()->get_localPosition() : Vector3(0, 0, 0);
}

System::Collections::IEnumerator* Avatar::Load()
{
    return Loading();
}

Kelto::Enumerator Avatar::Loading()
{
    // A run started while another is loading, or after it has loaded, ends at once. It doesn't
    // wait for the first, so its end doesn't mean the avatar is ready.
    if (state != StageElementState::NOT_LOADED)
        co_return;
    // Set before the first yield, so that a second run started during the wait is turned away and
    // the figure isn't loaded twice.
    state = StageElementState::LOADING;
    System::String* avatarID = get_AvatarID();
    PrefabLoad* figureLoad =
        StageAssets::LoadPrefab(System::String::Concat(Kelto::Str(L::kStageAvatarBundlePrefix), avatarID), avatarID);
    co_yield static_cast<System::Object*>(figureLoad);
    GameObject* figure = StageAssets::Take(figureLoad, avatarID);
    if (figure == nullptr)
    {
        // The figure is the one part that must be there. Going back to NOT_LOADED lets a later
        // Load try again, whereas a missing shadow or display is simply left out.
        state = StageElementState::NOT_LOADED;
        co_return;
    }
    avatarAnimator = figure->GetComponentInChildren<LudraEngine::Animator>();
    render = figure->GetComponentInChildren<LudraEngine::SpriteRenderer>();
    GameObject* container = basal::ZuvLudraUtil::CreateGameObject(figure->get_name());
    // The figure keeps the height it has in its prefab as an offset inside the container, while
    // its x and z are dropped. Moves and scales then act on the container and leave that offset
    // alone.
    const float y = figure->get_transform()->get_localPosition().y;
    basal::ZuvLudraUtil::AddChild(container, figure, Vector3(0, y, 0));

    if (battler->battlefield->get_Type() != battle::BattleType::DRAMA)
    {
        System::String* shadowName = BattleStageAssetBundleName::AVATAR_SHADOW();
        PrefabLoad* shadowLoad = StageAssets::LoadPrefab(shadowName, shadowName);
        co_yield static_cast<System::Object*>(shadowLoad);
        if (GameObject* shadow = StageAssets::Take(shadowLoad, shadowName))
            basal::ZuvLudraUtil::AddChild(container, shadow, Vector3(0, 0, kShadowZ));
    }
    view = container;

    System::String* uiName = Kelto::Str(L::kStageAvatarUIName);
    PrefabLoad* uiLoad = StageAssets::LoadPrefab(BattleStageAssetBundleName::BATTLE_UI(), uiName);
    co_yield static_cast<System::Object*>(uiLoad);
    if (GameObject* display = StageAssets::Take(uiLoad, uiName))
    {
        // The display is kept even when it has no controller. It is still placed, shown and hidden
        // then, and only the calls that go through the controller are skipped.
        avatarUI = display;
        uiController = display->GetComponent<AvatarUIController>();
        basal::ZuvLudraUtil::AddChild(BattlefieldRoot::FindUIContainer(), display);
        display->get_transform()->set_localScale(Vector3(1, 1, 1));
        if (uiController != nullptr)
            uiController->Init(battler);
    }
    // Must come before HideUI, which returns early on an avatar that isn't loaded and would leave
    // the new display visible.
    state = StageElementState::LOADED;
    HideUI();
}

// Does nothing during loading or on a second call, so the same objects aren't handed back twice.
// The references are cleared afterwards, because the objects no longer belong to this avatar.
void Avatar::Unload()
{
    if (!Loaded())
        return;
    StageAssets::Back(view);
    StageAssets::Back(avatarUI);
    state = StageElementState::NOT_LOADED;
    view = nullptr;
    avatarUI = nullptr;
    avatarAnimator = nullptr;
    render = nullptr;
    uiController = nullptr;
}

void Avatar::Show(BattlefieldRoot* r, StagePointArea* a)
{
    // Both are stored first, since ResetPosition reads the area for the standing point and the
    // root for the battle camera.
    root = r;
    area = a;
    basal::ZuvLudraUtil::AddChild(root->get_AvatarContainer(), view);
    ResetPosition();
}

void Avatar::ResetPosition()
{
    Vector3 point(0, 0, 0);
    area->GetAvatarPoint(battler->get_Camp(), battler->get_StagePosition(), point);
    LudraEngine::Transform* t = view->get_transform();
    Vector3 scale = t->get_localScale();
    if (battler->get_Camp() == battle::Camp::DEFEND)
        scale.x = -scale.x;
    t->set_localScale(scale);
    Vector3 local = t->get_localPosition();
    local.x = point.x;
    local.y = point.y;
    t->set_localPosition(local);
    // Read only after the local x and y are set, so writing it back changes nothing but the depth.
    // The depth is a world value taken from the layer of the stage position, whatever the depth of
    // the parent.
    Vector3 world = t->get_position();
    world.z = StageLayers::GetZ(StageLayers::GetAvatarLayer(battler->get_StagePosition()));
    t->set_position(world);
    UpdateUIPosition();
}

void Avatar::UpdateUIPosition()
{
    if (!LudraEngine::Object::op_Implicit(avatarUI))
        return;
    LudraEngine::Camera* interfaceCamera = vask::widgets::UICamera::get_mainCamera();
    LudraEngine::Camera* battleCamera = root->get_Camera();
    // Without either camera (a scene still being put together) the display
    // keeps its place; it follows at the next move.
    if (LudraEngine::Object::op_Implicit(interfaceCamera) && LudraEngine::Object::op_Implicit(battleCamera))
    {
        // Goes from the battle world to screen pixels with one camera and from the pixels to the
        // interface world with the other, so the display appears over the figure although the two
        // cameras differ.
        Vector3 screen = battleCamera->WorldToScreenPoint(view->get_transform()->get_position());
        // The z that comes back is the distance from the battle camera and means nothing to the
        // interface camera, so it is dropped before converting back.
        screen.z = 0;
        avatarUI->get_transform()->set_position(interfaceCamera->ScreenToWorldPoint(screen));
    }
    if (uiController != nullptr)
        uiController->UpdatePositon(battler->get_AvatarHeight());
}

void Avatar::ShowUI()
{
    if (!Loaded())
        return;
    showing = true;
    if (LudraEngine::Object::op_Implicit(avatarUI))
        avatarUI->SetActive(true);
}

void Avatar::HideUI()
{
    if (!Loaded())
        return;
    showing = false;
    if (LudraEngine::Object::op_Implicit(avatarUI))
        avatarUI->SetActive(false);
}

void Avatar::Trigger(AvatarState trigger)
{
    if (Loaded() && LudraEngine::Object::op_Implicit(avatarAnimator))
        avatarAnimator->SetTrigger(AvatarTriggers::GetTriggerName(trigger));
}

void Avatar::ResetTrigger(AvatarState trigger)
{
    if (Loaded() && LudraEngine::Object::op_Implicit(avatarAnimator))
        avatarAnimator->ResetTrigger(AvatarTriggers::GetTriggerName(trigger));
}

void Avatar::SetColor(LudraEngine::Color color)
{
    render->set_color(color);
}

void Avatar::OnHPChanged(bool show)
{
    if (Loaded() && uiController != nullptr)
        uiController->OnHPChanged(show);
}

void Avatar::UpdateMP()
{
    if (Loaded() && uiController != nullptr)
        uiController->OnMPChanged();
}

void Avatar::Bubble(BubbleType type, System::String* content)
{
    if (Loaded() && uiController != nullptr)
        uiController->Bubble(type, content);
}

// Returns a result that succeeds when the figure arrives. With no figure, or with a duration of 0
// or less, it has already succeeded on return, so a caller waiting for it isn't held up.
basal::SimpleCResult* Avatar::MoveTo(LudraEngine::Vector2 dest, float duration)
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    if (!Loaded())
    {
        result->SetSucceed();
        return result;
    }
    LudraEngine::Transform* t = view->get_transform();
    // The destination is local to the avatar container. The current z is kept, so the figure stays
    // in its layer while it moves.
    const Vector3 to(dest.x, dest.y, t->get_localPosition().z);
    if (duration <= 0)
    {
        t->set_localPosition(to);
        result->SetSucceed();
        return result;
    }
    TweenKit::TweenArgs* args = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), to)
                                    ->SetEase(TweenKit::TweenEase::Linear)
                                    ->SetTimeScale(LudraEngine::Time::get_timeScale());
    // The display isn't a child of the figure, so it has to be placed again at each step of the
    // tween.
    args->SetOnUpdate(TweenKit::TweenArgs::Complete::FromLambda([this](TweenKit::TweenEvent*) { UpdateUIPosition(); }));
    SucceedOnComplete(args, result);
    TweenKit::Tweens::Start(view, duration, args);
    return result;
}

basal::SimpleCResult* Avatar::MultiplyScale(float scale, float duration)
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    LudraEngine::Transform* t = view->get_transform();
    // Relative to the scale at the time of the call: doubling and then halving ends where it
    // began. The sign is kept too, so a mirrored figure with x = -1 scaled by 1.5 goes to -1.5 and
    // stays mirrored.
    const Vector3 to = t->get_localScale() * scale;
    if (duration <= 0)
    {
        t->set_localScale(to);
        result->SetSucceed();
        return result;
    }
    TweenKit::TweenArgs* args = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitScale), to)
                                    ->SetEase(TweenKit::TweenEase::EaseOutQuint)
                                    ->SetTimeScale(LudraEngine::Time::get_timeScale());
    SucceedOnComplete(args, result);
    TweenKit::Tweens::Start(view, duration, args);
    return result;
}

void Avatar::Teleport(LudraEngine::Vector2 dest)
{
    if (!Loaded())
        return;
    LudraEngine::Transform* t = view->get_transform();
    t->set_localPosition(Vector3(dest.x, dest.y, t->get_localPosition().z));
}

// Fades the figure out and then switches it off. The objects are not handed back here, so Unload
// is still needed afterwards.
Kelto::Enumerator Avatar::Vanish()
{
    Kelto::Array<LudraEngine::Animator*>* animators = view->GetComponentsInChildren<LudraEngine::Animator>(true);
    // Stopped first, so that a running animation can't write its own sprites or colours over the
    // fade.
    for (int32_t i = 0; i < animators->get_Length(); ++i)
        (*animators)[i]->set_enabled(false);
    Kelto::Array<LudraEngine::SpriteRenderer*>* renderers =
        view->GetComponentsInChildren<LudraEngine::SpriteRenderer>(true);
    if (renderers->get_Length() > 0)
    {
        // The first renderer's colour is the start for all of them, so parts with another colour
        // take it on in the first step.
        const LudraEngine::Color from = (*renderers)[0]->get_color();
        const LudraEngine::Color to(0.8f, 0.8f, 0.8f, 0.0f);
        // One step per frame, so the length of the fade depends on the number of frames and not on
        // seconds. Adding up floats may end just short of 1, and switching the view off below
        // finishes the job either way.
        for (float t = 0; t <= 1.0f; t += kVanishStep)
        {
            const LudraEngine::Color c = LudraEngine::Color::Lerp(from, to, t);
            for (int32_t i = 0; i < renderers->get_Length(); ++i)
                (*renderers)[i]->set_color(c);
            co_yield nullptr;
        }
    }
    HideUI();
    view->SetActive(false);
}
}  // namespace vask::zuv::battlestage

KELTO_DEFINE(vask::zuv::battlestage::Avatar)
