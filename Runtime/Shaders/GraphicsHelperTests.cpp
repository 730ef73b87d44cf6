#include "Runtime/Shaders/GraphicsHelper.h"

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderValues.h"

using namespace Vendra;

namespace
{
// Last pass index the clear function was given, -1 when it has not run. It is a global because the
// installed function is a plain pointer, so its lambda can capture nothing.
int gClearPass = -1;

class HelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copied before anything is changed, so that TearDown can undo what a test does to the
        // global capabilities.
        m_Caps = gGraphicsCaps;
        device = InstallRecordingGfxDevice();
        device->SetCurrentTargetSize(64, 32);
        gClearPass = -1;
        GraphicsHelper::SetScreenClearPassFunction([](int pass, ShaderPassContext&) {
            gClearPass = pass;
            return true;
        });
    }
    void TearDown() override
    {
        // The function pointer is global too and would otherwise stay installed for later tests.
        GraphicsHelper::SetScreenClearPassFunction(nullptr);
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
    }
    RecordingGfxDevice* device = nullptr;
    GraphicsCaps m_Caps;
};
}  // namespace

TEST_F(HelperTest, AFullViewportUsesTheDeviceClearEvenWithoutPartialClears)
{
    gGraphicsCaps.hasNativePartialClear = false;
    device->SetViewport(RectT<int>(0, 0, 64, 32));
    device->ClearLog();
    GraphicsHelper::Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, GetSharedPassContext());
    EXPECT_EQ(device->CountCalls("Clear"), 1u);
    EXPECT_EQ(gClearPass, -1);

    // Half the width is a partial viewport, so the device clear must not be called; colour and
    // depth together give pass 3.
    device->SetViewport(RectT<int>(0, 0, 32, 32));
    device->ClearLog();
    GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, GetSharedPassContext());
    EXPECT_EQ(device->CountCalls("Clear"), 0u);
    EXPECT_EQ(gClearPass, 3);
    // Bit 8 lies outside the three bits that select a pass, so the index drops from 3 to 0.
    GraphicsHelper::Clear(8, ColorRGBAf(0, 0, 0, 1), 1.0f, 0, GetSharedPassContext());
    EXPECT_EQ(gClearPass, 0);
}

TEST(GraphicsHelper, QuadCornersWithAndWithoutInversion)
{
    GraphicsHelper::QuadCorner c[4];
    GraphicsHelper::GetQuadCorners(true, 1.0f, 1.0f, c);
    EXPECT_EQ(c[0].u, 0.0f);
    EXPECT_EQ(c[0].v, 1.0f);
    EXPECT_EQ(c[0].x, 0.0f);
    EXPECT_EQ(c[0].y, 0.0f);
    EXPECT_EQ(c[0].z, 0.1f);
    GraphicsHelper::GetQuadCorners(false, 0.5f, 0.25f, c);
    EXPECT_EQ(c[0].v, 0.0f);
    EXPECT_EQ(c[1].v, 0.25f);
    EXPECT_EQ(c[2].u, 0.5f);
    EXPECT_EQ(c[2].x, 1.0f);
    EXPECT_EQ(c[2].y, 1.0f);
    EXPECT_EQ(c[3].v, 0.0f);
}

TEST(GraphicsHelper, AVectorValueTakesNamedComponentsOnly)
{
    PropertySheet* sheet = new PropertySheet();
    sheet->SetFloat(FastPropertyName("_GreenOnly"), 0.75f);
    VectorVal v(1, 2, 3, 4);
    // Only the y component gets a name, so it reads 0.75 from the sheet while x, z and w keep
    // their constants.
    v.components[1].name.Init("_GreenOnly");
    EXPECT_EQ(v.Get(*sheet, GetSharedPassContext()), Vector4f(1, 0.75f, 3, 4));
    sheet->Release();
}
