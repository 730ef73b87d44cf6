/*
 * Runs the global shader value update against a recording device and checks what arrives in the
 * device's built-in vectors. The clocks and the project's colour space come from two file-level
 * variables handed out by captureless lambdas, so a test sets them, calls the update and then
 * reads the vectors back by name. Both sources are cleared again after each test.
 */
#include "Runtime/Shaders/ShaderImpl/GlobalShaderProperties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture.h"

using namespace Vendra;

namespace
{
ShaderTimeValues gClocks;
int gSheetColorSpace = 0;

class GlobalValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = InstallRecordingGfxDevice();
        SetShaderTimeSource([] { return gClocks; });
        Texture::SetActiveColorSpaceSource([] { return gSheetColorSpace; });
    }
    void TearDown() override
    {
        SetShaderTimeSource(nullptr);
        Texture::SetActiveColorSpaceSource(nullptr);
        DestroyRealGfxDevice();
    }
    Vector4f Read(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(IsVectorBuiltinParam(name, &index)) << name;
        return device->GetBuiltinParamValues().GetVectorParam(index);
    }
    RecordingGfxDevice* device = nullptr;
};
}  // namespace

TEST_F(GlobalValuesTest, TimeAndClampedDeltas)
{
    // The raw delta of 0.001 is raised to 0.005 and the smoothed 0.5 is lowered to 0.2; each is
    // followed by its reciprocal, 200 and 5. The time of 10 appears as a twentieth, once, twice
    // and three times.
    gClocks = {10.0, 0.001f, 0.5f};
    UpdateGlobalShaderProperties(-1.0f);
    EXPECT_EQ(Read("_Time"), Vector4f(0.5f, 10.0f, 20.0f, 30.0f));
    const Vector4f dt = Read("ludra_DeltaTime");
    EXPECT_EQ(dt.x, 0.005f);
    EXPECT_FLOAT_EQ(dt.y, 200.0f);
    EXPECT_EQ(dt.z, 0.2f);
    EXPECT_FLOAT_EQ(dt.w, 5.0f);

    UpdateGlobalShaderProperties(3.14159265f);
    EXPECT_NEAR(Read("_PiTime").x, 0.0f, 1e-5f);
    EXPECT_NEAR(Read("_SinTime").w, 0.0f, 1e-6f);
    EXPECT_NEAR(Read("_CosTime").w, -1.0f, 1e-6f);
}

TEST_F(GlobalValuesTest, ColorSpaceConstantsFollowTheProject)
{
    gSheetColorSpace = 0;
    UpdateGlobalShaderProperties(0.0f);
    EXPECT_EQ(Read("ludra_ColorSpaceGrey"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    gSheetColorSpace = 1;
    UpdateGlobalShaderProperties(0.0f);
    EXPECT_EQ(Read("ludra_ColorSpaceGrey"), Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f));
    EXPECT_EQ(Read("ludra_ColorSpaceDouble"), Vector4f(4.5947938f, 4.5947938f, 4.5947938f, 2.0f));
    const Vector4f dielectric = Read("ludra_ColorSpaceDielectricSpec");
    EXPECT_EQ(dielectric.x, 0.04000205f);
    EXPECT_EQ(dielectric.w, 1.0f - 0.04000205f);
    // The variable outlives the test, so gamma is put back for whichever test runs next.
    gSheetColorSpace = 0;
}
