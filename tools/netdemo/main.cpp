// netdemo master: the fake master server of the multiplayer demo on
// 127.0.0.1, on a port the system picks ("master <port>" on stdout), until
// a signal ends it. The demo's players are headless players on the demo's
// data (ludra_headless --net-demo server|client --net-master PORT).
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tools/fakeservers/NetServices/FakeMasterServer.h"

namespace
{
volatile sig_atomic_t gStop = 0;
void OnSignal(int)
{
    gStop = 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "master") != 0)
    {
        std::fprintf(stderr, "usage: netdemo master\n");
        return 1;
    }
    signal(SIGTERM, &OnSignal);
    signal(SIGINT, &OnSignal);
    fakenet::FakeMasterServer master;
    if (!master.Start())
    {
        std::fprintf(stderr, "netdemo: the master server could not listen\n");
        return 1;
    }
    std::printf("master %u\n", unsigned(master.GetPort()));
    std::fflush(stdout);
    while (gStop == 0)
    {
        master.Update();
        usleep(5000);
    }
    master.Stop();
    return 0;
}
