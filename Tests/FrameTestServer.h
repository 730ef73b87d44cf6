// A small game server for the connection's tests: it listens on 127.0.0.1 on
// a port the system picks, accepts one client, reads framed requests, and
// writes framed responses cut at chosen offsets, or closes on cue. The test
// drives it from a thread of its own, one step at a time.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Net/Sockets/TcpClient.h"
#include "Tests/EngineApiTestSupport.h"
#include "Tests/ResponseFrames.h"
#include "Tests/ZuvTestClock.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoExTags.h"
#include "vask/dto/DTORegistration.h"
#include "vask/core/ProtoEx.h"
#include "vask/zuv/basal/BytesList.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace vask::zuv::testing
{
// What start-up does before the connection exists: the envelopes, then the
// registry's classes in registration order; the clocks run on the test's
// time. Once per process.
inline void RegisterEnvelopes()
{
    static const bool once = [] {
        LudraEngine::testing::StartScripting();
        TestClock::Install();
        vask::core::RawProtoExIDs::Touch();
        vask::core::MessageMapping::RegistType<vask::zuv::basal::ZuvRequest>();
        vask::core::MessageMapping::RegistType<vask::zuv::basal::ZuvResponse>();
        dto::DTORegistration::Init();
        for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
            vask::core::MessageMapping::RegistType(k);
        return true;
    }();
    (void)once;
}

inline System::Object* Response(int32_t id, int32_t handlerID, int32_t result, System::Object* body = nullptr)
{
    auto* r = Kelto::New<vask::zuv::basal::ZuvResponse>();
    r->set_ID(id);
    r->set_HandlerID(handlerID);
    r->set_Result(result);
    r->set_Body(body);
    return r;
}

class FrameTestServer
{
public:
    FrameTestServer()
    {
        m_Listener = Kelto::New<System::Net::Sockets::TcpListener>(Kelto::Str("127.0.0.1"), 0);
        m_Listener->Start();
    }
    ~FrameTestServer() { m_Listener->Stop(); }

    int32_t Port() const { return m_Listener->get_LocalPort(); }

    void Accept() { m_Peer = m_Listener->AcceptTcpClient(); }

    // The next request, or null when the client closed the connection.
    vask::zuv::basal::ZuvRequest* ReadRequest()
    {
        std::vector<uint8_t> head(9);
        if (!ReadExactly(head.data(), 9))
            return nullptr;
        uint32_t size = (uint32_t{head[5]} << 24) | (uint32_t{head[6]} << 16) | (uint32_t{head[7]} << 8) | head[8];
        EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "vask");
        EXPECT_EQ(head[4], 0);
        EXPECT_LE(size, 1u << 20);
        auto* body = vask::core::ByteArray::New(static_cast<int32_t>(size));
        if (!ReadExactly(body->Elements(), size))
            return nullptr;
        vask::zuv::basal::ZuvRequest* request = nullptr;
        vask::core::ProtoEx::Deserialize<vask::zuv::basal::ZuvRequest>(body, 0, request);
        return request;
    }

    // Writes bytes cut at the given offsets, one write per piece.
    void Write(const std::vector<uint8_t>& bytes, std::vector<size_t> cuts = {})
    {
        cuts.push_back(bytes.size());
        size_t from = 0;
        auto* a = vask::core::ByteArray::New(static_cast<int32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), a->Elements());
        for (size_t cut : cuts)
        {
            if (cut > from)
                m_Peer->GetStream()->Write(a, static_cast<int32_t>(from), static_cast<int32_t>(cut - from));
            from = cut;
        }
    }

    void Close() { m_Peer->Close(); }
    // Ends the stream toward the client but keeps reading what it writes.
    void CloseOutput() { ::shutdown(m_Peer->m_Socket, SHUT_WR); }

private:
    bool ReadExactly(uint8_t* to, size_t n)
    {
        auto* buffer = vask::core::ByteArray::New(4096);
        size_t got = 0;
        while (got < n)
        {
            int32_t want = static_cast<int32_t>(n - got < 4096 ? n - got : 4096);
            int32_t r = m_Peer->GetStream()->Read(buffer, 0, want);
            if (r <= 0)
                return false;
            std::copy(buffer->Elements(), buffer->Elements() + r, to + got);
            got += static_cast<size_t>(r);
        }
        return true;
    }

    Kelto::Ref<System::Net::Sockets::TcpListener> m_Listener;
    Kelto::Ref<System::Net::Sockets::TcpClient> m_Peer;
};
}  // namespace vask::zuv::testing
