// zuv_fake_servers: the game, access and channel fakes of one scenario on
// 127.0.0.1, for scripts/run and for trying the client by hand.
//   zuv_fake_servers --scenario FILE [--game-port N] [--access-port N] [--channel-port N]
// Ports 0 or absent: the system picks. Prints "game <p> access <p> channel <p>"
// once every server listens (and "channel-plain <p>" for the channel's plain
// base), logs requests by handler or path and size on stderr, and stops on
// SIGTERM or SIGINT: exit 0, or 1 when the scenario's steps found a fault.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "tools/fakeservers/FakeServers/FakeServers.h"
#include "tools/fakeservers/FakeServers/FrameServer.h"

namespace
{
int Usage()
{
    std::fprintf(stderr,
                 "usage: zuv_fake_servers --scenario FILE [--game-port N] [--access-port N] [--channel-port N]\n");
    return 2;
}

bool Port(const char* text, int& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == 0 || *end != 0 || value < 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string path;
    fakeservers::FakePorts ports;
    for (int i = 1; i < argc; ++i)
    {
        const std::string flag = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        if (flag == "--scenario")
            path = value;
        else if (!((flag == "--game-port" && Port(value, ports.game)) ||
                   (flag == "--access-port" && Port(value, ports.access)) ||
                   (flag == "--channel-port" && Port(value, ports.channel))))
            return Usage();
    }
    if (path.empty())
        return Usage();

    // Every thread the servers start inherits the mask, so the signals reach
    // the wait below and nothing else.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    Kelto::Initialize();
    fakeservers::RegisterMessages();
    fakeservers::Scenario scenario;
    std::string error;
    if (!fakeservers::LoadScenario(path, scenario, error))
    {
        std::fprintf(stderr, "zuv_fake_servers: %s\n", error.c_str());
        return 1;
    }
    int faults = 0;
    {
        fakeservers::FakeServers servers(scenario, ports, [](const std::string& line) {
            std::fprintf(stderr, "zuv_fake_servers: %s\n", line.c_str());
        });
        if (!servers.Listening())
        {
            std::fprintf(stderr, "zuv_fake_servers: cannot listen: %s\n", servers.Error().c_str());
            return 1;
        }
        std::printf("%s\nchannel-plain %d\n", servers.PortLine().c_str(), servers.Channel().PlainPort());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stops, &signal);
        faults = static_cast<int>(servers.Game().Faults().size());
    }
    return faults == 0 ? 0 : 1;
}
