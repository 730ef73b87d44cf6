#include "tools/fakeservers/HttpServer/HttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>

using fakehttp::HttpServer;
using fakehttp::Reply;
using fakehttp::Request;

namespace
{
// Sends bytes on a new connection and reads until the server closes it (or
// two seconds pass): the server's whole answer, empty when it refused.
std::string Exchange(int port, const std::string& bytes, bool* closedInTime = nullptr)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;  // the server may close while a refused request is still being written
        sent += size_t(n);
    }
    std::string answer;
    char buffer[4096];
    bool closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end)
    {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
        {
            closed = true;
            break;
        }
        answer.append(buffer, size_t(n));
    }
    close(s);
    if (closedInTime != nullptr)
        *closedInTime = closed;
    return answer;
}
}  // namespace

TEST(HttpServerTest, RequestsOverTheLimitsOrNotHttpCloseTheConnectionUnanswered)
{
    HttpServer server([](const Request& request) {
        Reply reply;
        reply.body = request.method + " " + request.path + " " + std::to_string(request.body.size());
        return reply;
    });
    ASSERT_TRUE(server.Listening()) << server.Error();
    const std::string longValue(fakehttp::kMaxHeadBytes, 'a');
    const struct
    {
        const char* what;
        std::string bytes;
        bool answered;
    } cases[] = {
        {"a small post", "POST /p?a=1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", true},
        {"a body of the greatest size", "POST /p HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 20, 'b'),
         true},
        {"a body over 1 MiB", "POST /p HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n" + std::string(16, 'b'), false},
        {"a head over 64 KiB", "GET /p HTTP/1.1\r\nX-Long: " + longValue + "\r\n\r\n", false},
        {"no request line", "\r\n\r\n", false},
        {"a header without a colon", "GET /p HTTP/1.1\r\nbroken\r\n\r\n", false},
        {"a length that is no number", "POST /p HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n", false},
        {"a chunked request body", "POST /p HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", false},
    };
    size_t refused = 0;
    for (const auto& item : cases)
    {
        bool closed = false;
        const std::string answer = Exchange(server.Port(), item.bytes, &closed);
        EXPECT_TRUE(closed) << item.what;
        EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0) == 0, item.answered) << item.what << ": " << answer.substr(0, 80);
        refused += item.answered ? 0 : 1;
    }
    EXPECT_EQ(server.Refused(), refused);
    const std::vector<Request> seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/p?a=1");
    EXPECT_EQ(seen[0].headers.at("content-length"), "3");
    EXPECT_EQ(seen[1].body.size(), size_t(1) << 20);
}

TEST(HttpServerTest, ASilentReplyHoldsTheConnectionUntilTheClientGoesAndTheServerListensOn127001)
{
    HttpServer server([](const Request&) {
        Reply reply;
        reply.silent = true;
        return reply;
    });
    ASSERT_TRUE(server.Listening());
    bool closed = true;
    EXPECT_EQ(Exchange(server.Port(), "GET /quiet HTTP/1.1\r\n\r\n", &closed), "");
    EXPECT_FALSE(closed);  // still open when the client gave up after two seconds
    ASSERT_EQ(server.Requests().size(), 1u);

    EXPECT_EQ(server.Address(), "127.0.0.1:" + std::to_string(server.Port()));
    // A port taken there is an error that says where.
    HttpServer second([](const Request&) { return Reply(); }, server.Port());
    EXPECT_FALSE(second.Listening());
    EXPECT_NE(second.Error().find("127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << second.Error();
}

// Queries and forms as the fakes read them: escapes decoded, '+' a blank in
// a form only, a broken escape refused; texts written back as JSON literals.
TEST(HttpServerTest, QueriesAreDecodedBrokenEscapesRefusedAndTextsWrittenAsJson)
{
    std::map<std::string, std::string> pairs;
    ASSERT_TRUE(fakehttp::ParseQuery("a=1&b=x%2By+z&&c&a=2&%E6%96%87=%20", pairs));
    EXPECT_EQ(pairs, (std::map<std::string, std::string>{{"a", "2"}, {"b", "x+y z"}, {"c", ""}, {"\xE6\x96\x87", " "}}));
    std::map<std::string, std::string> raw;
    ASSERT_TRUE(fakehttp::ParseQuery("di=D+i/1", raw, false));
    EXPECT_EQ(raw.at("di"), "D+i/1");
    for (const char* broken : {"a=%", "a=%2", "a=%zz", "%g0=1"})
    {
        std::map<std::string, std::string> none;
        EXPECT_FALSE(fakehttp::ParseQuery(broken, none)) << broken;
    }
    EXPECT_EQ(fakehttp::PathOf("/a/b?x=1?y"), "/a/b");
    EXPECT_EQ(fakehttp::QueryOf("/a/b?x=1?y"), "x=1?y");
    EXPECT_EQ(fakehttp::QueryOf("/a"), "");
    EXPECT_EQ(fakehttp::JsonText("a\"b\\c\n\x01\xE6\x96\x87"), "\"a\\\"b\\\\c\\n\\u0001\xE6\x96\x87\"");
}
