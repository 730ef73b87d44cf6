/*
 * Sets up what a context needs before the game's own modules run. Install keeps the login identity
 * and the access service's factory in static fields and gives GameInitiator a way to make the
 * configuration. The instance then works as a coroutine, DoConfigOther, which yields wherever a
 * load has to finish first. The storage comes first because the audio loads need it, and the
 * server object is added before the services.
 */
#include "vask/zuv/main/system/SystemConfig.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/basal/asset/AssetStorage.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/shared/MainAssetBundleName.h"
#include "vask/zuv/basal/shared/ZuvDTOs.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/main/audio/ZuvAudioClip.h"
#include "vask/zuv/main/audio/ZuvAudioManager.h"

namespace vask::zuv::main
{
// Both arguments are checked before anything is stored, so a refused call leaves an earlier
// installation as it was. An object that is not a LoginIdentity raises the same exception as null.
void SystemConfig::Install(System::Object* identity, ServiceFactory* accessService)
{
    if (identity == nullptr || dynamic_cast<basal::LoginIdentity*>(identity) == nullptr)
        Kelto::Raise<System::ArgumentNullException>("The system configuration needs the player's login identity");
    if (accessService == nullptr)
        Kelto::Raise<System::ArgumentNullException>("The system configuration needs the access server's service");
    loginIdentity = identity;
    accessServiceFactory = accessService;
    // The lambda captures nothing: the new configuration finds the identity and the factory in the
    // static fields.
    GameInitiator::SetSystemConfig(GameInitiator::ConfigFactory::FromLambda(
        []() -> basal::Config* { return Kelto::New<SystemConfig>(); }));
}

// The check key creater has to exist before AddServer, which passes it to the server object.
void SystemConfig::Ctor()
{
    checkKeyCreater = Kelto::New<basal::DefaultCheckKeyCreater>();
    // A message parameter enters the check key through its canonical text.
    checkKeyCreater->set_ObjectText(basal::DefaultCheckKeyCreater::ObjectText::Bind<&ZuvDTOs::ToDTOString>());
}

basal::Config::Steps* SystemConfig::ConfigOtherAsync()
{
    return DoConfigOther();
}

Kelto::Enumerator SystemConfig::DoConfigOther()
{
    Zuv::AccessServerHost = Kelto::Str(LudraLiterals::kAccessServerHost);
    Zuv::AccessServerName = Kelto::Str(LudraLiterals::kAccessServerName);
    Zuv::ChannelType = CURRENT_CHANNEL;
    // Held in a Ref because the storage is used again after the yields below.
    Kelto::Ref<basal::AssetStorage> storage = Kelto::NotNull(Zuv::get_AS());
    // The steps below wait for this yield: the audio loads further down go through the storage
    // that is set up here.
    co_yield static_cast<basal::StepSequence*>(storage->Init());

    // The envelopes and message classes are registered before AddServer makes the client that
    // encodes and decodes them.
    RegisterMessages();
    AddServer();
    // The container updates its elements in the order they are added, so moving one of these adds
    // changes the update order.
    Zuv::AddElement(Zuv::KeyOf<DomainManager>(), Kelto::New<DomainManager>());
    auto* services = server::ServiceImporter::get_SERVICES();
    for (int32_t i = 0; i < services->get_Count(); ++i)
        Zuv::AddService(services->get_Item(i));
    // The factory runs here and not in Install, so the service is made only once the elements
    // before it are in place. The inner NotNull covers a factory that was never installed, the
    // outer one a factory that returned null.
    Zuv::AddService(Kelto::NotNull(Kelto::NotNull(static_cast<ServiceFactory*>(accessServiceFactory))->Invoke()));
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), Kelto::New<basal::ViewManager>());

    // The prefab has the same name as its bundle, which is why the name is passed twice to Load.
    Kelto::Ref<System::String> managerName = MainAssetBundleName::AudioManager();
    Kelto::Ref<basal::SimpleCResultOf<LudraEngine::GameObject*>> loaded =
        storage->Load<LudraEngine::GameObject>(managerName.Get(), managerName.Get());
    co_yield static_cast<basal::CResult*>(loaded.Get());
    // Every sound goes through the manager, and nothing after the
    // configuration can make one: without it the configuration stops here.
    ZuvAudioManager* manager = loaded->get_IsSucceed() && loaded->get_Result() != nullptr
                                   ? loaded->get_Result()->GetComponent<ZuvAudioManager>()
                                   : nullptr;
    // A failed load, an empty result and a prefab without the component all arrive here as null
    // and share one exception.
    if (manager == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The audio manager's prefab " + managerName->ToUTF8() +
                                                        " did not load or carries no audio manager");
    // The raw pointer moves into a Ref before the loop, whose yields suspend the coroutine.
    Kelto::Ref<ZuvAudioManager> kept = manager;
    System::String* (*const bundles[])() = {&MainAssetBundleName::Audio_BGM,    &MainAssetBundleName::Audio_BGM_Battle,
                                            &MainAssetBundleName::Audio_Drama,  &MainAssetBundleName::Audio_Effect,
                                            &MainAssetBundleName::Audio_Fighter, &MainAssetBundleName::Audio_UI};
    for (auto* bundle : bundles)
    {
        // Each bundle is waited for before the next one is asked for, so they load one after
        // another.
        Kelto::Ref<basal::SimpleCResultOf<Kelto::Array<LudraEngine::GameObject*>*>> clips =
            storage->LoadAll<LudraEngine::GameObject>(bundle());
        co_yield static_cast<basal::CResult*>(clips.Get());
        // Unlike the manager's prefab, a sound bundle may fail: it is logged and the loop goes on
        // with the next.
        if (!clips->get_IsSucceed() || clips->get_Result() == nullptr)
        {
            LogContext::GetLogger(Kelto::Str("SystemConfig"))
                ->Warn(Kelto::Str("The sound bundle " + bundle()->ToUTF8() + " did not load; its sounds are left out"),
                       nullptr);
            continue;
        }
        Kelto::Array<LudraEngine::GameObject*>* objects = clips->get_Result();
        // Nothing yields inside this loop, so raw pointers do. Objects without a clip component
        // are skipped.
        for (int32_t i = 0; i < objects->m_Length; ++i)
        {
            LudraEngine::GameObject* object = (*objects)[i];
            ZuvAudioClip* clip = object != nullptr ? object->GetComponent<ZuvAudioClip>() : nullptr;
            if (clip != nullptr)
                kept->AddClip(dynamic_cast<System::Object*>(clip));
        }
    }
    // Published last, so whoever reads Zuv::AudioManager finds either nothing or a manager that
    // already has its clips.
    Zuv::AudioManager = kept.Get();
}

// The two envelopes are registered by hand, and the message classes come from the list that
// DTORegistration offers after its Init.
void SystemConfig::RegisterMessages()
{
    using vask::core::MessageMapping;
    MessageMapping::RegistType<basal::ZuvRequest>();
    MessageMapping::RegistType<basal::ZuvResponse>();
    dto::DTORegistration::Init();
    for (Kelto::ScriptClass* type : dto::DTORegistration::GetDTOTypes())
        MessageMapping::RegistType(type);
}

void SystemConfig::AddServer()
{
    // The login road gives the game server's address later.
    auto* client = basal::netx::NetClient::Create(Kelto::Str(""), 0);
    client->AddInHandler(Kelto::New<basal::ZuvDecoder>())->AddOutHandler(Kelto::New<basal::ZuvEncoder>());
    // NotNull stops the configuration here if no identity was installed.
    auto* authorizer = basal::ZuvAuthorizer::Create(Kelto::NotNull(static_cast<System::Object*>(loginIdentity)));
    auto* server = Kelto::New<basal::ZuvServer>(client, static_cast<System::Object*>(checkKeyCreater.Get()),
                                                static_cast<System::Object*>(authorizer));
    // The server object runs its fibers through these two delegates: the id that the first returns
    // is what the second takes to stop the fiber.
    server->SetFibers(basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                          return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                      }),
                      basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                          // The context's end stops every fiber itself.
                          if (Zuv::get_FiberManager() != nullptr)
                              Zuv::StopFiber(id);
                      }));
    // The main module registers the waiting view later; until then, and
    // without a view manager, requests go without it.
    server->SetWaitingView(basal::ServerWaitingView::FromLambda([](bool shown) {
        // Looked up at each call, because the view manager is added to the container only after
        // this server object.
        basal::ViewManager* views = Zuv::get_ViewManager();
        System::String* key = Kelto::Str(basal::ViewKeys::RECONNECTING_VIEW);
        if (views == nullptr || !views->HasView(key))
            return;
        if (shown)
            views->OpenView(key, nullptr);
        else
            views->CloseView(key);
    }));
    // ContextKey is also the key by which the server can be removed again.
    Zuv::AddElement(basal::ZuvServer::ContextKey(), server);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::SystemConfig)
