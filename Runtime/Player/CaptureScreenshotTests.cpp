#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Each read of the back buffer gives a picture of one grey, the read's
// number (from 1), and records what the textures and the camera looked like.
struct TileDevice : RecordingGfxDevice
{
    int reads = 0;
    bool fail = false;
    Texture2D* texture = nullptr;
    Camera* camera = nullptr;
    std::vector<float> biases;
    std::vector<float> projectionShiftX;
    std::vector<int> anisoMaximum;
    bool CaptureScreenshot(int, int, int width, int height, uint8_t* rgba32) override
    {
        ++reads;
        if (texture != nullptr)
            biases.push_back(texture->GetSettings().m_MipBias);
        if (camera != nullptr)
            projectionShiftX.push_back(camera->GetProjectionMatrix()[8]);
        int minimum = 0, maximum = 0;
        TextureSettings::GetAnisoLimits(minimum, maximum);
        anisoMaximum.push_back(maximum);
        for (int i = 0; i < width * height; ++i)
        {
            rgba32[i * 4 + 0] = rgba32[i * 4 + 1] = rgba32[i * 4 + 2] = uint8_t(reads * 10 + i % width);
            rgba32[i * 4 + 3] = 255;
        }
        return !fail;
    }
};

// The file's pixels as 8-bit RGB, rows top first; empty when it cannot be read.
std::vector<uint8_t> ReadPng(const std::string& path, unsigned& width, unsigned& height)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = image.width;
    height = image.height;
    return pixels;
}

// The camera classes and a tile device, set up in a child process of their
// own (each case runs in one), since the player's other tests start whole
// engines in this one.
class CaptureRig : public cameratest::CameraTest
{
public:
    void TestBody() override {}
    void Begin()
    {
        cameratest::StartCameraClasses();
        FileSystem::Start();
        CameraTest::SetUp();
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 4.0f, 3.0f));
        device = new TileDevice;
        InstallGfxDevice(device);
        Shader::InitializeClass();
        Ludra::Material::InitializeClass();
    }
    void End()
    {
        FinishAllCaptureScreenshot();
        CameraTest::TearDown();
        DestroyRealGfxDevice();
        for (const std::string& path : m_Paths)
            std::remove(path.c_str());
    }
    std::string Path(const char* name)
    {
        m_Paths.push_back(::testing::TempDir() + "/" + name + "-" + std::to_string(getpid()) + ".png");
        return m_Paths.back();
    }
    Texture2D* MipMappedTexture(float bias)
    {
        Texture2D* texture = Produce<Texture2D>();
        texture->Reset();
        texture->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
        texture->SetMipMapBias(bias);
        m_Objects.push_back(texture);
        return texture;
    }
    using CameraTest::MakeCamera;
    TileDevice* device = nullptr;
    std::vector<std::string> m_Paths;
};

// Runs the case's body on a rig in a child process; its failures fail the child.
void InChild(void (*body)(CaptureRig&))
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CaptureRig rig;
            rig.Begin();
            body(rig);
            rig.End();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CaptureScreenshotTest, BelowTwoTheBackBufferIsReadOnceAtWindowSize)
{
    InChild([](CaptureRig& rig) {
        TileDevice* device = rig.device;
        for (int superSize : {0, 1})
        {
            SCOPED_TRACE(superSize);
            device->reads = 0;
            const std::string path = rig.Path(superSize == 0 ? "plain0" : "plain1");
            QueueScreenshot(path.c_str(), superSize);
            ASSERT_TRUE(IsScreenshotQueued());
            UpdateCaptureScreenshot();
            EXPECT_FALSE(IsScreenshotQueued());
            FinishAllCaptureScreenshot();
            EXPECT_EQ(device->reads, 1);
            unsigned w = 0, h = 0;
            const std::vector<uint8_t> rgb = ReadPng(path, w, h);
            ASSERT_FALSE(rgb.empty());
            EXPECT_EQ(w, 4u);
            EXPECT_EQ(h, 3u);
            EXPECT_EQ(rgb[0], 10);
            EXPECT_EQ(rgb[3], 11);
        }
    });
}

TEST(CaptureScreenshotTest, SuperSamplingInterleavesTilesAndRestoresTheState)
{
    InChild([](CaptureRig& rig) {
        TileDevice* device = rig.device;
        Camera& camera = rig.MakeCamera();
        camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
        GetRenderManager().AddRemoveCamerasDelayed();
        Texture2D* texture = rig.MipMappedTexture(0.25f);
        device->texture = texture;
        device->camera = &camera;
        int anisoMinimum = 0, anisoMaximum = 0;
        TextureSettings::GetAnisoLimits(anisoMinimum, anisoMaximum);
        const float implicitShift = camera.GetProjectionMatrix()[8];
        const std::string path = rig.Path("super");
        QueueScreenshot(path.c_str(), 2);
        UpdateCaptureScreenshot();
        FinishAllCaptureScreenshot();

        // Four renders with the textures sharper and every limit at 16.
        ASSERT_EQ(device->reads, 4);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(device->biases[k], 0.25f - 2.0f);
            EXPECT_EQ(device->anisoMaximum[k], 16);
        }
        // Tile (i, p) shifts x by (i / 2 - 0.5) / (w / 2), w the camera's 4 pixels.
        EXPECT_FLOAT_EQ(device->projectionShiftX[0], implicitShift - 0.25f);
        EXPECT_FLOAT_EQ(device->projectionShiftX[1], implicitShift);

        unsigned w = 0, h = 0;
        const std::vector<uint8_t> rgb = ReadPng(path, w, h);
        ASSERT_EQ(w, 8u);
        ASSERT_EQ(h, 6u);
        // Result pixel (2c + i, 2r + p) is tile (i, p)'s pixel (c, r); tile (i, p)
        // was read (p * 2 + i + 1)-th. Rows in the file run top first.
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                const unsigned row = h - 1 - y;  // from the bottom
                const unsigned i = x % 2, p = row % 2, c = x / 2;
                EXPECT_EQ(rgb[(y * w + x) * 3], (p * 2 + i + 1) * 10 + c) << x << "," << y;
            }

        int afterMinimum = 0, afterMaximum = 0;
        TextureSettings::GetAnisoLimits(afterMinimum, afterMaximum);
        EXPECT_EQ(afterMinimum, anisoMinimum);
        EXPECT_EQ(afterMaximum, anisoMaximum);
        EXPECT_FLOAT_EQ(texture->GetSettings().m_MipBias, 0.25f);
        EXPECT_FLOAT_EQ(camera.GetProjectionMatrix()[8], implicitShift);
        EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    });
}

TEST(CaptureScreenshotTest, AFailedReadIsLoggedAndClearsTheRequest)
{
    InChild([](CaptureRig& rig) {
        TileDevice* device = rig.device;
        device->fail = true;
        const std::string path = rig.Path("failed");
        QueueScreenshot(path.c_str(), 1);
        UpdateCaptureScreenshot();
        FinishAllCaptureScreenshot();
        EXPECT_FALSE(IsScreenshotQueued());
        EXPECT_TRUE(testlog::Contains("Failed to capture screen shot"));
        unsigned w = 0, h = 0;
        EXPECT_TRUE(ReadPng(path, w, h).empty());
    });
}

TEST(CaptureScreenshotTest, ASecondCaptureWaitsForTheFirstFile)
{
    InChild([](CaptureRig& rig) {
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 600.0f, 400.0f));
        const std::string first = rig.Path("first");
        const std::string second = rig.Path("second");
        QueueScreenshot(first.c_str(), 1);
        UpdateCaptureScreenshot();
        QueueScreenshot(second.c_str(), 1);
        UpdateCaptureScreenshot();
        // The first file was whole before the second job started.
        unsigned w = 0, h = 0;
        EXPECT_EQ(ReadPng(first, w, h).size(), 600u * 400u * 3u);
        FinishAllCaptureScreenshot();
        EXPECT_EQ(ReadPng(second, w, h).size(), 600u * 400u * 3u);
    });
}
}  // namespace
