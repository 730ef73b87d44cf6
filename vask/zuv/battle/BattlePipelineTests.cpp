// The campaign battle over the fake game server: the client asks for the
// battle, the fake answers with the description's bytes, the battle module's
// configuration (its reply handler and its service) opens and runs the
// battle with the replay's seed, and the settlement request the fake
// receives must be the committed settlement bytes of the simulation's golden
// (Tests/fixtures/battle/campaign-6v6.settle.hex), byte for byte. The
// scenario (Tests/fixtures/scenarios/campaign-battle.txt) is written from the
// description and that golden; it is rewritten with LUDRA_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/FakeGameTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/MessageText.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/BattleFinishDTO.h"
#include "vask/dto/BattlerSettlementDTO.h"
#include "vask/dto/EmbattleDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(vask::zuv::testing::FakeGameIdentity, "Tests", "BattlePipelineIdentity")

namespace zuv = vask::zuv;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::FakeGameSession;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr int32_t kLevel = 1031000001;
constexpr uint64_t kSeed = 7;
constexpr const char* kScenario = "campaign-battle.txt";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The request's form of a settlement, as the scenario's text reads it.
std::string FinishText(dto::BattleFinishDTO* finish)
{
    std::string text = "BattleFinishDTO(battlefieldID=" + std::to_string(finish->get_battlefieldID()) +
                       "L, mark=" + std::to_string(finish->get_mark()) + ", battlerSettlements=[";
    auto* settled = finish->get_battlerSettlements();
    for (int32_t i = 0; settled != nullptr && i < settled->get_Count(); ++i)
    {
        dto::BattlerSettlementDTO* b = settled->get_Item(i);
        text += std::string(i > 0 ? ", " : "") + "(battlerID=" + std::to_string(b->get_battlerID()) +
                ", HP=" + std::to_string(b->get_HP()) + ", MP=" + std::to_string(b->get_MP()) +
                ", live=" + (b->get_live() ? "true" : "false") + ", lowestHP=" + std::to_string(b->get_lowestHP()) +
                ")";
    }
    return text + "], timeout=" + (finish->get_timeout() ? "true" : "false") + ")";
}

// The scenario of the reply's bytes and the settlement the fake must receive.
std::string ScenarioText(const Bytes& reply, dto::BattleFinishDTO* settlement)
{
    return "# The campaign battle over the game server: log in, ask for a level's\n"
           "# battle, get its description (the bytes below), and receive the\n"
           "# settlement of the battle run with the replay's seed. Written by\n"
           "# vask/zuv/battle/BattlePipelineTests.cpp (LUDRA_UPDATE_GOLDEN=1).\n"
           "secrets test-secrets.properties\n"
           "\n"
           "[game]\n"
           "expect 100001 #1 \"u1\" \"ok\" 7 \"t1\"\n"
           "reply 100001 100 LoginDTO(playerID=1001, serverTime=1420041600000)\n"
           "expect 102301 " +
           std::to_string(kLevel) +
           " EmbattleDTO(totem=5L, fighterIndexs=[11L])\n"
           "reply 102301 100 hex:" +
           vask::core::testing::ToHex(reply.data(), reply.size()) + "\nexpect 102308 " + FinishText(settlement) +
           "\nreply 102308 100\nend\n";
}

Bytes FromHex(const std::string& text)
{
    Bytes bytes;
    fakeservers::TextError error;
    EXPECT_TRUE(fakeservers::ReadHex(text, bytes, error)) << error.message;
    return bytes;
}

class BattlePipelineTest : public ::testing::Test
{
protected:
    // The scenario is written (when asked) before the fake reads it.
    static std::string Prepare()
    {
        zuv::testing::RegisterEnvelopes();
        const Bytes reply = fakeservers::MessageBytes(battletest::campaign::Battlefield());
        std::string golden = ReadText(std::string(LUDRA_TEST_FIXTURES) + "/battle/campaign-6v6.settle.hex");
        while (!golden.empty() && (golden.back() == '\n' || golden.back() == '\r'))
            golden.pop_back();
        System::Object* decoded = nullptr;
        const Bytes settled = FromHex(golden);
        vask::core::ProtoEx::Deserialize(vask::core::testing::ArrayOf(settled), 0, decoded);
        std::string text = ScenarioText(reply, Kelto::Cast<dto::BattleFinishDTO>(decoded));
        const std::string path = std::string(LUDRA_TEST_FIXTURES) + "/scenarios/" + kScenario;
        if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
            std::ofstream(path, std::ios::binary) << text;
        return text;
    }

    void SetUp() override
    {
        ASSERT_TRUE(session->Listening()) << session->game.Error();
        auto& host = session->ctx.host;
        host.Register(Kelto::New<ItemModelOwner>());
        ASSERT_TRUE(zuv::testing::LoadCampaignRows(host));
        // The module's reply-handler and service phases, as start-up runs them.
        auto* config = Kelto::New<zuv::battle::BattleConfig>();
        config->ConfigSOHandler();
        config->ConfigOther();
        service = zuv::Zuv::GetService<zuv::battle::LocalBattleService>();
        ASSERT_NE(service, nullptr);
        service->SetSeedSource(zuv::battle::LocalBattleService::SeedSource::FromLambda([] { return kSeed; }));
    }

    const std::string written = Prepare();
    std::unique_ptr<FakeGameSession> session = std::make_unique<FakeGameSession>(kScenario);
    zuv::battle::LocalBattleService* service = nullptr;
};
}  // namespace

TEST_F(BattlePipelineTest, AReplyOverTheGameServerSettlesWithTheSimulationsGoldenBytes)
{
    // The committed scenario is the one the description and the golden make.
    EXPECT_EQ(ReadText(std::string(LUDRA_TEST_FIXTURES) + "/scenarios/" + kScenario), written);
    ASSERT_TRUE(session->LogIn()) << session->Faults();
    auto* embattle = Kelto::New<dto::EmbattleDTO>();
    embattle->set_totem(5);
    embattle->set_fighterIndexs(Kelto::New<System::Collections::Generic::List<int64_t>>());
    embattle->get_fighterIndexs()->Add(11);
    bool answered = false;
    session->Service<zuv::server::BattleService>()->CampaignBattle(
        kLevel, embattle, zuv::basal::ZuvRequest::ResponseCallback::FromLambda([&](zuv::basal::ZuvResponse* response) {
            answered = response->get_Succeed();
        }));
    ASSERT_TRUE(session->RunUntil([&] { return answered; })) << session->Faults();
    // The battle ran inside the reply's handling, with the replay's seed,
    // and its settlement went out as the next request.
    EXPECT_EQ(service->get_Seed(), kSeed);
    EXPECT_FALSE(service->get_IsOpen());
    ASSERT_NE(service->get_LastSettlement(), nullptr);
    ASSERT_TRUE(session->RunUntil([&] { return session->game.Finished(); })) << session->Faults();
    EXPECT_EQ(session->Faults(), "");
}
