// Shadow maps drawn on the recording device: the map's shape for each light
// and cascade count, what the device is told for each cascade or face, the
// casters' order, and the screen-space collection with and without its shader.
#include "Runtime/Camera/Shadows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Culling/SceneNode.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/ShadowTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// The LightMode tag is what makes this pass a shadow caster. The plain shader below has a pass
// without the tag, so its renderers can sit in a caster list and still draw nothing into a map.
const char* const kCasterShader =
    "Shader \"Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }";
const char* const kPlainShader = "Shader \"Plain\" { SubShader { Pass { } } }";

// Tests place casters, make a light and then call Render, which leaves its traces in the device's
// call list, in log and in data. MakeLight points active at the shared shadowed member, so casters
// placed before or after the light are both seen. A map that Render returns belongs to the test,
// which hands it back with ReleaseTempBuffer.
class ShadowMapTest : public shadowtest::ShadowDrawingTest
{
protected:
    void SetUp() override
    {
        ShadowDrawingTest::SetUp();
        gGraphicsCaps.hasNativeShadowSamplers = false;
        // Level 2 lets soft shadows through, projection 1 selects split spheres for directional
        // lights, and resolution 3 goes with the full map sizes expected below, such as 760 texels
        // rounded up to 1024.
        quality.Level().shadows = 2;
        quality.Level().shadowProjection = 1;
        quality.Level().shadowResolution = 3;
        camera = &OnObject<Camera>();
        // The far plane lies well past 40, where the tests expect the last cascade to end, so that
        // border cannot come from the camera's range.
        camera->SetFar(100.0f);
        caster = MakeMaterial(MakeShader(kCasterShader));
        plain = MakeMaterial(MakeShader(kPlainShader));
    }
    void TearDown() override
    {
        // The caster lists go before the base fixture tears down what they were made with. Tests
        // that place no casters also pass through here, with an output that was never created.
        DestroyCullingOutput(shadowed.visibleCasters);
        ShadowDrawingTest::TearDown();
    }
    // A caster list of renderers at the given centres (a second material
    // without a caster pass on the last); index 1 casts from both sides.
    void PlaceCasters(const std::vector<Vector3f>& centres)
    {
        renderers.clear();
        // Both arrays get their final size before the loop, because the cull parameters keep raw
        // pointers into them. Growing either one later would leave those pointers dangling.
        sceneNodes.assign(centres.size(), SceneNode());
        bounds.assign(centres.size(), AABB());
        for (size_t i = 0; i < centres.size(); ++i)
        {
            std::vector<Material*> materials = {caster};
            // The last renderer gets the plain material instead of the caster one, not in addition
            // to it. With three centres "a" and "b" can cast and "c" cannot; with a single centre
            // nothing can cast.
            if (i + 1 == centres.size())
                materials = {plain};
            // Names run "a", "b", "c" by index, and they are what the draw log shows, so the
            // expected logs read as lists of indices.
            looptest::LoggingRenderer& r = MakeRenderer(std::string(1, char('a' + i)), materials);
            if (i == 1)
                r.SetShadowCastingMode(2);
            renderers.push_back(&r);
            sceneNodes[i].renderer = &r;
            bounds[i] = AABB(centres[i], Vector3f(0.5f, 0.5f, 0.5f));
        }
        // Freeing the previous output first lets a test call PlaceCasters several times. The
        // parameters are then pointed at the new arrays before CreateCullingOutput reads them.
        DestroyCullingOutput(shadowed.visibleCasters);
        shadowed.cullParameters.renderers[kDynamicRenderers] = {bounds.data(), sceneNodes.data(),
                                                                int32_t(sceneNodes.size())};
        CreateCullingOutput(shadowed.cullParameters.renderers, shadowed.visibleCasters);
        // The visible list is filled by hand with every index, so no scene culling has a say here.
        // That is how casters behind the camera can reach the shadow code.
        IndexList& list = shadowed.visibleCasters.visible[kDynamicRenderers];
        for (size_t i = 0; i < centres.size(); ++i)
            list.indices[list.size++] = int32_t(i);
    }
    Light& MakeLight(int type)
    {
        Light& light = OnObject<Light>();
        light.SetType(type);
        light.GetShadowsForEditing().m_Type = 1;
        // Starting from a fresh ActiveLight keeps values of an earlier light in the same test from
        // leaking into this one.
        active = ActiveLight();
        active.light = &light;
        active.lightType = type;
        active.shadowedLight = &shadowed;
        // The light covers half the view each way, 100 x 50 of the 200 x 100 pixels. Spot and
        // point maps are sized from this rectangle, while directional maps use the whole view.
        active.screenRect = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
        return light;
    }
    RenderTexture* Render(Matrix4x4f matrices[4], const MinMaxAABB& receivers = MinMaxAABB(Vector3f(-5, -1, 1),
                                                                                            Vector3f(5, 1, 30)))
    {
        // The camera data is set up anew for each map, so capabilities and quality values that a
        // test changes between two renders count for the next one. Both logs are emptied after
        // that, leaving only what the map itself caused.
        SetupShadowCullData(*camera, camera->GetPosition(), ShaderReplaceData(), nullptr, data);
        device->ClearLog();
        log.clear();
        return RenderShadowMaps(data, active, receivers, Vendra::GetSharedPassContext(), matrices);
    }
    // Details come back in the order the device received the calls, so comparing whole vectors
    // checks order and count at once.
    std::vector<std::string> Calls(const char* name) const
    {
        std::vector<std::string> out;
        for (const RecordedCall& call : device->GetCalls())
            if (call.name == name)
                out.push_back(call.detail);
        return out;
    }

    Camera* camera = nullptr;
    Material* caster = nullptr;
    Material* plain = nullptr;
    std::vector<looptest::LoggingRenderer*> renderers;
    std::vector<SceneNode> sceneNodes;
    std::vector<AABB> bounds;
    ShadowedLight shadowed;
    ActiveLight active;
    ShadowCameraData data;
};

TEST_F(ShadowMapTest, ADirectionalMapLaysItsCascadesOutInAnAtlas)
{
    Light& sun = MakeLight(Light::kDirectional);
    // A quarter of pi tilts the sun by 45 degrees about the x axis, so its shadow frustum does not
    // line up with the view.
    sun.GetGameObject().QueryComponentTransform()->SetRotation(
        AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.25f * 3.14159265f));
    PlaceCasters({Vector3f(0, 0, 8), Vector3f(1, 0, 5), Vector3f(0, 0, 12)});
    const struct
    {
        // Without screen-space shadows the map has one cascade whatever the quality level asks
        // for: the first row requests 4 and gets 1.
        bool screenSpace;
        // The requested count is rounded down to 1, 2 or 4, which is why the row asking for 3
        // expects the same two tiles as the row asking for 2.
        int qualityCascades;
        int cascades;
        int height;
        std::vector<std::string> viewports;
        // Counts the cascades that have casters to draw. It can be lower than the cascade count,
        // because an empty cascade still gets its viewport but adds nothing to the draw log.
        int drawingCascades;
    } cases[] = {
        // A 200 x 100 view: 760 texels, a 1024 map; one cascade keeps a one-texel ring.
        {false, 4, 1, 1024, {"1 1 1022 1022"}, 1},
        {true, 1, 1, 1024, {"1 1 1022 1022"}, 1},
        {true, 2, 2, 512, {"0 0 512 512", "512 0 512 512"}, 2},
        {true, 3, 2, 512, {"0 0 512 512", "512 0 512 512"}, 2},
        // The last of four cascades starts beyond the casters (at 18.7 of 40).
        {true, 4, 4, 1024, {"0 0 512 512", "512 0 512 512", "0 512 512 512", "512 512 512 512"}, 3},
    };
    for (const auto& c : cases)
    {
        gGraphicsCaps.hasScreenSpaceShadows = c.screenSpace;
        quality.Level().shadowCascades = c.qualityCascades;
        Matrix4x4f matrices[4];
        RenderTexture* map = Render(matrices);
        ASSERT_NE(map, nullptr) << c.qualityCascades;
        EXPECT_EQ(data.cascadeCount, c.cascades);
        EXPECT_EQ(map->GetDataWidth(), 1024);
        EXPECT_EQ(map->GetDataHeight(), c.height);
        // Binding the map sets its whole viewport first.
        std::vector<std::string> viewports = Calls("SetViewport");
        // Dropping the full-map viewport cannot hide a cascade: a single cascade is inset by its
        // ring, and with more of them each tile is only 512 wide.
        viewports.erase(std::remove(viewports.begin(), viewports.end(),
                                    "0 0 1024 " + std::to_string(c.height)),
                        viewports.end());
        EXPECT_EQ(viewports, c.viewports) << c.qualityCascades;
        // One entry means the atlas is cleared once as a whole and not once per cascade.
        EXPECT_EQ(Calls("Clear"), (std::vector<std::string> {"7 1 1 1 1 1 0"}));
        // A cascade draws the one-sided caster before the two-sided one; the
        // last renderer has no caster pass.
        std::vector<std::string> expected;
        // The pair repeats for each drawing cascade, so the last row expects "a", "b" three times
        // over, six entries in all.
        for (int i = 0; i < c.drawingCascades; ++i)
            for (const char* name : {"a", "b"})
                expected.push_back(name);
        EXPECT_EQ(log, expected) << c.qualityCascades;
        // Unused slots repeat the first cascade's matrix, so all four hold a usable transform.
        // With two cascades, slots 2 and 3 are compared with slot 0.
        for (int i = c.cascades; i < 4; ++i)
            EXPECT_TRUE(CompareApproximately(matrices[i], matrices[0])) << i;
        // The cascade borders past the count grow by 1 % each.
        EXPECT_EQ(data.splitDistances[c.cascades], 40.0f);
        // The distances have five entries, 0 to 4. With four cascades the last border is entry 4,
        // and looking one further would read past the array.
        if (c.cascades < 4)
        {
            EXPECT_FLOAT_EQ(data.splitDistances[c.cascades + 1], 40.4f);
        }
        // Each row gives its map back before the next one asks for a buffer, so rows do not pile
        // up in the pool.
        GetRenderBufferManager().ReleaseTempBuffer(map);
    }
}

TEST_F(ShadowMapTest, AMapIsDrawnOnlyForReceiversAndCastersWithACasterPass)
{
    MakeLight(Light::kDirectional);
    Matrix4x4f matrices[4];
    // Here "a" can cast, so the null result below comes from the empty receiver bounds alone. The
    // taken count of zero shows that no buffer stays behind.
    PlaceCasters({Vector3f(0, 0, 8), Vector3f(0, 0, 9)});
    EXPECT_EQ(Render(matrices, MinMaxAABB()), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    // The only renderer has no caster pass: the buffer goes back.
    PlaceCasters({Vector3f(0, 0, 8)});
    EXPECT_EQ(Render(matrices), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    // Casters all behind the camera still draw, fitted to the receivers.
    PlaceCasters({Vector3f(0, 0, -8), Vector3f(0, 0, -9), Vector3f(0, 0, -10)});
    RenderTexture* map = Render(matrices);
    ASSERT_NE(map, nullptr);
    // The third renderer is missing from the log because it carries the plain material, not
    // because of where it stands.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    GetRenderBufferManager().ReleaseTempBuffer(map);
}

TEST_F(ShadowMapTest, PointLightsDrawSixFacesAndSpotLightsOneFrustum)
{
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    // The far plane lies 1 % past the range in both cases: 0.505 for 0.5 and 20.2 for 20. The near
    // plane is a hundredth of the short range, but for the long one it is 0.01 and not 0.2.
    CalculatePointShadowPlanes(0.5f, nearPlane, farPlane);
    EXPECT_FLOAT_EQ(nearPlane, 0.005f);
    EXPECT_FLOAT_EQ(farPlane, 0.505f);
    CalculatePointShadowPlanes(20.0f, nearPlane, farPlane);
    EXPECT_FLOAT_EQ(nearPlane, 0.01f);
    EXPECT_FLOAT_EQ(farPlane, 20.2f);

    Light& point = MakeLight(Light::kPoint);
    point.SetRange(20.0f);
    // The light hangs 5 above the casters. Even the one at z = 9 is only 1 away sideways, so it
    // stays inside the downward face and out of its neighbours.
    point.GetGameObject().QueryComponentTransform()->SetPosition(Vector3f(0, 5, 8));
    PlaceCasters({Vector3f(0, 0, 8), Vector3f(0, 0, 9), Vector3f(0, 0, 10)});
    Matrix4x4f matrices[4];
    RenderTexture* cube = Render(matrices);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), kTexDimCUBE);
    // A quarter of the view: 100 texels, a 128 cube map in a float format.
    EXPECT_EQ(cube->GetDataWidth(), 128);
    EXPECT_EQ(cube->GetColorFormat(), 14);
    // Every face is cleared, including the five that draw no caster. A skipped face would keep
    // whatever the pooled texture held before.
    EXPECT_EQ(Calls("Clear").size(), 6u);
    // Both casters lie below the light: only the face looking down draws them.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    GetRenderBufferManager().ReleaseTempBuffer(cube);
    // Without a float format the cube map cannot be made.
    for (int format : {12, 14, 15})
        gGraphicsCaps.supportsRenderTextureFormat[format] = false;
    EXPECT_EQ(Render(matrices), nullptr);

    // The formats turned off above stay off from here on, so this part also shows that a spot map
    // does not depend on them.
    Light& spot = MakeLight(Light::kSpot);
    spot.SetRange(30.0f);
    spot.GetShadowsForEditing().m_Bias = 0.05f;
    PlaceCasters({Vector3f(0, 0, 8), Vector3f(0, 0, 9), Vector3f(0, 0, 10)});
    RenderTexture* map = Render(matrices);
    ASSERT_NE(map, nullptr);
    // Twice the larger side of a quarter view, 200 -> 256.
    EXPECT_EQ(map->GetDataWidth(), 256);
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    // The light's own bias of 0.05 is not passed on as it is; the shader receives the value
    // converted by CalculateSpotShadowBias.
    EXPECT_FLOAT_EQ(device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightShadowBias).x,
                    CalculateSpotShadowBias(0.05f));
    // A caster on the spot's axis lands in the middle of the map.
    Vector3f texture = matrices[0].MultiplyPoint3(Vector3f(0, 0, 10));
    // MultiplyPoint3 does not divide by w, so the test works it out from the matrix's last row.
    // For the point (0, 0, 10) the x and y terms vanish, leaving entry (3, 2) times 10 plus entry
    // (3, 3). After the division the map spans 0 to 1, with its middle at 0.5.
    float w = matrices[0].Get(3, 2) * 10.0f + matrices[0].Get(3, 3);
    EXPECT_NEAR(texture.x / w, 0.5f, 1e-4f);
    EXPECT_NEAR(texture.y / w, 0.5f, 1e-4f);
    GetRenderBufferManager().ReleaseTempBuffer(map);
}

TEST_F(ShadowMapTest, CascadeValuesReachTheShadersAndTheCollectionNeedsItsShader)
{
    Matrix4x4f matrices[4];
    // The x scales are 1, 2, 4 and 8. The shader receives their reciprocals, so the second cascade
    // reads 1/2 and the fourth 1/8.
    for (int i = 0; i < 4; ++i)
        matrices[i].SetScale(Vector3f(float(1 << i), 1.0f, 1.0f));
    ShadowCameraData cascades;
    cascades.cascadeCount = 4;
    // Four cascades have five borders: 0, 10, 20, 30 and 40. The far splits leave out the first,
    // which is only the near end of cascade 0.
    for (int i = 0; i <= 4; ++i)
        cascades.splitDistances[i] = float(10 * i);
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    SetCascadedShadowShaderParams(matrices, cascades, context);
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    const Vector4f scales = values.GetVectorParam(FindBuiltinVectorParam("ludra_ShadowCascadeScales"));
    EXPECT_NEAR(scales.y, 0.5f, 1e-5f);
    EXPECT_NEAR(scales.w, 0.125f, 1e-5f);
    EXPECT_EQ(values.GetVectorParam(FindBuiltinVectorParam("_LightSplitsFar")), Vector4f(10, 20, 30, 40));
    EXPECT_FALSE(context.keywords.IsEnabled(kKeywordShadowsSingleCascade));
    cascades.cascadeCount = 1;
    // The second call on the same context shows that the keyword is written both ways: off for
    // four cascades, on for one.
    SetCascadedShadowShaderParams(matrices, cascades, context);
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsSingleCascade));

    // No collection shader: one error, the map back in the pool, no shadows.
    RenderTexture* map = GetRenderBufferManager().GetTempBuffer(64, 64, 1, 1, 0, 1, 1);
    ASSERT_NE(map, nullptr);
    testlog::Clear();
    EXPECT_EQ(ComputeScreenSpaceShadowMap(*camera, map, 1, context), nullptr);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsOff));
    // The call above took the first map back, so the second try needs one of its own. Two failures
    // with a single logged error show that the message is not repeated for each call.
    map = GetRenderBufferManager().GetTempBuffer(64, 64, 1, 1, 0, 1, 1);
    EXPECT_EQ(ComputeScreenSpaceShadowMap(*camera, map, 1, context), nullptr);
    EXPECT_EQ(testlog::Count("Internal-PrePassCollectShadows"), 1);
}

TEST_F(ShadowMapTest, TheCollectionClearsItsTextureAndFiltersOnlyWhereSoftShadowsAre)
{
    // Each sub-shader's pass tests alpha against a reference of its own.
    Shader* collection = MakeShader("Shader \"Hidden/Internal-PrePassCollectShadows\" { "
                                    "SubShader { Pass { AlphaTest On 0.25 } } "
                                    "SubShader { Tags { \"ShadowmapFilter\" = \"PCF_5x5\" } Pass { AlphaTest On 0.75 } } }");
    // The mapper is filed under the shader's full name, the same name the error of the previous
    // test mentions.
    auto* mapper = Make<ScriptMapper>();
    mapper->AddShader(collection, "Hidden/Internal-PrePassCollectShadows");
    // The destructor resets the manager pointer even when a failed ASSERT leaves the test early,
    // so later tests do not find this mapper.
    struct MapperScope
    {
        explicit MapperScope(ScriptMapper* mapper) { SetManagerPtrInContext(ManagerContext::kScriptMapper, mapper); }
        ~MapperScope() { SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr); }
    } scope(mapper);
    GetRenderManager().SetCurrentCamera(camera);
    const struct
    {
        int qualityShadows;
        int shadowType;
        int shaderCaps;
        // The reference tells which sub-shader drew: 0.25 is the unfiltered one, 0.75 the one
        // tagged PCF_5x5. Only the first row meets all the conditions for filtering, and each
        // other row breaks exactly one.
        const char* alphaReference;
    } cases[] = {
        {2, 2, 30, "0.75"},
        {1, 2, 30, "0.25"},  // the quality level allows hard shadows only
        {2, 1, 30, "0.25"},  // a hard light
        {2, 2, 20, "0.25"},  // a device below shader level 30
    };
    RenderBufferManager& pool = GetRenderBufferManager();
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    for (const auto& c : cases)
    {
        quality.Level().shadows = c.qualityShadows;
        gGraphicsCaps.shaderCaps = c.shaderCaps;
        // Each row needs a new map, since the collection consumes the one it is given.
        RenderTexture* map = pool.GetTempBuffer(64, 64, 1, 1, 0, 1, 1);
        ASSERT_NE(map, nullptr);
        device->ClearLog();
        RenderTexture* screen = ComputeScreenSpaceShadowMap(*camera, map, c.shadowType, context);
        ASSERT_NE(screen, nullptr) << c.qualityShadows << " " << c.shadowType << " " << c.shaderCaps;
        EXPECT_EQ(std::string(screen->GetName()), "Screenspace ShadowMap");
        // Colour only, to (1, 0, 1, 0): unlit where nothing is collected.
        EXPECT_EQ(Calls("Clear"), (std::vector<std::string> {"1 1 0 1 0 1 0"}));
        const std::vector<std::string> references = Calls("SetBlendState");
        // The reference is searched for in the list, not compared with the whole of it, so other
        // blend states set while drawing do not matter.
        EXPECT_NE(std::find(references.begin(), references.end(), c.alphaReference), references.end())
            << c.qualityShadows << " " << c.shadowType << " " << c.shaderCaps;
        EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsScreen));
        // Once the screen texture is released, a count of zero can only mean that the collection
        // had already returned the shadow map itself.
        pool.ReleaseTempBuffer(screen);
        EXPECT_EQ(pool.GetTakenCount(), 0u) << "the map went back to the pool";
    }
}

}  // namespace
