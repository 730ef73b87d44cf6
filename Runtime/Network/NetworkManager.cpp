/*
 * Runs one peer's session: it owns the transport peer and keeps the role, the player table, the
 * view lists and the view identifier batches. Each frame NetworkUpdate drains the peer,
 * ProcessPacket dispatches by message identifier, and SendStatePass then sends view state at the
 * send rate. During dispatch the handlers read the current packet from m_Packet, and m_BitStream
 * is a scratch stream they share. A session starts with InitializeServer or Connect; a client
 * takes its role only when MsgClientInit has accepted the server's answer, and Disconnect resets
 * the session on either side.
 */
#include "Runtime/Network/NetworkManager.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kRPCNetworkInstantiate = "__RPCNetworkInstantiate";
constexpr const char* kRPCReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
constexpr const char* kRPCRequestViewIDBatch = "__RPCRequestViewIDBatch";
constexpr const char* kRPCNetworkDestroy = "__RPCNetworkDestroy";
constexpr unsigned kConnectAttempts = 12;
constexpr unsigned kConnectInterval = 500;

void NetworkUpdateStep()
{
    // The managers are looked up anew each frame, so an empty slot is skipped and a replaced
    // manager is picked up. The network manager runs first.
    for (int slot : {int(ManagerContext::kNetworkManager), int(ManagerContext::kMasterServerInterface)})
        if (auto* manager = static_cast<GameManager*>(GetManagerPtrFromContext(slot)))
            manager->NetworkUpdate();
}
}  // namespace

bool NetworkManager::GroupInMask(uint32_t mask, uint32_t group)
{
    // Groups wrap at 256, but only the first 32 have a bit: 257 becomes 1 and tests bit 1, while
    // 40 is refused. The range test must come before the shift, since shifting a 32-bit value by
    // 32 or more is undefined.
    group %= 256;
    return group < 32 && (mask & (1u << group)) != 0;
}

void NetworkManager::RegisterClass()
{
    RegisterObjectClass<NetworkManager>("NetworkManager", false);
}

void RegisterClass_NetworkManager()
{
    RegisterInitializeClassCallback(ClassID_NetworkManager, &NetworkManager::RegisterClass,
                                    &NetworkManager::InitializeClass, nullptr, nullptr);
}

void NetworkManager::InitializeClass()
{
    // Keeps the step from being registered twice when this runs again. A failed registration
    // leaves the flag false, so the next call tries once more.
    static bool registered = false;
    if (!registered)
        registered = RegisterPlayerLoopStep(PlayerLoopPhase::kNetwork, PlayerLoopStep::networkUpdate,
                                            &NetworkUpdateStep);
}

NetworkManager::NetworkManager(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_Peer(std::make_unique<TransportPeer>())
{
    // FromParameters casts this pointer back to a NetworkManager, which is how the static call
    // handlers find their instance. It has to stay exactly this object.
    m_Peer->SetUserData(this);
    RegisterRPC(kRPCNetworkInstantiate, &RPCNetworkInstantiate);
    RegisterRPC(kRPCReceiveViewIDBatch, &RPCReceiveViewIDBatch);
    RegisterRPC(kRPCRequestViewIDBatch, &RPCRequestViewIDBatch);
    RegisterRPC(kRPCNetworkDestroy, &RPCNetworkDestroy);
    RegisterScriptRPCs();
    // Used here to give the session fields their disconnected values, such as player ID -1 and
    // last send time -1.
    Disconnect(0, true);
}

// Out of line: the connection tester is complete only here.
NetworkManager::~NetworkManager()
{
    // Waits for a running ping thread and gives back the references held by the queue.
    StopPings();
}

template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab", 1);
}

const ObjectTransferRedirects<NetworkManager> NetworkManager::kTransferRedirects;

void NetworkManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The asset map is what gets transferred; the reverse map is derived from it and has to be
    // rebuilt after loading.
    RebuildPrefabToAsset();
}

void NetworkManager::MainThreadCleanup()
{
    // The peer is shut down with a block time of 0 before the ping thread is joined and the view
    // lists are emptied.
    if (m_Peer != nullptr)
        m_Peer->Shutdown(0);
    StopPings();
    m_SyncViews.clear();
    m_NonSyncViews.clear();
    m_AllViews.clear();
    Super::MainThreadCleanup();
}

// --- Logging ---

void NetworkManager::LogAt(int32_t mode, const Object* object, const char* format, va_list args) const
{
    // Longer text is cut at 2047 characters plus the terminator. An instance ID of 0 means the
    // message belongs to no object.
    char text[2048];
    std::vsnprintf(text, sizeof(text), format, args);
    DebugStringToFile(text, 0, "", 0, mode, object != nullptr ? object->GetInstanceID() : 0);
}

// Each helper logs at or above its debug level, with its log kind.
#define NETWORK_LOG_AT_LEVEL(minimumLevel, mode) \
    if (m_DebugLevel < (minimumLevel))           \
        return;                                  \
    va_list args;                                \
    va_start(args, format);                      \
    LogAt(mode, object, format, args);           \
    va_end(args)

// The macro returns from the function that uses it and refers to parameters named object and
// format, so it fits only void functions of this shape. Errors pass from debug level 0,
// information from level 1 and detailed logging from level 2.
void NetworkManager::NetworkError(const Object* object, const char* format, ...) const
{
    NETWORK_LOG_AT_LEVEL(0, LogMode::Error);
}

void NetworkManager::NetworkWarning(const Object* object, const char* format, ...) const
{
    NETWORK_LOG_AT_LEVEL(0, LogMode::Error);
}

void NetworkManager::NetworkInfo(const Object* object, const char* format, ...) const
{
    NETWORK_LOG_AT_LEVEL(1, LogMode::Log);
}

void NetworkManager::NetworkLog(const Object* object, const char* format, ...) const
{
    NETWORK_LOG_AT_LEVEL(2, LogMode::Log);
}

#undef NETWORK_LOG_AT_LEVEL

void NetworkManager::SendToAllNetworkViews(const MessageIdentifier& message)
{
    MessageData data;
    SendMessageToEveryone(message, data);
}

void NetworkManager::SendToAllNetworkViews(const MessageIdentifier& message, int value)
{
    MessageData data;
    data.SetInt(value);
    SendMessageToEveryone(message, data);
}

// --- Settings and the peer ---

void NetworkManager::RegisterRPC(const std::string& name, RPCHandler handler)
{
    m_Peer->RegisterAsRemoteProcedureCall(name, handler);
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password);
}

bool NetworkManager::IsPasswordProtected() const
{
    return m_Peer->HasIncomingPassword();
}

uint16_t NetworkManager::GetPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetExternalID().port : 0;
}

SystemAddress NetworkManager::GetPlayerAddress() const
{
    return m_Peer->GetExternalID();
}

double NetworkManager::GetRealTime() const
{
    // An injected clock wins, then the time manager, then the transport's clock converted from
    // milliseconds. Timeouts subtract two readings, so a difference means something only while the
    // same source answers both.
    if (m_RealTime != nullptr)
        return m_RealTime();
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtime() : double(TransportPeer::GetTime()) / 1000.0;
}

// --- Players ---

int NetworkManager::GetIndexFromSystemAddress(const SystemAddress& address) const
{
    // An unknown address gives -1. The handlers here enter clients into a server's table and the
    // server into a client's, not the peer itself.
    for (const PlayerTable& player : m_Players)
        if (player.address == address)
            return player.playerIndex;
    return -1;
}

SystemAddress NetworkManager::GetSystemAddressFromIndex(int playerIndex) const
{
    for (const PlayerTable& player : m_Players)
        if (player.playerIndex == playerIndex)
            return player.address;
    return SystemAddress();
}

PlayerTable* NetworkManager::GetPlayerEntry(const SystemAddress& address)
{
    // The pointer refers to an element of m_Players, so it must not be kept across an insertion or
    // removal.
    for (PlayerTable& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

PlayerTable* NetworkManager::GetPlayerEntry(int playerIndex)
{
    for (PlayerTable& player : m_Players)
        if (player.playerIndex == playerIndex)
            return &player;
    return nullptr;
}

bool NetworkManager::MayReceiveFromPlayer(const SystemAddress& address, uint32_t group)
{
    const PlayerTable* player = GetPlayerEntry(address);
    // An address without an entry may not send in any group.
    return player != nullptr && GroupInMask(player->mayReceiveGroups, group);
}

bool NetworkManager::MaySendToPlayer(const SystemAddress& address, uint32_t group)
{
    const PlayerTable* player = GetPlayerEntry(address);
    if (player == nullptr)
    {
        NetworkInfo(nullptr, "NetworkPlayer instance not found for address %s, probably not connected",
                    address.ToString().c_str());
        return false;
    }
    return GroupInMask(player->maySendGroups, group);
}

int NetworkManager::GetValidInitIndex()
{
    // The lowest free index is taken first: with 0 and 2 in use and 1 free, the result is 1. The
    // list grows only when no index is free, which keeps the per-player state in the views
    // compact.
    for (size_t i = 0; i < m_UsedInitIndices.size(); ++i)
    {
        if (m_UsedInitIndices[i])
            continue;
        // A reused index starts again: no initial state, in scope.
        m_UsedInitIndices[i] = true;
        for (ListNode<NetworkView>& node : m_AllViews)
        {
            node.GetData()->SetInitState(int(i), false);
            node.GetData()->SetScope(int(i), true);
        }
        return int(i);
    }
    m_UsedInitIndices.push_back(true);
    // A brand-new index has no earlier player's initial state to clear, so just the scope is set.
    const int index = int(m_UsedInitIndices.size()) - 1;
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->SetScope(index, true);
    return index;
}

// --- Life cycle ---

int NetworkManager::InitializeServer(int connections, uint16_t port)
{
    if (connections < 0)
        connections = 0;
    // One more slot than players, so that the master server and the
    // facilitator can still be reached at the limit.
    if (!m_Peer->Startup(unsigned(connections) + 2, port))
    {
        NetworkError(nullptr, "Failed to initialize network interface. Is the listen port already in use?");
        return -1;
    }
    m_Peer->SetMaximumIncomingConnections(unsigned(connections));
    m_MaxConnections = connections;
    m_Role = kServer;
    m_PlayerID = kServerPlayer;
    m_SendingGroups = 0xFFFFFFFFu;
    // The server is its own source of identifiers, so each batch it draws is fed straight back to
    // its own allocator. Clients get theirs as numbers in the initialization message.
    m_Allocator.Clear(m_Allocator.GetBatchSize(), m_MinimumAllocatableViewIDs, kServerPlayer, kServerPlayer);
    for (uint32_t i = 0, count = m_Allocator.GetInitialBatchCount(); i < count; ++i)
        m_Allocator.FeedAvailableBatchOnServer(m_Allocator.AllocateBatch(kServerPlayer));
    NetworkInfo(nullptr, "Running as server. Player ID is 0.");
    // A failed proxy connect is logged and the server still starts. The relay request itself waits
    // until the proxy has accepted the connection, in ProcessPacket.
    if (m_UseProxy && !m_Peer->Connect(m_ProxyAddress.ToStringNoPort().c_str(), m_ProxyAddress.port, m_ProxyPassword,
                                       kConnectAttempts, kConnectInterval))
        NetworkError(nullptr, "Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
    // Receivers get kServerPlayer here. With a proxy the same message comes again later, carrying
    // -1 or -2, once the relay has answered.
    SendToAllNetworkViews(kServerInitialized, kServerPlayer);
    return 0;
}

// Returns 0 when a request is under way, -2 when the proxy could not be contacted, and -3 when the
// peer did not start or the direct request failed. After 0 the role is still unchanged: success or
// failure arrives later as a packet.
int NetworkManager::Connect(const std::string& host, uint16_t port, const std::string& password)
{
    // A connect goes to the host itself (or the proxy): a punch-through
    // still attached would answer for a path nobody asked for.
    if (m_UseNat)
        SetUseNat(false);
    SystemAddress target;
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
    {
        NetworkError(nullptr, "Failed to connect. This is caused by an incorrect parameters, internal error or too "
                              "many existing connections.");
        return -3;
    }
    if (m_UseProxy)
    {
        ResolveAddress(m_ProxyAddress, m_ProxyHost,
                       "Cannot resolve proxy address, make sure you are connected to the internet before connecting "
                       "to a server.");
        if (!target.SetBinaryAddress(host.c_str()) ||
            !m_Peer->Connect(m_ProxyAddress.ToStringNoPort().c_str(), m_ProxyAddress.port, m_ProxyPassword,
                             kConnectAttempts, kConnectInterval))
        {
            NetworkError(nullptr, "Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return -2;
        }
        NetworkInfo(nullptr, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        target.port = port;
        // While the proxy connection is being set up this names the real server, because
        // SendProxyClientConnect has to tell the proxy where to relay. MsgClientInit replaces it
        // with the proxy's address.
        m_ServerAddress = target;
        if (!password.empty())
            m_ConnectPassword = password;
        NetworkInfo(nullptr, "Running as client. No player ID set yet.");
        return 0;
    }
    if (!target.SetBinaryAddress(host.c_str()) ||
        !m_Peer->Connect(host.c_str(), port, password, kConnectAttempts, kConnectInterval))
    {
        NetworkError(nullptr, "Failed to connect. This is caused by an incorrect parameters, internal error or too "
                              "many existing connections.");
        return -3;
    }
    m_ConnectPassword = password;
    NetworkInfo(nullptr, "Running as client. No player ID set yet.");
    return 0;
}

void NetworkManager::Disconnect(int blockMilliseconds, bool resetParams)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
    {
        master->UnregisterHost();
        master->Disconnect();
    }
    // A negative block time counts as 0, which keeps it from turning into a huge unsigned value.
    m_Peer->Shutdown(blockMilliseconds > 0 ? unsigned(blockMilliseconds) : 0u);
    // Sent while the role and the player table still describe the old session, so receivers can
    // look at them. They are cleared only afterwards.
    if (m_Role == kServer || m_Role == kClient)
        SendToAllNetworkViews(kDisconnectedFromServer, TransportMessage::kDisconnectionNotification);
    if (resetParams)
        m_Peer->SetIncomingPassword(std::string());
    m_Players.clear();
    m_Role = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = SystemAddress();
    m_ConnectPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_LastSendTime = -1;
    m_NatConnectPending = false;
    m_NatConnectTargets.clear();
    m_UsedInitIndices.clear();
    m_RPCBuffer.clear();
    // The views outlive the session; what they remember about players is dropped, because the next
    // session hands out the same indices again.
    for (ListNode<NetworkView>& node : m_AllViews)
        node.GetData()->ClearInitStateAndOwner();
}

void NetworkManager::NetworkOnApplicationQuit()
{
    // Does nothing unless the input manager reports that a quit is due. Otherwise it disconnects
    // with a block time of 100 ms and puts the connection settings back to fixed starting values.
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->GetShouldQuit())
        return;
    Disconnect(100, true);
    m_MinimumAllocatableViewIDs = 100;
    SetUseNat(false);
    m_FacilitatorAddress = SystemAddress(0, 50005);
    m_ConnectionTesterAddress = SystemAddress(0, 10737);
    m_ConnectionTester.reset();
    m_MaxConnections = 0;
    m_TestStatus = -1;
    m_PingThread.WaitForExit(false);
    m_ProxyAddress = SystemAddress(0, 10746);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

// --- The frame ---

void NetworkManager::SetProxy(bool useProxy, const SystemAddress& proxy, const std::string& password)
{
    m_UseProxy = useProxy;
    m_ProxyAddress = proxy;
    m_ProxyPassword = password;
    // A running server connects to the proxy at once. For a client the values are just stored, to
    // be used by its next Connect.
    if (useProxy && IsServer() &&
        !m_Peer->Connect(proxy.ToStringNoPort().c_str(), proxy.port, password, kConnectAttempts, kConnectInterval))
        NetworkError(nullptr, "Failed to connect to proxy server at %s\n", proxy.ToString().c_str());
}

bool NetworkManager::SendToPeer(const SystemAddress& target, bool relayed, const BitStream& message,
                                PacketReliability reliability)
{
    // There are two framings. To a player behind the proxy, the server sends its relay byte and
    // the player's address, addressed to the proxy. A client using a proxy puts one byte in front
    // and sends to the given target. In both, the message is copied from bit 0, wherever its read
    // pointer stands.
    if (relayed || (IsClient() && m_UseProxy))
    {
        BitStream framed;
        framed.Write8(relayed ? kProxyServerRelay : kProxyClientRelay);
        if (relayed)
            framed.WriteAddress(target);
        framed.WriteBitsFrom(message, 0, message.GetNumberOfBitsUsed());
        return m_Peer->Send(framed, PacketPriority::kHigh, reliability, 0, relayed ? m_ProxyAddress : target, false);
    }
    return m_Peer->Send(message, PacketPriority::kHigh, reliability, 0, target, false);
}

void NetworkManager::SendProxyServerInit()
{
    BitStream request;
    request.Write8(kProxyServerInit);
    request.WriteInt32(1);
    if (m_Peer->Send(request, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, m_ProxyAddress, false))
        NetworkInfo(nullptr, "Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str());
    else
        NetworkError(nullptr, "Failed to send server init to proxy server.");
}

void NetworkManager::SendProxyClientConnect()
{
    BitStream request;
    request.Write8(kProxyClientConnect);
    request.WriteInt32(1);
    request.WriteAddress(m_ServerAddress);
    // One bit tells whether a password follows; only then come its 32-bit length and its bytes.
    request.WriteBit(!m_ConnectPassword.empty());
    if (!m_ConnectPassword.empty())
    {
        request.Write32(uint32_t(m_ConnectPassword.size()));
        request.WriteBytes(m_ConnectPassword.data(), m_ConnectPassword.size());
    }
    request.WriteBit(m_UseNat);
    request.WriteInt32(1);
    if (!m_Peer->Send(request, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, m_ProxyAddress, false))
        NetworkError(nullptr, "Failed to send client init to server.");
    NetworkInfo(nullptr, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
}

// The proxy's answer to the server's relay request: int32 version, uint16
// relay port (0: none available).
void NetworkManager::MsgProxyServerInit()
{
    BitStream answer(m_Packet->data.data(), m_Packet->data.size());
    int32_t version = 0;
    uint16_t port = 0;
    if (!answer.IgnoreBits(8) || !answer.ReadInt32(version) || !answer.Read16(port))
    {
        NetworkError(nullptr, "Malformed relay answer from %s", m_Packet->systemAddress.ToString().c_str());
        return;
    }
    NetworkLog(nullptr, "Proxy version %d", version);
    // No port leaves m_RelayPort alone and tells receivers -1; a usable port is stored and
    // reported as -2, so scripts can tell the two from a plain server start.
    if (port == 0)
    {
        NetworkLog(nullptr, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToAllNetworkViews(kServerInitialized, -1);
        return;
    }
    m_RelayPort = port;
    NetworkLog(nullptr, "Successfully initialized relay service from proxy server. Using port %u.", unsigned(port));
    SendToAllNetworkViews(kServerInitialized, -2);
}

// A player's message relayed by the proxy: 135, the player's address, then
// the message, whose identifier is byte 7 (byte 16 behind a timestamp).
void NetworkManager::MsgRelayedByProxy()
{
    const std::vector<uint8_t>& data = m_Packet->data;
    BitStream header(data.data(), data.size());
    SystemAddress player;
    // One identifier byte and six address bytes come first, so the inner message starts at byte 7
    // and at least 8 bytes are needed to read its identifier.
    if (!header.IgnoreBits(8) || !header.ReadAddress(player) || data.size() < 8)
    {
        NetworkError(nullptr, "Malformed relayed message from %s", m_Packet->systemAddress.ToString().c_str());
        return;
    }
    uint8_t id = data[7];
    // A timestamp takes one byte and eight more, so the real identifier is at 7 + 9 = 16. When the
    // data ends before that, the value stays kTimestamp and falls through to the default case.
    if (id == TransportMessage::kTimestamp)
        id = data.size() > 16 ? data[16] : TransportMessage::kTimestamp;
    switch (id)
    {
    case TransportMessage::kRemoteProcedureCall:
    {
        std::string error;
        // The player's address is passed as the sender, so call handlers check and answer the
        // player and not the proxy.
        if (!m_Peer->HandleRPCPacket(data.data() + 7, data.size() - 7, player, error))
            NetworkError(nullptr, "Error receiving proxy RPC: %s", error.c_str());
        return;
    }
    case TransportMessage::kDisconnectionNotification:
        NetworkInfo(nullptr, "A proxied client has disconnected from this server. Player ID %d, IP %s",
                    GetIndexFromSystemAddress(player), player.ToString().c_str());
        MsgClientDidDisconnect(player);
        return;
    case kStateUpdate:
    case kStateInitial:
        NetworkLog(nullptr, "State update from client %s, through proxy", player.ToString().c_str());
        // MsgStateUpdate takes its input from m_BitStream, so the inner message has to be loaded
        // before the call.
        m_BitStream.SetData(data.data() + 7, data.size() - 7);
        MsgStateUpdate(player);
        return;
    case kRequestClientInit:
    {
        BitStream request(data.data() + 7, data.size() - 7);
        int32_t proxyVersion = 0;
        if (!request.IgnoreBits(8) || !request.ReadInt32(proxyVersion))
        {
            NetworkError(nullptr, "Malformed relayed message from %s", m_Packet->systemAddress.ToString().c_str());
            return;
        }
        NetworkLog(nullptr, "Proxy version %d", proxyVersion);
        MsgNewConnection(player, request);
        return;
    }
    default:
        NetworkError(nullptr, "Unhandled relayed message %d from %s", int(data[7]), player.ToString().c_str());
        return;
    }
}

void NetworkManager::QueuePing(Ping* ping)
{
    // The queue holds a reference of its own, so the caller may let go of the ping while it waits
    // its turn.
    ping->Retain();
    m_PingQueue.push_back(ping);
}

void* NetworkManager::PingThreadEntry(void* ping)
{
    PingImpl(static_cast<Ping*>(ping));
    return nullptr;
}

void NetworkManager::StartQueuedPing()
{
    // Called once per frame, so pings run one at a time, and a waiting one starts in the first
    // update after the previous thread has ended.
    if (m_PingQueue.empty() || m_PingThread.IsRunning())
        return;
    // The finished thread is joined before the next one starts.
    m_PingThread.WaitForExit(false);
    Ping* ping = m_PingQueue.front();
    m_PingQueue.pop_front();
    m_PingThread.SetName("Ping");
    // On success the queue's reference goes to the thread together with the pointer. If the thread
    // does not start, it is given back here.
    if (!m_PingThread.Run(&PingThreadEntry, ping))
        ping->Release();
}

void NetworkManager::StopPings()
{
    // The running ping is joined first; the ones still queued never start, so their references are
    // released here.
    m_PingThread.WaitForExit(false);
    for (Ping* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
}

void NetworkManager::SwapFacilitatorID(const SystemAddress& facilitator)
{
    // Has to be read before the connection is closed, as the answer decides whether to connect to
    // the new facilitator.
    const bool wasConnected = m_Peer->IsActive() && m_Peer->IsConnected(m_FacilitatorAddress);
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    // Remembered so that a server can recognise the late disconnect notice from the former
    // facilitator and ignore it.
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = facilitator;
    if (wasConnected && !m_Peer->Connect(facilitator.ToStringNoPort().c_str(), facilitator.port, std::string(),
                                         kConnectAttempts, kConnectInterval))
        NetworkError(nullptr, "Internal problem connecting to new facilitator address");
}

void NetworkManager::SetUseNat(bool useNat)
{
    if (!useNat)
    {
        m_UseNat = false;
        m_NatClient.Detach();
        return;
    }
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
    {
        NetworkError(nullptr, "Failed to start the network interface for NAT punchthrough.");
        return;
    }
    // From here the work continues in packets: the facilitator accepts, NatConnectedToFacilitator
    // opens the path to m_NatTarget, and NatPunchthroughResult connects to the address that
    // answered. The client is attached before connecting, so it is in place when the first answer
    // arrives.
    m_UseNat = true;
    m_NatClient.Attach(m_Peer.get());
    if (!m_Peer->Connect(m_FacilitatorAddress.ToStringNoPort().c_str(), m_FacilitatorAddress.port, std::string(),
                         kConnectAttempts, kConnectInterval))
        NetworkError(nullptr, "Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
}

void NetworkManager::SetNatConnectPending(std::vector<SystemAddress> targets)
{
    m_NatConnectPending = true;
    m_NatConnectTargets = std::move(targets);
    // NetworkUpdate measures its five-second limit from this moment.
    m_NatConnectStart = GetRealTime();
}

bool NetworkManager::ConnectInternally(const std::vector<std::string>& addresses, uint16_t port,
                                       const std::string& password)
{
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
    {
        NetworkError(nullptr, "Failed to connect. This is caused by an incorrect parameters, internal error or too "
                              "many existing connections.");
        return false;
    }
    std::vector<SystemAddress> targets;
    // Nothing is connected here. Each address that can be pinged becomes a target, and the first
    // pong from one of them makes ProcessPacket call Connect. One reachable address is enough for
    // true; the others are skipped with a message.
    for (const std::string& text : addresses)
    {
        SystemAddress target;
        if (!target.SetBinaryAddress(text.c_str()) || !m_Peer->Ping(text.c_str(), port))
        {
            NetworkWarning(nullptr, "Unable to ping internal address %s:%u", text.c_str(), unsigned(port));
            continue;
        }
        target.port = port;
        targets.push_back(target);
        NetworkLog(nullptr, "Pinging internal address %s", target.ToString().c_str());
    }
    if (targets.empty())
    {
        NetworkError(nullptr, "Unable to connect internally to NAT target(s), no internal address could be pinged.");
        return false;
    }
    // Stored because the connect happens later, when a pong arrives and the argument is long gone.
    m_ConnectPassword = password;
    SetNatConnectPending(std::move(targets));
    return true;
}

void NetworkManager::NatConnectedToFacilitator()
{
    const std::string facilitator = m_FacilitatorAddress.ToString();
    NetworkInfo(nullptr, "Connected to facilitator at %s\n", facilitator.c_str());
    // A server only needs the connection to stay open; a client goes on when punch-through is in
    // use and a target has been set.
    if (IsServer() || !m_UseNat || m_NatTarget == 0)
        return;
    NetworkInfo(nullptr, "Doing NAT punch through to %s using %s\n", TransportPeer::GuidToString(m_NatTarget).c_str(),
                facilitator.c_str());
    m_NatClient.OpenNAT(m_NatTarget, m_FacilitatorAddress);
}

void NetworkManager::NatPunchthroughResult(uint8_t id)
{
    const SystemAddress sender = m_Packet->systemAddress;
    const std::string facilitator = m_FacilitatorAddress.ToString();
    BitStream in(m_Packet->data.data(), m_Packet->data.size());
    in.IgnoreBits(8);
    uint64_t guid = 0;
    switch (id)
    {
    case NatMessage::kPunchthroughSucceeded:
        // A zero or missing flag byte means the other side began the attempt, and then it is the
        // one that connects. Only the initiator goes on below, so the two do not both send a
        // request.
        if (m_Packet->data.size() < 2 || m_Packet->data[1] == 0)
        {
            NetworkInfo(nullptr, "Successfully accepted NAT punchthrough connection from %s\n", sender.ToString().c_str());
            return;
        }
        NetworkInfo(nullptr, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
        m_ServerAddress = sender;
        if (!m_Peer->Connect(sender.ToStringNoPort().c_str(), sender.port, m_ConnectPassword, kConnectAttempts,
                             kConnectInterval))
            NetworkError(nullptr, "Failed to connect. This is caused by an incorrect parameters, internal error or "
                                  "too many existing connections.");
        return;
    case NatMessage::kTargetNotConnected:
    case NatMessage::kConnectionToTargetLost:
        if (!in.Read64(guid))
        {
            NetworkError(nullptr, "Malformed NAT message %d from %s", int(id), sender.ToString().c_str());
            return;
        }
        if (id == NatMessage::kTargetNotConnected)
            NetworkError(nullptr, "NAT target %s not connected to NAT facilitator %s\n",
                         TransportPeer::GuidToString(guid).c_str(), facilitator.c_str());
        else
            NetworkError(nullptr, "Connection to target %s lost\n", TransportPeer::GuidToString(guid).c_str());
        DispatchConnectionFailure(id);
        return;
    case NatMessage::kPunchthroughFailed:
    {
        bool initiated = false;
        const std::string target = TransportPeer::GuidToString(m_Packet->guid);
        // Only the side that began the attempt reports a connection failure to scripts; the
        // receiving side just logs it.
        if (in.ReadBit(initiated) && initiated)
        {
            NetworkError(nullptr, "Initiating NAT punchthrough attempt to target %s failed\n", target.c_str());
            DispatchConnectionFailure(id);
        }
        else
            NetworkError(nullptr, "Receiving NAT punchthrough attempt from target %s failed\n", target.c_str());
        return;
    }
    default:
        return;
    }
}

void NetworkManager::StartConnectionTest(const SystemAddress& tester, int testKind)
{
    m_ConnectionTester = std::make_unique<ConnectionTester>(*this, tester, testKind);
    m_TestStatus = m_ConnectionTester->GetStatus();
}

void NetworkManager::NetworkUpdate()
{
    // The pending state is cleared before the failure is dispatched, so a receiver may start a new
    // attempt without having it wiped afterwards.
    if (m_NatConnectPending && GetRealTime() - m_NatConnectStart > 5.0)
    {
        NetworkError(nullptr, "Unable to connect internally to NAT target(s), no response.");
        m_NatConnectPending = false;
        m_NatConnectTargets.clear();
        DispatchConnectionFailure(-5);
    }
    if (m_ConnectionTester != nullptr)
        m_TestStatus = m_ConnectionTester->Update();
    StartQueuedPing();
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    // Both conditions are tested again after each packet, because a handler may pause the queue or
    // disconnect. While the queue is paused, packets stay with the peer.
    while (m_MessageQueueRunning && m_Peer->IsActive())
    {
        m_Packet = m_Peer->ReceiveIgnoreRPC();
        if (m_Packet == nullptr)
            break;
        const std::vector<uint8_t>& data = m_Packet->data;
        uint8_t id = data[0];
        // A timestamp puts one byte and eight more in front, so the real identifier is byte 9. A
        // packet too short for that keeps the timestamp's identifier and ends in the default case.
        if (id == TransportMessage::kTimestamp)
            id = data.size() > 9 ? data[9] : TransportMessage::kTimestamp;
        // The master server is recognised by its address alone, before the identifier is looked
        // at, so its packets never reach ProcessPacket.
        if (master != nullptr && m_Packet->systemAddress == master->GetMasterServerAddress())
            master->ProcessPacket(*m_Packet);
        else
            ProcessPacket(id);
        m_Peer->DeallocatePacket(m_Packet);
        m_Packet = nullptr;
    }
    // A handler may have shut the peer down during the loop above, and then there is nobody left
    // to send state to.
    if (!m_Peer->IsActive())
        return;
    const double now = GetRealTime();
    // At a send rate of 20 the gap is 0.05 seconds. The time of this pass is stored, not the time
    // it was due, so a slow frame is followed by one pass and not by a burst.
    if (now > m_LastSendTime + 1.0 / m_Sendrate && !m_Players.empty())
    {
        SendStatePass();
        m_LastSendTime = now;
    }
}

void NetworkManager::SendStatePass()
{
    const SystemAddress own = GetPlayerAddress();
    for (ListNode<NetworkView>& node : m_SyncViews)
    {
        NetworkView& view = *node.GetData();
        if (!GroupInMask(m_SendingGroups, view.GetGroup()))
            continue;
        // A client sends the views it owns to the server. The server sends each view to the
        // players other than its owner, which is how one client's state reaches the others.
        if (IsClient())
        {
            if (view.GetOwnerAddress() == own)
                view.Send(m_ServerAddress, false);
        }
        else
            view.SendToAllButOwner();
    }
}

// --- Views ---

NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& id)
{
    // Searches the synchronized and the unsynchronized list, not m_AllViews. A miss is logged as
    // an error here, so callers that add their own message produce two lines.
    for (List<ListNode<NetworkView>>* list : {&m_SyncViews, &m_NonSyncViews})
        for (ListNode<NetworkView>& node : *list)
            if (node.GetData()->GetViewID() == id)
                return node.GetData();
    NetworkError(nullptr, "View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str());
    return nullptr;
}

NetworkViewID NetworkManager::AllocateSceneViewID()
{
    // One above the highest scene index in use, so gaps stay unfilled: 3 and 7 give 8. Without
    // scene views the result is 1, which keeps 0 out, the index ValidateSceneViewID rejects.
    uint32_t highest = 0;
    for (ListNode<NetworkView>& node : m_AllViews)
    {
        const NetworkViewID& id = node.GetData()->GetViewID();
        if (id.IsSceneID() && id.GetIndex() > highest)
            highest = id.GetIndex();
    }
    NetworkInfo(nullptr, "Allocating scene view ID to new object");
    NetworkViewID id;
    id.SetSceneID(highest + 1);
    return id;
}

void NetworkManager::ValidateSceneViewID(NetworkView& view, NetworkViewID& id)
{
    // A valid identifier is a scene identifier, has a nonzero index and is held by no other listed
    // view. The view itself is skipped in the comparison, or it would count as its own duplicate.
    // An invalid one is replaced in place.
    bool valid = id.IsSceneID() && id.GetIndex() != 0;
    for (List<ListNode<NetworkView>>* list : {&m_SyncViews, &m_NonSyncViews})
        for (ListNode<NetworkView>& node : *list)
            valid = valid && (node.GetData() == &view || node.GetData()->GetViewID() != id);
    if (valid)
        return;
    LogString("Fixing invalid scene view ID " + id.ToString());
    id = AllocateSceneViewID();
}

// Expects the caller to have loaded the message into m_BitStream, with the identifier or its
// timestamp at the front.
void NetworkManager::MsgStateUpdate(const SystemAddress& sender)
{
    BitStream& stream = m_BitStream;
    uint8_t id = 0;
    NetworkMessageInfo info;
    info.sender = 0;
    uint64_t timestamp = 0;
    NetworkViewID viewID;
    bool stamped = false;
    // Behind a timestamp the identifier is read a second time, so id ends as the kind of update,
    // which Unpack needs. A message that breaks off inside the stamp leaves stamped false and is
    // refused below.
    if (stream.Read8(id) && id == TransportMessage::kTimestamp)
        stamped = stream.Read64(timestamp) && stream.Read8(id);
    if ((id == TransportMessage::kTimestamp && !stamped) || !viewID.Read(stream))
    {
        NetworkError(nullptr, "Malformed state update from %s", sender.ToString().c_str());
        return;
    }
    if (stamped)
        info.timestamp = double(timestamp) / 1000.0;
    info.viewID = viewID;
    info.sender = GetIndexFromSystemAddress(sender);
    NetworkView* view = ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkWarning(nullptr, "Received state update for view id' %s' but the NetworkView doesn't exist",
                       viewID.ToString().c_str());
        return;
    }
    // The message carries only the view's identifier, so the group to check comes from the local
    // view. That is why the lookup has to come first.
    if (!MayReceiveFromPlayer(sender, view->GetGroup()))
    {
        NetworkInfo(view, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                    viewID.ToString().c_str(), int(view->GetGroup()));
        return;
    }
    if (IsClient())
    {
        // A client is the source of state for the views it owns, so an incoming update must not
        // overwrite them.
        if (!view->GetOwnerAddress().IsUnassigned())
        {
            NetworkError(view, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != m_ServerAddress)
        {
            NetworkError(view, "State update was received from someone else than the server. Packet was ignored. "
                               "Sender was %s",
                         sender.ToString().c_str());
            return;
        }
    }
    else if (GetNetworkViewIDOwner(viewID) != info.sender)
    {
        // Only the owner may move a view; scene views belong to the server.
        NetworkError(view, "State update for view '%s' from player %d, who does not own it. Packet was ignored.",
                     viewID.ToString().c_str(), info.sender);
        return;
    }
    view->Unpack(stream, info, id);
}

void NetworkManager::DispatchConnectionFailure(int id)
{
    SendToAllNetworkViews(kConnectionAttemptFailed, id);
}

void NetworkManager::ProcessPacket(uint8_t id)
{
    const SystemAddress sender = m_Packet->systemAddress;
    const std::string from = sender.ToString();
    switch (id)
    {
    case 1:
        return;
    case TransportMessage::kRemoteProcedureCall:
    {
        std::string error;
        if (!m_Peer->HandleRPCPacket(m_Packet->data.data(), m_Packet->data.size(), sender, error))
            NetworkError(nullptr, "%s", error.c_str());
        return;
    }
    case TransportMessage::kConnectionRequestAccepted:
        // Accepted connections are told apart by address: the facilitator first, then a server's
        // proxy, and anything left is taken as the way to the game server.
        if (sender == m_FacilitatorAddress && (m_UseNat || IsServer()))
        {
            NatConnectedToFacilitator();
            return;
        }
        if (IsServer() && sender == m_ProxyAddress)
        {
            if (m_UseProxy)
                SendProxyServerInit();
            else
                NetworkError(nullptr, "Connected to proxy server but proxy support not enabled.");
            return;
        }
        // Behind a proxy the sender is the proxy, so m_ServerAddress is left alone; it still holds
        // the real server that the connect message names.
        if (m_UseProxy)
            SendProxyClientConnect();
        else
        {
            m_ServerAddress = sender;
            SendClientInitRequest(sender);
        }
        NetworkInfo(nullptr, "Connected to %s\n", from.c_str());
        return;
    case TransportMessage::kConnectionAttemptFailed:
        NetworkError(nullptr, "The connection request to %s failed. Are you sure the server can be connected to?",
                     from.c_str());
        DispatchConnectionFailure(id);
        return;
    case TransportMessage::kAlreadyConnected:
        NetworkError(nullptr,
                     "Failed to connect to %s because this system is already connected. This can occur when the "
                     "network connection is disconnected too quickly for the remote system to receive the disconnect "
                     "notification, for example when using Network.Disconnect(0).",
                     from.c_str());
        DispatchConnectionFailure(id);
        return;
    case TransportMessage::kNewIncomingConnection:
        // The tester reaching this peer from outside: it is reachable.
        if (m_ConnectionTester != nullptr && sender == m_ConnectionTester->GetAddress())
        {
            m_ConnectionTester->ReportConnectedBack();
            m_TestStatus = 2;
            return;
        }
        if (IsServer())
        {
            NetworkInfo(nullptr, "New connection established (%s)", from.c_str());
            return;
        }
        // A peer that is not a server does not keep a connection it did not ask for.
        m_Peer->CloseConnection(sender, true);
        NetworkError(nullptr, "New incoming connection but not a server.");
        return;
    case TransportMessage::kNoFreeIncomingConnections:
        NetworkError(nullptr, "The system we attempted to connect to is not accepting new connections.");
        DispatchConnectionFailure(id);
        return;
    case TransportMessage::kDisconnectionNotification:
    case TransportMessage::kConnectionLost:
        // The order matters. The tester, former services, the proxy and the facilitator are sorted
        // out first, because whatever reaches the end counts as a lost player on a server or as
        // the lost server on a client.
        if (m_ConnectionTester != nullptr && sender == m_ConnectionTester->GetAddress())
            return;
        if (IsServer() && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress))
            return;
        if (sender == m_ProxyAddress && (m_UseProxy || IsServer()))
        {
            NetworkLog(nullptr, "Lost connection to proxy server at %s", from.c_str());
            // A client's every message went through the proxy: without it the
            // server is gone too, so the client leaves its role as when the
            // server goes, rather than keep sending state to nobody.
            if (IsClient())
                ClientConnectionDisconnected(id);
            return;
        }
        if (IsServer() && sender == m_FacilitatorAddress)
        {
            // A server wants to stay reachable for punch-through, so it renews this connection
            // instead of giving it up.
            if (m_Peer->Connect(sender.ToStringNoPort().c_str(), sender.port, std::string(), kConnectAttempts,
                                kConnectInterval))
                LogString("Connection lost to NAT facilitator, reconnecting.\n");
            else
                NetworkError(nullptr, "Failed to reconnect to NAT facilitator at %s\n", from.c_str());
            return;
        }
        if (IsServer())
        {
            NetworkInfo(nullptr, "A client has disconnected from this server. Player ID %d, IP %s",
                        GetIndexFromSystemAddress(sender), from.c_str());
            MsgClientDidDisconnect(sender);
        }
        else
        {
            LogString("The server has disconnected from the client. Most likely the server has shut down.");
            ClientConnectionDisconnected(id);
        }
        return;
    case TransportMessage::kPublicKeyMismatch:
        NetworkError(nullptr,
                     "We preset an RSA public key which does not match what the system we connected to is using.");
        DispatchConnectionFailure(id);
        return;
    case TransportMessage::kConnectionBanned:
        NetworkError(nullptr, "We are banned from the system we attempted to connect to.");
        DispatchConnectionFailure(id);
        return;
    case TransportMessage::kInvalidPassword:
        if (sender == m_ProxyAddress)
            NetworkError(nullptr, "The proxy server is using a password and has refused our connection because we "
                                  "did not set it correctly.");
        else
            NetworkError(nullptr, "The remote system is using a password and has refused our connection because we "
                                  "did not set the correct password.");
        DispatchConnectionFailure(id);
        return;
    case TransportMessage::kModifiedPacket:
        NetworkError(nullptr, "A packet has been tampered with in transit.");
        return;
    case TransportMessage::kPong:
        LogString("Received pong from " + from);
        if (m_NatConnectPending)
        {
            // Only the addresses that were pinged may steer the connect.
            if (std::find(m_NatConnectTargets.begin(), m_NatConnectTargets.end(), sender) == m_NatConnectTargets.end())
            {
                NetworkLog(nullptr, "Ignoring pong from %s, not an internal address of the target", from.c_str());
                return;
            }
            // Cleared before connecting, so that a pong from a second target finds nothing pending
            // and does not start another connect.
            m_NatConnectPending = false;
            m_NatConnectTargets.clear();
            Connect(sender.ToStringNoPort(), sender.port, m_ConnectPassword);
        }
        return;
    case NatMessage::kTargetNotConnected:
    case NatMessage::kConnectionToTargetLost:
    case NatMessage::kPunchthroughFailed:
    case NatMessage::kPunchthroughSucceeded:
        NatPunchthroughResult(id);
        return;
    case kStateUpdate:
    case kStateInitial:
        // MsgStateUpdate reads from m_BitStream, so the packet is loaded first, as it is for
        // relayed updates.
        m_BitStream.SetData(m_Packet->data.data(), m_Packet->data.size());
        MsgStateUpdate(sender);
        return;
    case kClientInit:
        MsgClientInit();
        return;
    case kProxyServerInit:
    case kProxyRelayedMessage:
        // Only the proxy this peer uses speaks for relayed players: from anyone
        // else a relayed message would let a client act as another player.
        if (!m_UseProxy || sender != m_ProxyAddress)
        {
            NetworkError(nullptr, "Relay message %d from %s, which is not the proxy in use; ignored",
                         int(m_Packet->data[0]), from.c_str());
            return;
        }
        if (m_Packet->data[0] == kProxyServerInit)
            MsgProxyServerInit();
        else
            MsgRelayedByProxy();
        return;
    case kRemoveRPCs:
        MsgRemoveRPCs();
        return;
    case kRequestClientInit:
    {
        BitStream request(m_Packet->data.data(), m_Packet->data.size());
        // MsgNewConnection expects the stream just past the identifier byte; the relayed path
        // skips it as well.
        request.IgnoreBits(8);
        // An unassigned address marks a client that is connected directly, whose address is then
        // taken from the packet.
        MsgNewConnection(SystemAddress(), request);
        return;
    }
    default:
        NetworkError(nullptr, "Unhandled message %d from %s", int(m_Packet->data[0]), from.c_str());
        return;
    }
}

// --- Initialisation of a client ---

void NetworkManager::SendClientInitRequest(const SystemAddress& server)
{
    BitStream request;
    request.Write8(kRequestClientInit);
    request.WriteInt32(kProtocolVersion);
    if (!m_Peer->Send(request, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, server, false))
        NetworkError(nullptr, "Failed to send client init to server.");
}

void NetworkManager::MsgNewConnection(const SystemAddress& relayedAddress, BitStream& request)
{
    const bool relayed = !relayedAddress.IsUnassigned();
    int32_t version = 0;
    if (!request.ReadInt32(version))
    {
        NetworkError(nullptr, "Malformed client initialization request from %s",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    if (!IsServer())
    {
        NetworkError(nullptr, "Client initialization request received but this is not a server.");
        return;
    }
    // Counted up before use, so the first client is 1 and 0 stays with the server. The number is
    // not reused within a session, unlike the init index, which goes back into use once its player
    // has left.
    const int playerIndex = ++m_HighestPlayerID;
    NetworkLog(nullptr, "Network protocol version %d connected", version);

    m_BitStream.Reset();
    PlayerTable player;
    player.playerIndex = playerIndex;
    player.initIndex = GetValidInitIndex();
    player.guid = TransportPeer::GuidToString(m_Packet->guid);
    player.address = relayed ? relayedAddress : m_Packet->systemAddress;
    player.relayed = relayed;
    m_Players.push_back(player);
    if (relayed)
        NetworkInfo(nullptr, "Registering new proxied client %s", relayedAddress.ToString().c_str());

    const uint32_t count = m_Allocator.GetInitialBatchCount();
    // MsgClientInit reads these fields back in the same order: identifier, version, server's
    // player, client's player, batch size, batch count and then the batches. A change here needs
    // the matching change there.
    m_BitStream.Write8(kClientInit);
    m_BitStream.WriteInt32(kProtocolVersion);
    m_BitStream.WriteInt32(m_PlayerID);
    m_BitStream.WriteInt32(playerIndex);
    m_BitStream.Write32(uint32_t(m_Allocator.GetBatchSize()));
    m_BitStream.Write32(count);
    // Each batch is allocated under the new player's index, so identifiers drawn from it can be
    // traced to that player.
    for (uint32_t i = 0; i < count; ++i)
        m_BitStream.Write32(m_Allocator.AllocateBatch(playerIndex));
    NetworkLog(nullptr, "Allocated %d batches of size %d for player %d", int(count), m_Allocator.GetBatchSize(),
               playerIndex);
    if (SendToPeer(player.address, relayed, m_BitStream, PacketReliability::kReliableOrdered))
        NetworkInfo(nullptr, "Sent initalization to player %d", playerIndex);
    else
        NetworkError(nullptr, "Failed to send initialization message to new client");
    // The buffered calls follow the initialization message, so the client knows its player ID and
    // its server before they arrive. Scripts hear of the player last, when the table entry is in
    // place and the answer has been sent.
    SendRPCBuffer(player);
    SendToAllNetworkViews(kPlayerConnected, playerIndex);
}

void NetworkManager::MsgClientInit()
{
    m_BitStream.SetData(m_Packet->data.data(), m_Packet->data.size());
    int32_t version = 0, serverPlayer = 0, ownPlayer = 0;
    uint32_t batchSize = 0, batchCount = 0;
    // The reads are chained, so the first missing field ends them. Nothing has been stored in the
    // manager yet.
    if (!m_BitStream.IgnoreBits(8) || !m_BitStream.ReadInt32(version) || !m_BitStream.ReadInt32(serverPlayer) ||
        !m_BitStream.ReadInt32(ownPlayer) || !m_BitStream.Read32(batchSize) || !m_BitStream.Read32(batchCount))
    {
        NetworkError(nullptr, "Malformed client initialization from %s", m_Packet->systemAddress.ToString().c_str());
        return;
    }
    // A count the following numbers cannot hold leaves the client as it was.
    if (batchCount > m_BitStream.GetNumberOfUnreadBits() / 32 || batchSize == 0 || batchSize > 0x7FFFFFFFu)
    {
        NetworkError(nullptr, "Client initialization from %s announces %u batches of size %u; refused",
                     m_Packet->systemAddress.ToString().c_str(), batchCount, batchSize);
        return;
    }
    m_PlayerID = ownPlayer;
    m_Allocator.Clear(int(batchSize), m_MinimumAllocatableViewIDs, serverPlayer, ownPlayer);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        m_BitStream.Read32(batch);
        m_Allocator.FeedAvailableBatchOnClient(batch);
    }
    // From now on messages for the server travel to the proxy, so its address takes the place of
    // the real server's.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    PlayerTable server;
    // The server gets an entry of its own, so group permissions and sender lookups work on a
    // client too. Its address is the one the packet came from, which is the proxy when one is in
    // use.
    server.playerIndex = serverPlayer;
    server.initIndex = 0;
    server.address = m_Packet->systemAddress;
    m_Players.push_back(server);
    // Set before the message below, so receivers of kConnectedToServer already see a client.
    m_Role = kClient;
    m_SendingGroups = 0xFFFFFFFFu;
    SendToAllNetworkViews(kConnectedToServer);
    NetworkInfo(nullptr, "Set player ID to %d\n", m_PlayerID);
}

void NetworkManager::MsgClientDidDisconnect(const SystemAddress& address)
{
    for (auto it = m_Players.begin(); it != m_Players.end(); ++it)
    {
        if (it->address != address)
            continue;
        // Marked before the message goes out, so receivers can tell that this entry is on its way
        // out.
        it->isDisconnected = true;
        // Both indices are copied first because the iterator may no longer be valid once the
        // receivers have run. The entry is then searched again by player index.
        const int playerIndex = it->playerIndex;
        const int initIndex = it->initIndex;
        SendToAllNetworkViews(kPlayerDisconnected, playerIndex);
        // Released only after the message, so a player added meanwhile cannot be given the index
        // of the one leaving.
        if (initIndex >= 0 && size_t(initIndex) < m_UsedInitIndices.size())
            m_UsedInitIndices[size_t(initIndex)] = false;
        // The message's receivers may have changed the list.
        for (auto entry = m_Players.begin(); entry != m_Players.end(); ++entry)
        {
            if (entry->playerIndex == playerIndex)
            {
                m_Players.erase(entry);
                break;
            }
        }
        return;
    }
    NetworkError(nullptr, "A client which was not in the connected player list disconnected. ???");
}

void NetworkManager::ClientConnectionDisconnected(int reason)
{
    // Sent while the role is still that of a client. Unlike Disconnect, this leaves the peer
    // running and clears just the role and the player table.
    SendToAllNetworkViews(kDisconnectedFromServer, reason);
    m_Role = kDisconnected;
    m_Players.clear();
}

// --- View identifier batches ---

NetworkManager* NetworkManager::FromParameters(const RPCParameters* parameters)
{
    // The cast relies on the constructor having stored the manager as the peer's user data. A call
    // without a recipient gives null, which the handlers test before anything else.
    return parameters->recipient != nullptr ? static_cast<NetworkManager*>(parameters->recipient->GetUserData())
                                            : nullptr;
}

bool NetworkManager::AllocateViewID(NetworkViewID& id)
{
    // The server hands itself a further batch when its own run out.
    if (IsServer() && m_Allocator.GetAvailableCount() == 0)
        m_Allocator.FeedAvailableBatchOnServer(m_Allocator.AllocateBatch(kServerPlayer));
    bool drawn = m_Allocator.AllocateViewID(id);
    // Number 0 of the server's first batch would be the all-zero
    // identifier, which means "none" (and, in a call-buffer removal, every
    // view): it is never handed out.
    if (drawn && id.IsZero())
    {
        // The skipped number may have been the batch's last: with a batch size of 1, drawing 0
        // empties it, and a second refill is needed before drawing again.
        if (IsServer() && m_Allocator.GetAvailableCount() == 0)
            m_Allocator.FeedAvailableBatchOnServer(m_Allocator.AllocateBatch(kServerPlayer));
        drawn = m_Allocator.AllocateViewID(id);
    }
    // A client orders further batches ahead of need, because the answer takes a round trip. If its
    // numbers do run out in the meantime, the result is false.
    if (IsClient())
        while (m_Allocator.ShouldRequestBatch())
            RequestViewIDBatch();
    return drawn;
}

void NetworkManager::RequestViewIDBatch()
{
    BitStream empty;
    // Counted before the call goes out; RPCReceiveViewIDBatch reports the batch's arrival to the
    // allocator.
    m_Allocator.AddRequestedBatch();
    if (!m_Peer->RPC(kRPCRequestViewIDBatch, empty, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                     m_ServerAddress, false, nullptr))
        NetworkError(nullptr, "Failed to request a view ID batch from the server");
}

void NetworkManager::RPCRequestViewIDBatch(RPCParameters* parameters)
{
    NetworkManager* manager = FromParameters(parameters);
    if (manager == nullptr)
        return;
    const int player = manager->GetIndexFromSystemAddress(parameters->sender);
    // Only a server hands out batches, and only to a listed player, since the batch is recorded
    // under that player's index.
    if (player == -1 || !manager->IsServer())
    {
        manager->NetworkError(nullptr, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = manager->m_Allocator.AllocateBatch(player);
    BitStream payload;
    payload.Write32(batch);
    if (manager->m_Peer->RPC(kRPCReceiveViewIDBatch, payload, PacketPriority::kHigh,
                             PacketReliability::kReliableOrdered, 0, parameters->sender, false, nullptr))
        manager->NetworkLog(nullptr, "Sent batch %d of size %d to %d\n", int(batch),
                            manager->m_Allocator.GetBatchSize(), player);
    else
        manager->NetworkError(nullptr, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(RPCParameters* parameters)
{
    NetworkManager* manager = FromParameters(parameters);
    if (manager == nullptr)
        return;
    // This constructor takes bytes, so a partial byte is rounded up: 33 bits need 5. The test for
    // 32 bits below uses the true length, so padding cannot pass as data.
    BitStream payload(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    if (parameters->numberOfBitsOfData < 32 || !payload.Read32(batch) ||
        parameters->sender != manager->m_ServerAddress)
    {
        manager->NetworkError(nullptr, "Failed receiving RPC batch index");
        return;
    }
    // The batch is made available before its request is marked as answered.
    manager->m_Allocator.FeedAvailableBatchOnClient(batch);
    manager->m_Allocator.ReceivedRequestedBatch();
}

// --- Context ---

NetworkManager* GetNetworkManagerPtr()
{
    // Null when no network manager is in the context slot.
    return static_cast<NetworkManager*>(GetManagerPtrFromContext(ManagerContext::kNetworkManager));
}

NetworkManager& GetNetworkManager()
{
    // Dereferences without a test, so call it only where the slot is known to be filled;
    // GetNetworkManagerPtr lets a caller check first.
    return *GetNetworkManagerPtr();
}
