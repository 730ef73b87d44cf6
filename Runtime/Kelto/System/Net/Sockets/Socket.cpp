/*
 * Wraps one IPv4 TCP descriptor and reports network failures as SocketError codes. Bad arguments
 * and failed socket options still raise; what connect, recv, sendmsg and shutdown leave in errno
 * goes through ErrorFor instead. Ctor opens the descriptor, Connect joins it to a host, and Close
 * sets it to -1, after which the calls fail with NotConnected. m_Connected is only a record of the
 * last outcome: Connect sets it, and Close or a failed Receive or Send clears it.
 */
#include "Runtime/Kelto/System/Net/Sockets/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace System::Net::Sockets
{
namespace
{
SocketError ErrorFor(int error)
{
    switch (error)
    {
    case 0: return SocketError::Success;
    case EINTR: return SocketError::Interrupted;
    case EAGAIN: return SocketError::WouldBlock;
    case ETIMEDOUT: return SocketError::TimedOut;
    case ECONNREFUSED: return SocketError::ConnectionRefused;
    case ECONNRESET:
    case EPIPE: return SocketError::ConnectionReset;
    case ENOTCONN:
    // A call on the closed descriptor -1 fails with EBADF, which is how Receive and Send come to
    // report NotConnected after Close.
    case EBADF: return SocketError::NotConnected;
    case ESHUTDOWN: return SocketError::Shutdown;
    default: return SocketError::Error;
    }
}

[[noreturn]] void RaiseOptionError(const char* what)
{
    Kelto::Raise<SocketException>(std::string(what) + ": " + std::strerror(errno));
}

// Waits for a non-blocking connect to finish; the deadline counts from the start.
int AwaitConnect(int fd, int32_t timeoutMs)
{
    pollfd p{fd, POLLOUT, 0};
    int r;
    do
        r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return ETIMEDOUT;
    if (r < 0)
        return errno;
    // The socket turns writable when the connect fails as well as when it succeeds, so only
    // SO_ERROR tells the two apart; 0 means connected.
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}
}  // namespace

KELTO_DEFINE(Socket)

void Socket::Ctor()
{
    m_Connected = false;
    m_Socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_Socket < 0)
        RaiseOptionError("Cannot create a socket");
}

void Socket::set_ReceiveBufferSize(int32_t bytes)
{
    if (::setsockopt(m_Socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) != 0)
        RaiseOptionError("Cannot set the receive buffer size");
}

int32_t Socket::get_ReceiveBufferSize()
{
    int value = 0;
    socklen_t length = sizeof(value);
    if (::getsockopt(m_Socket, SOL_SOCKET, SO_RCVBUF, &value, &length) != 0)
        RaiseOptionError("Cannot read the receive buffer size");
    return value;
}

void Socket::set_SendTimeout(int32_t milliseconds)
{
    if (milliseconds < 0)
        Kelto::Raise<ArgumentOutOfRangeException>("Specified argument was out of the range of valid values.\nParameter name: value");
    // Split into whole seconds and microseconds: 2500 becomes 2 s and 500000 us.
    timeval t{milliseconds / 1000, (milliseconds % 1000) * 1000};
    if (::setsockopt(m_Socket, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof(t)) != 0)
        RaiseOptionError("Cannot set the send time-out");
}

int32_t Socket::get_SendTimeout()
{
    timeval t{};
    socklen_t length = sizeof(t);
    if (::getsockopt(m_Socket, SOL_SOCKET, SO_SNDTIMEO, &t, &length) != 0)
        RaiseOptionError("Cannot read the send time-out");
    return static_cast<int32_t>(t.tv_sec * 1000 + t.tv_usec / 1000);
}

SocketError Socket::Connect(Kelto::Ref<String> host, int32_t port, int32_t timeoutMs)
{
    if (host == nullptr)
        Kelto::Raise<ArgumentNullException>("Value cannot be null.\nParameter name: host");
    if (port < 0 || port > 65535)
        Kelto::Raise<ArgumentOutOfRangeException>("Specified argument was out of the range of valid values.\nParameter name: port");
    if (m_Socket < 0)
        return SocketError::NotConnected;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    // The service is always a number here, so only the host needs looking up. Of the addresses
    // found, just the first is tried.
    if (::getaddrinfo(host->ToUTF8().c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return SocketError::Error;
    // Non-blocking mode makes connect return at once, so that AwaitConnect can bound the wait. The
    // saved flags are put back below on success and failure alike, since Receive and Send count on
    // a blocking socket.
    int flags = ::fcntl(m_Socket, F_GETFL, 0);
    ::fcntl(m_Socket, F_SETFL, flags | O_NONBLOCK);
    int error = 0;
    if (::connect(m_Socket, found->ai_addr, found->ai_addrlen) != 0)
    {
        error = errno;
        // An interrupted connect carries on in the background, just like one in progress, so both
        // are waited for rather than started again.
        if (error == EINPROGRESS || error == EINTR)
            error = AwaitConnect(m_Socket, timeoutMs);
    }
    ::freeaddrinfo(found);
    ::fcntl(m_Socket, F_SETFL, flags);
    m_Connected = error == 0;
    return ErrorFor(error);
}

int32_t Socket::Receive(Kelto::Array<uint8_t>* buffer, int32_t offset, int32_t size, SocketError& error)
{
    // Written as a subtraction so that offset + size cannot overflow: for length 4, offset 2 and
    // size 3, 2 > 1 refuses the range.
    if (buffer == nullptr || offset < 0 || size < 0 || offset > buffer->m_Length - size)
        Kelto::Raise<ArgumentOutOfRangeException>("Specified argument was out of the range of valid values.\nParameter name: size");
    for (;;)
    {
        ssize_t n = ::recv(m_Socket, buffer->Elements() + offset, static_cast<size_t>(size), 0);
        // Zero is the peer's orderly end of stream: it counts as Success and leaves m_Connected as
        // it was.
        if (n >= 0)
        {
            error = SocketError::Success;
            return static_cast<int32_t>(n);
        }
        if (errno == EINTR)
            continue;
        error = ErrorFor(errno);
        m_Connected = false;
        return 0;
    }
}

int32_t Socket::Send(const SendSegment* segments, int32_t count, SocketError& error)
{
    // Each segment is checked before the first byte is sent, so a bad one raises with nothing
    // written.
    std::vector<iovec> pieces;
    pieces.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const SendSegment& s = segments[i];
        if (s.array == nullptr || s.offset < 0 || s.count < 0 || s.offset > s.array->m_Length - s.count)
            Kelto::Raise<ArgumentOutOfRangeException>("Specified argument was out of the range of valid values.\nParameter name: segments");
        // Empty segments are left out; a call with nothing but those skips the loop and returns 0
        // with Success.
        if (s.count > 0)
            pieces.push_back({s.array->Elements() + s.offset, static_cast<size_t>(s.count)});
    }
    int32_t written = 0;
    size_t first = 0;
    while (first < pieces.size())
    {
        msghdr message{};
        message.msg_iov = pieces.data() + first;
        message.msg_iovlen = pieces.size() - first;
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE, where SIGPIPE would by
        // default end the process.
        ssize_t n = ::sendmsg(m_Socket, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = ErrorFor(errno);
            m_Connected = false;
            // Bytes sent by earlier passes are still reported, so the caller can tell a partial
            // send from none.
            return written;
        }
        written += static_cast<int32_t>(n);
        // Step over what went out; a partial write resumes inside a piece.
        size_t left = static_cast<size_t>(n);
        // With pieces of 4, 4 and 1 bytes and n = 6, the first piece is passed with 2 left over,
        // and the second then resumes 2 bytes in with 2 to go.
        while (first < pieces.size() && left >= pieces[first].iov_len)
            left -= pieces[first++].iov_len;
        if (left > 0)
        {
            pieces[first].iov_base = static_cast<uint8_t*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    error = SocketError::Success;
    return written;
}

SocketError Socket::Shutdown(SocketShutdown how)
{
    // Any value other than Receive or Send shuts both directions.
    int mode = how == SocketShutdown::Receive ? SHUT_RD : how == SocketShutdown::Send ? SHUT_WR : SHUT_RDWR;
    if (m_Socket < 0)
        return SocketError::NotConnected;
    return ::shutdown(m_Socket, mode) == 0 ? SocketError::Success : ErrorFor(errno);
}

void Socket::Close()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
    // Makes a second Close, such as the one from Finalize, do nothing; the system may by then have
    // given the old number to another file.
    m_Socket = -1;
    m_Connected = false;
}
}  // namespace System::Net::Sockets
