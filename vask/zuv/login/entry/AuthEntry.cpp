/*
 * Runs the login and the loading of the game's configuration as two fibers, both started from the
 * kernel's callback. The two meet only through static fields of Zuv: AppendConfigs fills
 * ConfigManager once the tables are loaded, and ModuleConfigs::Run sets ModuleConfigsOK after the
 * last module's configuration. StartAuth polls the first before it reads the properties text, and
 * the second before it fires the login event. When the loading side fails it logs and leaves its
 * field as it was, so the login keeps waiting rather than going on with half a configuration.
 */
#include "vask/zuv/login/entry/AuthEntry.h"

#include <string>

#include "LudraEngine/Camera.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIGrid.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/render/UIRoot.h"
#include "vask/widgets/sprite/UIAtlas.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/sprite/UITexture.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/config/ZuvMainLiterals.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/AuthController.h"
#include "vask/zuv/login/ChannelTypes.h"
#include "vask/zuv/login/entry/ModuleConfigs.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/LoginProgress.h"
#include "vask/zuv/login/VaskSDKAuthController.h"
#include "vask/zuv/login/ZuvLoginIdentity.h"
#include "vask/zuv/main/audio/ZuvAudioClip.h"
#include "vask/zuv/main/audio/ZuvAudioManager.h"
#include "vask/zuv/main/config/MainConfig.h"
#include "vask/zuv/main/system/SystemConfig.h"

namespace vask::zuv::login
{
namespace
{
// The controller's own object, which outlives the login scene's entry.
constexpr const char* kControllerObjectName = "AuthController";

Kelto::Ref<vask::zuv::InnerLogger> EntryLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("AuthEntry"));
}

System::Collections::IEnumerator* Steps(Kelto::Enumerator steps)
{
    // A coroutine comes back as an Enumerator, while RunFiber and a nested co_yield are given the
    // interface; the cast is kept in this one place.
    return static_cast<System::Collections::IEnumerator*>(steps);
}

// The lines are made outside the coroutines, whose frames the compiler's
// bounds analysis of string building misreads.
void LogElapsed(const char* what, float from)
{
    // The clock counts seconds as a float, and the cast cuts off the fraction of a millisecond:
    // from 2.5 to 3.75 gives 1250.
    const auto ms = static_cast<int64_t>((LudraEngine::Time::get_realtimeSinceStartup() - from) * 1000.0f);
    EntryLog()->Info(Kelto::Str(std::string(what) + " in " + std::to_string(ms) + " ms"), nullptr);
}

void LogNoConfigPrefab()
{
    // Nothing of the game runs without its tables: the login waits for them.
    EntryLog()->Error(Kelto::Str("The configuration prefab did not load or carries no configuration store; the "
                                 "game cannot start"),
                      nullptr);
}

// https anywhere; plain http only to this machine, where nothing leaves
// it: "http://127.0.0.1" or "http://localhost", a port at most, then the path.
bool AccessHostAllowed(const std::string& host)
{
    // The search covers the whole address, so an @ in the path is refused as well.
    if (host.find('@') != std::string::npos)
        return false;  // a user part would make anything look local
    if (host.rfind("https://", 0) == 0)
        return host.size() > 8;
    for (const std::string local : {"http://127.0.0.1", "http://localhost"})
    {
        // A host shorter than the prefix, the empty one included, compares unequal here and falls
        // through to the refusal at the end.
        if (host.compare(0, local.size(), local) != 0)
            continue;
        size_t at = local.size();
        if (at < host.size() && host[at] == ':')
        {
            const size_t digits = at + 1;
            at = digits;
            while (at < host.size() && host[at] >= '0' && host[at] <= '9')
                ++at;
            if (at == digits)
                return false;
        }
        // Whatever follows the name and port must be the end or the start of a path, otherwise the
        // prefix was only the beginning of a longer host name. No address matches both prefixes,
        // so the first match decides.
        return at == host.size() || host[at] == '/';
    }
    return false;
}
}  // namespace

void AuthEntry::InstallSystemConfig()
{
    // A configuration that is already there wins, so a caller with its own must put it in before
    // Awake. The access service is handed over as a factory, not as a finished object.
    if (GameInitiator::systemConfig == nullptr)
        main::SystemConfig::Install(Kelto::New<ZuvLoginIdentity>(),
                                    main::SystemConfig::ServiceFactory::FromLambda(
                                        []() -> basal::Service* { return AccessService::Create(); }));
}

void AuthEntry::Awake()
{
    // This has to come before Init, whose callback is due once the system configuration has run.
    InstallSystemConfig();
    GameInitiator::Init(GameInitiator::Callback::Bind<&AuthEntry::OnKernelReady>(this));
}

void AuthEntry::OnKernelReady()
{
    // The scene's references travel to the channel's controller in one object, so the controller
    // needs no access to this behaviour's fields.
    auto* data = Kelto::New<AuthSundryData>(currEntryContainer, entryBtn, entryListContainer, loginStateContainer,
                                            loginStateLabel);
    // The login is started ahead of the loading it depends on. That order works because StartAuth
    // itself waits for the configuration manager.
    Zuv::RunFiber(Steps(StartAuth(data)));
    Zuv::MainCamera = mainCamera;
    // The list as a whole may be absent, but an entry may not be null: each one goes through
    // NotNull.
    if (uiPanelList != nullptr)
        for (int32_t i = 0; i < uiPanelList->get_Count(); ++i)
            Kelto::NotNull(uiPanelList->get_Item(i))->SetActive(true);
    Zuv::RunFiber(Steps(AppendConfigs()));
}

bool AuthEntry::ApplySettings(basal::Properties* settings)
{
    Kelto::NotNull(settings);
    Kelto::Ref<System::String> hostKey = Kelto::Str(ACCESS_HOST_KEY);
    // Without a host the address in use stays as it is, and a name given alone is not read at all.
    if (settings->HasKey(hostKey))
    {
        Kelto::Ref<System::String> host = settings->GetText(hostKey, nullptr);
        if (!AccessHostAllowed(host->ToUTF8()))
        {
            EntryLog()->Error(Kelto::Str("The access server's address must be https (plain http only to this "
                                         "machine); the build's own serves"),
                              nullptr);
            return false;
        }
        // The name is optional: a text with only a host gets the built-in name beside the new
        // address.
        Kelto::Ref<System::String> name =
            settings->GetText(Kelto::Str(ACCESS_NAME_KEY), Kelto::Str(LudraLiterals::kAccessServerName));
        // The address and name are held twice, by the SDK controller and by Zuv, and the two
        // copies must change together.
        VaskSDKAuthController::SetAccessServer(host, name);
        Zuv::AccessServerHost = host;
        Zuv::AccessServerName = name;
    }
    // The server may not be registered yet, and its key maker may be of another class. Either case
    // leaves keys null, and the check-key settings are then passed over without a message.
    basal::ZuvServer* server = Zuv::get_Server();
    auto* keys = server != nullptr
                     ? dynamic_cast<basal::DefaultCheckKeyCreater*>(static_cast<System::Object*>(server->checkKeyCreater))
                     : nullptr;
    // P_KEY alone decides whether the maker is configured. Its absence brings a warning but still
    // answers true, since the result speaks of the access host only.
    if (keys != nullptr && settings->HasKey(Kelto::Str("P_KEY")))
        keys->Configure(settings);
    else if (keys != nullptr)
        EntryLog()->Warn(Kelto::Str("The properties text holds no check-key settings; the game server will "
                                    "refuse every request"),
                         nullptr);
    return true;
}

// The login from the controller's creation to the hand-over to the game loader. A failed login
// ends the coroutine early, with the entry's object still in the scene and the loader not switched
// on.
Kelto::Enumerator AuthEntry::StartAuth(AuthSundryData* sData)
{
    // The coroutine outlives the call that made it, so its frame holds a reference of its own
    // instead of the raw pointer.
    Kelto::Ref<AuthSundryData> data = sData;
    // The controller gets an object apart from this one because this one is destroyed at the end
    // of the login.
    auto* authControllerKeeper = Kelto::New<LudraEngine::GameObject>(Kelto::Str(kControllerObjectName));
    Kelto::Ref<AuthController> authController =
        ChannelTypes::AddAuthController(static_cast<ChannelType>(Zuv::ChannelType), authControllerKeeper);
    co_yield Steps(authController->Init(data));
    // The access server and the check keys are settings of the tables.
    while (Zuv::ConfigManager == nullptr)
        co_yield nullptr;
    // The result is not needed here: after a refused host the login goes on with the address
    // already in use.
    ApplySettings(Zuv::GetPValue());
    // The result object is yielded first and read afterwards; its success means nothing until the
    // fiber comes back.
    Kelto::Ref<basal::SimpleCResult> authResult = authController->StartAuth();
    co_yield Kelto::ToObject(authResult.Get());
    if (!authResult->get_IsSucceed())
        co_return;
    // The modules' listeners of the login subscribe while their
    // configurations run beside the login: a login quicker than they are
    // would go unheard (no local data, no stored switches applied).
    while (!Zuv::ModuleConfigsOK)
        co_yield nullptr;
    vask::zuv::MainEvents* me = vask::zuv::MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
    static_cast<vask::zuv::MainEvents::E<System::Object*>*>(me->onLoginSuccessd)->Trigger(this, nullptr);
    if (gameLoader != nullptr)
        gameLoader->SetActive(true);
    ReportLoginProgress("game loader");
    // Destruction comes last because the steps above still use this behaviour and its gameLoader
    // field.
    LudraEngine::Object::Destroy(get_gameObject());
}

Kelto::Enumerator AuthEntry::AppendConfigs()
{
    // One variable serves both timings: it is set again after the tables, so the second figure
    // leaves their loading out.
    float watch = LudraEngine::Time::get_realtimeSinceStartup();
    Kelto::Ref<basal::SimpleCResultOf<LudraEngine::GameObject*>> configResult =
        Zuv::get_AS()->Load<LudraEngine::GameObject>(Kelto::Str(LudraLiterals::kConfigBundleName),
                                                     Kelto::Str(LudraLiterals::kConfigPrefabName));
    co_yield static_cast<basal::CResult*>(configResult.Get());
    // A failed load, an empty result and a prefab without the component all end as null and share
    // one message.
    main::ZuvConfigManager* found = configResult->get_IsSucceed() && configResult->get_Result() != nullptr
                                        ? configResult->get_Result()->GetComponent<main::ZuvConfigManager>()
                                        : nullptr;
    if (found == nullptr)
    {
        LogNoConfigPrefab();
        co_return;
    }
    Kelto::Ref<main::ZuvConfigManager> configManger = found;
    co_yield Kelto::ToObject(configManger->Init());
    // Published only after Init has been yielded, because StartAuth reads the properties text as
    // soon as this field is not null.
    Zuv::ConfigManager = static_cast<main::ConfigManager*>(configManger.Get());
    LogElapsed("Configuration tables loaded", watch);
    watch = LudraEngine::Time::get_realtimeSinceStartup();
    co_yield Steps(ModuleConfigs::Run(Kelto::New<main::MainConfig>(), ModuleConfigs::get_CONFIGS()));
    // Run sets the flag only at its very end. If it is not set, a configuration failed and Run has
    // already logged which, so no time is reported.
    if (!Zuv::ModuleConfigsOK)
        co_return;
    LogElapsed("Module configurations ran", watch);
}

// The classes that ClassOf returns are dropped; the calls are made only so that each type is
// declared. A script class newly placed in the login scene or the first bundles needs a line here.
void DeclareLoginSceneClasses()
{
    Kelto::ClassOf<AuthEntry>();
    Kelto::ClassOf<CurrEntryController>();
    Kelto::ClassOf<EntryBtnController>();
    Kelto::ClassOf<EntryListController>();
    Kelto::ClassOf<EntryItemController>();
    Kelto::ClassOf<LoginStateController>();
    Kelto::ClassOf<vask::widgets::UILabel>();
    Kelto::ClassOf<vask::widgets::UISprite>();
    Kelto::ClassOf<vask::widgets::UITexture>();
    Kelto::ClassOf<vask::widgets::UIPanel>();
    Kelto::ClassOf<vask::widgets::UIRoot>();
    Kelto::ClassOf<vask::widgets::UICamera>();
    Kelto::ClassOf<vask::widgets::UIAtlas>();
    Kelto::ClassOf<vask::widgets::UIGrid>();
    Kelto::ClassOf<vask::widgets::UITable>();
    Kelto::ClassOf<vask::widgets::UIScrollView>();
    Kelto::ClassOf<GameInitiator>();
    Kelto::ClassOf<main::ZuvConfigManager>();
    Kelto::ClassOf<main::ZuvAudioManager>();
    Kelto::ClassOf<main::AudioClipBehaviour>();
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::AuthEntry)
