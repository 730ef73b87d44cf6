// Shared by the light culling and light selection tests: lights placed in the
// world, a job queue with a chosen core count, a simple view and a renderer
// double that visible nodes can point at.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettingsInterface.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace lighttest
{
// Builds by hand what light culling and light selection take in: lights, active light records,
// visible nodes, shadow cull data and lightmap answers. LightingTest starts the job system after
// the base set-up and stops it before the base tear-down, so jobs can run during a test body. A
// test makes a Light, turns it into a record with MakeActive and sets it against nodes from
// MakeNode. Those records hold plain pointers, so the light and the renderer have to outlive them.
class FakeRenderer final : public BaseRenderer
{
public:
    FakeRenderer() : BaseRenderer(1) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return materials[index]; }
    void UpdateTransformInfo() override {}

    uint32_t layer = 0;
    std::vector<PPtr<Material>> materials;
};

// Answers of the lightmap settings a test chooses.
class FakeLightmapSettings final : public ILightmapSettings
{
public:
    int GetLightmapsModeLegacy() const override { return dual ? 1 : 0; }
    bool GetUseDualLightmapsInForward() const override { return dual; }
    bool HasLightProbeTetrahedra() const override { return probes; }
    bool AreLightProbesBaked() const override { return probes; }
    bool GetLightProbeCoefficients(BaseRenderer&, const AABB&, SphericalHarmonicsL2& out) override
    {
        // The coefficients are written even when the answer is false, so a caller has to go by the
        // return value.
        out = probeSH;
        return probes;
    }

    bool dual = false;
    bool probes = false;
    SphericalHarmonicsL2 probeSH{};
};

// A perspective view from the origin along +z: 90 degrees, near 0.3, far 100.
inline Matrix4x4f ViewAlongZ(float nearPlane = 0.3f, float farPlane = 100.0f)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    Matrix4x4f flip;
    // The projection looks down negative z. The flip is applied to a point first, so (0, 0, 10)
    // becomes (0, 0, -10) and lands in front of the camera.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    projection *= flip;
    return projection;
}

// Camera and shadow planes start out equal; then shadow plane 5, the far one, is moved in to
// shadowDistance. With the default 50, a point at z = 60 gives -60 + 50 = -10 and lies outside,
// though the camera still sees it up to 100.
inline ShadowCullData MakeShadowCullData(float shadowDistance = 50.0f)
{
    ShadowCullData data;
    data.cameraWorldToClip = data.actualWorldToClip = ViewAlongZ();
    data.position = Vector3f(0.0f, 0.0f, 0.0f);
    data.viewDir = Vector3f(0.0f, 0.0f, 1.0f);
    // Near and far repeat the defaults of ViewAlongZ and have to change together with them, or the
    // planes and these numbers disagree.
    data.projectionNear = 0.3f;
    data.projectionFar = 100.0f;
    data.shadowDistance = shadowDistance;
    ExtractProjectionPlanes(data.cameraWorldToClip, data.cameraCullPlanes);
    ExtractProjectionPlanes(data.cameraWorldToClip, data.shadowCullPlanes);
    data.shadowCullPlanes[5].normal = Vector3f(0.0f, 0.0f, -1.0f);
    data.shadowCullPlanes[5].distance = shadowDistance;
    return data;
}

class LightingTest : public cameratest::CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        CreateJobSystem(CoreCount());
    }
    void TearDown() override
    {
        DestroyJobSystem();
        // Settings installed by a test may be an object that ends with it, so the global pointer
        // is dropped here.
        SetILightmapSettings(nullptr);
        CameraTest::TearDown();
    }
    // Read in SetUp, after construction, so a derived fixture's override takes effect. Three cores
    // give two workers.
    virtual int CoreCount() const { return 3; }

    Light& MakeLight(int type, const Vector3f& position, float range = 10.0f, float intensity = 1.0f)
    {
        Light& light = MakeComponent<Light>();
        light.SetType(type);
        light.SetRange(range);
        light.SetIntensity(intensity);
        light.GetGameObjectPtr()->QueryComponentTransform()->SetPosition(position);
        // Comes after the setters, so that it works from the final type, range, intensity and
        // position.
        light.Precalc();
        return light;
    }

    // An active light record for light as the light culling would make it.
    static ActiveLight MakeActive(Light& light, float luminance)
    {
        ActiveLight active;
        active.light = &light;
        active.lightType = light.GetType();
        active.lightRenderMode = light.GetRenderMode();
        active.cullingMask = light.GetCullingMask();
        active.position = light.GetWorldPosition();
        active.range = light.GetRange();
        active.luminance = luminance;
        active.isVisible = true;
        // The box is the cube around the range sphere, whatever the light type: a light at z = 5
        // with range 10 spans z from -5 to 15.
        active.bounds = AABB(light.GetWorldPosition(), Vector3f(light.GetRange(), light.GetRange(), light.GetRange()));
        return active;
    }

    // The matrix only translates, so the local and world boxes share one half size: centre z = 5
    // and half size 0.5 give 4.5 to 5.5 in the world.
    static VisibleNode MakeNode(FakeRenderer& renderer, const Vector3f& centre, float halfSize = 0.5f)
    {
        VisibleNode node;
        node.renderer = &renderer;
        node.worldMatrix.SetTranslate(centre);
        node.worldAABB = AABB(centre, Vector3f(halfSize, halfSize, halfSize));
        node.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(halfSize, halfSize, halfSize));
        return node;
    }
};
}  // namespace lighttest
