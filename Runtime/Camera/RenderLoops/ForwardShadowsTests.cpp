// The forward loop with a shadowed directional light on the recording
// device: the light's map is drawn once before the passes, sampled by the
// receivers' base pass and kept in the camera's cache for the frame. Both
// deferred paths draw their lights' maps with the same code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShaderReplaceData.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/ShadowTestSupport.h"

namespace
{
// A renderer with this shader can log its name twice in one draw: once from the caster pass into a
// map, once from the base pass.
const char* const kLitCasterText =
    "Shader \"Lit Caster\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } BindChannels { Bind \"vertex\", vertex } } } }";

// The additive pass carries the SHADOWSUPPORT tag, and a renderer can log three times in one draw:
// caster, base, additive.
const char* const kAddShadowsText =
    "Shader \"Add Shadows\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ForwardAdd\" \"SHADOWSUPPORT\" = \"true\" } "
    "BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } BindChannels { Bind \"vertex\", vertex } } } }";

// Fills in by hand what the camera's culling would produce (nodes, lights, caster lists and
// per-object light lists) and runs the real loop on it. A test adds its nodes first, then a light,
// then calls Draw and reads the log, the shadow map cache and the shared pass context. The cache
// outlives a single Draw, so two draws without a clear between them act as two stages of one
// frame.
class ForwardShadowsTest : public shadowtest::ShadowDrawingTest
{
protected:
    void SetUp() override
    {
        ShadowDrawingTest::SetUp();
        camera = &OnObject<Camera>();
        // Well past the shadow distance, so a light can lie beyond that distance and still be
        // nearer than the far plane.
        camera->SetFar(100.0f);
        loop = CreateRenderLoop(*camera);
        // The context keeps a pointer to the fixture's results, so lights changed between two
        // draws reach the loop without setting it up again.
        loop->context.cullResults = &results;
        loop->context.camera = camera;
        cache = CreateShadowMapCache();
        loop->context.shadowMapCache = cache;
        // The camera is passed in here, so its far plane has to be set before.
        SetupShadowCullData(*camera, camera->GetPosition(), ShaderReplaceData(), nullptr,
                            results.CreateShadowCullData());
        loop->context.shadowCullData = results.shadowCullData;
        loop->context.worldToCamera = camera->GetWorldToCameraMatrix();
    }
    void TearDown() override
    {
        // The cached maps are given back while the cache still exists, and the loop, whose context
        // points at the cache and the results, is deleted before the base fixture goes.
        ClearShadowMapCache(cache);
        DestroyShadowMapCache(cache);
        ResetLights();
        DeleteRenderLoop(loop);
        ShadowDrawingTest::TearDown();
    }
    void ResetLights()
    {
        // The culling outputs are destroyed one by one, as AddCasterList creates them by an
        // explicit call.
        for (ShadowedLight& shadowed : results.shadowedLights)
            DestroyCullingOutput(shadowed.visibleCasters);
        results.shadowedLights.clear();
        // Active lights hold pointers into shadowedLights, so the two lists are emptied together.
        // Nodes and cached maps are left alone.
        results.activeLights.Reset();
    }
    // Two renderers of one material of the shader, on nodes at z = 6 and 7.
    std::pair<looptest::LoggingRenderer*, looptest::LoggingRenderer*> AddPair(const char* shaderText)
    {
        Material* material = MakeMaterial(MakeShader(shaderText));
        auto& a = MakeRenderer("a", {material});
        auto& b = MakeRenderer("b", {material});
        AddNode(a, Vector3f(0, 0, 6));
        AddNode(b, Vector3f(0, 0, 7));
        return {&a, &b};
    }
    // The first shadowed light, whose caster list holds the given renderers
    // (a unit apart from z = 6 on).
    ShadowedLight& AddCasterList(const std::vector<looptest::LoggingRenderer*>& casters)
    {
        // The cull parameters below take raw pointers into these two vectors, so they get their
        // full size first. A second call fills the same vectors again, which means only one caster
        // list is valid at a time.
        casterNodes.assign(casters.size(), SceneNode());
        casterBounds.assign(casters.size(), AABB());
        for (size_t i = 0; i < casters.size(); ++i)
        {
            casterNodes[i].renderer = casters[i];
            // Caster 0 is centred at z = 6 and caster 1 at z = 7, the places where the tests put
            // the nodes of the same renderers.
            casterBounds[i] = AABB(Vector3f(0, 0, 6.0f + float(i)), Vector3f(0.5f, 0.5f, 0.5f));
        }
        // The caller stores the address of the new element in its active light; the reserve keeps
        // elements from moving while up to four are added.
        results.shadowedLights.reserve(4);
        ShadowedLight& shadowed = results.shadowedLights.push_back_construct();
        // The callers push their active light right after this, as the first one of an empty list,
        // hence index 0.
        shadowed.lightIndex = 0;
        shadowed.cullParameters.renderers[kDynamicRenderers] = {casterBounds.data(), casterNodes.data(),
                                                                int32_t(casterNodes.size())};
        // Has to follow the assignment of the renderer lists, which it is given, and precede the
        // loop below, which writes straight into the index list it sets up.
        CreateCullingOutput(shadowed.cullParameters.renderers, shadowed.visibleCasters);
        IndexList& list = shadowed.visibleCasters.visible[kDynamicRenderers];
        // Every caster counts as visible: two casters give the indices 0 and 1 and a size of 2.
        for (size_t i = 0; i < casters.size(); ++i)
            list.indices[list.size++] = int32_t(i);
        return shadowed;
    }
    // A sun shining down and ahead whose caster list holds the given renderers.
    void AddShadowedSun(const std::vector<looptest::LoggingRenderer*>& casters)
    {
        Light& sun = OnObject<Light>();
        sun.SetType(Light::kDirectional);
        sun.GetShadowsForEditing().m_Type = 1;
        // A quarter of pi is 45 degrees about x, halfway between looking ahead and looking down.
        sun.GetGameObject().QueryComponentTransform()->SetRotation(
            AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.25f * 3.14159265f));
        ShadowedLight& shadowed = AddCasterList(casters);
        ActiveLight& active = results.activeLights.lights.push_back_construct();
        active.light = &sun;
        active.lightType = Light::kDirectional;
        active.cullingMask = 0xFFFFFFFFu;
        // Set directly, since no culling runs here to work out whether the light is visible and in
        // shadow range.
        active.insideShadowRange = true;
        active.isVisible = true;
        active.shadowedLight = &shadowed;
        // Pushing a light does not update the counts, so they are kept in step by hand.
        results.activeLights.numDirLights = 1;
        results.activeLights.hasMainLight = true;
        // Kept because the cache is searched by light.
        sunLight = &sun;
    }
    // A shadowed spot light at position looking down, range 20, an
    // additional light of every node, whose caster list holds the given renderers.
    Light& AddShadowedSpot(const Vector3f& position, const std::vector<looptest::LoggingRenderer*>& casters)
    {
        Light& spot = OnObject<Light>();
        spot.SetType(Light::kSpot);
        spot.SetRange(20.0f);
        spot.SetSpotAngle(90.0f);
        spot.GetShadowsForEditing().m_Type = 1;
        Transform& transform = *spot.GetGameObject().QueryComponentTransform();
        transform.SetPosition(position);
        // Half of pi turns the light straight down. With a cone of 90 degrees, a spot 5 units
        // above the nodes lights a circle of radius 5: from z = 6 it reaches z = 1 to 11, so the
        // nodes at 6 and 7 are both inside.
        transform.SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f * 3.14159265f));
        // Called once type, range, angle and transform are final, so that nothing it derives is
        // out of date.
        spot.Precalc();
        ShadowedLight& shadowed = AddCasterList(casters);
        ActiveLight& active = results.activeLights.lights.push_back_construct();
        active.light = &spot;
        active.lightType = Light::kSpot;
        active.lightRenderMode = 1;
        active.cullingMask = 0xFFFFFFFFu;
        active.insideShadowRange = true;
        active.isVisible = true;
        // Position and range repeat what the component was given; a change to one has to be made
        // to the other.
        active.position = position;
        active.range = 20.0f;
        active.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        active.shadowedLight = &shadowed;
        results.activeLights.numOnscreenSpotLights = 1;
        // Every node sees the spot, as the per-object culling would list it.
        results.perObjectLightOffsets.resize_uninitialized(0);
        results.culledLights.resize_uninitialized(0);
        // The lights of node n are the entries from offset n up to offset n + 1. Two nodes give
        // the offsets 0, 1, 2 and two entries, both naming light 0. Nodes added after this call
        // would have no range of their own.
        for (size_t n = 0; n < nodes.size(); ++n)
        {
            results.perObjectLightOffsets.push_back(uint32_t(results.culledLights.size()));
            results.culledLights.push_back(CulledLight {0u, 1.0f});
        }
        // Closes the range of the last node.
        results.perObjectLightOffsets.push_back(uint32_t(results.culledLights.size()));
        return spot;
    }
    // The loop's records of the nodes, as the camera's culling would give them.
    void BuildRecords()
    {
        // All nodes are copied before the first record is made: a record points at its node, and
        // an array still growing could move it.
        results.nodes.resize_uninitialized(0);
        for (VisibleNode& node : nodes)
            results.nodes.push_back(node);
        loop->opaqueObjects.resize_uninitialized(0);
        for (VisibleNode& node : results.nodes)
            AddRenderObjectsForNode(*loop, node, nullptr, -1);
    }
    void Draw()
    {
        // Records are built anew for each draw, so what a second draw finds already done can only
        // come from the cache or other state kept outside them.
        BuildRecords();
        loop->context.firstQueue = 0;
        // Ends the range where the transparent queues begin, so this is an opaque stage.
        loop->context.endQueue = kQueueTransparentFirst;
        // The log then holds the names of this draw alone.
        log.clear();
        DoForwardShaderRenderLoop(loop->context, loop->opaqueObjects, true, false, results.activeLights, false, false);
    }
    static Texture* SheetTexture(const Vendra::PropertySheet& sheet, const char* name)
    {
        // A sheet without the name gives null, so a texture that was never set fails a comparison
        // instead of being dereferenced.
        const auto& slots = sheet.GetTexEnvsMap();
        auto it = slots.find(Vendra::FastPropertyName(name));
        return it != slots.end() ? it->second.env->GetTexture() : nullptr;
    }
    Texture* GlobalTexture(const char* name)
    {
        // The shared context keeps its values after a draw, so this reads what the loop last set.
        return SheetTexture(*Vendra::GetSharedPassContext().properties, name);
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    ShadowMapCache* cache = nullptr;
    CullResults results;
    // Storage behind the raw pointers in the shadowed light's cull parameters; it must outlive the
    // draws.
    std::vector<SceneNode> casterNodes;
    std::vector<AABB> casterBounds;
    Light* sunLight = nullptr;
};

TEST_F(ForwardShadowsTest, TheSunsMapIsDrawnBeforeThePassesAndKeptForTheFrame)
{
    Material* material = MakeMaterial(MakeShader(kLitCasterText));
    auto& a = MakeRenderer("a", {material});
    auto& b = MakeRenderer("b", {material});
    // b still casts. One receiver among the objects is enough for a map, and the casters need not
    // receive.
    b.SetReceiveShadows(false);
    AddNode(a, Vector3f(0, 0, 6));
    AddNode(b, Vector3f(0, 0, 7));
    AddShadowedSun({&a, &b});
    Draw();
    // Both cast into the map, then both draw lit.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b", "a", "b"}));
    const ShadowMapInfo* kept = FindShadowMapInCache(cache, sunLight);
    // Stops the test here, as the lines below dereference the result.
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->texture, nullptr);
    EXPECT_EQ(std::string(kept->texture->GetName()), "Shadowmap");
    // The receiver's base pass sampled it.
    EXPECT_EQ(GlobalTexture("_ShadowMapTexture"), kept->texture);
    // After the loop the shadows-off keyword is on again, so later drawing does not inherit the
    // shadowed variant.
    EXPECT_TRUE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordShadowsOff));

    // The second stage of the frame finds the map in the cache instead of drawing it again.
    Draw();
    // Two names instead of four: the caster passes are gone, the lit ones remain.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(FindShadowMapInCache(cache, sunLight)->texture, kept->texture);
    // Comes after the last use of kept, which the cache owns. A taken count of zero then shows
    // that the map went back to the pool, and the next draw cannot find an old one.
    ClearShadowMapCache(cache);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);

    // No receiver: no map at all.
    a.SetReceiveShadows(false);
    // Both renderers are still in the caster list, so the missing map is due to the receivers
    // alone.
    Draw();
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(FindShadowMapInCache(cache, sunLight), nullptr);
}

TEST_F(ForwardShadowsTest, AnAdditionalSpotLightsMapIsSampledByTheAdditivePassesWithinTheShadowDistance)
{
    auto [a, b] = AddPair(kAddShadowsText);
    Light& spot = AddShadowedSpot(Vector3f(0, 5, 6), {a, b});
    Draw();
    // Both cast into the spot's map; then the base passes, then the additive ones.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b", "a", "b", "a", "b"}));
    const ShadowMapInfo* kept = FindShadowMapInCache(cache, &spot);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(GlobalTexture("_ShadowMapTexture"), kept->texture);
    EXPECT_TRUE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordShadowsOff));
    ClearShadowMapCache(cache);

    // A spot whose whole range lies beyond the shadow distance (40) gets no map.
    ResetLights();
    // At z = 70 with range 20 the light comes no nearer than z = 50, past the distance of 40.
    Light& far = AddShadowedSpot(Vector3f(0, 5, 70), {a, b});
    Draw();
    EXPECT_EQ(FindShadowMapInCache(cache, &far), nullptr);
    // The light still draws its additive passes, without shadows: two base names, two additive
    // ones and no casters.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b", "a", "b"}));
}

// One shader serves both paths. The pre-pass path draws a renderer twice, base and final, the
// deferred path once; the caster pass adds one more where a map is drawn.
const char* const kDeferredCasterText =
    "Shader \"Deferred Caster\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"PrePassBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"PrePassFinal\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"Deferred\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } BindChannels { Bind \"vertex\", vertex } } } }";
// Used for the lights themselves. The log records renderers, so these passes do not appear in the
// expected names.
const char* const kPathLightText =
    "Shader \"Hidden/Internal-PrePassLighting\" { SubShader { "
    "Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal } } "
    "Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal } } } }";

// Adds what the two deferred paths need to the forward fixture: the device capability, a current
// camera and graphics settings with a lighting shader for each path.
class DeferredShadowsTest : public ForwardShadowsTest
{
protected:
    void SetUp() override
    {
        ForwardShadowsTest::SetUp();
        // Shaders keep their deferred passes only where the device has the path.
        gGraphicsCaps.hasDeferredShading = true;
        GetRenderManager().SetCurrentCamera(camera);
        settings = Make<GraphicsSettings>();
        settings->GetLegacyDeferred().m_Shader = MakeShader(kPathLightText);
        settings->GetDeferred().m_Shader = MakeShader(kPathLightText);
        // Published only after both shaders are in place, so the paths never see half-filled
        // settings.
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, settings);
    }
    void TearDown() override
    {
        // Needs the loop, which the forward fixture's TearDown deletes, so it runs first. The
        // globals are then put back for the tests that follow.
        CleanupAfterRenderLoop(*loop);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        gGraphicsCaps.hasDeferredShading = false;
        gGraphicsCaps.hasScreenSpaceShadows = false;
        ForwardShadowsTest::TearDown();
    }
    void DrawPath(bool deferred)
    {
        BuildRecords();
        // Receives the objects the path does not draw itself. The shader has passes for both
        // paths, so it must stay empty.
        RenderObjectDataContainer remaining(kMemTempAlloc);
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        bool resolved = false;
        log.clear();
        if (deferred)
            DoDeferredRenderLoop(loop->context, loop->opaqueObjects, remaining, depth, depthNormals,
                                 results.activeLights, false, resolved);
        else
            DoPrePassRenderLoop(loop->context, loop->opaqueObjects, remaining, depth, depthNormals,
                                results.activeLights, false, resolved);
        EXPECT_TRUE(remaining.empty());
    }
    GraphicsSettings* settings = nullptr;
};

// Each light draws its map between the base and the final pass; the camera
// keeps it for the forward stage after, except a sun's depth map that the
// device cannot collect in screen space, which only these paths can use.
TEST_F(DeferredShadowsTest, BothPathsDrawEachShadowedLightsMapForTheirLightPasses)
{
    auto [a, b] = AddPair(kDeferredCasterText);
    struct Case
    {
        bool deferred;
        bool spot;
        bool receivers;
        std::vector<std::string> drawn;
        bool kept;
    };
    // Pre-pass with shadows is casters, base, final, six names; without a map four are left.
    // Deferred is casters and one pass, four names, or two without a map.
    const std::vector<std::string> prePassShadowed {"a", "b", "a", "b", "a", "b"}, prePassPlain {"a", "b", "a", "b"};
    const std::vector<std::string> deferredShadowed {"a", "b", "a", "b"}, deferredPlain {"a", "b"};
    // The sun rows expect the caster names in the log but nothing in the cache: the map was drawn,
    // used and given up within the path.
    const Case cases[] = {
        {false, true, true, prePassShadowed, true},     {true, true, true, deferredShadowed, true},
        {false, false, true, prePassShadowed, false},   {true, false, true, deferredShadowed, false},
        {false, true, false, prePassPlain, false},      {true, false, false, deferredPlain, false},
    };
    for (const Case& c : cases)
    {
        // The renderers and nodes are shared by all cases, so the lights are replaced and the
        // receiver flags set again each time.
        ResetLights();
        Light* light = nullptr;
        if (c.spot)
            light = &AddShadowedSpot(Vector3f(0, 5, 6), {a, b});
        else
        {
            AddShadowedSun({a, b});
            light = sunLight;
        }
        a->SetReceiveShadows(c.receivers);
        b->SetReceiveShadows(c.receivers);
        DrawPath(c.deferred);
        const std::string label = std::string(c.deferred ? "deferred" : "pre-pass") + (c.spot ? " spot" : " sun") +
                                  (c.receivers ? "" : " without receivers");
        EXPECT_EQ(log, c.drawn) << label;
        const ShadowMapInfo* kept = FindShadowMapInCache(cache, light);
        EXPECT_EQ(kept != nullptr, c.kept) << label;
        if (kept != nullptr)
        {
            EXPECT_EQ(GlobalTexture("_ShadowMapTexture"), kept->texture) << label;
            if (c.deferred)
            {
                // The deferred path sets the map on its shading material as well as globally, so
                // both places are compared.
                const Vendra::PropertySheet* sheet = GetDeferredShadingMaterial()->GetProperties();
                ASSERT_NE(sheet, nullptr);
                EXPECT_EQ(SheetTexture(*sheet, "_ShadowMapTexture"), kept->texture) << label;
            }
        }
        EXPECT_TRUE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordShadowsOff)) << label;
        // Every map went back to the pool or into the cache, which gives it back.
        CleanupAfterRenderLoop(*loop);
        // kept points into the cache and is not used after this. Emptying it per case also keeps
        // one case's map from satisfying the next.
        ClearShadowMapCache(cache);
        EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u) << label;
    }
}
}  // namespace
