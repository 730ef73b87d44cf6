/*
 * Checks that scene settings reach the shader state, are repaired when out of range and are read
 * correctly from older stored versions. A recording device takes the place of a real one, so the
 * tests compare built-in vectors, keywords, device calls and uploaded bytes. Settings come from
 * Make, and the upgrade tests write one object and read it into another through an edited type
 * tree. The colour space source, the asset services and the built-in textures are global, so a
 * test that sets them puts them back at its end.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
class RenderSettingsTest : public cameratest::CameraTest
{
protected:
    // The device has to be in place before settings publish anything, because SetBuiltinVector
    // does nothing without one.
    void SetUp() override
    {
        CameraTest::SetUp();
        keywords::Initialize();
        device = InstallRecordingGfxDevice();
    }
    // The base class goes first, while the device still exists, so whatever it destroys can still
    // reach it.
    void TearDown() override
    {
        CameraTest::TearDown();
        DestroyRealGfxDevice();
    }
    // Gives default settings that are not yet published; a test calls AwakeFromLoad or an Apply
    // method itself. A test that destroys a listed object must take it off m_Objects first.
    RenderSettings& Make()
    {
        auto* settings = Produce<RenderSettings>();
        settings->Reset();
        m_Objects.push_back(settings);
        return *settings;
    }
    // The name must be a known built-in, since the index is used without a check.
    Vector4f Builtin(const char* name) const
    {
        return device->GetBuiltinParamValues().GetVectorParam(FindBuiltinVectorParam(name));
    }
    // Relies on Create giving the same keyword for the same name, so this sees what ApplyFogParams
    // enabled.
    static bool Keyword(const char* name)
    {
        return Vendra::GetSharedPassContext().keywords.IsEnabled(keywords::Create(name));
    }
    RecordingGfxDevice* device = nullptr;
};

TEST_F(RenderSettingsTest, FogBecomesBuiltinsAndAKeyword)
{
    RenderSettings& settings = Make();
    settings.SetUseFog(true);
    settings.SetFogMode(RenderSettings::kFogExp2);
    settings.SetFogDensity(0.01f);
    settings.ApplyFogParams();
    const Vector4f params = Builtin("ludra_FogParams");
    // Density 0.01 times the two constants in ApplyFogParams. The linear terms stay 0 in this
    // mode.
    EXPECT_FLOAT_EQ(params.x, 0.012011224f);
    EXPECT_FLOAT_EQ(params.y, 0.01442695f);
    EXPECT_EQ(params.z, 0.0f);
    EXPECT_EQ(params.w, 0.0f);
    EXPECT_TRUE(Keyword("FOG_EXP2"));
    EXPECT_FALSE(Keyword("FOG_LINEAR"));

    settings.SetFogMode(RenderSettings::kFogLinear);
    settings.SetLinearFog(10.0f, 20.0f);
    settings.ApplyFogParams();
    // For 10 to 20 the terms are -1 / 10 = -0.1 and 20 / 10 = 2.
    EXPECT_FLOAT_EQ(Builtin("ludra_FogParams").z, -0.1f);
    EXPECT_FLOAT_EQ(Builtin("ludra_FogParams").w, 2.0f);
    EXPECT_TRUE(Keyword("FOG_LINEAR"));
    EXPECT_FALSE(Keyword("FOG_EXP2"));
    // Ends too close give no linear terms; loading keeps them 0.01 apart.
    settings.SetLinearFog(10.0f, 10.00005f);
    // The gap of about 0.00005 is under the 0.0001 limit, so the division is skipped.
    settings.ApplyFogParams();
    EXPECT_EQ(Builtin("ludra_FogParams").z, 0.0f);
    EXPECT_EQ(Builtin("ludra_FogParams").w, 0.0f);
    settings.CheckConsistency();
    EXPECT_FLOAT_EQ(settings.GetLinearFogEnd(), 10.01f);

    // No ApplyFogParams call follows, because this setter publishes by itself. The mode is still
    // linear, so the missing keyword comes from the flag alone.
    settings.SetUseFogNoDirty(false);
    EXPECT_EQ(Builtin("ludra_FogStart").x, 10000.0f);
    EXPECT_EQ(Builtin("ludra_FogEnd").x, 20000.0f);
    EXPECT_FALSE(Keyword("FOG_LINEAR"));
    EXPECT_FALSE(Keyword("FOG_EXP"));
    EXPECT_FALSE(Keyword("FOG_EXP2"));
    EXPECT_EQ(settings.CalcFogFactor(100.0f), 0.0f);
}

TEST_F(RenderSettingsTest, ClampsAndNonFiniteValues)
{
    RenderSettings& settings = Make();
    struct Case
    {
        int32_t stored, clamped;
    };
    // One value above, one below and one inside the range 1 to 5; the last shows that a valid
    // value is left alone.
    for (Case c : {Case{9, 5}, Case{0, 1}, Case{3, 3}})
    {
        settings.SetReflectionBounces(c.stored);
        settings.CheckConsistency();
        EXPECT_EQ(settings.GetReflectionBounces(), c.clamped) << c.stored;
    }
    testlog::Clear();
    // Both go back to their defaults because they are not finite. The finite 4 further down takes
    // the other path and is clamped to 1.
    settings.SetFogDensity(std::numeric_limits<float>::quiet_NaN());
    settings.SetAmbientIntensity(std::numeric_limits<float>::infinity());
    settings.CheckConsistency();
    EXPECT_FLOAT_EQ(settings.GetFogDensity(), 0.01f);
    EXPECT_EQ(settings.GetAmbientIntensity(), 1.0f);
    settings.SetFogDensity(4.0f);
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 1.0f);
}

// No material is set, so the probe must hold the sky colour alone. The equator and ground get
// clearly different values, which would show in the coefficients if they were used.
TEST_F(RenderSettingsTest, SkyboxModeWithoutSkyboxIsAFlatSky)
{
    RenderSettings& settings = Make();
    settings.SetAmbientMode(RenderSettings::kAmbientSkybox);
    settings.SetAmbientColors(ColorRGBAf(0.4f, 0.2f, 0.1f, 1.0f), ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f),
                              ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    settings.UpdateFinalAmbientProbe();
    SphericalHarmonicsL2 flat;
    flat.SetZero();
    flat.AddAmbientLight(ColorRGBAf(0.4f, 0.2f, 0.1f, 1.0f));
    for (int i = 0; i < 27; ++i)
        EXPECT_NEAR(settings.GetFinalAmbientProbe().sh[i], flat.sh[i], 1e-6f) << i;
    // The built-ins keep the three colours as they are.
    settings.SetupAmbient();
    EXPECT_FLOAT_EQ(Builtin("ludra_AmbientEquator").x, 0.9f);
    // 0.4 at intensity 1, halved. No curve applies, as no colour space source is set and the test
    // runs in gamma space.
    EXPECT_FLOAT_EQ(settings.GetFFAmbientDeviceColor().r, 0.2f);
}

TEST_F(RenderSettingsTest, StoredLayoutAndOlderForms)
{
    RenderSettings& settings = Make();
    TypeTree tree;
    GenerateTypeTree(settings, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 6);
    // Transfer calls Align right after these two fields, and the flag on their nodes is how the
    // tree shows it.
    EXPECT_NE(cameratest::FindChild(tree, "m_Fog").GetNode().m_MetaFlag & 0x4000u, 0u);
    EXPECT_NE(cameratest::FindChild(tree, "m_AmbientMode").GetNode().m_MetaFlag & 0x4000u, 0u);
    const TypeTreeIterator probe = cameratest::FindChild(tree, "m_AmbientProbe");
    // The space in "sh[ 0]" is part of the stored name, so changing the number's padding would
    // change the format.
    EXPECT_STREQ(probe.Children().Name(), "sh[ 0]");
    EXPECT_STREQ(probe.Children().Last().Name(), "sh[26]");

    // Version 1 held one colour, "m_AmbientLight" or before that "m_Ambient".
    for (const char* oldName : {"m_AmbientLight", "m_Ambient"})
    {
        RenderSettings& source = Make();
        source.SetAmbientColors(ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f), ColorRGBAf(), ColorRGBAf());
        RenderSettings& old = Make();
        // Edits the tree that describes the written data, not the data itself. With version 1 and
        // the sky colour under an old name, the read takes every upgrade step.
        cameratest::SafeReadThroughTree(source, old, [oldName](TypeTree& t) {
            t.GetNodeMutable(t.Root()).m_Version = 1;
            t.AssignNameString(cameratest::FindChild(t, "m_AmbientSkyColor"), oldName);
        });
        // The source was in skybox mode and gave 0.2, 0.3, 0.4 to its sky colour only. The flat
        // mode and the matching equator and ground can therefore only come from the version 1
        // step.
        EXPECT_EQ(old.GetAmbientMode(), RenderSettings::kAmbientFlat) << oldName;
        EXPECT_FLOAT_EQ(old.GetAmbientSkyColor().g, 0.3f) << oldName;
        EXPECT_FLOAT_EQ(old.GetAmbientEquatorColor().b, 0.4f) << oldName;
        EXPECT_FLOAT_EQ(old.GetAmbientGroundColor().r, 0.2f) << oldName;
    }
}

// Serves as the colour space source; 1 is the value LinearColorSpace tests for.
int LinearSpace()
{
    return 1;
}

TEST_F(RenderSettingsTest, OlderIntensitiesGoThroughTheGammaCurve)
{
    struct Case
    {
        bool linear;
        int32_t mode;
        float ambient;
    };
    // Below version 6 a linear project's ambient intensity was stored linear,
    // except for the trilight mode; the reflection intensity always was.
    const Case cases[] = {{true, RenderSettings::kAmbientFlat, 0.7354f},
                          {true, RenderSettings::kAmbientSkybox, 0.7354f},
                          {true, RenderSettings::kAmbientTrilight, 0.5f},
                          {false, RenderSettings::kAmbientFlat, 0.5f}};
    for (const Case& c : cases)
    {
        // Set before the reads, since Transfer asks for the colour space while it upgrades. A null
        // source gives gamma space.
        Texture::SetActiveColorSpaceSource(c.linear ? &LinearSpace : nullptr);
        RenderSettings& source = Make();
        source.SetAmbientMode(c.mode);
        source.SetAmbientIntensity(0.5f);
        source.SetReflectionIntensity(0.5f);
        RenderSettings& old = Make();
        // Only the version number changes, so of the upgrade steps just the one for version 5
        // applies.
        cameratest::SafeReadThroughTree(source, old, [](TypeTree& t) { t.GetNodeMutable(t.Root()).m_Version = 5; });
        EXPECT_NEAR(old.GetAmbientIntensity(), c.ambient, 1e-4f) << c.linear << "/" << c.mode;
        EXPECT_NEAR(old.GetReflectionIntensity(), 0.7354f, 1e-4f) << c.linear << "/" << c.mode;
        // The current version is read as stored.
        RenderSettings& current = Make();
        // The same data with its version left at 6: 0.5 stays 0.5 in the linear cases too.
        cameratest::SafeReadThroughTree(source, current, [](TypeTree&) {});
        EXPECT_EQ(current.GetAmbientIntensity(), 0.5f);
    }
    // The checks that follow need gamma space again, and so do later tests.
    Texture::SetActiveColorSpaceSource(nullptr);

    RenderSettings& source = Make();
    source.SetAmbientMode(RenderSettings::kAmbientFlat);
    source.SetAmbientIntensity(0.5f);
    RenderSettings& old = Make();
    cameratest::SafeReadThroughTree(source, old, [](TypeTree& t) { t.GetNodeMutable(t.Root()).m_Version = 5; });
    // The reflection intensity converts in every colour space; 1 stays 1.
    EXPECT_FLOAT_EQ(old.GetReflectionIntensity(), 1.0f);
    EXPECT_EQ(LinearToGammaSpace(0.0f), 0.0f);
    EXPECT_NEAR(LinearToGammaSpace(0.5f), 0.7354f, 1e-4f);
    // Above 1 the curve goes on as a plain power and is not cut off: 2 gives about 1.37.
    EXPECT_FLOAT_EQ(LinearToGammaSpace(2.0f), std::pow(2.0f, 0.45454547f));
}
// Null when the sheet has no such property, and also when its entry has no texture environment.
Texture* SheetTexture(const char* name)
{
    const Vendra::PropertySheet::TexEnvs& textures = Vendra::GetSharedPassContext().properties->GetTexEnvsMap();
    const auto found = textures.find(Vendra::FastPropertyName(name));
    return found != textures.end() && found->second.env != nullptr ? found->second.env->GetTexture() : nullptr;
}

TEST_F(RenderSettingsTest, AwakeGivesShadersTheSpotFalloffAndHaloTextures)
{
    gGraphicsCaps.maxTextureSize = 4096;
    // The textures must exist before the settings wake, because SetGlobalTexture skips null and
    // would leave the properties unset.
    builtintex::GenerateBuiltinTextures(&Light::AttenuateNormalized);
    ASSERT_NE(builtintex::GetHaloTexture(), nullptr);
    Make().AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(SheetTexture("_LightTextureB0"), builtintex::GetAttenuationTexture());
    EXPECT_EQ(SheetTexture("_HaloFalloff"), builtintex::GetHaloTexture());
    builtintex::CleanupBuiltinTextures();
}

// Waking the settings pushes fog and switches the fixed-function lights off;
// the ambient built-ins are the render loops' to write before they draw.
TEST_F(RenderSettingsTest, AwakeSwitchesTheDeviceLightsOffAndLeavesTheAmbientToTheLoops)
{
    const int sky = FindBuiltinVectorParam("ludra_AmbientSky");
    ASSERT_GE(sky, 0);
    // 7 is a marker that the settings made here do not produce, so finding it after waking proves
    // the ambient was not written.
    device->GetBuiltinParamValues().SetVectorParam(sky, Vector4f(7.0f, 7.0f, 7.0f, 7.0f));
    RenderSettings& settings = Make();
    settings.SetUseFog(true);
    settings.SetFogMode(RenderSettings::kFogLinear);
    // Drops the calls logged so far, so the counts below cover waking alone.
    device->ClearLog();
    settings.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(Builtin("ludra_AmbientSky").x, 7.0f);
    EXPECT_EQ(device->CountCalls("SetAmbient"), 0u);
    ASSERT_EQ(device->CountCalls("DisableLights"), 1u);
    EXPECT_TRUE(Keyword("FOG_LINEAR"));
    settings.SetupAmbient();
    // The default sky red at intensity 1, unconverted in gamma space.
    EXPECT_FLOAT_EQ(Builtin("ludra_AmbientSky").x, 0.212f);
}

// What the resource lookup below answers. The test changes it between steps, which shows at what
// point a cookie was looked up.
Texture2D* gSoftCookie = nullptr;
Object* SoftCookieResource(int32_t classID, const char* name)
{
    return classID == ClassID_Texture2D && std::string(name) == "Soft.psd" ? gSoftCookie : nullptr;
}

// The default spot cookie is the built-in "Soft.psd": new settings take it, a
// stored cookie is kept, and one that no longer resolves is replaced on awake;
// without that resource there is none. The halo falloff stays the generated
// halo texture.
TEST_F(RenderSettingsTest, WithoutACookieOfTheirOwnSpotLightsGetTheBuiltinSoftTexture)
{
    gGraphicsCaps.maxTextureSize = 4096;
    builtintex::GenerateBuiltinTextures(&Light::AttenuateNormalized);
    ShaderAssetServices services;
    services.getBuiltinResource = &SoftCookieResource;
    SetShaderAssetServices(services);
    auto makeTexture = [this] {
        auto* texture = Produce<Texture2D>();
        m_Objects.push_back(texture);
        return texture;
    };
    auto noEdit = [](TypeTree&) {};
    Texture2D* stored = makeTexture();
    Texture2D* soft = makeTexture();

    gSoftCookie = stored;
    // Make runs Reset, which looks up the cookie, so this object takes the first texture as if it
    // were the built-in one.
    RenderSettings& source = Make();
    EXPECT_EQ(source.GetDefaultSpotCookie(), stored);
    source.SetAmbientMode(RenderSettings::kAmbientFlat);
    // Colours unlike the defaults, so that equal probes further down cannot come from two
    // untouched objects.
    source.SetAmbientColors(ColorRGBAf(0.5f, 0.25f, 0.125f, 1.0f), ColorRGBAf(), ColorRGBAf());
    source.UpdateFinalAmbientProbe();

    gSoftCookie = soft;
    RenderSettings& kept = Make();
    // The object already holds the second texture from its own Reset. Reading must overwrite that
    // with the stored cookie, and waking must then leave it alone.
    cameratest::SafeReadThroughTree(source, kept, noEdit);
    kept.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(kept.GetDefaultSpotCookie(), stored);
    // Settings with a cookie of their own still work out their ambient probe.
    EXPECT_FLOAT_EQ(kept.GetFinalAmbientProbe().sh[0], source.GetFinalAmbientProbe().sh[0]);
    // A third object with default colours has a different first coefficient, so the match above
    // comes from the data that was read.
    EXPECT_NE(kept.GetFinalAmbientProbe().sh[0], Make().GetFinalAmbientProbe().sh[0]);

    // The stored cookie's object is gone.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), stored));
    // Taken off the list just above, so the fixture does not destroy it a second time.
    DestroySingleObject(stored);
    RenderSettings& replaced = Make();
    // The source still refers to the destroyed texture, so the read swaps a valid cookie for a
    // reference that resolves to null.
    cameratest::SafeReadThroughTree(source, replaced, noEdit);
    EXPECT_EQ(replaced.GetDefaultSpotCookie(), nullptr);
    replaced.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(replaced.GetDefaultSpotCookie(), soft);
    EXPECT_EQ(SheetTexture("_HaloFalloff"), builtintex::GetHaloTexture());

    // With no resource, neither Reset nor AwakeFromLoad finds a cookie, and the null must pass
    // through both without trouble.
    gSoftCookie = nullptr;
    RenderSettings& bare = Make();
    EXPECT_EQ(bare.GetDefaultSpotCookie(), nullptr);
    cameratest::SafeReadThroughTree(source, bare, noEdit);
    bare.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(bare.GetDefaultSpotCookie(), nullptr);

    SetShaderAssetServices(ShaderAssetServices());
    builtintex::CleanupBuiltinTextures();
}

TEST_F(RenderSettingsTest, WithoutADesignatedSunTheBrightestDirectionalLightIsTheSun)
{
    RenderSettings& settings = Make();
    EXPECT_EQ(settings.GetSun(), nullptr);
    // The strongest light with 8, but not made directional, so the search must pass it over.
    // Between the other two, 2 beats 0.5.
    Light& point = MakeComponent<Light>();
    point.SetIntensity(8.0f);
    Light& dim = MakeComponent<Light>();
    dim.SetType(Light::kDirectional);
    dim.SetIntensity(0.5f);
    Light& bright = MakeComponent<Light>();
    bright.SetType(Light::kDirectional);
    bright.SetIntensity(2.0f);
    bright.Precalc();
    dim.Precalc();
    EXPECT_EQ(settings.GetSun(), &bright);
    // The dimmer light is chosen on purpose: a designated sun wins without any comparison of
    // brightness.
    settings.SetSun(PPtr<Light>(&dim));
    EXPECT_EQ(settings.GetSun(), &dim);
}

TEST_F(RenderSettingsTest, PostInitializationUploadsTheBuiltinsWithTheLightsCurve)
{
    // The environment started without a device and made none.
    EXPECT_EQ(builtintex::GetAttenuationTexture(), nullptr);
    // With this format ruled out the attenuation is stored as one byte per texel, which the size
    // of 1024 and the indexing below rely on.
    gGraphicsCaps.supportsTextureFormat[kTexFormatR16] = false;
    gGraphicsCaps.maxTextureSize = 4096;
    RenderSettings::PostInitializeClass();
    Texture2D* attenuation = builtintex::GetAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    const RecordedTexture* uploaded = device->FindTexture(attenuation->GetTextureID());
    ASSERT_NE(uploaded, nullptr);
    ASSERT_EQ(uploaded->bytes.size(), 1024u);
    for (int x : {0, 300, 655, 900, 1023})
    {
        const float expected = Light::AttenuateNormalized(float(x) / 1024.0f);
        // Texel x holds the curve at x / 1024, rounded to the nearest byte value: 0.5 would give
        // 127.5 + 0.5, so 128. The sampled points include both ends of the row.
        EXPECT_EQ(uploaded->bytes[size_t(x)], int(std::floor(expected * 255.0f + 0.5f))) << x;
    }
    builtintex::CleanupBuiltinTextures();
}
}  // namespace
