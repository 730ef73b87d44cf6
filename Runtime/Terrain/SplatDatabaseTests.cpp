/*
 * Exercises SplatDatabase on small flat terrains: how layers and alpha maps become a base map, a
 * specular map and per-layer weights, and what happens when maps or layer textures are lost. The
 * fixture hands out terrains and single-colour textures, and its teardown releases them in a fixed
 * order. Textures from Solid are put on the fixture's list as they are made, while several tests
 * add the alpha maps that a database made by itself. Log checks clear the captured log first, so
 * that they see only the messages of the calls under test.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "Tests/Runtime/Terrain/TerrainTestSupport.h"

using namespace terraintest;

namespace
{
// The comma operator runs the registration while statics are initialized, ahead of the tests that
// produce a Texture2D by its class ID.
const bool gTexturesEnrolled = (RegisterClass_Texture2D(), true);

// Adds to the terrain fixture a list of textures to destroy. A texture belongs on the list once,
// since the teardown destroys each entry.
class SplatDatabaseTest : public TerrainDataFixture<physicstest::PhysicsTest>
{
protected:
    void TearDown() override
    {
        // The databases are cleaned up first, while the listed textures still exist; the base
        // teardown comes last because this loop needs m_Data.
        for (TerrainData* data : m_Data)
            data->GetSplatDatabase().MainThreadCleanup();
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        m_Textures.clear();
        TerrainDataFixture<physicstest::PhysicsTest>::TearDown();
    }
    // A texture of one colour, RGBA32, with mip maps.
    Texture2D& Solid(int size, ColorRGBA32 colour, int format = kTexFormatRGBA32)
    {
        auto* t = static_cast<Texture2D*>(Object::Produce(ClassID_Texture2D, 0, kMemBaseObject, kCreateAndRegister));
        t->Reset();
        t->InitTexture(size, size, format, Texture2D::kMipmapMask, 1);
        // Level 0 takes size * size texels, 256 for a size of 16.
        std::vector<ColorRGBA32> texels(size_t(size) * size_t(size), colour);
        t->SetPixels32(0, texels.data(), int(texels.size()));
        // Only level 0 was written above; the lower levels are derived from it, so this has to
        // follow SetPixels32.
        t->RebuildMipMap();
        // Listed here, so a caller that listed the result again would have it destroyed twice.
        m_Textures.push_back(t);
        return *t;
    }
    // A flat 33 x 33 terrain of 64 units a side.
    TerrainData& Splatted(int alphaResolution, int baseResolution)
    {
        // The 33 samples a side enclose 32 cells, and 32 cells of 2 units give the 64 units.
        TerrainData& data = Terrain("flat", 1, Vector3f(2, 10, 2));
        data.GetSplatDatabase().SetAlphamapResolution(alphaResolution);
        data.GetSplatDatabase().SetBaseMapResolution(baseResolution);
        return data;
    }
    // A 64 x 64 splatted terrain with one orange layer at full weight
    // (alpha map 0 made).
    TerrainData& OneOrangeLayer()
    {
        TerrainData& data = Splatted(64, 64);
        SplatDatabase& splats = data.GetSplatDatabase();
        SplatPrototype layer;
        layer.texture = &Solid(16, ColorRGBA32(255, 128, 0, 255));
        splats.GetSplatPrototypes().push_back(layer);
        // Makes the alpha map the layer needs. A new first map gives layer 0 full weight, which
        // the colour checks rely on.
        splats.CheckConsistency();
        return data;
    }
    static ColorRGBA32 BaseTexel(SplatDatabase& splats, int x, int y)
    {
        Texture2D* base = splats.GetBasemap();
        std::vector<ColorRGBA32> texels(size_t(base->GetDataWidth()) * size_t(base->GetDataHeight()));
        base->GetPixels32(0, texels.data(), int(texels.size()));
        // Texels lie row by row: texel (5, 9) of a map 64 texels wide is at 9 * 64 + 5 = 581.
        return texels[size_t(y) * size_t(base->GetDataWidth()) + size_t(x)];
    }
    std::vector<Texture2D*> m_Textures;
};
}  // namespace

TEST_F(SplatDatabaseTest, NoLayersGiveAnOpaqueWhiteBaseMapAndAZeroSpecularMap)
{
    SplatDatabase& splats = Splatted(64, 64).GetSplatDatabase();
    splats.RecalculateBasemap();
    const ColorRGBA32 texel = BaseTexel(splats, 5, 9);
    EXPECT_EQ(texel.GetUInt32(), 0xFFFFFFFFu);
    Texture2D* specular = splats.GetSpecularMetallicMap();
    ASSERT_NE(specular, nullptr);
    // A quarter of the 64 texel base map, so the buffer below needs 16 * 16 = 256 texels.
    EXPECT_EQ(specular->GetDataWidth(), 16);
    std::vector<ColorRGBA32> texels(256);
    specular->GetPixels32(0, texels.data(), 256);
    EXPECT_EQ(texels[37].GetUInt32(), 0u);
    EXPECT_FALSE(splats.IsBasemapDirty());
}

TEST_F(SplatDatabaseTest, OneLayerAtFullWeightLosesALittleInTheGammaBlend)
{
    TerrainData& data = OneOrangeLayer();
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.RecalculateBasemap();
    const ColorRGBA32 texel = BaseTexel(splats, 30, 12);
    // Each nonzero channel ends one below its source: 255 gives 254 and 128 gives 127, alpha
    // included, while 0 stays 0.
    EXPECT_EQ(texel.r, 254);
    EXPECT_EQ(texel.g, 127);
    EXPECT_EQ(texel.b, 0);
    EXPECT_EQ(texel.a, 254);
    // A missing layer texture is white by its weight.
    splats.GetSplatPrototypes()[0].texture = PPtr<Texture2D>();
    testlog::Clear();
    // The prototype was changed in place through a reference, so the recomputation is asked for
    // outright.
    splats.RecalculateBasemap();
    EXPECT_TRUE(testlog::Contains("TerrainData is missing splat texture 0."));
    EXPECT_EQ(BaseTexel(splats, 3, 3).g, 254);
}

// The loading thread's awake computes the maps when every texture is at
// hand but registers and uploads nothing; the main-thread awake then only
// registers and uploads them. A texture not at hand leaves it all to the
// main thread.
TEST_F(SplatDatabaseTest, TheThreadedAwakeComputesTheMapsAndTheMainAwakeRegistersThem)
{
    TerrainData& data = OneOrangeLayer();
    SplatDatabase& splats = data.GetSplatDatabase();
    // Made by CheckConsistency and not by Solid, so it has to be listed for the teardown here.
    m_Textures.push_back(splats.GetAlphaTexture(0));
    ASSERT_TRUE(splats.CheckResourcesAvailable());
    data.AwakeFromLoadThreaded();
    EXPECT_FALSE(splats.IsBasemapDirty());
    EXPECT_EQ(splats.GetBasemap(), nullptr);  // computed, not yet registered
    EXPECT_EQ(splats.GetSpecularMetallicMap(), nullptr);
    splats.GetSplatPrototypes()[0].texture = PPtr<Texture2D>();  // a recomputation would show white
    splats.AwakeFromLoad(0);
    Texture2D* base = splats.GetBasemap();
    ASSERT_NE(base, nullptr);
    EXPECT_NE(splats.GetSpecularMetallicMap(), nullptr);
    EXPECT_EQ(base->GetHideFlags(), 61u);
    // 127 is the orange layer's green. A map computed after the texture was taken away would hold
    // 254, as the missing texture does in the test above.
    EXPECT_EQ(BaseTexel(splats, 30, 12).g, 127);

    SplatDatabase& waiting = Splatted(64, 64).GetSplatDatabase();
    SplatPrototype lost;
    // An instance ID with no object behind it plays the texture that is not at hand, so the
    // threaded awake has to leave the map dirty.
    lost.texture = PPtr<Texture2D>::FromInstanceID(987654);
    waiting.GetSplatPrototypes().push_back(lost);
    waiting.CheckConsistency();
    m_Textures.push_back(waiting.GetAlphaTexture(0));
    EXPECT_FALSE(waiting.CheckResourcesAvailable());
    waiting.AwakeFromLoadThreaded();
    EXPECT_TRUE(waiting.IsBasemapDirty());
    EXPECT_EQ(waiting.GetBasemap(), nullptr);
    testlog::Clear();
    // The main-thread awake computes the map even though the texture is still missing, and reports
    // the layer by its index.
    waiting.AwakeFromLoad(0);
    EXPECT_NE(waiting.GetBasemap(), nullptr);
    EXPECT_TRUE(testlog::Contains("TerrainData is missing splat texture 0."));
}

TEST_F(SplatDatabaseTest, TheSpecularMapIsAQuarterOfTheBaseMapAtMostTheAlphaMaps)
{
    // Pairs of alpha map resolution and expected specular width under a 512 texel base map: 512 /
    // 4 = 128 stands beside alpha maps of 512, but is held to 64 by alpha maps of 64.
    for (const auto& c : {std::pair<int, int>{512, 128}, std::pair<int, int>{64, 64}})
    {
        SplatDatabase& splats = Splatted(c.first, 512).GetSplatDatabase();
        splats.RecalculateBasemap();
        EXPECT_EQ(splats.GetSpecularMetallicMap()->GetDataWidth(), c.second) << c.first;
        EXPECT_EQ(splats.GetBasemap()->GetDataWidth(), 512);
    }
}

TEST_F(SplatDatabaseTest, LostAndMisSizedAlphaMapsAreMadeAnewOrFollowed)
{
    TerrainData& data = Splatted(64, 64);
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.GetSplatPrototypes().resize(5);  // two alpha maps needed
    // One stale entry where two maps are needed: slot 0 has to be replaced and slot 1 appended.
    splats.GetAlphaTextures().push_back(PPtr<Texture2D>::FromInstanceID(123456));  // lost
    splats.CheckConsistency();
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u);
    Texture2D* first = splats.GetAlphaTexture(0);
    ASSERT_NE(first, nullptr);
    m_Textures.push_back(first);
    m_Textures.push_back(splats.GetAlphaTexture(1));
    // The names count from 1 while the slots count from 0.
    EXPECT_EQ(std::string(first->GetName()), "SplatAlpha 1");
    EXPECT_EQ(std::string(splats.GetAlphaTexture(1)->GetName()), "SplatAlpha 2");
    std::vector<uint8_t> weights;
    splats.GetAlphamaps(weights);
    ASSERT_EQ(weights.size(), 64u * 64u * 5u);
    // A new first map starts with its first channel full, so layer 0 covers the whole terrain
    // until something is painted.
    EXPECT_EQ(weights[0], 255);  // layer 0 of texel 0
    EXPECT_EQ(weights[1], 0);
    // Weights lie texel by texel, five to a texel here, so index 504 is layer 4 of texel 100.
    EXPECT_EQ(weights[5 * 100 + 4], 0);  // layer 4 lives in the second map
    // An index past the last map answers null.
    EXPECT_EQ(splats.GetAlphaTexture(5), nullptr);

    // A one-entry list whose map is lost: the new one is "SplatAlpha 1".
    SplatDatabase& one = Splatted(64, 64).GetSplatDatabase();
    one.GetSplatPrototypes().resize(1);
    one.GetAlphaTextures().push_back(PPtr<Texture2D>());
    one.CheckConsistency();
    ASSERT_NE(one.GetAlphaTexture(0), nullptr);
    m_Textures.push_back(one.GetAlphaTexture(0));
    EXPECT_EQ(std::string(one.GetAlphaTexture(0)->GetName()), "SplatAlpha 1");

    // Alpha map 0 of 32 texels in a database that says 64: warned once, then 32.
    SplatDatabase& small = Splatted(64, 64).GetSplatDatabase();
    small.GetSplatPrototypes().resize(1);
    small.GetAlphaTextures().push_back(&Solid(32, ColorRGBA32(255, 0, 0, 0), kTexFormatARGB32));
    testlog::Clear();
    small.GetAlphamaps(weights);
    // The first call lowers the resolution to 32, so the second finds sizes that agree and the
    // warning count stays at 1.
    small.GetAlphamaps(weights);
    EXPECT_EQ(testlog::Count("splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: please "
                             "resave the terrain asset."),
              1);
    EXPECT_EQ(small.GetAlphamapResolution(), 32);
    EXPECT_EQ(weights.size(), 32u * 32u);
}

// Lost alpha maps of a loaded database are made at the size of a map that
// is still there, else at most the default: a few stored bytes never make
// eight maps of 4096 texels. A database made in code keeps its resolution.
TEST_F(SplatDatabaseTest, LostAlphaMapsOfALoadedDatabaseFollowWhatIsStored)
{
    const struct
    {
        const char* what;
        int layers, resolution, kept;  // kept: 0 for none, else its size
        bool loaded;
        // Side of each alpha map after the awake, which is also the resolution the database then
        // reports.
        int madeAt;
        // Whether the lost-map message is expected: only the loaded cases whose maps end at
        // another size than the stored resolution have it.
        bool told;
    } cases[] = {
        {"every map lost at the largest size", 32, 4096, 0, true, 512, true},
        {"one map kept of 32 texels", 8, 4096, 32, true, 32, true},
        {"every map lost under the default", 4, 256, 0, true, 256, false},
        {"every map there", 4, 64, 64, true, 64, false},
        {"made in code", 1, 1024, 0, false, 1024, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TerrainData& data = Terrain("flat", 1, Vector3f(2, 10, 2));
        SplatDatabase& source = data.GetSplatDatabase();
        source.GetSplatPrototypes().resize(size_t(c.layers));
        source.SetAlphamapResolution(c.resolution);
        // The list gets one entry whatever the layer count, so 32 layers leave seven further maps
        // to be made.
        source.GetAlphaTextures().push_back(c.kept != 0 ? PPtr<Texture2D>(&Solid(c.kept, ColorRGBA32(255, 0, 0, 0), kTexFormatARGB32))
                                                         : PPtr<Texture2D>::FromInstanceID(123456));
        // A loaded case goes through a write and a read into a second terrain; the case made in
        // code wakes the source itself.
        TerrainData& copy = c.loaded ? Terrain("flat", 1, Vector3f(2, 10, 2)) : data;
        if (c.loaded)
            transfertest::Read(copy, transfertest::Write(data));
        SplatDatabase& splats = copy.GetSplatDatabase();
        testlog::Clear();
        splats.AwakeFromLoad(c.loaded ? kDidLoadFromDisk : kDefaultAwakeFromLoad);
        // Four layers share a map, rounded up: 32 layers need (32 + 3) / 4 = 8 maps, and 1 layer
        // needs 4 / 4 = 1.
        ASSERT_EQ(splats.GetAlphaTextures().size(), size_t(c.layers + 3) / 4);
        for (int i = 0; i < int(splats.GetAlphaTextures().size()); ++i)
        {
            Texture2D* map = splats.GetAlphaTexture(i);
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->GetDataWidth(), c.madeAt) << i;
            // A kept map 0 came from Solid and is already listed; a second entry would destroy it
            // twice.
            if (i > 0 || c.kept == 0)
                m_Textures.push_back(map);
        }
        EXPECT_EQ(splats.GetAlphamapResolution(), c.madeAt);
        EXPECT_EQ(testlog::Count("Terrain data 'Hill' has lost alpha maps; they are made anew at " +
                                 std::to_string(c.madeAt) + " texels a side"),
                  c.told ? 1 : 0);
        // Even a kept map of 32 texels under a stored resolution of 4096 is followed without the
        // mismatch warning.
        EXPECT_EQ(testlog::Count("texture size doesn't match"), 0);
        splats.MainThreadCleanup();
    }
}

TEST_F(SplatDatabaseTest, AChangedColourSpaceRecomputesTheBaseMap)
{
    SplatDatabase& splats = Splatted(64, 64).GetSplatDatabase();
    // Stays at -1 until a base map has been computed under a known colour space.
    EXPECT_EQ(splats.GetColorSpace(), -1);
    // Computed before the colour space is known, then again once it is.
    splats.RecalculateBasemap();
    Texture::SetActiveColorSpaceSource([] { return 0; });
    // Asking for the map is enough to notice the change: the getter recomputes it and the database
    // records colour space 0.
    ASSERT_NE(splats.GetBasemap(), nullptr);
    EXPECT_EQ(splats.GetColorSpace(), 0);
    // The source is static and would carry over into later tests.
    Texture::SetActiveColorSpaceSource(nullptr);
    EXPECT_FALSE(splats.IsBasemapDirty());
    splats.SetMaterialRequiresSmoothness(true);  // as it was
    EXPECT_FALSE(splats.IsBasemapDirty());
    // Unlike the call above this one changes the value, and only a change marks the map dirty.
    splats.SetMaterialRequiresSmoothness(false);
    EXPECT_TRUE(splats.IsBasemapDirty());
    splats.RecalculateBasemapIfDirty();
    EXPECT_FALSE(splats.IsBasemapDirty());
}

TEST_F(SplatDatabaseTest, WeightsAreTheAlphaMapsChannelsInLayerOrder)
{
    // One map of distinct bytes: four layers take it whole, fewer take its
    // first channels, more add a second map's.
    Texture2D& map = Solid(16, ColorRGBA32(0, 0, 0, 0), kTexFormatARGB32);
    std::vector<ColorRGBA32> texels(16 * 16);
    // The casts wrap at 256, so texel 100 holds 100, 301 - 256 = 45, 702 - 512 = 190 and 255 - 100
    // = 155.
    for (size_t p = 0; p < texels.size(); ++p)
        texels[p] = ColorRGBA32(uint8_t(p), uint8_t(p * 3 + 1), uint8_t(p * 7 + 2), uint8_t(255 - p));
    map.SetPixels32(0, texels.data(), int(texels.size()));
    for (size_t layers : {size_t(4), size_t(3), size_t(5)})
    {
        SplatDatabase& splats = Splatted(16, 16).GetSplatDatabase();
        splats.GetSplatPrototypes().resize(layers);
        // The lists are filled with as many maps as the layers need, at the right size, so no map
        // has to be made. The three databases share this one.
        splats.GetAlphaTextures().push_back(&map);
        if (layers > 4)
            splats.GetAlphaTextures().push_back(&Solid(16, ColorRGBA32(9, 0, 0, 0), kTexFormatARGB32));
        std::vector<uint8_t> weights;
        splats.GetAlphamaps(weights);
        ASSERT_EQ(weights.size(), 16u * 16u * layers);
        for (size_t p = 0; p < texels.size(); ++p)
        {
            const uint8_t bytes[5] = {texels[p].r, texels[p].g, texels[p].b, texels[p].a, 9};
            // With three layers, layer 2 of texel 10 is weights[10 * 3 + 2], which has to be that
            // texel's blue, 10 * 7 + 2 = 72.
            for (size_t k = 0; k < layers; ++k)
                ASSERT_EQ(weights[p * layers + k], bytes[k]) << layers << " layers, texel " << p << ", layer " << k;
        }
    }
}
