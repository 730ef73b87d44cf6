// A TCP/IPv4 stream socket over POSIX sockets, for code that needs more than
// TcpClient gives: socket options, reads and gathered writes that hand back an
// error code instead of raising, a shutdown apart from the close, and a
// connect bounded in time.
#pragma once

#include <atomic>

#include "Runtime/Kelto/System/Object.h"

namespace System::Net::Sockets
{
// The socket error codes callers tell apart; any other failure is Error.
enum class SocketError : int32_t
{
    Success = 0,
    Interrupted = 10004,
    WouldBlock = 10035,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    ConnectionReset = 10054,
    NotConnected = 10057,
    Shutdown = 10058,
    Error = -1,
};

enum class SocketShutdown : int32_t
{
    Receive = 0,
    Send = 1,
    Both = 2,
};

// One piece of a gathered write.
struct SendSegment
{
    Kelto::Array<uint8_t>* array;
    int32_t offset;
    int32_t count;
};

class Socket : public Object
{
    KELTO_SCRIPT_CLASS(Object)
    KELTO_FINALIZER()
public:
    // An IPv4 TCP stream socket; SocketException when none can be made.
    void Ctor();

    // SocketException when the option cannot be set.
    void set_ReceiveBufferSize(int32_t bytes);
    int32_t get_ReceiveBufferSize();
    // A blocked write gives up after this many milliseconds (0: never).
    void set_SendTimeout(int32_t milliseconds);
    int32_t get_SendTimeout();

    // Connects to host:port; a host that does not answer within timeoutMs
    // milliseconds fails with TimedOut. Returns Success or the failure; the
    // socket stays blocking either way.
    SocketError Connect(Kelto::Ref<String> host, int32_t port, int32_t timeoutMs);

    // Reads at most size bytes into buffer at offset. Returns the byte count
    // (0 at the end of the stream, 0 with an error code on failure).
    int32_t Receive(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t size, SocketError& error);
    // Writes every segment, in order, with gathered writes that never raise
    // SIGPIPE. Returns the bytes written; on failure error says why.
    int32_t Send(const SendSegment* segments, int32_t count, SocketError& error);
    // Shuts one or both directions down: a read blocked on another thread
    // returns. Failures are reported, not raised.
    SocketError Shutdown(SocketShutdown how);
    // Closes the descriptor; later calls fail with NotConnected.
    KELTO_METHOD_DECL(void, Close, ());

    // True between a successful Connect and Close, and while the last read
    // or write found the connection alive.
    KELTO_METHOD_DECL(bool, get_Connected, ()) const { return m_Connected.load(); }

    void Finalize() override { Close(); }

    int32_t m_Socket;  // -1 when closed
    std::atomic<bool> m_Connected;  // cleared by whichever thread sees the failure
};
}  // namespace System::Net::Sockets
