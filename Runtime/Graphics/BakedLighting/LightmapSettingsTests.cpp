/*
 * Exercises the scene's lightmap settings with a recording graphics device installed: the table of
 * lightmap textures, the decode values, the light probe answers for renderers, and the stored form
 * in the current and in older layouts. The fixture brings up the device and the built-in textures
 * before a test, and keeps the settings and textures it produces in a list that it destroys
 * afterwards. Some tests also place settings in the manager context or install them as the
 * lightmap interface; both outlive a single test, so they are cleared again before the next one.
 * The last test is disabled by default and writes seed files for a fuzzer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Culling/VisibleNode.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/BakedLighting/LightmapSettings.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Graphics/BakedLighting/LightProbesTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestSupport.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
using lightprobetest::ExpectSame;

// The smallest renderer that can be asked about light probes: the constructor writes usage and
// probe index straight into the base class's fields, and the overrides draw nothing and report no
// materials. In these tests usage 0 takes no probe, 1 interpolates between probes and 2 takes the
// fixed probe at the given index.
class ProbeLitRenderer final : public BaseRenderer
{
public:
    ProbeLitRenderer(int usage, int index) : BaseRenderer(1)
    {
        m_LightProbeUsage = usage;
        m_LightProbeIndex = index;
    }
    void Render(int, const ChannelAssigns&) override {}
    uint32_t GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    void UpdateTransformInfo() override {}
    // The anchor may be destroyed while it is still set here; the interpolation test depends on
    // that to see the fall back to the bounds' centre.
    void SetAnchor(Transform* anchor) { m_ProbeAnchor = anchor; }
};

class LightmapSettingsTest : public lightprobetest::ProbeTest
{
protected:
    void SetUp() override
    {
        ProbeTest::SetUp();
        // The device has to exist before the built-in textures are made, because making them
        // updates their image data. The null argument means no attenuation curve.
        m_Device = InstallRecordingGfxDevice();
        builtintex::GenerateBuiltinTextures(nullptr);
    }
    void TearDown() override
    {
        // Objects of the test go first, then the built-in textures that they may have bound as a
        // fallback, and the device last, so that none of these textures outlives the device it was
        // made with.
        for (Object* o : m_Objects)
            DestroySingleObject(o);
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
        builtintex::CleanupBuiltinTextures();
        DestroyRealGfxDevice();
        ProbeTest::TearDown();
    }
    template <class T>
    T& Produce()
    {
        // Registering the object lets a PPtr find it by its instance ID. AwakeFromLoad is not
        // called here; the test that needs its effect calls it explicitly.
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        object->Reset();
        // A test that destroys such an object itself must take it off this list first, or TearDown
        // would destroy it a second time.
        m_Objects.push_back(object);
        return *object;
    }
    LightmapSettings& Settings() { return Produce<LightmapSettings>(); }
    Texture2D& Lightmap(int usage, int colorSpace)
    {
        // The texture gets no image data. Usage mode and stored colour space are what the decode
        // values take from it.
        Texture2D& texture = Produce<Texture2D>();
        texture.SetUsageMode(usage);
        texture.SetStoredColorSpace(colorSpace);
        return texture;
    }
    // Without a texture the entries have a null lightmap, yet they still count towards the limit.
    // With one, all entries share it and their other textures stay at the default.
    static dynamic_array<LightmapData> Entries(int count, Texture2D* texture = nullptr)
    {
        dynamic_array<LightmapData> entries;
        entries.resize_initialized(size_t(count), LightmapData());
        for (LightmapData& entry : entries)
            entry.m_Lightmap = texture;
        return entries;
    }
    RecordingGfxDevice* m_Device = nullptr;
    std::vector<Object*> m_Objects;
};

// A colour space source that answers 1 for linear. The decode test passes nullptr instead of this
// function for its non-linear cases.
int LinearSpace()
{
    return 1;
}

// Looks at direct children only, not at deeper levels. Without a match it returns a default
// iterator, which tests as false just like the one that ends the loop.
TypeTreeIterator ChildNamed(const TypeTreeIterator& parent, const char* name)
{
    for (TypeTreeIterator child = parent.Children(); child; child = child.Next())
    {
        if (std::string(child.Name()) == name)
            return child;
    }
    return TypeTreeIterator();
}

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimitAndSaysWhatItDropped)
{
    struct Case
    {
        int current, appended, expected;
        const char* message;
    };
    // With 250 entries there is room for 254 - 250 = 4, so an append of 10 is cut to 4 and an
    // append of exactly 4 passes silently. The 255 case starts above the limit, which SetLightmaps
    // lets through: the room must then count as 0 and not as -1, and the entry beyond the limit
    // stays.
    const Case cases[] = {
        {250, 10, 254, "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4"},
        {254, 3, 254, "Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0"},
        {255, 1, 255, "Appending only 0 lightmaps. Objects that use lightmaps past that limit won't get proper"},
        {250, 4, 254, nullptr},
        {0, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        // Clearing here ties the count of log lines below to this case alone.
        testlog::Clear();
        LightmapSettings& settings = Settings();
        settings.SetLightmaps(Entries(c.current));
        settings.AppendLightmaps(Entries(c.appended));
        EXPECT_EQ(int(settings.GetLightmaps().size()), c.expected) << c.current << "+" << c.appended;
        EXPECT_EQ(int(settings.GetLightmapCount()), c.expected);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(testlog::Contains(c.message)) << c.current << "+" << c.appended;
            EXPECT_EQ(testlog::Lines().size(), 1u);
        }
        else
            EXPECT_TRUE(testlog::Lines().empty()) << c.current << "+" << c.appended;
    }
}

TEST_F(LightmapSettingsTest, TheTableBindsEveryEntryWithBlackForMissingTexturesAndZeroPastTheEnd)
{
    LightmapSettings& settings = Settings();
    Texture2D& lightmap = Lightmap(2, 0);
    dynamic_array<LightmapData> entries = Entries(2);
    entries[0].m_Lightmap = &lightmap;
    // Entry 0 lacks the indirect texture and entry 1 the main one, so two entries cover the
    // fallback on both sides.
    entries[1].m_IndirectLightmap = &lightmap;
    settings.SetLightmaps(entries);
    const TextureID black = builtintex::GetBlackTextureID();
    // If black had the ID 0, a missing texture could not be told apart from an index past the end,
    // and the checks below would prove nothing.
    ASSERT_NE(black, 0u);
    EXPECT_EQ(settings.GetLightmapTextures(0).lightmap, lightmap.GetTextureID());
    EXPECT_EQ(settings.GetLightmapTextures(0).indirect, black);
    EXPECT_EQ(settings.GetLightmapTextures(1).lightmap, black);
    EXPECT_EQ(settings.GetLightmapTextures(1).indirect, lightmap.GetTextureID());
    EXPECT_EQ(settings.GetLightmapTextures(2).lightmap, 0u);
    EXPECT_EQ(settings.GetLightmapTextures(0xFFFE).indirect, 0u);
    EXPECT_TRUE(settings.HasLightmapTexture(0));
    // Entry 1 binds a non-zero ID, black, but has no lightmap of its own. Having a lightmap is
    // therefore a different question from having something bound.
    EXPECT_FALSE(settings.HasLightmapTexture(1));
    EXPECT_FALSE(settings.HasLightmapTexture(2));

    // Realtime triples as the GI runtime hands them over; none empties.
    const RealtimeLightmapTextures triples[2] = {{1, 2, 3}, {4, 5, 6}};
    settings.SetDynamicGILightmapTextures(triples, 2);
    EXPECT_EQ(settings.GetRealtimeLightmapTextures(1).normal, 6u);
    EXPECT_EQ(settings.GetRealtimeLightmapTextures(2).lightmap, 0u);
    // The count decides what is visible, not the contents of the array: after a count of 2, index
    // 2 is past the end, and after a count of 0 even index 0 answers zero.
    settings.SetDynamicGILightmapTextures(triples, 0);
    EXPECT_EQ(settings.GetRealtimeLightmapTextures(0).lightmap, 0u);
    EXPECT_EQ(LightmapSettings::GetTextureIDOrBlackFallback(nullptr), black);
}

TEST_F(LightmapSettingsTest, DecodeValuesFollowTheFirstLightmapAndTheColorSpace)
{
    struct Case
    {
        bool linear;
        int usage, colorSpace;
        Vector4f expected;
    };
    // In linear space a usage 2 texture stored as colour space 1 needs the multiplier raised to
    // the same exponent: 5 to the power 2.2 is about 34.493. The same multiplier stays 5 with
    // exponent 1 when either the active space or the stored one is 0. Usages 1 and 7 give 2 and
    // 0.01 in both spaces.
    const Case cases[] = {
        {false, 2, 1, Vector4f(5.0f, 1.0f, 0.0f, 0.0f)},
        {true, 2, 1, Vector4f(34.493244f, 2.2f, 0.0f, 0.0f)},
        {true, 5, 0, Vector4f(5.0f, 1.0f, 0.0f, 0.0f)},
        {false, 1, 0, Vector4f(2.0f, 0.01f, 0.0f, 0.0f)},
        {true, 7, 1, Vector4f(2.0f, 0.01f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        Texture::SetActiveColorSpaceSource(c.linear ? &LinearSpace : nullptr);
        LightmapSettings& settings = Settings();
        // The three entries share one texture, so the expected value depends on nothing but the
        // usage and colour spaces of the case.
        settings.SetLightmaps(Entries(3, &Lightmap(c.usage, c.colorSpace)));
        const Vector4f got = settings.GetLightmapDecodeValues();
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.linear << "/" << c.usage << " [" << i << "]";
    }

    LightmapSettings& empty = Settings();
    // No entries and a first entry without a texture must give the same neutral multiplier of 1.
    EXPECT_EQ(empty.GetLightmapDecodeValues(), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));
    empty.SetLightmaps(Entries(1));  // no texture in the first entry
    EXPECT_EQ(empty.GetLightmapDecodeValues(), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));

    Texture::SetActiveColorSpaceSource(nullptr);
    lightprobetest::gColorSpace = 0;
    Texture::SetActiveColorSpaceSource(&lightprobetest::TestColorSpace);
    // Realtime lightmaps keep the multiplier 5 in both spaces and change the exponent: 1 / 2.2 =
    // 0.45454547 when the active space is 0, and 1 when it is linear.
    EXPECT_EQ(empty.GetRealtimeLightmapDecodeValues(), Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f));
    lightprobetest::gColorSpace = 1;
    EXPECT_EQ(empty.GetRealtimeLightmapDecodeValues(), Vector4f(5.0f, 1.0f, 0.0f, 0.0f));
}

TEST_F(LightmapSettingsTest, ProbeAnswersNeedAResolvingAssetWithProbes)
{
    LightmapSettings& settings = Settings();
    EXPECT_EQ(settings.GetLightProbes(), nullptr);
    EXPECT_FALSE(settings.AreLightProbesBaked());
    EXPECT_FALSE(settings.HasLightProbeTetrahedra());

    // One probe is enough to count as baked but cannot span a tetrahedron, so the two questions
    // get different answers here.
    LightProbes& indexedOnly = Make();
    LightProbeData data;
    data.m_Positions.push_back(Vector3f(0, 0, 0));
    ASSERT_TRUE(indexedOnly.SetBakedData(data, lightprobetest::DistinctCoefficients(1)));
    settings.SetLightProbes(&indexedOnly);
    EXPECT_TRUE(settings.AreLightProbesBaked());
    EXPECT_FALSE(settings.HasLightProbeTetrahedra());

    LightProbes& full = Make();
    ASSERT_TRUE(full.SetBakedData(lightprobetest::UnitTetrahedron(), lightprobetest::DistinctCoefficients(4)));
    settings.SetLightProbes(&full);
    EXPECT_TRUE(settings.AreLightProbesBaked());
    EXPECT_TRUE(settings.HasLightProbeTetrahedra());

    // The scene's probes, through the context's settings; none without them.
    ASSERT_EQ(GetLightmapSettingsPtr(), nullptr);
    EXPECT_EQ(GetLightProbes(), nullptr);
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, &settings);
    EXPECT_EQ(GetLightProbes(), &full);
    // The context still holds the settings at this point, so the null answer comes from the
    // cleared probe reference and not from a missing manager.
    settings.SetLightProbes(nullptr);
    EXPECT_EQ(GetLightProbes(), nullptr);
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
}

TEST_F(LightmapSettingsTest, RenderersGetTheirFixedOrInterpolatedProbe)
{
    LightmapSettings& settings = Settings();
    LightProbes& probes = Make();
    ASSERT_TRUE(probes.SetBakedData(lightprobetest::UnitTetrahedron(), lightprobetest::DistinctCoefficients(4)));
    settings.SetLightProbes(&probes);
    const auto& baked = probes.GetBakedCoefficients();
    // The centre lies inside the unit tetrahedron with weights 1 - 0.75 = 0.25 for the probe at
    // the origin and 0.25 for each of the other three.
    const AABB bounds(Vector3f(0.25f, 0.25f, 0.25f), Vector3f(1.0f, 1.0f, 1.0f));

    // Usage 2: the fixed probe, whatever the bounds.
    ProbeLitRenderer fixed(2, 2);
    SphericalHarmonicsL2 out;
    EXPECT_TRUE(settings.GetLightProbeCoefficients(fixed, bounds, out));
    ExpectSame(out, baked[2]);

    // Usage 1 at the bounds' centre (equal weights); the found cell is kept.
    ProbeLitRenderer interpolated(1, -1);
    EXPECT_TRUE(settings.GetLightProbeCoefficients(interpolated, bounds, out));
    SphericalHarmonicsL2 expected;
    expected.SetZero();
    for (int p = 0; p < 4; ++p)
        expected.AddWeighted(baked[size_t(p)], 0.25f);
    ExpectSame(out, expected, 1e-5f);
    // The renderer started with index -1. The call wrote back 0, the one cell that a single
    // tetrahedron has, although the renderer is otherwise just an input.
    EXPECT_EQ(interpolated.GetLightProbeIndex(), 0);

    // An anchor's position replaces the centre: at probe 1 exactly.
    GameObject& go = CreateGameObject("Anchor", "Transform", nullptr);
    Transform& anchor = *go.QueryComponentTransform();
    anchor.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    interpolated.SetAnchor(&anchor);
    EXPECT_TRUE(settings.GetLightProbeCoefficients(interpolated, bounds, out));
    ExpectSame(out, baked[1], 1e-5f);
    // The renderer keeps its reference to the anchor, which no longer resolves after this.
    DestroyObjectHighLevel(&go);

    // The anchor is gone: the centre again.
    EXPECT_TRUE(settings.GetLightProbeCoefficients(interpolated, bounds, out));
    ExpectSame(out, expected, 1e-5f);

    ProbeLitRenderer none(0, 1);
    out.SetZero();
    // A marker value: a renderer that takes no probe must get false and leave the output exactly
    // as the caller had it.
    out.sh[0] = 7.0f;
    EXPECT_FALSE(settings.GetLightProbeCoefficients(none, bounds, out));
    EXPECT_EQ(out.sh[0], 7.0f);
}

TEST_F(LightmapSettingsTest, ObjectsAreProbeLitOnlyOutsideLightmapsAndGetTheProbesOrTheAmbient)
{
    LightmapSettings& settings = Settings();
    LightProbes& indexedOnly = Make();
    LightProbeData data;
    data.m_Positions.push_back(Vector3f(0, 0, 0));
    data.m_Positions.push_back(Vector3f(1, 0, 0));
    ASSERT_TRUE(indexedOnly.SetBakedData(data, lightprobetest::DistinctCoefficients(2)));
    settings.SetLightProbes(&indexedOnly);
    // The free functions below take no settings argument; they find the probes through this
    // installed interface. It is taken out at the end of the test, before TearDown destroys the
    // settings.
    SetILightmapSettings(&settings);

    // Usage 2 without tetrahedra: its fixed probe when the indexed flag is
    // set, unless it is in a lightmap.
    ProbeLitRenderer fixed(2, 1);
    // The third argument is the indexed flag. A fixed probe follows it alone: true with (false,
    // true) and false with (true, false).
    EXPECT_TRUE(IsUsingLightProbesForRendering(fixed, false, true));
    EXPECT_FALSE(IsUsingLightProbesForRendering(fixed, true, false));
    // 0 and 0xFFFD are the ends of the range that counts as being in a lightmap, and either a
    // static or a dynamic one is enough to rule out probes.
    for (int lightmapped : {0, 0xFFFD})
    {
        for (LightmapType type : {kStaticLightmap, kDynamicLightmap})
        {
            ProbeLitRenderer inLightmap(2, 1);
            inLightmap.SetLightmapIndexIntNoDirty(lightmapped, type);
            EXPECT_FALSE(IsUsingLightProbesForRendering(inLightmap, true, true)) << lightmapped << " " << type;
        }
    }
    // 0xFFFE is one past that range: the index is set, but the renderer is still lit by probes.
    fixed.SetLightmapIndexIntNoDirty(0xFFFE, kStaticLightmap);
    EXPECT_TRUE(IsUsingLightProbesForRendering(fixed, true, true));

    SphericalHarmonicsL2 ambient;
    ambient.SetZero();
    ambient.sh[0] = 0.5f;
    VisibleNode node;
    node.renderer = &fixed;
    node.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    SphericalHarmonicsL2 out;
    // The probe replaces the ambient entirely; the expected result is probe 1 unchanged, not a sum
    // of both.
    GetAmbientAndLightProbeSHConstants(node, ambient, true, out);
    ExpectSame(out, indexedOnly.GetBakedCoefficients()[1]);
    GetAmbientAndLightProbeSHConstants(node, ambient, false, out);
    ExpectSame(out, ambient);
    // Here the flag is set but the usage is 0, so the ambient comes back as it does with the flag
    // off.
    ProbeLitRenderer none(0, 1);
    node.renderer = &none;
    GetAmbientAndLightProbeSHConstants(node, ambient, true, out);
    ExpectSame(out, ambient);
    SetILightmapSettings(nullptr);
}

TEST_F(LightmapSettingsTest, TheContextsSettingsInstallTheirAnswersUntilDestroyed)
{
    LightmapSettings& scene = Settings();
    // The settings must be in the context before AwakeFromLoad, since they install themselves only
    // when they are the context's own.
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, &scene);
    scene.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GetILightmapSettings(), &scene);
    EXPECT_EQ(GetLightmapSettingsPtr(), &scene);

    // An additively loaded scene's settings wait to be merged.
    LightmapSettings& additive = Settings();
    // This object goes through the same call but is not the one in the context, so neither its
    // loading nor its destruction below may change what is installed.
    additive.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GetILightmapSettings(), &scene);
    // The additive settings were produced last and are therefore at the back of the list.
    // Destroying in the reverse order of creation is what makes pop_back remove the right object.
    m_Objects.pop_back();
    DestroySingleObject(&additive);
    EXPECT_EQ(GetILightmapSettings(), &scene);

    m_Objects.pop_back();
    DestroySingleObject(&scene);
    EXPECT_EQ(GetILightmapSettings(), nullptr);
}

TEST_F(LightmapSettingsTest, TheStoredFormRoundTripsInBothByteOrdersWithRealtimeGIOff)
{
    LightmapSettings& source = Settings();
    Texture2D& lightmap = Lightmap(2, 0);
    source.SetLightmaps(Entries(2, &lightmap));
    source.SetLightmapsMode(2);
    source.SetRuntimeCPUUsage(50);
    // Mode 2 is chosen because a transfer is expected to turn it into 1, which makes the side
    // effect visible.
    source.SetGIMode(2);
    source.GetGISettingsMutable().m_IndirectOutputScale = 0.5f;
    source.GetGISettingsMutable().m_EnvironmentLightingMode = 1;
    LightProbes& probes = Make();
    source.SetLightProbes(&probes);
    // Every transfer turns realtime GI off, writing too: the first write
    // stores the realtime flag as it was.
    const std::vector<uint8_t> first = transfertest::WriteVirtual(source);
    EXPECT_EQ(source.GetGIMode(), 1);
    EXPECT_FALSE(source.GetGISettings().m_EnableRealtimeLightmaps);
    // From the second write on the output is stable, so this one and not the first serves as the
    // reference for the comparisons below.
    const std::vector<uint8_t> bytes = transfertest::WriteVirtual(source);
    EXPECT_NE(first, bytes);

    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(static_cast<Object&>(source), tree, 0);
    // The swap follows the type tree, because only the tree tells how wide the value at a given
    // offset is and so which bytes change places.
    std::vector<uint8_t> swapped = bytes;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    for (bool big : {false, true})
    {
        LightmapSettings& read = Settings();
        if (big)
            lightprobetest::ReadSwapped(read, swapped);
        else
            transfertest::ReadVirtual(read, bytes);
        // Writing the object back in native order compares every stored field at once, including
        // those without a check of their own below.
        EXPECT_EQ(transfertest::WriteVirtual(read), bytes) << big;
        EXPECT_EQ(read.GetLightmapsMode(), 2);
        EXPECT_EQ(read.GetRuntimeCPUUsage(), 50);
        EXPECT_EQ(read.GetGISettings().m_IndirectOutputScale, 0.5f);
        EXPECT_EQ(read.GetGISettings().m_EnvironmentLightingMode, 1u);
        EXPECT_TRUE(read.GetGISettings().m_EnableBakedLightmaps);
        EXPECT_FALSE(read.GetGISettings().m_EnableRealtimeLightmaps);
        ASSERT_EQ(read.GetLightmaps().size(), 2u);
        EXPECT_EQ(read.GetLightmaps()[1].m_Lightmap.GetInstanceID(), lightmap.GetInstanceID());
        EXPECT_EQ(read.GetLightProbes(), &probes);
    }
}

// The stored layout of older versions: the GI settings' realtime flag was
// once the "dynamic environment" switch.
struct OldGISettings
{
    bool switchStored = false;
    bool dynamicEnvironment = false;
    static const char* GetTypeString() { return "GISettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The stored values differ from what a converted read gives: 7 is neither of the switch's
        // results 0 and 1, and false must turn into true for baked lightmaps. A value that is
        // merely carried over is thus easy to recognise.
        float scale = 1.0f;
        uint32_t environment = 7;
        bool baked = false;
        for (const char* name : {"m_BounceScale", "m_IndirectOutputScale", "m_AlbedoBoost", "m_TemporalCoherenceThreshold"})
            transfer.Transfer(scale, name);
        transfer.Transfer(environment, "m_EnvironmentLightingMode");
        transfer.Transfer(baked, "m_EnableBakedLightmaps");
        // When the switch is not stored, the field is absent from the type tree as well, so the
        // reader has to manage without it.
        if (switchStored)
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
        // Pads after the one-byte flags so that the next field starts where the reader expects it.
        transfer.Align();
    }
};

struct OldLightmapSettings
{
    // The outer object in its stored order. Together with the nested settings it supplies both the
    // bytes and the type tree that the old data test reads from.
    EnlightenSceneMapping mapping;
    PPtr<LightProbes> probes;
    dynamic_array<LightmapData> lightmaps;
    // 2 is a mode that a current read keeps, so a result of 1 shows that the version rule replaced
    // it.
    int32_t mode = 2;
    OldGISettings gi;
    int32_t cpu = 25;
    static const char* GetTypeString() { return "LightmapSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(mapping, "m_EnlightenSceneMapping");
        transfer.Transfer(probes, "m_LightProbes");
        transfer.Transfer(lightmaps, "m_Lightmaps");
        transfer.Transfer(mode, "m_LightmapsMode");
        transfer.Align();
        transfer.Transfer(gi, "m_GISettings");
        transfer.Transfer(cpu, "m_RuntimeCPUUsage");
    }
};

TEST_F(LightmapSettingsTest, OldDataReadsWithBakedLightmapsOnlyAndTheEnvironmentSwitchConverted)
{
    struct Case
    {
        int version, giVersion;
        bool switchStored, dynamicEnvironment;
        int mode;
        uint32_t environment;
    };
    // GI version 1 converts the switch: stored false gives environment 1, stored true gives 0, and
    // a missing switch counts as 0. With GI version 2 the stored 7 survives, even when a switch is
    // present as in the last case. The outer version decides the mode: 1 and 3 force it to 1,
    // while 4 and 5 keep the stored 2.
    const Case cases[] = {
        {1, 1, true, false, 1, 1u}, {1, 1, true, true, 1, 0u}, {1, 1, false, false, 1, 0u},
        {3, 2, false, false, 1, 7u}, {4, 2, false, false, 2, 7u}, {5, 2, true, false, 2, 7u},
    };
    for (const Case& c : cases)
    {
        OldLightmapSettings source;
        source.gi.switchStored = c.switchStored;
        source.gi.dynamicEnvironment = c.dynamicEnvironment;
        LightmapSettings& old = Settings();
        // The tree generated from the source would carry its own versions, so both are overwritten
        // before the read. The two nodes are versioned separately, which is why the nested one has
        // to be looked up by name.
        transfertest::SafeReadThroughTree(source, old, [&](TypeTree& t) {
            t.GetNodeMutable(t.Root()).m_Version = int16_t(c.version);
            t.GetNodeMutable(ChildNamed(t.Root(), "m_GISettings")).m_Version = int16_t(c.giVersion);
        });
        EXPECT_EQ(old.GetLightmapsMode(), c.mode) << c.version;
        EXPECT_EQ(old.GetGIMode(), 1);
        EXPECT_TRUE(old.GetGISettings().m_EnableBakedLightmaps) << c.version;
        EXPECT_FALSE(old.GetGISettings().m_EnableRealtimeLightmaps) << c.version;
        EXPECT_EQ(old.GetGISettings().m_EnvironmentLightingMode, c.environment) << c.version << "/" << c.giVersion;
    }
}

// The fuzz target's seeds (tools/fuzz/BakedLightingFuzz.cpp): the flag byte
// 2 or 3 (lightmap settings, bit 0 the byte-swapping reader), then stored
// settings with two lightmaps, probes and a small scene mapping (two
// renderers, a 1 × 2 terrain), in each byte order.
//   BAKEDLIGHTING_FUZZ_SEEDS=<folder> ludra_baked_lighting_tests
//     --gtest_also_run_disabled_tests --gtest_filter=*WriteFuzzSeeds
TEST_F(LightmapSettingsTest, DISABLED_WriteFuzzSeeds)
{
    // The folder has to exist already, since nothing here creates it; a file that cannot be opened
    // ends the test.
    const char* folder = std::getenv("BAKEDLIGHTING_FUZZ_SEEDS");
    ASSERT_NE(folder, nullptr);
    LightmapSettings& settings = Settings();
    settings.SetLightmaps(Entries(2, &Lightmap(2, 0)));
    settings.SetLightProbes(&Make());
    dynamic_array<EnlightenRendererInformation> renderers;
    dynamic_array<EnlightenSystemInformation> systems;
    dynamic_array<EnlightenSystemAtlasInformation> atlases;
    dynamic_array<EnlightenTerrainChunksInformation> terrains;
    for (int i = 0; i < 2; ++i)
    {
        EnlightenRendererInformation renderer;
        renderer.renderer.SetInstanceID(10 + i);
        renderer.systemId = i;
        renderer.instanceHash = lightprobetest::HashOf(uint8_t(i));
        renderers.push_back(renderer);
    }
    for (uint32_t i = 0; i < 3; ++i)
    {
        EnlightenSystemInformation system;
        // The three systems get the renderer ranges (0, 1), (1, 1) and (1, 0). The third has no
        // renderer, and min keeps its index within the two that exist.
        system.rendererIndex = std::min(i, 1u);
        system.rendererSize = i < 2 ? 1 : 0;
        system.inputSystemHash = lightprobetest::HashOf(uint8_t(20 + i));
        systems.push_back(system);
    }
    atlases.push_back(EnlightenSystemAtlasInformation());
    EnlightenTerrainChunksInformation terrain;
    // The terrain's 1 x 2 chunks start at system 1 and so take systems 1 and 2, the last of the
    // three.
    terrain.firstSystemId = 1;
    terrain.numChunksInX = 1;
    terrain.numChunksInY = 2;
    terrains.push_back(terrain);
    // SetData can refuse the arrays, and the seeds would then lack the mapping, so its answer is
    // asserted.
    ASSERT_TRUE(settings.GetEnlightenSceneMappingMutable().SetData(renderers, systems, atlases, terrains));

    const std::vector<uint8_t> body = transfertest::WriteVirtual(settings);
    TypeTree tree(kMemTypeTree);
    GenerateTypeTree(static_cast<Object&>(settings), tree, 0);
    std::vector<uint8_t> swapped = body;
    ASSERT_TRUE(SwapObjectBytesByTypeTree(tree, swapped.data(), swapped.size()));
    // Both seeds describe the same settings. Flag 2 goes with the native bytes and flag 3 with the
    // swapped ones, and the flag must come first in the file.
    for (uint8_t flag : {2, 3})
    {
        std::vector<uint8_t> seed = {flag};
        const std::vector<uint8_t>& bytes = flag == 2 ? body : swapped;
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        FILE* file = std::fopen((std::string(folder) + "/lightmap-settings-" + std::to_string(flag)).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(seed.data(), 1, seed.size(), file);
        std::fclose(file);
    }
}
}  // namespace
