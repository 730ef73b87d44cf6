/*
 * Exercises Socket over the loopback interface against a real TcpListener. The fixture starts a
 * fresh listener for each test and stops it afterwards; tests that need a connection connect a
 * Socket to it and accept the other end as a TcpClient. They cover gathered writes, end of stream,
 * use after close, a refused connect, a shutdown from another thread and bad arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Runtime/Kelto/System/Net/Sockets/Socket.h"
#include "Runtime/Kelto/System/Net/Sockets/TcpClient.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"

using namespace System;
using namespace System::Net::Sockets;
using Kelto::Str;

namespace
{
class SocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Kelto::Initialize();
        // Port 0 lets the system pick a free port, so runs do not clash; tests ask get_LocalPort
        // for the real one.
        listener = Kelto::New<TcpListener>(Str("127.0.0.1"), 0);
        listener->Start();
    }
    void TearDown() override { listener->Stop(); }

    Kelto::Array<uint8_t>* Bytes(const std::string& text)
    {
        auto* a = Kelto::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
        for (size_t i = 0; i < text.size(); ++i)
            a->Elements()[i] = static_cast<uint8_t>(text[i]);
        return a;
    }

    Kelto::Ref<TcpListener> listener;
};

TEST_F(SocketTest, ConnectsWithOptionsAndWritesSegmentsGatheredInOrder)
{
    Kelto::Ref socket = Kelto::New<Socket>();
    socket->set_ReceiveBufferSize(1 << 20);
    socket->set_SendTimeout(2000);
    EXPECT_GE(socket->get_ReceiveBufferSize(), 1 << 20);  // the kernel may double it
    EXPECT_EQ(socket->get_SendTimeout(), 2000);
    EXPECT_FALSE(socket->get_Connected());
    ASSERT_EQ(socket->Connect(Str("127.0.0.1"), listener->get_LocalPort(), 2000), SocketError::Success);
    EXPECT_TRUE(socket->get_Connected());
    Kelto::Ref<TcpClient> peer = listener->AcceptTcpClient();

    auto* head = Bytes("head");
    auto* body = Bytes("xxbodyxx");
    // Takes all of "head", the middle 4 bytes of "xxbodyxx", nothing, then one "x": 4 + 4 + 0 + 1
    // = 9 bytes. The empty segment checks that it neither adds bytes nor stops the send.
    SendSegment segments[] = {{head, 0, 4}, {body, 2, 4}, {head, 0, 0}, {body, 0, 1}};
    // Starts as a failure, so that Success below can only have come from Send.
    SocketError error = SocketError::Error;
    EXPECT_EQ(socket->Send(segments, 4, error), 9);
    EXPECT_EQ(error, SocketError::Success);
    auto* got = Kelto::Array<uint8_t>::New(9);
    int32_t n = 0;
    // TCP keeps no message boundaries, so the 9 bytes may arrive over several reads.
    while (n < 9)
    {
        int32_t r = peer->GetStream()->Read(got, n, 9 - n);
        ASSERT_GT(r, 0);
        n += r;
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got->Elements()), 9), "headbodyx");

    // The peer's close is the end of the stream: 0 bytes, no error.
    peer->Close();
    auto* buffer = Kelto::Array<uint8_t>::New(16);
    EXPECT_EQ(socket->Receive(buffer, 0, 16, error), 0);
    EXPECT_EQ(error, SocketError::Success);
    socket->Close();
    EXPECT_FALSE(socket->get_Connected());
    // Unlike the end of stream above, a closed socket also returns 0 but with an error code;
    // callers must look at both.
    EXPECT_EQ(socket->Receive(buffer, 0, 16, error), 0);
    EXPECT_EQ(error, SocketError::NotConnected);
    EXPECT_EQ(socket->Send(segments, 1, error), 0);
    EXPECT_EQ(error, SocketError::NotConnected);
}

TEST_F(SocketTest, ARefusedConnectIsReportedNotRaised)
{
    // Read while the listener is up; once it stops, nothing listens on that port and the connect
    // is refused.
    int32_t port = listener->get_LocalPort();
    listener->Stop();
    Kelto::Ref socket = Kelto::New<Socket>();
    EXPECT_EQ(socket->Connect(Str("127.0.0.1"), port, 2000), SocketError::ConnectionRefused);
    EXPECT_FALSE(socket->get_Connected());
}

TEST_F(SocketTest, ShutdownReleasesAReadBlockedOnAnotherThread)
{
    Kelto::Ref socket = Kelto::New<Socket>();
    ASSERT_EQ(socket->Connect(Str("127.0.0.1"), listener->get_LocalPort(), 2000), SocketError::Success);
    Kelto::Ref<TcpClient> peer = listener->AcceptTcpClient();
    Kelto::Ref buffer = Kelto::Array<uint8_t>::New(16);
    // Starts at -1, so the 0 expected below proves that Receive returned.
    int32_t n = -1;
    SocketError error = SocketError::Error;
    // The thread gets plain pointers; the Refs in this function hold both objects until after the
    // join.
    Socket* s = socket;
    Kelto::Array<uint8_t>* b = buffer;
    std::thread reader([&n, &error, s, b] {
        Kelto::ThreadScope attach;
        n = s->Receive(b, 0, 16, error);
    });
    // Whether the read has blocked yet or not, after the shutdown it returns.
    EXPECT_EQ(socket->Shutdown(SocketShutdown::Both), SocketError::Success);
    // The join must come before n and error are read, since the reader thread writes them.
    reader.join();
    EXPECT_EQ(n, 0);
    socket->Close();
    peer->Close();
}

TEST_F(SocketTest, BadRangesAreRefused)
{
    Kelto::Ref socket = Kelto::New<Socket>();
    auto* buffer = Kelto::Array<uint8_t>::New(4);
    SocketError error;
    // Offset 2 plus size 3 needs 5 bytes of a 4-byte buffer.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { socket->Receive(buffer, 2, 3, error); }), "ArgumentOutOfRangeException");
    SendSegment bad{buffer, 3, 2};
    // Offset 3 plus count 2 also needs 5; the check comes before any send, so no connection is
    // needed.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { socket->Send(&bad, 1, error); }), "ArgumentOutOfRangeException");
    // 70000 is above the highest port, 65535, and is refused before the host is looked up.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { socket->Connect(Str("127.0.0.1"), 70000, 10); }), "ArgumentOutOfRangeException");
}
}  // namespace
