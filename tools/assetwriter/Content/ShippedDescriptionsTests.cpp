// The game's bundle and scene descriptions the content builder ships
// (tools/assetwriter/*.txt), read as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/modules/manor/ZuvManorLiterals.h"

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

namespace
{
// One bundle of a description, read for where its objects stand: each
// named object's place in its prefab's root (the sum of the positions up
// its parents; these prefabs scale nothing) and its collider's size.
struct Placed
{
    double x = 0, y = 0, w = 0, h = 0;
    std::string parent;
};

std::map<std::string, Placed> PlacesIn(const char* file, const char* bundle)
{
    std::ifstream in(kDescriptions / file);
    std::string line;
    bool inside = false;
    std::map<int, std::string> nameOf;      // game object id -> name
    std::map<int, int> objectOf;            // transform id -> game object id
    std::map<int, int> parentOf;            // transform id -> parent transform id
    std::map<int, std::pair<double, double>> positionOf;
    std::map<int, std::pair<double, double>> sizeOf;  // game object id -> collider size
    int object = 0, transform = 0;
    bool collider = false;
    while (std::getline(in, line))
    {
        if (line.rfind("bundle ", 0) == 0)
            inside = line == std::string("bundle ") + bundle;
        if (!inside)
            continue;
        int id = 0;
        char kind[64] = {};
        if (std::sscanf(line.c_str(), "object %d %63s", &id, kind) == 2)
        {
            collider = std::string(kind) == "BoxCollider";
            if (std::string(kind) == "GameObject")
                object = id;
            else if (std::string(kind) == "Transform")
            {
                transform = id;
                objectOf[id] = object;
            }
            continue;
        }
        double a = 0, b = 0;
        if (line.rfind("set name ", 0) == 0)
            nameOf[object] = line.substr(9);
        else if (std::sscanf(line.c_str(), "ref parent %d", &id) == 1)
            parentOf[transform] = id;
        else if (std::sscanf(line.c_str(), "set position %lf %lf", &a, &b) == 2)
            positionOf[transform] = {a, b};
        else if (collider && std::sscanf(line.c_str(), "set size %lf %lf", &a, &b) == 2)
            sizeOf[object] = {a, b};
    }
    std::map<std::string, Placed> places;
    for (const auto& [t, go] : objectOf)
    {
        Placed p;
        for (int at = t; at != 0; at = parentOf.count(at) ? parentOf[at] : 0)
        {
            p.x += positionOf[at].first;
            p.y += positionOf[at].second;
        }
        if (parentOf.count(t))
            p.parent = nameOf[objectOf[parentOf[t]]];
        p.w = sizeOf[go].first;
        p.h = sizeOf[go].second;
        places[nameOf[go]] = p;
    }
    return places;
}
}  // namespace

// The campaign map keeps the city's menu button shown over it (its view
// shows the city's menu section). On a 16:9 screen both stand where their
// layouts put them; on a 16:10 or 4:3 screen the city moves its menu to
// (575, -336) and the map its lower buttons to (0, -320) and its upper
// ones to (0, 352). In both, no button of the map lies under the menu
// button, which is drawn over the map and would take its taps.
TEST(ShippedDescriptions, NoCampaignMapButtonLiesUnderTheCitysMenuButton)
{
    const std::map<std::string, Placed> city = PlacesIn("city-bundles.txt", LudraLiterals::kManorBundleUI);
    const std::map<std::string, Placed> map = PlacesIn("campaign-bundles.txt", LudraLiterals::kCampaignBundles[0]);
    ASSERT_TRUE(city.count("Menu") && city.count("MenuBtn") && map.count("CampaignDownButtons") && map.count("CampaignBoxBtn"));
    const Placed& menu = city.at("Menu");
    const Placed& button = city.at("MenuBtn");
    ASSERT_GT(button.w, 0);
    const struct
    {
        const char* shape;
        double menuX, menuY, downY, upY;
    } screens[] = {
        {"16:9", menu.x, menu.y, map.at("CampaignDownButtons").y, map.at("CampaignUpButtons").y},
        {"16:10", 575, -336, -320, 352},
    };
    for (const auto& s : screens)
    {
        const double bx = s.menuX + (button.x - menu.x), by = s.menuY + (button.y - menu.y);
        std::string under;
        int buttons = 0;
        for (const auto& [name, p] : map)
        {
            if (p.w <= 0)
                continue;
            ++buttons;
            double y = p.y;
            if (p.parent == "CampaignDownButtons")
                y += s.downY - map.at("CampaignDownButtons").y;
            else if (p.parent == "CampaignUpButtons")
                y += s.upY - map.at("CampaignUpButtons").y;
            if (std::abs(p.x - bx) < (p.w + button.w) / 2 && std::abs(y - by) < (p.h + button.h) / 2)
                under += name + " ";
        }
        EXPECT_GE(buttons, 7) << s.shape;
        EXPECT_EQ(under, "") << "on a " << s.shape << " screen the city's menu button covers these";
    }
}
