// The master server client: a server announces its game as one row of the
// master server's table for its game type and keeps it current; a client
// fetches the table and turns its rows into host records. Registration
// travels over the network manager's game peer (the manager hands every
// packet from the master server's address here); queries use a peer of the
// interface's own, shut down after 20 idle seconds.
//
// A damaged table gives an empty host list (and the host-list event); a row
// without its name, addresses, port or GUID is skipped; at most 1,000 hosts
// are kept.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/NetTransport/LightweightDatabase.h"
#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"
#include "Runtime/BaseClasses/GameManager.h"

struct MessageIdentifier;

struct HostData
{
    int useNat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> ip;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

class MasterServerInterface final : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID_MasterServerInterface;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<MasterServerInterface> kTransferRedirects;
    static void RegisterClass();

    // Messages of the master server (beside the table service's 78–80).
    static constexpr uint8_t kRowIdentifier = 200;
    static constexpr uint8_t kRedirect = 201;
    static constexpr uint8_t kText = 202;
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr size_t kMaxHosts = 1000;
    enum Event
    {
        kEventEmptyGameType = 0,
        kEventEmptyGameName = 1,
        kEventServerNotRunning = 2,
        kEventRegistrationSucceeded = 3,
        kEventHostListReceived = 4,
    };
    static constexpr int kCellCount = 8;

    MasterServerInterface(MemLabelId label, ObjectCreationMode mode);
    ~MasterServerInterface() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void QueryHostList() { QueryHostList(m_GameType); }
    void Disconnect();
    void ProcessPacket(const Packet& packet);

    // The master server (dotted text; a host name is the setting's to
    // resolve). Not script-facing here.
    void SetMasterServerAddress(const SystemAddress& address) { m_MasterServerAddress = address; }
    // The host setting, resolved when the address is 0.
    void SetMasterServerHost(const std::string& host) { m_MasterServerHost = host; }
    const SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetUpdateInterval(int seconds) { m_UpdateInterval = seconds; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    const std::vector<HostData>& GetHostList() const { return m_Hosts; }
    int GetRowID() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_RegistrationPending; }
    bool IsQueryPending() const { return m_QueryPending; }
    TransportPeer& GetQueryPeer() { return *m_QueryPeer; }

    // Seconds since the epoch; the system's clock when unset (tests move it).
    using Clock = time_t (*)();
    void SetClock(Clock clock) { m_Clock = clock; }

private:
    bool PopulateUpdate(const std::string& name, const std::string& comment);
    bool PopulateUpdate() { return PopulateUpdate(m_GameName, m_Comment); }
    bool CheckServerConnection();
    void ServerConnect();
    void ClientConnect();
    void SendRow(bool withRowID);
    void ReadHostList(const Packet& packet);
    void Redirect(const Packet& packet);
    time_t Now() const { return m_Clock != nullptr ? m_Clock() : time(nullptr); }
    void Raise(const MessageIdentifier& message, int value);

    std::unique_ptr<TransportPeer> m_QueryPeer;
    LightweightDatabaseClient m_QueryClient;
    LightweightDatabaseClient m_RegistrationClient;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_Hosts;
    int m_RowID = -1;
    bool m_Registered = false;
    time_t m_LastUpdateTime = 0;
    SystemAddress m_MasterServerAddress = SystemAddress(0, kDefaultPort);
    std::string m_MasterServerHost;
    uint8_t m_Version[3] = {2, 0, 0};
    DatabaseCellUpdate m_Cells[kCellCount];
    int m_UpdateInterval = 10;
    bool m_DedicatedServer = false;
    time_t m_LastQueryTime = 0;
    Clock m_Clock = nullptr;
};

MasterServerInterface& GetMasterServerInterface();
MasterServerInterface* GetMasterServerInterfacePtr();
void RegisterClass_MasterServerInterface();
