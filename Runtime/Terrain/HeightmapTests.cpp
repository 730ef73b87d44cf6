/*
 * Checks the heightmap's height and normal queries, its physics height field, its loading and its
 * reads across terrain borders, all on small generated fields. Terrain() supplies a field by shape
 * name, levels and scale, and FillHeightmap replaces its contents in place. The loading test goes
 * through StoredHeightmap, a freely writable twin of the serialized form: SoundStored builds a
 * good one, each case spoils it, and the bytes are read into a real Heightmap. The rebuild test
 * counts lines in a call log, so recording has to start before the first field is made.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

using namespace terraintest;

namespace
{
using HeightmapTest = TerrainDataFixture<physicstest::PhysicsTest>;

// Counts the rebuilds the heightmap asks of it.
struct CountingCollider : HeightmapCollider
{
    void RebuildFromHeightmap() override { ++rebuilds; }
    int rebuilds = 0;
};

// The stored form of a heightmap with every field free to be wrong.
struct StoredHeightmap
{
    std::vector<int16_t> heights;
    std::vector<float> errors, minMax;
    // 33 is 16·2^1 + 1, the side that belongs to levels 1; changing one of these fields alone
    // breaks the agreement.
    int32_t width = 33, height = 33;
    float thickness = 1;
    int32_t levels = 1;
    Vector3f scale{2, 100, 2};
    static const char* GetTypeString() { return "Heightmap"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Names and order have to match the real heightmap's stream, because the loading test ends
        // by comparing the two byte for byte.
        transfer.Transfer(heights, "m_Heights");
        // 33 · 33 samples of two bytes make 2178 bytes, not a multiple of four, so the floats that
        // follow need the padding.
        transfer.Align();
        transfer.Transfer(errors, "m_PrecomputedError");
        transfer.Transfer(minMax, "m_MinMaxPatchHeights");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(thickness, "m_Thickness");
        transfer.Transfer(levels, "m_Levels");
        transfer.Transfer(scale, "m_Scale");
    }
};

StoredHeightmap SoundStored()
{
    StoredHeightmap s;
    s.heights = MakeHeightmapSamples("hill", 1);
    // The tables are derived from the stored samples and the stored height scale, so a change to
    // either default above carries over to them.
    ComputeHeightmapTables(1, s.heights, s.scale.y, s.errors, s.minMax);
    return s;
}
}  // namespace

TEST_F(HeightmapTest, SizeHeightsAndPatchTablesFollowTheSamples)
{
    TerrainData& data = Terrain("slope", 1, Vector3f(2, 100, 2));
    const Heightmap& h = data.GetHeightmap();
    const Vector3f size = h.GetSize();
    // 33 samples span 32 cells, and 32 · 2 = 64; the height is the y scale itself.
    EXPECT_EQ(size.x, 64);
    EXPECT_EQ(size.y, 100);
    EXPECT_EQ(size.z, 64);
    // The slope's last column holds 32766: the full height.
    EXPECT_EQ(h.GetHeights().back(), 32766);
    EXPECT_FLOAT_EQ(h.GetHeight(32, 7), 100.0f);
    // x 99 clamps to column 32 and z -3 to row 0, which is still the full-height column.
    EXPECT_FLOAT_EQ(h.GetHeight(99, -3), 100.0f);  // clamped
    EXPECT_EQ(Heightmap::GetPatchCount(0), 1);
    // Each level has a quarter of the patches of the one below: 256 + 64 + 16 + 4 + 1 = 341.
    EXPECT_EQ(Heightmap::GetPatchCount(4), 341);
    TerrainData& four = Terrain("flat", 4, Vector3f(1, 1, 1));
    // The single patch of the coarsest level takes the last slot, so the tables run from the
    // finest level to the coarsest.
    EXPECT_EQ(four.GetHeightmap().GetPatchIndex(0, 0, 4), 340);
    EXPECT_EQ(four.GetHeightmap().GetPrecomputedError().size(), 341u);
    TerrainData& zero = Terrain("flat", 0, Vector3f(1, 1, 1));
    EXPECT_EQ(zero.GetHeightmap().GetPatchIndex(0, 0, 0), 0);
    EXPECT_EQ(zero.GetHeightmap().GetWidth(), 17);
}

TEST_F(HeightmapTest, AFlatFieldFacesUpWithThinPatchBounds)
{
    const Heightmap& h = Terrain("flat", 2, Vector3f(3, 50, 1)).GetHeightmap();
    for (float u : {0.0f, 0.31f, 0.5f, 1.0f})
    {
        // Exact comparison works here: equal samples give zero slopes, so no rounding enters the
        // normal.
        const Vector3f n = h.GetInterpolatedNormal(u, 1 - u);
        EXPECT_EQ(n.x, 0);
        EXPECT_EQ(n.y, 1);
        EXPECT_EQ(n.z, 0);
    }
    const AABB bounds = h.GetBounds(1, 2, 0);
    // The samples have no height range at all; the box still gets this small half-height instead
    // of zero.
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 0.0001f);
    // Patch 1 covers samples 16 to 32, so its middle is sample 24, at 24 · 3 = 72. Along z, patch
    // 2 covers 32 to 48 and its middle is 40.
    EXPECT_FLOAT_EQ(bounds.GetCenter().x, 1.5f * 16 * 3);
    EXPECT_FLOAT_EQ(bounds.GetCenter().z, 2.5f * 16 * 1);
    EXPECT_FLOAT_EQ(h.GetBounds().GetExtent().x, 0.5f * 64 * 3);
}

TEST_F(HeightmapTest, InterpolatedHeightsSplitCellsAlongTheirDiagonalAndReadBordersOutside)
{
    const Heightmap& h = Terrain("hill", 1, Vector3f(2, 100, 2)).GetHeightmap();
    // Coordinate 1 is the last sample itself, 32, so the lookup must not reach for a column 33.
    EXPECT_FLOAT_EQ(h.GetInterpolatedHeight(1, 1), h.GetHeight(32, 32));
    EXPECT_FLOAT_EQ(h.GetInterpolatedHeight(0.5f, 0.5f), h.GetHeight(16, 16));
    // Outside 0..1 (and nan): the border.
    EXPECT_FLOAT_EQ(h.GetInterpolatedHeight(-0.5f, 0.3f), h.GetInterpolatedHeight(0, 0.3f));
    EXPECT_FLOAT_EQ(h.GetInterpolatedHeight(0.7f, 1.5f), h.GetInterpolatedHeight(0.7f, 1));
    EXPECT_FLOAT_EQ(h.GetInterpolatedHeight(std::nanf(""), 0.3f), h.GetInterpolatedHeight(0, 0.3f));
    // On the diagonal (dx = dy) the two triangles' formulas agree.
    const float u = (10 + 0.25f) / 32, v = (20 + 0.25f) / 32;
    // Multiplied by the 32 cells, u and v give cell (10, 20) with a fraction of 0.25 both ways;
    // these are its four corners.
    const float h00 = h.GetHeight(10, 20), h10 = h.GetHeight(11, 20), h01 = h.GetHeight(10, 21),
                h11 = h.GetHeight(11, 21);
    // With equal fractions the middle corner cancels out of both formulas, leaving h00 + 0.25 ·
    // (h11 - h00). The tolerance covers the different rounding.
    const float first = h00 + 0.25f * (h10 - h00) + 0.25f * (h11 - h10);
    const float second = h00 + 0.25f * (h11 - h01) + 0.25f * (h01 - h00);
    EXPECT_NEAR(first, second, 1e-4f);
    EXPECT_NEAR(h.GetInterpolatedHeight(u, v), second, 1e-4f);
    // Off it, each side its own triangle.
    EXPECT_NEAR(h.GetInterpolatedHeight((10 + 0.75f) / 32, (20 + 0.25f) / 32),
                h00 + 0.75f * (h10 - h00) + 0.25f * (h11 - h10), 1e-4f);
}

TEST_F(HeightmapTest, TheHeightFieldCarriesTheTessellationFlagAndTheNegatedThickness)
{
    TerrainData& data = Terrain("hill", 1, Vector3f(2, 100, 2));
    // Fills the same field again, this time with a thickness of 3.5 whose negation can be told
    // apart in the description.
    FillHeightmap(data, "hill", 1, Vector3f(2, 100, 2), 3.5f);
    PxHeightFieldDesc desc;
    std::vector<PxHeightFieldSample> samples;
    // The description points into this vector, so the vector has to outlive its use and stay
    // unresized.
    data.GetHeightmap().BuildDesc(desc, samples);
    EXPECT_EQ(desc.nbRows, 33u);
    EXPECT_EQ(desc.nbColumns, 33u);
    EXPECT_EQ(desc.samples.stride, 4u);
    EXPECT_FLOAT_EQ(desc.thickness, -3.5f);
    EXPECT_FLOAT_EQ(desc.convexEdgeThreshold, 4.0f);
    ASSERT_EQ(samples.size(), data.GetHeightmap().GetHeights().size());
    // The step is no multiple of the side of 33, so the twelve samples looked at, 0 to 1067, sit
    // at different places in their runs of 33.
    for (size_t i = 0; i < samples.size(); i += 97)
    {
        uint32_t word;
        // Copying the bytes reads the packed sample as one word, whatever members the SDK's struct
        // divides it into.
        std::memcpy(&word, &samples[i], 4);
        // The cast to unsigned compares the bare 16 bits, without the sign extension a negative
        // sample would bring.
        EXPECT_EQ(word & 0xFFFFu, uint16_t(data.GetHeightmap().GetHeights()[i]));
        // The top bit of the first material byte is the tessellation flag; the seven bits below it
        // hold material index 0, as does the last byte.
        EXPECT_EQ((word >> 16) & 0xFFu, 0x80u);
        EXPECT_EQ(word >> 24, 0u);
    }
}

TEST_F(HeightmapTest, ALoadReplacesTheHeightFieldAndRebuildsEveryLinkedCollider)
{
    TerrainData& data = Terrain("hill", 1, Vector3f(2, 100, 2));
    Heightmap& h = data.GetHeightmap();
    // Recording starts before the first GetPxHeightField(), or the creation on first use would be
    // missing from the counts below.
    std::vector<std::string>& calls = RecordKitCalls();
    ASSERT_NE(h.GetPxHeightField(), nullptr);
    ASSERT_NE(h.GetPxHeightField(), nullptr);  // made once
    CountingCollider a, b;
    h.AddCollider(a);
    h.AddCollider(b);
    h.AddCollider(a);  // once in the list
    EXPECT_EQ(h.CountColliders(), 2u);
    // This changes the samples alone; the physics field and the colliders follow with
    // AwakeFromLoad().
    FillHeightmap(data, "slope", 1, Vector3f(2, 100, 2));
    h.AwakeFromLoad();
    EXPECT_EQ(a.rebuilds, 1);
    EXPECT_EQ(b.rebuilds, 1);
    // Matches the beginning of a logged line, so whatever follows the call's name does not matter.
    auto count = [&](const char* what) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& l) { return l.find(what) == 0; });
    };
    // One creation on first use and one on the reload. The single release is that of the first
    // field; the second is still held.
    EXPECT_EQ(count("createHeightField"), 2);
    EXPECT_EQ(count("PxHeightField::release"), 1);
    Heightmap::RemoveCollider(b);
    EXPECT_EQ(h.CountColliders(), 1u);
    // Empties the list before the two colliders, which live on this stack frame, go out of scope.
    Heightmap::RemoveCollider(a);
}

// Ruling: a heightmap whose parts disagree is refused whole, with its error,
// and stays empty: nothing reads past its arrays.
TEST_F(HeightmapTest, ADamagedHeightmapLoadsEmptyWithItsError)
{
    struct Case
    {
        const char* what;
        void (*damage)(StoredHeightmap&);
    };
    // Each row spoils a sound record in one place, so a failure points at the check that let it
    // through.
    const Case cases[] = {
        {"33 x 32 samples", [](StoredHeightmap& s) { s.height = 32; }},
        {"levels 9", [](StoredHeightmap& s) { s.levels = 9; }},
        {"heights one short", [](StoredHeightmap& s) { s.heights.pop_back(); }},
        {"error table one short", [](StoredHeightmap& s) { s.errors.pop_back(); }},
        {"min/max table one long", [](StoredHeightmap& s) { s.minMax.push_back(0); }},
        {"scale x 0", [](StoredHeightmap& s) { s.scale.x = 0; }},
        {"scale y infinite", [](StoredHeightmap& s) { s.scale.y = INFINITY; }},
    };
    for (const Case& c : cases)
    {
        StoredHeightmap stored = SoundStored();
        c.damage(stored);
        // Starts from a filled 17 x 17 field, so finding it empty afterwards shows that the failed
        // load cleared the old contents too.
        TerrainData& data = Terrain("flat", 0, Vector3f(1, 1, 1));
        // Without this, the message of the previous row would satisfy the check for this one.
        testlog::Clear();
        transfertest::Read(data.GetHeightmap(), transfertest::Write(stored));
        const Heightmap& h = data.GetHeightmap();
        EXPECT_TRUE(testlog::Contains("Terrain data 'Hill' has a damaged heightmap")) << c.what;
        EXPECT_TRUE(h.IsEmpty()) << c.what;
        EXPECT_TRUE(h.GetHeights().empty()) << c.what;
        // Queries on the empty field have to answer 0 without indexing the arrays.
        EXPECT_EQ(h.GetHeight(3, 3), 0.0f) << c.what;
        EXPECT_EQ(h.GetInterpolatedHeight(0.5f, 0.5f), 0.0f) << c.what;
        EXPECT_EQ(h.GetMaximumHeightError(0, 0, 0), 0.0f) << c.what;
        EXPECT_EQ(data.GetHeightmap().GetPxHeightField(), nullptr) << c.what;
    }
    // The sound one loads as it was written.
    StoredHeightmap stored = SoundStored();
    TerrainData& data = Terrain("flat", 0, Vector3f(1, 1, 1));
    testlog::Clear();
    transfertest::Read(data.GetHeightmap(), transfertest::Write(stored));
    EXPECT_FALSE(testlog::Contains("damaged"));
    EXPECT_EQ(data.GetHeightmap().GetWidth(), 33);
    // Writing the loaded heightmap back has to give the same bytes, which covers all fields and
    // their order at once.
    EXPECT_EQ(transfertest::Write(data.GetHeightmap()), transfertest::Write(stored));
}

// The border column is shared: x = -1 beside a -X neighbour is its column
// width - 2, and a diagonal sample is found through the X neighbour's Z one.
TEST_F(HeightmapTest, HeightsAcrossBordersReadTheNeighbours)
{
    TerrainData& here = Terrain("slope", 1, Vector3f(1, 100, 1));
    TerrainData& west = Terrain("hill", 1, Vector3f(1, 100, 1));
    TerrainData& southWest = Terrain("slope", 1, Vector3f(1, 50, 1));
    TerrainRenderer hereRenderer(&here, Vector3f(0, 0, 0));
    // One terrain is 32 cells of size 1, so the western one starts at -32 and shares the column at
    // x = 0.
    TerrainRenderer westRenderer(&west, Vector3f(-32, 0, 0));
    TerrainRenderer southWestRenderer(&southWest, Vector3f(-32, 0, -32));
    // As wired here, the first argument is the -X neighbour, the third +X and the fourth -Z. This
    // renderer gets no -Z neighbour, so the diagonal can only be reached through the western one.
    hereRenderer.SetNeighbors(&westRenderer, nullptr, nullptr, nullptr);
    westRenderer.SetNeighbors(nullptr, nullptr, &hereRenderer, &southWestRenderer);
    const Heightmap& h = here.GetHeightmap();
    EXPECT_EQ(h.GetHeightRespectingNeighbors(-1, 5, &hereRenderer), west.GetHeightmap().GetHeight(31, 5));
    // The height scale of 50 belongs to the south-western terrain alone, so a sample scaled by
    // another terrain's value would show.
    EXPECT_EQ(h.GetHeightRespectingNeighbors(-1, -1, &hereRenderer), southWest.GetHeightmap().GetHeight(31, 31));
    // Without a neighbour: the own border.
    EXPECT_EQ(h.GetHeightRespectingNeighbors(40, 5, &hereRenderer), h.GetHeight(32, 5));
    EXPECT_EQ(h.GetHeightRespectingNeighbors(3, -2, nullptr), h.GetHeight(3, 0));
    // A patch's vertices: positions, coordinates and normals at its samples.
    std::vector<float> vertices(289 * 8);
    // Eight floats, 32 bytes, a vertex: position at 0, normal at 3, texture coordinate at 6.
    h.FillPatchVertices(StrideIterator<Vector3f>(vertices.data(), 32), StrideIterator<Vector3f>(vertices.data() + 3, 32),
                        StrideIterator<Vector2f>(vertices.data() + 6, 32), 1, 0, 0, &hereRenderer);
    const float* last = &vertices[288 * 8];  // vertex 16·17 + 16: sample (32, 16)
    EXPECT_EQ(last[0], 32.0f);
    EXPECT_FLOAT_EQ(last[1], h.GetHeight(32, 16));
    EXPECT_EQ(last[2], 16.0f);
    // Coordinates span the whole terrain, not the patch: 32 / 32 = 1 and 16 / 32 = 0.5.
    EXPECT_EQ(last[6], 1.0f);
    EXPECT_EQ(last[7], 0.5f);
    const float* first = &vertices[0];
    EXPECT_EQ(first[0], 16.0f);
    EXPECT_NEAR(first[3] * first[3] + first[4] * first[4] + first[5] * first[5], 1.0f, 1e-5f);
}
