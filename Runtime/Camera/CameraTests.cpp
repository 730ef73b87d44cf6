/*
 * Google Test cases that fix what a camera reports after its state is set: stored defaults and
 * serialized form, repair of bad values, viewport and projection arithmetic, choice of rendering
 * path, HDR, target displays and target surfaces. Tests obtain cameras from MakeCamera, change
 * them through setters and compare the getters' answers. Several also write state shared outside
 * the camera, such as gGraphicsCaps, the camera environment, the display queries and the captured
 * log, so each of these has to be set before the query that depends on it. The CameraTargetTest
 * cases use a recording device and compare surfaces by address.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "PlatformDependent/CommonApple/DisplayQueries.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"

using cameratest::CameraTest;

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new cameratest::Environment);

// Counts the captured log lines that contain the text; a line counts once even if the text occurs
// in it twice. Lines from earlier steps count too, so the tests call testlog::Clear() before the
// step they measure.
int CountLines(const std::string& part)
{
    int n = 0;
    for (const std::string& line : testlog::Lines())
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(CameraTest, NewCameraHasTheStoredDefaults)
{
    Camera& camera = MakeCamera();
    EXPECT_EQ(camera.GetClearFlags(), Camera::kSkybox);
    // The colour defaults are bytes divided by 255, for example 49 / 255 = 0.192..., which a float
    // can't hold exactly. EXPECT_FLOAT_EQ allows a few units in the last place, while values such
    // as 60 and 1000 are exact and use EXPECT_EQ.
    const ColorRGBAf background = camera.GetBackgroundColor();
    EXPECT_FLOAT_EQ(background.r, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.g, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.b, 121.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.a, 5.0f / 255.0f);
    EXPECT_EQ(camera.GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.3f);
    EXPECT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_EQ(camera.GetOrthographicSize(), 5.0f);
    EXPECT_EQ(camera.GetDepth(), 0.0f);
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(camera.GetCullingMask(), 0xFFFFFFFFu);
    // -1 is a stored value in its own right and not a path: CalculateRenderingPath resolves it
    // through the project's setting.
    EXPECT_EQ(camera.GetRenderingPath(), -1);
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FLOAT_EQ(camera.GetStereoSeparation(), 0.022f);
    EXPECT_EQ(camera.GetStereoConvergence(), 10.0f);
    // The aspect follows the window (200 x 100).
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
}

// Pins the names, the order and one version number of the serialized fields, then checks that the
// values survive a plain round trip and a read through a tree with an older field name.
TEST_F(CameraTest, StoredFormKeepsItsOrderAndValues)
{
    Camera& camera = MakeCamera();
    camera.SetDepth(3.0f);
    camera.SetOrthographic(true);
    camera.SetCullingMask(0x55u);
    TypeTree tree;
    GenerateTypeTree(camera, tree, 0);
    // These strings are part of the stored format, blanks and uneven capitals included, so
    // renaming one here to match a getter would stop the test from guarding existing data.
    const char* expected[] = {"m_ClearFlags", "m_BackGroundColor", "m_NormalizedViewPortRect", "near clip plane",
                              "far clip plane", "field of view", "orthographic", "orthographic size", "m_Depth",
                              "m_CullingMask", "m_RenderingPath", "m_TargetTexture", "m_TargetDisplay", "m_HDR",
                              "m_OcclusionCulling", "m_StereoConvergence", "m_StereoSeparation"};
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().Children(); child; child = child.Next())
        names.push_back(child.Name());
    // This has to be an ASSERT: with fewer children than expected names, the unsigned subtraction
    // below would wrap and the loop would index far outside the vector.
    ASSERT_GE(names.size(), std::size(expected));
    // The list is matched against the tail of the children, so fields stored ahead of the camera's
    // own don't matter. With 20 children and 17 expected names, the comparison starts at index 3.
    const size_t first = names.size() - std::size(expected);
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(names[first + i], expected[i]);
    EXPECT_EQ(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_CullingMask").GetNode().m_Version, 2);
    EXPECT_STREQ(FindAttributeInTypeTreeNoArrays(tree.Root(), "m_TargetTexture").Type(), "PPtr<RenderTexture>");

    const std::vector<uint8_t> bytes = transfertest::Write(camera);
    // A new camera has depth 0 and a mask of all ones, so reading 3 and 0x55 back proves that the
    // values came from the bytes.
    Camera& other = MakeCamera();
    transfertest::Read(other, bytes);
    EXPECT_EQ(other.GetDepth(), 3.0f);
    EXPECT_TRUE(other.GetOrthographic());
    EXPECT_EQ(other.GetCullingMask(), 0x55u);

    // Older files name the projection switch "is ortho graphic".
    Camera& renamed = MakeCamera();
    // Only the name in the type tree is changed before the read. The depth check afterwards shows
    // that the fields around the renamed one are still matched.
    cameratest::SafeReadThroughTree(camera, renamed, [](TypeTree& t) {
        t.AssignNameString(cameratest::FindChild(t, "orthographic"), "is ortho graphic");
    });
    EXPECT_TRUE(renamed.GetOrthographic());
    EXPECT_EQ(renamed.GetDepth(), 3.0f);
}

TEST_F(CameraTest, ConsistencyRepairsPathNearFarAndNonFiniteValues)
{
    Camera& camera = MakeCamera();
    camera.SetNear(0.0f);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    // The near plane is still 0.01 from the repair above, so a far plane of 0.005 lies in front of
    // it. The repair has to bring far beyond near, here to 0.02.
    camera.SetFar(0.005f);
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02f);

    struct Case
    {
        int stored, repaired;
    };
    // Paths outside -1 to 3 go to the nearer end, so 7 becomes 3 and -5 becomes -1, while 2 is
    // inside the range and must stay as it is.
    for (Case c : {Case{7, 3}, Case{-5, -1}, Case{2, 2}})
    {
        camera.SetRenderingPath(c.stored);
        camera.CheckConsistency();
        EXPECT_EQ(camera.GetRenderingPath(), c.repaired) << c.stored;
    }

    // Cleared before the setters, so the count below covers both them and the consistency check.
    testlog::Clear();
    camera.SetFov(std::numeric_limits<float>::quiet_NaN());
    camera.SetFar(std::numeric_limits<float>::infinity());
    camera.SetNormalizedViewportRect(Rectf(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 1.0f));
    camera.CheckConsistency();
    EXPECT_EQ(camera.GetFov(), 60.0f);
    EXPECT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    // Three fields are bad at once, yet one message is expected for the whole camera, not one per
    // field.
    EXPECT_EQ(CountLines("not finite"), 1);
}

TEST_F(CameraTest, ViewportsClampToTheTargetAndOffTargetOnesAreNotValid)
{
    Camera& camera = MakeCamera();
    camera.SetNormalizedViewportRect(Rectf(-0.5f, 0.0f, 1.0f, 1.0f));
    // The window is 200 x 100. A viewport from x = -0.5 to 0.5 covers pixels -100 to 100, and
    // clipping at the left edge leaves 0 to 100, so the width shrinks instead of the rectangle
    // moving.
    EXPECT_EQ(camera.GetCameraRect(true), Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    EXPECT_EQ(camera.GetScreenViewportRectInt(), RectInt(0, 0, 100, 100));
    EXPECT_TRUE(camera.IsValidToRender());

    struct Case
    {
        Rectf viewport;
        bool valid;
    };
    // The first viewport starts at pixel 200, exactly on the right edge, and the second ends
    // exactly on the bottom edge; touching an edge leaves no area. The third has no width. The
    // last reaches past the window but still covers its upper right quarter.
    const Case cases[] = {{Rectf(1.0f, 0.0f, 1.0f, 1.0f), false}, {Rectf(0.0f, -1.0f, 1.0f, 1.0f), false},
                          {Rectf(0.0f, 0.0f, 0.0f, 1.0f), false}, {Rectf(0.5f, 0.5f, 1.0f, 1.0f), true}};
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.viewport);
        EXPECT_EQ(camera.IsValidToRender(), c.valid) << c.viewport.x << " " << c.viewport.y;
    }
    // The full viewport is put back so that the equal near and far planes, which leave no depth
    // range, are the one reason for the refusal.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera.SetNear(5.0f);
    camera.SetFar(5.0f);
    EXPECT_FALSE(camera.IsValidToRender());
}

TEST_F(CameraTest, ProjectionsLookDownTheTransformForward)
{
    Camera& camera = MakeCamera();
    Transform& transform = *camera.GetGameObject().QueryComponentTransform();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    bool ok = false;
    // The point is 10 units straight ahead of the camera along +z, so it lands in the middle of
    // the 200 x 100 window, and z carries the distance along the view axis, not a clip depth.
    const Vector3f centre = camera.WorldToScreenPoint(Vector3f(1.0f, 2.0f, 13.0f), &ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // On the camera plane nothing projects.
    const Vector3f onPlane = camera.WorldToScreenPoint(Vector3f(2.0f, 2.0f, 3.0f), &ok);
    // The point shares the camera's z, so its clip w is 0 and can't be divided by. CameraProject
    // then reports failure and writes zeros instead of leaving the output untouched.
    EXPECT_FALSE(ok);
    EXPECT_EQ(onPlane, Vector3f(0.0f, 0.0f, 0.0f));
    // The viewport centre at 10 units lies 10 units in front.
    const Vector3f back = camera.ViewportToWorldPoint(Vector3f(0.5f, 0.5f, 10.0f));
    EXPECT_NEAR(back.x, 1.0f, 1e-3f);
    EXPECT_NEAR(back.y, 2.0f, 1e-3f);
    EXPECT_NEAR(back.z, 13.0f, 1e-3f);
    const Vector3f viewport = camera.WorldToViewportPoint(Vector3f(1.0f, 2.0f, 13.0f));
    EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-4f);
    // Moving the transform is seen at once.
    transform.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    // From the origin the depth of z = 4 is 4. A view matrix kept from the old position at z = 3
    // would give 1.
    EXPECT_NEAR(camera.WorldToScreenPoint(Vector3f(0.0f, 0.0f, 4.0f)).z, 4.0f, 1e-4f);
}

TEST_F(CameraTest, OrthographicRaysAreParallelToTheForwardAxis)
{
    Camera& camera = MakeCamera();
    camera.SetOrthographic(true);
    // A yaw of 90 degrees turns the forward axis from +z to +x, which is why the directions below
    // are expected to have x = 1 and z = 0.
    camera.GetGameObject().QueryComponentTransform()->SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
    const Ray a = camera.ScreenPointToRay(Vector2f(10.0f, 10.0f));
    const Ray b = camera.ScreenPointToRay(Vector2f(150.0f, 70.0f));
    EXPECT_NEAR(a.GetDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.GetDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(a.GetDirection().z, 0.0f, 1e-5f);
    // Parallel rays can differ in nothing but their start, so two separate screen points must give
    // two separate origins.
    EXPECT_GT(Magnitude(a.GetOrigin() - b.GetOrigin()), 1.0f);
    // Perspective rays through different points diverge.
    camera.SetOrthographic(false);
    const Ray c = camera.ScreenPointToRay(Vector2f(10.0f, 10.0f));
    const Ray d = camera.ScreenPointToRay(Vector2f(150.0f, 70.0f));
    EXPECT_GT(Magnitude(c.GetDirection() - d.GetDirection()), 0.1f);
}

TEST_F(CameraTest, DeferredPathsFallBackToForward)
{
    // All three capabilities are on, so a fallback to forward below can only come from the
    // projection and not from the hardware.
    gGraphicsCaps.hasPrePassRenderLoop = true;
    gGraphicsCaps.hasDeferredShading = true;
    gGraphicsCaps.hasRenderToTexture = true;
    Camera& camera = MakeCamera();
    for (int path : {2, 3})
    {
        camera.SetRenderingPath(path);
        camera.SetOrthographic(false);
        // The previous pass leaves an explicit skewed matrix on the camera. Without this reset,
        // path 3 would start out skewed and the first expectation would fail.
        camera.ResetProjectionMatrix();
        EXPECT_EQ(camera.CalculateRenderingPath(), path);
        camera.SetOrthographic(true);
        EXPECT_EQ(camera.CalculateRenderingPath(), 1) << "orthographic " << path;
        camera.SetOrthographic(false);
        Matrix4x4f oblique = camera.GetProjectionMatrix();
        // Row 2, column 0 is zero in an ordinary perspective matrix. A value there makes clip
        // depth depend on x, which tilts the near and far planes, and the deferred paths must then
        // give way to path 1.
        oblique.Get(2, 0) = 0.25f;
        camera.SetProjectionMatrix(oblique);
        EXPECT_EQ(camera.CalculateRenderingPath(), 1) << "skewed " << path;
    }
    // -1 asks the project's setting.
    camera.ResetProjectionMatrix();
    camera.SetRenderingPath(-1);
    EXPECT_EQ(camera.CalculateRenderingPath(), 1);
    CameraEnvironment environment;
    // The callback answers 0, unlike the 1 seen just before, so the changed result shows that -1
    // is resolved at each query and not once.
    environment.renderingPath = [] { return 0; };
    SetCameraEnvironment(environment);
    EXPECT_EQ(camera.CalculateRenderingPath(), 0);
}

TEST_F(CameraTest, HDRWithForwardAntiAliasingIsOffAndWarnsOnLoad)
{
    // Format 2 has to be marked as supported for HDR to be on in the first check; it also rules
    // out the missing-format message that the last expectation counts.
    gGraphicsCaps.supportsRenderTextureFormat[2] = true;
    Camera& camera = MakeCamera();
    camera.SetRenderingPath(1);
    camera.SetHDR(true);
    EXPECT_TRUE(camera.CalculateUsingHDR());
    CameraEnvironment environment;
    environment.antiAliasing = [] { return 2; };
    SetCameraEnvironment(environment);
    EXPECT_FALSE(camera.CalculateUsingHDR());
    // Discards whatever was logged so far, so the warning counted below must come from
    // AwakeFromLoad itself.
    testlog::Clear();
    camera.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(CountLines("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                         "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                         "to use HDR."),
              1);
    EXPECT_EQ(CountLines("HDR RenderTexture format is not supported"), 0);
}

TEST_F(CameraTest, ExplicitProjectionGivesBackItsPlanes)
{
    Camera& camera = MakeCamera();
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 2.0f, 50.0f);
    camera.SetProjectionMatrix(projection);
    // The camera's own planes are still 0.3 and 1000, so 2 and 50 can only have been recovered
    // from the matrix. Far gets the wider tolerance because it rests on a small difference: with z
    // running from -w to w, the depth scale is -52 / 48 = -1.083, only 0.083 away from -1.
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-3f);
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    // The skybox keeps the frustum's shape at another near distance.
    const Matrix4x4f skybox = camera.GetSkyboxProjectionMatrix(0.5f);
    // Elements (0, 0) and (1, 1) hold the horizontal and vertical scale, that is, the opening
    // angles. They must not change when only the near distance does.
    EXPECT_NEAR(skybox.Get(0, 0), projection.Get(0, 0), 1e-4f);
    EXPECT_NEAR(skybox.Get(1, 1), projection.Get(1, 1), 1e-4f);
}
// A plain function, because the display query takes its address.
int TwoDisplays()
{
    return 2;
}

TEST_F(CameraTest, ACameraOfAMissingDisplayTurnsItselfOff)
{
    struct Case
    {
        bool twoDisplays;
        uint32_t target;
        bool stays;
    };
    // Without the shell's answer there is one display, the main screen.
    const Case cases[] = {{false, 0, true}, {false, 1, false}, {true, 1, true}, {true, 2, false}, {true, 0xFFFFFFFFu, false}};
    for (const Case& c : cases)
    {
        DisplayQueries queries;
        if (c.twoDisplays)
            queries.displayCount = &TwoDisplays;
        // Installed for every case, also when displayCount is left unset, so that the answer of
        // the case before doesn't linger.
        SetDisplayQueries(queries);
        Camera& camera = MakeCamera(0.0f, false);
        // The target is chosen before Activate, so the camera meets the missing display at the
        // moment it is switched on.
        camera.SetTargetDisplay(c.target);
        camera.GetGameObject().Activate();
        const RenderManager::CameraContainer& list = GetRenderManager().GetOnscreenCameras();
        const bool listed = std::find(list.begin(), list.end(), PPtr<Camera>(&camera)) != list.end();
        EXPECT_EQ(camera.GetEnabled(), c.stays) << c.target;
        EXPECT_EQ(listed, c.stays) << c.target;
        // Turned on again while the display is still missing, it goes off again.
        camera.SetEnabled(true);
        EXPECT_EQ(camera.GetEnabled(), c.stays) << c.target;
    }
    // The queries outlive this test, and later ones would otherwise still see two displays.
    SetDisplayQueries(DisplayQueries());
}

// A camera on the recording device (the suite name is this file's own).
class CameraTargetTest : public cameratest::RecordingDeviceTest
{
};

TEST_F(CameraTargetTest, ExplicitTargetSurfacesSizeTheCameraAndTheScreenIsTheBackBuffer)
{
    Camera& camera = MakeCamera();
    EXPECT_EQ(camera.GetTargetColorBuffer(0), device->GetBackBufferColorSurface());
    EXPECT_EQ(camera.GetTargetDepthBuffer(), device->GetBackBufferDepthSurface());

    // Points the camera at surfaces held by this local object, so it has to stay alive as long as
    // the camera may use them. The size of 64 x 32 becomes the camera's rectangle.
    const cameratest::ExplicitSurfaces surfaces(camera);
    EXPECT_EQ(camera.GetTargetColorBuffer(0), &surfaces.color);
    EXPECT_EQ(camera.GetTargetDepthBuffer(), &surfaces.depth);
    EXPECT_EQ(camera.GetCameraRect(true), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);

    // A render texture's own surfaces are read when asked, as it rebuilds them.
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.supportsRenderTextureFormat[0] = true;
    RenderTexture* texture = MakeRenderTexture();
    // The texture is attached before Create() on purpose: the colour surface checked afterwards is
    // the one made later, which a pointer remembered at this call could not be.
    camera.SetTargetTexture(texture);
    EXPECT_EQ(camera.GetTargetBuffersOriginatedFrom(), texture);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(camera.GetTargetColorBuffer(0), texture->GetColorSurface());
    EXPECT_FALSE(camera.GetStereoEnabled());

    // Clearing the texture leads back to the window and its 200 x 100 size, not to the explicit
    // surfaces set earlier.
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(camera.GetTargetColorBuffer(0), device->GetBackBufferColorSurface());
    EXPECT_EQ(camera.GetCameraRect(true), Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    texture->Release();
}

TEST_F(CameraTargetTest, OnlyAScreenCameraThatKeepsWhatIsUnderItCompositesOnTheScreen)
{
    struct Case
    {
        uint32_t clearFlags;
        bool needsRT, targetTexture, multisampled, restricted;
        bool composites;
    };
    // The fifth and sixth rows repeat the first with one condition changed, either the need for a
    // render texture or a target texture; each alone is enough to rule out compositing on the
    // screen.
    const Case cases[] = {
        {Camera::kDepthOnly, false, false, false, false, true},
        {Camera::kDontClear, false, false, false, false, true},
        {Camera::kSolidColor, false, false, false, false, false},
        {Camera::kSkybox, false, false, false, false, false},
        {Camera::kDepthOnly, true, false, false, false, false},
        {Camera::kDepthOnly, false, true, false, false, false},
        // Multisampling on the screen composites there whatever is cleared...
        {Camera::kSolidColor, false, false, true, false, true},
        // ...unless the device restricts it.
        {Camera::kSolidColor, false, false, true, true, false},
    };
    cameratest::QualityScope quality;
    RenderTexture* texture = MakeRenderTexture();
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera();
        camera.SetClearFlags(c.clearFlags);
        camera.SetTargetTexture(c.targetTexture ? texture : nullptr);
        gGraphicsCaps.hasMultiSample = c.multisampled;
        gGraphicsCaps.hasMultiSampleRestriction = c.restricted;
        // The device capability and the quality level change together, so a multisampled row means
        // 4 samples on a device that can provide them.
        quality.Level().antiAliasing = c.multisampled ? 4 : 0;
        EXPECT_EQ(camera.GetUsesScreenForCompositing(c.needsRT), c.composites)
            << c.clearFlags << " " << c.needsRT << c.targetTexture << c.multisampled << c.restricted;
    }
    // A restricted device renders multisampled cameras through a texture.
    Camera& camera = MakeCamera();
    // The last row leaves hasMultiSample on and antiAliasing at 4, and this camera starts from
    // that state.
    camera.SetRenderingPath(Camera::kRenderPathForward);
    gGraphicsCaps.hasMultiSampleRestriction = true;
    camera.AddImageFilter(ImageFilter());
    EXPECT_TRUE(camera.CalculateNeedsToRenderIntoRT());
}

TEST_F(CameraTargetTest, ADestroyedCameraReleasesItsTargetTexture)
{
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.supportsRenderTextureFormat[0] = true;
    Camera& camera = MakeCamera();
    RenderTexture* texture = MakeRenderTexture();
    camera.SetTargetTexture(texture);
    // Without this assertion the last check would also hold for a texture that was never created.
    ASSERT_TRUE(texture->Create());
    // From here on the camera reference must not be used. The texture object itself lives on, and
    // only its created state is expected to end.
    DestroyObjectHighLevel(&camera);
    EXPECT_FALSE(texture->IsCreated());
}
}  // namespace
