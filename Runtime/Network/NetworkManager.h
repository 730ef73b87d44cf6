// The legacy multiplayer layer's manager: one transport peer, the role of
// this process (none, server, client), the table of connected players, the
// dispatch of the transport's messages once a frame, the initialisation of
// new clients with their view-identifier batches, and the network messages
// that scripts receive.
//
// Every peer byte is read through the bit stream's bounds: a message shorter
// than its layout is dropped with its error, and a batch count larger than
// the numbers that follow refuses the initialisation.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Platform/Native/NetTransport/NatPunchthrough.h"
#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"
#include "Runtime/BaseClasses/BaseClassesFwd.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/GUID.h"

struct MessageIdentifier;
class ConnectionTester;
class Ping;
class NetworkView;
class Transform;
struct NetworkMessageInfo;
struct Quaternionf;
struct Vector3f;

// One connected peer (on a client, the one entry is the server).
struct PlayerTable
{
    int playerIndex = -1;
    int initIndex = -1;
    SystemAddress address;
    uint32_t mayReceiveGroups = 0xFFFFFFFFu;
    uint32_t maySendGroups = 0xFFFFFFFFu;
    bool isDisconnected = false;
    bool relayed = false;
    std::string guid;
};

// A call the server keeps for players who join later, in arrival order.
struct RPCMsg
{
    std::string name;
    int sender = -1;
    NetworkViewID viewID;
    uint32_t group = 0;
    BitStream payload;
};

class NetworkManager final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_NetworkManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<NetworkManager> kTransferRedirects;
    static void RegisterClass();
    // Once a process: the manager's step in the player loop.
    static void InitializeClass();

    enum Role
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2,
    };
    // Message identifiers of the layer's own messages.
    static constexpr uint8_t kStateUpdate = 127;
    static constexpr uint8_t kStateInitial = 128;
    static constexpr uint8_t kClientInit = 129;
    static constexpr uint8_t kRemoveRPCs = 130;
    static constexpr uint8_t kRequestClientInit = 131;
    static constexpr uint8_t kProxyClientConnect = 132;
    static constexpr uint8_t kProxyClientRelay = 133;
    static constexpr uint8_t kProxyServerRelay = 134;
    static constexpr uint8_t kProxyRelayedMessage = 135;
    static constexpr uint8_t kProxyServerInit = 136;
    static constexpr int kProtocolVersion = 1;
    static constexpr int kServerPlayer = 0;

    NetworkManager(MemLabelId label, ObjectCreationMode mode);
    ~NetworkManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;
    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Server start (not script-facing): listens on 127.0.0.1 with the
    // connection limit, becomes role 1 and player 0 with its own first
    // batches, and raises the server-initialised message with 0. Returns 0,
    // or -1 when the port cannot be opened.
    int InitializeServer(int connections, uint16_t port);
    // 0, or -3 when the attempt cannot start (the text is logged). The host
    // is dotted text; names are resolved by whoever holds the setting.
    int Connect(const std::string& host, uint16_t port, const std::string& password);
    void Disconnect(int blockMilliseconds, bool resetParams = true);

    void SetIncomingPassword(const std::string& password);
    bool IsPasswordProtected() const;
    uint16_t GetPort() const;
    SystemAddress GetPlayerAddress() const;
    int GetConnectionCount() const { return int(m_Players.size()); }
    int GetMaxConnections() const { return m_MaxConnections; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    uint64_t GetTimestamp() const { return TransportPeer::GetTime(); }
    TransportPeer& GetPeer() { return *m_Peer; }
    void RegisterRPC(const std::string& name, RPCHandler handler);

    bool IsServer() const { return m_Role == kServer; }
    bool IsClient() const { return m_Role == kClient; }
    int GetRole() const { return m_Role; }
    int GetPlayerID() const { return m_PlayerID; }
    int GetHighestPlayerID() const { return m_HighestPlayerID; }
    const SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(uint32_t prefix) { m_LevelPrefix = prefix; }
    uint32_t GetSendingGroups() const { return m_SendingGroups; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    double GetLastSendTime() const { return m_LastSendTime; }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    NetworkViewIDAllocator& GetAllocator() { return m_Allocator; }

    // Players.
    int GetIndexFromSystemAddress(const SystemAddress& address) const;
    SystemAddress GetSystemAddressFromIndex(int playerIndex) const;
    PlayerTable* GetPlayerEntry(const SystemAddress& address);
    PlayerTable* GetPlayerEntry(int playerIndex);
    std::vector<PlayerTable> GetPlayerAddresses() const { return m_Players; }
    const std::vector<PlayerTable>& GetPlayers() const { return m_Players; }
    // Group numbers are taken modulo 256; 32 and above never match a mask.
    static bool GroupInMask(uint32_t mask, uint32_t group);
    bool MayReceiveFromPlayer(const SystemAddress& address, uint32_t group);
    bool MaySendToPlayer(const SystemAddress& address, uint32_t group);
    int GetValidInitIndex();
    int GetUsedInitIndexCount() const { return int(m_UsedInitIndices.size()); }

    // Views: the synchronised and unsynchronised lists hold the active and
    // enabled ones; the all-views list every view from its awake on.
    void AddNetworkView(ListNode<NetworkView>& node) { m_SyncViews.push_back(node); }
    void AddNonSyncNetworkView(ListNode<NetworkView>& node) { m_NonSyncViews.push_back(node); }
    void AddAllNetworkView(ListNode<NetworkView>& node) { m_AllViews.push_back(node); }
    // Null, with the error logged, when no active view has the identifier.
    NetworkView* ViewIDToNetworkView(const NetworkViewID& id);
    NetworkViewID AllocateSceneViewID();
    void ValidateSceneViewID(NetworkView& view, NetworkViewID& id);
    // The reused stream of every message the manager parses or builds.
    BitStream& GetScratchStream() { return m_BitStream; }

    // Identifiers.
    int GetNetworkViewIDOwner(const NetworkViewID& id) const { return m_Allocator.FindOwner(id); }
    bool WasViewIdAllocatedByMe(const NetworkViewID& id) const { return GetNetworkViewIDOwner(id) == m_PlayerID; }
    // Client: the next number of its ranges; asks the server for a batch
    // while its free numbers fall below the minimum. False when none is free.
    bool AllocateViewID(NetworkViewID& id);

    // Calls. The invoker finds the method on the game object's scripts and
    // reads its arguments from the payload (positioned after the header); it
    // returns whether a method ran. Null puts the script invoker back.
    using RPCInvoker = bool (*)(GameObject& gameObject, const char* name, BitStream& payload,
                                const NetworkMessageInfo& info, NetworkView& view);
    static void SetRPCInvoker(RPCInvoker invoker);
    // A script method with the RPC attribute: its name becomes a transport
    // call of every manager.
    static void RegisterScriptRPC(const char* name);
    static constexpr size_t kMaxBufferedRPCs = 4096;
    // Internal sender (not script-facing): a call of the view's scripts with
    // arguments in their payload form and the mode's target and buffered
    // bit. A client sends it to its server; a server sends it to the players
    // the target names and buffers it when asked; "everyone" and, on a
    // server, "the server" run it here too.
    void SendRPC(const char* name, NetworkView& view, int mode, const BitStream& arguments);
    // Client: asks the server; server: removes the matching buffered calls
    // (player -1 and an all-zero identifier match every call).
    void RemoveRPCs(int playerIndex, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<RPCMsg>& GetBufferedRPCs() const { return m_RPCBuffer; }

    // Instantiation. The prefabs that may be copied over the network, by
    // their asset's GUID (the stored map; the reverse map is rebuilt).
    void SetAssetToPrefab(const LudraGUID& asset, GameObject* prefab);
    const std::map<LudraGUID, PPtr<GameObject>>& GetAssetToPrefab() const { return m_AssetToPrefab; }
    // Internal senders (not script-facing): a copy of a registered prefab
    // on every peer, with identifiers drawn from this peer's batches, and a
    // destruction by view.
    GameObject* NetworkInstantiate(GameObject& prefab, const Vector3f& position, const Quaternionf& rotation,
                                   uint32_t group);
    void NetworkDestroy(const NetworkViewID& id);
    // Reads an instantiation payload and makes the copy; null on failure.
    Object* NetworkInstantiateImpl(BitStream& payload, const SystemAddress& sender, double timestamp);
    // OnNetworkInstantiate for one script behaviour (null: the script one).
    using InstantiateNotifier = void (*)(Ludra::Component& behaviour, const NetworkMessageInfo& info);
    static void SetInstantiateNotifier(InstantiateNotifier notifier);

    // Connection test (not script-facing): a test of the given kind against
    // the tester service (the set address, 0 port 10737 until one is set);
    // each frame updates the test status (-1 until a result).
    void StartConnectionTest(const SystemAddress& tester, int testKind);
    void StartConnectionTest(int testKind) { StartConnectionTest(m_ConnectionTesterAddress, testKind); }
    const SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    void SetConnectionTesterAddress(const SystemAddress& address) { m_ConnectionTesterAddress = address; }
    // The proxy relay (not script-facing): its address (port 10746 by
    // default) and whether this peer uses it; the relay port it reported.
    // With the proxy on, a server connects to it and asks for relaying; a
    // client's Connect goes to the proxy, which joins it to the server named,
    // and every message between them then goes through the proxy.
    void SetProxy(bool useProxy, const SystemAddress& proxy, const std::string& password = std::string());
    // The proxy's host setting, resolved at a connect when its address is 0.
    void SetProxyHost(const std::string& host) { m_ProxyHost = host; }
    // A message to one peer: behind 134 and its address through the proxy
    // for a relayed player, behind 133 from a client through the proxy.
    bool SendToPeer(const SystemAddress& target, bool relayed, const BitStream& message,
                    PacketReliability reliability);
    // NAT facilitation (not script-facing yet): whether it is on, and the
    // facilitator (port 50005 by default). A master server's redirect swaps
    // the facilitator and remembers the master server it left, whose
    // disconnection a server then ignores.
    bool GetUseNat() const { return m_UseNat; }
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetFacilitatorAddress(const SystemAddress& address) { m_FacilitatorAddress = address; }
    void SwapFacilitatorID(const SystemAddress& facilitator);
    void SetOldMasterServerAddress(const SystemAddress& address) { m_OldMasterServerAddress = address; }
    // Switching NAT on attaches the punch-through client and connects to the
    // facilitator (a client's peer starts for it). A client with a target
    // asks the facilitator for a path once connected there, and joins the
    // target when the path opens.
    void SetUseNat(bool useNat);
    void SetNatTarget(uint64_t guid) { m_NatTarget = guid; }
    // A client waiting for a pong from its server's internal addresses (the
    // targets): the first pong from one of them connects there, a pong from
    // anywhere else is ignored; more than 5 seconds without one fails the
    // attempt (-5).
    void SetNatConnectPending(std::vector<SystemAddress> targets);
    // A client behind the same translator as its server reaches it at the
    // server's internal addresses (dotted text, as a host-list row gives
    // them) and port: each is pinged outside any connection and the first to
    // answer is joined with the password, as SetNatConnectPending says.
    // Addresses that are not dotted text are skipped; false (an error, nothing
    // pending) when no ping could be sent. Not script-facing.
    bool ConnectInternally(const std::vector<std::string>& addresses, uint16_t port, const std::string& password);
    bool IsNatConnectPending() const { return m_NatConnectPending; }
    bool GetUseProxy() const { return m_UseProxy; }
    const SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    int GetTestStatus() const { return m_TestStatus; }

    // Pings (not script-facing): the queue holds a reference to each ping;
    // the ping thread runs them one at a time, the first queued first.
    void QueuePing(Ping* ping);
    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }

    // Logging helpers; each names the object, when given, by its instance.
    void NetworkError(const Object* object, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkWarning(const Object* object, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkInfo(const Object* object, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkLog(const Object* object, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    // Raises a script message on every object that handles it.
    void SendToAllNetworkViews(const MessageIdentifier& message);
    void SendToAllNetworkViews(const MessageIdentifier& message, int value);

    // Dispatches one packet (the current packet) by its identifier.
    void ProcessPacket(uint8_t id);
    // The packet being dispatched; tests hand their own packets here.
    void SetCurrentPacket(Packet* packet) { m_Packet = packet; }

    // Real time in seconds for the send pass; the time manager's when unset.
    using RealTimeSource = double (*)();
    void SetRealTimeSource(RealTimeSource source) { m_RealTime = source; }

private:
    void MsgStateUpdate(const SystemAddress& sender);
    static void NetworkViewRPCCallScript(RPCParameters* parameters);
    void RegisterScriptRPCs();
    void ReceiveScriptRPC(const RPCParameters& call);
    void RelaySpecificFromPayload(const RPCParameters& call, const NetworkViewID& viewID, uint32_t mode,
                                  BitStream& payload);
    void PeformRPCRelayAll(const char* name, int mode, const NetworkViewID& viewID, uint32_t group,
                           const uint64_t* timestamp, const SystemAddress& sender, BitStream& payload);
    void BroadcastRPC(const char* name, const BitStream& payload, PacketPriority priority,
                      const SystemAddress& excluded, const uint64_t* timestamp, uint32_t group);
    void PerformRPCRelaySpecific(const char* name, const BitStream& payload, int playerIndex);
    void AddRPC(const char* name, int sender, const NetworkViewID& viewID, uint32_t group, const BitStream& payload);
    void SendRPCBuffer(const PlayerTable& player);
    void MsgRemoveRPCs();
    static void RPCNetworkInstantiate(RPCParameters* parameters);
    static void RPCNetworkDestroy(RPCParameters* parameters);
    void DestroyByViewID(const NetworkViewID& id, const SystemAddress& sender, const BitStream& payload);
    void RecursiveOnNetworkInstantiate(Transform& root, double timestamp, const SystemAddress& sender);
    void RebuildPrefabToAsset();
    void SendStatePass();
    // The request is read from its protocol version on.
    void MsgNewConnection(const SystemAddress& relayedAddress, BitStream& request);
    bool CallPlayer(const PlayerTable& player, const char* name, const BitStream& payload, PacketPriority priority,
                    const uint64_t* timestamp);
    void SendProxyServerInit();
    void SendProxyClientConnect();
    void MsgClientInit();
    void MsgClientDidDisconnect(const SystemAddress& address);
    void ClientConnectionDisconnected(int reason);
    void SendClientInitRequest(const SystemAddress& server);
    void RequestViewIDBatch();
    double GetRealTime() const;
    void LogAt(int32_t mode, const Object* object, const char* format, va_list args) const;
    void DispatchConnectionFailure(int id);
    void MsgProxyServerInit();
    void NatConnectedToFacilitator();
    void NatPunchthroughResult(uint8_t id);
    void MsgRelayedByProxy();
    void StartQueuedPing();
    void StopPings();
    static void* PingThreadEntry(void* ping);

    static void RPCReceiveViewIDBatch(RPCParameters* parameters);
    static void RPCRequestViewIDBatch(RPCParameters* parameters);
    static NetworkManager* FromParameters(const RPCParameters* parameters);
    static NetworkManager* BeginCall(const RPCParameters* parameters, BitStream& payload);

    // Persistent.
    int m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::map<LudraGUID, PPtr<GameObject>> m_AssetToPrefab;
    std::map<int32_t, LudraGUID> m_PrefabToAsset;

    int m_Role = kDisconnected;
    bool m_MessageQueueRunning = true;
    double m_LastSendTime = -1;
    int m_PlayerID = -1;
    int m_HighestPlayerID = 0;
    int m_MinimumAllocatableViewIDs = 100;
    int m_MaxConnections = 0;
    std::unique_ptr<TransportPeer> m_Peer;
    Packet* m_Packet = nullptr;
    BitStream m_BitStream;
    SystemAddress m_ServerAddress;
    std::string m_ConnectPassword;
    uint32_t m_LevelPrefix = 0;
    uint32_t m_SendingGroups = 0;
    std::vector<PlayerTable> m_Players;
    std::vector<bool> m_UsedInitIndices;
    NetworkViewIDAllocator m_Allocator;
    RealTimeSource m_RealTime = nullptr;
    std::vector<RPCMsg> m_RPCBuffer;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    SystemAddress m_ConnectionTesterAddress = SystemAddress(0, 10737);
    int m_TestStatus = -1;
    bool m_UseNat = false;
    SystemAddress m_FacilitatorAddress = SystemAddress(0, 50005);
    SystemAddress m_OldFacilitatorAddress;
    SystemAddress m_OldMasterServerAddress;
    NatPunchthroughClient m_NatClient;
    uint64_t m_NatTarget = 0;
    bool m_NatConnectPending = false;
    std::vector<SystemAddress> m_NatConnectTargets;
    double m_NatConnectStart = 0;
    bool m_UseProxy = false;
    SystemAddress m_ProxyAddress = SystemAddress(0, 10746);
    std::string m_ProxyPassword;
    std::string m_ProxyHost;
    uint16_t m_RelayPort = 0;
    std::deque<Ping*> m_PingQueue;
    Thread m_PingThread;
    List<ListNode<NetworkView>> m_SyncViews;
    List<ListNode<NetworkView>> m_NonSyncViews;
    List<ListNode<NetworkView>> m_AllViews;
};

// Counts (set clear) or assigns (set) the network views of a hierarchy in
// its order: components, then children depth first. A view met with no
// identifier left sets the count to -1.
void GetSetNetworkViewIDs(Transform& root, NetworkViewID*& cursor, int& count, bool set);

NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr();
void RegisterClass_NetworkManager();
