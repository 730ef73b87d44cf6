// Cameras on the OpenGL ES device over Mesa: the frame's two passes (an
// off-screen camera clears its render texture, and an on-screen camera
// draws a quad textured with it, so the off-screen picture shows through),
// and rendering into a cubemap.
#include <gtest/gtest.h>

#include "Platform/Native/EAGL/EAGLContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Tests/Runtime/Shaders/CameraGLESTestSupport.h"

namespace
{
// Holds the two-pass scenario as a helper, so that the ES2 and ES3 tests run the same steps and
// differ in nothing but the version they pass.
class CameraPassesGLESTest : public cameratest::GLESCameraTest
{
protected:
    // The ASSERT macros return from this helper, not from the test that calls it, so a test must
    // do no further work after the call.
    void OffscreenPictureShowsThrough(int version)
    {
        GfxDevice* device = StartDevice(version);
        ASSERT_MESA_CONTEXT(Mesa());
        ASSERT_NE(device, nullptr);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 64.0f));
        {
            RenderTexture* screen = MakeScreen(*device);
            ASSERT_NE(screen, nullptr);

            RenderTexture* picture = MakeRenderTexture();
            picture->SetWidth(16);
            picture->SetHeight(16);
            picture->SetDepthFormat(2);
            ASSERT_TRUE(picture->Create());

            Ludra::Material* material = MakeShowTextureMaterial(picture);
            ASSERT_NE(material, nullptr);
            MakeQuad(material);

            // The off-screen camera sees nothing and clears to its colour;
            // the on-screen one looks at the quad, which covers its middle half.
            Camera& offscreen = MakeCamera(-1.0f);
            offscreen.SetTargetTexture(picture);
            // With an empty mask no layer is drawn, so whatever ends up in the texture comes from
            // the clear alone.
            offscreen.SetCullingMask(0);
            offscreen.SetClearFlags(Camera::kSolidColor);
            offscreen.SetBackgroundColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
            Camera& onscreen = MakeCamera(0.0f);
            onscreen.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 0, -5));
            onscreen.SetOrthographic(true);
            // Half the view's height is 2, so 4 units span 64 pixels, 16 pixels to a unit. The
            // quad's middle half is then pixels 16 to 48.
            onscreen.SetOrthographicSize(2.0f);
            onscreen.SetClearFlags(Camera::kSolidColor);
            onscreen.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
            // Setting a target texture must have moved the first camera to the off-screen list. If
            // both stood in one list, the two passes below would not split the work.
            ASSERT_EQ(GetRenderManager().GetOffscreenCameras().size(), 1u);
            ASSERT_EQ(GetRenderManager().GetOnscreenCameras().size(), 1u);

            // Renderers have to be brought up to date before a camera culls, or the quad would be
            // missing from the picture.
            RenderManager::UpdateAllRenderers();
            // This pass goes first because the quad samples the texture that it fills.
            GetRenderManager().RenderOffscreenCameras();
            GetRenderManager().RenderCameras(0);

            // Screenshots read the active target, so the screen is made active again before any
            // pixel is fetched.
            RenderTexture::SetActive(screen);
            auto pixel = [&](int x, int y) {
                uint8_t rgba[4] = {};
                device->CaptureScreenshot(x, y, 1, 1, rgba);
                return std::vector<int> {rgba[0], rgba[1], rgba[2]};
            };
            // The points 17 and 46 lie just inside the quad's edges at 16 and 48, so a quad of the
            // wrong size fails too. Green 0.5 is 127.5 of 255 and is stored as 128.
            for (const auto& p : {std::pair{32, 32}, std::pair{17, 17}, std::pair{46, 46}})
                EXPECT_EQ(pixel(p.first, p.second), (std::vector<int> {255, 128, 0})) << p.first << "," << p.second;
            for (const auto& p : {std::pair{2, 2}, std::pair{61, 61}})
                EXPECT_EQ(pixel(p.first, p.second), (std::vector<int> {0, 0, 255})) << p.first << "," << p.second;

            picture->Release();
            ReleaseScreen(*device, *screen);
        }
    }
};

// Rendering into a cubemap draws each face the mask names and reads it back
// into that face; the others keep what they held.
TEST_F(CameraPassesGLESTest, ES3CubemapRenderingFillsTheMaskedFaces)
{
    GfxDevice* device = StartDevice(3);
    ASSERT_MESA_CONTEXT(Mesa());
    ASSERT_NE(device, nullptr);
    RenderBufferManager::InitRenderBufferManager();
    {
        auto* cubemap = Produce<Cubemap>();
        m_Objects.push_back(cubemap);
        ASSERT_TRUE(cubemap->InitTexture(16, 16, kTexFormatARGB32, 0, 6));
        Camera& camera = MakeCamera();
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
        // A cube face needs a 90 degree view, so the render has to change the field of view and
        // put it back.
        const float fov = camera.GetFov();
        // Face 1 is left out of the mask; its texel is kept to show later that the face was not
        // written.
        ColorRGBA32 before[1];
        ASSERT_TRUE(cubemap->GetPixels(8, 8, 1, 1, 0, before, 1));
        // Bits 0 and 2 are set, so faces 0 and 2 are drawn.
        ASSERT_TRUE(camera.StandaloneRenderToCubemap(cubemap, 0b000101));
        EXPECT_EQ(camera.GetFov(), fov);
        EXPECT_EQ(camera.GetTargetTexture(), nullptr);
        for (int face = 0; face < 3; ++face)
        {
            ColorRGBA32 texel[1];
            ASSERT_TRUE(cubemap->GetPixels(8, 8, 1, 1, 0, texel, face));
            if (face == 1)
            {
                EXPECT_EQ(texel[0], before[0]);
                continue;
            }
            // 0.25, 0.5 and 0.75 of 255 are 63.75, 127.5 and 191.25; the tolerance of 1 allows for
            // either rounding.
            EXPECT_NEAR(texel[0].r, 64, 1) << face;
            EXPECT_NEAR(texel[0].g, 128, 1) << face;
            EXPECT_NEAR(texel[0].b, 191, 1) << face;
        }
    }
    GetRenderBufferManager().Cleanup();
}

// A cube render texture is drawn face by face, each face into itself, also
// when the camera renders its depth texture first.
TEST_F(CameraPassesGLESTest, ES3CubeRenderTextureFacesAreDrawnIntoThemselvesAfterTheDepthTexture)
{
    GfxDevice* device = StartDevice(3);
    ASSERT_MESA_CONTEXT(Mesa());
    ASSERT_NE(device, nullptr);
    RenderBufferManager::InitRenderBufferManager();
    {
        RenderTexture* cube = MakeRenderTexture();
        cube->SetDimension(kTexDimCUBE);
        cube->SetWidth(16);
        cube->SetHeight(16);
        cube->SetDepthFormat(2);
        ASSERT_TRUE(cube->Create());
        // New texture storage has no defined content, so each face is made black first; a face
        // that stays undrawn can then be recognised.
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(cube, 0, face);
            device->Clear(kGfxClearAll, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        }
        Camera& camera = MakeCamera();
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
        camera.SetDepthTextureMode(1);
        // Bits 1 and 2 name the faces. Face 0 is left out on purpose: a render that lost its face
        // after the depth pass and fell back to face 0 would colour it.
        ASSERT_TRUE(camera.StandaloneRenderToCubemap(cube, 0b000110));
        for (int face = 0; face < 6; ++face)
        {
            RenderTexture::SetActive(cube, 0, face);
            uint8_t rgba[4] = {};
            device->CaptureScreenshot(8, 8, 1, 1, rgba);
            const bool drawn = face == 1 || face == 2;
            // Blue is 0 in both the black and the orange, so red and green are enough to tell them
            // apart.
            EXPECT_EQ(rgba[0], drawn ? 255 : 0) << face;
            EXPECT_EQ(rgba[1], drawn ? 128 : 0) << face;
        }
        // The cube stops being the active target before its surfaces are released.
        RenderTexture::SetActive(nullptr);
        cube->Release();
    }
    GetRenderBufferManager().Cleanup();
}

TEST_F(CameraPassesGLESTest, ES2OffscreenCamerasPictureShowsThroughTheOnscreenCamera)
{
    OffscreenPictureShowsThrough(2);
}
TEST_F(CameraPassesGLESTest, ES3OffscreenCamerasPictureShowsThroughTheOnscreenCamera)
{
    OffscreenPictureShowsThrough(3);
}
}  // namespace
