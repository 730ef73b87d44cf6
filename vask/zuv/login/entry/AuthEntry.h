// The login scene's start-up behaviour: it brings the game kernel up, loads
// the configuration tables and the main module's configuration, and runs the
// login of the build's channel beside them. Once the four login steps have
// succeeded it fires the login-success event, switches the game loader on
// and destroys itself (the controller's object stays).
//
// The access server and the game server's check-key settings are settings
// of the properties text (ACCESS_SERVER_HOST, ACCESS_SERVER_NAME,
// CHECK_KEY_RECIPE, P_KEY, RANDOM_KEYS), so the login starts once the
// configuration tables are in place; without them the build's own access
// server serves. An access host that is not https is refused unless it is
// this machine.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class Camera;
class GameObject;
}  // namespace LudraEngine
namespace vask::widgets
{
class UILabel;
}
namespace vask::zuv::basal
{
class Properties;
}

namespace vask::zuv::login
{
class AuthSundryData;

class AuthEntry : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PanelList = System::Collections::Generic::List<LudraEngine::GameObject*>;
    // The properties text's keys of the access server.
    static constexpr const char* ACCESS_HOST_KEY = "ACCESS_SERVER_HOST";
    static constexpr const char* ACCESS_NAME_KEY = "ACCESS_SERVER_NAME";

    // Installs the system configuration (the login identity over the
    // context and the access service) unless one is, then starts the kernel.
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ()) {}
    KELTO_METHOD_DECL(Kelto::Enumerator, StartAuth, (AuthSundryData* sData));
    // Loads the configuration tables, then runs the main module's and the
    // feature modules' configurations (the developer scenes' entries too).
    KELTO_METHOD_DECL(static Kelto::Enumerator, AppendConfigs, ());
    // The system configuration of the game's scenes, unless one is installed.
    KELTO_METHOD_DECL(static void, InstallSystemConfig, ());
    // The kernel's callback once the system configuration ran.
    KELTO_METHOD_DECL(void, OnKernelReady, ());

    // The settings of the properties text into the access server's address
    // and the server's check-key maker. False, with a logged error, for an
    // access host that is neither https nor this machine's.
    static bool ApplySettings(basal::Properties* settings);

    KELTO_MEMBER(LudraEngine::GameObject*, currEntryContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, entryBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, entryListContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, loginStateContainer);
    KELTO_MEMBER(vask::widgets::UILabel*, loginStateLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, gameLoader);
    KELTO_MEMBER(LudraEngine::Camera*, mainCamera);
    KELTO_MEMBER(PanelList*, uiPanelList);
};

// Declares the script classes the login scene and the game's first bundles
// carry, for a front that opens the game's assembly.
void DeclareLoginSceneClasses();
}  // namespace vask::zuv::login
