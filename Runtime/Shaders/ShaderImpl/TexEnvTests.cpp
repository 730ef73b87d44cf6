/*
 * Checks texture slots from placement and combiner decoding up to registration with real textures.
 * The plain tests need no textures; the fixture tests create them and follow bound ids, default
 * lookups and user counts. Built-in slots, default ids and capabilities are process-wide, so tests
 * that change them put them back at the end.
 */
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

using namespace Vendra;

namespace
{
class TexEnvTest : public graphicstest::DeviceTest
{
};
}  // namespace

TEST(TexEnv, PlacementSnapsToExactValuesWithinTheTolerance)
{
    TexEnv env;
    env.SetTextureScale(1.0000005f, 1.0f);
    EXPECT_EQ(env.GetScale()[0], 1.0f);
    EXPECT_EQ(env.GetScale()[1], 1.0f);
    // Only x is near 0, so neither component snaps; the next call has both near 0 and does.
    env.SetTextureOffset(0.0000005f, 0.5f);
    EXPECT_EQ(env.GetOffset()[0], 0.0000005f);
    EXPECT_EQ(env.GetOffset()[1], 0.5f);
    env.SetTextureOffset(0.0000005f, -0.0000002f);
    EXPECT_EQ(env.GetOffset()[0], 0.0f);
    env.SetTextureScaleAndOffsetIndexed(3, 2.5f);
    EXPECT_EQ(env.GetOffset()[1], 2.5f);
}

TEST(TexEnv, CombinerWordsDecode)
{
    struct Case
    {
        unsigned word;
        combiner::Operation op;
        combiner::Source sources[3];
        combiner::Operand operands[3];
        int scale;
    } cases[] = {
        {0x02010102u, combiner::kOpMultiply, {combiner::kSrcTexture, combiner::kSrcConstant, combiner::kSrcPrevious},
         {0, 0, 0}, 2},
        {0x01018100u, combiner::kOpLerp, {combiner::kSrcTexture, combiner::kSrcPrevious, combiner::kSrcTexture},
         {0, 0, 1}, 1},
        // Multiply-add, the blend factor's complement (bits 11-12 moved to 1-2, alpha bit set).
        {0x0101A900u | 0x0800u, combiner::kOpMultiplyAdd,
         {combiner::kSrcTexture, combiner::kSrcPrevious, combiner::kSrcTexture}, {0, 0, 3}, 1},
    };
    // Tracing 0x01018100: bit 15 is set and bits 13 and 14 are clear, giving lerp; the first
    // source is 1 for texture, the second 0 for previous, the third 1 for texture with operand 1,
    // and the scale is 1.
    for (const Case& c : cases)
    {
        combiner::Operation op;
        combiner::Source sources[3];
        combiner::Operand operands[3];
        int scale = 0;
        combiner::DecodeTextureCombinerDescriptor(c.word, op, sources, operands, scale);
        EXPECT_EQ(op, c.op) << std::hex << c.word;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(sources[i], c.sources[i]) << std::hex << c.word << " source " << i;
            EXPECT_EQ(operands[i], c.operands[i]) << std::hex << c.word << " operand " << i;
        }
        EXPECT_EQ(scale, c.scale);
    }
}

TEST_F(TexEnvTest, DefaultNamesBindTheirSlotsAndTheDeviceDefaultLast)
{
    Texture2D* bump = Make<Texture2D>();
    ASSERT_TRUE(bump->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    TexEnv* builtin = GetBuiltinTexEnv(FastPropertyName("bump").BuiltinIndex());
    builtin->InitFromTexture(bump, nullptr, -1, nullptr, -1);
    TexEnv slot(kTexDim2D, "bump");
    // An id of 0 with no texture makes the slot look up "bump", whose built-in slot now shows the
    // texture.
    slot.SetTextureInfo(0, kTexDim2D, nullptr, nullptr);
    EXPECT_EQ(slot.GetBindTextureID(), bump->GetUnscaledTextureID());

    SetDefaultTextureID(kTexDimAny, 55);
    // SetTextureInfo is never called on this slot, so its bound id is still 0 and PrepareData must
    // fall back to the default for its declared dimension, 55.
    TexEnv lonely(kTexDimAny, "_NoSlotHasThisName");
    lonely.SetDimension(kTexDimNone);
    TexEnvData data;
    // The upper four bits are set beforehand to show that PrepareData preserves them while writing
    // the dimension below.
    data.dimension = 0xA0;
    lonely.PrepareData(&data);
    EXPECT_EQ(data.textureID, 55u);
    EXPECT_EQ(data.dimension, 0xA0u | uint32_t(kTexDim2D));
    EXPECT_EQ(lonely.GetDimension(), kTexDim2D);
    SetDefaultTextureID(kTexDimAny, 0);
    // The built-in slot outlives this test, so its ids are cleared rather than left naming this
    // texture.
    builtin->InitFromTexture(nullptr, nullptr, -1, nullptr, -1);
}

TEST_F(TexEnvTest, SlotsLeaveTheirTexturesUserList)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    {
        TexEnv a(kTexDim2D, nullptr);
        a.SetTextureInfo(texture->GetTextureID(), kTexDim2D, texture, nullptr);
        // The copy registers itself, which makes two users. Overriding the first slot then removes
        // only that slot's entry, so the copy still receives the bias change.
        TexEnv b(a);
        EXPECT_EQ(texture->GetTexEnvUserCount(), 2u);
        a.OverrideTextureInfo(9, 0.5f, 0.5f);
        EXPECT_EQ(texture->GetTexEnvUserCount(), 1u);
        EXPECT_EQ(a.GetBindTextureID(), 9u);
        texture->SetMipMapBias(0.25f);
        EXPECT_EQ(b.GetMipBias(), 0.25f);
    }
    // Both slots have been destroyed by now, and the copy's destructor has removed the last entry.
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0u);
}

// With the capability off, only the volume slot is refused; the cube slot still passes. The flag
// is restored by hand because this test has no fixture.
TEST(TexEnv, VolumeSlotsNeedTheCapability)
{
    const bool had = gGraphicsCaps.has3DTexture;
    gGraphicsCaps.has3DTexture = false;
    EXPECT_FALSE(IsTexEnvSupported(FastPropertyName("_Vol"), kTexDim3D));
    EXPECT_TRUE(IsTexEnvSupported(FastPropertyName("_Vol"), kTexDimCUBE));
    gGraphicsCaps.has3DTexture = had;
}
