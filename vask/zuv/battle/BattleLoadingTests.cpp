// The battle and skill modules' loading jobs as the configuration pipeline
// runs them: each domain phase yields once on its job, which reads its tables
// on a worker, then registers its owners with the context; a battle of the
// rows they loaded replays the settlement golden (Tests/fixtures/battle).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "Runtime/Literals/LiteralRegistry.h"
#include "Tests/BattleConfigTestSupport.h"
#include "Tests/BattleTestSupport.h"
#include "Tests/FeatureTestSupport.h"
#include "Tests/KeltoTestSupport.h"
#include "Tests/ProtoTestSupport.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "vask/core/ProtoEx.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillConfig.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/context/Zuv.h"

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
                           L::kBattlefieldTableName};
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
