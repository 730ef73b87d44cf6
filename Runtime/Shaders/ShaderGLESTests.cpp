// Shader texts drawn through their passes on the OpenGL ES device over Mesa.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Parser/ShaderConversion.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderErrors.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

using namespace Vendra;

namespace
{
// A 4x4 target cleared black, a quad over the whole clip space, and the
// projection that halves it: the quad covers the middle 2x2 pixels.
struct Target
{
    // Held by reference, and the destructor calls into it, so the device must outlive the Target.
    // The tests keep the Target in an inner block that closes while the device is still alive and
    // installed.
    GfxDevice& device;
    RenderSurfaceHandle surface;
    VertexBuffer* vb = nullptr;
    IndexBuffer* ib = nullptr;
    VertexDeclaration* declaration = nullptr;

    explicit Target(GfxDevice& d) : device(d)
    {
        surface = device.CreateRenderColorSurface(GfxDevice::CreateTextureID(), 4, 4, 1, 0, kTexDim2D, 0, 0);
        GfxRenderTargetSetup setup;
        setup.color[0] = surface;
        setup.colorCount = 1;
        device.SetRenderTargets(setup);
        device.SetViewport(RectT<int>(0, 0, 4, 4));
        device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        Matrix4x4f projection;
        // Clip corners at -1 and 1 land at -0.5 and 0.5. In the 4-pixel viewport that is (-0.5 +
        // 1) / 2 * 4 = 1 up to 3, so columns and rows 1 and 2 are covered while 0 and 3 keep the
        // clear colour.
        projection.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(Matrix4x4f::identity);
        // Three floats a corner, 12 bytes, which the stride in Draw has to match. The indices
        // split the quad along the diagonal from corner 0 to corner 2.
        const float vertices[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        vb = device.CreateVertexBuffer();
        ib = device.CreateIndexBuffer();
        device.UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices, 0);
        device.UpdateIndexBuffer(ib, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(indices), indices, 0);
        VertexChannelsInfo layout;
        // Only the position channel gets a dimension; its offset stays at the default because the
        // position starts each vertex.
        layout.channels[kShaderChannelVertex].dimension = 3;
        declaration = device.GetVertexDeclaration(layout);
    }
    ~Target()
    {
        device.DeleteVertexBuffer(vb);
        device.DeleteIndexBuffer(ib);
        device.DestroyRenderSurface(surface);
    }
    // Draws the quad with whatever pass was applied last, so a caller runs ApplyPass or SetPass
    // first and hands on the channels it returned. Target, viewport and matrices are also taken
    // from the device's current state, which lets a test redirect the same quad elsewhere.
    void Draw(const ChannelAssigns& channels)
    {
        VertexStreamSource stream;
        stream.buffer = vb;
        stream.stride = 12;
        DrawBuffersRange range;
        // Two triangles use six indices but share four vertices.
        range.indexCount = 6;
        range.vertexCount = 4;
        device.DrawBuffers(ib, &stream, 1, &range, 1, declaration, channels);
    }
    std::vector<int> Pixel(int x, int y)
    {
        // Reads one pixel as four bytes, red first, from the target that is active at the time of
        // the call and not necessarily from this struct's own surface.
        uint8_t p[4] = {};
        device.CaptureScreenshot(x, y, 1, 1, p);
        return {p[0], p[1], p[2], p[3]};
    }
};

// One pass, a constant colour from each dialect: green from "gles ", blue from "gles3".
const char* const kTwoDialects =
    "Shader \"Constant\" { SubShader { Pass { Cull Off Program \"vp\" {\n"
    "SubProgram \"gles \" { \"!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n#endif\n\" }\n"
    "SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
    "uniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 color;\nvoid main() { color = vec4(0.0, 0.0, 1.0, 1.0); }\n"
    "#endif\n\" } } } } }";

// Parses the two-dialect text for the renderer of the device just made, applies its single pass
// and reads pixels back. The colour tells which SubProgram was picked, since each dialect writes a
// different constant.
void DrawsItsDialect(int version, const std::vector<int>& expected)
{
    // Declared before the device and so destroyed after it: the device is torn down while this
    // object still exists.
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    {
        // Opens the block that bounds all objects using the device. Target's destructor deletes
        // its buffers and surface through the device, so it has to run before the device is
        // uninstalled below.
        Target target(*device);
        ShaderErrors errors;
        ShaderDependencies deps;
        std::unique_ptr<ParserShader> tree;
        // The text is the same for both versions; the renderer passed in is the argument that
        // differs between the two runs.
        std::unique_ptr<IntShader> shader(ParseShader(kTwoDialects, std::strlen(kTwoDialects), deps, false, tree,
                                                      errors, int(device->GetRenderer()), nullptr));
        ASSERT_NE(shader, nullptr);
        shader->PostLoad();
        PropertySheet* sheet = shader->MakeProperties();
        const ChannelAssigns* channels =
            shader->GetSubShader(0).GetPass(0)->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0);
        ASSERT_NE(channels, nullptr);
        // Shows that a compiled program is bound. The fixed-function test further down expects the
        // opposite from the same query.
        EXPECT_TRUE(device->IsShaderActive(kShaderFragment));
        target.Draw(*channels);
        // Pixels (1, 1) and (2, 2) are opposite corners of the covered 2x2 block. Pixel (0, 0)
        // lies outside it and must still hold the opaque black of the clear, which proves that the
        // matrix reached the vertex program.
        EXPECT_EQ(target.Pixel(1, 1), expected);
        EXPECT_EQ(target.Pixel(2, 2), expected);
        EXPECT_EQ(target.Pixel(0, 0), (std::vector<int> {0, 0, 0, 255}));
        // The sheet is a raw pointer and is given back by hand, ahead of the shader that made it.
        sheet->Release();
        shader.reset();
    }
    // The global pointers are cleared before the unique_ptr deletes the device on return, so they
    // do not outlive what they point to.
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
}  // namespace

TEST(ShaderGLES3, APassOfItsDialectDrawsItsConstantColour)
{
    // Blue is written by the gles3 program alone, so a fallback to the other dialect would show as
    // green.
    DrawsItsDialect(3, {0, 0, 255, 255});
}

TEST(ShaderGLES2, TheSameTextPicksItsGlesSubProgram)
{
    DrawsItsDialect(2, {0, 255, 0, 255});
}

// A material's colour reaches its pass's program through the sheet.
TEST(ShaderGLES3, AMaterialDrawsItsColourThroughItsPass)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(CreateGLES30GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    // This test makes a Shader and a Material as registered objects, so it initialises both
    // classes first; the other tests parse straight to an IntShader and need neither.
    Shader::InitializeClass();
    Ludra::Material::InitializeClass();
    {
        Target target(*device);
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The property defaults to white, so the orange expected below can come only from the
        // SetColor call and not from the default.
        ASSERT_TRUE(shader->SetScript(
            "Shader \"Tint\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) } SubShader { Pass { Cull Off "
            "Program \"vp\" { SubProgram \"gles3\" { \"!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
            "uniform mat4 glstate_matrix_mvp;\nvoid main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
            "#ifdef FRAGMENT\n#version 300 es\nuniform lowp vec4 _Color;\nout lowp vec4 color;\n"
            "void main() { color = _Color; }\n#endif\n\" } } } } }"));
        Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, 0);
        ASSERT_NE(material, nullptr);
        // The green part 0.2 becomes 0.2 * 255 = 51 in the 8-bit target, the value the pixel
        // checks look for.
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 0.2f, 0.0f, 1.0f));
        const ChannelAssigns* channels = material->SetPass(0, GetSharedPassContext(), 0);
        ASSERT_NE(channels, nullptr);
        target.Draw(*channels);
        EXPECT_EQ(target.Pixel(1, 2), (std::vector<int> {255, 51, 0, 255}));
        EXPECT_EQ(target.Pixel(3, 3), (std::vector<int> {0, 0, 0, 255}));

        // Into a 64x64 render texture, the quad over all of it.
        auto* rt = static_cast<RenderTexture*>(
            Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // Size and depth format are set before AwakeFromLoad and before the texture is made
        // active.
        rt->SetWidth(64);
        rt->SetHeight(64);
        rt->SetDepthFormat(0);
        rt->AwakeFromLoad(kDefaultAwakeFromLoad);
        // From here on, both Draw and Pixel work on the render texture, although they are called
        // on the 4x4 Target. The viewport is expected to follow to the new size without a call
        // from the test.
        ASSERT_TRUE(RenderTexture::SetActive(rt));
        EXPECT_EQ(device->GetViewport().width, 64);
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        // Replaces the halving projection so that the quad reaches all the edges. The pass is then
        // applied again, after the matrix change and before the draw.
        device->SetProjectionMatrix(Matrix4x4f::identity);
        channels = material->SetPass(0, GetSharedPassContext(), 0);
        ASSERT_NE(channels, nullptr);
        target.Draw(*channels);
        // Samples (0, 63), (31, 32) and (63, 0): two opposite corners and a pixel by the centre,
        // enough to notice a viewport left at 4x4 or a quad still halved.
        for (int xy : {0, 31, 63})
            EXPECT_EQ(target.Pixel(xy, 63 - xy), (std::vector<int> {255, 51, 0, 255})) << xy;

        // A property block on the next draw overrides the material's colour,
        // and the draw after it, without the block, has the material's again.
        MaterialPropertyBlock block;
        // Uses the same property name as the material but a different colour, so the pixel shows
        // which of the two won.
        block.AddPropertyColor(FastPropertyName("_Color"), ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        channels = material->SetPass(0, GetSharedPassContext(), 0);
        ASSERT_NE(channels, nullptr);
        // The block is handed over after SetPass has applied the material's own values and before
        // the draw it is meant for.
        device->SetMaterialProperties(block);
        target.Draw(*channels);
        for (int xy : {0, 31, 63})
            EXPECT_EQ(target.Pixel(63 - xy, xy), (std::vector<int> {0, 255, 0, 255})) << xy;
        // Same material and pass with no block set: the orange has to return, so the override must
        // not have leaked into the material or into later draws.
        channels = material->SetPass(0, GetSharedPassContext(), 0);
        target.Draw(*channels);
        EXPECT_EQ(target.Pixel(10, 20), (std::vector<int> {255, 51, 0, 255}));
        // Deactivated before it is destroyed, so the device is not left drawing into a dead
        // texture. The material then goes before the shader it was created from.
        RenderTexture::SetActive(nullptr);
        DestroySingleObject(rt);
        DestroySingleObject(material);
        DestroySingleObject(shader);
    }
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

// A fixed-function pass samples the texture its stage names: a 2x2 texture
// replaces the colour of a quad over a 4x4 target, one texel per quarter.
TEST(ShaderGLES3, AFixedFunctionPassSamplesItsStageTexture)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(CreateGLES30GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    {
        // Four RGBA texels row by row: red and green in row 0, blue and yellow in row 1. All
        // differ, so a flipped or swapped axis would fail the check.
        const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
        const TextureID texture = GfxDevice::CreateTextureID();
        device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
        device->UploadTexture2D(texture, kTexDim2D, texels, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0, 0);
        device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
        Target target(*device);
        // Undoes the scale set by Target, so the quad drawn here fills the whole 4x4 surface and
        // each texel covers 2x2 pixels.
        device->SetProjectionMatrix(Matrix4x4f::identity);

        // The pass has no Program block, only a SetTexture stage whose combiner passes the texture
        // colour through unchanged.
        const char* text = "Shader \"Textured\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} } "
                           "SubShader { Pass { Cull Off SetTexture [_MainTex] { combine texture } } } }";
        ShaderErrors errors;
        ShaderDependencies deps;
        std::unique_ptr<ParserShader> tree;
        std::unique_ptr<IntShader> shader(ParseShader(text, std::strlen(text), deps, false, tree, errors,
                                                      int(device->GetRenderer()), nullptr));
        ASSERT_NE(shader, nullptr);
        shader->PostLoad();
        PropertySheet* sheet = shader->MakeProperties();
        // Puts the texture into the sheet under the name the stage refers to, in place of the
        // "white" default. It has to be there before ApplyPass, which is given this sheet.
        sheet->SetRectTextureID(FastPropertyName("_MainTex"), texture, 2, 2, 0.5f, 0.5f, 1.0f, 1.0f);
        Pass* pass = shader->GetSubShader(0).GetPass(0);
        ASSERT_NE(pass->ApplyPass(0, *sheet, GetSharedPassContext(), nullptr, 0), nullptr);
        // Confirms that the pass runs without a fragment program, so the sampling checked below is
        // the work of the fixed-function path.
        EXPECT_FALSE(device->IsShaderActive(kShaderFragment));

        // Five floats a vertex: position, then texture coordinates from 0 to 1 across the quad.
        // That gives the stride of 20 and the coordinate offset of 12 used below.
        const float vertices[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
        VertexBuffer* vb = device->CreateVertexBuffer();
        device->UpdateVertexBuffer(vb, kGfxBufferModeImmutable, kGfxBufferLabelDefault, sizeof(vertices), vertices,
                                   0);
        VertexChannelsInfo layout;
        layout.channels[kShaderChannelVertex].dimension = 3;
        layout.channels[kShaderChannelTexCoord0].offset = 12;
        layout.channels[kShaderChannelTexCoord0].dimension = 2;
        // Bound by hand instead of taken from ApplyPass, whose result is only checked for null.
        // Each bound source channel must also have a dimension in the layout above.
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        VertexStreamSource stream;
        stream.buffer = vb;
        stream.stride = 20;
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        // The index buffer of Target fits here because these four corners come in the same order
        // as its own.
        device->DrawBuffers(target.ib, &stream, 1, &range, 1, device->GetVertexDeclaration(layout), channels);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Integer halves map a pixel to its texel. Pixel (3, 1) gives 0 * 2 + 1 = 1, bytes
                // 4 to 7, green; pixel (0, 2) gives 1 * 2 + 0 = 2, bytes 8 to 11, blue.
                const uint8_t* expected = &texels[size_t((y / 2) * 2 + x / 2) * 4];
                EXPECT_EQ(target.Pixel(x, y), std::vector<int>(expected, expected + 4)) << x << "," << y;
            }
        device->DeleteVertexBuffer(vb);
        sheet->Release();
        shader.reset();
        device->DeleteTexture(texture);
    }
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

// A program compiled for a pass adds its uniforms to the pass's names, and
// a program the driver refuses is reported under the shader's name.
TEST(ShaderGLES3, CompiledProgramsNameTheirUniformsAndTheirShader)
{
    MesaGLES mesa {3};
    ASSERT_MESA_CONTEXT(mesa);
    std::unique_ptr<GfxDevice> device(CreateGLES30GfxDevice());
    ASSERT_NE(device, nullptr);
    SetRealGfxDevice(device.get());
    SetGfxDevice(device.get());
    InitVendra();
    // Routes log entries to the recorder, as the failure is looked for in the log and not in the
    // ParseShader result. The handler is global, so it is removed again at the end.
    SetLogEntryHandler(&testlog::Record<false>);
    {
        // Both shaders share this valid vertex stage, which leaves the fragment stage as the only
        // cause of a different outcome.
        const std::string vertex = "#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
                                   "uniform mat4 glstate_matrix_mvp;\n"
                                   "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n";
        // The text has no Properties block, so _OnlyInCode can enter the pass's names only through
        // the uniforms of the compiled program.
        const std::string good = "Shader \"Tinted\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles3\" { \"!!GLES3" +
                                 vertex +
                                 "#ifdef FRAGMENT\n#version 300 es\nuniform lowp vec4 _OnlyInCode;\nout lowp vec4 c;\n"
                                 "void main() { c = _OnlyInCode; }\n#endif\n\" } } } } }";
        const std::string bad = "Shader \"Broken GLSL\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles3\" { "
                                "\"!!GLES3" +
                                vertex + "#ifdef FRAGMENT\n#version 300 es\nvoid main() { not glsl }\n#endif\n\" } } } } }";
        for (const std::string* text : {&good, &bad})
        {
            // Drops earlier entries, so a recorded message must stem from the shader parsed in
            // this round.
            testlog::Clear();
            ShaderErrors errors;
            ShaderDependencies deps;
            std::unique_ptr<ParserShader> tree;
            std::unique_ptr<IntShader> shader(ParseShader(text->c_str(), text->size(), deps, false, tree, errors,
                                                          int(device->GetRenderer()), nullptr));
            if (text == &good)
            {
                // Names are compared by interned identifier: interning the same text here yields
                // the index the pass stored.
                ASSERT_NE(shader, nullptr);
                EXPECT_TRUE(shader->GetSubShader(0).GetPass(0)->GetPropertyNames().Contains(
                    FastPropertyName("_OnlyInCode").index));
            }
            else
                EXPECT_TRUE(testlog::Contains("Creation of internal variant of shader 'Broken GLSL' failed."))
                    << (testlog::Lines().empty() ? "" : testlog::Lines()[0]);
        }
    }
    SetLogEntryHandler(nullptr);
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
