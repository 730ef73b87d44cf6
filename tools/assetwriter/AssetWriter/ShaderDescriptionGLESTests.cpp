// The built-in clear shader on the OpenGL ES device over Mesa.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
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
    ASSERT_MESA_CONTEXT(mesa);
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

// The sprite shader on both levels: the texture's texel times the vertex
// colour. A 2x2 texture over a 4x4 target, one texel per quarter, drawn with
// a magenta vertex colour: red stays red, green goes black, blue stays blue,
// white turns magenta.
namespace
{
void DrawsTheTextureTimesTheVertexColour(int version)
{
    {
        MesaGLES mesa {version};
        ASSERT_MESA_CONTEXT(mesa);
        std::unique_ptr<GfxDevice> device(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
        ASSERT_NE(device, nullptr);
        SetRealGfxDevice(device.get());
        SetGfxDevice(device.get());
        InitVendra();
        const char* text = GetBuiltinShaderText("Sprites-Default.shader");
        ShaderErrors errors;
        ShaderDependencies deps;
        std::unique_ptr<ParserShader> tree;
        std::unique_ptr<IntShader> shader(
            ParseShader(text, std::strlen(text), deps, false, tree, errors, int(device->GetRenderer()), nullptr));
        ASSERT_NE(shader, nullptr);
        shader->PostLoad();
        {
            const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
            const TextureID texture = GfxDevice::CreateTextureID();
            device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
            device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
            device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
            RenderSurfaceHandle surface =
                device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
            GfxRenderTargetSetup setup;
            setup.color[0] = surface;
            setup.colorCount = 1;
            device->SetRenderTargets(setup);
            device->SetViewport(RectT<int>(0, 0, 4, 4));
            device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
            device->SetProjectionMatrix(Matrix4x4f::identity);
            device->SetViewMatrix(Matrix4x4f::identity);
            device->SetWorldMatrix(Matrix4x4f::identity);

            PropertySheet* sheet = shader->MakeProperties();
            sheet->SetRectTextureID(FastPropertyName("_MainTex"), texture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
            const ChannelAssigns* channels =
                shader->GetSubShader(0).GetPass(0)->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
            ASSERT_NE(channels, nullptr);
            EXPECT_TRUE(device->IsShaderActive(kShaderFragment));

            // Position, colour bytes, texture coordinate: 24 bytes a vertex.
            struct Vertex
            {
                float x, y, z;
                uint8_t rgba[4];
                float u, v;
            };
            const Vertex vertices[] = {{-1, -1, 0, {255, 0, 255, 255}, 0, 0},
                                       {1, -1, 0, {255, 0, 255, 255}, 1, 0},
                                       {1, 1, 0, {255, 0, 255, 255}, 1, 1},
                                       {-1, 1, 0, {255, 0, 255, 255}, 0, 1}};
            const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
            VertexBuffer* vb = device->CreateVertexBuffer();
            IndexBuffer* ib = device->CreateIndexBuffer();
            device->UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices),
                                       vertices, 0);
            device->UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(indices), indices,
                                      0);
            VertexChannelsInfo layout;
            layout.channels[kShaderChannelVertex].dimension = 3;
            layout.channels[kShaderChannelColor].offset = 12;
            layout.channels[kShaderChannelColor].format = kChannelFormatColor;
            layout.channels[kShaderChannelColor].dimension = 4;
            layout.channels[kShaderChannelTexCoord0].offset = 16;
            layout.channels[kShaderChannelTexCoord0].dimension = 2;
            VertexStreamSource stream;
            stream.buffer = vb;
            stream.stride = sizeof(Vertex);
            DrawBuffersRange range;
            range.indexCount = 6;
            range.vertexCount = 4;
            device->DrawBuffers(ib, &stream, 1, &range, 1, device->GetVertexDeclaration(layout), *channels);
            const std::vector<int> expected[4] = {
                {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}};
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(Pixel(*device, x, y), expected[(y / 2) * 2 + x / 2]) << version << ": " << x << "," << y;
            device->DeleteVertexBuffer(vb);
            device->DeleteIndexBuffer(ib);
            device->DestroyRenderSurface(surface);
            device->DeleteTexture(texture);
            sheet->Release();
        }
        shader.reset();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
    }
}
}  // namespace

TEST(BuiltinSpriteShaderGLES3, DrawsTheTextureTimesTheVertexColour)
{
    DrawsTheTextureTimesTheVertexColour(3);
}

TEST(BuiltinSpriteShaderGLES2, DrawsTheTextureTimesTheVertexColour)
{
    DrawsTheTextureTimesTheVertexColour(2);
}
