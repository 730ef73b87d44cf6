// The built-in clear shader on the OpenGL ES device over Mesa.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/Parser/ShaderConversion.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/GLESTestSupport.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

using namespace Vendra;

namespace
{
IntShader* gClear = nullptr;
std::vector<int> gPassesApplied;

bool ApplyClearPass(int pass, ShaderPassContext& context)
{
    gPassesApplied.push_back(pass);
    gClear->GetSubShader(0).GetPass(pass)->ApplyPass(0, *gClear->GetDefaultProperties(), context, nullptr, pass);
    return true;
}

std::vector<int> Pixel(GfxDevice& device, int x, int y)
{
    uint8_t p[4] = {};
    device.CaptureScreenshot(x, y, 1, 1, p);
    return {p[0], p[1], p[2], p[3]};
}
}  // namespace

// Without partial clears a clear of the left half draws the clear shader's
// pass of its flags over that half only.
TEST(BuiltinClearShaderGLES3, AHalfViewportClearDrawsThePassOfItsFlags)
{
    MesaGLES mesa {3};
    ASSERT_TRUE(mesa.ok);
    std::unique_ptr<GfxDevice> device(CreateGLES30GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    gGraphicsCaps.hasNativePartialClear = false;
    const char* text = GetBuiltinShaderText("Internal-Clear.shader");
    ShaderErrors errors;
    ShaderDependencies deps;
    std::unique_ptr<ParserShader> tree;
    std::unique_ptr<IntShader> clear(
        ParseShader(text, std::strlen(text), deps, false, tree, errors, kGfxRendererOpenGLES3x, nullptr));
    ASSERT_NE(clear, nullptr);
    clear->PostLoad();
    gClear = clear.get();
    GraphicsHelper::SetScreenClearPassFunction(&ApplyClearPass);
    {
        RenderSurfaceHandle surface =
            device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
        GfxRenderTargetSetup setup;
        setup.color[0] = surface;
        setup.colorCount = 1;
        device->SetRenderTargets(setup);
        device->SetViewport(RectT<int>(0, 0, 4, 4));
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        device->SetViewport(RectT<int>(0, 0, 2, 4));
        GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth | 8, ColorRGBAf(1, 0, 0, 1), 1.0f, 0,
                              GetSharedPassContext());
        EXPECT_EQ(gPassesApplied, (std::vector<int> {3}));
        EXPECT_EQ(Pixel(*device, 0, 0), (std::vector<int> {255, 0, 0, 255}));
        EXPECT_EQ(Pixel(*device, 1, 3), (std::vector<int> {255, 0, 0, 255}));
        EXPECT_EQ(Pixel(*device, 2, 0), (std::vector<int> {0, 0, 0, 255}));
        EXPECT_EQ(Pixel(*device, 3, 3), (std::vector<int> {0, 0, 0, 255}));
        device->DestroyRenderSurface(surface);
    }
    GraphicsHelper::SetScreenClearPassFunction(nullptr);
    clear.reset();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
