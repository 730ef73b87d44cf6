// The start's configuration run over the arena, guild and expedition
// modules: with every table sound it runs to its end and says so; with any
// one table malformed the module that reads it fails its domain phase, the
// run logs the module and the table and stops there (no later phase, no
// later module), the game is never marked ready, and nothing waits for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Export/Objects/ObjectBindings.h"  // the host's coroutines run through the object bindings
#include "Tests/vask/zuv/GameHostTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/PlayerDTO.h"
#include "vask/zuv/activity/ZuvActivityLiterals.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/demand/ZuvMainDemandLiterals.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/colosseo/Colosseo.h"
#include "vask/zuv/colosseo/ColosseoConfig.h"
#include "vask/zuv/colosseo/ZuvColosseoLiterals.h"
#include "vask/zuv/common/hosts/ZuvMainUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionConfig.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ZuvExpeditionLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/entry/ModuleConfigs.h"
#include "vask/zuv/main/config/MainConfig.h"
#include "vask/zuv/main/config/ZuvMainConfigLiterals.h"
#include "vask/zuv/modules/manor/ManorActivityOwner.h"
#include "vask/zuv/modules/manor/ManorConfig.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/player/module/PlayerConfig.h"
#include "vask/zuv/player/module/VIPOwner.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/role/RoleNameProvider.h"
#include "vask/zuv/role/ZuvRoleLiterals.h"
#include "vask/zuv/union/ui/UnionConfig.h"
#include "vask/zuv/union/UnionOwner.h"
#include "vask/zuv/union/UnionWar.h"
#include "vask/zuv/union/ZuvUnionLiterals.h"
#include "vask/zuv/util/LocalData.h"

namespace ModuleConfigsTests
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Holds the error texts of the current run. SetUp empties it before the game starts, so a sound
// run can be checked by expecting no lines and a failed one by searching them.
std::vector<std::string> gLines;

// A log target that keeps the messages of level ERROR and drops those of other levels, so warnings
// do not count against a run that should be sound.
class Lines : public System::Object, public vask::zuv::LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    void Log(System::String*, vask::zuv::LogLevel level, int64_t, System::Object* message, Kelto::Array<System::Object*>*) override
    {
        // The level is tested before the cast: the message is taken for a String with no check of
        // its class, which holds for the error messages these tests read.
        if (level == vask::zuv::LogLevel::ERROR)
            gLines.push_back(static_cast<System::String*>(message)->ToUTF8());
    }
};
}  // namespace ModuleConfigsTests
KELTO_DEFINE_NAMED(ModuleConfigsTests::Lines, "Tests", "ModuleConfigLines")
KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "ModuleConfigsMemoryStore")

namespace
{
namespace L = LudraLiterals;
using vask::zuv::Zuv;
using ModuleConfigsTests::gLines;
using Tables = std::vector<std::pair<const char*, std::string>>;

// The tables the main module and the three modules read, sound.
Tables SoundTables()
{
    // Each table has the rows its reader needs and no more. The rank award row names the alias
    // "coin" that the resource row defines, so the two must change together.
    return {{L::kResourceTableName, R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"}]})"},
            {L::kFuncSysTableName, R"({"ModelList":[]})"},
            {L::kExpTableName, R"({"ModelList":[]})"},
            {L::kSystemErrorTableName, R"({"ModelList":[]})"},
            {L::kDemandTypeTableName, R"({"ModelList":[]})"},
            {L::kActionTableName, R"({"ModelList":[]})"},
            {L::kColosseoRankAwardTableName, R"({"ModelList":[{"MinRank":1,"AwardAliasList":["coin"]}]})"},
            {L::kUnionLevelTableName, R"({"ModelList":[{"ItemID":1066000001,"Alias":"guild1","DimissTime":1000}]})"},
            {L::kUnionBuildTableName, R"({"ModelList":[{"ItemID":1,"BuildType":"PRIMARY"}]})"},
            {L::kUnionWarCastleLevelTableName, R"({"ModelList":[{"ItemID":1093000001,"Alias":"gate","Color":"RED"}]})"},
            {L::kUnionWarCastleTableName, R"({"ModelList":[{"Index":0}]})"},
            {L::kExpeditionLevelsTableName, R"({"ModelList":[{"ItemID":1074000001,"Alias":"ford","Name":"Ford"}]})"},
            {L::kExpeditionChallangeLevelsTableName, R"({"ModelList":[{"ItemID":1072000001,"Alias":"mist","Name":"Mist"}]})"}};
}

// The sound tables with the ones the city's, the player's and the role
// names' modules read.
Tables PlayerTables()
{
    // Works on a fresh copy, so the additions do not reach tests that use SoundTables alone.
    Tables tables = SoundTables();
    // Two of these rows return as expected values in the logout test: the portrait 1081000001 is
    // given to the first player, and the two last names are the count of 2 asked of
    // RoleNameProvider.
    tables.insert(tables.end(),
                  {{L::kHeadTableName, R"({"ModelList":[{"ItemID":1081000001,"Alias":"head1","Desc":"One"}]})"},
                   {L::kVIPLevelTableName, R"({"ModelList":[{"Level":1,"Desc":"one","RightDescList":["a"]}]})"},
                   {L::kLevelRightTableName, R"({"ModelList":[{"Level":1,"Energy":5,"MaxEnergy":60,"FighterLevel":10}]})"},
                   {L::kVIPExpTableName, R"({"ModelList":[]})"},
                   {L::kRoleLastNameTableName, R"({"ModelList":[{"LastName":"Ka"},{"LastName":"Mo"}]})"},
                   {L::kRoleFirstNameTableName, R"({"ModelList":[{"Firstname":"Lo","Gender":1}]})"}});
    return tables;
}

// Builds a small game around each test. The order of use is StartTheGame (SetUp calls it), then
// Store with the tables, then RunToItsEnd; after that the tests look at the flag, the domains, the
// handlers and the logged errors.
class ModuleConfigsTest : public gamehost::GameHostTest
{
protected:
    // The log target is in place and the lines are cleared before StartTheGame, so an error logged
    // while the context is being built is recorded too.
    void SetUp() override
    {
        GameHostTest::SetUp();
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLogTarget(Kelto::New<ModuleConfigsTests::Lines>());
        gLines.clear();
        StartTheGame();
    }
    // What the start level's entry makes before the configurations run: the
    // context with its domains, views and server object, and the fibers'
    // root behaviour.
    void StartTheGame()
    {
        // Init comes first because the elements below are added to the context it makes.
        Zuv::Init();
        // The flag is static and outlives a context. Cleared here, a true value after the run can
        // only have been set by that run, also when the logout test starts the game a second time.
        Zuv::ModuleConfigsOK = false;
        Zuv::AddElement(Zuv::KeyOf<vask::zuv::DomainManager>(), Kelto::New<vask::zuv::DomainManager>());
        Zuv::AddElement(Zuv::KeyOf<vask::zuv::basal::ViewManager>(), Kelto::New<vask::zuv::basal::ViewManager>());
        // The containers are found by name, so they carry the shared names at indices 4, 5 and 6.
        for (int32_t i : {4, 5, 6})  // the three box containers stand in the scene
            Kelto::New<LudraEngine::GameObject>(Kelto::Str(L::kSharedViewRootNames[i]));
        Zuv::SetupLudraRoot(NewHost());
        namespace basal = vask::zuv::basal;
        // The client is here because the server object is built on one. These tests look at which
        // handlers were registered, not at any traffic.
        auto* client = basal::netx::NetClient::Create(Kelto::Str(""), 0);
        client->AddInHandler(Kelto::New<basal::ZuvDecoder>())->AddOutHandler(Kelto::New<basal::ZuvEncoder>());
        server = Kelto::New<basal::ZuvServer>(client, static_cast<System::Object*>(Kelto::New<basal::DefaultCheckKeyCreater>()),
                                              nullptr);
        // The server is handed the two functions it uses for fibers: the first returns the id of
        // the fiber it started, and the second takes that id to stop it.
        server->SetFibers(basal::ServerFibers::Run::FromLambda([](System::Object* steps) -> uint32_t {
                              return Zuv::RunFiber(Kelto::Cast<System::Collections::IEnumerator>(steps));
                          }),
                          basal::ServerFibers::Stop::FromLambda([](uint32_t id) {
                              // A stop can be asked for when there is no fiber manager, for
                              // example around a Dispose; it is then dropped, as there is no fiber
                              // left to stop.
                              if (Zuv::get_FiberManager() != nullptr)
                                  Zuv::StopFiber(id);
                          }));
        Zuv::AddElement(basal::ZuvServer::ContextKey(), server);
    }
    // Undoes SetUp in reverse, with the base fixture last. The malformed table test also calls it
    // between its cases, so it must leave a state from which SetUp can start again.
    void TearDown() override
    {
        // Dispose is only called on a context that still has its fiber manager.
        if (Zuv::fiberManager != nullptr)
            Zuv::Dispose();
        // These two statics are set by hand in Store and in the run, so they are cleared by hand
        // as well; otherwise the next test would begin with this one's tables or its ready flag.
        Zuv::ConfigManager = nullptr;
        Zuv::ModuleConfigsOK = false;
        vask::zuv::LogContext::Reset();
        GameHostTest::TearDown();
    }
    // Packs the tables into a new config manager and makes it the game's current one. It must be
    // called before RunToItsEnd, since the modules read their tables during the run.
    void Store(const Tables& tables)
    {
        auto* store = Kelto::New<vask::zuv::main::ZuvConfigManager>();
        // Names and contents are parallel arrays: the content at index i belongs to the name at
        // index i.
        auto* names = Kelto::Array<System::String*>::New(static_cast<int32_t>(tables.size()));
        auto* contents = Kelto::Array<vask::core::ByteArray*>::New(static_cast<int32_t>(tables.size()));
        for (size_t i = 0; i < tables.size(); ++i)
        {
            (*names)[i] = Kelto::Str(tables[i].first);
            // The array is exactly as long as the text, without a closing zero byte, so a table
            // cut short ends for its reader just where the text does.
            const std::string& text = tables[i].second;
            (*contents)[i] = vask::core::ByteArray::New(static_cast<int32_t>(text.size()));
            std::copy(text.begin(), text.end(), (*contents)[i]->begin());
        }
        // The tables are packed before Init, and the manager is published only once it is
        // complete.
        store->PackConfigs(names, contents);
        store->Init();
        Zuv::ConfigManager = store;
    }
    // Runs the main module's configuration, then the arena's, the guild's and
    // the expedition's (or the given ones), in the start's order, until the
    // run's fiber ends (bounded: a run that waits for ever fails the test,
    // never hangs it).
    bool RunToItsEnd(vask::zuv::ModuleConfigs::List* configs = nullptr)
    {
        // The default list is built anew at each call, so the malformed cases never share a
        // configuration object. The logout test passes its own list because it needs the same
        // objects twice.
        if (configs == nullptr)
        {
            configs = vask::zuv::ModuleConfigs::List::New(3);
            (*configs)[0] = Kelto::New<vask::zuv::colosseo::ColosseoConfig>();
            (*configs)[1] = Kelto::New<vask::zuv::union_::UnionConfig>();
            (*configs)[2] = Kelto::New<vask::zuv::expedition::ExpeditionConfig>();
        }
        // MainConfig is passed apart from the list, as the first configuration, so it runs before
        // the modules at indices 0 to 2.
        const uint32_t run = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(
            vask::zuv::ModuleConfigs::Run(Kelto::New<vask::zuv::main::MainConfig>(), configs)));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The fiber only advances when frames are run, so the loop runs them one at a time. With a
        // pause of at least 1 ms after each, the 20 seconds allow at most about 20000 frames.
        while (Zuv::get_FiberManager()->IsFiberRunning(run) && std::chrono::steady_clock::now() < end)
        {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // True means that the fiber ended, not that the modules succeeded: a run stopped by a bad
        // table also returns true. Success is read from Zuv::ModuleConfigsOK.
        return !Zuv::get_FiberManager()->IsFiberRunning(run);
    }
    // Asks the current server object whether an operation has a handler. StartTheGame makes a new
    // server each time, so handlers registered in an earlier run are not counted.
    bool Handles(int32_t operation) { return server->opID_SOHandler_Map->ContainsKey(operation); }

    // Set by StartTheGame, which also adds the same object to the context. It is replaced at each
    // start, so a copy kept across a restart would point to the old server.
    vask::zuv::basal::ZuvServer* server = nullptr;
};
}  // namespace

TEST_F(ModuleConfigsTest, SoundTablesRunEveryModuleToItsEndAndTheGameIsReady)
{
    Store(SoundTables());
    ASSERT_TRUE(RunToItsEnd());
    EXPECT_TRUE(Zuv::ModuleConfigsOK);
    // Each logged error becomes a failure of its own, so the report shows the texts and not just
    // that there were some.
    for (const std::string& line : gLines)
        ADD_FAILURE() << line;
    using vask::zuv::basal::domain::DomainUtil;
    // One owner or more is asked of each of the three modules, so a module that was skipped shows
    // up here even if the flag was set.
    EXPECT_NE(DomainUtil::GD<vask::zuv::colosseo::Colosseo>(), nullptr);
    EXPECT_NE(DomainUtil::GD<vask::zuv::union_::UnionWar>(), nullptr);
    // This one is an ASSERT because the next line calls through the pointer; the 1 there is the
    // single row of the guild build table.
    ASSERT_NE(DomainUtil::GD<vask::zuv::union_::UnionOwner>(), nullptr);
    EXPECT_EQ(DomainUtil::GD<vask::zuv::union_::UnionOwner>()->GetUnionBuildModelList()->get_Count(), 1);
    EXPECT_NE(DomainUtil::GD<vask::zuv::expedition::ExpeditionOwner>(), nullptr);
    // The expedition module is last in the list, so its handler shows that the run reached the
    // final module and went past its domain phase.
    EXPECT_TRUE(Handles(vask::zuv::server::ExpeditionService::OPERATION_ID_GetExpeditionInfo));
    EXPECT_TRUE(Zuv::get_ViewManager()->HasView(Kelto::Str(vask::zuv::basal::ViewKeys::UNION_WAR_VIEW)));
}

// Seven tables with two kinds of damage each make 14 runs, every one in a fresh game with a single
// table damaged.
TEST_F(ModuleConfigsTest, AMalformedTableStopsTheRunAtItsModuleAndTheGameIsNeverReady)
{
    struct Case
    {
        // Used twice: to pick the table to damage, and as the text the logged error must contain.
        const char* table;
        const char* module;
        // An operation of the failed module and one of the next module, neither handled.
        int32_t own;
        // Zero stands for no later module, as for the two expedition tables, whose module is the
        // last in the list.
        int32_t later;
    };
    using vask::zuv::server::ColosseoService;
    using vask::zuv::server::ExpeditionService;
    using vask::zuv::server::UnionWarService;
    // The rows must follow the order of the default list in RunToItsEnd: `later` names an
    // operation of the module after the failed one, so a change of that order changes these values
    // too.
    const Case cases[] = {
        {L::kColosseoRankAwardTableName, "ColosseoConfig", ColosseoService::OPERATION_ID_Enter,
         UnionWarService::OPERATION_ID_EnterUnionWar},
        {L::kUnionLevelTableName, "UnionConfig", UnionWarService::OPERATION_ID_EnterUnionWar,
         ExpeditionService::OPERATION_ID_GetExpeditionInfo},
        {L::kUnionBuildTableName, "UnionConfig", UnionWarService::OPERATION_ID_EnterUnionWar,
         ExpeditionService::OPERATION_ID_GetExpeditionInfo},
        {L::kUnionWarCastleLevelTableName, "UnionConfig", UnionWarService::OPERATION_ID_EnterUnionWar,
         ExpeditionService::OPERATION_ID_GetExpeditionInfo},
        {L::kUnionWarCastleTableName, "UnionConfig", UnionWarService::OPERATION_ID_EnterUnionWar,
         ExpeditionService::OPERATION_ID_GetExpeditionInfo},
        {L::kExpeditionLevelsTableName, "ExpeditionConfig", ExpeditionService::OPERATION_ID_GetExpeditionInfo, 0},
        {L::kExpeditionChallangeLevelsTableName, "ExpeditionConfig", ExpeditionService::OPERATION_ID_GetExpeditionInfo, 0},
    };
    // Each kind of damage the readers refuse: cut short, a wrong kind of value.
    const std::pair<const char*, const char*> damages[] = {{"cut short", R"({"ModelList":[{"ItemID":)"},
                                                           {"a word for a number", R"({"ModelList":[{"ItemID":"one","MinRank":"one","Index":"one"}]})"}};
    // The second damage puts a word into ItemID, MinRank and Index at once because the tables
    // differ in their number columns: the rank award row has MinRank and the castle row Index, the
    // others ItemID. One text therefore serves all seven.
    for (const Case& c : cases)
        for (const auto& [damage, text] : damages)
        {
            // The fixture is torn down and set up by hand for each combination. This also empties
            // gLines, so an error logged by the previous case cannot satisfy the search below.
            TearDown();
            SetUp();
            Tables tables = SoundTables();
            // Bound by reference, so the assignment changes the table in the copy. The other
            // tables stay sound, which pins the failure to this one.
            for (auto& [name, content] : tables)
                if (std::string(name) == c.table)
                    content = text;
            Store(tables);
            const std::string what = std::string(c.table) + ", " + damage;
            // A failed module must still let the run's fiber end. If it waited on, this would fail
            // after the 20 seconds and name the case.
            ASSERT_TRUE(RunToItsEnd()) << what;
            EXPECT_FALSE(Zuv::ModuleConfigsOK) << what;
            bool named = false;
            // Module and table must stand in the same line. Two separate errors, one naming the
            // module and the other the table, would not count.
            for (const std::string& line : gLines)
                named = named || (line.find(std::string("[") + c.module + "] domain phase failed") != std::string::npos &&
                                  line.find(c.table) != std::string::npos);
            EXPECT_TRUE(named) << what;
            // The failed module's own handler is missing because its run stopped at the domain
            // phase, before handlers are registered.
            EXPECT_FALSE(Handles(c.own)) << what;
            if (c.later != 0)
            {
                EXPECT_FALSE(Handles(c.later)) << what;
            }
        }
}

// A logout starts the game again from its start level: the initiator goes
// with the scene and disposes the context, and the start runs the same
// module configurations again. The next account then finds the player's
// owners new: no name, portrait, guild applications or rename cost of the
// previous account, no VIP rise against the level that account remembered
// (kept under its own key), the city's timed entries closed, the name tables
// read once, and the player module's handler listening once.
TEST_F(ModuleConfigsTest, ALogoutsRestartLeavesTheNextAccountNothingOfThePreviousOne)
{
    namespace zuv = vask::zuv;
    using zuv::basal::domain::DomainUtil;
    using zuv::manor::ManorMenuType;
    using zuv::player::Player;
    using zuv::player::VIPOwner;
    // The same three configuration objects go through both runs, as they do after a real logout.
    // State that one of them kept from the first run would show in the second.
    Kelto::Handle<zuv::ModuleConfigs::List> configs(zuv::ModuleConfigs::List::New(3));
    (*configs.Get())[0] = Kelto::New<zuv::manor::ManorConfig>();
    (*configs.Get())[1] = Kelto::New<zuv::player::PlayerConfig>();
    (*configs.Get())[2] = Kelto::New<zuv::role::RoleConfig>();
    // One store serves both accounts, so whatever the first account saved is still there when the
    // second one starts.
    Kelto::Handle<zuv::testing::MemoryLocalStore> store(Kelto::New<zuv::testing::MemoryLocalStore>());
    Store(PlayerTables());
    ASSERT_TRUE(RunToItsEnd(configs.Get()));
    ASSERT_TRUE(Zuv::ModuleConfigsOK);

    // Set after the run and before the first VIP update, which saves the level under this
    // account's name.
    Zuv::LocalData = Kelto::New<zuv::util::LocalData>(Kelto::Str("first"), store.Get());
    // Kept beyond the Dispose below so that the second account's Player can be compared with it.
    Kelto::Handle<Player> first(DomainUtil::GD<Player>());
    ASSERT_NE(first.Get(), nullptr);
    // Values that differ from a new player's, so that each one carried over would be seen in the
    // checks on the second account.
    auto* role = Kelto::New<dto::PlayerDTO>();
    role->set_playerID(1001);
    role->set_name(Kelto::Str("Ann"));
    role->set_head(1081000001);
    role->set_gender(1);
    first->UpdateByData(role);
    first->AddApplyUnionID(12);
    // The content of the result does not matter; it only has to be there, since the second account
    // is expected to have none.
    first->set_RenameCost(zuv::basal::domain::ActionResult::Create(Kelto::New<dto::ActionResultDTO>()));
    // Level 6 is higher than any level the second account gets, and it is the value expected in
    // the first account's saved data at the end.
    DomainUtil::GD<VIPOwner>()->Update(6, 10, 100);
    ASSERT_NE(DomainUtil::GD<zuv::manor::ManorActivityOwner>(), nullptr);
    DomainUtil::GD<zuv::manor::ManorActivityOwner>()->SetOpen(ManorMenuType::UNION_FEAST, true);
    EXPECT_EQ(zuv::role::RoleNameProvider::get_lastNameList()->get_Count(), 2);

    // The restart in its real order: the context goes, a new one is made, the tables are stored
    // again and the configurations run. StartTheGame clears the ready flag, so the ASSERT below
    // speaks for the second run alone.
    Zuv::Dispose();
    StartTheGame();
    Store(PlayerTables());
    ASSERT_TRUE(RunToItsEnd(configs.Get()));
    ASSERT_TRUE(Zuv::ModuleConfigsOK);
    // The lines are not cleared between the runs, so this covers the errors of both, and of what
    // the first account did between them.
    for (const std::string& line : gLines)
        ADD_FAILURE() << line;

    Zuv::LocalData = Kelto::New<zuv::util::LocalData>(Kelto::Str("second"), store.Get());
    Player* second = DomainUtil::GD<Player>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    EXPECT_FALSE(second->HasName());
    EXPECT_EQ(second->PlayerID, 0);
    EXPECT_EQ(second->Head, 0);
    EXPECT_FALSE(second->HasApplyUnion());
    EXPECT_EQ(second->get_RenameCost(), nullptr);
    VIPOwner* vip = DomainUtil::GD<VIPOwner>();
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(second->get_VipLevel(), 0);
    // The handler counts into this local by reference, so the updates that raise the event must
    // happen within this test.
    int rises = 0;
    zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onVIPLevelUpgraded->Add(
        zuv::player::PlayerEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&rises](auto*) { ++rises; }));
    // Level 2 is the account's first and only sets the mark; level 3 is a rise, which makes 1. A
    // count of 2 would mean the first level was taken for a rise, and 0 that level 3 was held
    // against the other account's 6.
    vip->Update(2, 0, 50);
    vip->Update(3, 0, 50);
    EXPECT_EQ(rises, 1) << "the second account's own first level, then its rise";
    // Read through a new LocalData for the first account, to show that the second account's levels
    // 2 and 3 did not overwrite its 6.
    EXPECT_EQ(Kelto::New<zuv::util::LocalData>(Kelto::Str("first"), store.Get())
                  ->GetString(Kelto::Str(zuv::util::LocalDataKey::VIP_LEVEL), Kelto::Str(""))
                  ->ToUTF8(),
              "6");
    ASSERT_NE(DomainUtil::GD<zuv::manor::ManorActivityOwner>(), nullptr);
    EXPECT_FALSE(DomainUtil::GD<zuv::manor::ManorActivityOwner>()->IsOpen(ManorMenuType::UNION_FEAST));
    // Reading the two rows again on top of the old ones would give 4.
    EXPECT_EQ(zuv::role::RoleNameProvider::get_lastNameList()->get_Count(), 2) << "the tables read once";
    // The handler of the first run must be gone by now; were it still attached, the count would be
    // 2 and one upgrade would be handled twice.
    EXPECT_EQ(zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onPlayerUpgraded->get_Count(), 1)
        << "one player event handler";
    // The name lists and LocalData are static and TearDown does not touch them, so they are reset
    // here for the tests that follow.
    zuv::role::RoleNameProvider::Clear();
    Zuv::LocalData = nullptr;
}
