/*
 * Checks the frame codec by itself and then together with NetClient over local sockets. The codec
 * tests hand chunks straight to a decoder or a DataPackage, which lets them choose each cut and
 * each head byte. The NetClient tests run a small server on a peer thread, poll for what other
 * threads bring about, and join the peer before they read what it recorded. Each test registers
 * the envelopes first, since frames are built and decoded through them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/FrameTestServer.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/core/ProtoExTags.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/Logging.h"

using namespace vask::core;
using namespace vask::zuv::basal;
using namespace vask::zuv::basal::netx;
using System::Collections::Generic::List;
using vask::zuv::testing::Frame;
using vask::zuv::testing::FrameTestServer;
using vask::zuv::testing::Response;

namespace
{
// What one call of the decoder makes of bytes [from, to): the identifiers of
// the responses it yields, in order.
struct Decoded
{
    // Both flags false means that the chunk was taken but completed no frame; error means that the
    // stream is broken.
    bool passed = false;
    bool error = false;
    std::vector<int32_t> ids;
};

// The client is null here, so a bad frame shows only in error and the decoder skips its fault
// note.
Decoded Feed(ZuvDecoder* decoder, const std::vector<uint8_t>& bytes, size_t from, size_t to)
{
    Kelto::Ref chunk = Kelto::New<ReceivedBytes>();
    // Each chunk gets an array of its own, so a frame cut in two decodes only if the decoder
    // copied the first part out of the earlier array.
    std::vector<uint8_t> part(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    chunk->array = vask::core::testing::ArrayOf(part);
    chunk->offset = 0;
    chunk->count = static_cast<int32_t>(part.size());
    System::Object* message = chunk.Get();
    Decoded d;
    d.passed = decoder->OnMessage(nullptr, NetStreamType::IN, message, d.error);
    if (d.passed)
    {
        // The cast holds because the decoder returns true only after it has put its list in place
        // of the chunk. Otherwise the chunk must still be there, which the other branch checks.
        auto* list = static_cast<List<System::Object*>*>(message);
        for (int32_t i = 0; i < list->get_Count(); ++i)
            d.ids.push_back(Kelto::ObjectCast<ZuvResponse>(list->get_Item(i))->get_ID());
    }
    else
        EXPECT_EQ(message, chunk.Get());
    return d;
}

std::vector<uint8_t> TwoFrames(size_t& firstLength)
{
    // Different identifiers and operations, so a lost, doubled or swapped frame shows in the
    // result.
    std::vector<uint8_t> a = Frame(Response(11, 100102, 100));
    std::vector<uint8_t> b = Frame(Response(12, 100201, 101));
    // Taken before the second frame is appended: it is the index where that frame begins.
    firstLength = a.size();
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ZuvCodec, AFrameSplitAtEveryOffsetDecodesTheSame)
{
    vask::zuv::testing::RegisterEnvelopes();
    size_t first = 0;
    std::vector<uint8_t> bytes = TwoFrames(first);
    Kelto::Ref decoder = Kelto::New<ZuvDecoder>();
    // The whole stream ends on a frame boundary, so the same decoder can serve the cuts below
    // without a Reset.
    Decoded whole = Feed(decoder, bytes, 0, bytes.size());
    ASSERT_TRUE(whole.passed);
    EXPECT_EQ(whole.ids, (std::vector<int32_t>{11, 12}));
    // Every cut: inside the first head, after exactly 9 bytes, inside a body,
    // at the boundary between the frames and inside the second frame.
    for (size_t cut = 1; cut < bytes.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        Decoded a = Feed(decoder, bytes, 0, cut);
        Decoded b = Feed(decoder, bytes, cut, bytes.size());
        // Joined in order of arrival: wherever the cut falls, the two calls together must yield 11
        // and then 12.
        std::vector<int32_t> ids = a.ids;
        ids.insert(ids.end(), b.ids.begin(), b.ids.end());
        EXPECT_EQ(ids, (std::vector<int32_t>{11, 12}));
        // The first call yields something only once the first frame is whole. A cut exactly at
        // first is enough for that, as the decoder does not wait for a byte of the next frame.
        EXPECT_EQ(a.passed, cut >= first);
        EXPECT_FALSE(a.error || b.error);
    }
    // A byte at a time.
    std::vector<int32_t> ids;
    // The head now takes nine calls to fill, and a response can come out only with the last byte
    // of its frame.
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        Decoded d = Feed(decoder, bytes, i, i + 1);
        ids.insert(ids.end(), d.ids.begin(), d.ids.end());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{11, 12}));
}

// Emptied before each part of the test, so that counts and comparisons concern that part alone.
std::vector<std::string> g_CodecLines;

// Keeps each log call as the line that LudraLogTarget::FormatLine makes of it, so the tests can
// compare finished text with its level and logger prefix.
class CodecLogRecorder : public System::Object, public vask::zuv::LogTarget
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(::Kelto::ClassOf<vask::zuv::LogTarget>()))
public:
    void Log(System::String* name, vask::zuv::LogLevel level, int64_t, System::Object* message,
             Kelto::Array<System::Object*>* args) override
    {
        g_CodecLines.push_back(vask::zuv::LudraLogTarget::FormatLine(name, level, message, args)->ToUTF8());
    }
};

// Each decoded answer and each written request leaves a debug line with its
// operation (and, for a request, its identifier and the bytes sent).
TEST(ZuvCodec, EachFrameDecodedOrSentLeavesADebugLine)
{
    vask::zuv::testing::RegisterEnvelopes();
    // The log context is shared by the whole process, so this test resets it at its start and at
    // its end.
    vask::zuv::LogContext::Reset();
    // Set before the decoder and the encoder are made, because each fetches its logger in its
    // Ctor.
    vask::zuv::LogContext::set_DefaultLogTarget(Kelto::New<CodecLogRecorder>());
    g_CodecLines.clear();
    Kelto::Ref decoder = Kelto::New<ZuvDecoder>();
    size_t firstLength = 0;
    std::vector<uint8_t> bytes = TwoFrames(firstLength);
    EXPECT_EQ(Feed(decoder, bytes, 0, bytes.size()).ids, (std::vector<int32_t>{11, 12}));
    // One line for each frame, although both came in a single chunk.
    ASSERT_EQ(g_CodecLines.size(), 2u);
    // The time taken differs from run to run, so only the text around it is compared.
    EXPECT_TRUE(g_CodecLines[0].starts_with("[D][ZuvCodec] Decoded the answer to operation 100102 in ")) << g_CodecLines[0];
    EXPECT_TRUE(g_CodecLines[1].ends_with(" ms")) << g_CodecLines[1];

    g_CodecLines.clear();
    fakeservers::FrameServer server;
    Kelto::Ref client = NetClient::Create(Kelto::Str("127.0.0.1"), server.Port());
    client->AddOutHandler(Kelto::New<ZuvEncoder>());
    Kelto::Ref request = Kelto::New<ZuvRequest>();
    request->set_ID(7);
    request->set_HandlerID(100102);
    EXPECT_FALSE(client->DoSendRequest(request.Get()));  // not connected: nothing sent, nothing said
    EXPECT_TRUE(g_CodecLines.empty());
    fakeservers::ReceivedFrame frame;
    std::thread peer([&] {
        Kelto::ThreadScope attach;
        server.Accept();
        EXPECT_EQ(server.ReadFrame(frame), fakeservers::FrameRead::Frame);
    });
    ASSERT_TRUE(client->Connect());
    g_CodecLines.clear();  // the connection's own warning
    EXPECT_TRUE(client->DoSendRequest(request.Get()));
    // The peer thread fills frame, so it must have ended before frame.body is read below.
    peer.join();
    client->Disconnect();
    std::vector<std::string> sent;
    // The recorder receives the lines of other loggers too; only the codec's count here.
    for (const std::string& line : g_CodecLines)
        if (line.starts_with("[D][ZuvCodec]"))
            sent.push_back(line);
    // The byte count covers the whole frame: the 9-byte head and the body that the server read.
    EXPECT_EQ(sent, (std::vector<std::string>{"[D][ZuvCodec] Sent operation 100102, request 7, " +
                                               std::to_string(9 + frame.body.size()) + " bytes"}));
    vask::zuv::LogContext::Reset();
}

TEST(ZuvCodec, TheHeadIsReadBigEndianAndItsOptionByteKept)
{
    vask::zuv::testing::RegisterEnvelopes();
    Kelto::Ref package = Kelto::New<DataPackage>();
    // The size bytes 00 00 01 02 make 258 when read big-endian. Read the other way round they
    // would make 33619968, which is above the bound. The option byte FF shows that the value is
    // kept as it comes.
    std::vector<uint8_t> head = vask::core::testing::Hex("76 61 73 6B FF 00 00 01 02");
    // 300 bytes follow the head but the body is only 258, so 42 bytes are left over that this
    // frame must not take.
    head.resize(9 + 300, 0xAB);
    ByteArray* bytes = vask::core::testing::ArrayOf(head);
    // The third argument is an end index: 0 to 5 covers the four letters and the option byte, and
    // the head is still incomplete.
    EXPECT_EQ(package->Fill(bytes, 0, 5), 5);
    // The missing 4 head bytes and the 258 body bytes come in one call, which stops at index 267
    // of 309.
    EXPECT_EQ(package->Fill(bytes, 5, static_cast<int32_t>(head.size())), 4 + 258);  // never past its frame
    EXPECT_TRUE(package->IsFillOK());
    EXPECT_EQ(package->get_BodySize(), 258);
    EXPECT_EQ(package->get_Option(), 0xFF);
    EXPECT_EQ(package->get_Sign()->ToUTF8(), "76-61-73-6B");
    // Offset and end are equal, so there is nothing to take.
    EXPECT_EQ(package->Fill(bytes, 9 + 258, 9 + 258), 0);

    // An empty body completes with the head.
    Kelto::Ref empty = Kelto::New<DataPackage>();
    // The tenth byte belongs to a following frame. Fill takes 9 and leaves it, and the package is
    // complete without it.
    ByteArray* emptyHead = vask::core::testing::ArrayOf(vask::core::testing::Hex("76 61 73 6B 00 00 00 00 00 76"));
    EXPECT_EQ(empty->Fill(emptyHead, 0, 10), 9);
    EXPECT_TRUE(empty->IsFillOK());
}

TEST(ZuvCodec, ABodySizeOutOfBoundsFailsTheStreamWithoutAllocating)
{
    vask::zuv::testing::RegisterEnvelopes();
    const char* heads[] = {
        "76 61 73 6B 00 FF FF FF FF",  // -1
        "76 61 73 6B 00 80 00 00 00",  // the most negative
        "76 61 73 6B 00 00 10 00 01",  // one above the bound
        "76 61 73 6B 00 7F FF FF FF",  // 2 GiB
    };
    for (const char* head : heads)
    {
        SCOPED_TRACE(head);
        Kelto::Ref package = Kelto::New<DataPackage>();
        ByteArray* bytes = vask::core::testing::ArrayOf(vask::core::testing::Hex(head));
        // The nine head bytes count as taken even though the size is refused; the refusal shows
        // only in IsBadSize.
        EXPECT_EQ(package->Fill(bytes, 0, 9), 9);
        EXPECT_TRUE(package->IsBadSize());
        EXPECT_FALSE(package->IsFillOK());
        // The size is checked before the body buffer is made, so even a head that names 2 GiB
        // costs no memory.
        EXPECT_EQ(package->bodyBuffer, nullptr);

        Kelto::Ref decoder = Kelto::New<ZuvDecoder>();
        std::vector<uint8_t> stream = vask::core::testing::Hex(head);
        // One byte after the head, so there is still input left when the decoder has to give up.
        stream.push_back(1);
        Decoded d = Feed(decoder, stream, 0, stream.size());
        EXPECT_TRUE(d.error);
        EXPECT_FALSE(d.passed);
        // The bad package must not stay: its full head would fail every later chunk as well.
        EXPECT_EQ(decoder->currPackage, nullptr);
    }
    // The bound itself is accepted.
    Kelto::Ref package = Kelto::New<DataPackage>();
    // 00 10 00 00 is 1048576, exactly MAX_BODY_SIZE. Only a larger size is refused, so this
    // package goes on to wait for its body.
    EXPECT_EQ(package->Fill(vask::core::testing::ArrayOf(vask::core::testing::Hex("76 61 73 6B 00 00 10 00 00")), 0, 9), 9);
    EXPECT_FALSE(package->IsBadSize());
}

TEST(ZuvCodec, ResetDropsAPartFrameSoANewConnectionStartsAtAFrame)
{
    vask::zuv::testing::RegisterEnvelopes();
    size_t first = 0;
    std::vector<uint8_t> bytes = TwoFrames(first);
    Kelto::Ref decoder = Kelto::New<ZuvDecoder>();
    // Five bytes leave the head four short. Without the Reset, the first four bytes of the next
    // frame would be read as this frame's body size.
    EXPECT_FALSE(Feed(decoder, bytes, 0, 5).passed);
    decoder->Reset();
    EXPECT_EQ(Feed(decoder, bytes, first, bytes.size()).ids, (std::vector<int32_t>{12}));
}

// Waits, without sleeping, until the condition holds (or fails the test after
// a generous bound, so a broken client cannot hang the run).
template <class F>
bool Eventually(F&& condition)
{
    // A steady clock, so a change of the system time neither shortens nor stretches the 20
    // seconds.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition runs again on each turn until it holds, so it may do work of its own:
    // ReceiveIds takes messages off the queue in it.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Polls until at least count responses have come. One message is the list made from one received
// chunk and may hold several responses, so identifiers are counted and not messages. After the
// time limit the test fails and the identifiers received so far are returned.
std::vector<int32_t> ReceiveIds(NetClient* client, size_t count)
{
    std::vector<int32_t> ids;
    EXPECT_TRUE(Eventually([&] {
        System::Object* message = nullptr;
        if (client->TryReceive(message))
        {
            auto* list = static_cast<List<System::Object*>*>(message);
            for (int32_t i = 0; i < list->get_Count(); ++i)
                ids.push_back(Kelto::ObjectCast<ZuvResponse>(list->get_Item(i))->get_ID());
        }
        return ids.size() >= count;
    }));
    return ids;
}

NetClient* CodecClient(int32_t port)
{
    NetClient* client = NetClient::Create(Kelto::Str("127.0.0.1"), port);
    client->AddInHandler(Kelto::New<ZuvDecoder>())->AddOutHandler(Kelto::New<ZuvEncoder>());
    return client;
}

TEST(NetClient, WritesFramedRequestsAndQueuesTheAnswersCutAnyhow)
{
    vask::zuv::testing::RegisterEnvelopes();
    FrameTestServer server;
    Kelto::Ref client = CodecClient(server.Port());
    EXPECT_FALSE(client->DoSendRequest(Kelto::New<ZuvRequest>()));  // no connection: the write fails
    std::vector<int32_t> seen;
    std::thread peer([&] {
        Kelto::ThreadScope attach;
        server.Accept();
        // Both requests are read before anything is answered, so the client has to write the
        // second without waiting for the first answer.
        for (int i = 0; i < 2; ++i)
        {
            ZuvRequest* request = server.ReadRequest();
            ASSERT_NE(request, nullptr);
            seen.push_back(request->get_ID());
            seen.push_back(request->get_HandlerID());
            seen.push_back(*Kelto::Unbox<int32_t>(request->get_ParamList()->get_Item(0)));
        }
        std::vector<uint8_t> bytes = Frame(Response(21, 100102, 100));
        std::vector<uint8_t> second = Frame(Response(22, 100201, 100));
        bytes.insert(bytes.end(), second.begin(), second.end());
        // The two answers go out as one run of bytes in several pieces, so a piece need not end
        // where a frame does.
        server.Write(bytes, {3, 9, 12});
        server.Close();
    });
    int32_t changes = 0;
    client->get_OnConnectionChanged()->Add(NetClient::ConnectionEvent::Handler::FromLambda(
        [&changes, c = client.Get()](NetClient::ConnectionEvent::Info* info) {
            // Each change must name this client as its sender. The count then rises by one for a
            // connect and by one for a loss or a disconnect.
            EXPECT_EQ(info->Sender, c);
            ++changes;
        }));
    ASSERT_TRUE(client->Connect());
    EXPECT_TRUE(client->get_Connected());
    EXPECT_EQ(changes, 1);
    for (int32_t i = 0; i < 2; ++i)
    {
        Kelto::Ref request = Kelto::New<ZuvRequest>();
        request->set_ID(21 + i);
        // The second request gets 100102 + 99 = 100201, so the two differ in identifier, operation
        // and parameter (7 and 8).
        request->set_HandlerID(100102 + 99 * i);
        request->get_ParamList()->Add(Kelto::Box<int32_t>(7 + i));
        EXPECT_TRUE(client->DoSendRequest(request.Get()));
    }
    // Waits for both answers before the checks on the closed connection, so these messages are
    // already off the queue by then.
    EXPECT_EQ(ReceiveIds(client, 2), (std::vector<int32_t>{21, 22}));
    peer.join();
    // Read only after the join, because the peer thread writes to seen.
    EXPECT_EQ(seen, (std::vector<int32_t>{21, 100102, 7, 22, 100201, 8}));
    // The server's close ends the receive thread; the next check sees it.
    EXPECT_TRUE(Eventually([&] { return client->CheckConnection(); }));
    // The check that noticed the loss has also left the client unconnected, without a call to
    // Disconnect.
    EXPECT_FALSE(client->get_Connected());
    EXPECT_EQ(client->PeekBytesReceived(), 0);
    // One change for the connect and one for the loss.
    EXPECT_EQ(changes, 2);

    // A new connection joins the old receive thread first and starts clean.
    std::thread again([&] {
        Kelto::ThreadScope attach;
        server.Accept();
        server.Write(Frame(Response(31, 1, 100)));
        EXPECT_EQ(server.ReadRequest(), nullptr);  // the client's disconnect
    });
    ASSERT_TRUE(client->Connect());
    // Only the new answer comes out, so nothing of the first connection is left in the queue or in
    // the decoder.
    EXPECT_EQ(ReceiveIds(client, 1), (std::vector<int32_t>{31}));
    client->Disconnect();  // the receive thread is blocked in its read: shut down, joined, closed
    EXPECT_FALSE(client->get_Connected());
    // The client ended this connection itself, so the check has no loss to report.
    EXPECT_FALSE(client->CheckConnection());
    EXPECT_EQ(changes, 4);  // connected again, disconnected
    again.join();
    client->Disconnect();  // not connected: nothing
    EXPECT_EQ(changes, 4);
}

TEST(NetClient, ABadFrameFromTheServerDropsTheConnection)
{
    vask::zuv::testing::RegisterEnvelopes();
    // The first two fail on the size in the head. The third names an acceptable size of 3 and
    // fails only when its body is decoded, so both ways into the error path are covered.
    const char* streams[] = {
        "76 61 73 6B 00 FF FF FF FE 00",        // negative size
        "76 61 73 6B 00 40 00 00 00 00",        // far above the bound
        "76 61 73 6B 00 00 00 00 03 01 02 03",  // a body the format cannot read
    };
    for (const char* stream : streams)
    {
        SCOPED_TRACE(stream);
        FrameTestServer server;
        Kelto::Ref client = CodecClient(server.Port());
        std::thread peer([&] {
            Kelto::ThreadScope attach;
            server.Accept();
            server.Write(vask::core::testing::Hex(stream));
            // The server does not close first, so the loss seen below is the client's own doing.
            EXPECT_EQ(server.ReadRequest(), nullptr);  // held open until the client lets go
        });
        ASSERT_TRUE(client->Connect());
        EXPECT_TRUE(Eventually([&] { return client->CheckConnection(); }));
        EXPECT_FALSE(client->get_Connected());
        System::Object* message = nullptr;
        // A broken frame must leave no message behind for the reader.
        EXPECT_FALSE(client->TryReceive(message));
        client->Disconnect();
        peer.join();
    }
}

TEST(NetClient, ARefusedConnectionFailsQuietly)
{
    vask::zuv::testing::RegisterEnvelopes();
    int32_t port = 0;
    {
        FrameTestServer server;
        // The server goes out of scope right after its port is read, which leaves a port where
        // nothing listens.
        port = server.Port();
    }
    Kelto::Ref client = CodecClient(port);
    EXPECT_FALSE(client->Connect());
    EXPECT_FALSE(client->get_Connected());
    EXPECT_FALSE(client->CheckConnection());
    // A missing host has to end in false as well, and not in an exception.
    client->set_Host(nullptr);
    EXPECT_FALSE(client->Connect());
}
TEST(NetClient, SendRequestWritesOnThePoolAndAFailedWriteFinishesWithTheErrorFlag)
{
    vask::zuv::testing::RegisterEnvelopes();
    FrameTestServer server;
    Kelto::Ref client = CodecClient(server.Port());
    // Not connected: the encoder's write fails.
    Kelto::Ref<SimpleCResult> failed = client->SendRequest(Kelto::New<ZuvRequest>());
    // The write runs on a pool thread, so the result is polled until it is finished; its flags are
    // read only after that.
    EXPECT_TRUE(Eventually([&] { return failed->get_IsFinished(); }));
    EXPECT_TRUE(failed->get_IsError());
    EXPECT_FALSE(failed->get_IsSucceed());
    // The client is the result even when the write failed.
    EXPECT_EQ(failed->get_Result(), client.Get());

    int32_t seen = 0;
    std::thread peer([&] {
        Kelto::ThreadScope attach;
        server.Accept();
        ZuvRequest* request = server.ReadRequest();
        seen = request != nullptr ? request->get_HandlerID() : 0;
        // The second read ends only when the client disconnects, and it finds no request before
        // that. This shows that the string sent below put nothing on the wire.
        EXPECT_EQ(server.ReadRequest(), nullptr);
    });
    ASSERT_TRUE(client->Connect());
    Kelto::Ref request = Kelto::New<ZuvRequest>();
    request->set_HandlerID(100102);
    Kelto::Ref<SimpleCResult> sent = client->SendRequest(request.Get());
    EXPECT_TRUE(Eventually([&] { return sent->get_IsFinished(); }));
    EXPECT_TRUE(sent->get_IsSucceed());
    EXPECT_FALSE(sent->get_IsError());
    // A message no handler writes is no failure of the chain; nothing goes out.
    Kelto::Ref<SimpleCResult> other = client->SendRequest(Kelto::Str("not a request"));
    EXPECT_TRUE(Eventually([&] { return other->get_IsFinished(); }));
    // The encoder answers a string with false and leaves error unset. Ending the chain is not a
    // failure; only error would be.
    EXPECT_TRUE(other->get_IsSucceed());
    // Must come before the join, as the peer waits in its second read until the connection ends.
    client->Disconnect();
    peer.join();
    EXPECT_EQ(seen, 100102);
}

TEST(NetClient, ConnectTimeSpansTheAttemptsAndLastReceivedTimeMovesAtTheCheck)
{
    vask::zuv::testing::RegisterEnvelopes();
    // A reference to the test clock, so the test moves time by plain assignment and never has to
    // wait for it.
    float& now = vask::zuv::testing::TestClock::Now();
    int32_t refused = 0;
    {
        FrameTestServer gone;
        refused = gone.Port();
    }
    Kelto::Ref client = CodecClient(refused);
    now = 5.0f;
    EXPECT_EQ(client->get_ConnectTime(), 0.0f);  // before the first attempt
    EXPECT_FALSE(client->Connect());
    now = 7.0f;
    // 7 less the 5 of the first attempt.
    EXPECT_FLOAT_EQ(client->get_ConnectTime(), 2.0f);
    EXPECT_FALSE(client->Connect());
    now = 9.0f;
    // 9 - 5 = 4. Counted from the second attempt at 7 it would be 2.
    EXPECT_FLOAT_EQ(client->get_ConnectTime(), 4.0f);  // counted from the first attempt of the series

    FrameTestServer server;
    // The same client goes on with a port that answers, so the success ends the series begun by
    // the two failures.
    client->set_Port(server.Port());
    std::thread peer([&] {
        Kelto::ThreadScope attach;
        server.Accept();
        server.Write(Frame(Response(11, 1, 100)));
        EXPECT_EQ(server.ReadRequest(), nullptr);
    });
    ASSERT_TRUE(client->Connect());
    // A successful connect sets the time back to 0.
    EXPECT_EQ(client->get_ConnectTime(), 0.0f);
    EXPECT_EQ(client->get_LastReceivedTime(), 0.0f);
    // The bytes must have arrived before the clock moves, or the check below could find nothing
    // new and leave the time at 0.
    EXPECT_TRUE(Eventually([&] { return client->PeekBytesReceived() > 0; }));
    now = 12.0f;
    EXPECT_EQ(client->get_LastReceivedTime(), 0.0f);  // only the main thread's check moves it
    client->CheckConnection();
    EXPECT_FLOAT_EQ(client->get_LastReceivedTime(), 12.0f);
    now = 13.0f;
    client->CheckConnection();  // nothing new arrived
    // The clock stands at 13, but without new bytes the time of the last receipt stays at 12.
    EXPECT_FLOAT_EQ(client->get_LastReceivedTime(), 12.0f);
    client->Disconnect();
    peer.join();
}

TEST(NetClient, WritesOneRangeOfAnArrayAndQueuesNothingWithoutInHandlers)
{
    vask::zuv::testing::RegisterEnvelopes();
    fakeservers::FrameServer server;
    Kelto::Ref client = NetClient::Create(Kelto::Str("127.0.0.1"), server.Port());
    std::vector<uint8_t> frame = fakeservers::FrameOf({1, 2, 3});
    // Filler on both sides of the frame: a write that ignored the offset or the length would send
    // an EE, and the server would not read a clean frame.
    std::vector<uint8_t> bytes = {0xEE, 0xEE};
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    bytes.push_back(0xEE);
    Kelto::Ref array = vask::core::testing::ArrayOf(bytes);
    System::Net::Sockets::SocketError code = System::Net::Sockets::SocketError::Success;
    // The frame starts at index 2, after the two filler bytes. Without a connection the call
    // returns false and gives the reason in code.
    EXPECT_FALSE(client->WriteBytes(array.Get(), 2, static_cast<int32_t>(frame.size()), code));
    EXPECT_EQ(code, System::Net::Sockets::SocketError::NotConnected);

    fakeservers::ReceivedFrame got;
    std::thread peer([&] {
        Kelto::ThreadScope attach;
        server.Accept();
        EXPECT_EQ(server.ReadFrame(got), fakeservers::FrameRead::Frame);
        server.Write(fakeservers::FrameOf({4, 5}));
        fakeservers::ReceivedFrame end;
        // After the one good frame the server sees only the close, so the write with the bad range
        // sent nothing.
        EXPECT_EQ(server.ReadFrame(end), fakeservers::FrameRead::Closed);
    });
    ASSERT_TRUE(client->Connect());
    EXPECT_TRUE(client->WriteBytes(array.Get(), 2, static_cast<int32_t>(frame.size())));
    // Starting at 2 with the length of the whole array runs two bytes past its end. This raises an
    // exception, unlike the missing connection above, which only returns false.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { client->WriteBytes(array.Get(), 2, static_cast<int32_t>(bytes.size())); }),
              "ArgumentOutOfRangeException");
    // Bytes arrive, but with no in-handler nothing is ever queued.
    EXPECT_TRUE(Eventually([&] { return client->PeekBytesReceived() > 0; }));
    System::Object* message = nullptr;
    EXPECT_FALSE(client->TryReceive(message));
    client->Disconnect();
    peer.join();
    // Only the three body bytes, read after the join because the peer thread fills got.
    EXPECT_EQ(got.body, (std::vector<uint8_t>{1, 2, 3}));
}
}  // namespace

KELTO_DEFINE_IN(CodecLogRecorder, "ZuvCodecTests.dll", "Tests", "CodecLogRecorder")
