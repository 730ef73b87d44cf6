// The light pre-pass loop: the stencil marks of its base pass, the layers a
// light skips, the ambient it sends, and on the recording device what a
// frame clears and where the objects it cannot draw go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureSizing.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Tests/Runtime/Camera/RenderLoopTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
TEST(PrePassStencil, FourLowestExcludedLayersGetBitsAndReferencesAddThem)
{
    // Layers 1, 4, 5, 8 and 9 are not lit by some light: the fifth gets no bit.
    const LightingLayers layers((1u << 1) | (1u << 4) | (1u << 5) | (1u << 8) | (1u << 9));
    EXPECT_EQ(layers.count, 5);
    EXPECT_EQ(layers.stencilBit[1], 3);
    EXPECT_EQ(layers.stencilBit[4], 2);
    EXPECT_EQ(layers.stencilBit[5], 1);
    EXPECT_EQ(layers.stencilBit[8], 0);
    EXPECT_EQ(layers.stencilBit[9], -1);
    EXPECT_EQ(layers.stencilBit[0], -1);

    struct Case
    {
        bool lit;
        bool within;
        int layer;
        int reference;
    };
    const Case cases[] = {
        {true, true, 0, 128},          // lightmapped or lit by probes
        {false, true, 0, 192},         // neither
        {true, false, 0, 128 + 32},    // beyond the shadow distance
        {false, false, 4, 192 + 32 + 4},
        {true, true, 8, 128 + 1},
        {true, true, 9, 128},          // the fifth excluded layer has no bit
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateBaseStencilReference(c.lit, c.within, layers, c.layer), c.reference)
            << c.lit << c.within << " layer " << c.layer;
}

TEST(PrePassAmbient, LinearLightingConvertsTheFlatAmbient)
{
    const ColorRGBAf linear = DeferredAmbientColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), true);
    EXPECT_NEAR(linear.r, 0.214041f, 1e-6f);
    EXPECT_NEAR(linear.b, 0.214041f, 1e-6f);
    EXPECT_FLOAT_EQ(linear.a, 0.5f);
    const ColorRGBAf gamma = DeferredAmbientColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), false);
    EXPECT_FLOAT_EQ(gamma.r, 0.5f);
}

const char* const kPrePassText =
    "Shader \"PrePassLit\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"PrePassBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"PrePassFinal\" } BindChannels { Bind \"vertex\", vertex } } } }";
const char* const kDeferredText =
    "Shader \"DeferredLit\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"Deferred\" } BindChannels { Bind \"vertex\", vertex } } } }";
const char* const kForwardText =
    "Shader \"ForwardOnly\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } } }";

const char* const kLightText =
    "Shader \"Hidden/Internal-PrePassLighting\" { SubShader { "
    "Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal } } "
    "Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal } } } }";

class PrePassLoopTest : public looptest::LoopTest
{
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.npotRT = kNPOTFull;
        gGraphicsCaps.maxRenderTextureSize = 2048;
        for (bool& supported : gGraphicsCaps.supportsRenderTextureFormat)
            supported = true;
        // Shaders keep their deferred passes only where the device has the path.
        gGraphicsCaps.hasDeferredShading = true;
        RenderBufferManager::InitRenderBufferManager();
        camera = Make<Camera>();
        GetRenderManager().SetCurrentCamera(camera);
        loop = CreateRenderLoop(*camera);
        loop->context.cullResults = &results;
        loop->context.camera = camera;
        // The light material comes from the graphics settings' pre-pass shader.
        settings = Make<GraphicsSettings>();
        settings->GetLegacyDeferred().m_Shader = MakeShader(kLightText);
        settings->GetDeferred().m_Shader = MakeShader(kLightText);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, settings);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        gGraphicsCaps.hasDeferredShading = false;
        gGraphicsCaps.hasRenderTargetArrayMixedBPP = false;
        gGraphicsCaps.hasNativeDepthTexture = false;
        CleanupAfterRenderLoop(*loop);
        DeleteRenderLoop(loop);
        GetRenderManager().SetCurrentCamera(nullptr);
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::CleanupRenderBufferManager();
        LoopTest::TearDown();
    }
    void BuildRecords()
    {
        results.nodes.resize_uninitialized(0);
        for (VisibleNode& node : nodes)
            results.nodes.push_back(node);
        loop->opaqueObjects.resize_uninitialized(0);
        loop->transparentObjects.resize_uninitialized(0);
        for (VisibleNode& node : results.nodes)
            AddRenderObjectsForNode(*loop, node, nullptr, -1);
    }
    // The details of the device's calls of that name, in order ("Clear":
    // "flags r g b a depth stencil"; "SetStencilState": the reference).
    std::vector<std::string> CallDetails(const char* name) const
    {
        std::vector<std::string> out;
        for (const RecordedCall& call : device->GetCalls())
            if (call.name == name)
                out.push_back(call.detail);
        return out;
    }
    std::vector<std::string> Clears() const { return CallDetails("Clear"); }
    std::vector<std::string> StencilReferences() const { return CallDetails("SetStencilState"); }
    // A point light around the camera: one screen quad.
    void AddLightAroundCamera()
    {
        Light* light = Make<Light>();
        light->SetType(Light::kPoint);
        light->SetRange(100.0f);
        ActiveLight& active = results.activeLights.lights.push_back_construct();
        active.light = light;
        active.lightType = Light::kPoint;
        active.isVisible = true;
        active.intersectsNear = active.intersectsFar = true;
        active.range = 100.0f;
        active.screenRect = Rectf(0, 0, 1, 1);
    }
    void DrawDeferred()
    {
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        bool resolved = true;
        DoDeferredRenderLoop(loop->context, loop->opaqueObjects, remaining, depth, depthNormals, results.activeLights,
                             false, resolved);
        normals = depth;
        EXPECT_FALSE(resolved);
    }
    void Draw()
    {
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        bool resolved = true;
        DoPrePassRenderLoop(loop->context, loop->opaqueObjects, remaining, depth, depthNormals, results.activeLights,
                            false, resolved);
        normals = depth;
        EXPECT_FALSE(resolved);
        EXPECT_EQ(depthNormals, nullptr);
    }

    struct JobSystemScope
    {
        JobSystemScope() { CreateJobSystem(1); }
        ~JobSystemScope() { DestroyJobSystem(); }
    };
    JobSystemScope m_Jobs;
    Camera* camera = nullptr;
    GraphicsSettings* settings = nullptr;
    RenderLoop* loop = nullptr;
    CullResults results;
    RenderObjectDataContainer remaining{kMemTempAlloc};
    RenderTexture* normals = nullptr;
};

TEST_F(PrePassLoopTest, WithoutLightsTheFinalPassReadsAWhiteFakeLightBuffer)
{
    Material* prePass = MakeMaterial(MakeShader(kPrePassText));
    Material* forward = MakeMaterial(MakeShader(kForwardText));
    auto& a = MakeRenderer("a", {prePass});
    auto& b = MakeRenderer("b", {forward});
    a.SetReceiveShadows(false);
    AddNode(a, Vector3f(0, 0, 5));
    AddNode(b, Vector3f(0, 0, 6));
    BuildRecords();
    device->ClearLog();
    log.clear();
    Draw();

    // a is drawn by its base and its final pass; b is left to the forward loop.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0].visibleNode->renderer, &b);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(std::string(normals->GetName()), "Deferred NormalsSpec");
    EXPECT_EQ(GetRenderLoopTempBuffer(loop, 7), normals);

    RenderTexture* fake = GetRenderLoopTempBuffer(loop, 8);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(std::string(fake->GetName()), "Fake Light Buffer");
    EXPECT_EQ(fake->GetDataWidth(), 16);
    EXPECT_EQ(fake->GetDataHeight(), 16);
    // The camera clears with its skybox: the normals buffer's colour, depth
    // and stencil; then the fake buffer to white for an LDR camera.
    const std::vector<std::string> clears = Clears();
    ASSERT_GE(clears.size(), 2u);
    EXPECT_EQ(clears[0], "7 0 0 0 0 1 0");
    EXPECT_EQ(clears[1], "1 1 1 1 1 1 0");
    // Unlit by probes or lightmaps, within the shadow distance: 192.
    const std::vector<std::string> references = StencilReferences();
    ASSERT_FALSE(references.empty());
    EXPECT_EQ(references[0], "192");
}

TEST_F(PrePassLoopTest, ACameraThatDoesNotClearClearsOnlyTheNormalsColour)
{
    Material* prePass = MakeMaterial(MakeShader(kPrePassText));
    AddNode(MakeRenderer("a", {prePass}), Vector3f(0, 0, 5));
    BuildRecords();
    camera->SetClearFlags(Camera::kDontClear);
    device->ClearLog();
    Draw();
    const std::vector<std::string> clears = Clears();
    ASSERT_GE(clears.size(), 2u);
    EXPECT_EQ(clears[0], "1 0 0 0 0 1 0");
    EXPECT_EQ(clears[1], "1 1 1 1 1 1 0");
}
}  // namespace

namespace
{
TEST_F(PrePassLoopTest, APointLightAroundTheCameraIsOneScreenQuadIntoTheLightBuffer)
{
    Material* prePass = MakeMaterial(MakeShader(kPrePassText));
    AddNode(MakeRenderer("a", {prePass}), Vector3f(0, 0, 5));
    BuildRecords();
    AddLightAroundCamera();
    device->ClearLog();
    Draw();

    RenderTexture* buffer = GetRenderLoopTempBuffer(loop, 8);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer->GetName()), "Light Buffer");
    // No volume to mark: the base pass's reference, then the light's one
    // pass (non-background, unlit by lightmaps), then the stencil switched off.
    const std::vector<std::string> references = StencilReferences();
    ASSERT_GE(references.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(references.begin(), references.begin() + 3),
              (std::vector<std::string>{"192", "128", "0"}));
    // The objects draw through their renderers; the one device draw is the light's quad.
    ASSERT_EQ(device->GetDraws().size(), 1u);
    EXPECT_EQ(device->GetDraws()[0].ranges[0].indexCount, 6u);
}
}  // namespace

namespace
{
// The lights sample the depth the base pass wrote into the target, not the
// normals buffer bound beside it.
TEST_F(PrePassLoopTest, TheLightsSampleTheTargetsDepthAsTheCameraDepthTexture)
{
    gGraphicsCaps.hasNativeDepthTexture = true;
    settings->GetLegacyDeferred().m_Shader = MakeShader(
        "Shader \"Hidden/Internal-PrePassLighting\" { SubShader { "
        "Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal } "
        "SetTexture [_CameraDepthTexture] { combine texture } } "
        "Pass { BindChannels { Bind \"vertex\", vertex Bind \"normal\", normal } "
        "SetTexture [_CameraDepthTexture] { combine texture } } } }");
    RenderTexture* target = Make<RenderTexture>();
    target->SetWidth(64);
    target->SetHeight(64);
    target->SetDepthFormat(2);
    ASSERT_TRUE(target->Create());
    ASSERT_TRUE(target->GetDepthIsTexture());
    camera->SetCurrentTargetTexture(target);
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kPrePassText))}), Vector3f(0, 0, 5));
    BuildRecords();
    AddLightAroundCamera();
    device->ClearLog();
    Draw();

    // The one device draw is the light's quad.
    ASSERT_EQ(device->GetDraws().size(), 1u);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(device->GetDraws()[0].textures[0], target->GetSecondaryTextureID());
    EXPECT_NE(device->GetDraws()[0].textures[0], normals->GetTextureID());
    camera->SetCurrentTargetTexture(nullptr);
    RenderTexture::SetActive(nullptr);
    target->Release();
}

TEST_F(PrePassLoopTest, DeferredLDRMultipliesLightsIntoTarget3AndCombinesIntoTheTarget)
{
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kDeferredText))}), Vector3f(0, 0, 5));
    auto& forward = MakeRenderer("b", {MakeMaterial(MakeShader(kForwardText))});
    AddNode(forward, Vector3f(0, 0, 6));
    BuildRecords();
    AddLightAroundCamera();
    device->ClearLog();
    log.clear();
    DrawDeferred();

    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0].visibleNode->renderer, &forward);
    for (int slot = 10; slot < 14; ++slot)
    {
        ASSERT_NE(GetRenderLoopTempBuffer(loop, slot), nullptr) << slot;
        EXPECT_EQ(std::string(GetRenderLoopTempBuffer(loop, slot)->GetName()), "Deferred GBuffer");
    }
    EXPECT_EQ(normals, GetRenderLoopTempBuffer(loop, 10));
    Material* material = GetDeferredShadingMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetFloat(Vendra::FastPropertyName("_SrcBlend")), 2.0f);
    EXPECT_EQ(material->GetFloat(Vendra::FastPropertyName("_DstBlend")), 0.0f);
    // The light's quad, then the combining blit.
    EXPECT_EQ(device->GetDraws().size(), 2u);
}

int LinearColorSpace()
{
    return kLinearColorSpace;
}

// In linear colour space the first two G-buffer targets are sRGB (the
// default) unless the device's targets hold linear values only; the other
// two are always linear.
TEST_F(PrePassLoopTest, GBufferTargetsAreLinearWhereTheDeviceOnlyHasLinearTargets)
{
    Texture::SetActiveColorSpaceSource(&LinearColorSpace);
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kDeferredText))}), Vector3f(0, 0, 5));
    BuildRecords();
    for (bool linearOnly : {false, true})
    {
        gGraphicsCaps.hasLinearOnlyRenderTargets = linearOnly;
        remaining.resize_uninitialized(0);
        DrawDeferred();
        for (int slot = 10; slot < 14; ++slot)
        {
            RenderTexture* target = GetRenderLoopTempBuffer(loop, slot);
            ASSERT_NE(target, nullptr) << slot;
            EXPECT_EQ(target->GetSRGBReadWrite(), slot < 12 && !linearOnly) << slot << " " << linearOnly;
        }
        CleanupAfterRenderLoop(*loop);
    }
    gGraphicsCaps.hasLinearOnlyRenderTargets = false;
    Texture::SetActiveColorSpaceSource(nullptr);
}

TEST_F(PrePassLoopTest, DeferredHDRAddsLightsIntoTheCameraTargetWithoutAFinalPass)
{
    gGraphicsCaps.hasRenderTargetArrayMixedBPP = true;
    camera->SetRenderingPath(Camera::kRenderPathDeferred);
    camera->SetHDR(true);
    camera->SetupRender(Vendra::GetSharedPassContext(), 0);
    ASSERT_TRUE(camera->GetUsingHDR());
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kDeferredText))}), Vector3f(0, 0, 5));
    BuildRecords();
    AddLightAroundCamera();
    device->ClearLog();
    DrawDeferred();

    EXPECT_NE(GetRenderLoopTempBuffer(loop, 12), nullptr);
    EXPECT_EQ(GetRenderLoopTempBuffer(loop, 13), nullptr);
    Material* material = GetDeferredShadingMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetFloat(Vendra::FastPropertyName("_SrcBlend")), 1.0f);
    EXPECT_EQ(material->GetFloat(Vendra::FastPropertyName("_DstBlend")), 1.0f);
    // Only the light's quad: no combining blit.
    EXPECT_EQ(device->GetDraws().size(), 1u);
}

TEST_F(PrePassLoopTest, WithoutTheDeferredShaderEveryObjectGoesToTheForwardLoopWithOneError)
{
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kDeferredText))}), Vector3f(0, 0, 5));
    AddNode(MakeRenderer("b", {MakeMaterial(MakeShader(kForwardText))}), Vector3f(0, 0, 6));
    BuildRecords();
    // A frame with the shader, then the shader gone (with the material the
    // process kept of it).
    DrawDeferred();
    CleanupAfterRenderLoop(*loop);
    remaining.resize_uninitialized(0);
    settings->GetDeferred().m_Shader = PPtr<Shader>();
    if (Material* earlier = GetDeferredShadingMaterial())
        DestroySingleObject(earlier);
    testlog::Clear();
    log.clear();
    DrawDeferred();
    DrawDeferred();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(remaining.size(), 4u);
    EXPECT_EQ(normals, nullptr);
    EXPECT_EQ(testlog::Count("Hidden/Internal-DeferredShading"), 1);
}
}  // namespace

namespace
{
TEST_F(PrePassLoopTest, TheClearStencilFlagClearsTheMarksOnceTheLightsAreDrawn)
{
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kPrePassText))}), Vector3f(0, 0, 5));
    AddNode(MakeRenderer("b", {MakeMaterial(MakeShader(kDeferredText))}), Vector3f(0, 0, 6));
    struct Case
    {
        bool deferred;
        bool clearStencil;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}})
    {
        BuildRecords();
        camera->SetClearStencilAfterLightingPass(c.clearStencil);
        device->ClearLog();
        if (c.deferred)
            DrawDeferred();
        else
            Draw();
        CleanupAfterRenderLoop(*loop);
        remaining.resize_uninitialized(0);
        // Nothing but the stencil, to 0, and only with the flag.
        const std::vector<std::string> clears = Clears();
        EXPECT_EQ(std::count(clears.begin(), clears.end(), "4 0 0 0 0 1 0"), c.clearStencil ? 1 : 0)
            << "deferred " << c.deferred << ", flag " << c.clearStencil;
    }
}
}  // namespace

namespace
{
const char* const kForwardCasterText =
    "Shader \"ForwardCaster\" { SubShader { "
    "Pass { Tags { \"LightMode\" = \"ForwardBase\" } BindChannels { Bind \"vertex\", vertex } } "
    "Pass { Tags { \"LightMode\" = \"ShadowCaster\" } BindChannels { Bind \"vertex\", vertex } } } }";

// Where a pass may draw into the camera depth texture's depth buffer, the
// objects left to the forward loop go into the path's depth first: all of
// them for a camera that wants its depth texture, else the shadow receivers
// when a shadowed directional light comes first.
TEST_F(PrePassLoopTest, ForwardObjectsGoIntoTheDepthWhereTheCameraOrASunNeedsThem)
{
    AddNode(MakeRenderer("a", {MakeMaterial(MakeShader(kPrePassText))}), Vector3f(0, 0, 5));
    Material* caster = MakeMaterial(MakeShader(kForwardCasterText));
    AddNode(MakeRenderer("receiver", {caster}), Vector3f(0, 0, 6));
    auto& other = MakeRenderer("other", {caster});
    other.SetReceiveShadows(false);
    AddNode(other, Vector3f(0, 0, 7));
    Light* sun = Make<Light>();
    sun->SetType(Light::kDirectional);
    sun->GetShadowsForEditing().m_Type = 1;

    struct Case
    {
        bool caps;
        uint32_t depthTextureMode;
        bool shadowedSunFirst;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {true, 1, false, {"a", "other", "receiver", "a"}},
        {true, 0, true, {"a", "receiver", "a"}},
        {true, 0, false, {"a", "a"}},
        {false, 1, true, {"a", "a"}},
    };
    const bool savedCaps = gGraphicsCaps.useDepthTextureAsRenderDepth;
    for (const Case& c : cases)
    {
        gGraphicsCaps.useDepthTextureAsRenderDepth = c.caps;
        camera->SetDepthTextureMode(c.depthTextureMode);
        BuildRecords();
        results.activeLights.lights.resize_uninitialized(0);
        if (c.shadowedSunFirst)
        {
            ActiveLight& active = results.activeLights.lights.push_back_construct();
            active.light = sun;
            active.lightType = Light::kDirectional;
        }
        log.clear();
        Draw();
        std::vector<std::string> drawn = log;
        // The depth pass's own order is by its sort key: compare as sets in the middle.
        if (drawn.size() > 2)
            std::sort(drawn.begin() + 1, drawn.end() - 1);
        EXPECT_EQ(drawn, c.drawn) << "caps " << c.caps << ", mode " << c.depthTextureMode << ", sun "
                                  << c.shadowedSunFirst;
        CleanupAfterRenderLoop(*loop);
        remaining.resize_uninitialized(0);
    }
    gGraphicsCaps.useDepthTextureAsRenderDepth = savedCaps;
    camera->SetDepthTextureMode(0);
}
}  // namespace
