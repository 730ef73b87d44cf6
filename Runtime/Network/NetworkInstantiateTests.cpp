/*
 * Exercises network instantiation and destruction between managers running in one process. The
 * fixture builds and registers a prefab of three views, writes instantiation payloads by hand and
 * feeds them straight into a server's call handler, so results can be checked at once. The last
 * test instead goes through real connections and pumps them until the clients have caught up.
 * Outcomes are read from the managers' view lookup, the server's buffered calls and a log that the
 * managers in a test share.
 */
#include <vector>

#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

using namespace nettest;

namespace
{
// The same GUID is registered with each manager that calls Prefab, which is how a payload finds
// the local prefab on any of them.
const LudraGUID kPrefabGUID(1, 2, 3, 4);

class NetworkInstantiateTest : public NetworkTest
{
protected:
    // A prefab of three views: two on the root, one on its child. Its views
    // stay out of the manager's lists, as an asset's do.
    GameObject& Prefab(NetworkManager& manager)
    {
        // Sets the context slot and leaves it set, so after several calls the last manager stays
        // current; a test that then acts on another has to switch back itself.
        SetManagerPtrInContext(ManagerContext::kNetworkManager, &manager);
        GameObject* root = Make<GameObject>();
        root->SetName("Ship");
        Transform* rootTransform = Make<Transform>();
        // The Transform is added first and therefore has component index 0; the two views added
        // below take 1 and 2.
        GameObject::AddComponentInternal(*root, *rootTransform);
        GameObject* child = Make<GameObject>();
        Transform* childTransform = Make<Transform>();
        GameObject::AddComponentInternal(*child, *childTransform);
        childTransform->SetParent(rootTransform);
        // Listing the root twice gives it two views. Identifiers are handed out root first, so the
        // child's view is the third to be served.
        for (GameObject* go : {root, root, child})
        {
            NetworkView* view = Make<NetworkView>();
            GameObject::AddComponentInternal(*go, *view);
            view->Reset();
        }
        root->Activate();
        // Done after activation, so that a lookup by identifier in a test can find only copies and
        // not the prefab's own views.
        for (GameObject* go : {root, child})
            for (int i = 0; i < go->GetComponentCount(); ++i)
                if (go->GetComponentAtIndex(i).IsDerivedFrom(ClassID_NetworkView))
                    static_cast<NetworkView&>(go->GetComponentAtIndex(i)).RemoveFromManager();
        manager.SetAssetToPrefab(kPrefabGUID, root);
        m_Objects.push_back(root);
        return *root;
    }
    // The instantiation payload with the given identifiers.
    static BitStream Payload(uint32_t group, uint8_t component, const std::vector<NetworkViewID>& ids,
                             uint32_t announced = ~0u)
    {
        // Mirrors the field order ReadHeader expects: group, four GUID words, component index,
        // position (5, 6, 7), identity rotation, count, identifiers. That makes 4 + 16 + 1 + 28 +
        // 4 = 53 bytes before the first identifier.
        BitStream payload;
        payload.Write32(group);
        for (uint32_t word : kPrefabGUID.data)
            payload.Write32(word);
        payload.Write8(component);
        for (float value : {5.0f, 6.0f, 7.0f, 0.0f, 0.0f, 0.0f, 1.0f})
            payload.WriteFloat(value);
        // The default of ~0u means the true number of identifiers; another value lets a test
        // announce more than it writes.
        payload.Write32(announced != ~0u ? announced : uint32_t(ids.size()));
        for (const NetworkViewID& id : ids)
            id.Write(payload);
        return payload;
    }
    static void Deliver(NetworkManager& manager, const char* name, const BitStream& payload,
                        const SystemAddress& sender)
    {
        // Wraps the payload as a timestamped call and hands it to the peer's handler directly,
        // with the chosen sender. Nothing travels over a connection, so the effects are there when
        // this returns.
        BitStream call;
        const uint64_t now = manager.GetTimestamp();
        TransportPeer::WriteRPC(call, name, payload, &now);
        std::string error;
        EXPECT_TRUE(manager.GetPeer().HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed(), sender, error))
            << error;
    }
    static int ViewsWithID(GameObject& root, const NetworkViewID& id)
    {
        int count = 0;
        // Walks the copy's own hierarchy instead of asking the manager, so it can also count views
        // that still hold the empty identifier.
        std::vector<Transform*> pending = {root.QueryComponentTransform()};
        while (!pending.empty())
        {
            Transform* transform = pending.back();
            pending.pop_back();
            GameObject& go = transform->GetGameObject();
            for (int i = 0; i < go.GetComponentCount(); ++i)
                if (go.GetComponentAtIndex(i).IsDerivedFrom(ClassID_NetworkView))
                    count += static_cast<NetworkView&>(go.GetComponentAtIndex(i)).GetViewID() == id ? 1 : 0;
            for (int i = 0; i < transform->GetChildrenCount(); ++i)
                pending.push_back(&transform->GetChild(i));
        }
        return count;
    }
};
}  // namespace

TEST_F(NetworkInstantiateTest, TwoIdentifiersForThreeViewsAssignTheFirstTwoAndStillMakeTheObject)
{
    NetworkManager& server = Server();
    NetworkManager& client = ConnectedClient(server);
    (void)client;
    Prefab(server);
    const SystemAddress player = server.GetSystemAddressFromIndex(1);
    const NetworkViewID first = NetworkViewID::Allocated(100), second = NetworkViewID::Allocated(101);
    Deliver(server, "__RPCNetworkInstantiate", Payload(0, 255, {first, second}), player);
    EXPECT_TRUE(testlog::Contains("received non-matching number of view id's as contained in prefab"));
    // Looked up by the second identifier, which proves that assignment went on past the first
    // view.
    NetworkView* made = server.ViewIDToNetworkView(second);
    ASSERT_NE(made, nullptr);
    GameObject& clone = made->GetGameObject();
    m_Objects.push_back(&clone);
    EXPECT_TRUE(clone.IsActive());
    EXPECT_EQ(clone.GetName(), std::string("Ship(Clone)"));
    EXPECT_EQ(clone.QueryComponentTransform()->GetPosition(), Vector3f(5, 6, 7));
    // Two identifiers run out after the root's two views, so the child's view keeps the empty one:
    // one match for each of the three lookups.
    EXPECT_EQ(ViewsWithID(clone, first), 1);
    EXPECT_EQ(ViewsWithID(clone, second), 1);
    EXPECT_EQ(ViewsWithID(clone, NetworkViewID()), 1);
    // Relayed as a buffered call to everyone.
    ASSERT_EQ(server.GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(server.GetBufferedRPCs()[0].name, "__RPCNetworkInstantiate");
}

TEST_F(NetworkInstantiateTest, AComponentIndexClonesThatComponentsGameObjectAndBadInputIsRefused)
{
    NetworkManager& server = Server();
    ConnectedClient(server);
    Prefab(server);
    const SystemAddress player = server.GetSystemAddressFromIndex(1);
    // Index 0 is the root's Transform. Cloning it yields a component, from which the whole object
    // is reached; one identifier for three views logs a mismatch but still makes the copy.
    Deliver(server, "__RPCNetworkInstantiate", Payload(0, 0, {NetworkViewID::Allocated(100)}), player);
    NetworkView* made = server.ViewIDToNetworkView(NetworkViewID::Allocated(100));
    ASSERT_NE(made, nullptr);
    m_Objects.push_back(&made->GetGameObject());
    EXPECT_EQ(made->GetGameObject().QueryComponentTransform()->GetPosition(), Vector3f(5, 6, 7));

    struct Case
    {
        BitStream payload;
        const char* error;
    };
    // The root has three components, so index 9 is past the end. In the second case one identifier
    // is too short to hold three of at least 16 bits each.
    const Case cases[] = {
        {Payload(0, 9, {}), "component index is out of bounds"},
        // Three identifiers announced, one present: refused before anything.
        {Payload(0, 255, {NetworkViewID::Allocated(120)}, 3), "Malformed Network.Instantiate"},
    };
    for (const Case& c : cases)
    {
        testlog::Clear();
        // Taken per case, because the failed copy adds a buffered call and the malformed one does
        // not.
        const size_t buffered = server.GetBufferedRPCs().size();
        Deliver(server, "__RPCNetworkInstantiate", c.payload, player);
        EXPECT_TRUE(testlog::Contains(c.error)) << c.error;
        // A refused header is not buffered; a failed copy still is.
        EXPECT_EQ(server.GetBufferedRPCs().size(), buffered + (std::string(c.error).find("Malformed") == 0 ? 0 : 1));
    }
}

TEST_F(NetworkInstantiateTest, AGroupThePlayerMayNotSendIsNeitherAppliedNorRelayedNorBuffered)
{
    NetworkManager& server = Server();
    ConnectedClient(server);
    Prefab(server);
    const SystemAddress player = server.GetSystemAddressFromIndex(1);
    // Clears bit 4 and leaves the other 31 groups allowed, so the refusal can come only from the
    // group in the payload.
    server.GetPlayerEntry(player)->mayReceiveGroups = ~(1u << 4);
    Deliver(server, "__RPCNetworkInstantiate", Payload(4, 255, {NetworkViewID::Allocated(100)}), player);
    EXPECT_EQ(server.ViewIDToNetworkView(NetworkViewID::Allocated(100)), nullptr);
    EXPECT_TRUE(server.GetBufferedRPCs().empty());
}

TEST_F(NetworkInstantiateTest, InstantiationReachesEveryPeerAndTheOwnerDestroysItEverywhere)
{
    NetworkManager& server = Server();
    NetworkManager& first = ConnectedClient(server);
    NetworkManager& second = ConnectedClient(server);
    GameObject& prefab = Prefab(server);
    Prefab(first);
    Prefab(second);
    // Prefab left the second client's manager in the context slot, so the server is put back
    // before it instantiates.
    SetManagerPtrInContext(ManagerContext::kNetworkManager, &server);
    GameObject* made = server.NetworkInstantiate(prefab, Vector3f(1, 1, 1), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_NE(made, nullptr);
    m_Objects.push_back(made);
    // The server's first number, 0, would be the all-zero "none": its first
    // copy's view is 1.
    const NetworkViewID id = NetworkViewID::Allocated(1);
    EXPECT_EQ(server.ViewIDToNetworkView(id), made->QueryComponent<NetworkView>());
    ASSERT_TRUE(PumpUntil([&] {
        return first.ViewIDToNetworkView(id) != nullptr && second.ViewIDToNetworkView(id) != nullptr;
    }));
    for (NetworkManager* client : {&first, &second})
        m_Objects.push_back(client->ViewIDToNetworkView(id)->GetGameObjectPtr());

    // The second client may not destroy the server's object.
    testlog::Clear();
    // The call is sent through the peer directly, because NetworkDestroy would also destroy the
    // second client's own copy.
    BitStream payload;
    id.Write(payload);
    ASSERT_TRUE(second.GetPeer().RPC("__RPCNetworkDestroy", payload, PacketPriority::kHigh,
                                     PacketReliability::kReliableOrdered, 0, second.GetServerAddress(), false,
                                     nullptr));
    ASSERT_TRUE(PumpUntil([&] { return testlog::Contains("who does not own it, was refused"); }));
    EXPECT_NE(server.ViewIDToNetworkView(id), nullptr);

    // The owner destroys it: its behaviours stop at once on every peer.
    SetManagerPtrInContext(ManagerContext::kNetworkManager, &server);
    server.NetworkDestroy(id);
    ASSERT_TRUE(PumpUntil([&] {
        return !first.ViewIDToNetworkView(id) && !second.ViewIDToNetworkView(id);
    }));
    EXPECT_EQ(server.ViewIDToNetworkView(id), nullptr);

    // A destroy of a view already gone, from its owner: logged, forwarded
    // with group 0.
    testlog::Clear();
    server.NetworkDestroy(id);
    EXPECT_TRUE(testlog::Contains("Couldn't perform remote Network.Destroy because the network view"));
    // One message from each of the three peers: the server logs at once, and each client logs when
    // the forwarded call arrives.
    ASSERT_TRUE(PumpUntil([&] { return testlog::Count("Couldn't perform remote Network.Destroy") == 3; }));
}
