// A battle from the server's description to its settlement: the campaign
// battle of Tests/fixtures/battle/campaign (six against two waves of six and
// a totem) replayed from its reply bytes and seed 7 gives the committed
// event trace and settlement bytes, twice in one process alike and with or
// without job workers; the settlement lists every battler in placing order;
// a description that cannot open a battle opens nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/Runtime/Core/JobWorkersTestSupport.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/core/Event.h"

using namespace vask::zuv::battle;
using vask::core::ByteArray;
using vask::core::BytesList;
using vask::core::ProtoEx;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
using Bytes = std::vector<uint8_t>;

std::string Fixture(const char* name)
{
    return std::string(LUDRA_TEST_FIXTURES) + "/battle/" + name;
}

Bytes Encode(System::Object* message)
{
    BytesList* data = nullptr;
    ProtoEx::Serialize(message, ByteArray::New(1 << 20), 0, data);
    ByteArray* a = data->ToByteArray();
    return Bytes(a->Elements(), a->Elements() + a->m_Length);
}

template <class T>
T* Decode(const Bytes& bytes)
{
    System::Object* result = nullptr;
    EXPECT_EQ(ProtoEx::Deserialize(vask::core::testing::ArrayOf(bytes), 0, result), static_cast<int32_t>(bytes.size()));
    return Kelto::Cast<T>(result);
}

std::string Hex(const Bytes& bytes)
{
    return vask::core::testing::ToHex(bytes.data(), bytes.size());
}

std::string Committed(const char* name)
{
    std::ifstream in(Fixture(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The committed text, or the new one written when LUDRA_UPDATE_GOLDEN is set.
std::string Golden(const char* name, const std::string& now)
{
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
        std::ofstream(Fixture(name), std::ios::binary) << now;
    return Committed(name);
}

struct Played
{
    std::string trace;
    Bytes settlement;
};

class SettlementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool once = [] {
            LudraEngine::testing::StartScripting();
            fakeservers::RegisterMessages();  // once a process, with the pipeline's test
            return true;
        }();
        (void)once;
        host.Register(Kelto::New<ItemModelOwner>());
        ASSERT_TRUE(vask::zuv::testing::LoadCampaignRows(host));
        service = Kelto::Handle<LocalBattleService>(Kelto::New<LocalBattleService>());
    }

    // The battle of the reply bytes and seed, every battler and the field traced.
    Played Play(const Bytes& reply, uint64_t seed)
    {
        auto trace = std::make_shared<battletest::EventTrace>();
        service->get_OnOpened()->Add(LocalBattleService::OpenedEvent::Handler::FromLambda(
            [trace](LocalBattleService::OpenedEvent::Info* info) {
                ZuvBattlefield* field = info->Args;
                trace->AttachField(field);
                for (BattleTeam* team : {field->attackTeam, field->defendTeam})
                    for (int32_t f = 0; f < team->get_FormationList()->get_Count(); ++f)
                    {
                        auto* placed = team->get_FormationList()->get_Item(f)->get_TotalBattlerList();
                        for (int32_t b = 0; b < placed->get_Count(); ++b)
                            trace->Attach(placed->get_Item(b));
                    }
            }));
        service->CreateBattle(Decode<dto::BattlefieldDTO>(reply), seed);
        service->get_OnOpened()->RemoveAll();
        EXPECT_FALSE(service->get_IsOpen());  // the flow settled and closed it
        Played run;
        for (const std::string& line : trace->Lines())
            run.trace += line + "\n";
        if (service->get_LastSettlement() != nullptr)
            run.settlement = Encode(service->get_LastSettlement());
        return run;
    }

    DomainTestHost host;
    Kelto::Handle<LocalBattleService> service;
};

TEST_F(SettlementTest, TheCampaignBattleReplaysItsTraceAndSettlementFromReplyAndSeed)
{
    const Bytes reply = Encode(battletest::campaign::Battlefield());
    const Played first = Play(reply, 7);
    ASSERT_FALSE(first.settlement.empty());
    EXPECT_EQ(first.trace, Golden("campaign-6v6.trace", first.trace));
    EXPECT_EQ(Hex(first.settlement) + "\n", Golden("campaign-6v6.settle.hex", Hex(first.settlement) + "\n"));

    const Played again = Play(reply, 7);
    EXPECT_EQ(again.trace, first.trace);
    EXPECT_EQ(again.settlement, first.settlement);
    EXPECT_NE(Play(reply, 8).trace, first.trace);  // the seed decides
}

TEST_F(SettlementTest, TheGoldenSettlementIsTheSameWithoutJobWorkersAndWithFourOverTwoRuns)
{
    const Bytes reply = Encode(battletest::campaign::Battlefield());
    const std::string golden = Committed("campaign-6v6.settle.hex");
    ASSERT_FALSE(golden.empty());
    for (int workers : {0, 4})
    {
        ludratest::JobWorkersScope jobs(workers);
        ASSERT_EQ(jobs.Workers(), workers);
        for (int run = 0; run < 2; ++run)
            EXPECT_EQ(Hex(Play(reply, 7).settlement) + "\n", golden) << workers << " workers, run " << run;
    }
}

// The battle's events go with it: a game that plays battle after battle
// would otherwise keep every battler's, buff's and field's events, and the
// collector would mark more of them at each collection.
TEST_F(SettlementTest, APlayedBattleLeavesNoEventInTheKeepersList)
{
    const Bytes reply = Encode(battletest::campaign::Battlefield());
    Play(reply, 7);
    auto* kept = vask::core::EventKeeper::eventList.Get();
    const int32_t before = kept != nullptr ? kept->get_Count() : 0;
    Play(reply, 7);
    kept = vask::core::EventKeeper::eventList.Get();
    EXPECT_EQ(kept != nullptr ? kept->get_Count() : 0, before);
}

TEST_F(SettlementTest, TheSettlementListsEveryBattlerInPlacingOrderWithTheGrade)
{
    Play(Encode(battletest::campaign::Battlefield()), 7);
    dto::BattleFinishDTO* finish = service->get_LastSettlement();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->get_battlefieldID(), 880011);
    std::vector<int32_t> ids;
    auto* settled = finish->get_battlerSettlements();
    for (int32_t i = 0; i < settled->get_Count(); ++i)
        ids.push_back(settled->get_Item(i)->get_battlerID());
    // Attackers, then both waves (fought or not), the totem last of its wave.
    std::vector<int32_t> expected{1, 2, 3, 4, 5, 6};
    for (int32_t n = 0; n < 12; ++n)
        expected.push_back(100 + n);
    expected.push_back(199);
    EXPECT_EQ(ids, expected);
    // The heroes win, long before the round cap; the grade counts their fallen.
    int32_t fallenAttackers = 0;
    for (int32_t i = 0; i < 6; ++i)
        fallenAttackers += settled->get_Item(i)->get_live() ? 0 : 1;
    const BattleMark mark = fallenAttackers == 0 ? BattleMark::A : fallenAttackers == 1 ? BattleMark::B : BattleMark::C;
    EXPECT_EQ(finish->get_mark(), static_cast<int32_t>(mark));
    EXPECT_FALSE(finish->get_timeout());
    for (int32_t i = 6; i < 18; ++i)
        EXPECT_FALSE(settled->get_Item(i)->get_live()) << i;
    // Skills never aim at a totem: it outlasts its wave at the full life it
    // started with, whatever the message said.
    EXPECT_TRUE(settled->get_Item(18)->get_live());
    EXPECT_EQ(settled->get_Item(18)->get_HP(), 10000);
}

TEST_F(SettlementTest, ADescriptionThatCannotOpenABattleOpensNothing)
{
    struct Case
    {
        const char* what;
        void (*spoil)(dto::BattlefieldDTO*);
    };
    const Case cases[] = {
        {"no defend team", [](dto::BattlefieldDTO* m) { m->get_battleTeamList()->RemoveAt(1); }},
        {"no teams", [](dto::BattlefieldDTO* m) { m->set_battleTeamList(nullptr); }},
        {"a battler without a place",
         [](dto::BattlefieldDTO* m) {
             m->get_battleTeamList()->get_Item(0)->get_formationList()->get_Item(0)->get_battlerList()->get_Item(0)->set_index(7);
         }},
        {"a battler without a fighter row",
         [](dto::BattlefieldDTO* m) {
             m->get_battleTeamList()->get_Item(0)->get_formationList()->get_Item(0)->get_battlerList()->get_Item(0)->set_itemID(5);
         }},
        {"seventeen battlers",
         [](dto::BattlefieldDTO* m) {
             auto* list = m->get_battleTeamList()->get_Item(1)->get_formationList()->get_Item(0)->get_battlerList();
             while (list->get_Count() <= 16)
                 list->Add(list->get_Item(0));
         }},
    };
    for (const Case& c : cases)
    {
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        c.spoil(message);
        EXPECT_FALSE(Kelto::testing::RaisedClass([&] { service->CreateBattle(message, 7); }).empty()) << c.what;
        EXPECT_FALSE(service->get_IsOpen()) << c.what;
    }
}
}  // namespace

// The battle fuzz target's seeds (Tests/fuzz/battle): the campaign battle's
// description, as a story battle, without its defend team, and a battler
// placed outside the grid. Written by hand with BATTLE_FUZZ_SEEDS naming the
// folder and --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds.
TEST_F(SettlementTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("BATTLE_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    struct Seed
    {
        const char* name;
        void (*change)(dto::BattlefieldDTO*);
    };
    const Seed seeds[] = {
        {"campaign", [](dto::BattlefieldDTO*) {}},
        {"story", [](dto::BattlefieldDTO* m) { m->set_battleType(static_cast<int32_t>(BattleType::DRAMA)); }},
        {"no-defend-team", [](dto::BattlefieldDTO* m) { m->get_battleTeamList()->RemoveAt(1); }},
        {"off-the-grid",
         [](dto::BattlefieldDTO* m) {
             m->get_battleTeamList()->get_Item(0)->get_formationList()->get_Item(0)->get_battlerList()->get_Item(0)->set_index(7);
         }},
    };
    for (const Seed& seed : seeds)
    {
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        seed.change(message);
        const Bytes bytes = Encode(message);
        std::ofstream(std::string(folder) + "/" + seed.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
