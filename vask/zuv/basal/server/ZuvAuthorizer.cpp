/*
 * Turns one authorization attempt into a login or re-login request, and the answer into a finished
 * result. Authorized resets the state of the previous attempt, starts the request and returns a
 * result that is still open. The matching callback later notes the answer's code and whether its
 * body could be read, then Finish decides. The current field ties the two ends together, so there
 * is room for one attempt at a time, which ZuvServer keeps to with its authorizing flag.
 */
#include "vask/zuv/basal/server/ZuvAuthorizer.h"

#include "vask/dto/LoginDTO.h"
#include "vask/zuv/ZuvClock.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"

namespace vask::zuv::basal
{
using vask::zuv::server::LoginService;

ZuvAuthorizer* ZuvAuthorizer::Create(System::Object* identity)
{
    return Kelto::New<ZuvAuthorizer>(identity);
}

// ZuvServer passes the number of authorizations that have succeeded so far, so a failed first
// login is followed by another Login, not by a Relogin.
CResult* ZuvAuthorizer::Authorized(System::Object* innerServer, int32_t count)
{
    auto* inner = dynamic_cast<InnerServer*>(innerServer);
    Kelto::NotNull(inner);
    loginFinish = false;
    loginState = 0;
    bodyRead = false;
    current = Kelto::New<SimpleCResult>(static_cast<System::Object*>(Credential::Create()));
    // Kept in a local because Finish clears current, while the caller still needs the result.
    SimpleCResult* result = current;
    if (count == 0)
        Login(inner);
    else
        Relogin(inner);
    return result;
}

InnerServer::Params* ZuvAuthorizer::LoginParams()
{
    auto* identity = dynamic_cast<LoginIdentity*>(static_cast<System::Object*>(loginIdentity));
    Kelto::NotNull(identity);
    // Parameters are read by position and both requests share this list, so a change of order here
    // affects Login and Relogin alike.
    auto* params = Kelto::New<InnerServer::Params>(4);
    params->Add(identity->get_OpenID());
    params->Add(identity->get_OpenKey());
    params->Add(Kelto::Box<int32_t>(ANTI_ADDICTION));
    params->Add(identity->get_Ticket());
    return params;
}

void ZuvAuthorizer::Login(InnerServer* innerServer)
{
    innerServer->SendRequest(LoginService::CONTROLLER_ID, LoginService::OPERATION_ID_Login, SystemRequestID::LOGIN,
                             LoginParams(), ZuvRequest::ResponseCallback::Bind<&ZuvAuthorizer::LoginCallback>(this));
}

void ZuvAuthorizer::Relogin(InnerServer* innerServer)
{
    innerServer->SendRequest(LoginService::CONTROLLER_ID, LoginService::OPERATION_ID_Relogin, SystemRequestID::RELOGIN,
                             LoginParams(), ZuvRequest::ResponseCallback::Bind<&ZuvAuthorizer::ReloginCallback>(this));
}

void ZuvAuthorizer::LoginCallback(ZuvResponse* response)
{
    if (response->get_Succeed())
    {
        if (dto::LoginDTO* login = response->GetDTO<dto::LoginDTO>())
        {
            vask::zuv::ZuvClock::set_ServerStartTime(login->get_serverTime());
            Kelto::NotNull(dynamic_cast<LoginIdentity*>(static_cast<System::Object*>(loginIdentity)))->set_HasRole(true);
            bodyRead = true;
        }
    }
    loginState = response->get_Result();
    loginFinish = true;
    Finish(false);
}

void ZuvAuthorizer::ReloginCallback(ZuvResponse* response)
{
    if (response->get_Succeed())
    {
        if (dto::LoginDTO* login = response->GetDTO<dto::LoginDTO>())
        {
            vask::zuv::ZuvClock::set_ServerStartTime(login->get_serverTime());
            bodyRead = true;
        }
    }
    loginState = response->get_Result();
    loginFinish = true;
    Finish(true);
}

// The answer decides the authorization as soon as it is dispatched.
void ZuvAuthorizer::Finish(bool relogin)
{
    SimpleCResult* result = current;
    if (result == nullptr)
        return;
    // Cleared before the result is finished, so a further answer finds no open attempt and returns
    // above.
    current = nullptr;
    // A 100 without the login reply's body gives no server time: the client
    // cannot go on as if logged in.
    bool ok = (loginState == 100 && bodyRead) || (!relogin && loginState == NO_ROLE);
    // For example, 100 with a body succeeds for both requests and 100 without one fails; 1101
    // succeeds after Login but fails after Relogin.
    if (ok)
        result->SetSucceed();
    else
        result->SetError();
}
}  // namespace vask::zuv::basal

KELTO_DEFINE(vask::zuv::basal::LoginIdentity)
KELTO_DEFINE(vask::zuv::basal::ZuvAuthorizer)
