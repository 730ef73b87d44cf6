/*
 * Holds the game's static context and manages its life: Init resets the state and installs the
 * hooks for lower layers, SetupLudraRoot adds the fiber manager, and Dispose takes both down. In
 * between, element and domain calls go through Container and fiber starts through Fibers, which
 * raise instead of returning null. Init must come before SetupLudraRoot, since it clears the flag
 * that makes fiber starts return 0 after Dispose. Configuration reads go to ConfigManager, which
 * is separate from the container and is not reset here.
 */
#include "vask/zuv/context/Zuv.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/Camera.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Resources.h"
#include "LudraEngine/Time.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/IconManager.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/util/LocalData.h"

#include <string>

namespace vask::zuv
{
namespace
{
void Say(const char* line)
{
    LogContext::GetLogger(Kelto::Str("Zuv"))->Info(Kelto::Str(line), nullptr);
}

// The domain models below the context reach its domains, tables and fibers
// through these; the resource owner applies the alteration block's first step.
void InstallDomainHost()
{
    using basal::domain::DomainHost;
    // The lambdas read Zuv's fields when called, so they also serve a context built later. Without
    // one this returns null, where GetDomain would raise through Container.
    DomainHost::SetDomains(DomainHost::DomainLookup::FromLambda([](System::Object* key) -> System::Object* {
        return Zuv::context != nullptr ? Zuv::GetDomain<System::Object>(key) : nullptr;
    }));
    // Gives null for a missing store and passes on the store's null for a table it lacks;
    // Zuv::GetConfigBytes raises in both cases.
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda([](System::String* name) -> vask::core::ByteArray* {
        main::ConfigManager* store = Zuv::ConfigManager;
        return store != nullptr ? store->GetConfigBytes(name) : nullptr;
    }));
    DomainHost::SetFibers(DomainHost::RunFiber::FromLambda([](System::Object* steps) {
                              return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                          }),
                          DomainHost::StopFiber::FromLambda([](uint32_t id) {
                              if (Zuv::fiberManager != nullptr)
                                  Zuv::StopFiber(id);
                          }));
    basal::domain::ResourceOwner::InstallAlterStep();
}

// Asset loading and the views below the context start their fibers here and
// find the streaming assets and the context's storage.
void InstallAssetHost()
{
    using basal::AssetHost;
    AssetHost::runFiber = AssetHost::RunFiber::FromLambda(
        [](System::Collections::IEnumerator* steps) { return Zuv::RunFiber(steps); });
    // Copied once, so AssetRoot must be set before this function runs.
    AssetHost::assetRoot = Zuv::AssetRoot;
    AssetHost::storage = Kelto::New<basal::AssetStorage>();
}
}  // namespace

basal::ServerEvents* ZuvEvents::get_Server()
{
    basal::ZuvServer* server = Zuv::get_Server();
    // Null until a context exists and holds a server, so callers have to test the result.
    return server != nullptr ? server->get_Events() : nullptr;
}

VaskSDKEvents* ZuvEvents::get_VaskSDK()
{
    return VaskSDKEvents::get_Instance();
}

bool DomainManager::RegisterDomain(System::Object* key, System::Object* domain)
{
    // Tested first because set_Item would replace the domain already there; the first registration
    // wins.
    if (domainMap->ContainsKey(Kelto::NotNull(key)))
        return false;
    domainMap->set_Item(key, domain);
    return true;
}

// The one checked way to the container: a call before Init or after Dispose raises here instead of
// failing on a null pointer.
vask::core::AppContextImpl* Zuv::Container()
{
    if (context == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The game's context is not initialised");
    return context;
}

// RunFiber, PauseFiber and ResumeFiber test FibersEnded before coming here, so this raises for a
// start made too early, not for one made after Dispose.
basal::FiberManager* Zuv::Fibers()
{
    if (fiberManager == nullptr)
        Kelto::Raise<System::InvalidOperationException>("No behaviour roots the game's fibers yet");
    return fiberManager;
}

void Zuv::Init()
{
    // Ends in a slash, so a relative name can be appended directly. InstallAssetHost below copies
    // the value.
    AssetRoot = Kelto::Str(std::string(LudraLiterals::kAssetRootPrefix) +
                           Kelto::NotNull(LudraEngine::Application::get_streamingAssetsPath())->ToUTF8() + "/");
    OpenID = Kelto::Str("");
    PFToken = nullptr;
    GamesToken = nullptr;
    HasRole = false;
    // From here until SetupLudraRoot, starting a fiber raises instead of returning 0.
    fibersEnded = false;
    SceneChanging = false;
    context = Kelto::New<vask::core::AppContextImpl>();
    IsInBattle = false;
    events = Kelto::New<ZuvEvents>();
    currBattleStage = nullptr;
    manorManager = nullptr;
    dramaManager = nullptr;
    dramaBattleManager = nullptr;
    guideManager = nullptr;
    BattleSetting = nullptr;
    DramaAndGuideEnable = true;
    AutoCreateRole = false;
    ModuleConfigsOK = false;
    // Dropped so that the next GetPValue reads the text again. Fields not named in this method,
    // such as ConfigManager, ui and the time scale, keep their values across contexts.
    valueProperties = nullptr;
    InstallDomainHost();
    InstallAssetHost();
    basal::ZuvLudraUtil::SetNotifications(Kelto::New<basal::EngineLocalNotifications>());
}

void Zuv::SetupLudraRoot(LudraEngine::KeltoBehaviour* root)
{
    LudraRoot = root;
    // The manager has to exist before any RunFiber call; the update fiber is the first one it
    // gets.
    fiberManager = basal::FiberManager::Create(root);
    fiberManager->RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateContext()));
}

// Works in a fixed order: storage, fibers, container, then the event and message registries. Each
// part is tested for null, so it also works when Init or SetupLudraRoot has not run.
void Zuv::Dispose()
{
    Say("The game's context is disposed");
    if (basal::AssetStorage* storage = basal::AssetHost::storage)
        storage->Dispose();
    basal::AssetHost::storage = nullptr;
    // Fibers go before the container, so that UpdateContext and other coroutines don't step while
    // elements are being disposed.
    if (basal::FiberManager* fibers = fiberManager)
        fibers->Dispose();
    fiberManager = nullptr;
    // Set before the container is disposed: an element that starts a fiber during its own disposal
    // gets 0 instead of the exception from Fibers.
    fibersEnded = true;
    if (vask::core::AppContextImpl* c = context)
        c->Dispose();
    // Cleared only after the disposal, so elements can still look each other up while it runs.
    context = nullptr;
    AudioManager = nullptr;  // its object went with the scene
    RemoteDBManager = nullptr;
    vask::core::EventKeeper::DisposeAll();
    vask::core::MessageMapping::Clear();
    Say("The game's context is gone");
}

uint32_t Zuv::RunFiber(System::Collections::IEnumerator* coroutine, float delay)
{
    // The flag is tested first, since Fibers would raise once Dispose has cleared the manager.
    return FibersEnded() ? 0 : Fibers()->RunFiber(coroutine, delay);
}

uint32_t Zuv::RunFiber(basal::Fiber::Func* func, float delay)
{
    return FibersEnded() ? 0 : Fibers()->RunFiber(func, delay);
}

void Zuv::AddService(basal::Service* service)
{
    // The key is the object's run-time class. A service of a derived class is therefore stored
    // under that class, and GetService with the base class asks for a different key.
    AddElement(System::TypeOfClass(Kelto::NotNull(service)->GetKeltoClass()), service);
}

void Zuv::AddEventHandler(vask::core::AbstractElement* handler)
{
    AddElement(System::TypeOfClass(Kelto::NotNull(handler)->GetKeltoClass()), handler);
}

void Zuv::AddElement(System::Object* key, System::Object* element)
{
    Container()->AddElement(key, element);
}

System::Object* Zuv::RemoveElement(System::Object* key)
{
    return Container()->RemoveElement(key);
}

bool Zuv::RegisterDomain(System::Object* key, System::Object* domain)
{
    // The DomainManager is itself an element and must be added before the first registration.
    // NotNull makes a missing one an error here, while GetDomain just returns null.
    DomainManager* domains = GetElement<DomainManager>();
    return Kelto::NotNull(domains)->RegisterDomain(key, domain);
}

Kelto::Enumerator Zuv::AppendConfig(basal::Config* config)
{
    co_yield Kelto::NotNull(config)->DoConfig().Get();
}

// Runs for as long as the fiber manager does. If its first step falls in frame 0, the container
// updates in frames 1, 3, 5 and so on.
Kelto::Enumerator Zuv::UpdateContext()
{
    co_yield nullptr;
    for (;;)
    {
        // Read anew each round, so the loop idles while there is no context and follows a replaced
        // one.
        if (vask::core::AppContextImpl* c = context)
            c->Update();
        co_yield nullptr;
        co_yield nullptr;
    }
}

System::String* Zuv::GetConfigText(System::String* name)
{
    main::ConfigManager* store = ConfigManager;
    return store != nullptr ? store->GetConfigText(name) : nullptr;
}

vask::core::ArraySegment Zuv::GetConfigBytes(System::String* name)
{
    main::ConfigManager* store = ConfigManager;
    vask::core::ByteArray* bytes = store != nullptr ? store->GetConfigBytes(name) : nullptr;
    // A missing store and an unknown name end in the same exception; a null name is reported as
    // "(none)".
    if (bytes == nullptr)
        Kelto::Raise<System::ArgumentException>("No configuration table is named " +
                                                (name != nullptr ? name->ToUTF8() : std::string("(none)")));
    return {bytes, 0, bytes->m_Length};
}

basal::Properties* Zuv::GetPValue()
{
    // The result is kept, even an empty one. A first call made before ConfigManager is set
    // therefore fixes the empty values until Init clears the field.
    if (valueProperties != nullptr)
        return valueProperties;
    try
    {
        System::String* text = GetConfigText(Kelto::Str(LudraLiterals::kPropertiesTextName));
        if (text != nullptr)
            valueProperties = Kelto::New<basal::Properties>(text);
    }
    catch (const Kelto::ScriptThrow&)
    {
        valueProperties = nullptr;  // a damaged text gives no values rather than failing its readers
    }
    if (valueProperties == nullptr)
        valueProperties = Kelto::New<basal::Properties>(Kelto::Str(""));
    return valueProperties;
}

void Zuv::FullGC()
{
    // The engine lets go of assets nothing references (the copies the
    // collection then frees go with the next unload).
    LudraEngine::Resources::UnloadUnusedAssets();
    Kelto::Collect();
}

void Zuv::ReStartGame()
{
    LudraEngine::Application::LoadLevel(Kelto::Str(LudraLiterals::kStartLevelName).Get());
}

void Zuv::set_TimeScale(float value)
{
    // With a sink installed the engine is not asked, and the starting value counts as 1.
    if (!timeScaleRead)
    {
        // The engine's value, read once before the first change.
        timeScaleRead = true;
        timeScale = timeScaleSink != nullptr ? 1.0f : LudraEngine::Time::get_timeScale();
    }
    // Only 0 and negative values are raised: -2 becomes 0.1, but 0.05 stays as it is. This comes
    // before the comparison, so setting 0 twice changes the scale once.
    if (value <= 0)
        value = 0.1f;
    // An equal value returns before the sink, the engine and the audio manager are reached.
    if (value == timeScale)
        return;
    timeScale = value;
    if (TimeScaleSink* sink = timeScaleSink)
        sink->Invoke(value);
    else
        LudraEngine::Time::set_timeScale(value);
    if (main::AudioManager* audio = AudioManager)
        audio->set_AudioSpeed(value);
}

void Zuv::SetResolution(int32_t width, int32_t height)
{
    // Orientation is dropped: 720 x 1280 and 1280 x 720 both give a width of 1280 and a height of
    // 720.
    ResolutionW = width > height ? width : height;
    ResolutionH = width > height ? height : width;
}

basal::ViewEvents* ZuvEvents::get_View()
{
    return basal::ViewEvents::get_Instance();
}

basal::ViewManager* Zuv::get_ViewManager()
{
    // The context is tested here because GetElement goes through Container, which would raise
    // instead of giving null.
    return context != nullptr ? GetElement<basal::ViewManager>() : nullptr;
}

basal::AssetStorage* Zuv::get_AS()
{
    return basal::AssetHost::storage;
}

basal::ZuvServer* Zuv::get_Server()
{
    // The server is found under its own ContextKey, not under its type as the view manager is.
    return context != nullptr ? context->GetElement<basal::ZuvServer>(basal::ZuvServer::ContextKey()) : nullptr;
}
}  // namespace vask::zuv

using namespace vask::zuv;

KELTO_DEFINE_NAMED(ZuvEvents, "vask.zuv", "ZuvEvents")
KELTO_DEFINE_NAMED(DomainManager, "vask.zuv", "DomainManager")
KELTO_DEFINE_NAMED(Zuv, "vask.zuv", "Zuv")
