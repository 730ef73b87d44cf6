#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "LudraEngine/GameObject.h"
#include "Tests/GameHostTestSupport.h"
#include "Tests/KeltoTestSupport.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvAuthorizer.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/main/system/SystemConfig.h"

using vask::zuv::Zuv;
using vask::zuv::main::SystemConfig;

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
    Kelto::ClassOf<vask::zuv::GameInitiator>();
}

namespace SystemConfigTests
{
class TestIdentity : public System::Object, public vask::zuv::basal::LoginIdentity
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::basal::LoginIdentity>()))
public:
    System::String* get_OpenID() override { return Kelto::Str("u1"); }
    System::String* get_OpenKey() override { return Kelto::Str("ok"); }
    System::String* get_Ticket() override { return Kelto::Str("t1"); }
    void set_HasRole(bool) override {}
};
}  // namespace SystemConfigTests
KELTO_DEFINE_NAMED(SystemConfigTests::TestIdentity, "Tests", "TestIdentity")

namespace
{
class SystemConfigTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    }
    void TearDown() override
    {
        if (vask::zuv::GameInitiator::inited && Zuv::LudraRoot != nullptr)
            LudraEngine::Object::DestroyImmediate(Zuv::LudraRoot->get_gameObject());
        vask::zuv::GameInitiator::inited = false;
        vask::zuv::GameInitiator::SetSystemConfig(nullptr);
        SystemConfig::loginIdentity = nullptr;
        SystemConfig::accessServiceFactory = nullptr;
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
    static void InstallForTest()
    {
        SystemConfig::Install(Kelto::New<SystemConfigTests::TestIdentity>(),
                              SystemConfig::ServiceFactory::FromLambda([]() -> vask::zuv::basal::Service* {
                                  return vask::zuv::login::AccessService::Create();
                              }));
    }
};

std::string ClassName(System::Object* o)
{
    return o->GetKeltoClass()->name.c_str();
}
}  // namespace

TEST_F(SystemConfigTest, TheContainerHoldsTheStandingElementsInTheirUpdateOrder)
{
    InstallForTest();
    bool called = false;
    vask::zuv::GameInitiator::Init(vask::zuv::GameInitiator::Callback::FromLambda([&called] { called = true; }));
    RunFrames(10);
    ASSERT_TRUE(called);

    auto* services = vask::zuv::server::ServiceImporter::get_SERVICES();
    std::vector<std::string> expected{"ZuvServer", "DomainManager"};
    for (int32_t i = 0; i < services->get_Count(); ++i)
        expected.push_back(ClassName(services->get_Item(i)));
    expected.push_back("AccessService");
    std::vector<std::string> seen;
    Kelto::Cast<vask::core::AppContextImpl>(Zuv::get_Context())
        ->ForeachElement(vask::core::AppContextImpl::Visitor::FromLambda(
            [&seen](System::Object* element) { seen.push_back(ClassName(element)); }));
    EXPECT_EQ(seen, expected);  // the order the container updates them in

    EXPECT_EQ(Zuv::ChannelType, SystemConfig::CURRENT_CHANNEL);
    EXPECT_EQ(Zuv::AccessServerHost->ToUTF8().rfind("https://", 0), 0u);
    ASSERT_NE(Zuv::get_Server(), nullptr);
    EXPECT_EQ(Zuv::get_Events()->get_Server(), Zuv::get_Server()->get_Events());
    EXPECT_FALSE(Zuv::get_Server()->get_Client()->get_Connected());  // the login road connects
    EXPECT_NE(Zuv::GetElement<vask::zuv::DomainManager>(), nullptr);
    EXPECT_TRUE(Zuv::RegisterDomain(Kelto::Str("owner"), Kelto::Str("domain")));
    for (int32_t i = 0; i < services->get_Count(); ++i)
    {
        vask::zuv::basal::Service* service = services->get_Item(i);
        EXPECT_EQ(Zuv::GetElement<vask::zuv::basal::Service>(System::TypeOfClass(service->GetKeltoClass())), service);
    }
    EXPECT_NE(Zuv::GetService<vask::zuv::login::AccessService>(), nullptr);
    EXPECT_NE(Zuv::GetService<vask::zuv::server::PlayerService>(), nullptr);

    using vask::core::MessageMapping;
    EXPECT_TRUE(MessageMapping::Has(Kelto::ClassOf<vask::zuv::basal::ZuvRequest>()));
    EXPECT_TRUE(MessageMapping::Has(Kelto::ClassOf<vask::zuv::basal::ZuvResponse>()));
    for (Kelto::ScriptClass* type : dto::DTORegistration::GetDTOTypes())
        EXPECT_TRUE(MessageMapping::Has(type)) << type->name.c_str();
}

TEST_F(SystemConfigTest, TheServersLoopRunsAsAFiberOfTheContextAndEndsWithIt)
{
    InstallForTest();
    vask::zuv::GameInitiator::Init(nullptr);
    RunFrames(8);
    vask::zuv::basal::ZuvServer* server = Zuv::get_Server();
    ASSERT_NE(server, nullptr);
    const uint32_t loop = server->loopID;
    EXPECT_NE(loop, 0u);
    EXPECT_TRUE(Zuv::PauseFiber(loop));  // a fiber the context's manager knows
    EXPECT_TRUE(Zuv::ResumeFiber(loop));
    Zuv::RemoveElement(vask::zuv::basal::ZuvServer::ContextKey());
    EXPECT_FALSE(Zuv::PauseFiber(loop));  // removing the server stopped its loop
}

TEST_F(SystemConfigTest, InstallingNeedsAnIdentityAndTheAccessService)
{
    auto* factory = SystemConfig::ServiceFactory::FromLambda(
        []() -> vask::zuv::basal::Service* { return vask::zuv::login::AccessService::Create(); });
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { SystemConfig::Install(nullptr, factory); }), "ArgumentNullException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { SystemConfig::Install(Kelto::Str("not an identity"), factory); }),
              "ArgumentNullException");
    EXPECT_EQ(Kelto::testing::RaisedClass(
                  [&] { SystemConfig::Install(Kelto::New<SystemConfigTests::TestIdentity>(), nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(vask::zuv::GameInitiator::systemConfig.Get(), nullptr);
}
