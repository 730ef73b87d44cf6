// A small HTTP/1.1 server on 127.0.0.1 for tests and the fake servers: each
// request comes on its own connection, served by a thread of its own, and
// gets the handler's reply (a length or chunks, the body cut into pieces
// written one by one, or no answer at all); then the connection closes. The
// handler is called for one request at a time. Heads over 64 KiB and bodies
// over 1 MiB close the connection unanswered.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace fakehttp
{
inline constexpr size_t kMaxHeadBytes = 64 * 1024;
inline constexpr size_t kMaxBodyBytes = 1024 * 1024;

struct Request
{
    std::string method;
    std::string path;                            // with the query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct Reply
{
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;
    bool sendLength = true;  // without chunks or a length the body ends with the connection
    size_t piece = 0;        // 0: the body at once
    bool silent = false;     // no answer: the connection stays open until the client or the server ends it
    bool hangUp = false;     // no answer: the connection closes at once
    size_t claimedLength = 0;  // over the body's size: the length the head claims, the body then ending short
};

// A listening TCP socket on 127.0.0.1 (port 0: the system picks one), or -1
// with the reason in error; boundPort is the port it listens on.
int ListenOnLoopback(int port, int backlog, int& boundPort, std::string& error);
// The address a socket is bound to, as "a.b.c.d:port".
std::string BoundAddress(int socket);

// Reads a request's head (everything before the blank line, without it):
// the request line and the header lines. False for a head that is not one;
// bodyLength is the Content-Length (0 without one), which may exceed the limit.
bool ParseRequestHead(std::string_view head, Request& request, size_t& bodyLength);

// Percent escapes decoded (a '+' is a blank in a form); false for a broken
// escape, which leaves text unchanged.
bool PercentDecode(std::string_view text, bool form, std::string& decoded);
// The pairs of a query or form body ("a=1&b=2"), decoded (form: '+' is a
// blank); a later key replaces an earlier one. False when an escape is broken.
bool ParseQuery(std::string_view query, std::map<std::string, std::string>& pairs, bool form = true);
// The path without its query, and the query alone.
std::string_view PathOf(std::string_view target);
std::string_view QueryOf(std::string_view target);
// A JSON text literal of UTF-8 text, quotes included.
std::string JsonText(std::string_view text);
// A 200 reply of a JSON text, and a 404 one.
Reply JsonReply(std::string body);
Reply NotFound();
// A reply damaged as a hostile server sends it: "truncated" (its length
// claims twice the body, which ends at half), "malformed" (half the body,
// its length right), "status" (500 with a page), "close" (no answer, the
// connection closed).
bool IsDamageForm(std::string_view form);
void Damage(Reply& reply, std::string_view form);

class HttpServer
{
public:
    using Handler = std::function<Reply(const Request&)>;

    // port 0: the system picks one. Listens on 127.0.0.1 only.
    explicit HttpServer(Handler handler, int port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool Listening() const { return m_Listen >= 0; }
    const std::string& Error() const { return m_Error; }
    int Port() const { return m_Port; }
    std::string Address() const { return BoundAddress(m_Listen); }
    std::string URL(const std::string& path) const;

    // Every request read whole, in arrival order.
    std::vector<Request> Requests();
    // Connections closed unanswered because their head or body broke a limit
    // or could not be read as HTTP.
    size_t Refused() const { return m_Refused.load(); }

private:
    struct Connection
    {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Serve();
    void JoinFinished(bool all);
    void Answer(int client);
    bool ReadRequest(int client, Request& request);
    void Hold(int client);

    Handler m_Handler;
    int m_Listen = -1;
    int m_Port = 0;
    std::string m_Error;
    std::atomic<bool> m_Stop{false};
    std::atomic<size_t> m_Refused{0};
    std::thread m_Thread;
    std::mutex m_Mutex;         // the requests
    std::mutex m_HandlerMutex;  // one handler call at a time
    std::vector<Request> m_Requests;
    std::list<Connection> m_Connections;  // the serving thread's own
};
}  // namespace fakehttp
