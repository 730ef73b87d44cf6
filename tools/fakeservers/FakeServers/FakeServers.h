// The three fake servers of one scenario started with one call, for a test
// (in-process) and for the program scripts/run starts (tools/fakeservers/
// main.cpp): the game server's steps, the access server with games tokens
// naming the game fake's port, the channel API's two listeners. Everything
// listens on 127.0.0.1 only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tools/fakeservers/FakeServers/AccessFake.h"
#include "tools/fakeservers/FakeServers/ChannelFake.h"
#include "tools/fakeservers/FakeServers/GameFake.h"
#include "tools/fakeservers/FakeServers/Scenario.h"

namespace fakeservers
{
struct FakePorts
{
    int game = 0;  // 0: the system picks
    int access = 0;
    int channel = 0;       // the secure base's listener
    int channelPlain = 0;  // the plain base's
};

class FakeServers
{
public:
    // Binds all four listeners and starts the game server's steps. The
    // calling thread is attached to the script runtime, the messages are
    // registered (RegisterMessages). log: where the servers' lines go.
    explicit FakeServers(const Scenario& scenario, FakePorts ports = {},
                         const std::function<void(const std::string&)>& log = nullptr);
    ~FakeServers();

    bool Listening() const;
    // What failed to bind, if anything.
    std::string Error() const;
    // "game <p> access <p> channel <p>".
    std::string PortLine() const;

    GameFake& Game() { return *m_Game; }
    AccessFake& Access() { return *m_Access; }
    ChannelFake& Channel() { return *m_Channel; }

private:
    std::unique_ptr<GameFake> m_Game;
    std::unique_ptr<AccessFake> m_Access;
    std::unique_ptr<ChannelFake> m_Channel;
};
}  // namespace fakeservers
