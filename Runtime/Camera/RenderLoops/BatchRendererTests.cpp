/*
 * Checks which draw calls the batch renderer makes and which values reach the device, using
 * renderers that write their calls into a shared log and a device that records. The fixture
 * installs the device before a test builds its batch, since the batch takes the device in its
 * constructor. Draw tests compare the whole log, so order counts as much as content. Value tests
 * read the built-ins back by name, without needing a draw. The last test stands apart from the
 * fixture and checks the shadow keywords in the shared pass context.
 */
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Camera/RenderLoops/RenderLoopStats.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// What the batch renderer asked of a renderer, in order.
struct DrawLog
{
    // One log serves all the renderers of a test, which makes the order between different
    // renderers visible.
    std::vector<std::string> calls;
};

// Draws nothing. The batching flag picks between being collected and being drawn at once, and the
// type decides which renderers may share a run.
class LoggingRenderer final : public BaseRenderer
{
public:
    LoggingRenderer(DrawLog& log, const char* name, bool batching, uint8_t type = 1)
        : BaseRenderer(type), m_Log(log), m_Name(name), m_Batching(batching)
    {
    }
    void Render(int subset, const ChannelAssigns&) override
    {
        m_Log.calls.push_back(m_Name + ".Render(" + std::to_string(subset) + ")");
    }
    bool AllowsBatching() const override { return m_Batching; }
    void RenderMultiple(const void* data, const ChannelAssigns&) override
    {
        // The untyped pointer is the RenderMultipleMeshData that Flush fills on its stack, so it
        // is read here and not stored.
        const auto& batch = *static_cast<const RenderMultipleMeshData*>(data);
        std::string text = m_Name + ".RenderMultiple(" + std::to_string(batch.count) +
                           (batch.allowDynamicBatching ? ", merge)" : ", no merge)");
        m_Log.calls.push_back(text);
    }
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    void SetLightmap(int index, const Vector4f& st)
    {
        SetLightmapIndexIntNoDirty(index, kStaticLightmap);
        SetLightmapSTNoDirty(st, kStaticLightmap);
    }

private:
    DrawLog& m_Log;
    std::string m_Name;
    bool m_Batching;
};

// The setting source is a plain function pointer and cannot carry state, hence the global.
// TearDown removes the source, so a value left at false does not reach the other tests.
bool gBatchingSetting = true;
bool BatchingSetting()
{
    return gBatchingSetting;
}

class BatchRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = InstallRecordingGfxDevice();
        // Two sets with a position and one without: the first two differ and so split a run, while
        // the third cannot be batched at all.
        withPosition.Bind(kShaderChannelVertex, kVertexCompVertex);
        withPositionAndUV.Bind(kShaderChannelVertex, kVertexCompVertex);
        withPositionAndUV.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
        uvOnly.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    }
    void TearDown() override
    {
        // The source is global to the process and would otherwise stay in force for the next test.
        SetDynamicBatchingSettingSource(nullptr);
        DestroyRealGfxDevice();
    }
    // Reads the device's built-in values, which SetBuiltinVector writes at once; the pending block
    // plays no part here.
    Vector4f Builtin(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(IsVectorBuiltinParam(name, &index)) << name;
        return device->GetBuiltinParamValues().GetVectorParam(index);
    }

    RecordingGfxDevice* device = nullptr;
    RenderLoopStats stats;
    DrawLog log;
    ChannelAssigns withPosition, withPositionAndUV, uvOnly;
    TransformInfo transform;
};

TEST_F(BatchRendererTest, CollectsRunsThatShareChannelsAndRendererType)
{
    LoggingRenderer a(log, "a", true), b(log, "b", true), c(log, "c", true), lone(log, "lone", false);
    LoggingRenderer sprite(log, "sprite", true, 2);
    {
        BatchRenderer batch(stats);
        batch.Add(&a, transform, 0, &withPosition);
        batch.Flush();  // one instance: drawn alone
        batch.Add(&a, transform, 0, &withPosition);
        batch.Add(&b, transform, 1, &withPosition);
        batch.Add(&c, transform, 0, &withPosition);
        batch.Add(&a, transform, 0, &withPositionAndUV);  // other channels close the run of three
        batch.Add(&sprite, transform, 0, &withPositionAndUV);  // other renderer type
        batch.Add(&lone, transform, 2, &withPosition);  // not batchable: drawn at once
        batch.Add(&b, transform, 0, &uvOnly);            // no position channel: drawn at once
        // Nothing is waiting by now, because the two objects before it were drawn at once, so this
        // adds no call.
        batch.Flush();
    }
    // The second a.Render(0) is the object with other channels: left alone in its run, it is drawn
    // when the sprite closes it. The sprite in turn comes out when the unbatchable object arrives.
    const std::vector<std::string> expected = {"a.Render(0)", "a.RenderMultiple(3, merge)", "a.Render(0)",
                                               "sprite.Render(0)",  "lone.Render(2)",  "b.Render(0)"};
    EXPECT_EQ(expected, log.calls);
    // Five single draws: a twice, sprite, lone and b. The run of three counts as one batched draw
    // with three instances.
    EXPECT_EQ(5u, stats.singleDraws);
    EXPECT_EQ(1u, stats.batchedDraws);
    EXPECT_EQ(3u, stats.batchedInstances);
}

TEST_F(BatchRendererTest, WithoutTheBuildSettingSeveralInstancesStillGoTogetherUnmerged)
{
    // Read at Flush and not at Add, so it has to hold this value until the run is drawn.
    gBatchingSetting = false;
    SetDynamicBatchingSettingSource(&BatchingSetting);
    LoggingRenderer a(log, "a", true), b(log, "b", true);
    BatchRenderer batch(stats);
    batch.Add(&a, transform, 0, &withPosition);
    batch.Add(&b, transform, 0, &withPosition);
    batch.Flush();
    batch.Flush();  // nothing left
    EXPECT_EQ(std::vector<std::string>{"a.RenderMultiple(2, no merge)"}, log.calls);
}

TEST_F(BatchRendererTest, SingleDrawsLoadTheObjectMatrixAndLeaveTheBatchAlone)
{
    LoggingRenderer a(log, "a", true), b(log, "b", true);
    TransformInfo moved;
    moved.worldMatrix.SetTranslate(Vector3f(3, 4, 5));
    BatchRenderer batch(stats);
    batch.Add(&a, transform, 0, &withPosition);
    batch.Add(&a, transform, 0, &withPosition);
    // Comes out first in the log although it was added last, as RenderSingle does not flush the
    // two waiting instances.
    batch.RenderSingle(&b, moved, 0, &withPosition);
    // Row 1, column 3 holds the y translation, 4 of (3, 4, 5).
    EXPECT_FLOAT_EQ(4.0f, device->GetWorldMatrix().Get(1, 3));
    EXPECT_EQ(2u, batch.GetInstanceCount());
    batch.Flush();
    EXPECT_EQ((std::vector<std::string>{"b.Render(0)", "a.RenderMultiple(2, merge)"}), log.calls);
}

TEST_F(BatchRendererTest, PendingValuesReachTheDeviceBeforeTheNextDrawThenTheBlockEmpties)
{
    // Not batchable, so Add itself draws and no Flush is needed.
    LoggingRenderer a(log, "a", false);
    BatchRenderer batch(stats);
    batch.SetBuiltinVector(kShaderVecLightmapST, Vector4f(2, 2, 0, 0));
    ASSERT_TRUE(batch.HasPendingProperties());
    // Drops the calls made so far, so that the count below covers the Add alone.
    device->ClearLog();
    batch.Add(&a, transform, 0, &withPosition);
    EXPECT_EQ(1u, device->CountCalls("SetMaterialProperties"));
    EXPECT_FALSE(batch.HasPendingProperties());
    EXPECT_EQ(0u, batch.GetPendingProperties().GetBufferSize());
    EXPECT_EQ(MaterialPropertyBlock::s_ZeroHash, batch.GetPendingProperties().GetHash());
}

TEST_F(BatchRendererTest, LightProbeConstantsFollowTheChannelLayout)
{
    BatchRenderer batch(stats);
    SphericalHarmonicsL2 ambient;
    ambient.SetZero();
    // Only the constant coefficient of each channel is set, so w is c0 - c6 = 0.5 - 0 for red and
    // the other terms stay zero.
    ambient.GetCoefficient(0, 0) = 0.5f;
    ambient.GetCoefficient(1, 0) = 0.25f;
    ambient.GetCoefficient(2, 0) = 0.125f;
    SetSHConstants(batch, ambient);
    EXPECT_EQ(Vector4f(0, 0, 0, 0.5f), Builtin("ludra_SHAr"));
    EXPECT_EQ(Vector4f(0, 0, 0, 0.25f), Builtin("ludra_SHAg"));
    EXPECT_EQ(Vector4f(0, 0, 0, 0.125f), Builtin("ludra_SHAb"));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), Builtin("ludra_SHBr"));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), Builtin("ludra_SHC"));
    // Three vectors each for SHA and SHB and one for SHC.
    EXPECT_EQ(7u, batch.GetPendingProperties().GetPropertyCount());

    SphericalHarmonicsL2 full;
    // Distinct values show a swapped index: red gets 1 to 9, green 10 to 18 and blue 19 to 27.
    for (int i = 0; i < 27; ++i)
        full.sh[i] = float(i + 1);
    SetSHConstants(batch, full);
    // Green holds 10 ... 18: (c3, c1, c2, c0 - c6), (c4, c5, 3 c6, c7); c8 of each channel in SHC.
    EXPECT_EQ(Vector4f(13, 11, 12, 10 - 16), Builtin("ludra_SHAg"));
    EXPECT_EQ(Vector4f(14, 15, 48, 17), Builtin("ludra_SHBg"));
    EXPECT_EQ(Vector4f(9, 18, 27, 1), Builtin("ludra_SHC"));
}

TEST_F(BatchRendererTest, ACacheThatSendsFlushesTheCollectedInstancesFirst)
{
    LoggingRenderer a(log, "a", true), b(log, "b", true);
    BatchRenderer batch(stats);
    // Its constructor already sends the zeros. They are pending when the first Add comes, which
    // sends them before it collects.
    SHConstantCache probes(batch);
    batch.Add(&a, transform, 0, &withPosition);
    batch.Add(&b, transform, 0, &withPosition);
    probes.ApplyZero();  // the zeros are what was sent last: the batch stays
    EXPECT_EQ(2u, batch.GetInstanceCount());
    SphericalHarmonicsL2 sh;
    sh.SetZero();
    // One changed coefficient is enough for the bytewise comparison to fail, so Apply flushes both
    // instances before it writes the new constants.
    sh.sh[0] = 1.0f;
    probes.Apply(sh);
    EXPECT_EQ(0u, batch.GetInstanceCount());
    EXPECT_EQ(std::vector<std::string>{"a.RenderMultiple(2, merge)"}, log.calls);
}

TEST_F(BatchRendererTest, LightmapScaleOffsetOnlyForUnbatchedLightmappedObjects)
{
    LoggingRenderer plain(log, "plain", true), lightmapped(log, "lit", true);
    // Index 3 lies in the range of real lightmaps; the plain renderer is given none.
    lightmapped.SetLightmap(3, Vector4f(0.5f, 0.25f, 0.1f, 0.2f));
    BatchRenderer batch(stats);
    LightmapSTCache lightmaps(batch);
    EXPECT_TRUE(lightmaps.IsIdentity());
    // A non-zero batch index asks for identity, which is in effect since construction, so nothing
    // is sent.
    lightmaps.Apply(lightmapped, 7);  // statically batched: coordinates already transformed
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Builtin("ludra_LightmapST"));
    lightmaps.Apply(lightmapped, 0);
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 0.1f, 0.2f), Builtin("ludra_LightmapST"));
    EXPECT_FALSE(lightmaps.IsIdentity());
    // Going back to an object without a lightmap restores both vectors, the static and the dynamic
    // one.
    lightmaps.Apply(plain, 0);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Builtin("ludra_LightmapST"));
    EXPECT_EQ(Vector4f(1, 1, 0, 0), Builtin("ludra_DynamicLightmapST"));

    LightmapSTCache::ApplyFixedFunction(lightmapped, *device, 0);
    EXPECT_EQ(Vector4f(0.5f, 0.25f, 0.1f, 0.2f), device->GetLightmapScaleOffset());
    // The same renderer with a non-zero batch index gets identity on this path too.
    LightmapSTCache::ApplyFixedFunction(lightmapped, *device, 2);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), device->GetLightmapScaleOffset());
}

TEST_F(BatchRendererTest, ReflectionBoxesAreCentreAndExtent)
{
    BatchRenderer batch(stats);
    ReflectionProbeCache reflections(batch);
    ReflectionSample sample;
    sample.probes[0].boxCenter = Vector4f(1, 2, 3, 0);
    sample.probes[0].boxExtent = Vector4f(1, 1, 2, 0);
    sample.blend = 0.75f;
    reflections.Apply(sample);
    // Centre plus extent is (1 + 1, 2 + 1, 3 + 2) and centre minus extent is (0, 1, 1). The w of
    // the first lower corner carries the blend of 0.75, while that of the second probe is a fixed
    // 1.
    EXPECT_EQ(Vector4f(2, 3, 5, 1), Builtin("ludra_SpecCube0_BoxMax"));
    EXPECT_EQ(Vector4f(0, 1, 1, 0.75f), Builtin("ludra_SpecCube0_BoxMin"));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), Builtin("ludra_SpecCube1_BoxMin"));
}

TEST_F(BatchRendererTest, LODFadeSignPicksTheKeyword)
{
    struct Case
    {
        float fade;
        float deviceFade;
        bool percentage;
        bool crossfade;
    };
    // One case for each sign: the device gets the magnitude, and zero enables neither keyword.
    const Case cases[] = {{-0.5f, 0.5f, true, false}, {0.25f, 0.25f, false, true}, {0.0f, 0.0f, false, false}};
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    // The context is shared, so its keywords are put back at the end for the tests that follow.
    const ShaderKeywordSet saved = context.keywords;
    for (const Case& c : cases)
    {
        // Both are switched on beforehand, so that a case passes only if SetupLODFade also turns
        // off the keyword it does not want.
        context.keywords.Enable(kKeywordLODFadePercentage);
        context.keywords.Enable(kKeywordLODFadeCrossfade);
        SetupLODFade(*device, context, c.fade);
        EXPECT_FLOAT_EQ(c.deviceFade, device->GetBuiltinParamValues().GetVectorParam(kShaderVecLODFade).x) << c.fade;
        EXPECT_EQ(c.percentage, context.keywords.IsEnabled(kKeywordLODFadePercentage)) << c.fade;
        EXPECT_EQ(c.crossfade, context.keywords.IsEnabled(kKeywordLODFadeCrossfade)) << c.fade;
    }
    context.keywords = saved;
}

TEST(ShadowKeywords, NoShadowsLeavesOnlyShadowsOffAmongTheShadowKeywords)
{
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    const ShaderKeywordSet saved = context.keywords;
    context.keywords.Reset();
    // Three shadow keywords that have to go, and two others that must survive the call.
    for (int id : {kKeywordShadowsDepth, kKeywordShadowsSoft, kKeywordShadowsSingleCascade, kKeywordPoint,
                   kKeywordLightmapOn})
        context.keywords.Enable(id);
    SetNoShadowsKeywords(context);
    // Walks the ids from the first to the last shadow keyword, which relies on them being numbered
    // in one unbroken range.
    for (int id = kKeywordShadowsOff; id <= kKeywordShadowsSingleCascade; ++id)
        EXPECT_EQ(id == kKeywordShadowsOff, context.keywords.IsEnabled(id)) << keywords::GetKeywordName(id);
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordPoint));
    EXPECT_TRUE(context.keywords.IsEnabled(kKeywordLightmapOn));
    context.keywords = saved;
}
}  // namespace
