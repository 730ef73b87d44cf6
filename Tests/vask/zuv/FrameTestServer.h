// The game server of the connection's tests: the fake servers' frame server
// (tools/fakeservers/FakeServers/FrameServer.h) under the names the tests
// use, with the head of every request checked. The test drives it from a
// thread of its own, one step at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/LudraEngine/EngineApiTestSupport.h"
#include "Tests/tools/fakeservers/FakeServers/ResponseFrames.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"

namespace vask::zuv::testing
{
// What start-up does before the connection exists, on the test's clocks.
// Once per process.
inline void RegisterEnvelopes()
{
    static const bool once = [] {
        LudraEngine::testing::StartScripting();
        TestClock::Install();
        fakeservers::RegisterMessages();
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
    FrameTestServer() { EXPECT_TRUE(m_Server.Listening()) << m_Server.Error(); }

    int32_t Port() const { return m_Server.Port(); }
    void Accept() { m_Server.Accept(); }

    // The next request, or null when the client closed the connection.
    vask::zuv::basal::ZuvRequest* ReadRequest()
    {
        fakeservers::ReceivedFrame frame;
        fakeservers::FrameRead read = m_Server.ReadFrame(frame);
        EXPECT_NE(read, fakeservers::FrameRead::TooLarge);
        if (read != fakeservers::FrameRead::Frame)
            return nullptr;
        EXPECT_TRUE(frame.SignOK());
        EXPECT_EQ(frame.Option(), 0);
        return fakeservers::DecodeRequest(frame.body);
    }

    // Writes bytes cut at the given offsets, one write per piece.
    void Write(const std::vector<uint8_t>& bytes, std::vector<size_t> cuts = {})
    {
        m_Server.Write(bytes, std::move(cuts));
    }
    void Close() { m_Server.Close(); }
    // Ends the stream toward the client but keeps reading what it writes.
    void CloseOutput() { m_Server.CloseOutput(); }

private:
    fakeservers::FrameServer m_Server;
};
}  // namespace vask::zuv::testing
