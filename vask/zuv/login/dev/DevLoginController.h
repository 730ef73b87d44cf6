// A developer scene's stand-in for the login scene: it initialises the game
// itself, shows a form with the open id, game-server host and port (kept in
// the player preferences after each successful authorisation), connects
// straight to the typed game server and logs in with the typed open id, with
// no access server. It can create a role at once and switch the story scenes
// and the guide off; then the loading screen takes over and this screen
// destroys itself. It also opens a demonstration server list and tries one
// games-token request at the access server.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/login/dev/DevLoginValues.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::main
{
class GameEntry;
class GameZone;
}

namespace vask::zuv::login
{
class DevLoginController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr const char* OPEN_ID_KEY = DevLoginValues::OPEN_ID_KEY;
    static constexpr const char* HOST_KEY = DevLoginValues::HOST_KEY;
    static constexpr const char* PORT_KEY = DevLoginValues::PORT_KEY;
    // The demonstration list's size.
    static constexpr int32_t DEMO_ENTRIES = 10;
    // The properties text's keys of the access-server test.
    static constexpr const char* ACCESS_TEST_HOST_SETTING = "DEV_ACCESS_TEST_HOST";
    static constexpr const char* ACCESS_TEST_NAME_SETTING = "DEV_ACCESS_TEST_NAME";
    static constexpr const char* ACCESS_TEST_PF_TOKEN_SETTING = "DEV_ACCESS_TEST_PF_TOKEN";

    KELTO_METHOD_DECL(void, Awake, ());
    // The initialisation's completion: runs Prepare.
    KELTO_METHOD_DECL(void, OnGameInited, ());
    // The tables and the main module's and the features' configurations
    // (unless they are in place), the settings, the form's values; then the form.
    KELTO_METHOD_DECL(Kelto::Enumerator, Prepare, ());
    KELTO_METHOD_DECL(void, Start, ());

    // The form's switch, and the form itself while it is on.
    KELTO_METHOD_DECL(void, OnGUI, ());
    // The form's controls.
    KELTO_METHOD_DECL(void, OnClickToggleForm, ());
    // The clock's milliseconds in decimal, without the first start's cut.
    KELTO_METHOD_DECL(void, OnClickNewOpenID, ());
    // A text that is not a number leaves the port as it is.
    KELTO_METHOD_DECL(void, SetPortText, (System::String* text));
    // The enter buttons: a role is created when missing; the first switches
    // the story scenes and the guide off as well.
    KELTO_METHOD_DECL(void, OnClickEnter, (bool withoutDramaAndGuide));

    KELTO_METHOD_DECL(void, LoginBtnClickHandler, (LudraEngine::GameObject* go));
    KELTO_METHOD_DECL(Kelto::Enumerator, Authorized, ());
    KELTO_METHOD_DECL(void, CreateRole, ());
    KELTO_METHOD_DECL(void, CreateRoleCallback, (basal::ZuvResponse* response));
    KELTO_METHOD_DECL(void, EntryContainerClickHandler, (LudraEngine::GameObject* go));
    // Logs the result code only: never the ticket or the test token.
    KELTO_METHOD_DECL(Kelto::Enumerator, TestGetAllEntries, ());
    KELTO_METHOD_DECL(void, UpdateData, (main::GameZone*)) {}
    KELTO_METHOD_DECL(void, UpdateEntryInfo, (main::GameEntry*)) {}

    KELTO_MEMBER(LudraEngine::GameObject*, entryContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, entryListContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, gameLoader);
    KELTO_MEMBER(bool, devLogin);
    KELTO_MEMBER(bool, authorizeStart);
    KELTO_MEMBER(bool, gameInitiatorOK);
    KELTO_MEMBER(bool, createRoleOK);
    // The role creation's answer came and refused.
    KELTO_MEMBER(bool, createRoleFailed);
};

// Declares the script classes the developer scenes carry, for a front that
// opens the game's assembly.
void DeclareDevLoginClasses();
}  // namespace vask::zuv::login
