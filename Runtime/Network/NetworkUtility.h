// Small network utilities of the multiplayer layer: the Internet checksum,
// the local interface addresses and the ICMP echo ping. Interfaces and the
// echo socket are reached through seams, so that tests choose what the
// machine answers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The 16-bit one's-complement checksum of RFC 1071 over byteCount bytes,
// summed as 16-bit words in the machine's order and returned in the same
// order: stored back into the data it makes the bytes' sum check out.
uint16_t makeChecksum(const uint16_t* words, size_t byteCount);

struct NetworkInterfaceAddress
{
    std::string name;
    bool up = false;
    bool hasIPv4 = false;
    uint32_t ipv4 = 0;  // network order, as the system gives it
};
// False when the interfaces cannot be listed.
using InterfaceLister = bool (*)(std::vector<NetworkInterfaceAddress>& out);
void SetInterfaceLister(InterfaceLister lister);

struct SystemAddress;
// Only when the address part is 0: resolves the host name (a setting) and
// stores its address, keeping the port; a failure logs the text as an error.
bool ResolveAddress(SystemAddress& address, const std::string& host, const char* errorText);

// Fills up to ten 16-character slots with the dotted IPv4 addresses of the
// interfaces that are up, "127.0.0.1" left out; returns the count.
int GetIPs(char addresses[10][16]);

// One ping: its echo time (milliseconds, -1 until done or on failure), the
// done flag and the address text, guarded by the mutex; shared between the
// queue and the ping thread by an atomic reference count.
class Ping
{
public:
    explicit Ping(const std::string& ip) : m_IP(ip) {}
    void Retain() { m_References.fetch_add(1); }
    // The last release frees the ping.
    void Release();
    std::string GetIP();
    int GetTime();
    bool IsDone();
    void SetResult(int time, bool done);

private:
    ~Ping() = default;
    std::mutex m_Mutex;
    int m_Time = -1;
    bool m_Done = false;
    std::string m_IP;
    std::atomic<int> m_References{1};
};

// The echo socket: an unprivileged ICMP datagram socket by default.
class IcmpSocket
{
public:
    virtual ~IcmpSocket() = default;
    virtual bool Open() = 0;
    virtual bool SetReceiveTimeout(int milliseconds) = 0;
    virtual bool Connect(const std::string& ip) = 0;
    virtual bool Send(const uint8_t* data, size_t size) = 0;
    // Bytes received, 0 for an empty datagram, -1 on an error or timeout.
    virtual int Receive(uint8_t* data, size_t size) = 0;
    virtual bool Close() = 0;
    // The system's text for the last failure.
    virtual std::string LastError() const = 0;
};
using IcmpSocketFactory = IcmpSocket* (*)();
void SetIcmpSocketFactory(IcmpSocketFactory factory);

// The ping thread's body: one echo of 64 bytes (type 8, code 0, checksum,
// identifier and sequence 0, then 56 bytes of 0x58), a receive with a
// 1-second timeout, then the result under the ping's mutex. Releases the
// reference it was handed.
void PingImpl(Ping* ping);
