/*
 * Runs the main module's configuration against small JSON tables and checks what it leaves behind.
 * Three tests call ParseTables and then RegisterDomains with its result, directly on the test
 * thread; one of them goes on to hand purchase replies to a MainSOHandler. The last test runs the
 * whole pipeline as a fiber, with a server and a view manager, and steps frames until the time log
 * names MainConfig. In each test the configuration store must be in place first, and the fixture
 * afterwards clears the context shared through Zuv.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "vask/dto/ResourcesBuyDTO.h"
#include "vask/dto/ResourcesBuyListDTO.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/demand/ZuvMainDemandLiterals.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/RemoteDBManager.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/main/config/MainConfig.h"
#include "vask/zuv/main/config/ZuvMainConfigLiterals.h"

using vask::zuv::Zuv;
using vask::zuv::main::MainConfig;
namespace domain = vask::zuv::basal::domain;

KELTO_DEFINE_IN(gamehost::Host, ::Kelto::kGameAssembly, "Tests", "GameHost")
void gamehost::DeclareHostClasses()
{
    Kelto::ClassOf<gamehost::Host>();
    Kelto::ClassOf<vask::zuv::GameInitiator>();
}

namespace
{
namespace L = LudraLiterals;

class MainConfigTest : public gamehost::GameHostTest
{
protected:
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
        Zuv::Init();
        Zuv::AddElement(Zuv::KeyOf<vask::zuv::DomainManager>(), Kelto::New<vask::zuv::DomainManager>());
    }
    void TearDown() override
    {
        // Dispose runs only while the context still has its fiber manager. The configuration store
        // and the remote store are cleared by hand in either case, so the next test does not start
        // with this one's.
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        Zuv::ConfigManager = nullptr;
        Zuv::RemoteDBManager = nullptr;
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
    // The configuration store with these tables.
    void Store(const std::vector<std::pair<const char*, std::string>>& tables)
    {
        auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
        // Names and contents are parallel arrays: entry i of one belongs to entry i of the other,
        // so both take their length from the same vector.
        auto* names = Kelto::Array<System::String*>::New(static_cast<int32_t>(tables.size()));
        auto* contents = Kelto::Array<vask::core::ByteArray*>::New(static_cast<int32_t>(tables.size()));
        for (size_t i = 0; i < tables.size(); ++i)
        {
            (*names)[i] = Kelto::Str(tables[i].first);
            // The array is made exactly as long as the text and filled byte by byte; no
            // terminating zero is added.
            const std::string& text = tables[i].second;
            (*contents)[i] = vask::core::ByteArray::New(static_cast<int32_t>(text.size()));
            std::copy(text.begin(), text.end(), (*contents)[i]->begin());
        }
        store->PackConfigs(names, contents);
        store->Init();
        Zuv::ConfigManager = store;
    }
    void StoreMainTables()
    {
        // One or two rows are enough where a test looks for a row; the experience and action
        // tables are valid but empty. The two features ask for levels 20 and 5, so a test can see
        // that both start closed whatever their level.
        Store({{L::kResourceTableName, R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"}]})"},
               {L::kFuncSysTableName,
                R"({"ModelList":[{"ItemID":1080000001,"Alias":"shop","Desc":"Shop","FuncSys":"SHOP","OpenLevel":20},)"
                R"({"ItemID":1080000002,"Alias":"arena","Desc":"Arena","FuncSys":"COLOSSEO","OpenLevel":5}]})"},
               {L::kExpTableName, R"({"ModelList":[]})"},
               {L::kSystemErrorTableName, R"({"ModelList":[{"ItemID":501,"Desc":"No such player"}]})"},
               {L::kDemandTypeTableName, R"({"ModelList":[{"ItemID":1,"Type":"COST_DEMAND","Tip":"Not enough"}]})"},
               {L::kActionTableName, R"({"ModelList":[]})"}});
    }
};
}  // namespace

TEST_F(MainConfigTest, TheDomainPhaseRegistersTheOwnersAndLocksEveryConfiguredFeature)
{
    StoreMainTables();
    // Both halves run one after the other on this thread, with no worker and no frames between;
    // the pipeline test covers the split.
    MainConfig::RegisterDomains(MainConfig::ParseTables());

    domain::FuncSysOwner* features = domain::DomainUtil::get_FuncSysOwner();
    ASSERT_NE(features, nullptr);
    for (domain::ZuvFuncSys type : {domain::ZuvFuncSys::SHOP, domain::ZuvFuncSys::COLOSSEO})
    {
        EXPECT_TRUE(features->HasSys(type) && features->HasModel(type));
        EXPECT_FALSE(features->IsOpen(type));
    }
    EXPECT_NE(domain::DomainUtil::get_ResourceOwner(), nullptr);
    EXPECT_NE(domain::DomainUtil::get_ZuvActionModelOwner(), nullptr);
    // Demand types are found by the row's Type text, not by its ItemID of 1.
    auto* demands = domain::DomainUtil::GD<vask::zuv::main::DemandTypeModelOwner>();
    ASSERT_NE(demands, nullptr);
    EXPECT_TRUE(demands->HasModel(Kelto::Str("COST_DEMAND")));
    // The result codes' texts live in the shared item registry under their ItemID, here 501, so
    // the model comes back as a general one and is cast to read its Desc.
    auto* error = Kelto::Cast<vask::zuv::main::SystemErrorModel>(domain::DomainUtil::get_ItemModelOwner()->GetModel(501));
    EXPECT_EQ(error->get_Desc()->ToUTF8(), "No such player");
    EXPECT_TRUE(domain::DomainUtil::HasModel(1010000002));
    EXPECT_NE(Zuv::RemoteDBManager.Get(), nullptr);
}

TEST_F(MainConfigTest, ADamagedItemTableAddsNoneOfItsRowsAndTheOthersStillLoad)
{
    // Two different failures at once: the feature table has text where its ItemID should be a
    // number, and the system-error table is not in the store at all. Neither may stop the tables
    // around them from loading.
    Store({{L::kResourceTableName, R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"}]})"},
           {L::kFuncSysTableName, R"({"ModelList":[{"ItemID":"damaged"}]})"},
           {L::kExpTableName, R"({"ModelList":[]})"},
           {L::kDemandTypeTableName, R"({"ModelList":[]})"},
           {L::kActionTableName, R"({"ModelList":[]})"}});  // no system-error table
    MainConfig::RegisterDomains(MainConfig::ParseTables());
    EXPECT_TRUE(domain::DomainUtil::HasModel(1010000002));
    EXPECT_FALSE(domain::DomainUtil::get_FuncSysOwner()->HasSys(domain::ZuvFuncSys::SHOP));
}

TEST_F(MainConfigTest, EachPurchaseOfASuccessfulReplyIsAnnouncedBeforeItsUpdateAndAFailedReplyChangesNothing)
{
    StoreMainTables();
    MainConfig::RegisterDomains(MainConfig::ParseTables());
    domain::ResourceOwner* owner = domain::DomainUtil::get_ResourceOwner();
    domain::Resource* coin = owner->GetResourceByType(domain::ResourcesType::COIN);
    std::vector<std::string> seen;  // each purchase's rate with the buy count it met
    auto* handler = Kelto::New<vask::zuv::main::MainSOHandler>();
    using E = vask::zuv::MainEvents::E<vask::zuv::ResourceBuyArgs*>;
    // The reference keeps the delegate so that the same one can be removed at the end. The lambda
    // holds seen, coin and handler by reference, so it must not stay attached after the test
    // returns.
    Kelto::Ref<E::Handler> listener = E::Handler::FromLambda([&](E::Info* info) {
        seen.push_back("x" + std::to_string(info->Args->get_Rate()) + " at " + std::to_string(coin->get_BuyTime()) +
                       (info->Sender == static_cast<System::Object*>(handler) ? "" : ", not from the handler"));
    });
    vask::zuv::MainEvents::get_INS()->onResourceBuy->Add(listener.Get());
    auto* reply = Kelto::New<dto::ResourcesBuyListDTO>();
    reply->set_resourcesType(static_cast<int32_t>(domain::ResourcesType::COIN));
    reply->set_buyList(Kelto::New<System::Collections::Generic::List<dto::ResourcesBuyDTO*>>());
    // Purchase n brings the buy count to n at a multiple of n + 1: the first is count 1 at x2, the
    // second count 2 at x3. The differing numbers show which purchase an event came from.
    for (int32_t n : {1, 2})
    {
        auto* purchase = Kelto::New<dto::ResourcesBuyDTO>();
        purchase->set_resType(static_cast<int32_t>(domain::ResourcesType::COIN));
        purchase->set_buyTime(n);
        purchase->set_buyMaxTime(10);
        purchase->set_multiple(n + 1);
        reply->get_buyList()->Add(purchase);
    }
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = 101;  // a failure
    response->body = reply;
    // The reply has a full body here, so the result alone is what keeps it from being applied.
    handler->BuyResourceHandler(response);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(coin->get_BuyTime(), 0);

    response->result = 100;
    handler->BuyResourceHandler(response);
    // The count in each entry is the one before that purchase. The first event sees 0, then the
    // count becomes 1; the second sees 1, then it becomes 2, which is what the next line reads.
    // Announcing after the update would give x2 at 1 and x3 at 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"x2 at 0", "x3 at 1"}));
    EXPECT_EQ(coin->get_BuyTime(), 2);
    // The result is still 100, so only the missing body stops this call.
    response->body = nullptr;
    handler->BuyResourceHandler(response);  // no body: nothing
    EXPECT_EQ(seen.size(), 2u);
    vask::zuv::MainEvents::get_INS()->onResourceBuy->Remove(listener.Get());
}

TEST_F(MainConfigTest, ThePipelineParsesOffTheMainThreadAndLeavesOnlyTheMessageBoxContainerOpen)
{
    StoreMainTables();
    Zuv::AddElement(Zuv::KeyOf<vask::zuv::basal::ViewManager>(), Kelto::New<vask::zuv::basal::ViewManager>());
    for (int32_t i : {4, 5, 6})  // the three box containers stand in the scene
        Kelto::New<LudraEngine::GameObject>(Kelto::Str(L::kSharedViewRootNames[i]));
    Zuv::SetupLudraRoot(NewHost());
    namespace basal = vask::zuv::basal;
    // The test never connects this client; it exists to build the server, whose handler map the
    // pipeline fills and the checks below read.
    auto* client = basal::netx::NetClient::Create(Kelto::Str(""), 0);
    client->AddInHandler(Kelto::New<basal::ZuvDecoder>())->AddOutHandler(Kelto::New<basal::ZuvEncoder>());
    auto* server = Kelto::New<basal::ZuvServer>(client, static_cast<System::Object*>(Kelto::New<basal::DefaultCheckKeyCreater>()),
                                                nullptr);
    // The server's fibers run on the context's fiber manager. The stop side asks for the manager
    // first, since a stop may come after the context has given it up.
    server->SetFibers(basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                          return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                      }),
                      basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                          if (Zuv::get_FiberManager() != nullptr)
                              Zuv::StopFiber(id);
                      }));
    Zuv::AddElement(basal::ZuvServer::ContextKey(), server);
    // The log is static and may hold an entry from an earlier run; a leftover MainConfig would end
    // the wait below at once.
    basal::Config::get_TimeLog()->Clear();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(Kelto::New<MainConfig>()->DoConfig()));
    // Frames until the pipeline ends, with real time for the workers; bounded
    // so that a broken phase cannot hang the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!basal::Config::get_TimeLog()->ContainsKey(Kelto::Str("MainConfig")) && std::chrono::steady_clock::now() < end)
    {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop ends on success and on timeout alike; this stops the test on a timeout, before the
    // checks read owners and views that may not exist.
    ASSERT_TRUE(vask::zuv::basal::Config::get_TimeLog()->ContainsKey(Kelto::Str("MainConfig")));

    EXPECT_FALSE(domain::DomainUtil::get_FuncSysOwner()->IsOpen(domain::ZuvFuncSys::SHOP));
    EXPECT_TRUE(server->opID_SOHandler_Map->ContainsKey(vask::zuv::server::ResourcesService::OPERATION_ID_BuyResource));
    vask::zuv::basal::ViewManager* views = Zuv::get_ViewManager();
    using vask::zuv::basal::ViewKeys;
    int32_t registered = 0;
    for (const char* key : {ViewKeys::GUIDE_VIEW, ViewKeys::GUIDE_MASK_VIEW, ViewKeys::GUIDE_ANIME_VIEW,
                            ViewKeys::WAIT_LOADING_VIEW, ViewKeys::MESSAGE_BOX_CONTAINER_VIEW,
                            ViewKeys::POP_BOX_CONTAINER_VIEW, ViewKeys::CONFIRM_BOX_CONTAINER_VIEW,
                            ViewKeys::RECONNECTING_VIEW, ViewKeys::RECONNECT_VIEW, ViewKeys::UNLOCK_SKILL_TIPS_VIEW})
        registered += views->HasView(Kelto::Str(key)) ? 1 : 0;
    EXPECT_EQ(registered, MainConfig::kSharedViewCount);
    EXPECT_TRUE(views->IsOpened(Kelto::Str(ViewKeys::MESSAGE_BOX_CONTAINER_VIEW)));
    EXPECT_FALSE(views->IsOpened(Kelto::Str(ViewKeys::POP_BOX_CONTAINER_VIEW)));
    EXPECT_FALSE(views->IsOpened(Kelto::Str(ViewKeys::CONFIRM_BOX_CONTAINER_VIEW)));
    // IsOpened is also false for a view that was never opened, such as the guide view below, so
    // the state is read as well: the pop-up container has been closed.
    EXPECT_EQ(views->GetView(Kelto::Str(ViewKeys::POP_BOX_CONTAINER_VIEW))->get_State(), vask::zuv::basal::ViewState::CLOSED);
    EXPECT_EQ(views->GetView(Kelto::Str(ViewKeys::WAIT_LOADING_VIEW))->get_Type(), vask::zuv::basal::ViewType::TOOLTIP);
    EXPECT_FALSE(views->IsOpened(Kelto::Str(ViewKeys::GUIDE_VIEW)));  // prefab views wait to be asked for
}
