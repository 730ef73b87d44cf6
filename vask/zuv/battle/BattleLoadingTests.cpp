// The battle and skill modules' loading jobs as the configuration pipeline
// runs them: each domain phase yields once on its job, which reads its tables
// on a worker, then registers its owners with the context; a battle of the
// rows they loaded replays the settlement golden (Tests/fixtures/battle); the
// test content's tables and rules, packed into the configuration store as
// the headless player's prefab carries them, load and play a battle too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattlerDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/zuv/basal/config/ZuvConfigManager.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillConfig.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/lua/LuaAccessible.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

namespace
{
namespace zuv = vask::zuv;
namespace L = LudraLiterals;
using zuv::basal::domain::DomainHost;
using zuv::basal::domain::DomainUtil;

// Runs a phase's steps to their end, waiting out each job it yields on;
// false when a job failed.
bool RunPhase(System::Collections::IEnumerator* steps)
{
    Kelto::Handle<System::Object> held(dynamic_cast<System::Object*>(steps));
    while (steps->MoveNext())
        if (auto* job = dynamic_cast<zuv::basal::CResult*>(steps->get_Current()))
        {
            while (!job->get_IsFinished())
                std::this_thread::yield();
            if (!job->get_IsSucceed())
                return false;
        }
    return true;
}

std::string FixtureText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test content's folder packed into a configuration store by name,
// tables and rules apart, as the content builder packs the prefab; null
// when the store does not start.
Kelto::Handle<zuv::main::ZuvConfigManager> PackedTestContent()
{
    std::vector<std::filesystem::path> tableFiles, ruleFiles;
    for (const auto& entry :
         std::filesystem::directory_iterator(LUDRA_TEST_FIXTURES "/../../tools/assetwriter/test-content/config"))
        (entry.path().extension() == ".json" ? tableFiles : ruleFiles).push_back(entry.path());
    auto* tableNames = Kelto::Array<System::String*>::New(static_cast<int32_t>(tableFiles.size()));
    auto* tables = Kelto::Array<vask::core::ByteArray*>::New(static_cast<int32_t>(tableFiles.size()));
    for (size_t i = 0; i < tableFiles.size(); ++i)
    {
        (*tableNames)[static_cast<int32_t>(i)] = Kelto::Str(tableFiles[i].stem().string());
        const std::string text = FixtureText(tableFiles[i].string());
        (*tables)[static_cast<int32_t>(i)] = vask::core::testing::ArrayOf(std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The proxy class too, as the content writer adds it beside the rules.
    auto* ruleNames = Kelto::Array<System::String*>::New(static_cast<int32_t>(ruleFiles.size()) + 1);
    auto* rules = Kelto::Array<System::String*>::New(static_cast<int32_t>(ruleFiles.size()) + 1);
    for (size_t i = 0; i < ruleFiles.size(); ++i)
    {
        (*ruleNames)[static_cast<int32_t>(i)] = Kelto::Str(ruleFiles[i].filename().string());
        (*rules)[static_cast<int32_t>(i)] = Kelto::Str(FixtureText(ruleFiles[i].string()));
    }
    (*ruleNames)[static_cast<int32_t>(ruleFiles.size())] = Kelto::Str(std::string(LudraLiterals::kLuaProxyClass) + ".lua");
    (*rules)[static_cast<int32_t>(ruleFiles.size())] = Kelto::Str(vask::core::LuaProxyClassSource());
    Kelto::Handle<zuv::main::ZuvConfigManager> store(Kelto::New<zuv::main::ZuvConfigManager>());
    store->PackConfigs(tableNames, tables);
    store->PackLuaSources(ruleNames, rules);
    if (!store->Init()->get_IsSucceed())
        return Kelto::Handle<zuv::main::ZuvConfigManager>();
    return store;
}
}  // namespace

TEST(BattleLoadingTest, BothJobsReadTheirTablesOnAWorkerAndTheirRowsReplayTheGoldenBattle)
{
    zuv::testing::FeatureTestContext ctx;
    fakeservers::RegisterMessages();
    zuv::Zuv::AddElement(zuv::Zuv::KeyOf<zuv::DomainManager>(), Kelto::New<zuv::DomainManager>());
    auto& host = ctx.host;
    host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
    zuv::testing::LoadBattleConfig(host);
    zuv::testing::LoadBattleConfig(host, std::string(LUDRA_TEST_FIXTURES) + "/battle/campaign");
    // The fighter rows are the fighter module's job.
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)), nullptr);
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName)), nullptr);
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::TotemModel>(Kelto::Str(L::kTotemTableName)), nullptr);

    // The two jobs' tables, served by a host that notes the reading thread.
    const char* names[] = {L::kEffectTableName, L::kSkillShakeTableName, L::kBuffTableName, L::kSkillTableName,
                           L::kBattlefieldTableName, L::kBattleFailTipsTableName};
    auto tables = std::make_shared<std::map<std::string, Kelto::Handle<vask::core::ByteArray>>>();
    for (const char* name : names)
        (*tables)[name] = Kelto::Handle<vask::core::ByteArray>(DomainHost::GetConfigBytes(Kelto::Str(name)).array);
    auto readers = std::make_shared<std::map<std::string, std::thread::id>>();
    auto lock = std::make_shared<std::mutex>();
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda([=](System::String* name) -> vask::core::ByteArray* {
        std::lock_guard<std::mutex> guard(*lock);
        auto found = tables->find(name->ToUTF8());
        if (found == tables->end())
            return nullptr;
        (*readers)[found->first] = std::this_thread::get_id();
        return found->second.Get();
    }));

    ASSERT_TRUE(RunPhase(Kelto::New<zuv::skill::SkillConfig>()->ConfigDomainAsync()));
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::battle::BattleConfig>()->ConfigDomainAsync()));
    for (const char* name : names)
    {
        ASSERT_EQ(readers->count(name), 1u) << name;
        EXPECT_NE(readers->at(name), std::this_thread::get_id()) << name;
    }
    auto* effects = zuv::Zuv::GetDomain<zuv::skill::EffectModelOwner>();
    auto* fields = zuv::Zuv::GetDomain<zuv::battle::BattlefieldModelOwner>();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(fields, nullptr);

    // The battle reads the owners through the host, as the game's context serves them.
    host.Register(effects);
    host.Register(fields);
    auto* service = Kelto::New<zuv::battle::LocalBattleService>();
    System::Object* reply = nullptr;
    const std::vector<uint8_t> bytes = fakeservers::MessageBytes(battletest::campaign::Battlefield());
    vask::core::ProtoEx::Deserialize(vask::core::testing::ArrayOf(bytes), 0, reply);
    service->CreateBattle(Kelto::Cast<dto::BattlefieldDTO>(reply), 7);
    ASSERT_NE(service->get_LastSettlement(), nullptr);
    const std::vector<uint8_t> settled = fakeservers::MessageBytes(service->get_LastSettlement());
    EXPECT_EQ(vask::core::testing::ToHex(settled.data(), settled.size()) + "\n",
              FixtureText(std::string(LUDRA_TEST_FIXTURES) + "/battle/campaign-6v6.settle.hex"));
}

TEST(BattleLoadingTest, ABadBuffTableIsOnlyLoggedAndAnotherBadTableFailsTheJob)
{
    for (const char* table : {L::kBuffTableName, L::kSkillTableName, L::kEffectTableName, L::kSkillShakeTableName})
    {
        zuv::testing::FeatureTestContext ctx;
        zuv::Zuv::AddElement(zuv::Zuv::KeyOf<zuv::DomainManager>(), Kelto::New<zuv::DomainManager>());
        ctx.host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
        zuv::testing::LoadBattleConfig(ctx.host);
        ctx.host.AddTable(table, "{\"ModelList\": [");
        const bool buffs = std::string(table) == L::kBuffTableName;
        EXPECT_EQ(RunPhase(Kelto::New<zuv::skill::SkillConfig>()->ConfigDomainAsync()), buffs) << table;
        if (buffs)
        {
            EXPECT_NE(DomainUtil::GetModel<zuv::skill::ZuvSkillModel>(Kelto::Str("skill_slash")), nullptr);
            EXPECT_EQ(Kelto::testing::RaisedClass(
                          [] { DomainUtil::GetModel<zuv::skill::ZuvBuffModel>(Kelto::Str("buff_rage")); }),
                      "ArgumentException");
        }
    }
}

// The headless player's configuration prefab packs the test content's
// tables and rules (tools/assetwriter/test-content/config), as the content
// builder does, and the configuration store unpacks them: the skill and
// battle modules' jobs read theirs from the store on a worker without an
// error, and a battle of the content's fighters and skills runs to its grade.
TEST(BattleLoadingTest, TheTestContentsPackedConfigurationLoadsThroughBothJobsOnAWorkerAndABattleOfItsRowsSettles)
{
    namespace cp = battletest::campaign;
    zuv::testing::FeatureTestContext ctx;
    fakeservers::RegisterMessages();
    zuv::Zuv::AddElement(zuv::Zuv::KeyOf<zuv::DomainManager>(), Kelto::New<zuv::DomainManager>());
    auto& host = ctx.host;
    host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
    vask::core::LuaClass::UnloadAll();

    // The folder packed into the store by name, tables and rules apart.
    Kelto::Handle<zuv::main::ZuvConfigManager> store = PackedTestContent();
    ASSERT_NE(store.Get(), nullptr);
    // The store serves the tables, noting the threads that read them.
    auto readers = std::make_shared<std::map<std::string, std::thread::id>>();
    auto lock = std::make_shared<std::mutex>();
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda([=, &store](System::String* name) -> vask::core::ByteArray* {
        std::lock_guard<std::mutex> guard(*lock);
        (*readers)[name->ToUTF8()] = std::this_thread::get_id();
        return store.Get()->GetConfigBytes(name);
    }));

    testlog::Clear();
    SetLogEntryHandler(&testlog::RecordProblems);
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::skill::SkillConfig>()->ConfigDomainAsync()));
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::battle::BattleConfig>()->ConfigDomainAsync()));
    EXPECT_EQ(testlog::Lines(), std::vector<std::string>{});
    for (const char* name : {L::kEffectTableName, L::kSkillShakeTableName, L::kBuffTableName, L::kSkillTableName,
                             L::kBattlefieldTableName, L::kBattleFailTipsTableName})
    {
        ASSERT_EQ(readers->count(name), 1u) << name;
        EXPECT_NE(readers->at(name), std::this_thread::get_id()) << name;
    }
    // The fighter rows are the fighter module's job (and its warnings its own).
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)), nullptr);
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName)), nullptr);
    testlog::Clear();
    auto* fields = zuv::Zuv::GetDomain<zuv::battle::BattlefieldModelOwner>();
    ASSERT_NE(fields, nullptr);
    host.Register(zuv::Zuv::GetDomain<zuv::skill::EffectModelOwner>());
    host.Register(fields);

    // Two swordswomen with the content's skills against a wolf and a bear.
    constexpr int32_t kHua = 1013000001, kWolf = 1028000001, kBear = 1028000002;
    constexpr int32_t kSlash = 1015000001, kAttack = 1015000003, kStorm = 1015000005, kGuard = 1015000006,
                      kBite = 1015000007;
    dto::BattlefieldDTO* message = cp::Battlefield();
    auto* attack = message->get_battleTeamList()->get_Item(0)->get_formationList();
    attack->Clear();
    attack->Add(cp::Formation(501, {cp::Fighter(1, kHua, 2, 1, 0, {cp::Skill(kSlash, 3, 1), cp::Skill(kStorm, 2, 0),
                                                                   cp::Skill(kGuard, 1, 0), cp::Skill(kAttack, 1, 0)}),
                                    cp::Fighter(2, kHua, 2, 3, 1, {cp::Skill(kAttack, 2, 0)})}));
    auto* defend = message->get_battleTeamList()->get_Item(1)->get_formationList();
    defend->Clear();
    defend->Add(cp::Formation(601, {cp::Fighter(101, kWolf, 4, 0, 2, {cp::Skill(kBite, 2, 0)}), cp::Fighter(102, kBear, 4, 2, 3, {})}));
    message->set_profileID(1);
    auto* service = Kelto::New<zuv::battle::LocalBattleService>();
    service->CreateBattle(message, 7);
    EXPECT_FALSE(service->get_IsOpen());
    dto::BattleFinishDTO* finish = service->get_LastSettlement();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->get_battlerSettlements()->get_Count(), 4);
    EXPECT_EQ(finish->get_timeout(), finish->get_mark() == static_cast<int32_t>(zuv::battle::BattleMark::NO_PASS));
    // The content's skills harm: the defenders did not leave at the life they came with.
    for (int32_t i = 2; i < 4; ++i)
    {
        auto* settled = finish->get_battlerSettlements()->get_Item(i);
        dto::BattlerDTO* came = defend->get_Item(0)->get_battlerList()->get_Item(i - 2);
        EXPECT_LT(settled->get_HP(), came->get_hp()) << settled->get_battlerID();
    }
    for (const std::string& line : testlog::Lines())
        ADD_FAILURE() << line;
    vask::core::LuaClass::UnloadAll();
}

// The first battle road's battle (Tests/fixtures/scenarios/first-battle.txt):
// the lord against the ford's wolf and bear, of the test content's rows and
// named by them. The scenario answers the level's battle request with this
// description's bytes (the line is rewritten with LUDRA_UPDATE_GOLDEN=1), and the simulation of
// it, seeded as the road's player seeds it (tools/fakeservers/play-login),
// is a win with an A without a time-out. The arena's, the expedition's and
// the shops' roads (arena-road.txt, expedition-road.txt, shops-road.txt)
// answer their battle requests with the same battle as an arena and a totem
// battle; the expedition's with the lord against its level's guard.
TEST(BattleLoadingTest, TheFirstBattleRoadsScenarioAnswersWithABattleTheLordWinsWithAnA)
{
    namespace cp = battletest::campaign;
    constexpr uint64_t kRoadSeed = 7;
    constexpr int32_t kLord = 1021000001, kWolf = 1028000001, kBear = 1028000002, kGoldKey = 1037000001;
    constexpr int32_t kSlash = 1015000001, kAttack = 1015000003, kBite = 1015000007;
    zuv::testing::FeatureTestContext ctx;
    fakeservers::RegisterMessages();
    zuv::Zuv::AddElement(zuv::Zuv::KeyOf<zuv::DomainManager>(), Kelto::New<zuv::DomainManager>());
    ctx.host.Register(Kelto::New<zuv::basal::domain::ItemModelOwner>());
    vask::core::LuaClass::UnloadAll();
    Kelto::Handle<zuv::main::ZuvConfigManager> store = PackedTestContent();
    ASSERT_NE(store.Get(), nullptr);
    DomainHost::SetTables(DomainHost::TableBytes::FromLambda(
        [&store](System::String* name) -> vask::core::ByteArray* { return store.Get()->GetConfigBytes(name); }));
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::skill::SkillConfig>()->ConfigDomainAsync()));
    ASSERT_TRUE(RunPhase(Kelto::New<zuv::battle::BattleConfig>()->ConfigDomainAsync()));
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::LordModel>(Kelto::Str(L::kLordTableName)), nullptr);
    ASSERT_NE(DomainUtil::AddItemModelsByText<zuv::fighter::MonsterModel>(Kelto::Str(L::kMonsterTableName)), nullptr);
    ctx.host.Register(zuv::Zuv::GetDomain<zuv::skill::EffectModelOwner>());
    ctx.host.Register(zuv::Zuv::GetDomain<zuv::battle::BattlefieldModelOwner>());

    // The lord in the lineup's third place, as the formation screen sends it,
    // against the wolf, which drops a gold key, and the bear.
    dto::BattlefieldDTO* message = cp::Battlefield();
    message->set_battlefieldID(1004000101);
    message->set_profileID(1);
    dto::BattlerDTO* lord = cp::Fighter(1, kLord, 1, 2, 0, {cp::Skill(kSlash, 3, 1), cp::Skill(kAttack, 1, 0)});
    lord->set_hp(3000);
    lord->set_maxHP(3000);
    lord->set_lowestHP(3000);
    lord->set_attack(700);
    auto* attack = message->get_battleTeamList()->get_Item(0)->get_formationList();
    attack->Clear();
    attack->Add(cp::Formation(501, {lord}));
    dto::BattlerDTO* wolf = cp::Fighter(101, kWolf, 4, 0, 1, {cp::Skill(kBite, 2, 0)});
    dto::BattlerDTO* bear = cp::Fighter(102, kBear, 4, 2, 2, {cp::Skill(kAttack, 1, 0)});
    // The ford's beasts are the first level's: weak and lightly armoured.
    for (dto::BattlerDTO* beast : {wolf, bear})
    {
        beast->set_hp(beast->get_hp() / 2);
        beast->set_lowestHP(beast->get_hp());
        beast->set_attack(60);
        beast->set_phyDefend(100);
        beast->set_magDefend(100);
    }
    wolf->get_dropAwardList()->Add(cp::Drop(200, kGoldKey, 1));
    // Each fighter goes by its row's name, as the stage's name plates show it.
    for (dto::BattlerDTO* fighter : {lord, wolf, bear})
        fighter->set_name(DomainUtil::GetModel<zuv::basal::domain::ItemModel>(fighter->get_itemID())->get_Name());
    auto* defend = message->get_battleTeamList()->get_Item(1)->get_formationList();
    defend->Clear();
    defend->Add(cp::Formation(601, {wolf, bear}));

    const std::vector<uint8_t> bytes = fakeservers::MessageBytes(message);
    System::Object* reply = nullptr;
    vask::core::ProtoEx::Deserialize(vask::core::testing::ArrayOf(bytes), 0, reply);
    auto* service = Kelto::New<zuv::battle::LocalBattleService>();
    service->CreateBattle(Kelto::Cast<dto::BattlefieldDTO>(reply), kRoadSeed);
    dto::BattleFinishDTO* finish = service->get_LastSettlement();
    ASSERT_NE(finish, nullptr);
    // The lord wins with an A.
    EXPECT_EQ(finish->get_mark(), static_cast<int32_t>(zuv::battle::BattleMark::A));
    EXPECT_FALSE(finish->get_timeout());

    const struct
    {
        const char* file;
        const char* handler;
        zuv::battle::BattleType type;
        int64_t battlefield;
    } roads[] = {{"first-battle.txt", "102301", zuv::battle::BattleType::NORMAL_CAMP, 1004000101},
                 {"arena-road.txt", "102302", zuv::battle::BattleType::COLOSSEO, 880041},
                 {"expedition-road.txt", "102304", zuv::battle::BattleType::EXPEDITION, 880051},
                 {"shops-road.txt", "102307", zuv::battle::BattleType::TOTEM_SECRET, 880061}};
    // The expedition's level is held by its guard, as the road's expedition
    // reply shows it on the map: Fen's wolf, worn down to 700 of 1000, and
    // bear, both at level 12 (not the ford's beasts of the first battle).
    dto::BattlerDTO* guardWolf = cp::Fighter(101, kWolf, 4, 0, 1, {cp::Skill(kBite, 2, 0)});
    dto::BattlerDTO* guardBear = cp::Fighter(102, kBear, 4, 2, 2, {cp::Skill(kAttack, 1, 0)});
    const struct
    {
        dto::BattlerDTO* beast;
        int32_t hp, maxHP, mp;
    } guards[] = {{guardWolf, 700, 1000, 40}, {guardBear, 900, 900, 0}};
    for (const auto& guard : guards)
    {
        guard.beast->set_level(12);
        guard.beast->set_hp(guard.hp);
        guard.beast->set_maxHP(guard.maxHP);
        guard.beast->set_lowestHP(guard.hp);
        guard.beast->set_mp(guard.mp);
        guard.beast->set_attack(60);
        guard.beast->set_phyDefend(100);
        guard.beast->set_magDefend(100);
        guard.beast->set_name(DomainUtil::GetModel<zuv::basal::domain::ItemModel>(guard.beast->get_itemID())->get_Name());
    }
    for (const auto& road : roads)
    {
        message->set_battleType(static_cast<int32_t>(road.type));
        message->set_battlefieldID(road.battlefield);
        defend->Clear();
        if (road.type == zuv::battle::BattleType::EXPEDITION)
            defend->Add(cp::Formation(601, {guardWolf, guardBear}));
        else
            defend->Add(cp::Formation(601, {wolf, bear}));
        const std::vector<uint8_t> written = fakeservers::MessageBytes(message);
        const std::string path = std::string(LUDRA_TEST_FIXTURES) + "/scenarios/" + road.file;
        const std::string reply = std::string("reply ") + road.handler + " 100 ";
        const std::string replyLine = reply + "hex:" + vask::core::testing::ToHex(written.data(), written.size());
        std::string scenario = FixtureText(path);
        if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
        {
            std::istringstream in(scenario);
            std::string line, text;
            while (std::getline(in, line))
                text += (line.rfind(reply, 0) == 0 ? replyLine : line) + "\n";
            std::ofstream(path, std::ios::binary) << text;
            scenario = text;
        }
        EXPECT_NE(scenario.find("\n" + replyLine + "\n"), std::string::npos) << road.file << ": the scenario's battle reply";
    }
    vask::core::LuaClass::UnloadAll();
}
