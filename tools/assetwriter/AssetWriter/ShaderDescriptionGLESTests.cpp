// The built-in clear, sprite and GUI clip shaders on the OpenGL ES device over Mesa.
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
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/tools/assetwriter/AssetWriter/ShaderQuadTestSupport.h"
#include "tools/assetwriter/AssetWriter/ShaderDescription.h"

using namespace Vendra;

namespace
{
// Points at the shader that the clear test owns. The pass function is a plain function pointer
// that is handed only a pass number and a context, so the shader has to reach it through a global.
IntShader* gClear = nullptr;
// The pass numbers in the order of the calls, so that a repeated or an extra pass shows up as well
// as a wrong one.
std::vector<int> gPassesApplied;

// Stands in as the screen clear's pass function: it applies the asked pass of the first subshader
// with the shader's default properties and notes its number. It uses gClear without a null check,
// so the pointer must be set for as long as this function is installed.
bool ApplyClearPass(int pass, ShaderPassContext& context)
{
    gPassesApplied.push_back(pass);
    gClear->GetSubShader(0).GetPass(pass)->ApplyPass(0, *gClear->GetDefaultProperties(), context, nullptr, pass);
    return true;
}

// Reads one pixel back as four channel values. They are ints so that a failed comparison prints
// numbers. The bytes start at zero, so a capture that wrote nothing gives an alpha of 0, which no
// expected pixel in these tests has.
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
    // Steers a clear that is smaller than the target to the pass function. Without this the test
    // would depend on what the device's caps say.
    gGraphicsCaps.hasNativePartialClear = false;
    const char* text = GetBuiltinShaderText("Internal-Clear.shader");
    ShaderErrors errors;
    ShaderDependencies deps;
    std::unique_ptr<ParserShader> tree;
    std::unique_ptr<IntShader> clear(
        ParseShader(text, std::strlen(text), deps, false, tree, errors, kGfxRendererOpenGLES3x, nullptr));
    ASSERT_NE(clear, nullptr);
    clear->PostLoad();
    // Set before the function is installed on the next line, since ApplyClearPass follows this
    // pointer at once.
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
        // The black ground goes through the device itself while the viewport still spans the whole
        // target. The pass function therefore has only the clear under test to record.
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        // Two of the four columns: x 0 and 1 are to be cleared, x 2 and 3 are to stay black.
        device->SetViewport(RectT<int>(0, 0, 2, 4));
        // The three flags are passed together and have to pick one pass for the whole set, number
        // 3, and not one pass for each flag.
        GraphicsHelper::Clear(kGfxClearColor | kGfxClearDepth | 8, ColorRGBAf(1, 0, 0, 1), 1.0f, 0,
                              GetSharedPassContext());
        EXPECT_EQ(gPassesApplied, (std::vector<int> {3}));
        // Opposite corners of the left half, then of the right half. The samples at x 1 and x 2
        // sit on either side of the viewport's edge, so a clear that is a column too wide or too
        // narrow fails.
        EXPECT_EQ(Pixel(*device, 0, 0), (std::vector<int> {255, 0, 0, 255}));
        EXPECT_EQ(Pixel(*device, 1, 3), (std::vector<int> {255, 0, 0, 255}));
        EXPECT_EQ(Pixel(*device, 2, 0), (std::vector<int> {0, 0, 0, 255}));
        EXPECT_EQ(Pixel(*device, 3, 3), (std::vector<int> {0, 0, 0, 255}));
        device->DestroyRenderSurface(surface);
    }
    // Taken out before the shader goes, because ApplyClearPass would otherwise be left with a
    // pointer to a destroyed shader.
    GraphicsHelper::SetScreenClearPassFunction(nullptr);
    // Destroyed by hand while the device is still the current one. Left to the end of the scope,
    // the shader would go only after the two calls below had unset the device.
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
// Runs the whole check on a context and device of its own. A version of 3 picks the ES 3.0 device
// and any other value the ES 2.0 one. It returns void because the ASSERT macros leave the function
// with a bare return.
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
        // Parsed for the renderer that the device reports, so the same code serves both levels.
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
            // With all three matrices at identity the quad's positions are already clip space,
            // where -1 to 1 spans the target.
            device->SetProjectionMatrix(Matrix4x4f::identity);
            device->SetViewMatrix(Matrix4x4f::identity);
            device->SetWorldMatrix(Matrix4x4f::identity);

            PropertySheet* sheet = shader->MakeProperties();
            // The sheet has to be filled before ApplyPass, which takes the texture from it.
            sheet->SetRectTextureID(FastPropertyName("_MainTex"), texture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
            // The returned channel assignments say which vertex data the pass reads, and the draw
            // below needs them. That is why a null result ends the test here.
            const ChannelAssigns* channels =
                shader->GetSubShader(0).GetPass(0)->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
            ASSERT_NE(channels, nullptr);
            EXPECT_TRUE(device->IsShaderActive(kShaderFragment));

            // Magenta has full red and blue and no green, so each product is exactly 0 or 255 and
            // can be compared without a tolerance. A shader that ignored the vertex colour would
            // leave the green quarter green, and one that ignored the texture would fill the
            // target with magenta.
            const uint8_t magenta[4] = {255, 0, 255, 255};
            DrawFullQuad(*device, *channels, magenta);
            const std::vector<int> expected[4] = {
                {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}};
            // Each texel covers 2x2 pixels, and the halved coordinates index the table. Pixel (3,
            // 1) gives (1 / 2) * 2 + 3 / 2 = 1, the green texel, which comes out black.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(Pixel(*device, x, y), expected[(y / 2) * 2 + x / 2]) << version << ": " << x << "," << y;
            // The surface and the texture are plain handles that no destructor here frees, and the
            // sheet is given back through Release. All three go while the device and the shader
            // still exist.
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

// Each level is a test of its own, so a failure names the level and does not keep the other from
// running.
TEST(BuiltinSpriteShaderGLES3, DrawsTheTextureTimesTheVertexColour)
{
    DrawsTheTextureTimesTheVertexColour(3);
}

TEST(BuiltinSpriteShaderGLES2, DrawsTheTextureTimesTheVertexColour)
{
    DrawsTheTextureTimesTheVertexColour(2);
}

// The immediate-mode GUI's clip shaders on both levels: what they draw
// keeps only where the clip texture matrix maps the point inside the clip
// texture's opaque middle. The matrix takes the target's left half (x from
// -1 to 0) onto 1/16 to 15/16; the right half falls on the transparent
// border, and the black target shows through.
namespace
{
// Draws with both clip shaders in turn on one device. Each round builds its own shader, textures
// and target, so nothing drawn by the first can pass for the second's result.
void GUIClipShadersDrawOnlyInsideTheClip(int version)
{
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    for (const char* name : {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader"})
    {
        const char* text = GetBuiltinShaderText(name);
        ASSERT_NE(text, nullptr) << name;
        ShaderErrors errors;
        ShaderDependencies deps;
        std::unique_ptr<ParserShader> tree;
        std::unique_ptr<IntShader> shader(
            ParseShader(text, std::strlen(text), deps, false, tree, errors, int(device->GetRenderer()), nullptr));
        ASSERT_NE(shader, nullptr) << name;
        shader->PostLoad();
        // One opaque white texel: neither its colour nor its alpha changes the vertex colour, so
        // both shaders share one expected result.
        const uint8_t white[4] = {255, 255, 255, 255};
        const TextureID image = GfxDevice::CreateTextureID();
        device->UploadTexture2D(image, kTexDim2D, white, sizeof(white), 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
        device->SetTextureParams(image, kTexDim2D, 0, 1, 1, false, 0);
        // One byte of alpha per texel: a border one texel wide at 0 around a 14x14 middle at 255.
        uint8_t clipTexels[16 * 16];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                clipTexels[y * 16 + x] = x == 0 || y == 0 || x == 15 || y == 15 ? 0 : 255;
        const TextureID clip = GfxDevice::CreateTextureID();
        device->UploadTexture2D(clip, kTexDim2D, clipTexels, sizeof(clipTexels), 16, 16, kTexFormatAlpha8, 1, 0, 0, 0);
        device->SetTextureParams(clip, kTexDim2D, 0, 1, 1, false, 0);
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
        // Column 3 holds the offsets. In x, -1 gives 0.9375 - 0.875 = 1/16 and 0 gives 15/16. The
        // pixel centres -0.75, -0.25, 0.25 and 0.75 land on about 0.28, 0.72, 1.16 and 1.59. Past
        // 1 the lookup has to hold to the edge texel: if it repeated, 1.16 would read 0.16, inside
        // the opaque middle, and the right half would show.
        Matrix4x4f toClip = Matrix4x4f::identity;
        toClip.Get(0, 0) = 0.875f;
        toClip.Get(0, 3) = 0.9375f;
        // In y the whole target, -1 to 1, maps onto 1/16 to 15/16, so no row is clipped and only x
        // decides.
        toClip.Get(1, 1) = 0.4375f;
        toClip.Get(1, 3) = 0.5f;
        // The third coordinate becomes 1 whatever the point's depth.
        toClip.Get(2, 2) = 0;
        toClip.Get(2, 3) = 1;
        // The matrix is one of the device's built-in values and not a property of the sheet, so it
        // is set on the device, ahead of the pass and the draw.
        device->GetBuiltinParamValues().SetMatrixParam(13, toClip);  // "_GUIClipTextureMatrix"
        PropertySheet* sheet = shader->MakeProperties();
        sheet->SetRectTextureID(FastPropertyName("_MainTex"), image, 1, 1, 1, 1, 1, 1);
        sheet->SetRectTextureID(FastPropertyName("_GUIClipTexture"), clip, 16, 16, 1, 1, 1, 1);
        const ChannelAssigns* channels =
            shader->GetSubShader(0).GetPass(0)->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
        ASSERT_NE(channels, nullptr) << name;
        // Three different channel values reveal swapped channels, and 128 reveals a doubled
        // colour, which 255 would hide by saturating.
        const uint8_t orange[4] = {255, 128, 0, 255};
        DrawFullQuad(*device, *channels, orange);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const std::vector<int> expected = x < 2 ? std::vector<int> {255, 128, 0, 255} : std::vector<int> {0, 0, 0, 255};
                const std::vector<int> seen = Pixel(*device, x, y);
                // A middle value such as 128 may round either way on its trip through floats,
                // hence the tolerance of 1. Alpha is not compared.
                EXPECT_NEAR(seen[0], expected[0], 1) << name << " " << version << ": " << x << "," << y;
                EXPECT_NEAR(seen[1], expected[1], 1) << name << " " << version << ": " << x << "," << y;
                EXPECT_NEAR(seen[2], expected[2], 1) << name << " " << version << ": " << x << "," << y;
            }
        device->DestroyRenderSurface(surface);
        device->DeleteTexture(image);
        device->DeleteTexture(clip);
        sheet->Release();
    }
    // No shader needs a reset by hand here: each one ended with its round of the loop, while the
    // device was still set.
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
}  // namespace

TEST(BuiltinGUIClipShadersGLES3, DrawOnlyInsideTheClip)
{
    GUIClipShadersDrawOnlyInsideTheClip(3);
}

TEST(BuiltinGUIClipShadersGLES2, DrawOnlyInsideTheClip)
{
    GUIClipShadersDrawOnlyInsideTheClip(2);
}

// The canvas's shaders on both levels: a mask's material (stencil operation
// 2, "replace", writing bit 0 and no colour) over the target's left half,
// then an element under it (stencil 1, comparison 3, "equal") over the
// whole: the element shows on the left half only, the texture times the
// tint for "UI/Default", the tint with the texture's alpha for the font's.
// The closing material (operation 1, "zero", no colour) then clears the
// bit, and the element draws nowhere.
namespace
{
// Plays the four materials of a mask's life onto one target with no clear between them, so the
// stencil that one draw leaves is what the next one tests. The pixels are read once, after the
// last draw.
void CanvasShadersClipToTheMasksStencil(int version)
{
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    // Red, green, transparent blue, white.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255};
    // Texel times a yellow tint, over black. The transparent texel lets the target's black
    // through.
    const std::vector<int> kDefault[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}};
    // The font shader takes only alpha from the texture, so the red texel gives yellow here where
    // the other table has red. The texel with alpha 0 still leaves black.
    const std::vector<int> kFont[4] = {{255, 255, 0, 255}, {255, 255, 0, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}};
    for (const char* name : kCanvasShaderResources)
    {
        const char* text = GetBuiltinShaderText(name);
        ASSERT_NE(text, nullptr) << name;
        ShaderErrors errors;
        ShaderDependencies deps;
        std::unique_ptr<ParserShader> tree;
        std::unique_ptr<IntShader> shader(
            ParseShader(text, std::strlen(text), deps, false, tree, errors, int(device->GetRenderer()), nullptr));
        ASSERT_NE(shader, nullptr) << name;
        shader->PostLoad();
        const TextureID texture = GfxDevice::CreateTextureID();
        device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
        device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
        RenderSurfaceHandle colour =
            device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
        // The stencil lives in this surface. Without one attached OpenGL treats the stencil test
        // as passing, and the element would cover the right half too.
        RenderSurfaceHandle depth = device->CreateRenderDepthSurface(GfxDevice::CreateTextureID(), 4, 4, 1,
                                                                     kTexDim2D, 2, 0);
        GfxRenderTargetSetup setup;
        setup.color[0] = colour;
        setup.colorCount = 1;
        setup.depth = depth;
        device->SetRenderTargets(setup);
        device->SetViewport(RectT<int>(0, 0, 4, 4));
        // Clears the stencil along with the colour. The element's "equal" test relies on bit 0
        // being unset wherever the mask has not drawn.
        device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        device->SetProjectionMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
        device->SetWorldMatrix(Matrix4x4f::identity);
        // The mask covers the left half, the others the whole.
        const float rights[4] = {0, 1, 1, 1};
        // A white vertex colour, so that the tint can only come from the material.
        const uint8_t white[4] = {255, 255, 255, 255};
        // The order matters. At pixel (0, 0) the mask sets the bit, the element passes and draws,
        // the closing material zeroes the bit, and the last element fails. At (3, 0) the mask
        // never reaches, so the bit stays 0 and both elements fail.
        for (int i = 0; i < 4; ++i)
        {
            // A fresh sheet for each draw, so that no stencil value, colour mask or tint is
            // carried over from the material before.
            PropertySheet* sheet = shader->MakeProperties();
            sheet->SetRectTextureID(FastPropertyName("_MainTex"), texture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
            // Goes before ApplyPass, since the pass takes its stencil state and colour mask from
            // these properties.
            SetCanvasStencilMaterial(*sheet, kMaskLifeMaterials[i]);
            const ChannelAssigns* channels =
                shader->GetSubShader(0).GetPass(0)->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
            ASSERT_NE(channels, nullptr) << name;
            // The last argument is the quad's right edge in clip space: 0 ends the mask's quad
            // after pixel column 1, and 1 reaches the target's edge.
            DrawFullQuad(*device, *channels, white, rights[i]);
            sheet->Release();
        }
        // Picks the expected table, as the two shaders use the same texture differently.
        const bool font = std::strcmp(name, "UI-DefaultFont.shader") == 0;
        // Through a pointer: GCC's bounds check misreads a subscript of a
        // conditional between two arrays.
        const std::vector<int>* quadrants = font ? kFont : kDefault;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Past the mask's edge the cleared black is expected whatever the shader. Inside
                // it, pixel (1, 3) gives (3 / 2) * 2 + 1 / 2 = 2, the transparent texel, and pixel
                // (0, 0) gives 0, the red one.
                const std::vector<int> expected = x >= 2 ? std::vector<int> {0, 0, 0, 255} : quadrants[(y / 2) * 2 + x / 2];
                EXPECT_EQ(Pixel(*device, x, y), expected) << name << " " << version << ": " << x << "," << y;
            }
        device->DestroyRenderSurface(colour);
        device->DestroyRenderSurface(depth);
        device->DeleteTexture(texture);
    }
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
}  // namespace

TEST(BuiltinCanvasShadersGLES3, ClipToTheMasksStencil)
{
    CanvasShadersClipToTheMasksStencil(3);
}

// The expected pixels are the same as on ES 3.0: the stencil operations and comparisons used here
// belong to both levels.
TEST(BuiltinCanvasShadersGLES2, ClipToTheMasksStencil)
{
    CanvasShadersClipToTheMasksStencil(2);
}
