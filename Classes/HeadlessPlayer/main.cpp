// The headless driver in the application shell's place: starts the engine
// on a data folder, runs frames until a frame count or a quit request, and
// tears the engine down.
//   ludra_headless --data <folder> [--frames N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStandIns.h"

int main(int argc, char** argv)
{
    std::string data;
    long frames = 300;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::strtol(argv[++i], nullptr, 10);
        else
        {
            std::fprintf(stderr, "usage: %s --data <folder> [--frames N]\n", argv[0]);
            return 2;
        }
    }
    if (data.empty() || frames < 0 || frames > 100000000)
    {
        std::fprintf(stderr, "usage: %s --data <folder> [--frames N]\n", argv[0]);
        return 2;
    }

    RuntimeInitialize();
    if (!PlayerInitEngineNoGraphics(data, data + "/.."))
        return 1;
    if (!PlayerInitEngineGraphics(true))
        return 1;
    PlayerLoadFirstLevel();

    const auto start = std::chrono::steady_clock::now();
    long run = 0;
    while (run < frames)
    {
        PlayerLoop(true, false, nullptr);
        ++run;
        InputManager* input = GetInputManagerPtr();
        if (input != nullptr && input->GetShouldQuit())
            break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!PlayerCleanup(true))
        return 1;
    RuntimeCleanup();
    std::printf("Ran %ld frames, average frame time %.4f ms\n", run, run > 0 ? seconds * 1000.0 / double(run) : 0.0);
    return 0;
}
