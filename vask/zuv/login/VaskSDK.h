// The scripts' side of the account bridge: the facade whose members call the
// bridge's C functions, and the hub object that turns the words the native
// side sends back ("initSucceed", "loginSucceed", "logoutSucceed") into the
// kernel's SDK events. A function the front has not installed logs its name
// and does nothing (a getter gives false or null).
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "LudraEngine/Component.h"
#include "Runtime/Literals/LudraVaskSdkLiterals.h"
#include "vask/zuv/context/EventSets.h"

namespace vask::zuv::login
{
class VaskSDK : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static constexpr const char* HUB_NAME = LudraLiterals::kVaskHubName;
    static constexpr const char* MESSAGE_NAME = LudraLiterals::kVaskMessageName;
    static constexpr const char* INIT_SUCCEED = LudraLiterals::kVaskInitSucceed;
    static constexpr const char* LOGIN_SUCCEED = LudraLiterals::kVaskLoginSucceed;
    static constexpr const char* LOGOUT_SUCCEED = LudraLiterals::kVaskLogoutSucceed;
    // The most of a C text read back: longer ones are cut at a character's start.
    static constexpr int32_t MAX_TEXT_BYTES = 4096;

    KELTO_METHOD_DECL(static bool, get_Inited, ());
    KELTO_METHOD_DECL(static bool, get_Logined, ());
    // Null when the native side has none.
    KELTO_METHOD_DECL(static System::String*, get_UserID, ());
    KELTO_METHOD_DECL(static System::String*, get_SessionID, ());
    KELTO_METHOD_DECL(static System::String*, get_Account, ());
    KELTO_METHOD_DECL(static bool, get_DramaAndGuideEnable, ());
    KELTO_METHOD_DECL(static void, Init, ());
    KELTO_METHOD_DECL(static void, Login, ());
    KELTO_METHOD_DECL(static void, OnGetPFTokenSucceed, ());
    KELTO_METHOD_DECL(static void, OnGetGamesTokenSucceed, (System::String* serverID, System::String* serverName));
    KELTO_METHOD_DECL(static void, OnEnterGameSucceed, (System::String* playerID));
    KELTO_METHOD_DECL(static void, ShowToolBar, ());
    KELTO_METHOD_DECL(static void, HideToolBar, ());

private:
    // Declared with the others; nothing of the game logs the channel out itself.
    static void _logout();
};

// On the game object named VaskSDK::HUB_NAME; the native side's words reach
// OnCallback (VaskSDK::MESSAGE_NAME) in a later frame.
class VaskSDKCallbackHub : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using WordMap = System::Collections::Generic::Dictionary<System::String*, StringEvent*>;

    // Logs the word; a known one triggers its event with the hub as sender,
    // any other is ignored.
    KELTO_METHOD_DECL(void, OnCallback, (System::String* data));

    // Word to event, built on first use.
    KELTO_STATIC_MEMBER(WordMap*, wordMap);

private:
    static WordMap* Words();
};
}  // namespace vask::zuv::login
