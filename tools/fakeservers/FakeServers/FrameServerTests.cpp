/*
 * Drives a FrameServer over a real loopback socket: a client thread sends raw bytes while the test
 * thread accepts, reads one frame and checks the outcome. One server serves all the cases in turn,
 * so they also show that it takes a new client after each kind of ending.
 */
#include "tools/fakeservers/FakeServers/FrameServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using fakeservers::FrameRead;
using fakeservers::FrameServer;
using fakeservers::ReceivedFrame;

namespace
{
int Connect(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return s;
}

void SendAll(int s, const std::vector<uint8_t>& bytes)
{
    // Expects one blocking send to take everything, which for the 1 MiB case relies on the server
    // reading meanwhile.
    EXPECT_EQ(send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
}
}  // namespace

// Frames of any sign and option arrive as sent; a body size over 1 MiB (a
// negative size included) closes the connection before a body byte is read.
TEST(FrameServerTest, FramesArriveWholeAndABodyOver1MiBClosesTheConnection)
{
    FrameServer server;
    ASSERT_TRUE(server.Listening()) << server.Error();
    EXPECT_EQ(server.Address(), "127.0.0.1:" + std::to_string(server.Port()));
    // The bytes are given raw where FrameOf could not produce them. The size 0, 0x10, 0, 1 is
    // 1048577, one over the limit, and no body follows it because none should be read.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        FrameRead read;
        size_t body;
    } cases[] = {
        {"a small frame", fakeservers::FrameOf({1, 2, 3}), FrameRead::Frame, 3},
        {"another sign and option", {'x', 'a', 's', 'k', 7, 0, 0, 0, 1, 9}, FrameRead::Frame, 1},
        {"1 MiB of body", fakeservers::FrameOf(std::vector<uint8_t>(1 << 20, 5)), FrameRead::Frame, 1 << 20},
        {"1 MiB and a byte", {'v', 'a', 's', 'k', 0, 0, 0x10, 0, 1}, FrameRead::TooLarge, 0},
        {"a negative size", {'v', 'a', 's', 'k', 0, 0xff, 0xff, 0xff, 0xfe}, FrameRead::TooLarge, 0},
        {"a head cut short", {'v', 'a', 's'}, FrameRead::Closed, 0},
    };
    for (const auto& item : cases)
    {
        // The client has its own thread because a 1 MiB frame can exceed the socket buffers, and
        // its send would then block until the server reads.
        std::thread client([&] {
            const int s = Connect(server.Port());
            SendAll(s, item.bytes);
            // Ends the client's stream. Without it the server would wait for the other six bytes
            // of the head cut short.
            shutdown(s, SHUT_WR);
            char byte;
            (void)recv(s, &byte, 1, 0);  // until the server lets go
            close(s);
        });
        ASSERT_TRUE(server.Accept());
        ReceivedFrame frame;
        EXPECT_EQ(server.ReadFrame(frame), item.read) << item.what;
        EXPECT_EQ(frame.body.size(), item.body) << item.what;
        if (item.read == FrameRead::TooLarge)
        {
            EXPECT_FALSE(server.Connected()) << item.what;
        }
        // Must come before the join: the client sits in recv until the server closes, so joining
        // first would hang.
        server.Close();
        client.join();
    }
    // The flag is up before the call, so Accept returns without waiting for a client.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(server.Accept(&stop));
}
