/*
 * Drives a MasterServerInterface against fake master servers, on a clock that moves only when a
 * test moves it. Tests that need a full exchange step the fakes and the interface in turn until a
 * condition holds. The table of damaged and odd answers instead builds packets by hand and passes
 * them straight to ProcessPacket. Outcomes are read from the host list, the interface's flags, the
 * fakes' counters, the recorded events and the log. A test sets the master server's address before
 * it registers, queries or injects a packet.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

#include "Platform/Native/NetTransport/LightweightDatabase.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "tools/fakeservers/NetServices/FakeMasterServer.h"

using namespace nettest;

namespace
{
// Global because the interface's Clock is a plain function pointer, which cannot capture a
// fixture. SetUp resets it, so time moved by one test does not leak into the next.
time_t gMasterClock = 1000000;
time_t MasterClock()
{
    return gMasterClock;
}

// Stands in for the machine's own interface list, so the address a server registers is the same
// wherever the tests run.
bool OneInterface(std::vector<NetworkInterfaceAddress>& out)
{
    NetworkInterfaceAddress lan;
    lan.name = "eth0";
    lan.up = true;
    lan.hasIPv4 = true;
    lan.ipv4 = htonl(0x0a010203u);  // 10.1.2.3
    out = {lan};
    return true;
}

class MasterServerTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        SetInterfaceLister(&OneInterface);
        gMasterClock = 1000000;
        m_Master = Make<MasterServerInterface>();
        m_Master->SetClock(&MasterClock);
        SetManagerPtrInContext(ManagerContext::kMasterServerInterface, m_Master);
        ASSERT_TRUE(m_Fake.Start());
    }
    // The context pointer is cleared before the object is destroyed, so a lookup cannot reach a
    // dead interface. The real interface lister returns last, after the base fixture has shut
    // down.
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kMasterServerInterface, nullptr);
        DestroySingleObject(m_Master);
        NetworkTest::TearDown();
        SetInterfaceLister(nullptr);
    }
    // A running server that the interface registers for.
    NetworkManager& RunningServer()
    {
        // Registration looks at the context's network manager, so the server must be installed
        // there before RegisterHost is called.
        NetworkManager& server = Server();
        SetManagerPtrInContext(ManagerContext::kNetworkManager, &server);
        return server;
    }
    // Each step updates the fakes, then the interface, then asks the condition, which therefore
    // sees what the interface made of that step. m_Fake is always stepped; further fakes must be
    // listed or they never answer.
    bool Pump(const std::function<bool()>& done, std::initializer_list<fakenet::FakeMasterServer*> fakes = {})
    {
        return PumpUntil([&] {
            m_Fake.Update();
            for (fakenet::FakeMasterServer* fake : fakes)
                fake->Update();
            m_Master->NetworkUpdate();
            return done();
        });
    }
    // Runs for a while without a condition (what must not happen).
    void Settle(std::initializer_list<fakenet::FakeMasterServer*> fakes = {})
    {
        // The condition is never met, so pumping runs to the limit of 300. Callers then check that
        // a counter has not moved.
        PumpUntil(
            [&] {
                m_Fake.Update();
                for (fakenet::FakeMasterServer* fake : fakes)
                    fake->Update();
                m_Master->NetworkUpdate();
                return false;
            },
            300);
    }
    void ProcessFromMaster(const BitStream& stream)
    {
        Packet packet;
        // The packet carries the current master server address as its sender, so set that address
        // first. The bytes are copied, which leaves the caller's stream intact.
        packet.systemAddress = m_Master->GetMasterServerAddress();
        packet.data.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        m_Master->ProcessPacket(packet);
    }
    // A host-list answer of one row of thirteen cells; the IP cell as given.
    static BitStream HostList(const std::vector<uint8_t>& ip, bool withGuid = true, double players = 2,
                              double port = 4321)
    {
        DatabaseTable table;
        for (int i = 0; i < 13; ++i)
        {
            // The types must agree with the setters below: text for 5 and 12, binary for 9,
            // numbers for 6, 7 and 10. The remaining cells stay unset.
            const DatabaseCellType type = i == 5 || i == 11 || i == 12 ? DatabaseCellType::kText
                                          : i == 9                     ? DatabaseCellType::kBinary
                                                                       : DatabaseCellType::kNumeric;
            table.columns.push_back({"c" + std::to_string(i), type});
        }
        DatabaseRow row;
        row.cells.resize(13);
        row.cells[5].SetText("Ludra Demo");
        row.cells[6].SetNumber(players);
        row.cells[7].SetNumber(9);
        row.cells[9].SetBytes(ip.data(), ip.size());
        row.cells[10].SetNumber(port);
        // Without a GUID the cell is left unset rather than given empty text, which makes it a
        // missing value.
        if (withGuid)
            row.cells[12].SetText("123");
        table.rows.push_back(row);
        BitStream stream;
        stream.Write8(DatabaseMessage::kQueryReply);
        TableSerializer::SerializeTable(table, stream);
        return stream;
    }

    MasterServerInterface* m_Master = nullptr;
    fakenet::FakeMasterServer m_Fake;
};

// Packs addresses into 16-byte slots: the first starts at byte 0, the second at 16. Zero fill ends
// each text and leaves unused slots empty. The size must reach past the end of the last address,
// as the copy does not check it.
std::vector<uint8_t> Slots(std::initializer_list<const char*> addresses, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    size_t at = 0;
    for (const char* address : addresses)
    {
        std::memcpy(bytes.data() + at, address, std::strlen(address));
        at += 16;
    }
    return bytes;
}
}  // namespace

TEST_F(MasterServerTest, AServerRegistersOnceAndAQueryFindsIt)
{
    NetworkManager& server = RunningServer();
    m_Master->SetMasterServerAddress(m_Fake.GetAddress());
    m_Master->RegisterHost("zuv-demo", "Ludra Demo", "two players");
    m_Master->RegisterHost("zuv-demo", "Ludra Demo", "two players");
    // The row ID stays -1 until the master server has answered with the row's identifier.
    ASSERT_TRUE(Pump([&] { return m_Master->GetRowID() != -1; }));
    EXPECT_EQ(CountHeard("OnMasterServerEvent", MasterServerInterface::kEventRegistrationSucceeded), 1);
    // Once connected, a second registration within 2 seconds sends nothing either.
    m_Master->RegisterHost("zuv-demo", "Ludra Demo", "two players");
    Settle();
    // One update covers all three calls: the second came while the first was pending, and the
    // third at an unchanged clock time.
    EXPECT_EQ(m_Fake.GetUpdateCount(), 1);

    m_Master->QueryHostList("zuv-demo");
    ASSERT_TRUE(Pump([&] { return CountHeard("OnMasterServerEvent", MasterServerInterface::kEventHostListReceived); }));
    ASSERT_EQ(m_Master->GetHostList().size(), 1u);
    const HostData& host = m_Master->GetHostList()[0];
    EXPECT_EQ(host.gameType, "zuv-demo");
    EXPECT_EQ(host.gameName, "Ludra Demo");
    EXPECT_EQ(host.comment, "two players");
    EXPECT_EQ(host.connectedPlayers, 1);
    EXPECT_EQ(host.playerLimit, 9);
    EXPECT_EQ(host.port, server.GetPort());
    // The single entry is the address from OneInterface.
    EXPECT_EQ(host.ip, std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(host.guid, TransportPeer::GuidToString(server.GetPeer().GetGuid()));
    EXPECT_FALSE(host.passwordProtected);
}

TEST_F(MasterServerTest, ARegisteredServerRefreshesOnlyANameOfTwoCharactersOrMore)
{
    NetworkManager& server = RunningServer();
    m_Master->SetMasterServerAddress(m_Fake.GetAddress());
    for (const char* name : {"x", "xy"})
    {
        // The fake's counter runs on through both passes, so expectations are relative to its
        // value at the start of the pass.
        const int before = m_Fake.GetUpdateCount();
        m_Master->UnregisterHost();
        // Three seconds get past the 2-second window in which a repeated registration sends
        // nothing.
        gMasterClock += 3;
        // The first pass leaves the password as "changed"; resetting it makes the later assignment
        // a real change in the second pass too.
        server.SetIncomingPassword("");
        m_Master->RegisterHost("zuv-demo", name, "");
        ASSERT_TRUE(Pump([&] { return m_Fake.GetUpdateCount() == before + 1; })) << name;
        // Eleven seconds exceed the default update interval of 10, so a refresh is due, and the
        // new password gives it something to report.
        gMasterClock += 11;
        server.SetIncomingPassword("changed");
        const bool refreshes = std::strlen(name) >= 2;
        if (refreshes)
        {
            EXPECT_TRUE(Pump([&] { return m_Fake.GetUpdateCount() == before + 2; })) << name;
        }
        else
        {
            Settle();
            EXPECT_EQ(m_Fake.GetUpdateCount(), before + 1) << name;
        }
    }
}

TEST_F(MasterServerTest, HostListRowsAndMessagesFromTheMasterServer)
{
    m_Master->SetMasterServerAddress(m_Fake.GetAddress());
    // ip and players are compared only when one host is expected, and a null log skips the log
    // check. The default of 2 players matches HostList's default.
    struct Case
    {
        const char* what;
        BitStream answer;
        size_t hosts;
        std::vector<std::string> ip;
        const char* log;
        int players = 2;
    };
    // A query reply that breaks off after two bytes of table data.
    BitStream damaged;
    damaged.Write8(DatabaseMessage::kQueryReply);
    damaged.Write16(3);
    // The text claims a length of 100 but carries 3 bytes; the log must show just those 3.
    BitStream text;
    text.Write8(MasterServerInterface::kText);
    text.WriteInt32(100);
    text.WriteBytes("abc", 3);
    BitStream unknown;
    unknown.Write8(99);
    // 40 bytes are two slots and 8 left over, so the addresses are dropped but the row stays. 48
    // bytes are three slots, of which the zero ones add nothing. The last two cases carry no
    // hosts: their 0 relies on the damaged table before them having emptied the list, so keep that
    // order.
    Case cases[] = {
        {"a 40-byte address cell", HostList(Slots({"10.0.0.1", "10.0.0.2"}, 40)), 1, {},
         "Malformed data inside IP information packet. Size was 40.000000"},
        {"a zero second slot", HostList(Slots({"10.0.0.1"}, 48)), 1, {"10.0.0.1"}, nullptr},
        {"no GUID", HostList(Slots({"10.0.0.1"}, 16), false), 0, {},
         "Received malformed data in the host list from the master server"},
        // Numbers no int holds count as missing: no port makes the row malformed.
        {"a port past every int", HostList(Slots({"10.0.0.1"}, 16), true, 2, 1.7e119), 0, {},
         "Received malformed data in the host list from the master server"},
        {"a player count that is not a number", HostList(Slots({"10.0.0.1"}, 16), true, std::nan("")), 1,
         {"10.0.0.1"}, nullptr, 0},
        {"a damaged table", std::move(damaged), 0, {}, nullptr},
        {"a text longer than its packet", std::move(text), 0, {}, "Message from master server: abc"},
        {"an unknown message", std::move(unknown), 0, {}, "Unknown message from master server ("},
    };
    for (Case& c : cases)
    {
        testlog::Clear();
        HeardMessages().clear();
        ProcessFromMaster(c.answer);
        EXPECT_EQ(m_Master->GetHostList().size(), c.hosts) << c.what;
        if (c.hosts == 1)
        {
            EXPECT_EQ(m_Master->GetHostList()[0].ip, c.ip) << c.what;
            EXPECT_EQ(m_Master->GetHostList()[0].connectedPlayers, c.players) << c.what;
        }
        if (c.log != nullptr)
        {
            EXPECT_EQ(testlog::Count(c.log), 1) << c.what;
        }
        // Even a damaged table must raise the host-list event exactly once, so a waiting script is
        // not left hanging.
        if (c.answer.GetData()[0] == DatabaseMessage::kQueryReply)
        {
            EXPECT_EQ(CountHeard("OnMasterServerEvent", MasterServerInterface::kEventHostListReceived), 1) << c.what;
        }
    }
}

TEST_F(MasterServerTest, ARedirectedQueryIsAskedAgainOfTheNewMasterServer)
{
    // Made first: a new manager starts disconnected, which unregisters the host.
    NetworkManager& client = NewManager();
    RunningServer();
    fakenet::FakeMasterServer target;
    ASSERT_TRUE(target.Start());
    // The row is registered with the target, so only a query that reaches the target can find a
    // host.
    m_Master->SetMasterServerAddress(target.GetAddress());
    m_Master->RegisterHost("zuv-demo", "Ludra Demo", "");
    ASSERT_TRUE(Pump([&] { return m_Master->GetRowID() != -1; }, {&target}));

    // A client's query: redirected, it asks the new master server.
    SetManagerPtrInContext(ManagerContext::kNetworkManager, &client);
    fakenet::FakeMasterServer redirecting({"", target.GetAddress(), SystemAddress(0x7f000001u, 50005), ""});
    ASSERT_TRUE(redirecting.Start());
    m_Master->SetMasterServerAddress(redirecting.GetAddress());
    m_Master->QueryHostList("zuv-demo");
    // Both fakes are stepped: one has to send the redirect, the other the list.
    ASSERT_TRUE(Pump([&] { return m_Master->GetHostList().size() == 1; }, {&target, &redirecting}));
    EXPECT_EQ(redirecting.GetQueryCount(), 1);
    EXPECT_EQ(target.GetQueryCount(), 1);
    EXPECT_EQ(m_Master->GetMasterServerAddress(), target.GetAddress());
    EXPECT_EQ(GetNetworkManager().GetFacilitatorAddress(), SystemAddress(0x7f000001u, 50005));
}

TEST_F(MasterServerTest, AServerThatLosesTheMasterServerRegistersAgainOnReconnection)
{
    NetworkManager& server = RunningServer();
    m_Master->SetMasterServerAddress(m_Fake.GetAddress());
    m_Master->RegisterHost("zuv-demo", "Ludra Demo", "");
    ASSERT_TRUE(Pump([&] { return m_Master->GetRowID() != -1; }));
    server.GetPeer().CloseConnection(m_Fake.GetAddress(), false);
    // Moves past the 2-second window, which could otherwise hold back the new registration.
    gMasterClock += 3;
    BitStream lost;
    lost.Write8(TransportMessage::kConnectionLost);
    ProcessFromMaster(lost);
    // Checked before any pumping: handling the loss message itself marks the registration as
    // pending.
    EXPECT_TRUE(m_Master->IsRegistrationPending());
    ASSERT_TRUE(Pump([&] { return m_Fake.GetUpdateCount() == 2 && m_Master->IsRegistered(); }));
    // Registering again adds a new row instead of updating the old one, and this fake still holds
    // the first, hence two.
    EXPECT_EQ(m_Fake.Table("zuv-demo")->size(), 2u);
}

TEST_F(MasterServerTest, RegistrationNeedsATypeANameAndARunningServer)
{
    NetworkManager& stopped = NewManager();
    SetManagerPtrInContext(ManagerContext::kNetworkManager, &stopped);
    m_Master->SetMasterServerAddress(m_Fake.GetAddress());
    // Each call gets one check further: no type, then no name, then no running server. The server
    // is stopped throughout, yet its event is expected once, so the text checks must come first
    // and end the call.
    m_Master->RegisterHost("", "name", "");
    m_Master->RegisterHost("type", "", "");
    m_Master->RegisterHost("type", "name", "");
    EXPECT_EQ(CountHeard("OnMasterServerEvent", MasterServerInterface::kEventEmptyGameType), 1);
    EXPECT_EQ(CountHeard("OnMasterServerEvent", MasterServerInterface::kEventEmptyGameName), 1);
    EXPECT_EQ(CountHeard("OnMasterServerEvent", MasterServerInterface::kEventServerNotRunning), 1);
    // A refused registration must not stay pending, or it could go out later once a server runs.
    EXPECT_FALSE(m_Master->IsRegistrationPending());
}
