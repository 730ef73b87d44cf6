/*
 * Checks how reflection probes are chosen, blended, rendered in steps and stored, against a
 * recording graphics device. The fixture installs quality settings with realtime probes on, and
 * its helpers make probes, sample a bounding box or run updates until a realtime result appears.
 * Probes, queues and the default texture live behind GetReflectionProbes, so a test that makes
 * several rounds of probes deactivates them before the next round. Sampling reads data that
 * UpdateSampleData prepares, so that call has to follow changes to the probes. The convolution
 * test needs no fixture, and a disabled test writes seed files when asked to.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/CubemapConvolution.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
bool SameSample(const ReflectionSample& a, const ReflectionSample& b)
{
    // Comparing bytes asks for bit-identical floats: 0.0 and -0.0 would differ, while two
    // infinities of the same sign match. Padding bytes, if the struct had some, would take part as
    // well.
    return std::memcmp(&a, &b, sizeof(ReflectionSample)) == 0;
}

// The extent is half the side: Box(4.5f, 0, 0, 1) runs from 3.5 to 5.5 in x. MakeProbe takes the
// full side instead.
AABB Box(float x, float y, float z, float extent)
{
    return AABB(Vector3f(x, y, z), Vector3f(extent, extent, extent));
}

// A renderer without materials that draws nothing. It exists to carry a reflection probe usage
// into GetReflectionSample, which wants a BaseRenderer.
class ProbeSampler final : public BaseRenderer
{
public:
    ProbeSampler() : BaseRenderer(1) {}
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
};

class ReflectionProbeTest : public cameratest::RecordingDeviceTest
{
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        // Realtime probes render through the scene culling's jobs.
        CreateJobSystem(1);
        // Both are forced on, so the realtime tests do not depend on what the recording device
        // reports.
        gGraphicsCaps.hasRenderToTexture = gGraphicsCaps.hasRenderToCubemap = true;
        m_Quality = Produce<QualitySettings>();
        m_Quality->Reset();
        m_Objects.push_back(m_Quality);
        SetManagerPtrInContext(ManagerContext::kQualitySettings, m_Quality);
        // Goes through m_Quality, so it must come after the object is made and reset.
        SetRealtimeProbes(true);
    }
    void TearDown() override
    {
        // Both pointers lead to objects a test has made, so they are taken out of the context
        // before the base class tears down.
        SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
        RecordingDeviceTest::TearDown();
        DestroyJobSystem();
        // Puts back the fallback that a test may have changed, so the next test does not start
        // with its cube map or intensity.
        GetReflectionProbes().SetDefaultTexture(PPtr<Texture>(), 1.0f);
    }
    void SetRealtimeProbes(bool on)
    {
        // Every level is changed, so it does not matter which one is current.
        for (QualitySetting& level : m_Quality->GetQualitySettingsForEditing())
            level.realtimeReflectionProbes = on;
    }
    // A baked cube probe with a cube map of its own, at position, with a box of that size.
    ReflectionProbe& MakeProbe(const Vector3f& position, float size, int importance = 1)
    {
        ReflectionProbe& probe = MakeComponent<ReflectionProbe>(false);
        probe.SetBoxSize(Vector3f(size, size, size));
        probe.SetImportance(importance);
        // A cube map of its own gives each probe its own texture id, and that id is how the tests
        // tell which probe a sample came from.
        auto* cube = Produce<Cubemap>();
        m_Objects.push_back(cube);
        probe.SetBakedTexture(PPtr<Texture>(cube));
        probe.GetGameObject().QueryComponentTransform()->SetPosition(position);
        // Activated last, so the probe joins in with its box, importance, texture and position
        // already set.
        probe.GetGameObject().Activate();
        return probe;
    }
    // With the default refresh mode a test asks for renders itself through ScheduleRender; the
    // other modes ask on their own once the probe is activated.
    ReflectionProbe& MakeRealtimeProbe(int slicing, int refresh = ReflectionProbe::kViaScripting)
    {
        ReflectionProbe& probe = MakeComponent<ReflectionProbe>(false);
        probe.SetMode(ReflectionProbe::kRealtime);
        probe.SetRefreshMode(refresh);
        probe.SetTimeSlicingMode(slicing);
        probe.SetResolution(16);
        // Activation comes after the modes are set, because waking up acts on the refresh mode.
        probe.GetGameObject().Activate();
        return probe;
    }
    TextureID TextureOf(const ReflectionProbe& probe) const
    {
        const Texture* texture = probe.GetTexture();
        // 0 stands for no texture, which is also what an entry of a new sample holds.
        return texture != nullptr ? texture->GetTextureID() : 0u;
    }
    ReflectionSample Sample(const AABB& bounds, int usage, Transform* anchor = nullptr)
    {
        // GetSample works on prepared data, so it is refreshed each time and a test may move or
        // add probes between two calls.
        GetReflectionProbes().UpdateSampleData();
        ReflectionSample out;
        GetReflectionProbes().GetSample(bounds, anchor, usage, out);
        return out;
    }
    // Updates until the probe's realtime result is presented; the count, or −1.
    int UpdatesUntilPresented(ReflectionProbe& probe, int limit = 20)
    {
        // Counting starts at 1, so a probe that is done in the first update gives 1. The default
        // limit of 20 leaves room above the longest expected run of 8.
        for (int updates = 1; updates <= limit; ++updates)
        {
            GetReflectionProbes().Update();
            // Both conditions are needed: a probe that has rendered before could still hold its
            // earlier result while a new render is pending.
            if (probe.HasRealtimeResult() && !probe.IsRenderPending())
                return updates;
        }
        return -1;
    }
    QualitySettings* m_Quality = nullptr;
};

TEST_F(ReflectionProbeTest, WithoutProbesEveryRendererGetsTheDefaultSampleAtBlendOne)
{
    auto* sky = Produce<Cubemap>();
    m_Objects.push_back(sky);
    GetReflectionProbes().SetDefaultTexture(PPtr<Texture>(sky), 0.5f);
    const ReflectionSample& fallback = GetReflectionProbes().GetDefaultSample();
    EXPECT_EQ(fallback.probes[0].cubemap, sky->GetTextureID());
    // An infinite half size gives the sky entry a box without an edge.
    EXPECT_EQ(fallback.probes[1].boxExtent.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(fallback.blend, 0.0f);
    // Copied because fallback refers to the shared default sample, which must keep its blend of 0.
    // A renderer gets the same bytes with a blend of 1.
    ReflectionSample expected = fallback;
    expected.blend = 1.0f;
    EXPECT_TRUE(SameSample(Sample(Box(0, 0, 0, 1), kReflectionProbesBlend), expected));
    // A new sample is all zeros.
    const ReflectionSample zero;
    const ReflectionSample::Probe& entry = zero.probes[1];
    EXPECT_TRUE(zero.blend == 0.0f && entry.cubemap == 0u && entry.hdrDecode == Vector4f(0, 0, 0, 0));
}

TEST_F(ReflectionProbeTest, TheRenderSettingsHandTheirReflectionToTheProbes)
{
    RenderSettings* settings = Produce<RenderSettings>();
    settings->Reset();
    m_Objects.push_back(settings);
    auto* custom = Produce<Cubemap>();
    m_Objects.push_back(custom);
    settings->SetCustomReflection(PPtr<Cubemap>(custom));
    settings->SetReflectionIntensity(0.5f);
    // Mode 0 takes the skybox's cube map, which there is none of yet: black.
    settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GetReflectionProbes().GetDefaultSample().probes[0].cubemap, builtintex::GetBlackCubeTextureID());
    settings->SetDefaultReflectionMode(1);
    settings->UpdateDefaultReflection();
    // Read after UpdateDefaultReflection. Both entries hold the same cube map, so blending them
    // gives the same reflection at any weight.
    const ReflectionSample& sample = GetReflectionProbes().GetDefaultSample();
    EXPECT_EQ(sample.probes[0].cubemap, custom->GetTextureID());
    EXPECT_EQ(sample.probes[1].cubemap, custom->GetTextureID());
    EXPECT_EQ(sample.probes[0].hdrDecode.x, 0.5f);
}

TEST_F(ReflectionProbeTest, OneProbeBlendsWithTheSkyByTheShareOfTheObjectItHolds)
{
    ReflectionProbe& probe = MakeProbe(Vector3f(0, 0, 0), 10.0f);
    // The object reaches 1.5 of its 2 units into the probe's box: 6 of 8.
    const AABB object = Box(4.5f, 0, 0, 1);
    // Without the sky in the blend a lone probe counts fully, even though it holds just part of
    // the object.
    const ReflectionSample blended = Sample(object, kReflectionProbesBlend);
    EXPECT_EQ(blended.probes[0].cubemap, TextureOf(probe));
    EXPECT_EQ(blended.blend, 1.0f);
    // Now the probe weighs 6 / 8 = 0.75, and the second entry has to be the default sample's, byte
    // for byte, to supply the other quarter.
    const ReflectionSample withSky = Sample(object, kReflectionProbesBlendWithSkybox);
    EXPECT_FLOAT_EQ(withSky.blend, 0.75f);
    EXPECT_EQ(std::memcmp(&withSky.probes[1], &GetReflectionProbes().GetDefaultSample().probes[1],
                          sizeof(ReflectionSample::Probe)),
              0);
    // Wholly inside, the share is 1; a zero-size object counts 0.00001 both ways.
    EXPECT_FLOAT_EQ(Sample(Box(0, 0, 0, 1), kReflectionProbesBlendWithSkybox).blend, 1.0f);
    EXPECT_FLOAT_EQ(Sample(Box(1, 1, 1, 0), kReflectionProbesBlendWithSkybox).blend, 1.0f);
    EXPECT_FLOAT_EQ(CalculateProbeInfluence(Box(1, 1, 1, 0), Box(0, 0, 0, 5)), 0.00001f);
    // The object starts at x = 19 and the box ends at 5. No overlap is reported as -1, which
    // cannot be mistaken for a small influence.
    EXPECT_EQ(CalculateProbeInfluence(Box(20, 0, 0, 1), Box(0, 0, 0, 5)), -1.0f);
}

TEST_F(ReflectionProbeTest, TwoProbesAreOrderedAndBlended)
{
    // In "apart" the object spans 3.5 to 5.5. The first box ends at 5 and holds 1.5 x 2 x 2 = 6,
    // the second spans 3 to 13 and holds all 8. In "important" the object spans 1.5 to 3.5, so the
    // second box holds 0.5 x 2 x 2 = 2, and 2 / 8 = 0.25.
    struct Case
    {
        const char* name;
        Vector3f secondPosition;
        float secondSize;
        int secondImportance;
        // For the two ties the distance between centres decides. In "inside" both boxes hold 6 and
        // the centres are 4.5 and 1.5 away; in "nearer" both hold 8 and they are 3.5 and 2.5 away.
        AABB object;
        // True in each case, so the probe made later has to move ahead of the earlier one; keeping
        // the order of creation would fail.
        bool secondFirst;
        // The weight of whichever probe comes first in the sample, not of the first one made.
        float blend;
    };
    // The first probe stands at the origin with a box of 10 (−5 to 5).
    const Case cases[] = {
        // Overlaps 6 and 8 of 8: the larger first, w0 / (w0 + w1).
        {"apart", Vector3f(8, 0, 0), 10.0f, 1, Box(4.5f, 0, 0, 1), true, 8.0f / 14.0f},
        // Equal overlaps, the nearer centre first; its box inside the other's: w0 / V.
        {"inside", Vector3f(3, 0, 0), 4.0f, 1, Box(4.5f, 0, 0, 1), true, 0.75f},
        // The more important one first however little it holds: w0 / V.
        {"important", Vector3f(8, 0, 0), 10.0f, 2, Box(2.5f, 0, 0, 1), true, 0.25f},
        // Equal weights within the tolerance: the nearer centre first.
        {"nearer", Vector3f(6, 0, 0), 10.0f, 1, Box(3.5f, 0, 0, 1), true, 0.5f},
    };
    for (const Case& c : cases)
    {
        ReflectionProbe& first = MakeProbe(Vector3f(0, 0, 0), 10.0f);
        ReflectionProbe& second = MakeProbe(c.secondPosition, c.secondSize, c.secondImportance);
        const ReflectionSample sample = Sample(c.object, kReflectionProbesBlend);
        EXPECT_EQ(sample.probes[0].cubemap, TextureOf(c.secondFirst ? second : first)) << c.name;
        EXPECT_EQ(sample.probes[1].cubemap, TextureOf(c.secondFirst ? first : second)) << c.name;
        EXPECT_FLOAT_EQ(sample.blend, c.blend) << c.name;
        // Both probes leave before the next case, which places its own pair at the origin and
        // beyond.
        first.GetGameObject().Deactivate(kNormalDeactivate);
        second.GetGameObject().Deactivate(kNormalDeactivate);
    }
}

TEST_F(ReflectionProbeTest, AnAnchorWithAProbeChoosesItAloneAndBoxProjectionHoldsTheObject)
{
    ReflectionProbe& near = MakeProbe(Vector3f(0, 0, 0), 10.0f);
    // Its box runs from 99 to 101 in x, far away from the object at the origin.
    ReflectionProbe& far = MakeProbe(Vector3f(100, 0, 0), 2.0f);
    far.SetBoxProjection(true);
    Transform* anchor = far.GetGameObject().QueryComponentTransform();
    const ReflectionSample anchored = Sample(Box(0, 0, 0, 1), kReflectionProbesBlendWithSkybox, anchor);
    EXPECT_EQ(anchored.probes[0].cubemap, TextureOf(far));
    // The blend is 1 although the object lies wholly outside this probe's box and the sky may take
    // part: the anchor's choice is not weighed by overlap.
    EXPECT_EQ(anchored.blend, 1.0f);
    EXPECT_EQ(anchored.probes[0].probePosition, Vector4f(100, 0, 0, 1));
    // Its box grew to hold the object (which the anchor did not move).
    EXPECT_LE(anchored.probes[0].boxCenter.x - anchored.probes[0].boxExtent.x, -1.0f);
    // The object spans -1 to 1 and the probe's own box 99 to 101, so a box that holds both must
    // reach from -1 or less to 101 or more.
    EXPECT_GE(anchored.probes[0].boxCenter.x + anchored.probes[0].boxExtent.x, 101.0f);

    // An anchor without a probe moves the bounds' centre there.
    Transform& elsewhere = *MakeCamera(0.0f, false).GetGameObject().QueryComponentTransform();
    // The camera's object is used just for its transform. Centred at x = 100, the bounds run from
    // 99.5 to 100.5, inside the far probe's box.
    elsewhere.SetPosition(Vector3f(100, 0, 0));
    EXPECT_EQ(Sample(Box(0, 0, 0, 0.5f), kReflectionProbesBlend, &elsewhere).probes[0].cubemap, TextureOf(far));
    EXPECT_EQ(Sample(Box(0, 0, 0, 0.5f), kReflectionProbesBlend).probes[0].cubemap, TextureOf(near));
}

TEST_F(ReflectionProbeTest, ARendererWithoutProbeUseGetsTheDefaultSampleAsGiven)
{
    MakeProbe(Vector3f(0, 0, 0), 10.0f);
    // GetReflectionSample is called directly below, without the Sample helper, so the data has to
    // be prepared by hand.
    GetReflectionProbes().UpdateSampleData();
    ProbeSampler renderer;
    renderer.SetReflectionProbeUsage(kReflectionProbesOff);
    ReflectionSample given;
    // A blend of 0.25 and a texture id of 77 are easy to recognise, so the byte comparison shows
    // that the given sample came through untouched.
    given.blend = 0.25f;
    given.probes[1].cubemap = 77;
    ReflectionSample out;
    GetReflectionSample(renderer, Box(0, 0, 0, 1), given, &out);
    EXPECT_TRUE(SameSample(out, given));
    renderer.SetReflectionProbeUsage(kReflectionProbesBlend);
    GetReflectionSample(renderer, Box(0, 0, 0, 1), given, &out);
    // With probes in use the result comes from the probe around the object, and the given blend of
    // 0.25 is replaced.
    EXPECT_EQ(out.blend, 1.0f);
    EXPECT_NE(out.probes[0].cubemap, 77u);
}

TEST_F(ReflectionProbeTest, StoredSettingsAreClampedAndOldIntensitiesConverted)
{
    ReflectionProbe& probe = MakeComponent<ReflectionProbe>(false);
    EXPECT_EQ(probe.GetResolution(), 128);
    EXPECT_EQ(probe.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(probe.GetBackgroundColor().b, 121.0f / 255.0f);
    // These four values are out of range on purpose; the limits are checked after
    // CheckConsistency.
    probe.SetResolution(1);
    probe.SetNearClip(0.0f);
    probe.SetFarClip(-3.0f);
    probe.SetIntensityMultiplier(-1.0f);
    probe.CheckConsistency();
    EXPECT_EQ(probe.GetResolution(), 2);
    EXPECT_FLOAT_EQ(probe.GetNearClip(), 0.01f);
    // The far plane is held just beyond the near one, so its limit follows from the corrected near
    // plane of 0.01, not from the stored 0.
    EXPECT_FLOAT_EQ(probe.GetFarClip(), 0.01f + 0.00001f);
    EXPECT_EQ(probe.GetIntensityMultiplier(), 0.0f);

    ReflectionProbe& source = MakeComponent<ReflectionProbe>(false);
    source.SetIntensityMultiplier(0.5f);
    ReflectionProbe& old = MakeComponent<ReflectionProbe>(false);
    // Marking the stored tree as version 1 makes the read treat the intensity as an old one. It
    // goes through the linear to sRGB curve: 1.055 x 0.5^(1 / 2.4) - 0.055 is about 0.7354.
    transfertest::SafeReadThroughTree(source, old, [](TypeTree& t) { t.GetNodeMutable(t.Root()).m_Version = 1; });
    EXPECT_NEAR(old.GetIntensityMultiplier(), 0.7354f, 1e-4f);
    ReflectionProbe& current = MakeComponent<ReflectionProbe>(false);
    // With the tree left as written no conversion applies, and 0.5 comes back exactly.
    transfertest::SafeReadThroughTree(source, current, [](TypeTree&) {});
    EXPECT_EQ(current.GetIntensityMultiplier(), 0.5f);

    // Cleared first, so a message found below was logged by the calls that follow.
    testlog::Clear();
    probe.SetMode(7);
    EXPECT_TRUE(probe.GetTexture().IsNull());
    EXPECT_TRUE(testlog::Contains("Unknown probe mode: 7"));

    // A realtime probe keeps its range only where HDR render textures can be made.
    for (bool supported : {true, false})
    {
        testlog::Clear();
        gGraphicsCaps.supportsRenderTextureFormat[GetGfxDevice().GetDefaultHDRRTFormat()] = supported;
        ReflectionProbe& realtime = MakeComponent<ReflectionProbe>(false);
        realtime.SetMode(ReflectionProbe::kRealtime);
        realtime.AwakeFromLoad(kDefaultAwakeFromLoad);
        // HDR is still on in the supported case without being set here, so a new probe starts with
        // it; the other case must turn it off and log why.
        EXPECT_EQ(realtime.GetHDR(), supported);
        EXPECT_EQ(testlog::Contains("HDR Render Texture not supported, disabling HDR on reflection probe."),
                  !supported);
    }
}

TEST_F(ReflectionProbeTest, TimeSlicedRendersTakeTheirNumberOfUpdates)
{
    struct Case
    {
        int slicing, updates;
    };
    // Six faces in one step, the blur and the presentation make 3 updates; a step for each face
    // makes 6 + 2 = 8; without slicing all of it happens in one.
    for (const Case& c : {Case{ReflectionProbe::kAllFacesAtOnce, 3}, Case{ReflectionProbe::kIndividualFaces, 8},
                          Case{ReflectionProbe::kNoTimeSlicing, 1}})
    {
        ReflectionProbe& probe = MakeRealtimeProbe(c.slicing);
        probe.ScheduleRender(ReflectionProbe::TimeSlicingMode(c.slicing));
        EXPECT_TRUE(probe.IsRenderPending()) << c.slicing;
        EXPECT_EQ(UpdatesUntilPresented(probe), c.updates) << c.slicing;
        EXPECT_NE(probe.GetRealtimeTexture(), nullptr);
        EXPECT_EQ(TextureOf(probe), probe.GetRealtimeTexture()->GetTextureID());
        // Deactivating drops the realtime texture and gives the renderer back, so the next case
        // can borrow it.
        probe.GetGameObject().Deactivate(kNormalDeactivate);
        EXPECT_EQ(probe.GetRealtimeTexture(), nullptr);
    }
    // Renderers went back to the pool and are shared by equal probes.
    EXPECT_EQ(GetReflectionProbes().GetPooledRendererCount(), 1u);
}

TEST_F(ReflectionProbeTest, EveryFrameProbesStartAgainOnceDoneAndQualityOffKeepsTheQueue)
{
    // Awake asks for a full update; with realtime probes off it waits.
    ReflectionProbe& probe = MakeRealtimeProbe(ReflectionProbe::kIndividualFaces, ReflectionProbe::kEveryFrame);
    SetRealtimeProbes(false);
    GetReflectionProbes().Update();
    GetReflectionProbes().Update();
    // Two updates with the setting off neither drop the waiting job nor add a second one.
    EXPECT_EQ(GetReflectionProbes().GetImmediateJobs().size(), 1u);
    EXPECT_FALSE(probe.HasRealtimeResult());
    SetRealtimeProbes(true);
    // The full update finishes within one call, although the probe is set to render its faces one
    // by one.
    GetReflectionProbes().Update();
    EXPECT_TRUE(probe.HasRealtimeResult());
    EXPECT_FALSE(probe.IsRenderPending());
    // Then one face a frame, blurred and presented: a new result every 8 frames.
    std::vector<int> presented;
    // 17 frames cover two rounds of 8 and one more, which shows that nothing is presented early in
    // the third round.
    for (int frame = 1; frame <= 17; ++frame)
    {
        if (GetReflectionProbes().Update())
            presented.push_back(frame);
    }
    EXPECT_EQ(presented, (std::vector<int>{8, 16}));
}

TEST_F(ReflectionProbeTest, BouncesDecideWhatAFullUpdateRendersAndWhatTheProbesSee)
{
    RenderSettings* settings = Produce<RenderSettings>();
    settings->Reset();
    m_Objects.push_back(settings);
    // The bounce count is looked up through the context, so these settings have to be installed
    // before a probe renders.
    SetManagerPtrInContext(ManagerContext::kRenderSettings, settings);

    // No bounce: a full update renders nothing and the probe stays pending.
    settings->SetReflectionBounces(0);
    ReflectionProbe& idle = MakeRealtimeProbe(ReflectionProbe::kNoTimeSlicing, ReflectionProbe::kOnAwake);
    idle.SetProbeDirty();
    // One entry is expected, however many requests the activation and SetProbeDirty made between
    // them.
    EXPECT_EQ(GetReflectionProbes().GetImmediateJobs().size(), 1u);
    GetReflectionProbes().Update();
    EXPECT_TRUE(idle.IsRenderPending());
    EXPECT_FALSE(idle.HasRealtimeResult());
    // Its job is still waiting, so the probe is removed before the second half allows a bounce.
    idle.GetGameObject().Deactivate(kNormalDeactivate);

    // One bounce: while a probe renders, every probe's entry is black.
    settings->SetReflectionBounces(1);
    ReflectionProbe& baked = MakeProbe(Vector3f(0, 0, 0), 10.0f);
    ReflectionProbe& live = MakeRealtimeProbe(ReflectionProbe::kAllFacesAtOnce);
    // Static, because a lambda without captures can use it only then; that is also why it is
    // cleared before use.
    static std::vector<TextureID> seen;
    seen.clear();
    const auto record = [](Camera&) {
        for (const auto& info : GetReflectionProbes().GetLookupData().cubeInfo)
            seen.push_back(info.texture);
    };
    GlobalCallbacks::Get().cameraWillRender.Register(record);
    // Fills the lookup data first, so there are real entries for the render to turn black.
    GetReflectionProbes().UpdateSampleData();
    // 63 has the lowest six bits set, one for each cube face. The call renders at once, past the
    // queues.
    GetReflectionProbes().RenderProbeFaces(live, 63);
    // Unregistered before the assertion below, which leaves the test when it fails and would leave
    // the callback behind.
    GlobalCallbacks::Get().cameraWillRender.Unregister(record);
    // Without this check the loop would pass on an empty list, even if no camera had rendered.
    ASSERT_FALSE(seen.empty());
    for (TextureID id : seen)
        EXPECT_EQ(id, builtintex::GetBlackCubeTextureID());
    // Afterwards the lookup data is as it was.
    EXPECT_EQ(GetReflectionProbes().GetLookupData().cubeInfo[size_t(baked.GetLookupIndex())].texture,
              TextureOf(baked));
}

TEST_F(ReflectionProbeTest, RemovingAProbeDropsItsStepsAndGivesBackItsRenderer)
{
    ReflectionProbe& probe = MakeRealtimeProbe(ReflectionProbe::kIndividualFaces);
    probe.ScheduleRender(ReflectionProbe::kIndividualFaces);
    GetReflectionProbes().Update();  // the first face borrows a renderer
    ASSERT_NE(probe.GetRenderer(), nullptr);
    // Kept because removal takes the renderer away from the probe. It can still be read
    // afterwards, as it goes back to the pool instead of being destroyed.
    ProbeRenderer* borrowed = probe.GetRenderer();
    EXPECT_FALSE(borrowed->available);
    probe.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_TRUE(GetReflectionProbes().GetTimeSlicedJobs().empty());
    EXPECT_TRUE(borrowed->available);
    EXPECT_EQ(probe.GetLookupIndex(), -1);
    // Scheduling a probe that is not registered does nothing.
    GetReflectionProbes().Schedule(ReflectionProbeJob::kRenderFaces, probe, 63);
    probe.SetProbeDirty();
    EXPECT_TRUE(GetReflectionProbes().GetTimeSlicedJobs().empty() && GetReflectionProbes().GetImmediateJobs().empty());
}

TEST(CubemapConvolutionTest, TheFinalChainSamplesThePyramidByThePowerOfTheLevel)
{
    // A 128 map has levels 1 to 7; the 1 x 1 level always samples 7.
    const float expected[] = {2.7278f, 4.2218f, 5.1223f, 5.7278f, 6.2074f, 6.5871f, 7.0f};
    for (unsigned level = 1; level <= 7; ++level)
        EXPECT_NEAR(ConvolutionSamplingLevel(128, level, 7), expected[level - 1], 1e-4f) << level;
    // 16 is 2^4, so level 4 is its 1 x 1 level and gives 7, although the map itself ends at level
    // 4.
    EXPECT_EQ(ConvolutionSamplingLevel(16, 4, 4), 7.0f);
    // Each face's corners are the directions through its corners, on the face.
    for (int face = 0; face < 6; ++face)
    {
        // All four corners have the same 1 or -1 on the face's axis, while the other two
        // components cancel out. The sum is 4 or -4 on that axis and 0 elsewhere.
        float sum[3] = {0, 0, 0};
        for (int corner = 0; corner < 4; ++corner)
        {
            float d[3];
            CubeFaceCornerDirection(face, corner, d);
            for (int i = 0; i < 3; ++i)
                sum[i] += d[i];
        }
        // Fixes the order of the faces: +x, -x, +y, -y, +z, -z.
        const float axis[6][3] = {{4, 0, 0}, {-4, 0, 0}, {0, 4, 0}, {0, -4, 0}, {0, 0, 4}, {0, 0, -4}};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sum[i], axis[face][i]) << face;
    }
}

// The fuzz target's seeds (tools/fuzz/BakedLightingFuzz.cpp): the flag byte
// 4 or 5 (a reflection probe, bit 0 the byte-swapping reader), then a stored
// realtime box-projected probe, in each byte order.
//   BAKEDLIGHTING_FUZZ_SEEDS=<folder> ludra_camera_tests
//     --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(ReflectionProbeTest, DISABLED_WriteFuzzSeeds)
{
    const char* folder = std::getenv("BAKEDLIGHTING_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    ReflectionProbe& probe = MakeRealtimeProbe(ReflectionProbe::kIndividualFaces);
    probe.SetBoxProjection(true);
    probe.SetBoxOffset(Vector3f(1, 2, 3));
    const std::vector<uint8_t> body = transfertest::WriteVirtual(probe);
    TypeTree tree(kMemTypeTree);
    // The tree gives the width of each stored field, which the swap needs to turn every value
    // round on its own.
    GenerateTypeTree(static_cast<Object&>(probe), tree, 0);
    // The swap works in place, so it gets a copy and body keeps the native order for flag 4.
    std::vector<uint8_t> swapped = body;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    for (uint8_t flag : {4, 5})
    {
        std::vector<uint8_t> seed = {flag};
        const std::vector<uint8_t>& bytes = flag == 4 ? body : swapped;
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        // Writes reflection-probe-4 and reflection-probe-5, replacing older ones. The folder must
        // exist, since fopen does not make it, and binary mode keeps the bytes as they are.
        FILE* file = std::fopen((std::string(folder) + "/reflection-probe-" + std::to_string(flag)).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(seed.data(), 1, seed.size(), file);
        std::fclose(file);
    }
}
}  // namespace
