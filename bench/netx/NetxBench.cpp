// The game-server connection: the frame decoder cutting a 64 MiB stream of
// response frames with 1 KiB bodies (a login reply whose version text fills
// it, written as the fake game server writes bodies) handed over in 4 KiB
// chunks, as the receive thread hands them; beside it memcpy of the same
// bytes in the same chunks, the floor of any decoder. The decoder's figure
// includes decoding every envelope and its body into fresh objects. Then
// framed request writes per second through the socket client over loopback,
// to a reader that drains them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "Runtime/Kelto/System/Net/Sockets/TcpClient.h"
#include "Tests/tools/fakeservers/FakeServers/ResponseFrames.h"
#include "vask/core/BytesList.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/core/ProtoExTags.h"
#include "vask/dto/DTORegistration.h"
#include "vask/dto/LoginDTO.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvCodec.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/ZuvClock.h"

using namespace vask::core;
using namespace vask::zuv::basal;

namespace
{
constexpr size_t kStreamBytes = 64u << 20;
constexpr int32_t kChunk = 4096;

void Setup()
{
    static bool done = [] {
        Kelto::Initialize();
        // No engine clock runs here: requests are stamped at time 0.
        vask::zuv::ZuvClock::SetLocalTimeSource(vask::zuv::ZuvClock::RealTimeSource::FromLambda([] { return 0.0f; }));
        vask::zuv::ZuvClock::SetRealTimeSource(vask::zuv::ZuvClock::RealTimeSource::FromLambda([] { return 0.0f; }));
        // No engine log either: the connection's warnings go nowhere.
        vask::zuv::LogContext::Reset();
        vask::zuv::LogContext::set_DefaultLevel(vask::zuv::LogLevel::NONE);
        RawProtoExIDs::Touch();
        MessageMapping::RegistType<ZuvRequest>();
        MessageMapping::RegistType<ZuvResponse>();
        dto::DTORegistration::Init();
        for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
            MessageMapping::RegistType(k);
        return true;
    }();
    (void)done;
}

constexpr size_t kBodyBytes = 1024;

// A frame whose body (the envelope) is exactly 1 KiB.
std::vector<uint8_t> OneFrame()
{
    size_t text = kBodyBytes;
    for (;;)
    {
        auto* login = Kelto::New<dto::LoginDTO>();
        login->set_serverTime(1420041600000);
        login->set_version(Kelto::Str(std::string(text, 'v')));
        auto* response = Kelto::New<ZuvResponse>();
        response->set_ID(11);
        response->set_HandlerID(100001);
        response->set_Result(100);
        response->set_Body(login);
        std::vector<uint8_t> frame = vask::zuv::testing::Frame(response);
        size_t body = frame.size() - 9;
        if (body == kBodyBytes)
            return frame;
        text = body > kBodyBytes ? text - (body - kBodyBytes) : text + (kBodyBytes - body);
    }
}

const std::vector<uint8_t>& Stream()
{
    static std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> frame = OneFrame();
        std::vector<uint8_t> s;
        s.reserve(kStreamBytes + frame.size());
        while (s.size() + frame.size() <= kStreamBytes)
            s.insert(s.end(), frame.begin(), frame.end());
        return s;
    }();
    return stream;
}

void BM_DecodeStream(benchmark::State& state)
{
    Setup();
    const std::vector<uint8_t>& stream = Stream();
    Kelto::Ref<ByteArray> buffer = ByteArray::New(kChunk);
    Kelto::Ref decoder = Kelto::New<ZuvDecoder>();
    Kelto::Ref chunk = Kelto::New<netx::ReceivedBytes>();
    chunk->array = buffer.Get();
    int64_t frames = 0;
    for (auto _ : state)
    {
        for (size_t at = 0; at < stream.size(); at += kChunk)
        {
            auto n = static_cast<int32_t>(std::min<size_t>(kChunk, stream.size() - at));
            std::memcpy(buffer->Elements(), stream.data() + at, static_cast<size_t>(n));
            chunk->offset = 0;
            chunk->count = n;
            System::Object* message = chunk.Get();
            bool error = false;
            if (decoder->OnMessage(nullptr, netx::NetStreamType::IN, message, error))
                frames += static_cast<System::Collections::Generic::List<System::Object*>*>(message)->get_Count();
            benchmark::DoNotOptimize(message);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_bytes"] = static_cast<double>(OneFrame().size());
}
BENCHMARK(BM_DecodeStream)->Unit(benchmark::kMillisecond);

void BM_MemcpyStream(benchmark::State& state)
{
    Setup();
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> buffer(kChunk);
    for (auto _ : state)
    {
        for (size_t at = 0; at < stream.size(); at += kChunk)
        {
            std::memcpy(buffer.data(), stream.data() + at, std::min<size_t>(kChunk, stream.size() - at));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_MemcpyStream)->Unit(benchmark::kMillisecond);

void BM_FramedWritesLoopback(benchmark::State& state)
{
    Setup();
    Kelto::Ref listener = Kelto::New<System::Net::Sockets::TcpListener>(Kelto::Str("127.0.0.1"), 0);
    listener->Start();
    Kelto::Ref client = netx::NetClient::Create(Kelto::Str("127.0.0.1"), listener->get_LocalPort());
    client->AddOutHandler(Kelto::New<ZuvEncoder>());
    std::thread drain([&] {
        Kelto::ThreadScope attach;
        Kelto::Ref<System::Net::Sockets::TcpClient> peer = listener->AcceptTcpClient();
        Kelto::Ref<ByteArray> sink = ByteArray::New(1 << 16);
        while (peer->GetStream()->Read(sink, 0, 1 << 16) > 0)
        {
        }
        peer->Close();
    });
    if (!client->Connect())
        state.SkipWithError("no loopback connection");
    Kelto::Ref request = Kelto::New<ZuvRequest>(nullptr, nullptr, true, 0);
    request->set_HandlerID(100102);
    request->get_ParamList()->Add(Kelto::Box<int32_t>(7));
    for (auto _ : state)
        benchmark::DoNotOptimize(client->DoSendRequest(request.Get()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    client->Disconnect();
    drain.join();
    listener->Stop();
}
// Wall time: the kernel and the draining reader do part of each write's
// work on other threads.
BENCHMARK(BM_FramedWritesLoopback)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
