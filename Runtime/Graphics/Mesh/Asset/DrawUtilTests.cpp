/*
 * Draws one quad through the mesh setters and DrawUtil::DrawMesh on a real OpenGL ES context, then
 * reads back the four corner pixels. One helper does the work for both device levels, and each
 * test passes it the level. The context comes first, then the device, then the program, mesh and
 * target. Teardown runs the other way, so GPU objects go while the device that made them still
 * exists.
 */
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Math/Color.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"

namespace
{
// Positions through the per-draw matrix, vertex colours passed through.
const char* const kVertexColorProgram =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec4 _glesColor;\n"
    "uniform mat4 glstate_matrix_mvp;\n"
    "varying lowp vec4 color;\n"
    "void main() { color = _glesColor; gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 color;\n"
    "void main() { gl_FragColor = color; }\n"
    "#endif\n";

constexpr int kSize = 128;

// A quad over the whole target built through the mesh's setters, one colour
// a corner, drawn by DrawUtil::DrawMesh on the OpenGL ES device of the level
// with the program above; every corner pixel reads its corner's colour (the
// pixel centre lies half a pixel in, so interpolation moves it by at most
// 255 / 128 a channel).
void ExpectCornersReadTheirVertexColors(int version)
{
    MesaGLES mesa {version};
    ASSERT_MESA_CONTEXT(mesa);
    GfxDevice* device = version == 3 ? CreateGLES30GfxDevice() : CreateGLES20GfxDevice();
    ASSERT_NE(device, nullptr);
    InstallGfxDevice(device);
    {
        // Scoped so that output, whose parameters and channel assigns the draw uses, is destroyed
        // before the device is torn down below.
        CreateGpuProgramOutput output;
        GpuProgram* program =
            device->CreateGpuProgram((version == 3 ? "!!GLES3" : "!!GLES") + std::string(kVertexColorProgram), output);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->IsSupported());

        Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
        const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        // Vertices go in first: SetColors refuses a count that differs from the vertex count, and
        // SetIndices refuses an index at or above it.
        mesh->SetVertices(corners, 4);
        mesh->SetColors(colors, 4);
        const uint16_t triangles[6] = {0, 1, 3, 0, 3, 2};
        ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles));

        RenderSurfaceHandle target =
            device->CreateRenderColorSurface(GfxDevice::CreateTextureID(), kSize, kSize, 1, 0, kTexDim2D, 0, 0);
        GfxRenderTargetSetup setup;
        setup.color[0] = target;
        setup.colorCount = 1;
        device->SetRenderTargets(setup);
        device->SetViewport(RectT<int>(0, 0, kSize, kSize));
        // Cleared to zero alpha while every corner colour has alpha 255, so a corner the quad
        // misses fails the comparison.
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
        GfxRasterState noCull;
        // With culling off, the result does not depend on which winding the device takes as the
        // front face.
        noCull.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(noCull));

        GpuProgram* programs[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const uint8_t* values[kShaderTypeCount] = {};
        // The one source holds both the VERTEX and the FRAGMENT section, so only the vertex slot
        // is filled.
        programs[kShaderVertex] = program;
        params[kShaderVertex] = output.params;
        static_cast<GfxThreadableDevice*>(device)->SetShadersThreadable(programs, params, values);
        DrawUtil::DrawMesh(*output.channelAssigns, *mesh, Matrix4x4f::identity);

        // Same order as corners, so index c names the same corner in both: (-1, -1) is read at
        // pixel (0, 0).
        const int at[4][2] = {{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}};
        for (int c = 0; c < 4; ++c)
        {
            uint8_t pixel[4] = {};
            device->CaptureScreenshot(at[c][0], at[c][1], 1, 1, pixel);
            const uint8_t expected[4] = {colors[c].r, colors[c].g, colors[c].b, colors[c].a};
            // A corner pixel's centre lies 1/256 of the quad in from each edge, which shifts a
            // channel by about 1 per axis and 2 in all; 4 leaves room for rounding.
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(int(pixel[channel]), int(expected[channel]), 4) << "corner " << c << " channel " << channel;
        }
        device->DestroyRenderSurface(target);
        DestroySingleObject(mesh);
        device->DestroyGpuProgram(program);
    }
    DestroyMeshVertexFormatManager();
    DestroyRealGfxDevice();
}
}  // namespace

TEST(DrawUtilOnMesa, ES2QuadCornersReadTheirVertexColors)
{
    ExpectCornersReadTheirVertexColors(2);
}

TEST(DrawUtilOnMesa, ES3QuadCornersReadTheirVertexColors)
{
    ExpectCornersReadTheirVertexColors(3);
}
