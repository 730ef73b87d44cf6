/*
 * Exercises forward light selection and the shader built-ins written from its result. Lights are
 * entered by hand into two lists, the active lights and the culled entries that index them with a
 * score; the selection then runs, and the pointers in its block are compared with the addresses of
 * the active entries. Node, renderer and parameters live in the fixture, so a test can change one
 * of them and select again. Where built-ins matter, a recording graphics device is installed
 * before the set-up call and its stored values are read back afterwards.
 */
#include "Runtime/Camera/LightManager.h"

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/LightCullingTestSupport.h"

using lighttest::FakeRenderer;
using lighttest::LightingTest;

namespace
{
// A selected block points into active.lights, so a test adds its lights before it calls Select;
// growing the array afterwards could move the entries away from the block's pointers and from what
// Entry returns.
class ForwardLightsTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        // Starting from zero ambient means that a non-zero coefficient in a block's harmonics must
        // come from a light folded into them.
        params.ambientSH.SetZero();
        node = MakeNode(renderer, Vector3f(0, 0, 0));
    }

    // Auto-mode point lights, one per score, culled in the given order.
    void AddPointLights(std::initializer_list<float> scores, int renderMode = 0)
    {
        // Nothing here sorts the entries, so callers list scores from high to low, the order in
        // which the tests expect lights to be taken.
        for (float score : scores)
        {
            Light& light = MakeLight(Light::kPoint, Vector3f(0, 0, 2.0f + culled.size()));
            light.SetRenderMode(renderMode);
            Add(light, score);
        }
    }
    ActiveLight& Add(Light& light, float score)
    {
        // The index is the array size before the push below, which is where the new entry lands;
        // pushing the light first would make the index one too high.
        culled.push_back(CulledLight{static_cast<uint32_t>(active.lights.size()), score});
        active.lights.push_back(MakeActive(light, 1.0f));
        return active.lights[active.lights.size() - 1];
    }
    // Each selection gets a buffer of its own, so earlier blocks stay readable.
    const ForwardLightsBlock& Select()
    {
        // The vector holds pointers to the buffers, so when it grows the buffers themselves stay
        // put and a block reference from an earlier Select remains valid.
        buffers.push_back(std::make_unique<ForwardLightsBuffer>());
        ForwardLightsBuffer& buffer = *buffers.back();
        const size_t offset = LightManager::FindForwardLightsForObject(
            buffer, culled.data(), static_cast<int>(culled.size()), active, node, params);
        return GetForwardLightsBlock(buffer, offset);
    }
    const ActiveLight* Entry(int i) const { return &active.lights[i]; }

    FakeRenderer renderer;
    VisibleNode node;
    ActiveLights active;
    std::vector<CulledLight> culled;
    FindForwardLightsParams params;
    std::vector<std::unique_ptr<ForwardLightsBuffer>> buffers;
};

// Compares exactly, without a tolerance: one tiny contribution already counts as non-zero, while
// negative zero still counts as zero.
bool SHIsZero(const SphericalHarmonicsL2& sh)
{
    for (float v : sh.sh)
    {
        if (v != 0.0f)
            return false;
    }
    return true;
}

TEST_F(ForwardLightsTest, PixelLightLimitCrossFadesTheLastAdditiveLightIntoTheVertexLights)
{
    // With a limit of 2 the lights scored 0.9 and 0.5 become additive. The second is also listed
    // as the first vertex light, ahead of 0.3, so its brightness is split between the two paths.
    params.pixelLightCount = 2;
    AddPointLights({0.9f, 0.5f, 0.3f});
    const ForwardLightsBlock& block = Select();
    EXPECT_EQ(block.mainLight, nullptr);
    ASSERT_EQ(block.addLightCount, 2);
    EXPECT_EQ(block.GetLights()[0], Entry(0));
    EXPECT_EQ(block.GetLights()[1], Entry(1));
    ASSERT_EQ(block.vertexLightCount, 2);
    EXPECT_EQ(block.GetVertexLights()[0], Entry(1));
    EXPECT_EQ(block.GetVertexLights()[1], Entry(2));
    // The gap to the next score over the gap between both neighbours: 0.2 / 0.601, about 0.333. It
    // falls to 0 as the last additive light nears the score of the one behind it, so a swap of the
    // two does not pop. The 0.001 keeps the divisor above zero when the scores are equal.
    const float fade = (0.5f - 0.3f) / (0.9f - 0.3f + 0.001f);
    EXPECT_NEAR(block.lastAddLightFade, fade, 1e-6f);
    EXPECT_EQ(block.lastVertexLightFade, 1.0f);

    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    LightManager::SetupForwardBaseLights(block);
    const Vector4f first = device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0);
    // The vertex copy gets the remainder, about 0.667 of the colour, so both shares add up to the
    // full light.
    EXPECT_NEAR(first.x, active.lights[1].light->GetFinalColor().r * (1.0f - fade), 1e-6f);
    const Vector4f second = device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0 + 1);
    EXPECT_FLOAT_EQ(second.x, active.lights[2].light->GetFinalColor().r);
    EXPECT_TRUE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordVertexLightOn));
    int attenuation = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("ludra_4LightAtten0", &attenuation));
    // One vector carries a value for four lights, one per component. x belongs to the first vertex
    // light, whose range is the default 10; z belongs to a third light that this block lacks, and
    // holds 1.
    EXPECT_FLOAT_EQ(device->GetBuiltinParamValues().GetVectorParam(attenuation).x, Light::CalcQuadFac(10.0f));
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(attenuation).z, 1.0f);
    DestroyRealGfxDevice();
}

TEST_F(ForwardLightsTest, ImportantLightsAreAlwaysPerPixelUnlessTheShaderHasNoAdditivePass)
{
    // The pixel light limit is 1, yet both lights of render mode 1 become additive and the auto
    // light is left for the vertex path. Without an additive pass all three go to the vertex
    // lights. The fade stays 1 in both cases, as no light is shared between the paths.
    const struct
    {
        uint8_t flags;
        int add;
        int vertex;
    } cases[] = {{0, 2, 1}, {kForwardLightsNoAddPass, 0, 3}};
    for (const auto& c : cases)
    {
        // The culled entries hold indices into active.lights, so both lists are emptied together
        // and the indices start at 0 again.
        culled.clear();
        active.lights.clear();
        params.pixelLightCount = 1;
        params.flags = c.flags;
        AddPointLights({1000.9f, 1000.8f}, 1);
        AddPointLights({0.5f}, 0);
        const ForwardLightsBlock& block = Select();
        EXPECT_EQ(block.addLightCount, c.add) << int(c.flags);
        EXPECT_EQ(block.vertexLightCount, c.vertex) << int(c.flags);
        EXPECT_EQ(block.lastAddLightFade, 1.0f);
    }
}

TEST_F(ForwardLightsTest, AFifthVertexCandidateFoldsIntoTheHarmonics)
{
    // With no per-pixel lights, the first four become vertex lights and the one scored 0.5 goes
    // into the harmonics. The fourth is faded between the scores 0.7 and 0.5: 0.1 / 0.201, about
    // 0.498.
    params.pixelLightCount = 0;
    AddPointLights({0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    const ForwardLightsBlock& block = Select();
    EXPECT_EQ(block.addLightCount, 0);
    ASSERT_EQ(block.vertexLightCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(block.GetVertexLights()[i], Entry(i));
    EXPECT_FALSE(SHIsZero(block.sh));
    // The last vertex light fades against its neighbours.
    EXPECT_NEAR(block.lastVertexLightFade, (0.6f - 0.5f) / (0.7f - 0.5f + 0.001f), 1e-6f);
}

TEST_F(ForwardLightsTest, LightmappedObjectsGetNoVertexOrHarmonicsLights)
{
    params.pixelLightCount = 1;
    params.flags = kForwardLightsLightmapped;
    // A non-zero ambient lets the comparison at the end tell a copied ambient from cleared
    // harmonics.
    params.ambientSH.sh[0] = 0.25f;
    AddPointLights({0.9f, 0.5f, 0.3f});
    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    sun.SetRenderMode(2);
    Add(sun, 0.1f);
    const ForwardLightsBlock& block = Select();
    // The light scored 0.9 takes the one additive slot and the other three are dropped. As no
    // vertex light follows, the additive light is not cross-faded and keeps its full strength.
    EXPECT_EQ(block.addLightCount, 1);
    EXPECT_EQ(block.vertexLightCount, 0);
    EXPECT_EQ(block.lastAddLightFade, 1.0f);
    EXPECT_EQ(std::memcmp(block.sh.sh, params.ambientSH.sh, sizeof(block.sh.sh)), 0);
}

TEST_F(ForwardLightsTest, ADirectionalLightWithACookieIsNeverTheMainLight)
{
    params.pixelLightCount = 1;
    Light& cookieSun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    // Add returns a reference into active.lights, so it is used at once; the next Add may move the
    // entries.
    Add(cookieSun, 20.0f).hasCookie = true;
    Light& plainSun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    Add(plainSun, 10.0f);
    active.hasMainLight = true;
    const ForwardLightsBlock& block = Select();
    // The cookie light has the higher score, 20 against 10, but the main light is the plain one.
    // The cookie light takes the single additive slot instead.
    EXPECT_EQ(block.mainLight, Entry(1));
    ASSERT_EQ(block.addLightCount, 1);
    EXPECT_EQ(block.GetLights()[0], Entry(0));

    // With no pixel lights left it folds into the harmonics.
    params.pixelLightCount = 0;
    const ForwardLightsBlock& folded = Select();
    EXPECT_EQ(folded.mainLight, Entry(1));
    EXPECT_EQ(folded.addLightCount, 0);
    EXPECT_EQ(folded.vertexLightCount, 0);
    EXPECT_FALSE(SHIsZero(folded.sh));
}

TEST_F(ForwardLightsTest, WithoutCulledLightsOnlyTheViewsMainLightReachingTheLayerRemains)
{
    Light& sun = MakeLight(Light::kDirectional, Vector3f(0, 0, 0));
    active.lights.push_back(MakeActive(sun, 1.0f));
    active.hasMainLight = true;
    // Bit 3 is the mask's one set bit, so a renderer on layer 3 gets the main light and one on
    // layer 4 does not. The culled list stays empty, so the main light has to come from the active
    // lights.
    active.lights[0].cullingMask = 1u << 3;
    renderer.layer = 3;
    const ForwardLightsBlock& lit = Select();
    EXPECT_EQ(lit.mainLight, Entry(0));
    // The node refers to this renderer, so the new layer takes effect without making the node
    // again.
    renderer.layer = 4;
    const ForwardLightsBlock& unlit = Select();
    EXPECT_EQ(unlit.mainLight, nullptr);
    EXPECT_EQ(unlit.addLightCount, 0);
    EXPECT_EQ(unlit.vertexLightCount, 0);
    EXPECT_EQ(unlit.lastAddLightFade, 1.0f);
    EXPECT_EQ(unlit.lastVertexLightFade, 1.0f);

    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    // The keyword and the colour are set beforehand so that the checks can tell a value the set-up
    // resets from one it leaves alone.
    Vendra::GetSharedPassContext().keywords.Enable(kKeywordVertexLightOn);
    device->GetBuiltinParamValues().SetVectorParam(kShaderVecLightColor0, Vector4f(7, 7, 7, 7));
    LightManager::SetupForwardBaseLights(unlit);
    EXPECT_FALSE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordVertexLightOn));
    // This is the main light's colour, a different parameter from kShaderVecLightColor0, which is
    // the first vertex light's. Without a main light it is written as black, so that no colour of
    // an earlier object remains.
    int lightColor = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("_LightColor0", &lightColor));
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(lightColor).x, 0.0f);
    // Vertex light colours are left as they were.
    EXPECT_EQ(device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0).x, 7.0f);

    LightManager::SetupForwardBaseLights(lit);
    EXPECT_TRUE(Vendra::GetSharedPassContext().keywords.IsEnabled(kKeywordDirectional));
    EXPECT_FLOAT_EQ(device->GetBuiltinParamValues().GetVectorParam(lightColor).x, sun.GetFinalColor().r);
    DestroyRealGfxDevice();
}

TEST_F(ForwardLightsTest, NearViewLightsAreLeftOutAndVertexLitObjectsTakeTheListAsItIs)
{
    params.pixelLightCount = 4;
    AddPointLights({0.9f, 0.8f, 0.7f});
    // The light is marked here and the node below. Normal selection then skips entry 1 and takes 0
    // and 2, while the vertex-lit selection further down still lists all three.
    active.lights[1].isOffscreen = true;
    node.hasOffscreenLights = true;
    const ForwardLightsBlock& block = Select();
    ASSERT_EQ(block.addLightCount, 2);
    EXPECT_EQ(block.GetLights()[0], Entry(0));
    EXPECT_EQ(block.GetLights()[1], Entry(2));

    params.flags = kForwardLightsVertexLitOnly;
    // Ambient is set to 1 so that the zero harmonics below show that a vertex-lit block does not
    // take it over.
    params.ambientSH.sh[0] = 1.0f;
    const ForwardLightsBlock& vertexLit = Select();
    EXPECT_EQ(vertexLit.addLightCount, 0);
    ASSERT_EQ(vertexLit.vertexLightCount, 3);
    EXPECT_EQ(vertexLit.GetVertexLights()[1], Entry(1));
    EXPECT_TRUE(SHIsZero(vertexLit.sh));

    ForwardLightsBuffer vertexBuffer;
    // Three bytes already in the buffer put its end at an unaligned offset, so the append has to
    // pad before the block; its light pointers could not be read through a plain cast otherwise.
    vertexBuffer.resize_initialized(3, 0);
    const size_t offset = LightManager::FindVertexLightsForObject(vertexBuffer, culled.data(),
                                                                  static_cast<int>(culled.size()), active);
    EXPECT_EQ(offset % alignof(void*), 0u);
    const VertexLightsBlock& vertexBlock = GetVertexLightsBlock(vertexBuffer, offset);
    ASSERT_EQ(vertexBlock.lightCount, 3);
    EXPECT_EQ(vertexBlock.GetLights()[2], Entry(2));
}

TEST_F(ForwardLightsTest, ProbeLitObjectsTakeProbeLightingInsteadOfTheAmbient)
{
    lighttest::FakeLightmapSettings settings;
    settings.probes = true;
    settings.probeSH.SetZero();
    settings.probeSH.sh[4] = 0.5f;
    SetILightmapSettings(&settings);
    renderer.SetLightProbeUsage(1);
    // Ambient and probe use different coefficients, 0 and 4, so a sum of both would show up as
    // 0.25 in the first.
    params.ambientSH.sh[0] = 0.25f;
    const ForwardLightsBlock& block = Select();
    EXPECT_EQ(block.sh.sh[0], 0.0f);
    EXPECT_EQ(block.sh.sh[4], 0.5f);

    // A renderer in a lightmap is not probe-lit.
    renderer.SetLightmapIndexIntNoDirty(2, kStaticLightmap);
    const ForwardLightsBlock& lightmapped = Select();
    EXPECT_EQ(lightmapped.sh.sh[0], 0.25f);
    EXPECT_EQ(lightmapped.sh.sh[4], 0.0f);
}

TEST_F(ForwardLightsTest, TheLightListByTypeAndLayer)
{
    Light& spot = MakeLight(Light::kSpot, Vector3f(0, 0, 0));
    // The mask holds layer 2 alone, so the query for layer 3 finds no spot light and the one for
    // layer 2 finds exactly this one.
    spot.SetCullingMask(1u << 2);
    Light& point = MakeLight(Light::kPoint, Vector3f(0, 0, 0));
    EXPECT_TRUE(GetLightManager().GetLights(Light::kSpot, 3).empty());
    ASSERT_EQ(GetLightManager().GetLights(Light::kSpot, 2).size(), 1u);
    EXPECT_EQ(GetLightManager().GetLights(Light::kSpot, 2)[0], &spot);
    // Adding a listed light again moves it to the end, once.
    const size_t count = GetLightManager().GetLightCount();
    GetLightManager().AddLight(&spot);
    EXPECT_EQ(GetLightManager().GetLightCount(), count);
    Light* last = nullptr;
    for (ListNode<Light>& listed : GetLightManager().GetLights())
        last = listed.GetData();
    EXPECT_EQ(last, &spot);
    EXPECT_EQ(GetLightManager().GetLights(Light::kPoint, 0).back(), &point);
    EXPECT_TRUE(GetLightManager().GetLights(Light::kDirectional, 0).empty());
}
}  // namespace

namespace
{
TEST_F(ForwardLightsTest, AdditivePassesAndVertexLightsWriteTheLightsValues)
{
    RecordingGfxDevice* device = InstallRecordingGfxDevice();
    Light& point = MakeLight(Light::kPoint, Vector3f(1, 2, 3));
    point.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    LightManager::SetupForwardAddLight(point, 0.5f);
    int position = -1;
    int color = -1;
    ASSERT_TRUE(IsVectorBuiltinParam("_WorldSpaceLightPos0", &position));
    ASSERT_TRUE(IsVectorBuiltinParam("_LightColor0", &color));
    // A reference to the device's live values, so it also shows what the later vertex light set-up
    // writes.
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(position).x, 1.0f);
    EXPECT_EQ(values.GetVectorParam(position).z, 3.0f);
    EXPECT_EQ(values.GetVectorParam(position).w, 1.0f);
    // The fade scales the light's final colour: 0.5 halves it.
    EXPECT_FLOAT_EQ(values.GetVectorParam(color).x, point.GetFinalColor().r * 0.5f);
    const ShaderKeywordSet& keywords = Vendra::GetSharedPassContext().keywords;
    EXPECT_TRUE(keywords.IsEnabled(kKeywordPoint));
    EXPECT_FALSE(keywords.IsEnabled(kKeywordDirectional));

    // Fixed-function lights: one slot per light at its fade, the rest switched off.
    AddPointLights({0.9f, 0.8f});
    // Set after the lights were added and before the set-up reads it; the first light's colour is
    // expected at a quarter.
    active.lights[0].intensityFade = 0.25f;
    const ActiveLight* lights[] = {Entry(0), Entry(1)};
    LightManager::SetupVertexLights(2, lights);
    EXPECT_EQ(device->CountCalls("SetLight"), 2u);
    ASSERT_EQ(device->CountCalls("DisableLights"), 1u);
    EXPECT_EQ(device->GetCalls().back().name, "DisableLights");
    // Two lights fill slots 0 and 1, so switching off starts at slot 2, after both SetLight calls.
    EXPECT_EQ(device->GetCalls().back().detail, "2");
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLightColor0).x, lights[0]->light->GetFinalColor().r * 0.25f);
    DestroyRealGfxDevice();
}
}  // namespace
