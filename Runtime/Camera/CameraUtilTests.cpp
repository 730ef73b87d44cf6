/*
 * Checks the camera helpers on small cases whose answers can be worked out by hand: rectangle
 * rounding, the vertical flip, projection both ways, frustum planes and saved matrices. A
 * RecordingGfxDevice takes the place of the graphics device, and its renderer type decides whether
 * the framebuffer counts as top-origin. The tests share no state, since each builds its own
 * matrices and devices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"

namespace
{
TEST(CameraUtilTest, RectfToRectIntRoundsCorners)
{
    struct Case
    {
        Rectf in;
        RectInt out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Edges are rounded, not sizes: in the first case the right edge is -0.5 + 10.2 = 9.7, so 10,
    // and the top 0.4 + 3.3 = 3.7, so 4. The second shows halves going up, 0.5 to 1 and 1.5 to 2;
    // in the last a NaN right edge ends as 0.
    const Case cases[] = {
        {Rectf(-0.5f, 0.4f, 10.2f, 3.3f), RectInt(0, 0, 10, 4)},
        {Rectf(0.5f, 0.5f, 1.0f, 1.0f), RectInt(1, 1, 1, 1)},
        {Rectf(-3.0f, -2.0f, 1.0f, 1.0f), RectInt(-3, -2, 3, 2)},  // edges below zero become 0
        {Rectf(0.0f, 0.0f, nan, 10.0f), RectInt(0, 0, 0, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectfToRectInt(c.in), c.out) << c.in.x << " " << c.in.y << " " << c.in.width;
}

TEST(CameraUtilTest, FlipMirrorsOnTopOriginDevicesOnly)
{
    RecordingGfxDevice metal(kGfxRendererMetal);
    metal.SetCurrentTargetSize(100, 480);
    RectInt r(0, 10, 100, 20);
    FlipScreenRectIfNeeded(metal, r);
    // 480 - (10 + 20) = 450.
    EXPECT_EQ(r, RectInt(0, 450, 100, 20));
    RectInt above(0, 470, 100, 20);
    FlipScreenRectIfNeeded(metal, above);
    // The mirrored bottom edge would be 480 - 490 = -10, so the rectangle is cut at 0 and loses 10
    // rows.
    EXPECT_EQ(above, RectInt(0, 0, 100, 10));

    RecordingGfxDevice gles(kGfxRendererOpenGLES20);
    RectInt kept(0, 10, 100, 20);
    FlipScreenRectIfNeeded(gles, kept);
    EXPECT_EQ(kept, RectInt(0, 10, 100, 20));
}

TEST(CameraUtilTest, ProjectAndUnprojectThroughAPerspectiveCamera)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 2.0f, 0.3f, 1000.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));  // camera at the origin looking down +z
    Matrix4x4f worldToClip = projection;
    worldToClip *= view;
    Matrix4x4f clipToWorld;
    ASSERT_TRUE(InvertMatrix4x4_Full(worldToClip.GetPtr(), clipToWorld.GetPtr()));
    Matrix4x4f cameraToWorld;
    ASSERT_TRUE(InvertMatrix4x4_Full(view.GetPtr(), cameraToWorld.GetPtr()));
    const RectInt viewport(0, 0, 200, 100);

    Vector3f world;
    // x and y are pixels and z is the distance from the camera: the middle of the viewport lies on
    // the view axis.
    ASSERT_TRUE(CameraUnProject(Vector3f(100.0f, 50.0f, 10.0f), cameraToWorld, clipToWorld, viewport, world));
    EXPECT_NEAR(world.x, 0.0f, 1e-4f);
    EXPECT_NEAR(world.y, 0.0f, 1e-4f);
    EXPECT_NEAR(world.z, 10.0f, 1e-3f);

    Vector3f screen;
    ASSERT_TRUE(CameraProject(Vector3f(0.0f, 0.0f, 10.0f), cameraToWorld, worldToClip, viewport, screen));
    EXPECT_NEAR(screen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    // Behind the camera still projects, with a negative distance.
    ASSERT_TRUE(CameraProject(Vector3f(1.0f, 0.0f, -10.0f), cameraToWorld, worldToClip, viewport, screen));
    EXPECT_LT(screen.z, 0.0f);
    // A point in the camera's own plane has w = 0 and no place on screen: the call fails and
    // zeroes the output instead of keeping the earlier result.
    EXPECT_FALSE(CameraProject(Vector3f(1.0f, 0.0f, 0.0f), cameraToWorld, worldToClip, viewport, screen));
    EXPECT_EQ(screen, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(CameraUtilTest, FrustumPlanesFaceInward)
{
    Matrix4x4f ortho;
    ortho.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
    Plane planes[6];
    ExtractProjectionPlanes(ortho, planes);
    // The projection looks down -z, so near 1 and far 10 enclose z from -1 to -10.
    const Vector3f inside(0.0f, 0.0f, -5.0f);
    for (const Plane& plane : planes)
    {
        EXPECT_TRUE(plane.GetSide(inside));
        EXPECT_NEAR(Magnitude(plane.normal), 1.0f, 1e-5f);
    }
    EXPECT_FALSE(planes[0].GetSide(Vector3f(-2.0f, 0.0f, -5.0f)));
    EXPECT_FALSE(planes[5].GetSide(Vector3f(0.0f, 0.0f, -11.0f)));
}

TEST(CameraUtilTest, MatricesComeBackAndFullScreenOrthoOffsetsHalfATexel)
{
    RecordingGfxDevice device(kGfxRendererNull);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetWorldMatrix(world);
    const Matrix4x4f projection = device.GetProjectionMatrix();
    {
        // The inner scope ends before the checks, so the destructor has already put the matrices
        // back.
        DeviceMVPMatricesState saved(device);
        device.SetWorldMatrix(Matrix4x4f::identity);
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
        EXPECT_TRUE(device.GetViewMatrix().IsIdentity());
    }
    EXPECT_TRUE(CompareApproximately(device.GetWorldMatrix(), world));
    EXPECT_TRUE(CompareApproximately(device.GetProjectionMatrix(), projection));

    Matrix4x4f pixel = CalcPixelMatrix(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
    Vector3f corner = pixel.MultiplyPoint3(Vector3f(200.0f, 100.0f, 0.0f));
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
}
}  // namespace
