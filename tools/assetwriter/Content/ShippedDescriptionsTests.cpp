// The game's bundle and scene descriptions the content builder ships
// (tools/assetwriter/*.txt), read as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const fs::path kDescriptions = fs::path(LUDRA_TEST_FIXTURES) / "../../tools/assetwriter";
}  // namespace

// A loaded scroll view turns its older axis factors (scale, (1, 0, 0) unless
// stored) into its movement on Awake, so one that stores a movement and not
// the factors scrolls across whatever it stores. Every stored scroll view
// zeroes them.
TEST(ShippedDescriptions, EveryScrollViewZeroesTheOlderAxisFactors)
{
    std::string wrong;
    int views = 0;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kDescriptions))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        std::ifstream in(file);
        std::string line;
        int number = 0;
        int at = 0;  // the line of the scroll view being read, 0 outside one
        bool zeroed = false;
        auto close = [&] {
            if (at != 0 && !zeroed)
                wrong += file.filename().string() + ":" + std::to_string(at) + "\n";
            at = 0;
        };
        while (std::getline(in, line))
        {
            ++number;
            if (at != 0 && line.rfind("field ", 0) == 0)
            {
                zeroed = zeroed || line == "field scale vector3 0 0 0";
                continue;
            }
            close();
            if (line.rfind("behaviour ", 0) == 0 && line.size() > 13 && line.compare(line.size() - 13, 13, " UIScrollView") == 0)
            {
                at = number;
                zeroed = false;
                ++views;
            }
        }
        close();
    }
    EXPECT_GT(views, 20);
    EXPECT_EQ(wrong, "") << "these scroll views keep the older factors";
}
