/*
 * Checks the lightmap state helpers against a small fake settings table and the real built-in
 * texture slots. The first test walks a table of index and mode combinations, filling the slots
 * with a marker and the keyword set with leftovers before each call, so that both missing and
 * unwanted changes show. The second covers the vertex-lit test at the edges of the table. The last
 * one installs a recording device and reads the decode values back from its built-in parameters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/RenderLoops/ObjectLightmaps.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Two baked lightmaps (the second without a texture of its own) and one
// realtime triple.
class TableLightmapSettings final : public ILightmapSettings
{
public:
    int GetLightmapsModeLegacy() const override { return 0; }
    bool GetUseDualLightmapsInForward() const override { return false; }
    bool HasLightProbeTetrahedra() const override { return false; }
    bool AreLightProbesBaked() const override { return false; }
    bool GetLightProbeCoefficients(BaseRenderer&, const AABB&, SphericalHarmonicsL2&) override { return false; }
    int GetLightmapsMode() const override { return mode; }
    int GetGIMode() const override { return giMode; }
    size_t GetLightmapCount() const override { return 2; }
    // Entry 1 exists in the table but reports no texture, which separates a valid index from a
    // usable lightmap in the vertex-lit test.
    bool HasLightmapTexture(unsigned index) const override { return index == 0; }
    const LightmapTexturePair& GetLightmapTextures(unsigned index) const override
    {
        // An index past the two entries goes to the base class, so the test covers the interface's
        // own fallback.
        return index < 2 ? pairs[index] : ILightmapSettings::GetLightmapTextures(index);
    }
    const RealtimeLightmapTextures& GetRealtimeLightmapTextures(unsigned index) const override
    {
        return index == 0 ? triple : ILightmapSettings::GetRealtimeLightmapTextures(index);
    }
    Vector4f GetLightmapDecodeValues() const override { return Vector4f(5.0f, 1.0f, 0.0f, 0.0f); }
    Vector4f GetRealtimeLightmapDecodeValues() const override { return Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f); }

    // The first test changes these two per case; the defaults suit the tests that do not look at
    // modes.
    int mode = 1;
    int giMode = 1;
    // All seven texture IDs differ from each other, from 0 and from the marker 99, so a texture in
    // the wrong slot cannot pass by chance.
    LightmapTexturePair pairs[2] = {{11, 12}, {13, 14}};
    RealtimeLightmapTextures triple = {21, 22, 23};
};

// Reads back what a built-in slot holds. An unknown name or a missing slot gives 0, the same value
// as a bound zero texture.
TextureID Bound(const char* name)
{
    int index = -1;
    IsTexEnvBuiltinParam(name, &index);
    const Vendra::TexEnv* slot = index >= 0 ? Vendra::GetBuiltinTexEnv(index) : nullptr;
    return slot != nullptr ? slot->GetTextureID() : 0u;
}

// Fills the five slots with the marker 99. They are shared by the whole process, so without this a
// case could pass on the textures of the one before it.
void Unbind()
{
    for (const char* name : {"ludra_Lightmap", "ludra_LightmapInd", "ludra_DynamicLightmap",
                             "ludra_DynamicDirectionality", "ludra_DynamicNormal"})
    {
        int index = -1;
        IsTexEnvBuiltinParam(name, &index);
        if (Vendra::TexEnv* slot = index >= 0 ? Vendra::GetBuiltinTexEnv(index) : nullptr)
            slot->SetTextureInfo(99, kTexDim2D, nullptr, nullptr);
    }
}

uint32_t Indices(uint16_t staticIndex, uint16_t realtimeIndex)
{
    // Packs the pair the way SetupObjectLightmaps splits it: static 0 and realtime 65535 become
    // 0xFFFF0000.
    return uint32_t(staticIndex) | (uint32_t(realtimeIndex) << 16);
}

TEST(ObjectLightmapsTest, KeywordsAndTexturesFollowTheIndicesAndTheModes)
{
    // One row holds the inputs, the one keyword expected from each group and the texture expected
    // in each slot.
    struct Case
    {
        const char* name;
        uint16_t staticIndex, realtimeIndex;
        int mode, giMode;
        int directional, lightmap, dynamic;
        std::vector<TextureID> bound;  // lightmap, indirect, dynamic, directionality, normal (99: untouched)
    };
    const Case cases[] = {
        {"static", 0, 65535, 1, 1, kKeywordDirLightmapCombined, kKeywordLightmapOn, kKeywordDynamicLightmapOff,
         {11, 12, 99, 99, 99}},
        {"none", 65535, 65535, 2, 1, kKeywordDirLightmapOff, kKeywordLightmapOff, kKeywordDynamicLightmapOff,
         {99, 99, 99, 99, 99}},
        // 65534 is no static lightmap, but the realtime one still chooses a directional keyword.
        {"realtime only", 65534, 0, 2, 1, kKeywordDirLightmapSeparate, kKeywordLightmapOff, kKeywordDynamicLightmapOn,
         {99, 99, 21, 22, 23}},
        {"realtime mode 0", 65535, 0, 0, 1, kKeywordDirLightmapOff, kKeywordLightmapOff, kKeywordDynamicLightmapOn,
         {99, 99, 21, 99, 99}},
        // Past the tables: the zero textures.
        {"past the tables", 7, 3, 1, 1, kKeywordDirLightmapCombined, kKeywordLightmapOn, kKeywordDynamicLightmapOn,
         {0, 0, 0, 0, 99}},
        // Realtime GI off for the frame: the keyword of mode 0.
        {"GI mode 2", 1, 65535, 2, 2, kKeywordDirLightmapOff, kKeywordLightmapOn, kKeywordDynamicLightmapOff,
         {13, 14, 99, 99, 99}},
    };
    for (const Case& c : cases)
    {
        TableLightmapSettings settings;
        settings.mode = c.mode;
        settings.giMode = c.giMode;
        Unbind();
        ShaderKeywordSet keywords;
        // Two leftover keywords stand in for a previous object. The cases that expect them off
        // fail if a group is not cleared before its choice is switched on.
        keywords.Enable(kKeywordDirLightmapSeparate);
        keywords.Enable(kKeywordLightmapOn);
        SetupObjectLightmaps(&settings, Indices(c.staticIndex, c.realtimeIndex), keywords);
        // All seven keywords are compared, so a second one left on within a group fails as surely
        // as a missing one.
        for (int k : {kKeywordDirLightmapOff, kKeywordDirLightmapCombined, kKeywordDirLightmapSeparate,
                      kKeywordLightmapOff, kKeywordLightmapOn, kKeywordDynamicLightmapOff, kKeywordDynamicLightmapOn})
        {
            const bool expected = k == c.directional || k == c.lightmap || k == c.dynamic;
            EXPECT_EQ(keywords.IsEnabled(k), expected) << c.name << " keyword " << k;
        }
        // The order here has to match the bound column of the table: lightmap, indirect, dynamic,
        // directionality, normal.
        const std::vector<TextureID> bound = {Bound("ludra_Lightmap"), Bound("ludra_LightmapInd"),
                                              Bound("ludra_DynamicLightmap"), Bound("ludra_DynamicDirectionality"),
                                              Bound("ludra_DynamicNormal")};
        EXPECT_EQ(bound, c.bound) << c.name;
    }

    // Without settings nothing is lightmapped: the zero textures.
    Unbind();
    // The index still names static lightmap 0, so the keyword comes on even without settings. The
    // slot must change from the marker 99 to 0, which shows that the empty texture was really
    // bound.
    ShaderKeywordSet keywords;
    SetupObjectLightmaps(nullptr, Indices(0, 65535), keywords);
    EXPECT_TRUE(keywords.IsEnabled(kKeywordLightmapOn));
    EXPECT_EQ(Bound("ludra_Lightmap"), 0u);
}

TEST(ObjectLightmapsTest, VertexLitObjectsAreLightmappedOnlyByAnEntryWithATexture)
{
    TableLightmapSettings settings;
    EXPECT_TRUE(IsLightmappedForVertexLit(&settings, 0));
    EXPECT_FALSE(IsLightmappedForVertexLit(&settings, 1));
    // Index 2 equals the table's count and is the first one outside it; 65534 is far past the end,
    // and null settings refuse even the valid index 0.
    EXPECT_FALSE(IsLightmappedForVertexLit(&settings, 2));
    EXPECT_FALSE(IsLightmappedForVertexLit(&settings, 65534));
    EXPECT_FALSE(IsLightmappedForVertexLit(nullptr, 0));
}

TEST(ObjectLightmapsTest, TheDecodeValuesGoIntoTheBuiltins)
{
    // SetupLightmaps writes into the device it is given, so a recording device is installed to
    // read the values back from, and it is destroyed at the end.
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    TableLightmapSettings settings;
    SetupLightmaps(&settings, *device);
    int baked = -1, realtime = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("ludra_Lightmap_HDR", &baked));
    ASSERT_TRUE(IsVectorBuiltinParam("ludra_DynamicLightmap_HDR", &realtime));
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(baked), Vector4f(5.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(realtime), Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f));
    // The second call without settings must overwrite the values of the first, which proves that
    // the defaults are written and not just skipped.
    SetupLightmaps(nullptr, *device);
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(baked), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));
    DestroyRealGfxDevice();
}
}  // namespace
