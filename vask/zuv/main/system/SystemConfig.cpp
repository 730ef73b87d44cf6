#include "vask/zuv/main/system/SystemConfig.h"

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Literals/LiteralRegistry.h"
#include "vask/core/MessageMapping.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/Service.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/main/shared/ZuvDTOs.h"

namespace vask::zuv::main
{
void SystemConfig::Install(System::Object* identity, ServiceFactory* accessService)
{
    if (identity == nullptr || dynamic_cast<basal::LoginIdentity*>(identity) == nullptr)
        Kelto::Raise<System::ArgumentNullException>("The system configuration needs the player's login identity");
    if (accessService == nullptr)
        Kelto::Raise<System::ArgumentNullException>("The system configuration needs the access server's service");
    loginIdentity = identity;
    accessServiceFactory = accessService;
    GameInitiator::SetSystemConfig(GameInitiator::ConfigFactory::FromLambda(
        []() -> basal::Config* { return Kelto::New<SystemConfig>(); }));
}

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

    RegisterMessages();
    AddServer();
    Zuv::AddElement(Zuv::KeyOf<DomainManager>(), Kelto::New<DomainManager>());
    auto* services = server::ServiceImporter::get_SERVICES();
    for (int32_t i = 0; i < services->get_Count(); ++i)
        Zuv::AddService(services->get_Item(i));
    Zuv::AddService(Kelto::NotNull(Kelto::NotNull(static_cast<ServiceFactory*>(accessServiceFactory))->Invoke()));
    co_return;
}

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
    auto* authorizer = basal::ZuvAuthorizer::Create(Kelto::NotNull(static_cast<System::Object*>(loginIdentity)));
    auto* server = Kelto::New<basal::ZuvServer>(client, static_cast<System::Object*>(checkKeyCreater.Get()),
                                                static_cast<System::Object*>(authorizer));
    server->SetFibers(basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                          return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                      }),
                      basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                          // The context's end stops every fiber itself.
                          if (Zuv::get_FiberManager() != nullptr)
                              Zuv::StopFiber(id);
                      }));
    Zuv::AddElement(basal::ZuvServer::ContextKey(), server);
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::SystemConfig)
