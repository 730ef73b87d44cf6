/*
 * Turns a light's stored settings and its transform into the values that rendering reads: final
 * colour, cone terms, attenuation texture, projection mode, keyword and a cached device record.
 * Loading repairs the stored values in CheckConsistency, and Precalc then derives the rest and
 * refreshes the halo and flare slots. A transform change repeats that for a light in the manager's
 * list, and otherwise just marks the device record stale. The shader set-up methods read the
 * derived values, so a changed setting shows there only after Precalc or SetupAttenuation has run
 * again.
 */
#include "Runtime/Camera/Light.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/QualitySettings/QualitySettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/HaloManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Stays null until a source is installed; SetupAttenuation then leaves a spot light without a
// cookie with no texture.
DefaultSpotCookieSource gDefaultSpotCookie = nullptr;

Vendra::FastPropertyName LightTextureName()
{
    // A function-local static is built on the first call, not during program start-up, and is
    // reused from then on.
    static const Vendra::FastPropertyName name("_LightTexture0");
    return name;
}

constexpr float kPi = 3.14159265358979323846f;

bool AllFinite(std::initializer_list<float> values)
{
    for (float v : values)
    {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}
}  // namespace

// Lights that already chose their texture keep it until their next SetupAttenuation.
void SetDefaultSpotCookieSource(DefaultSpotCookieSource source)
{
    gDefaultSpotCookie = source;
}

// --- Stored form ---

template <class TransferFunction>
void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_NormalBias, "m_NormalBias");
}

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The stored version decides the two upgrades below: up to 2 for the cookie size, up to 5 for
    // the intensity.
    transfer.SetVersion(6);
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 0x800);
    // Must be read before the cookie size, which old data derives from it: a 30 degree cone gives
    // a size of 60.
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    // Old lights sized their cookie by the cone.
    if (transfer.IsVersionSmallerOrEqual(2))
        m_CookieSize = m_SpotAngle * 2.0f;
    else
        transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800001);
    // The two bools before this take a byte apiece, so the stream is padded before the next field.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        // Data up to version 5 holds half the intensity used now, so a stored 1 becomes 2. In
        // linear colour space the doubled value is then converted to gamma, because Precalc
        // multiplies it in before its own gamma-to-linear step.
        m_Intensity *= 2.0f;
        if (Texture::GetActiveColorSpace() == 1)
            m_Intensity = LinearToGammaSpace(m_Intensity);
    }
}
const ObjectTransferRedirects<Light> Light::kTransferRedirects;
// Tests and tools write and read the stored form directly.
template void Light::Transfer(StreamedBinaryWrite<false>&);
template void Light::Transfer(StreamedBinaryRead<false>&);

// --- Class ---

void Light::RegisterClass()
{
    RegisterObjectClass<Light>("Light", false);
}

void Light::InitializeClass()
{
    // The handler is static and receives the light as an Object, which it casts back.
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &Light::OnTransformChanged, kMessageParameterInt);
    // Data saved under the older name is read into the bounce intensity.
    RegisterAllowNameConversion("Light", "m_IndirectIntensity", "m_BounceIntensity");
}

void RegisterClass_Light()
{
    RegisterInitializeClassCallback(ClassID_Light, &Light::RegisterClass, &Light::InitializeClass, nullptr, nullptr);
}

// The list node is given its owner, so that walking the list leads back to the light.
Light::Light(MemLabelId label, ObjectCreationMode mode) : Super(label, mode), m_ListNode(this) {}

void Light::Reset()
{
    Super::Reset();
    m_Type = kPoint;
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Shadows.Reset();
    m_DrawHalo = false;
    m_RenderMode = 0;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Lightmapping = kLightmappingRealtime;
    m_BounceIntensity = 1.0f;
    // Cotangent and inverse cosine of 15 degrees, half of the 30 degree angle set above, so the
    // cone terms agree with it before Precalc runs.
    m_CotanHalfSpotAngle = 3.7320507f;
    m_InvCosHalfSpotAngle = 1.0352762f;
}

Texture* Light::GetCookie() const
{
    return m_Cookie;
}

// Just stores the reference. The attenuation texture, projection mode and keyword follow at the
// next SetupAttenuation, which Precalc also calls.
void Light::SetCookie(Texture* cookie)
{
    m_Cookie = cookie;
}

// Brings loaded values into the ranges the rest of the class relies on. Non-finite numbers are
// replaced before the clamps, and the replacements equal the defaults that Reset sets.
void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie)
    {
        const bool cube = cookie->GetDimension() == kTexDimCUBE;
        // A point light takes only a cube map and the other types only a texture that is not one,
        // so a mismatch either way drops the cookie.
        if ((m_Type == kPoint) != cube)
            m_Cookie = nullptr;
    }
    // The cookie is read again because the check above may have cleared it.
    if (Texture* cookie = m_Cookie; cookie != nullptr && m_Type == kSpot &&
                                    cookie->GetDataWidth() != cookie->GetDataHeight())
    {
        ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
        m_Cookie = nullptr;
    }
    // Values from files may be NaN or infinite, which the clamps below let through.
    if (!AllFinite({m_Color.r, m_Color.g, m_Color.b, m_Color.a, m_Intensity, m_Range, m_SpotAngle, m_CookieSize,
                    m_BounceIntensity, m_Shadows.m_Strength, m_Shadows.m_Bias, m_Shadows.m_NormalBias}))
    {
        WarningStringObject("Light has values that are not finite numbers; their defaults are used.", GetInstanceID());
        // Replaces only the values that are not finite; the light's other settings are kept.
        auto repair = [](float& value, float fallback) {
            if (!std::isfinite(value))
                value = fallback;
        };
        repair(m_Color.r, 1.0f);
        repair(m_Color.g, 1.0f);
        repair(m_Color.b, 1.0f);
        repair(m_Color.a, 1.0f);
        repair(m_Intensity, 1.0f);
        repair(m_Range, 10.0f);
        repair(m_SpotAngle, 30.0f);
        repair(m_CookieSize, 10.0f);
        repair(m_BounceIntensity, 1.0f);
        repair(m_Shadows.m_Strength, 1.0f);
        repair(m_Shadows.m_Bias, 0.05f);
        repair(m_Shadows.m_NormalBias, 0.4f);
    }
    m_Type = m_Type < kSpot ? kSpot : m_Type > kArea ? kArea : m_Type;
    // Exactly one of the three mode bits may remain. For example 3 has two bits set and 8 has none
    // of the low three, so both become realtime.
    const uint32_t bits = static_cast<uint32_t>(m_Lightmapping);
    if ((bits & 7u) == 0 || std::popcount(bits) > 1)
        m_Lightmapping = kLightmappingRealtime;
    m_Range = std::max(0.0f, m_Range);
    // Keeps half the angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that Precalc divides by is zero.
    m_SpotAngle = std::max(1.0f, std::min(179.0f, m_SpotAngle));
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_Shadows.m_Bias = m_Shadows.m_Bias < 0.0f ? 0.0f : std::min(10.0f, m_Shadows.m_Bias);
    m_Shadows.m_NormalBias = m_Shadows.m_NormalBias < 0.0f ? 0.0f : std::min(3.0f, m_Shadows.m_NormalBias);
}

// Caches the position and a matrix without scale, so a scaled object does not stretch the light's
// range. Without a transform the earlier values stay.
void Light::RefreshWorldTransform()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    if (transform == nullptr)
        return;
    m_WorldToLocal = transform->GetWorldToLocalMatrixNoScale();
    m_WorldPosition = transform->GetPosition();
}

void Light::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // A light loaded from disk skips this step; AddToManager reads the transform when the light is
    // added.
    if ((mode & kDidLoadFromDisk) == 0 && IsActiveAndEnabled())
        RefreshWorldTransform();
    m_GfxLightValid = false;
    Precalc();
}

// Only a listed light is recomputed at once, which also moves its halo and flare through Precalc.
// An unlisted one has its transform read again in AddToManager. The device record holds position
// and direction, so it goes stale in both cases.
void Light::OnTransformChanged(Object* receiver, int, MessageData&)
{
    Light* light = static_cast<Light*>(receiver);
    if (light->m_ListNode.IsInList())
    {
        light->RefreshWorldTransform();
        light->Precalc();
    }
    light->m_GfxLightValid = false;
}

void Light::AddToManager()
{
    // Comes first so that the manager receives a light whose cached position and matrix are
    // current.
    RefreshWorldTransform();
    GetLightManager().AddLight(this);
    SetupHalo();
    SetupFlare();
}

void Light::RemoveFromManager()
{
    // The list is checked so that a light that was never added, or was already removed, can pass
    // through here. The slots are released either way.
    if (m_ListNode.IsInList())
        GetLightManager().RemoveLight(this);
    ReleaseHalo();
    ReleaseFlare();
}

void Light::ReleaseHalo()
{
    if (m_HaloHandle == 0)
        return;
    if (HaloManager* halos = GetHaloManagerPtr())
        halos->DeleteHalo(m_HaloHandle);
    // The handle is forgotten even when the manager is gone, so a later SetupHalo asks for a new
    // slot and does not update a stale one.
    m_HaloHandle = 0;
}

void Light::ReleaseFlare()
{
    if (m_FlareHandle == -1)
        return;
    FlareManager::Get().DeleteFlare(m_FlareHandle);
    // Back to the value for no slot, which makes a second release do nothing.
    m_FlareHandle = -1;
}

namespace
{
// What the render settings give lights' halos and flares; their defaults
// while no scene has settings.
struct HaloAndFlareSettings
{
    float haloStrength = 0.5f;
    float flareStrength = 1.0f;
    float flareFadeSpeed = 3.0f;
};

HaloAndFlareSettings CurrentHaloAndFlareSettings()
{
    HaloAndFlareSettings out;
    if (const RenderSettings* settings = GetRenderSettingsPtr())
    {
        out.haloStrength = settings->GetHaloStrength();
        out.flareStrength = settings->GetFlareStrength();
        out.flareFadeSpeed = settings->GetFlareFadeSpeed();
    }
    return out;
}

// A flare of a light is hidden by what a lens flare's defaults let hide it:
// every layer but "TransparentFX" and "Ignore Raycast".
constexpr uint32_t kLightFlareIgnoreLayers = 6;
}  // namespace

// Can be called at any time and as often as needed: it takes a slot, refreshes the one held, or
// gives it back, depending on the light's present state. Precalc relies on this.
void Light::SetupHalo()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    if (!m_DrawHalo || !IsActiveAndEnabled() || transform == nullptr)
    {
        ReleaseHalo();
        return;
    }
    // Without the scene's halo manager there is nothing to draw into.
    HaloManager* halos = GetHaloManagerPtr();
    if (halos == nullptr)
        return;
    const float strength = CurrentHaloAndFlareSettings().haloStrength;
    if (m_HaloHandle == 0)
        m_HaloHandle = halos->AddHalo();
    // The manager may hand out no slot; the handle then stays 0 and the next call tries again.
    if (m_HaloHandle == 0)
        return;
    // The strength scales the colour in gamma space whatever the project's colour space.
    const ColorRGBA32 color = ToColorRGBA32(m_Color * (m_Intensity * LinearToGammaSpace(strength)));
    // The halo's size follows the range: strength 0.5 and range 10 give 5. The layer becomes a
    // one-bit mask, layer 5 giving 32, and the mask with 31 keeps the shift within 32 bits.
    halos->UpdateHalo(m_HaloHandle, transform->GetPosition(), color, strength * m_Range,
                     1u << (gameObject->GetLayer() & 31u));
}

// Works like SetupHalo, with the flare asset in place of the flag and -1 for no slot.
void Light::SetupFlare()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    Flare* flare = m_Flare;
    if (flare == nullptr || !IsActiveAndEnabled() || transform == nullptr)
    {
        ReleaseFlare();
        return;
    }
    const bool directional = m_Type == kDirectional;
    // A directional light has no meaningful place, so its world-space +z direction is passed
    // instead, and the flag tells the flare manager which of the two it gets.
    const Vector3f position = directional ? transform->TransformDirection(Vector3f(0, 0, 1)) : transform->GetPosition();
    const HaloAndFlareSettings settings = CurrentHaloAndFlareSettings();
    FlareManager& flares = FlareManager::Get();
    if (m_FlareHandle == -1)
        m_FlareHandle = flares.AddFlare();
    // The ignore mask 6 is binary 110, which stands for layers 1 and 2.
    flares.UpdateFlare(m_FlareHandle, flare, position, directional, settings.flareStrength, m_Color * m_Intensity,
                       settings.flareFadeSpeed, 1u << (gameObject->GetLayer() & 31u), kLightFlareIgnoreLayers);
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    SetupHalo();
}

Flare* Light::GetFlare() const
{
    return m_Flare;
}

void Light::SetFlare(Flare* flare)
{
    m_Flare = flare;
    SetupFlare();
}

// Unlike the inline setters for intensity or range, this one recomputes the derived values itself.
void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_GfxLightValid = false;
    Precalc();
}

// Derives everything that depends on colour, intensity, angle, type and cookie. Expects an angle
// already clamped by CheckConsistency, since it divides by the sine and cosine of half of it.
void Light::Precalc()
{
    m_FinalColor = ColorRGBAf(m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity,
                              m_Color.a * m_Intensity);
    // Colour and intensity are multiplied first and converted afterwards, so intensity acts in
    // gamma space: white at 0.5 ends near 0.21, not 0.5. Alpha is not converted.
    if (Texture::GetActiveColorSpace() == 1)
    {
        m_FinalColor.r = GammaToLinearSpace(m_FinalColor.r);
        m_FinalColor.g = GammaToLinearSpace(m_FinalColor.g);
        m_FinalColor.b = GammaToLinearSpace(m_FinalColor.b);
    }
    // Half the cone angle in radians: 30 degrees gives about 0.262, whose cotangent is 3.73.
    const float half = m_SpotAngle * 0.5f / 360.0f * 2.0f * kPi;
    m_CotanHalfSpotAngle = std::cos(half) / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(half);
    SetupAttenuation();
    SetupHalo();
    SetupFlare();
}

// Chooses texture, projection mode and keyword together, since GetMatrix and the shader keyword
// must match the texture. The texture is kept as an instance ID and looked up again when used, so
// no pointer to a destroyed one is held. An area light leaves all three as they were.
void Light::SetupAttenuation()
{
    Texture* cookie = m_Cookie;
    switch (m_Type)
    {
        case kSpot:
        {
            Texture* texture = cookie;
            // The default cookie is asked for only when an active, enabled light has none of its
            // own.
            if (texture == nullptr && gDefaultSpotCookie != nullptr && IsActiveAndEnabled())
                texture = gDefaultSpotCookie();
            m_AttenuationTexture = texture != nullptr ? texture->GetInstanceID() : 0;
            m_ProjectionMode = 0;
            m_KeywordMode = kKeywordSpot;
            break;
        }
        case kDirectional:
            m_AttenuationTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
            // Mode 2 projects the cookie. Mode 3 has no texture to project, and GetMatrix writes
            // nothing for it.
            m_ProjectionMode = cookie != nullptr ? 2 : 3;
            m_KeywordMode = cookie != nullptr ? kKeywordDirectionalCookie : kKeywordDirectional;
            break;
        case kPoint:
        {
            Texture* texture = cookie;
            if (texture == nullptr)
                texture = builtintex::GetAttenuationTexture();
            m_AttenuationTexture = texture != nullptr ? texture->GetInstanceID() : 0;
            m_ProjectionMode = 1;
            // The keyword depends on the light's own cookie, not on the texture chosen above,
            // because the built-in falloff texture is not a cookie.
            m_KeywordMode = cookie != nullptr ? kKeywordPointCookie : kKeywordPoint;
            break;
        }
        default:
            break;
    }
}

// Builds the world-to-texture matrix for the current projection mode. The products apply right to
// left, so a point goes into light space first and is scaled and projected after that. For mode 3
// the caller's matrix is left untouched.
void Light::GetMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    // The clamps allow a zero range or cookie size; their inverse would fill
    // the matrix with infinities, so zero stands in (such a light is not
    // valid to render anyway).
    const float inverseRange = m_Range != 0.0f ? 1.0f / m_Range : 0.0f;
    Matrix4x4f scale;
    switch (m_ProjectionMode)
    {
        case 0:
        {
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            Matrix4x4f projection = Matrix4x4f::identity;
            // Makes w equal to z times twice the tangent of the half angle. At the cone's edge x
            // is z times that tangent, so x / w is 0.5 there and -0.5 on the opposite side,
            // whatever the distance.
            projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
            projection.Get(3, 3) = 0.0f;
            out = projection;
            out *= scale;
            out *= worldToLight;
            break;
        }
        case 1:
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            out = scale;
            out *= worldToLight;
            break;
        case 2:
        {
            const float inverseSize = m_CookieSize != 0.0f ? 1.0f / m_CookieSize : 0.0f;
            scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
            // Moves the centre of the cookie to 0.5. With a size of 10, x from -5 to 5 maps to 0
            // to 1, and positions beyond that fall outside this span.
            out.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            out *= scale;
            out *= worldToLight;
            break;
        }
        default:
            break;
    }
}

// Follows the inverse-square style curve up to 0.64, which is 0.8 of the range squared, then fades
// it linearly so that it reaches exactly 0 at the range. At 0.82 the curve gives about 0.047 and
// the fade halves it to about 0.023. Beyond 1 the result is 0.
float Light::AttenuateNormalized(float x)
{
    const float a = 1.0f / (1.0f + 25.0f * x);
    if (x < 0.64f)
        return a;
    if (x <= 1.0f)
        return a * (1.0f - (x - 0.64f) / 0.36f);
    return 0.0f;
}

// --- Shader set-up ---

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = Vendra::GetSharedPassContext().keywords;
    // The light keywords exclude one another and the context is shared, so the one left by an
    // earlier light must go first. The loop needs the enum values to stay contiguous and equal to
    // the keyword bits.
    for (int bit = kKeywordSpot; bit <= kKeywordPointCookie; ++bit)
        keywords.Disable(bit);
    keywords.Enable(m_KeywordMode);
}

void Light::SetPropsToVendra(float multiplier) const
{
    GfxDevice* device = GetUncheckedGfxDevice();
    const int colorParam = FindLightColorParam();
    if (device != nullptr && colorParam >= 0)
    {
        const ColorRGBAf& c = m_FinalColor;
        device->GetBuiltinParamValues().SetVectorParam(
            colorParam, Vector4f(c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier));
    }
    // Without a texture, or when its ID no longer resolves, the shared property keeps what it
    // held.
    if (m_AttenuationTexture == 0)
        return;
    if (Texture* texture = PPtr<Texture>::FromInstanceID(m_AttenuationTexture))
        Vendra::GetSharedPassContext().properties->SetTexture(LightTextureName(), texture);
}

int Light::FindLightColorParam()
{
    // The name is looked up once and the index kept for later calls. It starts at -1, and
    // SetPropsToVendra skips the colour for a negative index.
    static const int index = [] {
        int found = -1;
        IsVectorBuiltinParam("_LightColor0", &found);
        return found;
    }();
    return index;
}

// Fills the record from the cached transform and final colour. A w of 1 marks a position and 0 a
// direction, and a spot angle of -1 marks a light without a cone. An area light sets only type,
// colour and range, and an unknown type returns before colour and range are written.
void Light::ComputeGfxLight(GfxVertexLight& out) const
{
    out.type = m_Type;
    // Local +z in the world: the third row of the rotation that maps world to local.
    const Vector3f forward(m_WorldToLocal.Get(2, 0), m_WorldToLocal.Get(2, 1), m_WorldToLocal.Get(2, 2));
    switch (m_Type)
    {
        case kSpot:
            out.position = Vector4f(m_WorldPosition, 1.0f);
            out.spotDirection = Vector4f(forward, 0.0f);
            out.spotAngle = m_SpotAngle;
            // The factor scales the squared distance: range 10 gives 0.25, so at distance 10 the
            // light is down to 1 / 26.
            out.quadAtten = CalcQuadFac(m_Range);
            break;
        case kDirectional:
            out.position = Vector4f(forward, 0.0f);
            out.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
            out.quadAtten = 0.0f;
            out.spotAngle = -1.0f;
            break;
        case kPoint:
            out.position = Vector4f(m_WorldPosition, 1.0f);
            out.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
            out.spotAngle = -1.0f;
            out.quadAtten = CalcQuadFac(m_Range);
            break;
        case kArea:
            break;
        default:
            ErrorStringObject("Unsupported light type", GetInstanceID());
            return;
    }
    out.color = Vector4f(m_FinalColor.r, m_FinalColor.g, m_FinalColor.b, m_FinalColor.a);
    out.range = m_Range;
}

// Position, direction and range come from the cached record, rebuilt only when marked stale. The
// colour is written on each call because the multiplier may differ between calls, and its alpha is
// always 1 here.
void Light::SetupVertexLight(int index, float multiplier)
{
    if (!m_GfxLightValid)
    {
        ComputeGfxLight(m_CachedGfxLight);
        m_GfxLightValid = true;
    }
    m_CachedGfxLight.color =
        Vector4f(m_FinalColor.r * multiplier, m_FinalColor.g * multiplier, m_FinalColor.b * multiplier, 1.0f);
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->SetLight(index, m_CachedGfxLight);
}

int Light::GetFinalShadowResolution() const
{
    // A resolution of -1 means the light has none of its own and takes the quality level's;
    // without quality settings the answer is 0.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowResolution : 0;
}

// CheckConsistency lets a range of 0 through, and CalcQuadFac divides by the squared range, so
// spot and point lights need a minimum here. Directional and area lights always pass.
bool Light::IsValidToRender() const
{
    switch (m_Type)
    {
        case kSpot:
            return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
        case kPoint:
            return m_Range >= 1e-8f;
        default:
            return true;
    }
}
