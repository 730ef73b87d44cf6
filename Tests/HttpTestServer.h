// A small HTTP/1.1 server for the download tests: it listens on 127.0.0.1 on
// a port the system picks, answers each request on its own connection with
// what the test's handler returns (a length or chunks, the body cut into
// pieces written one by one), and closes the connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest
{
// Runs a scripted web server on a background thread so download code can be tested over real
// sockets. Serve takes one connection at a time, parses it into a Request, records that, passes it
// to the test's handler and writes the returned Reply before closing. The test thread and the
// server thread share the recorded requests, guarded by a mutex, and an atomic stop flag. The port
// is known once the constructor returns, so a URL can be built right away.
struct Request
{
    std::string method;
    std::string path;  // with the query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// The defaults give a 200 with an empty body and a Content-Length of 0, so a handler sets only
// what its test is about.
struct Reply
{
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;
    bool sendLength = true;  // without chunks or a length the body ends with the connection
    size_t piece = 0;        // 0: the body at once
};

// The handler runs on the server's thread, so whatever it shares with the test needs its own
// synchronization. A handler that blocks also holds up every later connection.
class HttpTestServer
{
public:
    using Handler = std::function<Reply(const Request&)>;

    explicit HttpTestServer(Handler handler) : m_Handler(std::move(handler))
    {
        m_Listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one; getsockname below reads back which it was.
        address.sin_port = 0;
        const int yes = 1;
        setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bind(m_Listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_Listen, 16);
        socklen_t length = sizeof address;
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        // Started last, when the socket is listening and all members are built, since Serve uses
        // them at once.
        m_Thread = std::thread([this] { Serve(); });
    }

    ~HttpTestServer()
    {
        // The order matters: the flag ends the loop, join waits for a reply in progress, and only
        // then is the socket closed that the loop polls.
        m_Stop = true;
        m_Thread.join();
        close(m_Listen);
    }

    std::string URL(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    int Port() const { return m_Port; }

    // Returns a copy made under the lock, so the caller can go through it while the server keeps
    // recording.
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }

private:
    void Serve()
    {
        while (!m_Stop)
        {
            pollfd poll_fd{m_Listen, POLLIN, 0};
            // The 20 ms timeout lets the loop look at m_Stop again when no client comes; a plain
            // accept would block the destructor's join.
            if (poll(&poll_fd, 1, 20) <= 0)
                continue;
            const int client = accept(m_Listen, nullptr, nullptr);
            if (client < 0)
                continue;
            const int yes = 1;
            // Turns off Nagle's algorithm, so small pieces are sent without waiting to be merged
            // with later ones.
            setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            Request request;
            // A client that closes before its request is complete is neither recorded nor
            // answered.
            if (ReadRequest(client, request))
            {
                {
                    // Recorded before the reply, so a client that has its answer finds the request
                    // in Requests. The lock ends before the handler runs, which lets the handler
                    // call Requests itself.
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Requests.push_back(request);
                }
                WriteReply(client, m_Handler(request));
            }
            close(client);
        }
    }

    static bool ReadRequest(int client, Request& request)
    {
        std::string text;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        // The end of the headers may be split over several reads, so the whole text is searched
        // again after each one.
        while ((headerEnd = text.find("\r\n\r\n")) == std::string::npos)
        {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            text.append(buffer, size_t(got));
        }
        size_t lineEnd = text.find("\r\n");
        const std::string first = text.substr(0, lineEnd);
        const size_t space = first.find(' ');
        request.method = first.substr(0, space);
        // Takes what lies between the first and last space: in "GET /a?b=1 HTTP/1.1" these are at
        // 3 and 10, giving 6 characters from 4, "/a?b=1".
        request.path = first.substr(space + 1, first.rfind(' ') - space - 1);
        size_t at = lineEnd + 2;
        while (at < headerEnd)
        {
            lineEnd = text.find("\r\n", at);
            const std::string line = text.substr(at, lineEnd - at);
            const size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            // Header names are case-insensitive in HTTP; lower case makes the content-length
            // lookup below work for any spelling.
            for (char& c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            // A repeated header keeps only its last value.
            request.headers[name] = line.substr(value);
            at = lineEnd + 2;
        }
        // The last read may have brought part of the body along, so that part counts towards the
        // wanted length.
        request.body = text.substr(headerEnd + 4);
        const auto length = request.headers.find("content-length");
        const size_t wanted = length != request.headers.end() ? std::stoul(length->second) : 0;
        while (request.body.size() < wanted)
        {
            const ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            request.body.append(buffer, size_t(got));
        }
        return true;
    }

    static void Send(int client, const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // connection closed by the client into an error return instead of a SIGPIPE that would
            // end the test program.
            const ssize_t done = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0)
                return;
            sent += size_t(done);
        }
    }

    static void WriteReply(int client, const Reply& reply)
    {
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        // Chunked wins over sendLength, so the two framings are never both sent by these lines.
        if (reply.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (reply.sendLength)
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        Send(client, head);
        // A body of 10 with piece 4 goes out as 4, 4 and 2 bytes. For piece 0 the step is the
        // whole body, and at least 1 so that it is never zero.
        const size_t piece = reply.piece == 0 ? std::max<size_t>(reply.body.size(), 1) : reply.piece;
        for (size_t at = 0; at < reply.body.size(); at += piece)
        {
            const std::string part = reply.body.substr(at, piece);
            if (reply.chunked)
            {
                char size[32];
                // Chunk sizes are written in hexadecimal: a part of 26 bytes is announced as "1a".
                std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                Send(client, size + part + "\r\n");
            }
            else
                Send(client, part);
        }
        // The zero-size chunk marks the end of the body and is sent for an empty one too.
        if (reply.chunked)
            Send(client, "0\r\n\r\n");
    }

    Handler m_Handler;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<Request> m_Requests;
};
}  // namespace httptest
