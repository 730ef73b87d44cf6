/*
 * Answers small network questions through the operating system: host lookup, the machine's IPv4
 * addresses and an ICMP echo, along with the checksum the echo needs. Interface listing and the
 * echo socket go through two replaceable function pointers, gLister and gSocketFactory. PingImpl
 * runs one echo from start to end and stores the outcome in a Ping, whose mutex lets another
 * thread poll it meanwhile. It gives up one reference on every path, so a caller that wants to
 * read the result must hold its own.
 */
#include "Runtime/Network/NetworkUtility.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "Platform/Native/NetTransport/SocketLayer.h"
#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool ListSystemInterfaces(std::vector<NetworkInterfaceAddress>& out)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        NetworkInterfaceAddress address;
        address.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        address.up = (entry->ifa_flags & IFF_UP) != 0;
        // An entry may come without an address, so the pointer is tested before the family is
        // read.
        address.hasIPv4 = entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET;
        if (address.hasIPv4)
            address.ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        out.push_back(address);
    }
    freeifaddrs(list);
    return true;
}

class SystemIcmpSocket final : public IcmpSocket
{
public:
    bool Open() override
    {
        m_Socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
        return Check(m_Socket >= 0);
    }
    bool SetReceiveTimeout(int milliseconds) override
    {
        // The timeout is split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
        timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
        return Check(setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) == 0);
    }
    bool Connect(const std::string& ip) override
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        // Takes dotted text, not host names. Malformed text makes inet_pton return 0 without
        // setting errno, so the error code is set by hand.
        if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1)
        {
            m_Error = EINVAL;
            return false;
        }
        return Check(connect(m_Socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0);
    }
    bool Send(const uint8_t* data, size_t size) override
    {
        // A send of fewer bytes than asked counts as a failure too.
        return Check(send(m_Socket, data, size, 0) == ssize_t(size));
    }
    int Receive(uint8_t* data, size_t size) override
    {
        const ssize_t got = recv(m_Socket, data, size, 0);
        Check(got >= 0);
        return got < 0 ? -1 : int(got);
    }
    bool Close() override
    {
        const bool closed = m_Socket < 0 || Check(close(m_Socket) == 0);
        // The descriptor is forgotten even if closing failed, so it is never closed twice; a
        // second Close, such as the destructor's, does nothing and returns true.
        m_Socket = -1;
        return closed;
    }
    std::string LastError() const override { return std::strerror(m_Error); }
    ~SystemIcmpSocket() override { Close(); }

private:
    bool Check(bool ok)
    {
        // errno is copied at once, because a later system call may overwrite it before LastError
        // is asked.
        if (!ok)
            m_Error = errno;
        return ok;
    }
    int m_Socket = -1;
    int m_Error = 0;
};

IcmpSocket* MakeSystemIcmpSocket()
{
    return new SystemIcmpSocket;
}

// Neither pointer is ever null, since the setters turn null into the system version; callers use
// them without a test.
InterfaceLister gLister = &ListSystemInterfaces;
IcmpSocketFactory gSocketFactory = &MakeSystemIcmpSocket;

void PrintFailure(const char* what, const IcmpSocket& socket)
{
    printf_console("%s: %s\n", what, socket.LastError().c_str());
}
}  // namespace

uint16_t makeChecksum(const uint16_t* words, size_t byteCount)
{
    uint32_t sum = 0;
    for (; byteCount > 1; byteCount -= 2)
        sum += *words++;
    // An odd last byte is copied to the front of a zeroed word, which pads it with a zero byte
    // behind it in either byte order.
    if (byteCount == 1)
    {
        uint16_t last = 0;
        std::memcpy(&last, words, 1);
        sum += last;
    }
    // Adds the carries back in until 16 bits remain. With words read high byte first, 00 01 f2 03
    // f4 f5 f6 f7 sums to 0x2ddf0, which folds to 0xddf2, and the complement is 0x220d.
    while ((sum >> 16) != 0)
        sum = (sum & 0xffffu) + (sum >> 16);
    return uint16_t(~sum);
}

void SetInterfaceLister(InterfaceLister lister)
{
    gLister = lister != nullptr ? lister : &ListSystemInterfaces;
}

bool ResolveAddress(SystemAddress& address, const std::string& host, const char* errorText)
{
    if (address.binaryAddress != 0)
        return true;
    // Resolved into a local, so a failed lookup leaves the caller's address as it was.
    uint32_t resolved = 0;
    if (!SocketLayer::DomainNameToIP(host.c_str(), resolved))
    {
        ErrorString(errorText);
        return false;
    }
    address.binaryAddress = resolved;
    return true;
}

int GetIPs(char addresses[10][16])
{
    // Slots beyond the returned count therefore read as empty strings.
    std::memset(addresses, 0, 10 * 16);
    std::vector<NetworkInterfaceAddress> interfaces;
    if (!gLister(interfaces))
    {
        printf_console("Error getting interface addresses\n");
        return 0;
    }
    int count = 0;
    for (const NetworkInterfaceAddress& entry : interfaces)
    {
        if (!entry.up || !entry.hasIPv4 || count >= 10)
            continue;
        // Room for the longest dotted address, 15 characters, and its terminator.
        char text[16];
        in_addr address{};
        address.s_addr = entry.ipv4;
        if (inet_ntop(AF_INET, &address, text, sizeof(text)) == nullptr)
        {
            printf_console("%s: inet_ntop failed!\n", entry.name.c_str());
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") == 0)
            continue;
        std::memcpy(addresses[count++], text, sizeof(text));
    }
    return count;
}

void Ping::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means that this was the last
    // reference.
    if (m_References.fetch_sub(1) == 1)
        delete this;
}

std::string Ping::GetIP()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_IP;
}

int Ping::GetTime()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Time;
}

bool Ping::IsDone()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Done;
}

void Ping::SetResult(int time, bool done)
{
    // Both values change under one lock, so a reader that has seen done set then reads the time
    // belonging to it.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Time = time;
    m_Done = done;
}

void SetIcmpSocketFactory(IcmpSocketFactory factory)
{
    gSocketFactory = factory != nullptr ? factory : &MakeSystemIcmpSocket;
}

void PingImpl(Ping* ping)
{
    ping->SetResult(-1, false);
    const std::string ip = ping->GetIP();
    if (ip.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        ping->Release();
        return;
    }
    IcmpSocket* socket = gSocketFactory();
    // The failure text comes from the socket, so it is printed before the socket is deleted.
    const auto fail = [&](const char* what) {
        PrintFailure(what, *socket);
        delete socket;
        ping->Release();
    };
    if (!socket->Open())
        return fail("Ping: Error creating socket");
    if (!socket->SetReceiveTimeout(1000))
        return fail("Ping: Error setting socket options");
    if (!socket->Connect(ip))
        return fail("Ping: Error during connect");
    // Declared as 16-bit words so that makeChecksum gets aligned data; echo is the byte view of
    // the same 64 bytes.
    uint16_t words[32] = {};
    uint8_t* echo = reinterpret_cast<uint8_t*>(words);
    echo[0] = 8;  // echo request, code 0; identifier and sequence stay 0
    std::memset(echo + 8, 0x58, 56);
    // Computed while the checksum field is still zero, then copied in unswapped, as makeChecksum
    // returns it in the machine's order.
    const uint16_t checksum = makeChecksum(words, sizeof(words));
    std::memcpy(echo + 2, &checksum, 2);
    const uint64_t sent = TransportPeer::GetTime();
    if (!socket->Send(echo, sizeof(words)))
        return fail("Ping: Error sending ICMP packet");
    uint8_t reply[64];
    const int got = socket->Receive(reply, sizeof(reply));
    // A receive error or timeout still completes the ping, with time -1. The contents of a reply
    // are not examined; its arrival is what stops the clock.
    bool store = true;
    int time = -1;
    if (got < 0)
        PrintFailure("Ping: Error receiving ICMP packet response. Possibly a timeout.", *socket);
    else if (got == 0)
    {
        printf_console("Ping: Nothing to receive\n");
        store = false;
    }
    else
        time = int(TransportPeer::GetTime() - sent);
    // A socket that fails to close still measured the echo: the result is
    // kept, so that whoever waits for the ping is not left waiting forever.
    if (!socket->Close())
        PrintFailure("Ping: Error closing socket", *socket);
    delete socket;
    if (store)
        ping->SetResult(time, true);
    ping->Release();
}
