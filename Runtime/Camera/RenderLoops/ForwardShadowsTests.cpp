// The forward loop with a shadowed directional light on the recording
// device: the light's map is drawn once before the passes, sampled by the
// receivers' base pass and kept in the camera's cache for the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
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
#include "Tests/ShadowTestSupport.h"

namespace
{
const char* const kLitCasterText =
    "Shader \"Lit Caster\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } BindChannels { Bind \"vertex\", vertex } } } }";

class ForwardShadowsTest : public shadowtest::ShadowDrawingTest
{
protected:
    void SetUp() override
    {
        ShadowDrawingTest::SetUp();
        camera = &OnObject<Camera>();
        camera->SetFar(100.0f);
        loop = CreateRenderLoop(*camera);
        loop->context.cullResults = &results;
        loop->context.camera = camera;
        cache = CreateShadowMapCache();
        loop->context.shadowMapCache = cache;
        SetupShadowCullData(*camera, camera->GetPosition(), ShaderReplaceData(), nullptr,
                            results.CreateShadowCullData());
        loop->context.shadowCullData = results.shadowCullData;
        loop->context.worldToCamera = camera->GetWorldToCameraMatrix();
    }
    void TearDown() override
    {
        ClearShadowMapCache(cache);
        DestroyShadowMapCache(cache);
        for (ShadowedLight& shadowed : results.shadowedLights)
            DestroyCullingOutput(shadowed.visibleCasters);
        results.shadowedLights.clear();
        DeleteRenderLoop(loop);
        ShadowDrawingTest::TearDown();
    }
    // A sun shining down and ahead whose caster list holds the given renderers.
    void AddShadowedSun(const std::vector<looptest::LoggingRenderer*>& casters)
    {
        Light& sun = OnObject<Light>();
        sun.SetType(Light::kDirectional);
        sun.GetShadowsForEditing().m_Type = 1;
        sun.GetGameObject().QueryComponentTransform()->SetRotation(
            AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.25f * 3.14159265f));
        casterNodes.assign(casters.size(), SceneNode());
        casterBounds.assign(casters.size(), AABB());
        for (size_t i = 0; i < casters.size(); ++i)
        {
            casterNodes[i].renderer = casters[i];
            casterBounds[i] = AABB(Vector3f(0, 0, 6.0f + float(i)), Vector3f(0.5f, 0.5f, 0.5f));
        }
        results.shadowedLights.reserve(4);
        ShadowedLight& shadowed = results.shadowedLights.push_back_construct();
        shadowed.lightIndex = 0;
        shadowed.cullParameters.renderers[kDynamicRenderers] = {casterBounds.data(), casterNodes.data(),
                                                                int32_t(casterNodes.size())};
        CreateCullingOutput(shadowed.cullParameters.renderers, shadowed.visibleCasters);
        IndexList& list = shadowed.visibleCasters.visible[kDynamicRenderers];
        for (size_t i = 0; i < casters.size(); ++i)
            list.indices[list.size++] = int32_t(i);
        ActiveLight& active = results.activeLights.lights.push_back_construct();
        active.light = &sun;
        active.lightType = Light::kDirectional;
        active.cullingMask = 0xFFFFFFFFu;
        active.insideShadowRange = true;
        active.isVisible = true;
        active.shadowedLight = &shadowed;
        results.activeLights.numDirLights = 1;
        results.activeLights.hasMainLight = true;
        sunLight = &sun;
    }
    void Draw()
    {
        results.nodes.resize_uninitialized(0);
        for (VisibleNode& node : nodes)
            results.nodes.push_back(node);
        loop->opaqueObjects.resize_uninitialized(0);
        for (VisibleNode& node : results.nodes)
            AddRenderObjectsForNode(*loop, node, nullptr, -1);
        loop->context.firstQueue = 0;
        loop->context.endQueue = kQueueTransparentFirst;
        log.clear();
        DoForwardShaderRenderLoop(loop->context, loop->opaqueObjects, true, false, results.activeLights, false, false);
    }
    Texture* GlobalTexture(const char* name)
    {
        const auto& slots = Vendra::GetSharedPassContext().properties->GetTexEnvsMap();
        auto it = slots.find(Vendra::FastPropertyName(name));
        return it != slots.end() ? it->second.env->GetTexture() : nullptr;
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    ShadowMapCache* cache = nullptr;
    CullResults results;
    std::vector<SceneNode> casterNodes;
    std::vector<AABB> casterBounds;
    Light* sunLight = nullptr;
};

TEST_F(ForwardShadowsTest, TheSunsMapIsDrawnBeforeThePassesAndKeptForTheFrame)
{
    Material* material = MakeMaterial(MakeShader(kLitCasterText));
    auto& a = MakeRenderer("a", {material});
    auto& b = MakeRenderer("b", {material});
    b.SetReceiveShadows(false);
    AddNode(a, Vector3f(0, 0, 6));
    AddNode(b, Vector3f(0, 0, 7));
    AddShadowedSun({&a, &b});
    Draw();
    // Both cast into the map, then both draw lit.
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b", "a", "b"}));
    const ShadowMapInfo* kept = FindShadowMapInCache(cache, sunLight);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->texture, nullptr);
    EXPECT_EQ(std::string(kept->texture->GetName()), "Shadowmap");
    // The receiver's base pass sampled it.
    EXPECT_EQ(GlobalTexture("_ShadowMapTexture"), kept->texture);
    EXPECT_TRUE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordShadowsOff));

    // The second stage of the frame finds the map in the cache instead of drawing it again.
    Draw();
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(FindShadowMapInCache(cache, sunLight)->texture, kept->texture);
    ClearShadowMapCache(cache);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);

    // No receiver: no map at all.
    a.SetReceiveShadows(false);
    Draw();
    EXPECT_EQ(log, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(FindShadowMapInCache(cache, sunLight), nullptr);
}
}  // namespace
