/*
 * Serves HTTP on the loopback address for tests, answering one request per connection and then
 * closing it. One thread runs Serve and accepts clients; each client gets a thread of its own,
 * where Answer reads the request, records it, asks the handler for a Reply and writes it, holds
 * the connection silent or hangs up. The recorded requests and the handler have separate mutexes.
 * Loops that wait for a client to connect or send poll briefly and look at m_Stop, which is how
 * the destructor ends them. The free functions parse and build the pieces and can be used without
 * a server.
 */
#include "tools/fakeservers/HttpServer/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fakehttp
{
namespace
{
// The longest a waiting loop sleeps before it looks at m_Stop again, and so roughly the delay a
// stop adds.
constexpr int kPollMs = 20;

std::string Lower(std::string_view text)
{
    // The cast matters because tolower is undefined for negative values, which bytes above 127 are
    // where char is signed.
    std::string lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit, so callers must test the sign
// before using the value.
int HexDigit(char h)
{
    if (h >= '0' && h <= '9')
        return h - '0';
    if (h >= 'a' && h <= 'f')
        return h - 'a' + 10;
    if (h >= 'A' && h <= 'F')
        return h - 'A' + 10;
    return -1;
}

// One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
// gone into a failed call instead of a SIGPIPE that would end the process; the rest is then
// dropped without a report.
void Send(int client, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t done = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0)
            return;
        sent += size_t(done);
    }
}

void WriteReply(int client, const Reply& reply)
{
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Chunked wins over a length. With neither, the client can tell the end of the body only by
    // the connection closing. The claimed length can only raise the number sent: a body of 50
    // bytes with a claim of 80 says 80, with a claim of 10 it says 50.
    if (reply.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (reply.sendLength)
        head += "Content-Length: " + std::to_string(std::max(reply.body.size(), reply.claimedLength)) + "\r\n";
    head += "Connection: close\r\n\r\n";
    Send(client, head);
    // A piece of 0 means the whole body at once; the minimum of 1 keeps the step from being 0 for
    // an empty body.
    const size_t piece = reply.piece == 0 ? std::max<size_t>(reply.body.size(), 1) : reply.piece;
    for (size_t at = 0; at < reply.body.size(); at += piece)
    {
        const std::string part = reply.body.substr(at, piece);
        if (reply.chunked)
        {
            // Chunk sizes are hexadecimal: 26 bytes are announced as 1a. The loop never yields an
            // empty part, which matters because a chunk of size 0 ends the body.
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            Send(client, size + part + "\r\n");
        }
        else
            Send(client, part);
    }
    if (reply.chunked)
        Send(client, "0\r\n\r\n");
}
}  // namespace

// Keep these names in step with Damage, which leaves the reply unchanged for a form it does not
// know.
bool IsDamageForm(std::string_view form)
{
    return form == "truncated" || form == "malformed" || form == "status" || form == "close";
}

// The malformed form sets no claimed length, so the client gets a complete reply whose text stops
// halfway. The status form replaces the whole reply, headers and piece settings included. The
// close form only sets a flag that Answer acts on.
void Damage(Reply& reply, std::string_view form)
{
    if (form == "truncated")
    {
        reply.claimedLength = reply.body.size() * 2;
        reply.body.resize(reply.body.size() / 2);
    }
    else if (form == "malformed")
        reply.body.resize(reply.body.size() / 2);
    else if (form == "status")
        reply = Reply{500, "Internal Server Error", {{"Content-Type", "text/html"}},
                      "<html><body>Internal Server Error</body></html>"};
    else if (form == "close")
        reply.hangUp = true;
}

// Turns + into a blank only when form is set. On a bad escape it returns false and leaves decoded
// as it was, since the result is built aside.
bool PercentDecode(std::string_view text, bool form, std::string& decoded)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+' && form)
            out.push_back(' ');
        else if (c != '%')
            out.push_back(c);
        else
        {
            // Both digits must exist: %41 passes with i = 0 and size 3, and gives 4 * 16 + 1 = 65,
            // the letter A. %4 has size 2 and is refused.
            if (i + 2 >= text.size())
                return false;
            const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out.push_back(char(high * 16 + low));
            i += 2;
        }
    }
    decoded = std::move(out);
    return true;
}

// Splits before decoding, so an encoded & or = stays inside its key or value. Empty pairs are
// skipped and a repeated key keeps its last value. The map is not cleared first, and after a
// failure it still holds the pairs read until then.
bool ParseQuery(std::string_view query, std::map<std::string, std::string>& pairs, bool form)
{
    size_t at = 0;
    while (at < query.size())
    {
        size_t end = query.find('&', at);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view pair = query.substr(at, end - at);
        at = end + 1;
        if (pair.empty())
            continue;
        const size_t eq = pair.find('=');
        std::string key, value;
        // Only the first = separates, so a=b=c gives a the value b=c. Without one, the whole pair
        // is the key and the value is empty.
        if (!PercentDecode(pair.substr(0, eq), form, key) ||
            !PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), form, value))
            return false;
        pairs[key] = value;
    }
    return true;
}

// Returns a view into target, still percent-encoded, that is valid only as long as the text behind
// it. Without a question mark it is all of target.
std::string_view PathOf(std::string_view target)
{
    return target.substr(0, target.find('?'));
}

std::string_view QueryOf(std::string_view target)
{
    const size_t q = target.find('?');
    return q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
}

std::string JsonText(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                }
                else
                    out.push_back(c);
        }
    }
    return out + "\"";
}

// The body must already be JSON text; nothing here checks or escapes it.
Reply JsonReply(std::string body)
{
    Reply reply;
    reply.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    reply.body = std::move(body);
    return reply;
}

Reply NotFound()
{
    Reply reply;
    reply.status = 404;
    reply.reason = "Not Found";
    return reply;
}

// Takes the head without its closing blank line. On false, request may be partly filled and should
// not be used.
bool ParseRequestHead(std::string_view head, Request& request, size_t& bodyLength)
{
    bodyLength = 0;
    size_t lineEnd = head.find("\r\n");
    const std::string_view first = head.substr(0, lineEnd);
    const size_t space = first.find(' ');
    const size_t last = first.rfind(' ');
    // The first and last blanks must differ: GET /a HTTP/1.1 has them at 3 and 6, which leaves /a
    // between them. GET /a has only one and is refused.
    if (space == std::string_view::npos || last == space || space == 0 || last + 1 == first.size())
        return false;
    request.method = std::string(first.substr(0, space));
    // The path keeps its query; PathOf and QueryOf take the two apart.
    request.path = std::string(first.substr(space + 1, last - space - 1));
    if (request.path.empty() || first.substr(last + 1).substr(0, 5) != "HTTP/")
        return false;
    size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (at < head.size())
    {
        lineEnd = head.find("\r\n", at);
        if (lineEnd == std::string_view::npos)
            lineEnd = head.size();
        const std::string_view line = head.substr(at, lineEnd - at);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return false;
        // Names are stored in lower case, which the lookups below rely on. A header sent twice
        // keeps its last value.
        request.headers[Lower(line.substr(0, colon))] = std::string(Trim(line.substr(colon + 1)));
        at = lineEnd + 2;
    }
    // Bodies come with a length only: the clients this serves never chunk a request.
    if (request.headers.count("transfer-encoding"))
        return false;
    const auto length = request.headers.find("content-length");
    if (length == request.headers.end())
        return true;
    const std::string& digits = length->second;
    // Twelve digits at most keep stoull from overflowing and throwing. Whether the length is
    // acceptable is for the caller to decide.
    if (digits.empty() || digits.size() > 12 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    bodyLength = size_t(std::stoull(digits));
    return true;
}

// With port 0 the system picks a free one, and boundPort tells which. The caller owns the returned
// socket; on failure the result is -1 and boundPort is left alone.
int ListenOnLoopback(int port, int backlog, int& boundPort, std::string& error)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    const int yes = 1;
    // Lets a server started again take a fixed port while old connections on it are still in
    // TIME_WAIT.
    if (listener >= 0)
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (listener < 0 || port < 0 || port > 65535 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, backlog) != 0)
    {
        // The message is built before close, which could change errno.
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        if (listener >= 0)
            close(listener);
        return -1;
    }
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    boundPort = ntohs(address.sin_port);
    return listener;
}

// Gives address:port, or an empty string for a negative or unusable socket.
std::string BoundAddress(int s)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (s < 0 || getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::string();
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// The listener and port are set before the thread starts, since Serve uses the socket at once. If
// listening fails no thread starts, and the reason stays in m_Error.
HttpServer::HttpServer(Handler handler, int port) : m_Handler(std::move(handler))
{
    m_Listen = ListenOnLoopback(port, 16, m_Port, m_Error);
    if (m_Listen >= 0)
        m_Thread = std::thread([this] { Serve(); });
}

// The order matters: the listener is closed only after Serve has ended, so the loop never polls a
// closed descriptor. Serve joins the connection threads before it returns, so none of them
// outlives the members it uses.
HttpServer::~HttpServer()
{
    m_Stop = true;
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_Listen >= 0)
        close(m_Listen);
}

std::string HttpServer::URL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

// Returns a copy taken under the lock, because connection threads may add requests at any moment.
std::vector<Request> HttpServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

void HttpServer::Serve()
{
    while (!m_Stop)
    {
        // Threads of finished connections are collected on each turn, so they don't pile up while
        // the server runs.
        JoinFinished(false);
        pollfd poll_fd{m_Listen, POLLIN, 0};
        if (poll(&poll_fd, 1, kPollMs) <= 0)
            continue;
        const int client = accept(m_Listen, nullptr, nullptr);
        if (client < 0)
            continue;
        // The new thread keeps a reference to this element, so m_Connections must be a container
        // whose elements stay in place while others are added or erased. Only the Serve thread
        // changes the container, so it needs no lock.
        Connection& connection = m_Connections.emplace_back();
        connection.thread = std::thread([this, client, &connection] {
            Answer(client);
            close(client);
            // Set last, after the socket is closed, so that JoinFinished has next to nothing left
            // to wait for.
            connection.done = true;
        });
    }
    JoinFinished(true);
}

void HttpServer::JoinFinished(bool all)
{
    for (auto it = m_Connections.begin(); it != m_Connections.end();)
    {
        if (all || it->done)
        {
            // Joining comes before erasing, as destroying a thread that is still joinable
            // terminates the program.
            it->thread.join();
            it = m_Connections.erase(it);
        }
        else
            ++it;
    }
}

void HttpServer::Answer(int client)
{
    const int yes = 1;
    // Without this, small pieces of a reply could be held back and merged while earlier ones await
    // acknowledgement.
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Request request;
    if (!ReadRequest(client, request))
        return;
    {
        // Recorded before the handler runs, so a client that has its reply can rely on finding its
        // request in Requests.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    Reply reply;
    {
        // Handlers run one at a time, so they need no locking among themselves. This is not the
        // mutex of the request list, so a handler may call Requests without a deadlock.
        std::lock_guard<std::mutex> lock(m_HandlerMutex);
        reply = m_Handler(request);
    }
    // Silence takes precedence over hanging up. For a hang-up nothing is written, and the thread
    // closes the socket once this returns.
    if (reply.silent)
        Hold(client);
    else if (!reply.hangUp)
        WriteReply(client, reply);
}

// Reads with a poll so that a server being stopped never waits on a client.
bool HttpServer::ReadRequest(int client, Request& request)
{
    std::string text;
    char buffer[4096];
    // Appends at most limit bytes to text; false means the client closed, the read failed or the
    // server is stopping.
    auto more = [&](size_t limit) {
        while (!m_Stop)
        {
            pollfd poll_fd{client, POLLIN, 0};
            if (poll(&poll_fd, 1, kPollMs) <= 0)
                continue;
            const ssize_t got = recv(client, buffer, std::min(sizeof buffer, limit), 0);
            if (got <= 0)
                return false;
            text.append(buffer, size_t(got));
            return true;
        }
        return false;
    };
    size_t headEnd = std::string::npos;
    while ((headEnd = text.find("\r\n\r\n")) == std::string::npos)
    {
        // Room for the blank line after a head of the greatest size.
        if (text.size() >= kMaxHeadBytes + 4)
        {
            // Counts requests refused for size or form, not clients that leave before finishing
            // one.
            ++m_Refused;
            return false;
        }
        if (!more(kMaxHeadBytes + 4 - text.size()))
            return false;
    }
    size_t wanted = 0;
    if (headEnd > kMaxHeadBytes || !ParseRequestHead(std::string_view(text).substr(0, headEnd), request, wanted) ||
        wanted > kMaxBodyBytes)
    {
        ++m_Refused;
        return false;
    }
    // The reads for the head may already have brought in the start of the body, or all of it.
    request.body = text.substr(headEnd + 4);
    if (request.body.size() > wanted)
        request.body.resize(wanted);  // a client that pipelines gets only its first request answered
    while (request.body.size() < wanted)
    {
        // The reader appends to text, so it is emptied each time; otherwise earlier bytes would
        // enter the body twice.
        text.clear();
        if (!more(wanted - request.body.size()))
            return false;
        request.body += text;
    }
    return true;
}

// Reads and discards what the client sends, because a read of 0 bytes is how its closing shows.
// Ends then, on an error or when the server stops.
void HttpServer::Hold(int client)
{
    char buffer[256];
    while (!m_Stop)
    {
        pollfd poll_fd{client, POLLIN, 0};
        if (poll(&poll_fd, 1, kPollMs) <= 0)
            continue;
        if (recv(client, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}
}  // namespace fakehttp
