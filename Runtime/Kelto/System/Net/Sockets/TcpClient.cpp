/*
 * Implements a blocking TCP client, its stream and an IPv4 listener, all of which raise on
 * failure. TcpListener must be started before it accepts; each accepted descriptor goes into a new
 * TcpClient, while Connect makes one for an outgoing client. GetStream hands the same descriptor
 * number to a NetworkStream, and TcpClient::Dispose disposes that stream before closing the
 * number. In the client and the listener, an m_Socket of -1 means there is no open socket.
 */
#include "Runtime/Kelto/System/Net/Sockets/TcpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace System::Net::Sockets
{
namespace
{
// Takes the error as an argument because clean-up calls such as close may change errno before the
// raise.
[[noreturn]] void RaiseSocketError(const char* what, int error)
{
    Kelto::Raise<SocketException>(std::string(what) + ": " + std::strerror(error));
}

void CheckPort(int32_t port)
{
    if (port < 0 || port > 65535)
        Kelto::Raise<ArgumentOutOfRangeException>("Specified argument was out of the range of valid values.\nParameter name: port");
}
}  // namespace

KELTO_DEFINE(NetworkStream)

int32_t NetworkStream::Read(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    CheckBuffer(buffer, offset, count);
    for (;;)
    {
        ssize_t n = ::recv(m_Socket, buffer->Elements() + offset, static_cast<size_t>(count), 0);
        // Returns what has arrived, which may be less than count; 0 for a non-empty request means
        // the peer has finished sending.
        if (n >= 0)
            return static_cast<int32_t>(n);
        if (errno != EINTR)
            Kelto::Raise<IO::IOException>(std::string("Unable to read data from the transport connection: ") + std::strerror(errno));
    }
}

void NetworkStream::Write(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t count)
{
    CheckOpen();
    CheckBuffer(buffer, offset, count);
    while (count > 0)
    {
        // send may take only part of the data, so the loop moves on by n: with count 10 and n = 6,
        // the next pass sends 4 bytes from offset + 6. MSG_NOSIGNAL makes a broken connection an
        // error here rather than a SIGPIPE.
        ssize_t n = ::send(m_Socket, buffer->Elements() + offset, static_cast<size_t>(count), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Kelto::Raise<IO::IOException>(std::string("Unable to write data to the transport connection: ") + std::strerror(errno));
        offset += static_cast<int32_t>(n);
        count -= static_cast<int32_t>(n);
    }
}

KELTO_DEFINE(TcpClient)

void TcpClient::Ctor(Kelto::Ref<String> host, int32_t port)
{
    m_Socket = -1;
    Connect(host, port);
}

void TcpClient::Connect(Kelto::Ref<String> host, int32_t port)
{
    if (host == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: hostname");
    CheckPort(port);
    if (m_Socket > 0)
        Kelto::Raise<InvalidOperationException>("The client is already connected.");
    addrinfo hints{};
    // Asks for IPv4 and IPv6 addresses alike; the loop below tries them in the order given until
    // one connects.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host->ToUTF8().c_str(), service.c_str(), &hints, &found);
    if (rc != 0)
        Kelto::Raise<SocketException>(std::string("No such host is known: ") + ::gai_strerror(rc));
    // Each failed attempt overwrites this, so the exception names the reason of the last address
    // tried.
    int error = ECONNREFUSED;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next)
    {
        // A new socket for each address, since the family may differ from one to the next.
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
        {
            error = errno;
            continue;
        }
        int r;
        do
            r = ::connect(fd, a->ai_addr, a->ai_addrlen);
        while (r < 0 && errno == EINTR);
        if (r == 0)
        {
            m_Socket = fd;
            break;
        }
        // Saved before close can change errno.
        error = errno;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (m_Socket <= 0)
    {
        m_Socket = -1;
        RaiseSocketError("Connection failed", error);
    }
}

NetworkStream* TcpClient::GetStream()
{
    if (m_Socket <= 0)
        Kelto::Raise<InvalidOperationException>("The operation is not allowed on non-connected sockets.");
    // The first call makes the stream and later ones return the same object.
    if (m_Stream == nullptr)
    {
        m_Stream = Kelto::New<NetworkStream>();
        m_Stream->m_Socket = m_Socket;
    }
    return m_Stream;
}

void TcpClient::Dispose()
{
    // The stream holds its own copy of the descriptor number. Closing it first makes later reads
    // and writes raise instead of reaching whatever the system next opens under that number.
    if (m_Stream != nullptr)
        m_Stream->Dispose();
    if (m_Socket > 0)
        ::close(m_Socket);
    m_Socket = -1;
}

KELTO_DEFINE(TcpListener)

void TcpListener::Ctor(Kelto::Ref<String> address, int32_t port)
{
    m_Address = Kelto::NotNull(address);
    CheckPort(port);
    m_Port = port;
    m_Socket = -1;
}

void TcpListener::Start()
{
    // Starting a listener that is already listening changes nothing.
    if (m_Socket > 0)
        return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_Port));
    // inet_pton takes only a dotted IPv4 address, so a host name such as "localhost" raises
    // FormatException.
    if (::inet_pton(AF_INET, m_Address->ToUTF8().c_str(), &addr.sin_addr) != 1)
        Kelto::Raise<FormatException>("An invalid IP address was specified.");
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        RaiseSocketError("Cannot create a socket", errno);
    // Lets the port be bound again while old connections on it still linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 16) != 0)
    {
        int error = errno;
        ::close(fd);
        RaiseSocketError("Cannot listen", error);
    }
    // For port 0 the system chose one at bind; this reads it back, and a later Start after Stop
    // asks for that same port.
    socklen_t length = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    m_Port = ntohs(addr.sin_port);
    // Set last, so a Start that raised leaves the listener stopped.
    m_Socket = fd;
}

TcpClient* TcpListener::AcceptTcpClient()
{
    if (m_Socket <= 0)
        Kelto::Raise<InvalidOperationException>("Not listening. You must call the Start() method before calling this method.");
    int fd;
    do
        fd = ::accept4(m_Socket, nullptr, nullptr, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        RaiseSocketError("Accept failed", errno);
    Kelto::Ref client = Kelto::New<TcpClient>();
    // From here the client owns the descriptor and closes it in Dispose; stopping the listener
    // does not affect it.
    client->m_Socket = fd;
    return client;
}

void TcpListener::Stop()
{
    if (m_Socket > 0)
        ::close(m_Socket);
    m_Socket = -1;
}
}  // namespace System::Net::Sockets
