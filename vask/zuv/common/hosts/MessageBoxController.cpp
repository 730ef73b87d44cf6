/*
 * Runs the message box host, the confirm and word box scripts and the text tip. An open request
 * makes the message host adopt the box; closing only shrinks the host, and Update, finding it at
 * zero scale, gives the box back and closes the view. The confirm box's buttons raise a close
 * event and leave the closing to its host. The tip rests on one delayed fade tween, whose
 * completion, or a tap, hides it.
 */
#include "vask/zuv/common/hosts/MessageBoxController.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/widgets/tween/UITweens.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/common/hosts/PopBoxContainer.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
namespace
{
using basal::ZuvLudraUtil;
using LudraEngine::GameObject;
using LudraEngine::Vector3;

// The set outlives the game's context, so that a host destroyed after the
// context has gone (the scene's end) still takes its handlers off.
MainEvents* Events()
{
    return MainEvents::get_INS();
}

// The box goes back through the asset storage while there is one; without it the object is
// destroyed directly.
void Back(GameObject* box)
{
    if (basal::AssetStorage* storage = Zuv::get_AS())
        storage->Back(box);
    else
        LudraEngine::Object::Destroy(box);
}

System::String* MessageKey()
{
    return Kelto::Str(basal::ViewKeys::MESSAGE_BOX_CONTAINER_VIEW);
}

void Play(System::String* sound)
{
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}
}  // namespace

void MessageBoxController::Start()
{
    Events()->onRequestMessageBoxOpen->Add(
        MainEvents::E<RequestMessageBoxOpenEventArgs*>::Handler::Bind<&MessageBoxController::ToolTipOpenedHandler>(
            this));
    // The tween is optional: its uses check for null. Played in reverse here, as on an animated
    // close, it takes the host towards its closed scale.
    TS = get_gameObject()->GetComponent<vask::widgets::TweenScale>();
    if (vask::widgets::TweenScale* ts = TS)
        ts->PlayReverse();
}

void MessageBoxController::OnDestroy()
{
    // This fresh delegate has to match the one added in Start, so both must bind the same method
    // and object.
    Events()->onRequestMessageBoxOpen->Remove(
        MainEvents::E<RequestMessageBoxOpenEventArgs*>::Handler::Bind<&MessageBoxController::ToolTipOpenedHandler>(
            this));
}

void MessageBoxController::ToolTipOpenedHandler(OpenInfo* eventInfo)
{
    RequestMessageBoxOpenEventArgs* args = Kelto::NotNull(Kelto::NotNull(eventInfo)->Args.Get());
    basal::ViewManager* views = Zuv::get_ViewManager();
    basal::View* view = Kelto::NotNull(views)->GetView(MessageKey());
    // Decided before info and messageBox are written, so a refused request leaves the shown box
    // and its way of closing untouched.
    if (view != nullptr && view->get_State() == basal::ViewState::OPENED)
    {
        Back(args->get_Box());
        return;
    }
    // Kept because CloseToolTip reads UseAnime from the request that opened the box.
    info = eventInfo;
    views->OpenView(MessageKey(), nullptr);
    get_gameObject()->SetActive(true);
    messageBox = args->get_Box();
    ZuvLudraUtil::AddChild(get_gameObject(), messageBox);
    GiveBoxDepths(messageBox, BoxDepthBase());
    ZuvLudraUtil::ResetScale(messageBox);
    if (args->get_UseAnime())
    {
        if (vask::widgets::TweenScale* ts = TS)
            ts->PlayForward();
        return;
    }
    // Without animation the host takes full size at once. The scale comes before the position,
    // since under a parent scaled to zero a world position has no matching local one. An animated
    // request returns above and its position is not used.
    get_transform()->set_localScale(Vector3(1, 1, 1));
    messageBox->get_transform()->set_position(args->get_Position());
}

void MessageBoxController::CloseToolTip()
{
    OpenInfo* served = info;
    if (served != nullptr && served->Args != nullptr && served->Args->get_UseAnime())
    {
        if (vask::widgets::TweenScale* ts = TS)
            ts->PlayReverse();
        return;
    }
    // Zero scale is the signal Update waits for; nothing is released here.
    get_transform()->set_localScale(Vector3(0, 0, 0));
}

void MessageBoxController::Update()
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views == nullptr)
        return;
    // The squared length is compared, which spares a root and lets a tween end slightly off zero.
    // A scale of 0.00001 on each axis gives 3e-10 and still counts as shown; 0.000005 gives
    // 7.5e-11 and counts as closed.
    const Vector3 s = get_transform()->get_localScale();
    if (s.x * s.x + s.y * s.y + s.z * s.z >= 1e-10f)
        return;
    if (GameObject* shown = messageBox)
        Back(shown);
    // Cleared so that a later Update, finding the host still at zero scale, does not give the same
    // box back twice.
    messageBox = nullptr;
    if (views->HasView(MessageKey()))
        views->CloseView(MessageKey());
}

// Each call replaces the earlier action; a null handler leaves the confirm button only closing the
// box.
void DefaultBoxController::UpdateData(System::String* content, Action* handler, System::String* btnInfo)
{
    ZuvLudraUtil::SetLabelText(infoLabel, content, vask::widgets::UILabel::Effect::Shadow);
    sureHandler = handler;
    ZuvLudraUtil::SetLabelText(btnLabel, btnInfo, vask::widgets::UILabel::Effect::Shadow);
}

void DefaultBoxController::SureBtnClickHandler()
{
    Play(ZuvAudioName::COMMON_CLICK());
    // The action runs before the close is requested, so the box has not yet been told to go.
    if (Action* action = sureHandler)
        action->Invoke();
    Events()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// Closing this way leaves sureHandler uncalled.
void DefaultBoxController::CloseBtnClickHandler()
{
    Play(ZuvAudioName::COMMON_RETURN());
    Events()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// Called with a text by whoever fills the box; the overload without arguments has an empty body.
void WordMsgBoxController::Update(System::String* text)
{
    ZuvLudraUtil::SetLabelText(infoLabel, text, vask::widgets::UILabel::Effect::Shadow);
}
}  // namespace vask::zuv::main

namespace vask::zuv::tipbox
{
namespace
{
vask::zuv::MainEvents* Events()
{
    return vask::zuv::MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
}

// Callers use the result unchecked, so the container and the background must each carry a
// UIWidget.
vask::widgets::UIWidget* WidgetOf(LudraEngine::GameObject* obj)
{
    return Kelto::NotNull(obj)->GetComponent<vask::widgets::UIWidget>();
}
}  // namespace

void TipBoxController::Start()
{
    Kelto::NotNull(container.Get())->SetActive(false);
    Events()->onRequestTipBoxOpen->Add(
        vask::zuv::MainEvents::E<TipBoxArgs*>::Handler::Bind<&TipBoxController::OnRequestTipBoxOpenHandler>(this));
    vask::widgets::UIEventListener::Get(bg)->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&TipBoxController::OnClickHandler>(this);
}

void TipBoxController::OnDestroy()
{
    Events()->onRequestTipBoxOpen->Remove(
        vask::zuv::MainEvents::E<TipBoxArgs*>::Handler::Bind<&TipBoxController::OnRequestTipBoxOpenHandler>(this));
}

void TipBoxController::OnRequestTipBoxOpenHandler(TipInfo* eventInfo)
{
    TipBoxArgs* args = Kelto::NotNull(Kelto::NotNull(eventInfo)->Args.Get());
    Kelto::NotNull(container.Get())->SetActive(true);
    basal::ZuvLudraUtil::SetLabelText(tipLabel, args->get_Tip(), LudraEngine::Color(1, 1, 1, 1),
                                      vask::widgets::UILabel::Effect::Shadow);
    Kelto::NotNull(bg.Get())->SetActive(true);
    vask::widgets::UILabel* label = Kelto::NotNull(tipLabel.Get())->GetComponent<vask::widgets::UILabel>();
    Kelto::NotNull(label)->ProcessText();  // its width follows the new text now, not at its next update
    // The label must be measured first: a text 120 wide gives a background of 135.
    WidgetOf(bg)->set_width(label->get_width() + kBgPadding);
    ShowTip(args->get_Time());
}

void TipBoxController::ShowTip(float time)
{
    // A tip still waiting or fading is stopped first. Otherwise a 1.5 s tip replaced after 1 s
    // would start fading the new text 0.5 s later and then hide it.
    if (auto* running = dynamic_cast<TweenKit::KitTween*>(tw.Get()))
        TweenKit::Tweens::Kill(running);
    tw = nullptr;
    // The stopped tween may have left the container half faded.
    WidgetOf(container)->set_alpha(1.0f);
    // The delay holds the tip at full alpha for its time, then the fade runs: a 1.5 s tip is
    // hidden after about 2 s. The tween is kept in tw so that a new tip or a tap can stop it.
    tw = TweenKit::Tweens::Start(
        container, kFadeSeconds,
        TweenKit::TweenArgs::Make(Kelto::Str(LudraLiterals::kTweenKitAlpha), 0.0f)
            ->SetDelay(time)
            ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&TipBoxController::DisappearCallback>(this)));
}

// The event is not read, so the tap handler can pass null. A tap may come before the fade ends,
// hence the kill here as well.
void TipBoxController::DisappearCallback(TweenKit::TweenEvent*)
{
    if (auto* running = dynamic_cast<TweenKit::KitTween*>(tw.Get()))
        TweenKit::Tweens::Kill(running);
    tw = nullptr;
    // Alpha is restored before hiding, so the container does not stay transparent when it is next
    // activated.
    WidgetOf(container)->set_alpha(1.0f);
    container->SetActive(false);
    // The background is switched by itself, as it need not be a child of the container.
    if (LudraEngine::GameObject* b = bg)
        b->SetActive(false);
}
}  // namespace vask::zuv::tipbox

KELTO_DEFINE(vask::zuv::main::MessageBoxController)
KELTO_DEFINE(vask::zuv::main::DefaultBoxController)
KELTO_DEFINE(vask::zuv::main::WordMsgBoxController)
KELTO_DEFINE(vask::zuv::tipbox::TipBoxController)
