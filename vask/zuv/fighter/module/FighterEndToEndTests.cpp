// Feeding a fighter over the connection: three taps on an experience good go
// to the fake game server on 127.0.0.1 as one level request, and the reply it
// serves passes through the client's frame decoder and the module's reply
// handler into the roster.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/ServerTestSupport.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/zuv/fighter/module/FighterSOHandler.h"

using namespace vask::zuv::fighter;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::FrameTestServer;
using vask::zuv::testing::ServerContext;

namespace
{
// A request reduced to plain values on the reading thread, so the test can compare it without
// touching the request's own objects. Fields keep their zero or empty defaults when the matching
// parameter is missing or of another type.
struct SeenRequest
{
    int32_t id = 0;
    int32_t handler = 0;
    int64_t fighter = 0;
    // Pairs of goods item ID and number, in the order sent.
    std::vector<std::pair<int32_t, int32_t>> goods;
};

// The game server's side: a thread records every request of one connection.
class Peer
{
public:
    // The client's side is closed by then, which ends the reading thread.
    ~Peer()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    int32_t Port() const { return m_Server.Port(); }
    // Accepting happens on the new thread, so Start returns at once and the test can go on to
    // connect the client.
    void Start()
    {
        m_Thread = std::thread([this] {
            // Held for the thread's whole run, because the requests it reads are Kelto objects.
            Kelto::ThreadScope attach;
            m_Server.Accept();
            // A null request ends the loop and with it the thread, which is what lets the
            // destructor's join return.
            while (vask::zuv::basal::ZuvRequest* r = m_Server.ReadRequest())
            {
                SeenRequest seen;
                seen.id = r->get_ID();
                seen.handler = r->get_HandlerID();
                auto* params = r->get_ParamList();
                // The value is unboxed only after the count, null and exact class checks, so an
                // unexpected first parameter leaves fighter at 0 and shows up as a failed
                // expectation.
                if (params->get_Count() > 0 && params->get_Item(0) != nullptr &&
                    params->get_Item(0)->GetKeltoClass() == Kelto::ClassOf<int64_t>())
                    seen.fighter = *Kelto::Unbox<int64_t>(params->get_Item(0));
                if (params->get_Count() > 1)
                    if (auto* list = Kelto::ObjectCast<dto::CostGoodsListDTO>(params->get_Item(1)))
                        for (int32_t i = 0; list->get_goodsList() != nullptr && i < list->get_goodsList()->get_Count(); ++i)
                            seen.goods.emplace_back(list->get_goodsList()->get_Item(i)->get_goodsItemID(),
                                                    list->get_goodsList()->get_Item(i)->get_number());
                // The lock covers just the append; the blocking read above runs without it, so
                // Seen never waits for network traffic.
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Seen.push_back(seen);
            }
        });
    }
    // Returns a copy, which stays valid while the thread goes on appending.
    std::vector<SeenRequest> Seen()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Seen;
    }
    // Called from the test's thread while the reading thread may be waiting in ReadRequest on the
    // same server object.
    void Answer(const std::vector<uint8_t>& bytes) { m_Server.Write(bytes); }

private:
    FrameTestServer m_Server;
    std::thread m_Thread;
    // Guards m_Seen, the list both threads use.
    std::mutex m_Lock;
    std::vector<SeenRequest> m_Seen;
};
}  // namespace

TEST(FighterEndToEnd, ThreeTapsSendOneLevelRequestAndTheServedReplyUpdatesTheRosterOnce)
{
    // Declared before the client context so that it is destroyed after it: the client closes
    // first, the reading thread ends, and the join in the destructor can finish.
    Peer peer;
    ServerContext c(peer.Port());
    vask::zuv::Zuv::context = c.context.Get();
    {
        // The inner block ends the fighter world before the global context is cleared below.
        FighterWorld world;
        world.host.runner.honourSeconds = true;
        c.server->AddSOHandler(Kelto::New<FighterSOHandler>());
        peer.Start();
        ASSERT_TRUE(c.client->Connect());
        c.server->ValidateCredential(vask::zuv::basal::Credential::Create());

        FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 10));
        world.roster->set_SelectedFighter(ada);
        world.Hold(kPill30, 10);
        // Counts only roster changes sent by the reply handler, so changes raised by other senders
        // do not disturb the final count.
        int changed = 0;
        FighterEventsEX::GetFighterEvents(nullptr)->onFighterOwnerChanged->Add(
            FighterEvents::E<vask::core::EventArgs*>::Handler::FromLambda([&](auto* info) {
                if (dynamic_cast<FighterSOHandler*>(static_cast<System::Object*>(info->Sender)) != nullptr)
                    ++changed;
            }));
        // Each tap is followed by an advance of 0.2 and the last by a further 0.4. The
        // expectations below require the taps to be gathered across the short gaps and sent once
        // after the longer pause.
        for (int tap = 0; tap < 3; ++tap)
        {
            FighterUpgradeManager::GetInstance()->UseExpGoods(world.Stack(kPill30));
            world.host.runner.Advance(0.2f, 0.05f);
        }
        world.host.runner.Advance(0.4f, 0.05f);
        // The request is recorded on the other thread, so the test keeps the client running until
        // it appears.
        ASSERT_TRUE(c.RunUntil([&] { return !peer.Seen().empty(); }));
        std::vector<SeenRequest> seen = peer.Seen();
        // An ASSERT, because the lines below index the first element.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].handler, vask::zuv::server::FighterService::OPERATION_ID_Upgrade);
        EXPECT_EQ(seen[0].fighter, kAda);
        // Three taps of one good each arrive as a single entry with number 3.
        EXPECT_EQ(seen[0].goods, (std::vector<std::pair<int32_t, int32_t>>{{kPill30, 3}}));

        auto* reply = Kelto::New<dto::FighterReceiveExpDTO>();
        reply->set_id(kAda);
        dto::FighterDTO* served = FighterWorld::Message(kAda, FighterType::GENERAL, 10, 120);
        served->set_exp(90);
        reply->set_fighter(served);
        // The reply repeats the ID and handler taken from the recorded request, so it answers that
        // very request.
        peer.Answer(vask::zuv::testing::Frame(
            vask::zuv::testing::Response(seen[0].id, seen[0].handler, 100, reply)));
        ASSERT_TRUE(c.RunUntil([&] { return changed > 0; }));
        // Extra frames after the first change give a second, unwanted notification time to show up
        // before the count is checked.
        c.runner.Frames(3);
        EXPECT_EQ(changed, 1);
        // Checked through the pointer obtained before the request, so the reply must update the
        // existing fighter and not put a new one in its place.
        EXPECT_EQ(ada->get_Power(), 120);
        EXPECT_EQ(ada->get_Exp(), 90);
        // The roster's total equals this fighter's power, as it is the only one the test adds.
        EXPECT_EQ(world.roster->get_Powers(), 120);
        EXPECT_EQ(ada->get_RequestNum(), 0);
        EXPECT_EQ(ada->get_ResponseNum(), 0);
        // The stack began at 10 and the three taps took it to 7, so one more accepted tap gives 6;
        // a tap still locked out would leave 7.
        FighterUpgradeManager::GetInstance()->UseExpGoods(world.Stack(kPill30));
        EXPECT_EQ(world.Stack(kPill30)->Number, 6) << "the request's end unlocked the taps";
    }
    vask::zuv::Zuv::context = nullptr;
}
