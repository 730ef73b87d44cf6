// Terrain colliders in the real player: a written level with a 65 x 65 hill
// and its collider, where a behaviour casts rays straight down and tells
// where each met the hill; both byte orders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

namespace terrainscreen
{
// The probe points, in the hill's normalised coordinates.
constexpr float kPoints[10][2] = {{0.5f, 0.5f}, {0.1f, 0.2f}, {0.9f, 0.15f}, {0.33f, 0.71f}, {0.62f, 0.44f},
                                  {0.05f, 0.95f}, {0.77f, 0.88f}, {0.25f, 0.25f}, {0.5f, 0.01f}, {0.999f, 0.999f}};
constexpr float kOrigin[3] = {-32, 1.5f, -32};
constexpr float kSide = 64;

// Casts one ray down at each probe point when it starts.
class HillProbe : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    KELTO_METHOD_DECL(void, Start, ())
    {
        for (int i = 0; i < 10; ++i)
        {
            const LudraEngine::Vector3 origin(kOrigin[0] + kPoints[i][0] * kSide, 50,
                                              kOrigin[2] + kPoints[i][1] * kSide);
            LudraEngine::RaycastHit hit;
            char text[96];
            if (LudraEngine::Physics::Raycast(origin, LudraEngine::Vector3(0, -1, 0), hit, 100.0f))
                std::snprintf(text, sizeof(text), "%d %.6f %s", i, hit.get_point().y,
                              hit.get_collider()->get_gameObject()->get_name()->ToUTF8().c_str());
            else
                std::snprintf(text, sizeof(text), "%d none", i);
            Record("Hit", text);
        }
    }
};
}  // namespace terrainscreen

KELTO_DEFINE_NAMED(terrainscreen::HillProbe, "Tests", "HillProbe")

namespace
{
using namespace terrainscreen;

const char* kHillScene =
    "object 2 GameObject\nset name Hill\nset active 1\nref component 3\nref component 4\n"
    "object 3 Transform\nset position -32 1.5 -32\n"
    "object 4 TerrainCollider\nref terrainData 5\n"
    "object 5 TerrainData\nset name Hill\nset heightmap hill 2 1 8 1\n"
    "object 6 GameObject\nset name Probe\nset active 1\nref component 7\nref component 8\n"
    "object 7 Transform\n"
    "behaviour 8 Vask.dll Tests HillProbe\n";

int RunHill(bool bigEndian)
{
    ScreenHarnessOptions options;
    options.player.bigEndian = bigEndian;
    options.classes = [] { Kelto::ClassOf<HillProbe>(); };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Build(kHillScene);
    harness.Launch();
    harness.RunFrames(2);
    // The hill as the writer made it, asked here for the heights the rays must meet.
    Heightmap hill(nullptr);
    std::vector<int16_t> heights = MakeHeightmapSamples("hill", 2);
    std::vector<float> errors, minMax;
    ComputeHeightmapTables(2, heights, 8, errors, minMax);
    hill.SetData(65, 2, Vector3f(1, 8, 1), 1, std::move(heights), std::move(errors), std::move(minMax));
    for (int i = 0; i < 10; ++i)
    {
        const std::string prefix = "Probe Hit " + std::to_string(i) + " ";
        const int line = Events().FindStarting(prefix.c_str());
        float y = NAN;
        char name[32] = "";
        const bool read = line >= 0 && std::sscanf(Events().Text(line) + prefix.size(), "%f %31s", &y, name) == 2;
        const float expected = kOrigin[1] + hill.GetInterpolatedHeight(kPoints[i][0], kPoints[i][1]);
        harness.Check(read && std::string(name) == "Hill" && std::fabs(y - expected) <= 1e-4f,
                      (prefix + "at " + std::to_string(expected) + " on the hill").c_str());
    }
    return harness.Finish();
}

TEST(TerrainScene, HeadlessPlayerRaysHitAWrittenHill)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool bigEndian : {false, true})
        EXPECT_EXIT(std::exit(RunHill(bigEndian)), ::testing::ExitedWithCode(0), "") << "big-endian " << bigEndian;
}
}  // namespace
