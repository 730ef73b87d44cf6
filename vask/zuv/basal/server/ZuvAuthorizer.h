// The login on every new connection: the first authorization of a run sends
// the login request, every later one the re-login request. Both carry the
// player's open identifier, the open key and the ticket of the games token;
// none of these is ever written to a log. A successful answer sets the
// server clock and, for the login, records that the player has a role.
#pragma once

#include <cstdint>

#include "vask/zuv/basal/server/ZuvServer.h"

namespace vask::zuv::basal
{
// What the login needs of the main module: who the player is, the token the
// access server issued, and where to record whether the player has a role.
class LoginIdentity
{
    KELTO_SCRIPT_INTERFACE()
public:
    virtual System::String* get_OpenID() = 0;
    virtual System::String* get_OpenKey() = 0;
    virtual System::String* get_Ticket() = 0;
    virtual void set_HasRole(bool value) = 0;

protected:
    ~LoginIdentity() = default;
};

// The fixed identifiers of the two login requests, below the automatic ones.
struct SystemRequestID
{
    static constexpr int32_t LOGIN = 1;
    static constexpr int32_t RELOGIN = 2;
};

class ZuvAuthorizer : public System::Object, public Authorizer
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::Authorizer>()))
public:
    // The login's answer that means "no role yet": the login succeeds without storing anything.
    static constexpr int32_t NO_ROLE = 1101;
    static constexpr int32_t ANTI_ADDICTION = 7;

    // identity: a LoginIdentity.
    static ZuvAuthorizer* Create(System::Object* identity);
    void Ctor(System::Object* identity) { loginIdentity = identity; }

    // A result that already holds a new Credential and finishes with the answer.
    CResult* Authorized(System::Object* innerServer, int32_t count) override;
    void Login(InnerServer* innerServer);
    void Relogin(InnerServer* innerServer);
    KELTO_METHOD_DECL(void, LoginCallback, (ZuvResponse* response));
    KELTO_METHOD_DECL(void, ReloginCallback, (ZuvResponse* response));

    KELTO_MEMBER(bool, loginFinish);
    KELTO_MEMBER(int32_t, loginState);
    KELTO_MEMBER(System::Object*, loginIdentity);
    KELTO_MEMBER(SimpleCResult*, current);
    // A successful answer carried the login reply's body.
    KELTO_MEMBER(bool, bodyRead);

private:
    InnerServer::Params* LoginParams();
    void Finish(bool relogin);
};
}  // namespace vask::zuv::basal
