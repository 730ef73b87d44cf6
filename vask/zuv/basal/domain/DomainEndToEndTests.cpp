// The resources from a login's game data as the game server sends it: the
// answer framed by the fake server, cut and decoded by the client's frame
// decoder, applied to the resource owner, and counting on the test clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/GameDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

using namespace vask::zuv::basal::domain;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::testing::TestClock;

namespace
{
// One row of the fake server's resource list, in the order the test's brace lists fill it.
struct Record
{
    // period is the time one point takes to recover, in milliseconds: 300000 is five minutes.
    int32_t type, number, max, period;
    // Milliseconds until the next point arrives, counted from the moment the answer is applied.
    int64_t left;
};

// The game data's answer (operation 100102) with these resources, through a
// frame and the decoder.
dto::GameDTO* ReceivedGame(std::initializer_list<Record> records)
{
    auto* game = Kelto::New<dto::GameDTO>();
    game->set_resourcesList(Kelto::New<dto::ResourcesListDTO>());
    game->get_resourcesList()->set_resourcesList(Kelto::New<System::Collections::Generic::List<dto::ResourcesDTO*>>());
    for (const Record& r : records)
    {
        auto* record = Kelto::New<dto::ResourcesDTO>();
        record->set_resType(r.type);
        record->set_number(r.number);
        record->set_maxNumber(r.max);
        record->set_recoverPoint(r.period);
        record->set_nextRcoverTime(r.left);
        record->set_buyMaxTime(3);
        game->get_resourcesList()->get_resourcesList()->Add(record);
    }
    // The body travels as real frame bytes, so the test covers framing and decoding as well as the
    // resource rules.
    const std::vector<uint8_t> frame = vask::zuv::testing::Frame(vask::zuv::testing::Response(3, 100102, 100, game));
    Kelto::Ref chunk = Kelto::New<vask::zuv::basal::netx::ReceivedBytes>();
    chunk->array = vask::core::testing::ArrayOf(frame);
    chunk->offset = 0;
    chunk->count = static_cast<int32_t>(frame.size());
    // The decoder takes message by reference: it goes in as the received chunk and comes back as
    // the list of decoded responses, which is why it is cast to a List below.
    System::Object* message = chunk.Get();
    bool failed = false;
    Kelto::Ref decoder = Kelto::New<vask::zuv::basal::ZuvDecoder>();
    // These checks are EXPECT because gtest's ASSERT macros need a function returning void; a
    // failure here is recorded and the helper runs on.
    EXPECT_TRUE(decoder->OnMessage(nullptr, vask::zuv::basal::netx::NetStreamType::IN, message, failed));
    EXPECT_FALSE(failed);
    auto* responses = static_cast<System::Collections::Generic::List<System::Object*>*>(message);
    EXPECT_EQ(responses->get_Count(), 1);
    auto* response = Kelto::ObjectCast<vask::zuv::basal::ZuvResponse>(responses->get_Item(0));
    return Kelto::Cast<dto::GameDTO>(response->get_Body());
}
}  // namespace

TEST(DomainEndToEndTest, TheGameDatasResourceListFromTheServersFramesStartsRecoveryOnTheTestClock)
{
    vask::zuv::testing::RegisterEnvelopes();
    DomainTestHost host;
    host.Register(Kelto::New<ItemModelOwner>());
    ResourceOwner* owner = host.Register(Kelto::New<ResourceOwner>());
    TestClock::Now() = 100.0f;
    vask::zuv::ZuvClock::set_ServerStartTime(1420041600000);

    // The first row is energy, 10 of 12 with 1000 ms to go; the second is diamonds, with no
    // maximum and no period, so nothing counts; the third has a type the owner reports in the log.
    dto::GameDTO* game = ReceivedGame({{1010000003, 10, 12, 300000, 1000}, {1010000001, 250, 0, 0, 0}, {1010000099, 1, 2, 1000, 0}});
    // ASSERT stops the test here, before a null game is dereferenced.
    ASSERT_NE(game, nullptr);
    owner->UpdateResources(game->get_resourcesList());
    Resource* energy = owner->GetResourceByType(ResourcesType::ENERGY);
    EXPECT_EQ(owner->GetResourceNum(ResourcesType::DIAMOND), 250);
    EXPECT_EQ(energy->get_BuyMaxTime(), 3);
    EXPECT_TRUE(energy->IsCounting());
    EXPECT_FALSE(owner->GetResourceByType(ResourcesType::DIAMOND)->IsCounting());
    EXPECT_TRUE(testlog::Contains("1010000099"));

    // The clock has not moved, so running frames alone must not add a point.
    host.runner.Frames(2);
    EXPECT_EQ(energy->get_Number(), 10);
    // The 1000 ms gained use up exactly the first wait, so energy goes from 10 to 11 and one full
    // period of 300000 ms remains until 12.
    TestClock::Now() += 1.5f;  // the server clock moves in whole seconds: +1000 ms
    host.runner.Frame();
    EXPECT_EQ(energy->get_Number(), 11);
    EXPECT_EQ(energy->GetTotalRecoverTime(), 300000);
    // 300 seconds are one whole period: energy reaches its maximum of 12 and no recovery time is
    // left.
    TestClock::Now() += 300.0f;
    host.runner.Frame();
    EXPECT_EQ(energy->get_Number(), 12);
    EXPECT_EQ(energy->GetTotalRecoverTime(), 0);
}
