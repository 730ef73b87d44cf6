// The login controller of the channel builds: the platform token comes from
// the channel's account SDK (its own login screens), traded at the access
// server for the game's token; the entry, games-token and enter steps are the
// channel controllers'. It keeps the SDK told of the login's progress and
// restarts the game when the SDK logs out, for as long as the game runs.
#pragma once

#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/login/AuthController.h"

namespace vask::zuv::login
{
class VaskSDKAuthController : public ChannelAuthController
{
    KELTO_SCRIPT_CLASS(ChannelAuthController)
public:
    static constexpr const char* LAST_ENTRY_ID_KEY = "LAST_ENTRY_ID_KEY_";
    // The account label's texts: an account with an empty name, and nobody logged in.
    static constexpr const char* NAMELESS_ACCOUNT = "已登录";
    static constexpr const char* NOT_LOGGED_IN = "未登录";

    // The access server of the channel builds; null: the system configuration's.
    static void SetAccessServer(System::String* host, System::String* name);

    PFToken* get_PFToken() override { return pfToken; }
    // The same for every channel of this controller: the prefix and the
    // member name of this build's channel.
    System::String* get_LastEntryIDKey() override;
    Kelto::Enumerator SubInit() override;
    basal::CResult* GetPFToken() override;
    void OnGetPFTokenSucceed() override;
    void OnGetGamesTokenSucceed() override;
    void OnEnterGameSucceed() override;

    // The account state into the login scene's label.
    KELTO_METHOD_DECL(void, UpdateLoginState, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DoGetPFToken, (basal::SimpleCResult* result));

    KELTO_MEMBER(PFToken*, pfToken);
    KELTO_STATIC_MEMBER(System::String*, accessServerHost);
    KELTO_STATIC_MEMBER(System::String*, accessServerName);

private:
    static void OnWillEnterManor(vask::core::Event<vask::core::EventArgs*, System::Object*>::Info* info);
    static void OnLogout(vask::zuv::StringEvent::Info* info);
    static void OnClickLoginStateMark(vask::core::Event<System::Object*, System::Object*>::Info* info);
};
}  // namespace vask::zuv::login
