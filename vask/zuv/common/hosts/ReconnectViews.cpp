/*
 * Runs the waiting view's delayed appearance and the reconnect prompt's buttons. Activation starts
 * a coroutine that darkens the background and shows the content after the delay, and deactivation
 * puts both back for the next time. The prompt's retry button passes the request on through the
 * main events.
 */
#include "vask/zuv/common/hosts/ReconnectViews.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::main
{
namespace
{
// Replaces the whole colour, so a tint set on the sprite turns white.
void SetAlpha(vask::widgets::UISprite* sprite, float alpha)
{
    Kelto::NotNull(sprite)->set_color(LudraEngine::Color(1, 1, 1, alpha));
}
}  // namespace

void ReconnectingController::OnEnable()
{
    StartCoroutine(DelayShowContent());
}

void ReconnectingController::OnDisable()
{
    // At shutdown the view's children are destroyed before it is disabled.
    if (LudraEngine::Object::op_Implicit(bg.Get()))
        SetAlpha(bg, kQuietAlpha);
    if (LudraEngine::Object::op_Implicit(content.Get()))
        content->SetActive(false);
}

Kelto::Enumerator ReconnectingController::DelayShowContent()
{
    // The wait counts scaled game time, so it shortens when the time scale rises.
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kShowDelaySeconds);
    SetAlpha(bg, kShownAlpha);
    Kelto::NotNull(content.Get())->SetActive(true);
}

void ReconnectController::AddHandler()
{
    using Listener = vask::widgets::UIEventListener;
    Listener::Get(reconnectBtn)->onClick = Listener::VoidDelegate::Bind<&ReconnectController::ReconnectHandler>(this);
    Listener::Get(backToSelectServerBtn)->onClick =
        Listener::VoidDelegate::Bind<&ReconnectController::BackToSelectServerHandler>(this);
}

void ReconnectController::ReconnectHandler(LudraEngine::GameObject*)
{
    // Triggered before the view closes, so a listener still finds the prompt open during the call.
    MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()))
        ->onRequestReconnect->Trigger(this, nullptr);
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::RECONNECT_VIEW));
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::ReconnectingController)
KELTO_DEFINE(vask::zuv::main::ReconnectController)
