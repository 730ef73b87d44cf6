// The main module's reactions to the game's system-wide happenings: a failed
// request becomes a tip (or the error-code event), a lost connection is
// reconnected and logged in again behind the reconnect prompt, the login's
// end applies the player's stored sound choices, the end of the game data
// asks for the reminders, the back key asks before quitting, and views
// switch the main camera and find their layer. Subscribed once, for the run.
#pragma once

#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::basal::netx
{
class NetClient;
}

namespace vask::zuv::main
{
class MainEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ConnectionInfo = vask::core::EventInfo<System::Object*, System::Object*>;
    using FaultInfo = vask::core::EventInfo<basal::ZuvResponse*, System::Object*>;
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using WakeInfo = basal::ViewEvents::WakeEvent::Info;
    using PlainInfo = MainEvents::E<vask::core::EventArgs*>::Info;
    using AnyInfo = MainEvents::E<System::Object*>::Info;

    static constexpr float kTipSeconds = 1.5f;
    static constexpr float kRetrySeconds = 1.0f;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;

    // A result code without a configured text shows nothing; a missing cost
    // names the lacking item; a failure without its body fires the error
    // code's event before the code's text.
    KELTO_METHOD_DECL(void, HandleRequestException, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, ShowTip, (System::String * text));
    // Connects again once a second, without holding a frame for the
    // attempt; past the wait time each further attempt waits for the
    // player's retry on the reconnect prompt.
    KELTO_METHOD_DECL(Kelto::Enumerator, DoReconnect, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoAuthorized, ());
    KELTO_METHOD_DECL(void, CheckRemindCallback, (basal::ZuvResponse * response));
    // Off while the current panel does not ask to keep it.
    KELTO_METHOD_DECL(void, SwitchMainCamera, ());

    KELTO_METHOD_DECL(void, FaultResponseHandler, (FaultInfo * info));
    KELTO_METHOD_DECL(void, ConnectionChangedHandler, (ConnectionInfo * info));
    KELTO_METHOD_DECL(void, LoginSuccessdHandler, (AnyInfo * info));
    KELTO_METHOD_DECL(void, GameInitCompletedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, ViewRootLoadedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, ViewChangedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, ViewWakeUpedHandler, (WakeInfo * info));
    KELTO_METHOD_DECL(void, RequestBackHandler, (AnyInfo * info));
    KELTO_METHOD_DECL(void, RequestReconnectHandler, (AnyInfo * info));

    KELTO_MEMBER(float, reconnectWaitTime);
    KELTO_MEMBER(bool, quitConfirming);
    // Set by the reconnect prompt's retry, taken by the waiting attempt.
    KELTO_MEMBER(bool, retryAsked, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::main
