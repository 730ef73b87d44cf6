// The game server played from a scenario's [game] steps on a thread of its
// own: each expected request is read (accepting the client again whenever
// the connection went), decoded and matched byte for byte against the one
// the step describes, with the request's time taken as it came and the check
// key recomputed from the scenario's secrets and the open identifier and key
// of the last login; replies, withheld answers, dropped connections and
// delays follow the steps. The first mismatch ends the run: it is recorded
// naming the step, its line and the first differing offset, and the
// connection is closed. A wrong check key is refused the same way.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"
#include "tools/fakeservers/FakeServers/Scenario.h"

namespace vask::zuv::basal
{
class DefaultCheckKeyCreater;
}

namespace fakeservers
{
// A reply-unasked step answers the last request's identifier plus this.
inline constexpr int32_t kUnaskedIDOffset = 1000000;

class GameFake
{
public:
    // Reads the secrets on the calling thread (attached to the script
    // runtime, messages registered); port 0: the system picks one.
    explicit GameFake(const Scenario& scenario, int port = 0);
    ~GameFake();
    GameFake(const GameFake&) = delete;
    GameFake& operator=(const GameFake&) = delete;

    bool Listening() const { return m_Server.Listening(); }
    const std::string& Error() const { return m_Server.Error(); }
    int Port() const { return m_Server.Port(); }

    // Where lines go: handler identifiers and sizes, never keys or tickets.
    void SetLog(std::function<void(const std::string&)> log) { m_Log = std::move(log); }

    void Start();
    void Stop();

    // True once every step ran (or a fault ended the run) before the wait ran out.
    bool WaitFinished(double seconds);
    bool Finished() const { return m_Finished.load(); }
    // The faults of the run; empty while it goes well.
    std::vector<std::string> Faults();
    int Connections() const { return m_Connections.load(); }
    // How many steps have run.
    size_t StepsDone() const { return m_StepsDone.load(); }

private:
    void Run();
    bool NextFrame(ReceivedFrame& frame, const Step& step);
    bool Match(const Step& step, const std::vector<uint8_t>& body, const Step* expectedAt = nullptr);
    void WriteHostileReply(const Step& step);
    void Fault(const Step* step, const std::string& what);
    void Log(const std::string& line);

    const Scenario m_Scenario;
    FrameServer m_Server;
    Kelto::Handle<vask::zuv::basal::DefaultCheckKeyCreater> m_Keys;
    std::function<void(const std::string&)> m_Log;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<int> m_Connections{0};
    std::atomic<size_t> m_StepsDone{0};
    std::mutex m_Mutex;  // the faults, the finish
    std::vector<std::string> m_Faults;
    int32_t m_LastID = 0;  // the run's thread alone
    const Step* m_LastExpect = nullptr;  // the last expected request but a login
    std::map<int, std::vector<uint8_t>> m_HugeBodies;  // the reply-huge-string bodies by their lines
    int32_t m_LastExpectID = 0;
};
}  // namespace fakeservers
