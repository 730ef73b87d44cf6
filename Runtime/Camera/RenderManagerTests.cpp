/*
 * Drives the camera registry mostly through the cameras themselves: changing a camera's depth,
 * enabled state, target texture or game object makes it join, leave or move between the manager's
 * lists. The cases then read back the on-screen and off-screen lists, the current camera and the
 * aspect ratios. They share the global manager, which one case destroys and makes again to cover
 * cameras that exist before it. Another case swaps in a recording graphics device to see which
 * viewport the window rectangle becomes.
 */
#include "Tests/Runtime/Camera/CameraTestSupport.h"

#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"

using cameratest::CameraTest;

namespace
{
using RenderManagerTest = CameraTest;

// Turns references into plain pointers so that lists compare by camera identity and order. A
// reference that no longer resolves shows up as null instead of being dropped, so a stale entry
// fails the comparison.
std::vector<Camera*> Resolved(const RenderManager::CameraContainer& list)
{
    std::vector<Camera*> cameras;
    for (const PPtr<Camera>& reference : list)
        cameras.push_back(reference);
    return cameras;
}

TEST_F(RenderManagerTest, CamerasSortByDepthAndEqualDepthsKeepTheirOrder)
{
    Camera& first = MakeCamera(0.0f);
    Camera& back = MakeCamera(-1.0f);
    Camera& second = MakeCamera(0.0f);
    RenderManager& manager = GetRenderManager();
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&back, &first, &second}));
    // A new depth moves an enabled camera at once.
    first.SetDepth(5.0f);
    // At depth 5 the first camera now sorts behind the second, which stayed at 0.
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&back, &second, &first}));
    // A disabled one leaves; its new depth counts when it comes back.
    back.SetEnabled(false);
    // Setting a depth must not put a disabled camera back in the list, so the next check still
    // finds two. Once enabled, it sorts last with 10.
    back.SetDepth(10.0f);
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&second, &first}));
    back.SetEnabled(true);
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&second, &first, &back}));
    EXPECT_EQ(manager.GetAllCameraCount(), 3);
}

// A camera enabled before the render manager exists (it crashed adding
// itself) waits for it and joins it when it is made; one on an inactive game
// object does not. Changes before then leave it waiting.
TEST_F(RenderManagerTest, CamerasMadeBeforeTheManagerJoinItWhenItIsMade)
{
    // From here until InitializeClass there is no manager, so every camera call in between must
    // cope with a null one.
    RenderManager::CleanupClass();
    ASSERT_EQ(GetRenderManagerPtr(), nullptr);
    Camera& deep = MakeCamera(3.0f);
    Camera& shallow = MakeCamera(1.0f);
    Camera& inactive = MakeCamera(0.0f, false);
    shallow.SetDepth(2.0f);
    RenderTexture* texture = MakeRenderTexture();
    texture->SetWidth(32);
    texture->SetHeight(32);
    // Setting and clearing the texture would normally move the camera between lists. Without a
    // manager it only has to end with no target, so that it joins on screen later.
    deep.SetTargetTexture(texture);
    deep.SetTargetTexture(nullptr);
    EXPECT_FLOAT_EQ(shallow.GetAspect(), 1.0f);  // no window to take it from yet

    RenderManager::InitializeClass();
    RenderManager& manager = GetRenderManager();
    // Depth decides, not creation: shallow was made second but its changed depth 2 sorts before 3.
    // The inactive camera is missing because only active and enabled ones are taken in.
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&shallow, &deep}));
    EXPECT_TRUE(manager.GetOffscreenCameras().empty());
    manager.SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    EXPECT_FLOAT_EQ(shallow.GetAspect(), 2.0f);
    // Activation now registers the camera by the usual route, and depth 0 puts it in front.
    inactive.GetGameObject().Activate();
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&inactive, &shallow, &deep}));
}

TEST_F(RenderManagerTest, RemovingTheCurrentCameraPicksTheFirstOnScreenOne)
{
    Camera& a = MakeCamera(1.0f);
    Camera& b = MakeCamera(2.0f);
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(&b);
    // The camera is erased from the lists before a successor is taken from the front of the
    // on-screen one, so it can't succeed itself. When the last camera goes, the list is empty and
    // the current camera becomes null.
    b.SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCameraPtr(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(manager.GetCurrentCameraPtr(), nullptr);
}

TEST_F(RenderManagerTest, ChangesDuringAPassWaitForItsEnd)
{
    Camera& a = MakeCamera(0.0f);
    Camera& b = MakeCamera(1.0f, false);
    RenderManager& manager = GetRenderManager();
    // Stands in for a running pass: the activation and the disabling below are queued, and the
    // list keeps showing only a.
    manager.SetInsideRenderOrCull(true);
    b.GetGameObject().Activate();
    a.SetEnabled(false);
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&a}));
    // The flag has to be cleared before the queues are worked off. Were it still set, the add and
    // remove calls made there would just queue the same changes again.
    manager.SetInsideRenderOrCull(false);
    manager.AddRemoveCamerasDelayed();
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&b}));
}

TEST_F(RenderManagerTest, TargetTextureMovesACameraOffScreen)
{
    Camera& camera = MakeCamera();
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCamera(&camera);
    RenderTexture* texture = MakeRenderTexture();
    texture->SetWidth(64);
    texture->SetHeight(16);
    camera.SetTargetTexture(texture);
    // The texture replaces the window as the source of size, and 64 by 16 gives the aspect of 4.
    EXPECT_EQ(camera.GetCameraRect(false), Rectf(0.0f, 0.0f, 64.0f, 16.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 4.0f);
    EXPECT_TRUE(manager.GetOnscreenCameras().empty());
    EXPECT_EQ(Resolved(manager.GetOffscreenCameras()), (std::vector<Camera*>{&camera}));
    // Current again after the move, though it left the on-screen list.
    EXPECT_EQ(manager.GetCurrentCameraPtr(), &camera);
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(Resolved(manager.GetOnscreenCameras()), (std::vector<Camera*>{&camera}));
    EXPECT_TRUE(manager.GetOffscreenCameras().empty());
}

TEST_F(RenderManagerTest, BindingTheBackBufferViewsTheWindowFlippedWhereRowsRunDown)
{
    gGraphicsCaps.hasRenderToTexture = true;
    for (GfxDeviceRenderer renderer : {kGfxRendererMetal, kGfxRendererOpenGLES20})
    {
        RecordingGfxDevice* device = InstallRecordingGfxDevice(renderer);
        // The target height is what the flip is measured against.
        device->SetCurrentTargetSize(200, 100);
        GetRenderManager().SetWindowRect(Rectf(0.0f, 10.0f, 200.0f, 30.0f));
        ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0));
        // Metal counts rows from the top, so the window's lower edge at 10 with height 30 becomes
        // 100 - 10 - 30 = 60. OpenGL ES counts from the bottom and keeps 10.
        EXPECT_EQ(device->GetViewport(), renderer == kGfxRendererMetal ? RectT<int>(0, 60, 200, 30)
                                                                       : RectT<int>(0, 10, 200, 30))
            << renderer;
        // Reading the back buffer takes the window as it is.
        RectT<int> window;
        ASSERT_TRUE(RenderTexture::GetWindowRect(window));
        EXPECT_EQ(window, RectT<int>(0, 10, 200, 30));
        // Each round installs its own device, so this one is destroyed before the next renderer's
        // turn.
        DestroyRealGfxDevice();
    }
}

TEST_F(RenderManagerTest, WindowSizeReachesTheCamerasAspect)
{
    Camera& camera = MakeCamera();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 300.0f, 100.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 3.0f);
    // An aspect set by hand wins over the window: the square window below would otherwise make it
    // 1.
    camera.SetAspect(1.5f);
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.5f);
}
}  // namespace
