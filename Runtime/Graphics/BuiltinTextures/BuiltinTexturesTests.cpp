/*
 * Generates the built-in textures on a recording device and compares the bytes it was given with
 * values worked out by hand. The fixture sets the device capabilities first and generates second,
 * since which textures exist depends on them. Its teardown destroys the textures, so the next test
 * starts with none. The tests then look textures up by name, through the accessors and through the
 * shader slots.
 */
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// A curve unlike the lights' own, so that the texture shows it follows the one given.
float FallingLine(float d)
{
    // Easy to follow by hand: 0.25 gives 0.75, and 1 or more gives 0.
    return d < 1.0f ? 1.0f - d : 0.0f;
}

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new graphicstest::Environment);

class BuiltinTest : public graphicstest::DeviceTest
{
protected:
    void Generate(bool volumes)
    {
        gGraphicsCaps.has3DTexture = volumes;
        // With R16 unsupported the tests can count one byte per attenuation texel, 1024 in total.
        gGraphicsCaps.supportsTextureFormat[kTexFormatR16] = false;
        builtintex::GenerateBuiltinTextures(&FallingLine);
    }
    void TearDown() override
    {
        // The textures go before the base fixture takes its own set-up down.
        builtintex::CleanupBuiltinTextures();
        DeviceTest::TearDown();
    }
    // The bytes the device received for a built-in texture.
    const std::vector<uint8_t>& Uploaded(const char* name)
    {
        Texture* t = builtintex::FindBuiltin2D(name);
        if (t == nullptr)
            t = builtintex::FindBuiltinCube(name);
        if (t == nullptr)
            t = builtintex::FindBuiltin3D(name);
        // The function returns a reference, so the empty result has to outlive the call. A missing
        // texture then shows up as a failed size check instead of a null access.
        static const std::vector<uint8_t> none;
        if (t == nullptr)
            return none;
        const RecordedTexture* recorded = device->FindTexture(t->GetTextureID());
        return recorded != nullptr ? recorded->bytes : none;
    }
    static size_t CountTextures()
    {
        std::vector<int32_t> ids;
        Object::FindAllDerivedObjects(ClassID_Texture, &ids, true);
        return ids.size();
    }
};
}  // namespace

TEST_F(BuiltinTest, ASecondGenerationCreatesNothing)
{
    Generate(true);
    // Counted after the first generation, so that texture objects from elsewhere do not matter:
    // the second generation must leave the number as it is.
    const size_t made = CountTextures();
    builtintex::GenerateBuiltinTextures(&FallingLine);
    EXPECT_EQ(CountTextures(), made);
    EXPECT_NE(builtintex::GetWhiteTexture(), nullptr);
    EXPECT_EQ(builtintex::GetWhiteTexture()->GetHideFlags(), 61);
    EXPECT_EQ(builtintex::GetBlackCubeTextureID(), builtintex::GetBlackCube()->GetTextureID());
}

TEST_F(BuiltinTest, PlainTexturesReachTheDeviceByteForByte)
{
    Generate(false);
    const std::vector<uint8_t>& normal = Uploaded("LudraNormalMap");
    ASSERT_EQ(normal.size(), 4u * 4u * 4u);
    for (size_t i = 0; i < normal.size(); i += 4)
    {
        EXPECT_EQ(normal[i], 127);
        EXPECT_EQ(normal[i + 1], 127);
        EXPECT_EQ(normal[i + 2], 255);
        EXPECT_EQ(normal[i + 3], 127);
    }
    const std::vector<uint8_t>& ramp = Uploaded("LudraGrayscaleRamp");
    ASSERT_EQ(ramp.size(), 256u * 2u * 4u);
    // Texel 200 of both rows holds 200 in its four channels; the bytes start at 800 in the first
    // row and at 1824 in the second.
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(ramp[size_t((row * 256 + 200) * 4 + c)], 200);
    EXPECT_EQ(builtintex::FindBuiltin2D("LudraGrayscaleRamp")->GetSettings().m_WrapMode, kTexWrapClamp);
    // Six faces of one four-byte texel make 24 bytes.
    EXPECT_EQ(Uploaded("LudraDefaultCube").size(), 6u * 4u);
    EXPECT_EQ(Uploaded("LudraDefaultCube")[0], 128);
}

TEST_F(BuiltinTest, CurvesAndPatterns)
{
    Generate(false);
    const std::vector<uint8_t>& halo = Uploaded("LudraHalo");
    ASSERT_EQ(halo.size(), 64u * 64u);
    // The middle texel, at offset 32 * 64 + 32 = 2080, is the brightest and the corner is dark.
    EXPECT_EQ(halo[32 * 64 + 32], 255);
    EXPECT_EQ(halo[0], 0);

    const std::vector<uint8_t>& nh = Uploaded("LudraNHxRoughness");
    ASSERT_EQ(nh.size(), 256u * 64u);
    // The first column must be black whatever the row.
    for (int row = 0; row < 64; ++row)
        EXPECT_EQ(nh[size_t(row * 256)], 0) << row;

    const std::vector<uint8_t>& attenuation = Uploaded("LudraAttenuation");
    ASSERT_EQ(attenuation.size(), 1024u);
    // Texel 256 of 1024 lies about a quarter of the way along, where FallingLine gives 0.75; 0.75
    // * 255 = 191.25 is stored as 191.
    EXPECT_EQ(attenuation[0], 255);
    EXPECT_EQ(attenuation[256], 191);  // 0.75 of full
    EXPECT_EQ(attenuation[1023], 0);

    const std::vector<uint8_t>& dither = Uploaded("LudraDitherMask2D");
    ASSERT_EQ(dither.size(), 256u);
    // The 16 by 16 mask has one layer in each row: the first row is dark throughout and the last,
    // from byte 240 on, fully lit.
    for (int j = 0; j < 16; ++j)
    {
        EXPECT_EQ(dither[size_t(j)], 0);
        EXPECT_EQ(dither[size_t(15 * 16 + j)], 255);
    }
    // Layer 1 lights the texels whose pattern entry is 0: only texel 0.
    EXPECT_EQ(dither[16], 255);
    EXPECT_EQ(dither[17], 0);

    // The first rotation texel comes from the generator's first output.
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    // One xorshift step. With x at 0, t is 0 too, so the output is w ^ (w >> 19) = 0x714AC516.
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    // The low 23 bits become a fraction of a full turn: 0x4AC516 is about 0.584, an angle of about
    // 3.67 radians.
    const float angle = float(w & 0x7FFFFFu) * 1.1920930e-7f * 6.2831855f;
    const std::vector<uint8_t>& rotation = Uploaded("LudraRandomRotation");
    ASSERT_EQ(rotation.size(), 16u * 16u * 4u);
    // Maps a cosine of -1 to 1 onto 0 to 255 with rounding; here the cosine is about -0.863, which
    // gives 17.
    EXPECT_EQ(rotation[0], int(std::cos(angle) * 0.5f * 255.0f + 0.5f * 255.0f + 0.5f));
    EXPECT_EQ(rotation[3], rotation[0]);
}

TEST_F(BuiltinTest, WithoutVolumeTexturesThereIsNoDefault3D)
{
    Generate(false);
    EXPECT_EQ(builtintex::GetDefaultTexture(kTexDim3D), 0u);
    EXPECT_EQ(builtintex::FindBuiltin3D("LudraDitherMask3D"), nullptr);
    const Vendra::TexEnv* dither = Vendra::GetBuiltinTexEnv(Vendra::FastPropertyName("_DitherMaskLOD").BuiltinIndex());
    // The slot itself still exists, but its texture ID is 0.
    EXPECT_EQ(dither->GetTextureID(), 0u);
    EXPECT_EQ(builtintex::GetDefaultTexture(kTexDimAny), builtintex::GetDefaultTexture(kTexDim2D));
    EXPECT_EQ(Vendra::GetDefaultTextureID(kTexDim2D), builtintex::GetDefaultTexture(kTexDim2D));
}

TEST_F(BuiltinTest, TheDeviceSlotsShowTheTexturesWithTheirVectors)
{
    Generate(true);
    EXPECT_NE(builtintex::GetDefaultTexture(kTexDim3D), 0u);
    const Vendra::TexEnv* white = Vendra::GetBuiltinTexEnv(Vendra::FastPropertyName("white").BuiltinIndex());
    EXPECT_EQ(white->GetTextureID(), builtintex::GetWhiteTexture()->GetUnscaledTextureID());
    const Vendra::TexEnv* dither = Vendra::GetBuiltinTexEnv(Vendra::FastPropertyName("_DitherMaskLOD").BuiltinIndex());
    EXPECT_EQ(dither->GetDimension(), kTexDim3D);
    int index = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("grayscaleRamp_TexelSize", &index));
    // The vector holds 1/width, 1/height, width and height of the 256 by 2 ramp.
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(index), Vector4f(1.0f / 256, 0.5f, 256, 2));
}
