/*
 * Checks the checksum, the address list, the ping and the host setting without relying on the
 * machine's real interfaces or on a host that answers. Fakes installed through SetInterfaceLister
 * and SetIcmpSocketFactory return what a test put in gInterfaces, or record the sent bytes in
 * gSent. Both settings are process-wide, so the tests that change one restore the system version
 * with null at their end.
 */
#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Native/NetTransport/SystemAddress.h"

namespace
{
std::vector<NetworkInterfaceAddress> gInterfaces;
bool ListFakeInterfaces(std::vector<NetworkInterfaceAddress>& out)
{
    out = gInterfaces;
    return true;
}

NetworkInterfaceAddress Interface(const char* name, const char* ip, bool up = true)
{
    NetworkInterfaceAddress entry;
    entry.name = name;
    entry.up = up;
    // A null address text stands for an interface without IPv4.
    entry.hasIPv4 = ip != nullptr;
    if (ip != nullptr)
        inet_pton(AF_INET, ip, &entry.ipv4);
    return entry;
}

// An echo socket that never answers: the receive times out.
std::vector<uint8_t> gSent;
class SilentSocket final : public IcmpSocket
{
public:
    bool Open() override { return true; }
    // The timeout and address are checked by refusing others: a different value would end the ping
    // before Send and leave gSent empty.
    bool SetReceiveTimeout(int milliseconds) override { return milliseconds == 1000; }
    bool Connect(const std::string& ip) override { return ip == "127.0.0.1"; }
    bool Send(const uint8_t* data, size_t size) override
    {
        gSent.assign(data, data + size);
        return true;
    }
    int Receive(uint8_t*, size_t) override { return -1; }
    bool Close() override { return true; }
    std::string LastError() const override { return "Resource temporarily unavailable"; }
};
IcmpSocket* MakeSilentSocket()
{
    return new SilentSocket;
}
}  // namespace

TEST(NetworkUtility, TheChecksumMatchesTheRFC1071Example)
{
    // RFC 1071's bytes 00 01 f2 03 f4 f5 f6 f7 sum to dd f2; the checksum
    // is its complement, 22 0d, in the bytes' own order.
    const uint8_t bytes[8] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    // Copying the bytes keeps their order in memory, so the stored result is 22 0d on machines of
    // either byte order.
    uint16_t words[4];
    std::memcpy(words, bytes, sizeof(bytes));
    const uint16_t checksum = makeChecksum(words, sizeof(bytes));
    uint8_t stored[2];
    std::memcpy(stored, &checksum, 2);
    EXPECT_EQ(stored[0], 0x22);
    EXPECT_EQ(stored[1], 0x0d);
}

TEST(NetworkUtility, LocalAddressesSkipLoopbackAndDownInterfacesAndStopAtTen)
{
    SetInterfaceLister(&ListFakeInterfaces);
    char slots[10][16];
    gInterfaces = {Interface("lo", "127.0.0.1")};
    EXPECT_EQ(GetIPs(slots), 0);
    // Just eth0 qualifies: lo is loopback, eth1 is down and eth2 has no IPv4 address.
    gInterfaces = {Interface("lo", "127.0.0.1"), Interface("eth0", "10.0.0.2"), Interface("eth1", "10.0.0.3", false),
                   Interface("eth2", nullptr)};
    ASSERT_EQ(GetIPs(slots), 1);
    EXPECT_STREQ(slots[0], "10.0.0.2");
    gInterfaces.clear();
    for (int i = 0; i < 12; ++i)
        gInterfaces.push_back(Interface("eth", ("10.0.1." + std::to_string(i)).c_str()));
    EXPECT_EQ(GetIPs(slots), 10);
    EXPECT_STREQ(slots[9], "10.0.1.9");
    SetInterfaceLister(nullptr);
}

TEST(NetworkUtility, APingWithoutAnAnswerEndsDoneWithMinusOne)
{
    SetIcmpSocketFactory(&MakeSilentSocket);
    Ping* ping = new Ping("127.0.0.1");
    // The count goes from 1 to 2 and PingImpl gives one back, so the ping can still be read
    // afterwards. The final Release frees it.
    ping->Retain();
    PingImpl(ping);
    EXPECT_TRUE(ping->IsDone());
    EXPECT_EQ(ping->GetTime(), -1);
    ping->Release();
    SetIcmpSocketFactory(nullptr);

    ASSERT_EQ(gSent.size(), 64u);
    EXPECT_EQ(gSent[0], 8);
    EXPECT_EQ(gSent[1], 0);
    // Bytes 2 and 3 hold the checksum and are covered by the sum over the whole packet below.
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(gSent[i], 0) << i;
    for (size_t i = 8; i < 64; ++i)
        EXPECT_EQ(gSent[i], 0x58) << i;
    uint16_t words[32];
    std::memcpy(words, gSent.data(), 64);
    EXPECT_EQ(makeChecksum(words, 64), 0);  // a correct checksum sums to all ones
}

// Dotted text and an address already set need no lookup; an empty name
// fails with the caller's text. (No name is looked up: tests stay on this
// machine.)
TEST(NetworkUtility, HostSettingsResolveOnlyWhenTheAddressIsUnset)
{
    struct Case
    {
        const char* what;
        SystemAddress start;
        const char* host;
        bool resolves;
        SystemAddress end;
    };
    // The ports differ between the cases and must come out unchanged, whether or not the address
    // part is filled in.
    const Case cases[] = {
        {"dotted text", SystemAddress(0, 23466), "127.0.0.1", true, SystemAddress(0x7f000001u, 23466)},
        {"an address already set", SystemAddress(0x7f000002u, 10746), "", true, SystemAddress(0x7f000002u, 10746)},
        {"no host name", SystemAddress(0, 50005), "", false, SystemAddress(0, 50005)},
    };
    for (const Case& c : cases)
    {
        // ResolveAddress writes into its argument, so each case works on a copy.
        SystemAddress address = c.start;
        EXPECT_EQ(ResolveAddress(address, c.host, "Cannot resolve the test's host"), c.resolves) << c.what;
        EXPECT_EQ(address, c.end) << c.what;
    }
}
