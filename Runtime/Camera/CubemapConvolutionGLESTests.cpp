// The reflection probes' cube map filters on the OpenGL ES device over Mesa,
// with the built-in filter shaders: a plain-colour map stays that colour
// through the whole chain, a face mask limits what is drawn, and the blend
// clamps its weight.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CubemapConvolution.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

namespace
{
// Fixture whose three shared test bodies take the OpenGL ES version as an argument. Each body
// calls Start first, then makes its cube maps, draws known colours into them, runs the filter and
// reads texels back.
class CubemapConvolutionGLESTest : public cameratest::GLESCameraTest
{
protected:
    void TearDown() override
    {
        // The filter code is cleaned up first, while the device and the shader registry are still
        // in place. The context holds a plain pointer to the mapper, so it is cleared before the
        // base fixture tears down.
        CleanupCubemapConvolution();
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        GLESCameraTest::TearDown();
    }

    // The device with the three filter shaders in a shader registry; false
    // when Mesa gives no device or cannot run them.
    bool Start(int version)
    {
        m_Device = StartDevice(version);
        if (m_Device == nullptr)
            return false;
        auto* mapper = Produce<ScriptMapper>();
        m_Objects.push_back(mapper);
        SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper);
        const std::pair<const char*, const char*> shaders[] = {{"Internal-CubeCopy.shader", "Hidden/CubeCopy"},
                                                               {"Internal-CubeBlur.shader", "Hidden/CubeBlur"},
                                                               {"Internal-CubeBlend.shader", "Hidden/CubeBlend"}};
        for (const auto& [resource, name] : shaders)
        {
            Shader* shader = Produce<Shader>();
            m_Objects.push_back(shader);
            // The shader is already in m_Objects here, so an early return leaves it tracked by the
            // fixture. One shader that fails to parse or is not supported makes the whole start
            // fail.
            if (!shader->SetScript(GetBuiltinShaderText(resource)) || !shader->IsSupported())
                return false;
            mapper->AddShader(shader, name);
        }
        return true;
    }

    // Makes a colour-only cube map. Automatic mip generation is off, so a level holds just what a
    // test or the filter drew into it. The caller releases the map.
    RenderTexture* MakeCube(int size, bool mipMaps)
    {
        RenderTexture* cube = MakeRenderTexture();
        cube->SetDimension(kTexDimCUBE);
        cube->SetWidth(size);
        cube->SetHeight(size);
        cube->SetDepthFormat(0);
        cube->SetMipMap(mipMaps);
        cube->SetGenerateMips(false);
        EXPECT_TRUE(cube->Create());
        return cube;
    }

    // Clears the six faces of one level by making each the active target in turn; the last face
    // stays active afterwards.
    void Fill(RenderTexture* cube, int level, const ColorRGBAf& color)
    {
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(cube, level, face);
            m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
        }
    }

    void FillAllLevels(RenderTexture* cube, const ColorRGBAf& color)
    {
        // Halves the width until it reaches zero: a width of 16 gives 16, 8, 4, 2 and 1, so levels
        // 0 to 4 are filled.
        for (int level = 0; (cube->GetDataWidth() >> level) >= 1; ++level)
            Fill(cube, level, color);
    }

    // The texel in the middle of a face of a level.
    std::vector<int> Read(RenderTexture* cube, int level, int face)
    {
        RenderTexture::SetActive(cube, level, face);
        // Level 1 of a 16-wide map is 8 wide, so texel 4 is read; a 1-wide level gives 0, its
        // single texel.
        const int middle = (cube->GetDataWidth() >> level) / 2;
        uint8_t rgba[4] = {};
        m_Device->CaptureScreenshot(middle, middle, 1, 1, rgba);
        RenderTexture::SetActive(nullptr);
        // Alpha is read but left out, so the tests compare colour only.
        return {rgba[0], rgba[1], rgba[2]};
    }

    // Allows a difference of 2 out of 255 per channel, which absorbs rounding: a half-and-half
    // blend is 127.5 and may be stored as 127 or 128.
    static void ExpectNear(const std::vector<int>& got, const std::vector<int>& expected, const char* what, int level,
                           int face)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[size_t(c)], expected[size_t(c)], 2) << what << " level " << level << " face " << face;
    }

    void AColourStaysThatColourOnEveryFaceAndLevel(int version)
    {
        // The result is kept until the Mesa context has been checked, because Start also returns
        // false when there is no device at all.
        const bool started = Start(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_TRUE(started);
        RenderTexture* result = MakeCube(16, true);
        RenderTexture* scratch = MakeCube(16, true);
        // Black marks what has not been drawn: a face or level the filter skips reads as black and
        // fails the comparison below.
        FillAllLevels(result, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        FillAllLevels(scratch, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
        // Only level 0 gets the colour, so the other levels can take it from the filter alone. As
        // bytes it is 0.8 × 255 = 204, 0.4 × 255 = 102 and 0.2 × 255 = 51.
        Fill(result, 0, ColorRGBAf(0.8f, 0.4f, 0.2f, 1.0f));
        // As the probes call it: level 1, then the rest and the final chain.
        EXPECT_FALSE(CubemapGPUConvolution(result, scratch, 63, 1, 1, false));
        // 63 has the six lowest bits set, one per face. The finishing call returns true, while the
        // partial one before it returns false.
        EXPECT_TRUE(CubemapGPUConvolution(result, scratch, 63, 2, 0xFFFFFFFFu, true));
        // The finished map is left trilinear; after a partial call it is nearest, as
        // AMaskDrawsItsFacesOnly checks.
        EXPECT_EQ(result->GetSettings().m_FilterMode, kTexFilterTrilinear);
        for (int level = 0; level <= 4; ++level)
            for (int face = 0; face < 6; ++face)
                ExpectNear(Read(result, level, face), {204, 102, 51}, "result", level, face);
        result->Release();
        scratch->Release();
    }

    void AMaskDrawsItsFacesOnly(int version)
    {
        const bool started = Start(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_TRUE(started);
        RenderTexture* result = MakeCube(16, true);
        RenderTexture* scratch = MakeCube(16, true);
        // Blue stands for "not drawn" and red, on level 0 only, for the source, so each face of
        // level 1 shows whether the filter reached it.
        FillAllLevels(result, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        FillAllLevels(scratch, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        Fill(result, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        // Mask 1 has only bit 0 set, so face 0 is drawn and faces 1 to 5 must keep their blue.
        EXPECT_FALSE(CubemapGPUConvolution(result, scratch, 1, 1, 1, false));
        EXPECT_EQ(result->GetSettings().m_FilterMode, kTexFilterNearest);
        ExpectNear(Read(result, 1, 0), {255, 0, 0}, "masked", 1, 0);
        for (int face = 1; face < 6; ++face)
            ExpectNear(Read(result, 1, face), {0, 0, 255}, "unmasked", 1, face);

        // A 1 × 1 map has no level to filter: nothing changes.
        RenderTexture* tiny = MakeCube(1, true);
        RenderTexture* tinyScratch = MakeCube(1, true);
        // Level 0 is the only level here, since 1 >> 1 is 0. Both calls must return false, even
        // the finishing one, and leave the green alone.
        Fill(tiny, 0, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        EXPECT_FALSE(CubemapGPUConvolution(tiny, tinyScratch, 63, 1, 1, false));
        EXPECT_FALSE(CubemapGPUConvolution(tiny, tinyScratch, 63, 2, 0xFFFFFFFFu, true));
        ExpectNear(Read(tiny, 0, 3), {0, 255, 0}, "tiny", 0, 3);
        for (RenderTexture* t : {result, scratch, tiny, tinyScratch})
            t->Release();
    }

    void TheBlendClampsItsWeight(int version)
    {
        const bool started = Start(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_TRUE(started);
        RenderTexture* red = MakeCube(8, true);
        RenderTexture* blue = MakeCube(8, true);
        RenderTexture* target = MakeCube(8, true);
        FillAllLevels(red, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        FillAllLevels(blue, ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
        red->SetFilterMode(kTexFilterNearest);
        blue->SetFilterMode(kTexFilterNearest);
        struct Case
        {
            float t;
            std::vector<int> expected;
        };
        // The weight is the share of the first map: -1 acts as 0 and gives pure blue, 2 acts as 1
        // and gives pure red, and 0.5 gives half of each.
        for (const Case& c : {Case{-1.0f, {0, 0, 255}}, Case{2.0f, {255, 0, 0}}, Case{0.5f, {128, 0, 128}}})
        {
            // The target is not cleared between cases. Neighbouring cases expect different
            // colours, so a blend that drew nothing would leave the previous result and fail.
            ASSERT_TRUE(CubemapGPUBlend(red, blue, c.t, target));
            for (int level = 0; level <= 3; ++level)
                for (int face = 0; face < 6; ++face)
                    ExpectNear(Read(target, level, face), c.expected, "blend", level, face);
        }
        for (RenderTexture* t : {red, blue, target})
            t->Release();
    }

    // Set by Start. Fill and Read use it without a null check, so they may run only after Start
    // has succeeded.
    GfxDevice* m_Device = nullptr;
};

// Each body is run by two tests, one per OpenGL ES version, so a failure names the version in the
// test name.
TEST_F(CubemapConvolutionGLESTest, ES2AColourStaysThatColourOnEveryFaceAndLevel)
{
    AColourStaysThatColourOnEveryFaceAndLevel(2);
}

TEST_F(CubemapConvolutionGLESTest, ES3AColourStaysThatColourOnEveryFaceAndLevel)
{
    AColourStaysThatColourOnEveryFaceAndLevel(3);
}

TEST_F(CubemapConvolutionGLESTest, ES2AMaskDrawsItsFacesOnly)
{
    AMaskDrawsItsFacesOnly(2);
}

TEST_F(CubemapConvolutionGLESTest, ES3AMaskDrawsItsFacesOnly)
{
    AMaskDrawsItsFacesOnly(3);
}

TEST_F(CubemapConvolutionGLESTest, ES2TheBlendClampsItsWeight)
{
    TheBlendClampsItsWeight(2);
}

TEST_F(CubemapConvolutionGLESTest, ES3TheBlendClampsItsWeight)
{
    TheBlendClampsItsWeight(3);
}
}  // namespace
