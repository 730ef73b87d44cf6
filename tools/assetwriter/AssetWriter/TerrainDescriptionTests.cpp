#include "tools/assetwriter/AssetWriter/TerrainDescription.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Terrain/TerrainData.h"
#include "Tests/PersistentTestSupport.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"

namespace
{
// Before the test environment registers every class.
const bool gTerrainInstalled = (RegisterClass_TerrainData(), true);
}  // namespace

// One spike on an odd sample: the coarse patches that skip it are off by its
// height there; the level-0 patches draw it exactly.
TEST(TerrainDescriptionTest, EachPatchErrorIsItsLevelsLargestDistanceToTheSamples)
{
    std::vector<int16_t> heights(33 * 33, 0);
    heights[size_t(5) * 33 + 7] = 16383;
    std::vector<float> errors, minMax;
    ComputeHeightmapTables(1, heights, 10.0f, errors, minMax);
    ASSERT_EQ(errors.size(), 5u);
    ASSERT_EQ(minMax.size(), 10u);
    for (int patch = 0; patch < 4; ++patch)
        EXPECT_EQ(errors[size_t(patch)], 0.0f) << patch;
    EXPECT_NEAR(errors[4], 16383 * 10.0f / 32766, 1e-5f);
    EXPECT_NEAR(minMax[1], 0.5f, 1e-4f);  // patch (0, 0) of level 0 holds the spike
    EXPECT_EQ(minMax[3], 0.0f);           // patch (1, 0) does not
    EXPECT_NEAR(minMax[9], 0.5f, 1e-4f);  // the root
    // A plane is drawn at every level to within the samples' rounding.
    const std::vector<int16_t> slope = MakeHeightmapSamples("slope", 2);
    ComputeHeightmapTables(2, slope, 100.0f, errors, minMax);
    for (float error : errors)
        EXPECT_LT(error, 100.0f / 32766);
    EXPECT_EQ(minMax.back(), 1.0f);
    EXPECT_TRUE(MakeHeightmapSamples("cliff", 1).empty());
}

TEST(TerrainDescriptionTest, TerrainDataReadsBackFromBothByteOrders)
{
    ASSERT_TRUE(gTerrainInstalled);
    RegisterTerrainDescriptionSetters();
    persistenttest::TempFolder folder;
    const std::string terrain =
        "object 7 TerrainData\nset name Hill\nset heightmap hill 1 2 50 3\nset thickness 4\n"
        "set baseMapResolution 256\nset layer 10 12 1 2 0.5\nset tree 0.5 0 0.25 1 2 0\nset detailPrototype 1 2 3 4\n"
        "set detailPatch 0 9\n";
    std::istringstream description("file little\n" + terrain + "file big\nbyteorder big\n" + terrain);
    DataDescriptionResult result;
    ASSERT_TRUE(WriteDataFolderFromDescription(description, folder.Path(""), result)) << result.error;
    for (const char* name : {"little", "big"})
    {
        TerrainData* data = persistenttest::ReadBackObject<TerrainData>(folder.Path(name), name, 7);
        ASSERT_NE(data, nullptr) << name;
        const Heightmap& h = data->GetHeightmap();
        EXPECT_EQ(h.GetWidth(), 33) << name;
        EXPECT_EQ(h.GetThickness(), 4) << name;
        EXPECT_EQ(h.GetScale().z, 3) << name;
        EXPECT_EQ(h.GetHeights()[size_t(16) * 33 + 16], 32766) << name;
        EXPECT_EQ(h.GetPrecomputedError().size(), 5u) << name;
        EXPECT_EQ(data->GetSplatDatabase().GetBaseMapResolution(), 256) << name;
        EXPECT_EQ(data->GetSplatDatabase().GetSplatPrototypes().at(0).tileSize.y, 12) << name;
        EXPECT_EQ(data->GetTreeDatabase().GetInstances().at(0).heightScale, 2) << name;
        EXPECT_EQ(data->GetDetailDatabase().GetPatches().at(0).numberOfObjects.at(0), 9) << name;
        EXPECT_EQ(data->GetDetailDatabase().GetDetailPrototypes().at(0).maxHeight, 4) << name;
    }
    for (const char* refused : {"set heightmap cliff 1 1 1 1\n", "set heightmap hill 9 1 1 1\n",
                                "set heights 0 1 1 1 1 2 3\n", "set thickness 2\n"})
    {
        std::istringstream bad(std::string("file f\nobject 7 TerrainData\n") + refused);
        DataDescriptionResult refusal;
        EXPECT_FALSE(CheckDataDescription(bad, refusal)) << refused;
    }
}
