/*
 * Turns the scene's ambient settings and lights into the kit's input. The ambient mode picks one
 * of three sources for the cube faces, and the environment hash follows the same choice, so a
 * caller can tell whether the faces would differ without making them. Ambient colours are scaled
 * by the ambient intensity while still gamma values and go through GammaToLinearForGI afterwards.
 * Lights take the same curve and share one falloff table that lives as long as the program.
 */
#include "Runtime/GI/EnvironmentInput.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GI/GIUtilities.h"
#include "Runtime/GI/SortedHashArray.h"
#include "Runtime/GI/SpookyHash.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"

namespace
{
// Goes last into each hash that is not left empty, so a new value here changes all of them.
constexpr uint32_t kEnvironmentTag = 201502261u;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Alpha is scaled too and nothing is clamped, so results may exceed 1.
ColorRGBAf Scaled(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}

// The light's rotation applied to a direction; the direction itself without a transform.
Vector3f RotatedByLight(const Light& light, const Vector3f& direction)
{
    GameObject* gameObject = light.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponentTransform() : nullptr;
    return transform != nullptr ? transform->TransformDirection(direction) : direction;
}

// Colour space 1 is the linear one throughout this code.
uint32_t LinearFlag()
{
    return Texture::GetActiveColorSpace() == 1 ? 1u : 0u;
}

}  // namespace

Vector3f GetEnvironmentSunDirection()
{
    const Light* sun = GetRenderSettings().GetSun();
    if (sun == nullptr)
        return Vector3f(0.0f, 0.0f, -1.0f);
    // Local −Z is the opposite of the +Z that GetEnlightenLightDirection turns, so this points
    // against the direction the kit gets for the same light.
    return RotatedByLight(*sun, Vector3f(0.0f, 0.0f, -1.0f));
}

// The sRGB curve below 1 and a plain 2.2 power from there on; both give 1 at 1, so the join has no
// step. For example 0.5 gives about 0.214 and 2 gives about 4.59. Negative input takes the
// straight part, which keeps it away from pow.
float GammaToLinearForGI(float v)
{
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    return std::pow(v, 2.2f);
}

ColorRGBAf GetEnvironmentColorFromGui()
{
    const RenderSettings& settings = GetRenderSettings();
    return Scaled(settings.GetAmbientSkyColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetEnvironmentEquatorColorFromGui()
{
    const RenderSettings& settings = GetRenderSettings();
    return Scaled(settings.GetAmbientEquatorColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetEnvironmentGroundColorFromGui()
{
    const RenderSettings& settings = GetRenderSettings();
    return Scaled(settings.GetAmbientGroundColor(), settings.GetAmbientIntensity());
}

Hash128 ComputeSkyboxHash(Ludra::Material* material)
{
    Hash128 hash = gi::ComputeAllPropsHash(material);
    // The sun's direction is not a material property, so it is added here; turning the sun then
    // changes the hash of an untouched skybox.
    SpookyHashAppendValue(QuantisedVectorHash(GetEnvironmentSunDirection()), hash);
    return hash;
}

// The branches must test the same conditions in the same order as GenerateEnvironmentData, or a
// hash would describe other faces than those made. The all-zero hash stands for no ambient light.
Hash128 ComputeEnvironmentLightingHash()
{
    Hash128 hash;
    const RenderSettings& settings = GetRenderSettings();
    const float intensity = settings.GetAmbientIntensity();
    if (intensity <= 0.0f)
        return hash;
    Ludra::Material* skybox = settings.GetSkyboxMaterial();
    if (settings.GetAmbientMode() == RenderSettings::kAmbientSkybox && skybox != nullptr)
    {
        hash = ComputeSkyboxHash(skybox);
        // ComputeSkyboxHash leaves the intensity out, so it has to be added here.
        SpookyHashAppendValue(intensity, hash);
        SpookyHashAppendValue(LinearFlag(), hash);
        SpookyHashAppendValue(kEnvironmentTag, hash);
        return hash;
    }
    if (settings.GetAmbientMode() == RenderSettings::kAmbientTrilight)
    {
        SpookyHashAppendValue(GetEnvironmentColorFromGui(), hash);
        SpookyHashAppendValue(GetEnvironmentEquatorColorFromGui(), hash);
        SpookyHashAppendValue(GetEnvironmentGroundColorFromGui(), hash);
        SpookyHashAppendValue(LinearFlag(), hash);
        SpookyHashAppendValue(kEnvironmentTag, hash);
        return hash;
    }
    // Also reached in skybox mode without a material. The colour space is not hashed because
    // GenerateFlat does not look at it.
    const ColorRGBAf sky = GetEnvironmentColorFromGui();
    if (sky.r == 0.0f && sky.g == 0.0f && sky.b == 0.0f)
        return hash;
    SpookyHashAppendValue(sky, hash);
    SpookyHashAppendValue(kEnvironmentTag, hash);
    return hash;
}

void CalculateEnlightenEnvironmentFaceProcessor::operator()(const ImageReference& image, int face) const
{
    const int format = image.GetFormat();
    if (format != kTexFormatRGBA32 && format != kTexFormatRGBAFloat)
        return;
    const float s = GammaToLinearForGI(intensity);
    const bool linear = Texture::GetActiveColorSpace() == 1;
    // Faces lie one after another, four floats a texel: at resolution 8, face 2 starts at float
    // 512. The loops run over the image's own size, so the image must be resolution × resolution
    // to fill just its face.
    float* out = output + size_t(face) * resolution * resolution * 4;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        // Rows are found by the image's stride, so padding at their ends is skipped, while the
        // output is packed without gaps.
        const uint8_t* row = image.GetImageData() + size_t(y) * image.GetRowBytes();
        for (int x = 0; x < image.GetWidth(); ++x, out += 4)
        {
            for (int c = 0; c < 3; ++c)
            {
                if (format == kTexFormatRGBAFloat)
                {
                    float v;
                    std::memcpy(&v, row + 16 * x + 4 * c, 4);
                    // Float texels are already linear in the linear colour space and are converted
                    // only in gamma; byte texels below are converted in both.
                    out[c] = (linear ? v : GammaToLinearForGI(v)) * s;
                }
                else
                {
                    out[c] = GammaToLinearForGI(row[4 * x + c] / 255.0f) * s;
                }
            }
            out[3] = 1.0f;
        }
    }
}

namespace
{
uint8_t ToByte(float v)
{
    // Clamping first keeps the cast in range; adding 0.5 rounds, so 0.5 becomes 128 and 1.6
    // becomes 255.
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

bool GenerateTrilight(int32_t resolution, float* output)
{
    const ColorRGBAf sky = GetEnvironmentColorFromGui();
    const ColorRGBAf equator = GetEnvironmentEquatorColorFromGui();
    const ColorRGBAf ground = GetEnvironmentGroundColorFromGui();
    const ColorRGBAf faces[6] = {equator, equator, sky, ground, equator, equator};
    // The colours already carry the ambient intensity, so the processor gets 1, which the curve
    // maps to 1.
    const CalculateEnlightenEnvironmentFaceProcessor processor {output, resolution, 1.0f};
    // One face's worth of bytes, refilled for each face before the processor reads it.
    dynamic_array<uint8_t> pixels(size_t(resolution) * resolution * 4, 0, kMemTempAlloc);
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t texel[4] = {ToByte(faces[face].r), ToByte(faces[face].g), ToByte(faces[face].b),
                                  ToByte(faces[face].a)};
        for (size_t i = 0; i < pixels.size(); i += 4)
            std::memcpy(&pixels[i], texel, 4);
        const ImageReference image(resolution, resolution, resolution * 4, kTexFormatRGBA32, pixels.data());
        processor(image, face);
    }
    return true;
}

// Works in floats throughout, so a colour scaled above 1 keeps its brightness. Alpha is copied
// without the curve.
void GenerateFlat(int32_t resolution, float* output)
{
    const ColorRGBAf c = GetEnvironmentColorFromGui();
    const float texel[4] = {GammaToLinearForGI(c.r), GammaToLinearForGI(c.g), GammaToLinearForGI(c.b), c.a};
    const size_t count = size_t(6) * resolution * resolution;
    for (size_t i = 0; i < count; ++i)
        std::memcpy(output + 4 * i, texel, sizeof(texel));
}
}  // namespace

bool GenerateSkyboxEnvironment(Ludra::Material& skybox, int32_t resolution, float* output);

bool GenerateEnvironmentData(int32_t resolution, float* output)
{
    // A negative resolution has to stop here, since the size_t casts further on would turn it into
    // a huge count.
    if (output == nullptr || resolution <= 0)
        return false;
    const RenderSettings& settings = GetRenderSettings();
    Ludra::Material* skybox = settings.GetSkyboxMaterial();
    if (settings.GetAmbientMode() == RenderSettings::kAmbientSkybox && skybox != nullptr)
        return GenerateSkyboxEnvironment(*skybox, resolution, output);
    if (settings.GetAmbientMode() == RenderSettings::kAmbientTrilight)
        return GenerateTrilight(resolution, output);
    GenerateFlat(resolution, output);
    return true;
}

const Enlighten::InputLightFalloffTable& GetFalloffTable()
{
    // Built on the first call and never freed, because each converted light keeps its address.
    static const Enlighten::InputLightFalloffTable* table = [] {
        auto* t = new Enlighten::InputLightFalloffTable();
        t->m_Header[0] = t->m_Header[1] = 0;
        for (int i = 2; i <= 14; ++i)
        {
            const float d = Enlighten::InputLightFalloffTable::g_TableSampleIndices[i];
            // The attenuation takes a squared distance, so the sample position is squared first.
            t->m_Values[i] = Light::AttenuateNormalized(d * d);
        }
        return t;
    }();
    return *table;
}

Geo::v128 GetEnlightenLightDirection(const Light& light)
{
    if (light.GetType() == Light::kPoint)
        return Geo::v128 {};
    const Vector3f d = RotatedByLight(light, Vector3f(0.0f, 0.0f, 1.0f));
    return Geo::v128 {d.x, d.y, d.z, 0.0f};
}

bool ConvertToDynamicLight(const Light& light, Enlighten::InputLight& out)
{
    switch (light.GetType())
    {
    case Light::kSpot: out.m_Type = Enlighten::kSpotLight; break;
    case Light::kPoint: out.m_Type = Enlighten::kPointLight; break;
    case Light::kDirectional: out.m_Type = Enlighten::kDirectionalLight; break;
    default: out.m_Type = -1; return false;
    }
    if (light.GetBounceIntensity() == 0.0f)
        return false;
    const Vector3f& p = light.GetWorldPosition();
    out.m_Position = Geo::v128 {p.x, p.y, p.z, 1.0f};
    out.m_Direction = GetEnlightenLightDirection(light);
    const ColorRGBAf& c = light.GetColor();
    // Both factors are applied before the curve, so doubling the intensity of a full red channel
    // gives about 4.59, not 2. Alpha is only scaled.
    const float s = light.GetIntensity() * light.GetBounceIntensity();
    out.m_Colour = Geo::v128 {GammaToLinearForGI(c.r * s), GammaToLinearForGI(c.g * s), GammaToLinearForGI(c.b * s),
                              c.a * s};
    out.m_Reserved = 0.0f;
    out.m_Range = light.GetRange();
    if (light.GetType() == Light::kSpot)
    {
        const float angle = light.GetSpotAngle() * kDegToRad;
        out.m_SpotAngle = angle;
        // The fixed ratio applies to the tangents of the half angles, that is to the cones' radii
        // at one distance, not to the angles: a 60° spot gets an inner angle of about 45.1°.
        out.m_InnerSpotAngle = 2.0f * std::atan(0.71875f * std::tan(angle * 0.5f));
    }
    else
    {
        out.m_SpotAngle = out.m_InnerSpotAngle = 0.0f;
    }
    out.m_FalloffTable = &GetFalloffTable();
    return true;
}
