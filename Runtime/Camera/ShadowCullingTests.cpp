#include "Runtime/Camera/ShadowCulling.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector4.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
class ShadowCullingTest : public cameratest::CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        Level().shadows = 1;
        Level().shadowDistance = 50.0f;
    }
    QualitySetting& Level() { return quality.Level(); }
    // At the origin looking along +z, far plane 100.
    Camera& ViewCamera()
    {
        Camera& camera = MakeCamera();
        camera.SetFar(100.0f);
        return camera;
    }
    cameratest::QualityScope quality;
};

// An orthographic box x in [0, 20], y in [-5, 5], z in [0.3, 100]: planes
// left, right, bottom, top, near, far and the clip-to-world matrix.
struct Box
{
    Box()
    {
        planes[0] = Plane(Vector3f(1, 0, 0), 0.0f);
        planes[1] = Plane(Vector3f(-1, 0, 0), 20.0f);
        planes[2] = Plane(Vector3f(0, 1, 0), 5.0f);
        planes[3] = Plane(Vector3f(0, -1, 0), 5.0f);
        planes[4] = Plane(Vector3f(0, 0, 1), -0.3f);
        planes[5] = Plane(Vector3f(0, 0, -1), 100.0f);
        clipToWorld.Get(0, 0) = 10.0f;
        clipToWorld.Get(0, 3) = 10.0f;
        clipToWorld.Get(1, 1) = 5.0f;
        clipToWorld.Get(2, 2) = 49.85f;
        clipToWorld.Get(2, 3) = 50.15f;
    }
    ShadowCasterCull Cull(int lightType, const Vector3f& light) const
    {
        ShadowCasterCull out;
        const bool none[6] = {};
        CalculateShadowCasterCull(true, planes, clipToWorld, Vector3f(10, 0, 0), 1.0f, 1.0f, lightType, light, out,
                                  none);
        return out;
    }
    Plane planes[6];
    Matrix4x4f clipToWorld = Matrix4x4f::identity;
};

// Planes through a side edge (parallel to z): normals in the xy plane that
// are none of the box's side normals.
int SideSilhouettes(const ShadowCasterCull& cull)
{
    int count = 0;
    for (int i = 0; i < cull.planeCount; ++i)
    {
        const Vector3f& n = cull.planes[i].normal;
        bool side = false;
        for (const Vector3f& axis : {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, -1, 0)})
            side = side || CompareApproximately(n, axis);
        count += std::fabs(n.z) < 1e-4f && !side ? 1 : 0;
    }
    return count;
}

const Plane* FindPlane(const ShadowCasterCull& cull, const Vector3f& normal)
{
    for (int i = 0; i < cull.planeCount; ++i)
        if (CompareApproximately(cull.planes[i].normal, normal))
            return &cull.planes[i];
    return nullptr;
}

TEST_F(ShadowCullingTest, ALightOnACameraPlaneKeepsItMovedThroughTheLightButBuildsNoSilhouetteFromIt)
{
    // The light sits far below the box (bottom plane dropped), s from the left plane.
    const Box box;
    const struct
    {
        float s;
        bool leftKept;
        float leftDistanceAtLight;
        int sideSilhouettes;
    } cases[] = {
        {0.02f, true, 0.02f, 2},   // left-bottom and right-bottom
        {-0.005f, true, 0.0f, 1},  // left is kept but invalid: right-bottom only
        {-0.01f, false, 0.0f, 2},  // left dropped: top-left and right-bottom
    };
    for (const auto& c : cases)
    {
        const Vector3f light(c.s, -8.0f, 50.0f);
        const ShadowCasterCull cull = box.Cull(Light::kPoint, light);
        const Plane* left = FindPlane(cull, Vector3f(1, 0, 0));
        ASSERT_EQ(left != nullptr, c.leftKept) << c.s;
        if (left != nullptr)
        {
            EXPECT_NEAR(left->GetDistanceToPoint(light), c.leftDistanceAtLight, 1e-6f) << c.s;
        }
        EXPECT_EQ(FindPlane(cull, Vector3f(0, 1, 0)), nullptr) << c.s;
        EXPECT_EQ(SideSilhouettes(cull), c.sideSilhouettes) << c.s;
    }
}

TEST_F(ShadowCullingTest, ADirectionalLightAlongAFrustumEdgeAddsNoPlaneForThatEdge)
{
    // Tilted toward -x the light faces the left and far planes only. Its
    // silhouette runs along the left-bottom and top-left edges (parallel to
    // z) and the near-left and three far edges; nearly along z the two side
    // edges give no plane.
    const Box box;
    const float tilts[][2] = {{0.1f, 8.0f}, {0.0005f, 6.0f}};
    for (const auto& t : tilts)
    {
        const ShadowCasterCull cull = box.Cull(Light::kDirectional, Normalize(Vector3f(-t[0], 0.0f, 1.0f)));
        EXPECT_EQ(cull.planeCount, int(t[1])) << t[0];
        EXPECT_NE(FindPlane(cull, Vector3f(1, 0, 0)), nullptr);
        EXPECT_NE(FindPlane(cull, Vector3f(0, 0, -1)), nullptr);
    }
    // Every plane is kept by a point inside the box.
    const ShadowCasterCull cull = box.Cull(Light::kDirectional, Normalize(Vector3f(-0.1f, 0.0f, 1.0f)));
    for (int i = 0; i < cull.planeCount; ++i)
        EXPECT_GE(cull.planes[i].GetDistanceToPoint(Vector3f(10, 0, 50)), 0.0f) << i;
}

TEST_F(ShadowCullingTest, SphereOffsetFadeAndFadeCentreFollowTheCameraAndTheFit)
{
    Camera& camera = ViewCamera();
    const float fovs[][2] = {{60.0f, 0.4f * (2.0f / 3.0f)}, {180.0f, 0.0f}, {200.0f, 0.0f}, {-10.0f, 0.4f}};
    for (const auto& f : fovs)
    {
        camera.SetFov(f[0]);
        EXPECT_NEAR(CalculateShadowSphereOffset(camera), f[1], 1e-5f) << f[0];
    }
    camera.SetFov(60.0f);
    camera.SetOrthographic(true);
    EXPECT_EQ(CalculateShadowSphereOffset(camera), 0.4f);
    camera.SetOrthographic(false);

    Vector4f fade;
    CalculateLightShadowFade(camera, 0.75f, 50.0f, 0.0f, fade);
    EXPECT_EQ(fade.x, 0.25f);
    EXPECT_EQ(fade.y, std::numeric_limits<float>::infinity());
    EXPECT_EQ(fade.z, 0.0f);
    EXPECT_EQ(fade.w, 1.0f);
    // The fade rises from 0 at 30 to 1 at 40.
    CalculateLightShadowFade(camera, 0.75f, 50.0f, 40.0f, fade);
    EXPECT_NEAR(fade.y, 2.0f, 1e-6f);
    EXPECT_NEAR(30.0f * fade.z + fade.w, 0.0f, 1e-5f);
    EXPECT_NEAR(40.0f * fade.z + fade.w, 1.0f, 1e-5f);

    Vector4f center;
    float distance = 0.0f;
    float range = 0.0f;
    Level().shadowProjection = 1;
    CalculateLightShadowCenterAndType(camera, center, distance, range);
    const float k = 0.4f * (2.0f / 3.0f);
    EXPECT_EQ(distance, 50.0f);
    EXPECT_NEAR(range, (1.0f - k) * 50.0f, 1e-4f);
    EXPECT_NEAR(center.z, k * 50.0f, 1e-4f);
    EXPECT_EQ(center.w, 1.0f);
    Level().shadowProjection = 0;
    CalculateLightShadowCenterAndType(camera, center, distance, range);
    EXPECT_EQ(range, 50.0f);
    EXPECT_EQ(center, Vector4f(0, 0, 0, 0));
}

TEST_F(ShadowCullingTest, AnObliqueCameraCullsWithItsImplicitProjection)
{
    Camera& camera = ViewCamera();
    ShadowCullData plain;
    SetupShadowCullData(camera, camera.GetPosition(), ShaderReplaceData(), nullptr, plain);
    EXPECT_TRUE(CompareApproximately(plain.cameraWorldToClip, plain.actualWorldToClip));

    Matrix4x4f oblique = camera.GetProjectionMatrix();
    oblique.Get(2, 0) = 0.5f;
    camera.SetProjectionMatrix(oblique);
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), ShaderReplaceData(), nullptr, data);
    Matrix4x4f implicit = camera.GetImplicitProjectionMatrix(camera.GetNear(), camera.GetFar());
    implicit *= camera.GetWorldToCameraMatrix();
    EXPECT_TRUE(CompareApproximately(data.cameraWorldToClip, implicit));
    EXPECT_FALSE(CompareApproximately(data.actualWorldToClip, implicit));
    EXPECT_TRUE(CompareApproximately(data.cameraWorldToClip, plain.cameraWorldToClip));
}

TEST_F(ShadowCullingTest, CascadesTakeTheCastersTheirSpheresAndPlanesReach)
{
    Camera& camera = ViewCamera();
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), ShaderReplaceData(), nullptr, data);
    const AABB boxes[] = {AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), AABB(Vector3f(0, 0, 40), Vector3f(1, 1, 1)),
                          AABB(Vector3f(20, 0, 10), Vector3f(1, 1, 1)),
                          AABB(Vector3f(10.5f, 0, 10), Vector3f(1, 1, 1))};
    ShadowCasterData casters[4];
    auto reset = [&]
    {
        for (int i = 0; i < 4; ++i)
        {
            casters[i].worldAABB = &boxes[i];
            casters[i].visibleCascades = 5;
        }
    };
    // The light looks along +z: its x and y are the world's.
    const Quaternionf rotation;
    const Vector3f direction(0, 0, 1);
    ShadowCascadeInfo cascades[2];
    cascades[0].enabled = cascades[1].enabled = true;
    cascades[0].outerSphereCenter = Vector3f(0, 0, 10);
    cascades[0].outerSphereRadius = 10.0f;
    cascades[0].minViewDistance = camera.GetNear();
    cascades[0].maxViewDistance = 15.0f;
    cascades[1].minViewDistance = 15.0f;
    cascades[1].maxViewDistance = 50.0f;

    // The close fit with one cascade leaves the casters alone.
    Level().shadowProjection = 0;
    reset();
    CullDirectionalCascades(casters, 4, cascades, 1, rotation, direction, data);
    for (const ShadowCasterData& caster : casters)
        EXPECT_EQ(caster.visibleCascades, 5u);

    // The stable fit tests the sphere in the light's xy plane only: depth
    // does not matter, 20 units aside misses 10 + 1.73, 10.5 does not.
    Level().shadowProjection = 1;
    reset();
    CullDirectionalCascades(casters, 4, cascades, 1, rotation, direction, data);
    const uint32_t spheres[] = {1, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(casters[i].visibleCascades, spheres[i]) << i;

    // Two cascades of the close fit: a light slanting down and ahead faces
    // the far plane, which each cascade moves to its own end.
    Level().shadowProjection = 0;
    reset();
    CullDirectionalCascades(casters, 2, cascades, 2, rotation, Normalize(Vector3f(0, -1, 1)), data);
    EXPECT_EQ(casters[0].visibleCascades & 1u, 1u);
    EXPECT_EQ(casters[1].visibleCascades, 2u);
}
}  // namespace
