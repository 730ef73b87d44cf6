// Writes the sample data folder that scripts/run starts the player on.
//   ludra_write_sample_data <folder> [level count]
#include <cstdio>
#include <cstdlib>

#include "Tests/PlayerData/SampleDataFolder.h"

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <folder> [level count]\n", argv[0]);
        return 2;
    }
    SampleDataOptions options;
    if (argc > 2)
    {
        const int count = std::atoi(argv[2]);
        if (count < 1 || count > 1000)
        {
            std::fprintf(stderr, "level count must be between 1 and 1000\n");
            return 2;
        }
        options.levelCount = count;
    }
    if (!WriteSampleDataFolder(argv[1], options))
    {
        std::fprintf(stderr, "could not write the data folder %s\n", argv[1]);
        return 1;
    }
    return 0;
}
