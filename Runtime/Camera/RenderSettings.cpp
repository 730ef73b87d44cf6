/*
 * Holds a scene's fog, ambient, halo, flare and reflection settings and publishes them to the
 * state that drawing reads. Data comes in through Reset or Transfer, CheckConsistency brings it
 * into range, and AwakeFromLoad sends it on as global textures, the final ambient probe, fog
 * values, fog keywords and the default reflection. Apart from SetUseFogNoDirty the setters only
 * store a value, so the matching Update or Apply method has to run before a change shows.
 * SetupAmbient alone writes the ambient built-ins, and AwakeFromLoad does not call it. Colours are
 * stored in gamma form and converted for the active colour space on the way out.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The constructor, Reset and CheckConsistency share these, so a new, a reset and a repaired object
// agree.
const ColorRGBAf kDefaultFogColor(0.5f, 0.5f, 0.5f, 1.0f);
const ColorRGBAf kDefaultSky(0.212f, 0.227f, 0.259f, 1.0f);
const ColorRGBAf kDefaultEquator(0.114f, 0.125f, 0.133f, 1.0f);
const ColorRGBAf kDefaultGround(0.047f, 0.043f, 0.035f, 1.0f);

// Asked afresh on each call. Results worked out earlier, such as m_FinalAmbientProbe, have to be
// updated again after the colour space changes.
bool LinearColorSpace()
{
    return Texture::GetActiveColorSpace() == 1;
}

ColorRGBAf Scaled(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}

// Alpha passes through unconverted. Callers apply m_AmbientIntensity first, so in linear space the
// intensity goes through the curve together with the colour.
ColorRGBAf ToActiveSpace(ColorRGBAf c)
{
    if (LinearColorSpace())
    {
        c.r = GammaToLinearSpace(c.r);
        c.g = GammaToLinearSpace(c.g);
        c.b = GammaToLinearSpace(c.b);
    }
    return c;
}

bool FiniteColor(const ColorRGBAf& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Does nothing without a device or for an unknown name, so settings can be woken where there are
// no graphics.
void SetBuiltinVector(const char* name, const Vector4f& value)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    const int index = FindBuiltinVectorParam(name);
    if (device != nullptr && index >= 0)
        device->GetBuiltinParamValues().SetVectorParam(index, value);
}

// A null texture leaves the property as it was; it does not clear an earlier one.
void SetGlobalTexture(const Vendra::FastPropertyName& name, Texture* texture)
{
    if (texture != nullptr)
        Vendra::GetSharedPassContext().properties->SetTexture(name, texture);
}

// Spot lights without a cookie of their own fall off softly towards the cone's
// edge; none when the built-in resources lack the texture.
Texture2D* BuiltinSpotCookie()
{
    return dynamic_pptr_cast<Texture2D*>(GetBuiltinResourceObject(ClassID_Texture2D, "Soft.psd"));
}

// Looks the settings up on each call, so it follows a change of settings object and gives null
// while there is none.
Texture* DefaultSpotCookieOfTheScene()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetDefaultSpotCookie() : nullptr;
}
}  // namespace

// Passes the coefficients straight on, so the 27 floats become direct children of the probe field
// with no "value" level between.
template <class TransferFunction>
void StoredSphericalHarmonics::Transfer(TransferFunction& transfer)
{
    SerializeTraits<SphericalHarmonicsL2>::Transfer(value, transfer);
}

// The spot cookie stays unset here; Reset or AwakeFromLoad looks it up.
RenderSettings::RenderSettings(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode),
      m_FogColor(kDefaultFogColor),
      m_AmbientSkyColor(kDefaultSky),
      m_AmbientEquatorColor(kDefaultEquator),
      m_AmbientGroundColor(kDefaultGround)
{
    m_AmbientProbe.value.SetZero();
    m_AmbientProbeInGamma.value.SetZero();
    m_FinalAmbientProbe.SetZero();
}

// Names, order and alignment are the stored format, so changing them needs a higher version and an
// upgrade step. The current fields are read first; the steps at the end then run from oldest to
// newest, each on what the one before left.
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Fog, "m_Fog", 0x800);
    // m_Fog takes one byte; the padding puts the colour after it back on a four-byte boundary.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 0x800);
    transfer.Transfer(m_FogMode, "m_FogMode", 0x800);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 0x800);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 0x800);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 0x800);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 0x800);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", 0x800);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_AmbientProbeInGamma, "m_AmbientProbeInGamma");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", 0x800);
    transfer.Transfer(m_Sun, "m_Sun");
    // Setting the mode to flat also matters further down, where the steps for versions 4 and 5
    // test it.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // One flat colour, under its old name too (a name conversion).
        ColorRGBAf ambient = m_AmbientSkyColor;
        transfer.Transfer(ambient, "m_AmbientLight");
        m_AmbientSkyColor = m_AmbientEquatorColor = m_AmbientGroundColor = ambient;
        m_AmbientMode = kAmbientFlat;
    }
    // Gives a gamma project a probe to read, since UpdateFinalAmbientProbe takes this field there.
    if (transfer.IsVersionSmallerOrEqual(2))
        m_AmbientProbeInGamma = m_AmbientProbe;
    // Up to version 4 the flat colour is taken from the equator field, while flat ambient is now
    // read from the sky field. After the version 1 step the colours are equal already and nothing
    // changes.
    if (transfer.IsVersionSmallerOrEqual(4) && m_AmbientMode == kAmbientFlat)
        m_AmbientSkyColor = m_AmbientEquatorColor;
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        // UpdateFinalAmbientProbe puts the intensity back through GammaToLinearSpace in a linear
        // project, so a stored 0.5 becomes about 0.7354 here and weighs about 0.5 again there.
        if (m_AmbientMode != kAmbientTrilight && LinearColorSpace())
            m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
        m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
    }
}
const ObjectTransferRedirects<RenderSettings> RenderSettings::kTransferRedirects;
// Tests and tools write and read the stored form directly.
template void RenderSettings::Transfer(StreamedBinaryWrite<false>&);
template void RenderSettings::Transfer(StreamedBinaryRead<false>&);

void RenderSettings::RegisterClass()
{
    RegisterObjectClass<RenderSettings>("RenderSettings", false);
}

void RenderSettings::InitializeClass()
{
    // Lets Transfer find "m_AmbientLight" under the name "m_Ambient", and the intensity under
    // "m_AmbientSkyboxAmount". Both must be registered before such data is read.
    RegisterAllowNameConversion("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterAllowNameConversion("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    SetDefaultSpotCookieSource(&DefaultSpotCookieOfTheScene);
    LightManager::InitializeClass();
    ReflectionProbes::InitializeClass();
}

// Post-initialisation runs at the player's graphics start-up, once the device
// exists, so the textures are uploaded as they are made. Tools and tests
// start the classes without a device: they draw nothing and get none.
void RenderSettings::PostInitializeClass()
{
    if (IsGfxDevice())
        builtintex::GenerateBuiltinTextures(&Light::AttenuateNormalized);
}

// Takes back what the two start-up methods set. The texture clean-up runs even when
// PostInitializeClass made none for lack of a device.
void RenderSettings::CleanupClass()
{
    SetDefaultSpotCookieSource(nullptr);
    LightManager::CleanupClass();
    ReflectionProbes::CleanupClass();
    builtintex::CleanupBuiltinTextures();
}

void RegisterClass_RenderSettings()
{
    RegisterInitializeClassCallback(ClassID_RenderSettings, &RenderSettings::RegisterClass,
                                    &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                                    &RenderSettings::CleanupClass);
}

// Repeats the header's default values by hand, so a default changed there has to be changed here
// too.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = kDefaultFogColor;
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientSkyColor = kDefaultSky;
    m_AmbientEquatorColor = kDefaultEquator;
    m_AmbientGroundColor = kDefaultGround;
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_SpotCookie = BuiltinSpotCookie();
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    // Comes last because it is worked out from the colours, intensity and mode set above.
    UpdateFinalAmbientProbe();
}

// Replaces non-finite values first and enforces ranges second. Only stored fields change; the
// final probe and the shader values follow when the Update and Apply methods run.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Values from files may be NaN or infinite, which the clamps below let through.
    bool repaired = false;
    // NaN fails every comparison, so std::clamp would hand it back unchanged. The shared flag
    // makes many bad values give a single warning.
    auto finite = [&repaired](float& value, float fallback) {
        if (!std::isfinite(value))
        {
            value = fallback;
            repaired = true;
        }
    };
    finite(m_FogDensity, 0.01f);
    finite(m_LinearFogStart, 0.0f);
    finite(m_LinearFogEnd, 300.0f);
    finite(m_AmbientIntensity, 1.0f);
    finite(m_HaloStrength, 0.5f);
    finite(m_FlareStrength, 1.0f);
    finite(m_FlareFadeSpeed, 3.0f);
    finite(m_ReflectionIntensity, 1.0f);
    struct ColorField
    {
        ColorRGBAf* color;
        ColorRGBAf fallback;
    };
    // The entries point at the members, so repairing through the loop's copy still changes the
    // object.
    for (ColorField f : {ColorField{&m_FogColor, kDefaultFogColor}, ColorField{&m_AmbientSkyColor, kDefaultSky},
                         ColorField{&m_AmbientEquatorColor, kDefaultEquator},
                         ColorField{&m_AmbientGroundColor, kDefaultGround}})
    {
        if (!FiniteColor(*f.color))
        {
            *f.color = f.fallback;
            repaired = true;
        }
    }
    for (float& v : m_AmbientProbe.value.sh)
        finite(v, 0.0f);
    for (float& v : m_AmbientProbeInGamma.value.sh)
        finite(v, 0.0f);
    if (repaired)
        WarningStringObject("RenderSettings has values that are not finite numbers; their defaults are used.",
                            GetInstanceID());

    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    // Keeps the ends apart for the division in ApplyFogParams: start 10 with end 10.00005 becomes
    // end 10.01. An end below the start is pulled up in the same way.
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Spot lights' falloff along their range.
    static const Vendra::FastPropertyName attenuationName("_LightTextureB0");
    SetGlobalTexture(attenuationName, builtintex::GetAttenuationTexture());
    // The cast resolves the reference, so an unset cookie and one whose object was destroyed both
    // come out null and are replaced.
    if (static_cast<Texture2D*>(m_SpotCookie) == nullptr)
        m_SpotCookie = BuiltinSpotCookie();
    UpdateFinalAmbientProbe();
    ApplyFogParams();
    ApplyHaloTexture();
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->DisableLights(0);
    // Runs after the cookie and halo texture are settled above, so lights that rebuild themselves
    // here meet the new state. A load from disk skips this.
    if ((mode & kDidLoadFromDisk) == 0)
        ApplyLightChanges(kLightChangesAll);
    UpdateDefaultReflection();
}

void RenderSettings::UpdateDefaultReflection() const
{
    ReflectionProbes* probes = GetReflectionProbesPtr();
    if (probes == nullptr)
        return;
    // Any mode other than 0 picks the custom cube map. The intensity is passed on even when the
    // chosen cube is null.
    const PPtr<Cubemap>& cube = m_DefaultReflectionMode != 0 ? m_CustomReflection : m_GeneratedSkyboxReflection;
    probes->SetDefaultTexture(PPtr<Texture>(static_cast<Cubemap*>(cube)), m_ReflectionIntensity);
}

// Starts from zero each time, so repeated calls do not add up. Call it after changing the colours,
// intensity, mode, skybox or stored probe.
void RenderSettings::UpdateFinalAmbientProbe()
{
    m_FinalAmbientProbe.SetZero();
    const bool linear = LinearColorSpace();
    const bool probe = m_AmbientMode == kAmbientCustom ||
                       (m_AmbientMode == kAmbientSkybox && static_cast<Ludra::Material*>(m_SkyboxMaterial) != nullptr);
    if (probe)
    {
        // Each colour space has its own stored probe. The intensity is converted to match: 0.7354
        // weighs about 0.5 in linear space and 0.7354 in gamma space.
        const SphericalHarmonicsL2& source = linear ? m_AmbientProbe.value : m_AmbientProbeInGamma.value;
        const float weight = linear ? GammaToLinearSpace(m_AmbientIntensity) : m_AmbientIntensity;
        m_FinalAmbientProbe.AddWeighted(source, weight);
        return;
    }
    const ColorRGBAf sky = ToActiveSpace(Scaled(m_AmbientSkyColor, m_AmbientIntensity));
    ColorRGBAf equator = ToActiveSpace(Scaled(m_AmbientEquatorColor, m_AmbientIntensity));
    ColorRGBAf ground = ToActiveSpace(Scaled(m_AmbientGroundColor, m_AmbientIntensity));
    // Skybox mode gets here only without a material and then acts as flat ambient. Equal colours
    // turn both directional terms below into zero.
    if (m_AmbientMode == kAmbientSkybox || m_AmbientMode == kAmbientFlat)
        equator = ground = sky;
    // The equator colour lights all directions, and two opposed lights add the differences: sky
    // red 0.4 over equator 0.1 adds 0.3 from above. A sky darker than the equator gives a negative
    // difference, which takes light away.
    m_FinalAmbientProbe.AddAmbientLight(equator);
    m_FinalAmbientProbe.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f),
                                            ColorRGBAf(sky.r - equator.r, sky.g - equator.g, sky.b - equator.b,
                                                       sky.a - equator.a));
    m_FinalAmbientProbe.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f),
                                            ColorRGBAf(ground.r - equator.r, ground.g - equator.g,
                                                       ground.b - equator.b, ground.a - equator.a));
}

// Sends all three colours whatever the mode, unlike UpdateFinalAmbientProbe, which replaces
// equator and ground for flat ambient.
void RenderSettings::SetupAmbient() const
{
    const ColorRGBAf sky = ToActiveSpace(Scaled(m_AmbientSkyColor, m_AmbientIntensity));
    const ColorRGBAf equator = ToActiveSpace(Scaled(m_AmbientEquatorColor, m_AmbientIntensity));
    const ColorRGBAf ground = ToActiveSpace(Scaled(m_AmbientGroundColor, m_AmbientIntensity));
    if (GfxDevice* device = GetUncheckedGfxDevice())
    {
        const ColorRGBAf ff = GetFFAmbientDeviceColor();
        const float ambient[4] = {ff.r, ff.g, ff.b, ff.a};
        device->SetAmbient(ambient);
    }
    SetBuiltinVector("ludra_AmbientSky", Vector4f(sky.r, sky.g, sky.b, sky.a));
    SetBuiltinVector("ludra_AmbientEquator", Vector4f(equator.r, equator.g, equator.b, equator.a));
    SetBuiltinVector("ludra_AmbientGround", Vector4f(ground.r, ground.g, ground.b, ground.a));
}

ColorRGBAf RenderSettings::GetFlatAmbientColor() const
{
    return Scaled(m_AmbientSkyColor, m_AmbientIntensity);
}

// Halved after the conversion: sky red 0.4 at intensity 1 gives 0.2 in gamma space. Halving before
// it would come out darker in linear space.
ColorRGBAf RenderSettings::GetFFAmbientDeviceColor() const
{
    return Scaled(ToActiveSpace(Scaled(m_AmbientSkyColor, m_AmbientIntensity)), 0.5f);
}

// Fog switched off counts as kFogOff without touching m_FogMode, so the chosen mode returns when
// fog is switched on again.
void RenderSettings::ApplyFogParams() const
{
    const int mode = m_Fog ? m_FogMode : kFogOff;
    Vendra::g_GlobalFogMode = mode;
    float start = 10000.0f, end = 20000.0f, density = 0.0f;
    Vector4f params(0.0f, 0.0f, 0.0f, 0.0f);
    if (mode != kFogOff)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        float a = 0.0f, b = 0.0f;
        // The terms make distance * a + b fall from 1 at the start to 0 at the end: for 10 to 20,
        // a is -0.1 and b is 2. SetLinearFog does not keep the ends apart, so a tiny gap skips the
        // division and leaves both at 0.
        if (mode == kFogLinear && std::fabs(end - start) > 0.0001f)
        {
            a = -1.0f / (end - start);
            b = end / (end - start);
        }
        params = Vector4f(density * 1.2011224f, density * 1.4426950f, a, b);
    }
    SetBuiltinVector("ludra_FogStart", Vector4f(start, start, start, start));
    SetBuiltinVector("ludra_FogEnd", Vector4f(end, end, end, end));
    SetBuiltinVector("ludra_FogDensity", Vector4f(density, density, density, density));
    SetBuiltinVector("ludra_FogParams", params);
    const ColorRGBAf color = ToActiveSpace(m_FogColor);
    SetBuiltinVector("ludra_FogColor", Vector4f(color.r, color.g, color.b, color.a));

    // The order must follow the FogMode enum, because mode - 1 is the index: kFogLinear picks
    // entry 0, kFogExp2 entry 2.
    static const int kFogKeywords[3] = {keywords::Create("FOG_LINEAR"), keywords::Create("FOG_EXP"),
                                        keywords::Create("FOG_EXP2")};
    ShaderKeywordSet& set = Vendra::GetSharedPassContext().keywords;
    // All go off before one goes on, or a change from linear to exp2 would leave two enabled. A
    // mode outside 1 to 3 enables none.
    for (int keyword : kFogKeywords)
        set.Disable(keyword);
    if (mode >= kFogLinear && mode <= kFogExp2)
        set.Enable(kFogKeywords[mode - 1]);
}

void RenderSettings::SetUseFogNoDirty(bool enabled)
{
    m_Fog = enabled;
    ApplyFogParams();
}

// Gives 0 for no fog and nears 1 with distance. Density 0.01 at distance 100 makes d = 1 and the
// result about 0.632. m_FogMode plays no part.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float d = m_FogDensity * distance;
    return 1.0f - std::exp(-(d * d));
}

Texture2D* RenderSettings::GetDefaultSpotCookie() const
{
    return m_SpotCookie;
}

void RenderSettings::ApplyHaloTexture() const
{
    static const Vendra::FastPropertyName haloName("_HaloFalloff");
    Texture2D* halo = m_HaloTexture;
    SetGlobalTexture(haloName, halo != nullptr ? halo : builtintex::GetHaloTexture());
}

// The cast is unchecked and relies on the search returning Light objects only. A kind outside
// LightChanges alters nothing.
void RenderSettings::ApplyLightChanges(int kind) const
{
    std::vector<Object*> lights;
    Object::FindObjectsOfType(ClassID_Light, &lights);
    for (Object* object : lights)
    {
        Light& light = *static_cast<Light*>(object);
        if (kind == kLightChangesAll)
            light.SetupAttenuation();
        if (kind == kLightChangesAll || kind == kLightChangesHalos)
            light.SetupHalo();
        if (kind == kLightChangesAll || kind == kLightChangesFlares)
            light.SetupFlare();
    }
}

// For callers that know the settings exist, as the pointer is not tested. Others use
// GetRenderSettingsPtr and check for null.
RenderSettings& GetRenderSettings()
{
    return *GetRenderSettingsPtr();
}

RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(GetManagerPtrFromContext(ManagerContext::kRenderSettings));
}

Ludra::Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial;
}

// A destroyed sun reads as null, like an unset one. The fallback search runs on each call and can
// itself give null.
Light* RenderSettings::GetSun() const
{
    if (Light* sun = m_Sun)
        return sun;
    return FindBrightestDirectionalLight(false);
}

// In skybox mode the material's presence decides between the stored probe and the sky colour, so
// UpdateFinalAmbientProbe has to follow.
void RenderSettings::SetSkyboxMaterial(Ludra::Material* material)
{
    m_SkyboxMaterial = material;
}
