// A mesh renderer drawn on the OpenGL ES device over Mesa by culling and the
// render loop: a 2x2 texture point-sampled over a quad that fills a 64x64
// camera shows each texel in its own 32x32 quarter.
#include <gtest/gtest.h>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/Camera/CameraCullingParameters.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"

namespace
{
// Bottom row first, as textures store them.
const ColorRGBA32 kTexels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

// Each test calls one shared body with an ES version and a rendering path, so all of them compare
// the same pixels with the same four texels. The body builds the scene, then takes a camera's
// frame step by step (cull, set up the camera, run the loop, clean up) instead of going through
// the camera's own Cull and Render.
class RenderLoopGLESTest : public cameratest::GLESCameraTest
{
protected:
    void DrawsEachTexelInItsQuarter(int version, int renderingPath)
    {
        GfxDevice* device = StartDevice(version);
        // The ASSERT macros return from this helper only, and a failure further down skips the
        // clean-up at the end of the block.
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_NE(device, nullptr);
        {
            Texture2D* texture = Produce<Texture2D>();
            m_Objects.push_back(texture);
            ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
            texture->SetPixels32(0, kTexels, 4);
            // The probes beside the centre, such as pixel 31,31, read a pure texel colour only
            // because neighbouring texels are not blended.
            texture->SetFilterMode(0);
            texture->SetWrapMode(1);
            texture->UpdateImageData();
            Ludra::Material* material = MakeShowTextureMaterial(texture);
            ASSERT_NE(material, nullptr);
            MakeQuad(material);

            RenderTexture* target = MakeRenderTexture();
            target->SetWidth(64);
            target->SetHeight(64);
            target->SetColorFormat(0);
            target->SetDepthFormat(2);
            ASSERT_TRUE(target->Create());
            Camera& camera = MakeCamera();
            camera.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, -5));
            camera.SetOrthographic(true);
            camera.SetOrthographicSize(1.0f);
            // Black matches none of the four texels, as each has a channel at 255, so a quad that
            // was not drawn fails at every probe.
            camera.SetClearFlags(Camera::kSolidColor);
            camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
            camera.SetTargetTexture(target);
            camera.SetAspect(1.0f);
            Renderer::UpdateAllRenderersInternal();

            CameraCullingParameters request;
            request.camera = &camera;
            CullResults results;
            PrepareSceneCullingParameters(request, renderingPath, results);
            CullScene(results.sceneCullParameters, results);
            // The quad is the only renderer, so any other count is a culling error, and stopping
            // here keeps it apart from a drawing error.
            ASSERT_EQ(results.nodes.size(), 1u);

            GetRenderManager().SetCurrentCamera(&camera);
            Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
            camera.SetupRender(context, Camera::kRenderSetTarget);
            RenderLoop* loop = CreateRenderLoop(camera);
            // The path is the one the culling above was prepared with; the two calls must agree.
            DoRenderLoop(*loop, renderingPath, results, nullptr, false);
            // Each 32x32 quarter holds its texel, from the corners to the pixels by the centre.
            const int probes[4][2] = {{0, 0}, {31, 31}, {5, 20}, {20, 5}};
            for (int texel = 0; texel < 4; ++texel)
            {
                // Texel 3 gives 32,32 and texel 2 gives 0,32: the texels run along a row first,
                // then up to the next.
                const int qx = (texel % 2) * 32, qy = (texel / 2) * 32;
                for (const auto& p : probes)
                {
                    uint8_t pixel[4] = {};
                    device->CaptureScreenshot(qx + p[0], qy + p[1], 1, 1, pixel);
                    // Alpha is read but not compared; the three colour channels are enough to tell
                    // the four texels apart.
                    EXPECT_EQ(pixel[0], kTexels[texel].r) << "texel " << texel << " at " << qx + p[0] << "," << qy + p[1];
                    EXPECT_EQ(pixel[1], kTexels[texel].g) << "texel " << texel << " at " << qx + p[0] << "," << qy + p[1];
                    EXPECT_EQ(pixel[2], kTexels[texel].b) << "texel " << texel << " at " << qx + p[0] << "," << qy + p[1];
                }
            }
            CleanupAfterRenderLoop(*loop);
            DeleteRenderLoop(loop);
            // The target stops being the active one before it is released.
            RenderTexture::SetActive(nullptr);
            target->Release();
        }
    }
};

TEST_F(RenderLoopGLESTest, ES2ForwardPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(2, Camera::kRenderPathForward);
}
TEST_F(RenderLoopGLESTest, ES2VertexLitPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(2, Camera::kRenderPathVertex);
}
TEST_F(RenderLoopGLESTest, ES3ForwardPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(3, Camera::kRenderPathForward);
}
TEST_F(RenderLoopGLESTest, ES3VertexLitPathDrawsEachTexelInItsQuarter)
{
    DrawsEachTexelInItsQuarter(3, Camera::kRenderPathVertex);
}
}  // namespace
