// A forest in the real player, on the recording device and on Mesa's
// OpenGL ES 3 (frame 90 against its golden): a written level (both byte
// orders) whose terrain holds 600 mesh trees of three prefabs (aspect ratios
// 0.5, 1 and 2) and 20 LOD trees in a directional wind, the prefabs in an
// asset file of their own that the level names through its external list.
// The imposter camera pictures the prototypes into the imposter texture, the
// far trees draw as billboards cut from it and the near ones with their own
// materials.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"

namespace
{
// mainData's external 1 is the harness's shared assets; the prefabs' file is 2.
const char* const kForestScene =
    "external trees.assets\n"
    "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
    "object 2 Transform\nset position 64 7 -6\nset rotation 0.0871557 0 0 0.9961947\n"
    "object 3 Camera\n"
    "object 4 GameObject\nset name Forest\nset active 1\nref component 5\nref component 6\n"
    "object 5 Transform\n"
    "object 6 Terrain\nref terrainData 7\nset materialType 1\n"
    "object 8 GameObject\nset name Wind\nset active 1\nref component 9\nref component 10\n"
    "object 9 Transform\n"
    "object 10 WindZone\nset windMain 1\n"
    "object 30 Texture2D\nset stripe 4 70 120 50 255 90 140 60 255\n";

// A tree of the given half width and height: two upright triangles crossed,
// their foot at the origin; aspect ratio 1.9 x half width / height.
std::string TreeMesh(int id, float halfWidth, float height)
{
    const std::string w = std::to_string(halfWidth), h = std::to_string(height);
    return "object " + std::to_string(id) + " Mesh\nset vertices -" + w + " 0 0 " + w + " 0 0 0 " + h + " 0 0 0 -" +
           w + " 0 0 " + w + "\nset triangles 0 1 2 3 4 2\n";
}

// A mesh-tree prefab at identifiers base .. base + 5.
std::string MeshTree(int base, const char* name, float halfWidth, const char* color)
{
    const auto id = [base](int k) { return std::to_string(base + k); };
    return "object " + id(0) + " GameObject\nset name " + name + "\nref component " + id(1) + "\nref component " +
           id(2) + "\nref component " + id(3) + "\nobject " + id(1) + " Transform\nobject " + id(2) +
           " MeshFilter\nref mesh " + id(4) + "\nobject " + id(3) + " MeshRenderer\nref material " + id(5) + "\n" +
           TreeMesh(base + 4, halfWidth, 4.0f) + "object " + id(5) + " Material\nset name " + name +
           "\nref shader 90\nset color _Color " + color + "\nset float _Cutoff 0.3\n";
}

// The prefabs: Birch, Fir and Oak (aspect ratios 0.5, 1, 2) and the LOD tree
// Pine (a mesh level moved by SpeedTree wind, then a billboard level).
std::string TreesFile(bool bigEndian)
{
    std::string text = std::string("file trees.assets\n") + (bigEndian ? "byteorder big\n" : "");
    text += MeshTree(1, "Birch", 2.0f / 1.9f, "0.55 0.75 0.35 1");
    text += MeshTree(11, "Fir", 4.0f / 1.9f, "0.15 0.45 0.2 1");
    text += MeshTree(21, "Oak", 8.0f / 1.9f, "0.35 0.55 0.15 1");
    text += "object 31 GameObject\nset name Pine\nref component 32\nref component 33\n"
            "object 32 Transform\n"
            "object 33 LODGroup\nset size 6\nset lod 0.2\nset lod 0.02\nref lod0 37\nref lod1 42\n"
            "object 34 GameObject\nset name Pine Mesh\nref component 35\nref component 36\nref component 37\n"
            "ref component 38\n"
            "object 35 Transform\nref parent 32\n"
            "object 36 MeshFilter\nref mesh 39\n"
            "object 37 MeshRenderer\nref material 40\n"
            "object 38 Tree\nref speedTreeWindAsset 45\n" +
            TreeMesh(39, 1.5f, 6.0f) +
            "object 40 Material\nset name Pine\nref shader 90\nset color _Color 0.1 0.35 0.25 1\n"
            "set float _WindQuality 1\n"
            "object 41 GameObject\nset name Pine Billboard\nref component 43\nref component 42\n"
            "object 43 Transform\nref parent 32\n"
            "object 42 BillboardRenderer\nref billboard 44\n"
            "object 44 BillboardAsset\nset size 3 6 0\nset image 0 0 1 1\nset vertices 0 0 1 0 0.5 1\n"
            "set indices 0 1 2\nref material 46\n"
            "object 45 SpeedTreeWindAsset\n"
            "object 46 Material\nset name Pine Billboard\nref shader 91\nset color _Color 0.1 0.35 0.25 1\n"
            "object 90 Shader\nset sample Tree\nref dependency 92\n"
            "object 92 Shader\nset sample Tree Imposter\n"
            "object 91 Shader\nset sample Billboard\n";
    return text;
}

// The terrain data: a flat 128 x 128 ground of one layer, 600 mesh trees on
// a jittered 30 x 20 grid (the three prototypes in turn) and 20 LOD trees
// in two rows, a near one (mesh level) and a far one (billboard level).
std::string ForestData()
{
    std::string text = "object 7 TerrainData\nset name Forest\nset heightmap flat 3 1 10 1\n"
                       "set layer 8 8 0 0 0\nref layerTexture 30\n"
                       "ref treePrototype 2:1\nref treePrototype 2:11\nref treePrototype 2:21\nref treePrototype 2:31\n";
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 30; ++i)
        {
            const float x = (float(i) + 0.2f + 0.6f * next()) / 30.0f;
            const float z = (float(j) + 0.2f + 0.6f * next()) / 20.0f;
            const float size = 0.8f + 0.5f * next();
            text += "set tree " + std::to_string(x) + " 0 " + std::to_string(z) + " " + std::to_string(size) + " " +
                    std::to_string(size) + " " + std::to_string((i + j) % 3) + "\n";
        }
    for (int k = 0; k < 20; ++k)
        text += "set tree " + std::to_string((float(k / 2) + 0.5f) / 10.0f) + (k % 2 == 0 ? " 0 0.08" : " 0 0.6") +
                " 1 1 3\n";
    return text;
}

ScreenHarness& PrepareForest(ScreenGraphics graphics, bool bigEndian)
{
    ScreenHarnessOptions options;
    options.graphics = graphics;
    options.player.bigEndian = bigEndian;
    options.mappedShaders = {"Billboard Tree",          "Terrain Diffuse",  "Terrain Diffuse AddPass", "Diffuse",
                             "Detail Billboard",        "Detail Vertexlit", "Detail Waving"};
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    const std::string content = kForestScene + ForestData() + TreesFile(bigEndian);
    harness.Build(content.c_str());
    harness.Launch();
    return harness;
}

// The draws whose line holds every one of the parts.
int CountDraws(std::initializer_list<const char*> parts)
{
    int count = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
    {
        const std::string text = DrawCalls().Text(i);
        bool all = true;
        for (const char* part : parts)
            all = all && text.find(part) != std::string::npos;
        count += all ? 1 : 0;
    }
    return count;
}

// Every billboard draw's index count is a whole number of trees (6 each).
bool BillboardsTakeSixIndicesATree()
{
    int draws = 0;
    for (int i = 0; i < DrawCalls().Count(); ++i)
    {
        const std::string text = DrawCalls().Text(i);
        if (text.find("shader=Hidden/TerrainEngine/BillboardTree") == std::string::npos)
            continue;
        const size_t at = text.find(" indices=");
        const long indices = at == std::string::npos ? 0 : std::strtol(text.c_str() + at + 9, nullptr, 10);
        if (indices <= 0 || indices % 6 != 0)
            return false;
        ++draws;
    }
    return draws > 0;
}

int RunForest(bool bigEndian)
{
    ScreenHarness& harness = PrepareForest(ScreenGraphics::Recording, bigEndian);
    harness.RunFrames(3);
    harness.Check(CountDraws({"camera=Imposter Camera", "shader=Ludra/Sample Tree Imposter"}) > 0,
                  "the imposter camera pictures the prototypes");
    harness.Check(BillboardsTakeSixIndicesATree(), "billboard draws of 6 indices a tree");
    for (const char* material : {"material=Birch", "material=Fir", "material=Oak"})
        harness.Check(CountDraws({"camera=Eye", "shader=Ludra/Sample Tree ", material}) > 0, material);
    harness.Check(CountDraws({"camera=Eye", "shader=Ludra/Sample Tree ", "material=Pine"}) > 0, "near LOD trees");
    harness.Check(CountDraws({"camera=Eye", "shader=Ludra/Sample Billboard"}) > 0, "far LOD trees' billboards");
    if (harness.Failures() != 0)
        DrawCalls().Print();
    return harness.Finish();
}

int RunForestOnMesa()
{
    ScreenHarness& harness = PrepareForest(ScreenGraphics::Gles3, false);
    harness.RunUntil([&] { return harness.Frame() >= 90; }, "frame 90", 180);
    harness.Check(DrawCalls().Count() == 0, "no draw calls logged on Mesa");
    harness.MatchesGolden("terrain-trees");
    return harness.Finish();
}
}  // namespace

TEST(TerrainScene, HeadlessPlayerDrawsTreesAndImposters)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool bigEndian : {false, true})
        EXPECT_EXIT(std::exit(RunForest(bigEndian)), ::testing::ExitedWithCode(0), "") << (bigEndian ? "big" : "little");
}

TEST(TerrainScene, TreesAndImpostersDrawTheirGoldenOnMesa)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunForestOnMesa()), ::testing::ExitedWithCode(0), "");
}
