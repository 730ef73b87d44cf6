/*
 * Runs a server and its clients side by side in one process and checks how network views carry
 * state between them, by the transforms that result and by the messages that are logged. The
 * connected tests wait until the server counts its clients, create views under a shared
 * identifier, then change a transform and either pump or send by hand. The log is cleared between
 * steps, so that a count covers the latest step alone. The remaining tests connect nobody and pack
 * into a bit stream, which lets them check single bits, precisions and header sizes.
 */
#include "Runtime/Network/NetworkView.h"

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/StatePackers.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

using namespace nettest;

namespace
{
class NetworkViewTest : public NetworkTest
{
protected:
    NetworkView& View(NetworkManager& manager, const NetworkViewID& id, int synchronization = 1)
    {
        return ViewObject(manager, id, synchronization);
    }
    static Transform& TransformOf(NetworkView& view) { return *view.GetGameObject().QueryComponentTransform(); }
    static bool Near(const Vector3f& a, const Vector3f& b)
    {
        // The tolerance is applied per component and equals the precision PackTransform uses for
        // positions, so a difference too small to be sent does not fail a comparison.
        return std::fabs(a.x - b.x) <= 0.00001f && std::fabs(a.y - b.y) <= 0.00001f && std::fabs(a.z - b.z) <= 0.00001f;
    }
};

// A stateless 127 or 128 message of the view's transform.
BitStream StateMessage(NetworkView& view, uint8_t id)
{
    BitStream stream;
    // The result of Pack is dropped here, so a view with nothing to pack gives an empty stream,
    // and callers have to notice that when they read.
    view.Pack(stream, nullptr, nullptr, 0, id);
    return stream;
}
}  // namespace

TEST_F(NetworkViewTest, StateFollowsTheOwnerAndNeverReturnsToIt)
{
    NetworkManager& server = Server();
    NetworkManager& first = ConnectedClient(server);
    NetworkManager& second = ConnectedClient(server);
    // Waiting for both connections first matters: the checks below expect one change on the server
    // to reach two clients.
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));

    // A view of the server's own batch: its transform reaches both clients.
    const NetworkViewID serverID = NetworkViewID::Allocated(0);
    // The three views belong to different managers and share nothing but the identifier, which is
    // how an arriving update finds its counterpart.
    NetworkView& onServer = View(server, serverID);
    NetworkView& onFirst = View(first, serverID);
    NetworkView& onSecond = View(second, serverID);
    TransformOf(onServer).SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    ASSERT_TRUE(PumpUntil([&] {
        return Near(TransformOf(onFirst).GetLocalPosition(), Vector3f(1, 2, 3)) &&
               Near(TransformOf(onSecond).GetLocalPosition(), Vector3f(1, 2, 3));
    }));

    // A view the first client allocated: it sends to the server alone, and
    // the server passes it on to the second client only.
    NetworkViewID clientID;
    ASSERT_TRUE(first.AllocateViewID(clientID));
    NetworkView& mine = View(first, clientID);
    NetworkView& atServer = View(server, clientID);
    NetworkView& atSecond = View(second, clientID);
    EXPECT_EQ(mine.GetOwnerAddress(), first.GetPlayerAddress());
    // Ownership looks different from each end. The server knows the owner by the address of its
    // connection, while the second client has no connection to the first and so holds an
    // unassigned address.
    EXPECT_EQ(atServer.GetOwnerAddress(), server.GetSystemAddressFromIndex(1));
    EXPECT_TRUE(atSecond.GetOwnerAddress().IsUnassigned());
    server.SetDebugLevel(2);
    TransformOf(mine).SetLocalTRS(Vector3f(7, 8, 9), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    ASSERT_TRUE(PumpUntil([&] { return Near(TransformOf(atSecond).GetLocalPosition(), Vector3f(7, 8, 9)); }));
    EXPECT_TRUE(Near(TransformOf(atServer).GetLocalPosition(), Vector3f(7, 8, 9)));
    // Checked after the pump has delivered the state to the second client, so the server's
    // relaying has already taken place when the log is searched.
    EXPECT_FALSE(testlog::Contains("State update for an object this players owns"));

    // The second client forging an update of the first client's view is refused.
    testlog::Clear();
    // The view's own sending would not send for a foreign owner, so the message is packed by hand
    // and handed to the peer directly. The position (-1, -1, -1) differs from (7, 8, 9), so an
    // accepted forgery would show.
    TransformOf(atSecond).SetLocalTRS(Vector3f(-1, -1, -1), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    BitStream forged;
    ASSERT_TRUE(atSecond.Pack(forged, nullptr, nullptr, 0, NetworkManager::kStateUpdate));
    ASSERT_TRUE(second.GetPeer().Send(forged, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                                      second.GetServerAddress(), false));
    // The refusal is awaited before the position is compared. Without that wait the comparison
    // would pass simply because the message had not arrived yet.
    ASSERT_TRUE(PumpUntil([&] { return testlog::Contains("who does not own it"); }));
    EXPECT_TRUE(Near(TransformOf(atServer).GetLocalPosition(), Vector3f(7, 8, 9)));
}

TEST_F(NetworkViewTest, AnUnchangedStateSendsNothingButANewPlayerStillGetsItsInitialState)
{
    NetworkManager& server = Server();
    server.SetDebugLevel(2);
    ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 1; }));
    NetworkView& view = View(server, NetworkViewID::Allocated(0));
    view.SendToAllButOwner();
    EXPECT_EQ(testlog::Count("Sending generic initial state update"), 1);
    testlog::Clear();
    view.SendToAllButOwner();
    // The shorter text matches both the initial and the ordinary state message, so a count of zero
    // rules out either kind.
    EXPECT_EQ(testlog::Count("Sending generic"), 0);

    ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));
    testlog::Clear();
    view.SendToAllButOwner();
    // Two players are connected, yet one message is expected: the newcomer lacks its initial
    // state, and the first player already has the unchanged one.
    EXPECT_EQ(testlog::Count("Sending generic initial state update"), 1);
    EXPECT_EQ(testlog::Count("Sending generic state update"), 0);

    // A player out of scope receives nothing.
    testlog::Clear();
    // Scope and initial state are kept per initIndex, which is a value of the player's entry and
    // not its position in the list.
    const int initIndex = server.GetPlayerAddresses()[1].initIndex;
    view.SetScope(initIndex, false);
    // The move is needed for the count below to mean anything. With an unchanged transform the
    // first player would get nothing either, and the count would be 0 instead of 1.
    TransformOf(view).SetLocalTRS(Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    view.SendToAllButOwner();
    EXPECT_EQ(testlog::Count("Sending generic state update"), 1);  // the first player only
    EXPECT_FALSE(view.CheckScope(initIndex));
}

namespace
{
// What a send's notes reach may drop a player while the send walks the
// players: every player there when it began is still served.
NetworkManager* gDropOnNote = nullptr;
SystemAddress gDropped;
void DropAPlayerOnTheFirstInitialStateNote(const char* condition, const char*, int32_t, int32_t)
{
    NetworkManager* manager = gDropOnNote;
    if (manager == nullptr || std::string(condition).find("Initial state being sent to index") == std::string::npos)
        return;
    // Cleared before the packet is processed, because processing may log in turn and call this
    // observer again. It also makes the drop happen once, and tells the test that it did.
    gDropOnNote = nullptr;
    Packet packet;
    packet.systemAddress = gDropped;
    manager->SetCurrentPacket(&packet);
    manager->ProcessPacket(TransportMessage::kDisconnectionNotification);
    // The packet lives on this function's stack, so the manager must let go of the pointer before
    // returning.
    manager->SetCurrentPacket(nullptr);
}
}  // namespace

TEST_F(NetworkViewTest, ASendServesEveryPlayerItStartedWithThoughOneLeavesOnTheWay)
{
    NetworkManager& server = Server();
    for (int i = 0; i < 3; ++i)
        ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 3; }));
    // A copy, taken while all three are connected. The server's own list shrinks during the send,
    // but the final loop still has to ask about the player who left.
    const std::vector<PlayerTable> players = server.GetPlayerAddresses();
    // Not synchronised: only the direct send below sends its state. The last
    // player has had its initial state, so giving the first one its own is
    // noted, and the note drops the first.
    NetworkView& view = View(server, NetworkViewID::Allocated(0), 0);
    ASSERT_LT(players.front().initIndex, players.back().initIndex);
    view.SetInitState(players.back().initIndex, true);
    server.SetDebugLevel(1);
    gDropped = players[0].address;
    gDropOnNote = &server;
    // An observer hears each entry as it is logged, on the logging thread.
    SetLogEntryObserver(&DropAPlayerOnTheFirstInitialStateNote);
    view.SendToAllButOwner();
    SetLogEntryObserver(nullptr);
    // A null pointer proves that the note was heard and the drop ran. If it had not, the checks
    // below would say nothing about a player leaving midway.
    ASSERT_EQ(gDropOnNote, nullptr);
    EXPECT_EQ(server.GetPlayers().size(), 2u);
    // The loop includes the dropped player, whose initial state must be marked as sent like that
    // of the two who stayed.
    for (const PlayerTable& player : players)
        EXPECT_TRUE(view.GetInitState(player.initIndex)) << player.playerIndex;
}

TEST_F(NetworkViewTest, AnUpdateBeforeTheInitialStateIsDroppedUnderReliableDeltaOnly)
{
    NetworkManager& manager = NewManager();
    for (int synchronization : {1, 2})
    {
        testlog::Clear();
        NetworkView& sender = View(manager, NetworkViewID::Allocated(5), synchronization);
        NetworkView& receiver = View(manager, NetworkViewID::Allocated(6), synchronization);
        TransformOf(sender).SetLocalTRS(Vector3f(3, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
        BitStream update = StateMessage(sender, NetworkManager::kStateUpdate);
        NetworkViewID skipped;
        // Unpack expects the stream to stand at the state itself. The 80 bits skipped here are the
        // marker, clock and message identifier, and reading the view identifier consumes the rest
        // of the header.
        update.IgnoreBits(8 + 64 + 8);
        skipped.Read(update);
        NetworkMessageInfo info;
        receiver.Unpack(update, info, NetworkManager::kStateUpdate);
        const bool applied = Near(TransformOf(receiver).GetLocalPosition(), Vector3f(3, 0, 0));
        // Mode 1 needs an initial state to build on and ignores the update, leaving the receiver
        // where it was. Mode 2 takes the update as it comes and moves to x = 3.
        EXPECT_EQ(applied, synchronization == 2);
        EXPECT_EQ(testlog::Contains("but no initial state has ever been sent. Ignoring message."),
                  synchronization == 1);
    }
}

TEST_F(NetworkViewTest, TransformPrecisionsAndTheAbsentAnimationProvider)
{
    NetworkManager& manager = NewManager();
    NetworkView& view = View(manager, NetworkViewID::Allocated(1));
    Transform& transform = TransformOf(view);
    transform.SetLocalTRS(Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    BitStream stream;
    dynamic_array<uint8_t> first;
    {
        // With no earlier state to compare against, this pass fills the buffer that serves as the
        // baseline for the cases below.
        BitstreamPacker packer(stream, &first, nullptr, 0, false);
        PackTransform(transform, packer);
    }
    struct Case
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        bool sent;
    };
    // Values lie just under and just over each precision. A position change of 0.000009 is below
    // 0.00001 and is held back, while 0.00002 is sent; for rotation the pair is 0.00009 and 0.0002
    // around 0.0001.
    const Case cases[] = {
        {Vector3f(1.000009f, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), false},
        {Vector3f(1.00002f, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), true},
        {Vector3f(1, 1, 1), Quaternionf(0.00009f, 0, 0, 1), Vector3f(1, 1, 1), false},
        {Vector3f(1, 1, 1), Quaternionf(0.0002f, 0, 0, 1), Vector3f(1, 1, 1), true},
        {Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1.00002f), true},
    };
    for (const Case& c : cases)
    {
        transform.SetLocalTRS(c.position, c.rotation, c.scale);
        dynamic_array<uint8_t> next;
        stream.Reset();
        // The old state is the first pack in each round and not the previous case, so the cases do
        // not depend on their order.
        BitstreamPacker packer(stream, &next, first.data(), first.size(), false);
        EXPECT_EQ(PackTransform(transform, packer), c.sent) << c.position.x << " " << c.rotation.x;
    }
    SetIAnimationStateNetworkProvider(nullptr);
    stream.Reset();
    BitstreamPacker packer(stream, false);
    // Without a provider the animation is never looked at.
    EXPECT_FALSE(SerializeAnimation(*reinterpret_cast<Animation*>(&view), packer));
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
}

// Sends resolve the observed component once and keep it: a component put in
// its place, or one destroyed, must still be seen at the next send.
TEST_F(NetworkViewTest, AReplacedOrDestroyedObservedComponentIsSeenAtTheNextSend)
{
    NetworkManager& manager = NewManager();
    NetworkView& view = View(manager, NetworkViewID::Allocated(1));
    TransformOf(view).SetLocalTRS(Vector3f(2, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    // A stateless message: the header (timestamp marker, clock, identifier,
    // view), then the position's x as the first float.
    const auto firstX = [&] {
        BitStream stream = StateMessage(view, NetworkManager::kStateUpdate);
        // Both this start value and the failure result are -1, which cannot be mistaken for the 2
        // and 5 the test expects.
        float x = -1;
        if (!stream.IgnoreBits(8 + 64 + 8 + 16) || !stream.ReadFloat(x))
            return -1.0f;
        return x;
    };
    EXPECT_EQ(firstX(), 2.0f);

    GameObject* other = Make<GameObject>();
    Transform* otherTransform = Make<Transform>();
    GameObject::AddComponentInternal(*other, *otherTransform);
    otherTransform->Reset();
    other->Activate();
    otherTransform->SetLocalTRS(Vector3f(5, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    // The new component sits on another game object than the view, so a result of 5 can come from
    // the replacement and not from the view's own transform.
    view.SetObserved(otherTransform);
    EXPECT_EQ(firstX(), 5.0f);

    DestroyObjectHighLevel(other);
    BitStream stream;
    // A failed pack must not leave a header behind either, hence the check for zero bits as well
    // as for the result.
    EXPECT_FALSE(view.Pack(stream, nullptr, nullptr, 0, NetworkManager::kStateUpdate));
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
}
