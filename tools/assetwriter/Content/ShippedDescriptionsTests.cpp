// The game's bundle and scene descriptions the content builder ships
// (tools/assetwriter/*.txt), read as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// The interface is 1280 wide and as high as the screen's shape makes it: 720
// at 16:9, 800 at 16:10, 960 at 4:3. A backdrop, shade or tap-catching area
// the width of the interface and at least a 16:9 screen high is meant to
// fill the screen, so it is 960 high: a lower one leaves a band of the city
// visible above and below it on a 4:3 screen, and lets taps in the band
// through to the city's buildings.
TEST(ShippedDescriptions, EveryScreenWideBackdropFillsAFourByThreeScreen)
{
    std::string low;
    int backdrops = 0;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kDescriptions))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
    {
        std::ifstream in(file);
        std::string line;
        std::string kind;
        int number = 0;
        int width = 0;
        auto check = [&](double w, double h) {
            if (w < 1280 || h < 720)
                return;
            ++backdrops;
            if (h < 960)
                low += file.filename().string() + ":" + std::to_string(number) + " " + kind + "\n";
        };
        while (std::getline(in, line))
        {
            ++number;
            if (line.rfind("object ", 0) == 0 || line.rfind("behaviour ", 0) == 0)
            {
                kind = line.substr(line.find_last_of(' ') + 1);
                width = 0;
            }
            else if (line.rfind("field mWidth int ", 0) == 0)
                width = std::stoi(line.substr(17));
            else if (line.rfind("field mHeight int ", 0) == 0 && (kind == "UITexture" || kind == "UISprite"))
                check(width, std::stoi(line.substr(18)));
            else if (line.rfind("set size ", 0) == 0 && kind == "BoxCollider")
            {
                double w = 0, h = 0;
                std::sscanf(line.c_str(), "set size %lf %lf", &w, &h);
                check(w, h);
            }
        }
    }
    EXPECT_GT(backdrops, 40);
    EXPECT_EQ(low, "") << "these screen-wide backdrops leave a band of a 4:3 screen uncovered";
}
