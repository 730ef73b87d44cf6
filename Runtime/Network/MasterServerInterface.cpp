/*
 * Registers a running game with the master server and fetches the list of registered games. The
 * two jobs use different peers: registration goes through the network manager's game peer, queries
 * through m_QueryPeer. When no connection is up, both work in two steps: the request is stored and
 * marked pending, and ProcessPacket repeats it once the connection is accepted. NetworkUpdate
 * drives the regular host updates and hands the query peer's packets to ProcessPacket. A repeated
 * request is built from the game type, name and comment members, so they must outlive the call
 * that set them.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <climits>
#include <cstring>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr unsigned kMasterConnectAttempts = 12;
constexpr unsigned kMasterConnectInterval = 500;
// RegisterHost calls closer than this to the last send are dropped without a log or an event.
constexpr int kRegistrationSpacing = 2;
constexpr int kQueryPeerIdleSeconds = 20;
constexpr size_t kSlot = 16;
constexpr const char* kUnresolvedMasterServer =
    "Cannot resolve master server address, you must be connected to the internet before using it or set the "
    "address to something accessible to you.";

// The order must match the column names in the constructor, and RowCell repeats it four cells
// later.
enum Cell
{
    kCellNat,
    kCellName,
    kCellPlayers,
    kCellLimit,
    kCellPassword,
    kCellIP,
    kCellPort,
    kCellComment,
};

// Host list rows: the first four cells are the master server's own.
enum RowCell
{
    kRowNat = 4,
    kRowName,
    kRowPlayers,
    kRowLimit,
    kRowPassword,
    kRowIP,
    kRowPort,
    kRowComment,
    kRowGuid,
    kRowCellCount,
};

// Null for a cell that is absent, empty or of another type, so one check covers them all. A
// negative index turns into a huge size_t and fails the bound as well. The pointer goes into the
// row and lasts no longer than the row's cells do.
const DatabaseCell* CellOf(const DatabaseRow& row, int index, DatabaseCellType type)
{
    if (size_t(index) >= row.cells.size() || row.cells[index].isEmpty || row.cells[index].type != type)
        return nullptr;
    return &row.cells[index];
}

// A peer's number that no int holds (NaN among them) counts as missing.
int NumberOf(const DatabaseRow& row, int index)
{
    const DatabaseCell* cell = CellOf(row, index, DatabaseCellType::kNumeric);
    // Casting a double outside int's range is undefined, hence the check. The bounds are exclusive
    // because the cast drops the fraction: 2147483647.5 still becomes INT_MAX. NaN fails both
    // comparisons, and the negation sends it to 0.
    if (cell == nullptr || !(cell->number > double(INT_MIN) - 1.0 && cell->number < double(INT_MAX) + 1.0))
        return 0;
    return int(cell->number);
}

// The packet's bytes after its identifier.
BitStream AfterIdentifier(const Packet& packet)
{
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    return stream;
}

void LogError(const std::string& text)
{
    // The text is an argument, not the format, so a percent sign in it stays plain text. LogDebug
    // depends on the same form, as it carries the game name and comment.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkError(nullptr, "%s", text.c_str());
    else
        ErrorString(text);
}

void LogInfo(const std::string& text)
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkInfo(nullptr, "%s", text.c_str());
    else
        LogString(text);
}

void LogDebug(const std::string& text)
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetworkLog(nullptr, "%s", text.c_str());
}
}  // namespace

void MasterServerInterface::RegisterClass()
{
    RegisterObjectClass<MasterServerInterface>("MasterServerInterface", false);
}

void RegisterClass_MasterServerInterface()
{
    RegisterInitializeClassCallback(ClassID_MasterServerInterface, &MasterServerInterface::RegisterClass, nullptr,
                                    nullptr, nullptr);
}

MasterServerInterface::MasterServerInterface(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode), m_QueryPeer(std::make_unique<TransportPeer>())
{
    static const char* const kColumns[kCellCount] = {"NAT",  "Game name", "Connected players", "Player limit",
                                                     "Password protected", "IP address", "Port", "Comment"};
    for (int i = 0; i < kCellCount; ++i)
        m_Cells[i].columnName = kColumns[i];
    m_LastQueryTime = Now();
}

MasterServerInterface::~MasterServerInterface() = default;

template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    // Adds no field of its own, so addresses, names and the update interval are not serialized
    // with the object.
    Super::Transfer(transfer);
}

const ObjectTransferRedirects<MasterServerInterface> MasterServerInterface::kTransferRedirects;

void MasterServerInterface::Raise(const MessageIdentifier& message, int value)
{
    MessageData data;
    data.SetInt(value);
    SendMessageToEveryone(message, data);
}

// --- Registration ---

bool MasterServerInterface::CheckServerConnection()
{
    // True means the game peer is connected and the caller may send now. False can also mean that
    // a connection was just started; the caller then returns, and ProcessPacket registers the host
    // when it is accepted.
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return false;
    if (!ResolveAddress(m_MasterServerAddress, m_MasterServerHost, kUnresolvedMasterServer))
        return false;
    TransportPeer& peer = manager->GetPeer();
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    ServerConnect();
    return false;
}

void MasterServerInterface::ServerConnect()
{
    TransportPeer& peer = GetNetworkManager().GetPeer();
    const std::string host = m_MasterServerAddress.ToStringNoPort();
    if (!peer.Connect(host.c_str(), m_MasterServerAddress.port, std::string(), kMasterConnectAttempts, kMasterConnectInterval))
    {
        LogError("Internal error while attempting to connect to master server\n");
        Raise(kMasterServerConnectionAttemptFailed, -5);
    }
    LogInfo("Attempting to connect to master server at " + host + ":" + std::to_string(m_MasterServerAddress.port));
    m_RegistrationPending = true;
}

bool MasterServerInterface::PopulateUpdate(const std::string& name, const std::string& comment)
{
    NetworkManager& manager = GetNetworkManager();
    char addresses[10][16];
    const int count = GetIPs(addresses);
    if (count == 0)
        LogError("Could not retrieve internal IP address. Host registration failed.");
    // One zero-filled slot of 16 bytes per address; ReadHostList splits the cell the same way.
    std::vector<uint8_t> ip(size_t(count) * kSlot, 0);
    for (int i = 0; i < count; ++i)
        std::memcpy(ip.data() + size_t(i) * kSlot, addresses[i], kSlot);
    // The server's own player counts unless the server is dedicated: 3 connections of at most 8
    // are reported as 4 of 9, or as 3 of 8 when dedicated.
    const int own = m_DedicatedServer ? 0 : 1;
    DatabaseCell wanted[kCellCount];
    wanted[kCellNat].SetNumber(manager.GetUseNat() ? 1 : 0);
    wanted[kCellName].SetText(name);
    wanted[kCellPlayers].SetNumber(manager.GetConnectionCount() + own);
    wanted[kCellLimit].SetNumber(manager.GetMaxConnections() + own);
    wanted[kCellPassword].SetNumber(manager.IsPasswordProtected() ? 1 : 0);
    wanted[kCellIP].SetBytes(ip.data(), ip.size());
    wanted[kCellPort].SetNumber(manager.GetPort());
    wanted[kCellComment].SetText(comment);
    // Without a local address every update counts as a change.
    bool unchanged = count > 0;
    // An empty stored cell counts as changed, so the first call reports a change.
    for (int i = 0; i < kCellCount && unchanged; ++i)
        unchanged = !m_Cells[i].cell.isEmpty && m_Cells[i].cell == wanted[i];
    if (unchanged)
        return false;
    // From here on the wanted values count as sent, so a caller that gets true must send the row.
    for (int i = 0; i < kCellCount; ++i)
        m_Cells[i].cell = wanted[i];
    if (count == 0)
        m_Cells[kCellIP].cell.Clear();
    return true;
}

void MasterServerInterface::SendRow(bool withRowID)
{
    const uint32_t rowID = uint32_t(m_RowID);
    m_RegistrationClient.UpdateRow(m_Version, m_GameType, std::string(), 1, withRowID ? &rowID : nullptr, m_Cells,
                                   kCellCount, m_MasterServerAddress);
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // While a connection attempt runs, the accept branch of ProcessPacket will make this call
    // itself with the stored names. The spacing keeps repeated calls from sending again within 2
    // seconds.
    if (m_RegistrationPending || Now() - m_LastUpdateTime < kRegistrationSpacing)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        LogError("Empty game type given during host registration, aborting");
        Raise(kMasterServerEvent, kEventEmptyGameType);
        return;
    }
    if (gameName.empty())
    {
        LogError("Empty game name given during host registration, aborting");
        Raise(kMasterServerEvent, kEventEmptyGameName);
        return;
    }
    if (manager == nullptr || manager->GetPort() == 0)
    {
        LogError("It's not possible to register a host until it is running.");
        Raise(kMasterServerEvent, kEventServerNotRunning);
        return;
    }
    // Stored before the connection check: without a connection the check only starts one and
    // returns false, and the repeated call takes its arguments from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_RegistrationClient.Attach(&manager->GetPeer());
    if (!CheckServerConnection())
        return;
    // The result is ignored because a registration is sent even when no value has changed. The
    // call is still needed to fill the cells that SendRow sends.
    PopulateUpdate();
    m_LastUpdateTime = Now();
    // Sent without a row ID; the identifier message that ProcessPacket handles supplies the one
    // for later updates.
    SendRow(false);
    const bool nat = manager->GetUseNat();
    LogDebug(std::string("Sent ") + (nat ? "" : "non-") + "NAT assisted host registration to master server: " +
             m_GameName + ", " + std::to_string(int(m_Cells[kCellPlayers].cell.number)) + " of " +
             std::to_string(int(m_Cells[kCellLimit].cell.number)) + " players, " +
             (manager->IsPasswordProtected() ? "password protected" : "not password protected") + ", " + m_Comment);
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    // The connection is checked first because PopulateUpdate stores the new values as if sent. In
    // the other order, a change found while disconnected would no longer show up as one in the
    // next comparison.
    if (!CheckServerConnection() || !PopulateUpdate())
        return;
    m_LastUpdateTime = Now();
    // -1 means no identifier is known, so the row goes out as a new one.
    if (m_RowID != -1)
    {
        SendRow(true);
        LogInfo("Sent host update to master server with identifier " + std::to_string(m_RowID));
    }
    else
    {
        SendRow(false);
        LogInfo("Sent new host update to master server");
    }
    m_Registered = true;
}

// The row is removed only over a connection that is already up; none is opened for it. The local
// state is cleared in either case, which also stops the timed updates.
void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* manager = GetNetworkManagerPtr())
    {
        TransportPeer& peer = manager->GetPeer();
        if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        {
            LightweightDatabaseClient remover;
            remover.Attach(&peer);
            remover.RemoveRow(m_GameType, std::string(), uint32_t(m_RowID), m_MasterServerAddress);
        }
        if (manager->IsServer())
            m_RegistrationClient.Detach();
    }
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

// --- Queries ---

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Set before the checks, so even a call dropped as pending keeps the query peer from being
    // shut down as idle.
    m_LastQueryTime = Now();
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        LogError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveAddress(m_MasterServerAddress, m_MasterServerHost, kUnresolvedMasterServer))
        return;
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_Version, m_GameType, std::string(), m_MasterServerAddress);
        return;
    }
    ClientConnect();
    m_QueryPending = true;
}

void MasterServerInterface::ClientConnect()
{
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
    {
        Raise(kMasterServerConnectionAttemptFailed, -2);
        return;
    }
    m_QueryClient.Attach(m_QueryPeer.get());
    const std::string host = m_MasterServerAddress.ToStringNoPort();
    if (!m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, std::string(), kMasterConnectAttempts,
                              kMasterConnectInterval))
    {
        if (m_QueryPeer->NumberOfConnections() >= m_QueryPeer->GetMaximumNumberOfPeers())
            LogError("Internal error while connecting to master server. Too many connected peers.");
        else
        {
            LogError("Internal error while attempting to connect to master server.");
            // -2, -3 and -5 tell local failures apart; failures reported by the transport raise
            // that message's own number instead.
            Raise(kMasterServerConnectionAttemptFailed, -3);
        }
    }
}

void MasterServerInterface::Disconnect()
{
    m_QueryPeer->Shutdown(200);
    m_QueryClient.Detach();
}

// --- The frame ---

void MasterServerInterface::NetworkUpdate()
{
    // The last update time moves only when a row is sent. With an interval of 10, the values are
    // compared once more than 10 seconds have passed since the last send. If nothing changed, each
    // further frame compares again, so the next change goes out in the frame that finds it.
    if (m_UpdateInterval > 0 && m_Registered && Now() - m_LastUpdateTime > m_UpdateInterval &&
        m_GameName.size() >= 2 && !m_RegistrationPending)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // The query peer is kept while a registration is active or pending, and otherwise for 20
    // seconds after the last query.
    if (!m_Registered && !m_RegistrationPending && Now() - m_LastQueryTime > kQueryPeerIdleSeconds)
    {
        m_QueryPeer->Shutdown(50);
        return;
    }
    while (Packet* packet = m_QueryPeer->Receive())
    {
        ProcessPacket(*packet);
        m_QueryPeer->DeallocatePacket(packet);
        if (!m_QueryPeer->IsActive())
            break;
    }
}

void MasterServerInterface::ProcessPacket(const Packet& packet)
{
    if (packet.data.empty())
        return;
    const std::string from = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManagerPtr();
    const bool server = manager != nullptr && manager->IsServer();
    switch (packet.data[0])
    {
    case TransportMessage::kConnectionRequestAccepted:
        LogInfo("Connected to master server at " + from);
        if (m_RegistrationPending)
        {
            // Cleared before the call, because RegisterHost returns at once while the flag is set.
            // The query flag below works the same way.
            m_RegistrationPending = false;
            RegisterHost(m_GameType, m_GameName, m_Comment);
        }
        if (m_QueryPending)
        {
            m_QueryPending = false;
            QueryHostList(m_GameType);
        }
        return;
    case TransportMessage::kConnectionAttemptFailed:
        LogError("Failed to connect to master server at " + from);
        Raise(kMasterServerConnectionAttemptFailed, TransportMessage::kConnectionAttemptFailed);
        m_RegistrationPending = false;
        m_Registered = false;
        return;
    case TransportMessage::kAlreadyConnected:
        LogError("Already connected to the master server, the server probably hasn't cleaned up because of an "
                 "abrupt disconnection.");
        Raise(kMasterServerConnectionAttemptFailed, TransportMessage::kAlreadyConnected);
        m_QueryPending = false;
        return;
    case TransportMessage::kDisconnectionNotification:
        LogInfo("Disconnected from master server");
        Raise(kDisconnectedFromMasterServer, TransportMessage::kDisconnectionNotification);
        m_QueryPending = false;
        return;
    case TransportMessage::kConnectionLost:
        if (server)
        {
            LogInfo("Lost connection to master server, reconnecting and resending host info");
            // If the peer reports no connection, SendHostUpdate opens a new one, which sets the
            // pending flag again, and the accept branch then registers the host from the stored
            // names.
            m_RegistrationPending = false;
            m_Registered = false;
            SendHostUpdate();
            return;
        }
        LogError("Connection with master server lost");
        Raise(kDisconnectedFromMasterServer, TransportMessage::kConnectionLost);
        m_QueryPending = false;
        return;
    case TransportMessage::kConnectionBanned:
        LogError("Temporarily banned from the master server");
        Raise(kMasterServerConnectionAttemptFailed, TransportMessage::kConnectionBanned);
        return;
    case DatabaseMessage::kQueryReply:
        ReadHostList(packet);
        return;
    case DatabaseMessage::kUnknownTable:
        LogError("Unkown game type");
        return;
    case DatabaseMessage::kIncorrectPassword:
        LogError("Incorrect master server password");
        return;
    case kRowIdentifier:
    {
        BitStream stream = AfterIdentifier(packet);
        uint32_t id = 0;
        if (!stream.Read32(id))
        {
            LogError("Malformed row identifier from master server " + from);
            return;
        }
        LogInfo("Received identifier " + std::to_string(id) + " from master server");
        Raise(kMasterServerEvent, kEventRegistrationSucceeded);
        m_RowID = int(id);
        return;
    }
    case kRedirect:
        Redirect(packet);
        return;
    case kText:
    {
        BitStream stream = AfterIdentifier(packet);
        int32_t length = 0;
        if (!stream.ReadInt32(length) || length <= 0)
            return;
        // A length past the packet is cut to the packet.
        const size_t available = stream.GetNumberOfUnreadBits() / 8;
        // A stated length of 500 with 20 bytes left gives a string of 20 bytes.
        std::string text(size_t(length) < available ? size_t(length) : available, '\0');
        stream.ReadBytes(text.data(), text.size());
        // Cuts at the first zero byte, so a terminator or padding counted in the length does not
        // reach the log.
        text.resize(std::strlen(text.c_str()));
        LogString("Message from master server: " + text);
        return;
    }
    default:
        LogError("Unknown message from master server (" + from + ") " + std::to_string(int(packet.data[0])));
        return;
    }
}

void MasterServerInterface::ReadHostList(const Packet& packet)
{
    LogInfo("Incoming host list query response from master server.");
    // Emptied before parsing, so an unreadable reply leaves an empty list and not the previous
    // one. The event at the end is raised in both cases.
    m_Hosts.clear();
    BitStream stream = AfterIdentifier(packet);
    DatabaseTable table;
    if (TableSerializer::DeserializeTable(stream, table))
    {
        for (const DatabaseRow& row : table.rows)
        {
            if (m_Hosts.size() >= kMaxHosts)
                break;
            const DatabaseCell* name = CellOf(row, kRowName, DatabaseCellType::kText);
            const DatabaseCell* ip = CellOf(row, kRowIP, DatabaseCellType::kBinary);
            const DatabaseCell* guid = CellOf(row, kRowGuid, DatabaseCellType::kText);
            // Name, addresses, guid and a nonzero port are required. Port 0 covers a missing cell
            // too, since NumberOf returns 0 for it. The other numbers fall back to 0 and the
            // comment to empty. A rejected row is skipped and the rows after it are still read.
            if (name == nullptr || ip == nullptr || ip->bytes.empty() || NumberOf(row, kRowPort) == 0 ||
                guid == nullptr)
            {
                LogError("Received malformed data in the host list from the master server\n");
                continue;
            }
            HostData host;
            host.useNat = NumberOf(row, kRowNat);
            host.gameType = m_GameType;
            host.gameName = name->text;
            host.connectedPlayers = NumberOf(row, kRowPlayers);
            host.playerLimit = NumberOf(row, kRowLimit);
            host.port = NumberOf(row, kRowPort);
            host.passwordProtected = NumberOf(row, kRowPassword) != 0;
            if (const DatabaseCell* comment = CellOf(row, kRowComment, DatabaseCellType::kText))
                host.comment = comment->text;
            host.guid = guid->text;
            // Slots cannot be told apart when the size is no multiple of 16. 32 bytes give up to
            // two addresses; with 20 the error is logged and the host is kept with none.
            if (ip->bytes.size() % kSlot != 0)
            {
                char text[96];
                std::snprintf(text, sizeof text, "Malformed data inside IP information packet. Size was %f",
                              double(ip->bytes.size()));
                LogError(text);
            }
            else
                for (size_t at = 0; at < ip->bytes.size(); at += kSlot)
                {
                    const char* slot = reinterpret_cast<const char*>(ip->bytes.data() + at);
                    const std::string address(slot, strnlen(slot, kSlot));
                    // The first empty slot ends the list; slots after it are not read.
                    if (address.empty())
                        break;
                    host.ip.push_back(address);
                }
            m_Hosts.push_back(std::move(host));
        }
    }
    Raise(kMasterServerEvent, kEventHostListReceived);
}

void MasterServerInterface::Redirect(const Packet& packet)
{
    BitStream stream = AfterIdentifier(packet);
    SystemAddress master, facilitator;
    // Both addresses are read before anything changes, so a short packet leaves the current master
    // server in use.
    if (!stream.ReadAddress(master) || !stream.ReadAddress(facilitator))
    {
        LogError("Malformed redirect from master server " + packet.systemAddress.ToString());
        return;
    }
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr)
    {
        manager->SwapFacilitatorID(facilitator);
        manager->SetOldMasterServerAddress(m_MasterServerAddress);
    }
    const SystemAddress old = m_MasterServerAddress;
    m_MasterServerAddress = master;
    // A registration with the old server does not hold for the new one; the flag is set again once
    // a row has been sent there.
    m_RegistrationPending = false;
    m_Registered = false;
    if (manager != nullptr && manager->IsServer())
    {
        // Only this one connection is closed, since the game peer also carries the players. The
        // query peer further down can be shut down whole.
        manager->GetPeer().CloseConnection(old, true);
        LogInfo("Redirecting master server host updates to " + master.ToString());
        LogInfo("Changing facilitator location to " + facilitator.ToString());
        SendHostUpdate();
        return;
    }
    LogInfo("Redirecting master server host list queries to " + master.ToString());
    LogInfo("Changing facilitator location to " + facilitator.ToString());
    m_QueryPeer->Shutdown(200);
    m_QueryClient.Detach();
    QueryHostList(m_GameType);
}

// --- Quitting ---

void MasterServerInterface::NetworkOnApplicationQuit()
{
    // Drops the names, flags and settings of this run. No row removal is sent here; UnregisterHost
    // does that.
    m_QueryPeer->Shutdown(100);
    m_Hosts.clear();
    m_MasterServerAddress = SystemAddress(0, kDefaultPort);
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RegistrationPending = false;
    m_QueryPending = false;
    m_Registered = false;
    m_RowID = -1;
    m_UpdateInterval = 10;
    m_DedicatedServer = false;
}

void MasterServerInterface::MainThreadCleanup()
{
    // The query client was attached to its peer by raw pointer, so it is detached before that peer
    // is destroyed. The peer is replaced, not set to null, because the other methods use it
    // without a check.
    m_QueryClient.Detach();
    m_RegistrationClient.Detach();
    m_QueryPeer.reset(new TransportPeer());
    Super::MainThreadCleanup();
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerPtrFromContext(ManagerContext::kMasterServerInterface));
}

MasterServerInterface& GetMasterServerInterface()
{
    // Needs the manager to exist; where it may not, use GetMasterServerInterfacePtr and test the
    // result.
    return *GetMasterServerInterfacePtr();
}
