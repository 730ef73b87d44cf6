/*
 * Computes the light reaching a point, either as irradiance for one normal or as L1 coefficients
 * that serve any normal. Both paths take the environment cube first, as a weighted sum over its
 * prepared texels, and then add each input light through LightArriving, which settles type, range,
 * falloff and cone in one place. Environment::Set does the per-texel trigonometry once so that the
 * per-sample loops only multiply and add. The functions keep no state of their own, so several
 * threads can share one Scene as long as nobody changes it.
 */
#include "Platform/Native/Enlighten/Solver.h"

#include <cmath>

namespace Enlighten::solver
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kRGBMRange = 5.0f;

float Dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Face order +X, −X, +Y, −Y, +Z, −Z; s runs along a row, t down the rows.
void TexelDirection(int face, float s, float t, float out[3])
{
    // Each row is a point on the cube's surface, with one coordinate at ±1, and still has to be
    // normalised. The centre of face 0 (s = t = 0) gives (1, 0, 0).
    const float table[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
    const float length = std::sqrt(Dot(table[face], table[face]));
    for (int i = 0; i < 3; ++i)
        out[i] = table[face][i] / length;
}

// What one light sends towards the point: its colour scaled by distance
// and cone, and the unit direction towards the light. False for nothing.
bool LightArriving(const InputLight& light, const float position[3], float colour[3], float toLight[3])
{
    if (!light.m_Enabled)
        return false;
    float scale = 1.0f;
    if (light.m_Type == kDirectionalLight)
    {
        toLight[0] = -light.m_Direction.x, toLight[1] = -light.m_Direction.y, toLight[2] = -light.m_Direction.z;
    }
    else if (light.m_Type == kPointLight || light.m_Type == kSpotLight)
    {
        const float v[3] = {light.m_Position.x - position[0], light.m_Position.y - position[1],
                            light.m_Position.z - position[2]};
        const float distance = std::sqrt(Dot(v, v));
        // Leaving at distance zero also protects the division below, as a light on the point
        // itself has no direction.
        if (light.m_Range <= 0.0f || distance >= light.m_Range || distance <= 0.0f)
            return false;
        for (int i = 0; i < 3; ++i)
            toLight[i] = v[i] / distance;
        const float normalised = distance / light.m_Range;
        // Without a table the curve is 1 / (1 + 25 d²): at half the range that is 1 / 7.25, about
        // 0.14.
        scale = light.m_FalloffTable != nullptr ? light.m_FalloffTable->Evaluate(normalised)
                                                : 1.0f / (1.0f + 25.0f * normalised * normalised);
        if (light.m_Type == kSpotLight)
        {
            const float along = -(toLight[0] * light.m_Direction.x + toLight[1] * light.m_Direction.y +
                                  toLight[2] * light.m_Direction.z);
            const float outer = std::cos(light.m_SpotAngle * 0.5f);
            const float inner = std::cos(light.m_InnerSpotAngle * 0.5f);
            // The angles are full cone angles in radians, so their halves are compared as cosines.
            // With outer 0.5 and inner 0.9, a point at 0.7 gets half the light. When the inner
            // cone is not narrower than the outer one, the edge is hard and nothing is divided by
            // zero.
            const float cone = inner > outer ? (along - outer) / (inner - outer) : (along >= outer ? 1.0f : 0.0f);
            scale *= cone < 0.0f ? 0.0f : (cone > 1.0f ? 1.0f : cone);
        }
    }
    else
    {
        return false;
    }
    colour[0] = light.m_Colour.x * scale, colour[1] = light.m_Colour.y * scale, colour[2] = light.m_Colour.z * scale;
    return scale > 0.0f;
}
}  // namespace

void Environment::Set(const GeoGuid& id, int32_t res, const float* texels)
{
    // Resetting first means that refused input leaves no environment at all, not the previous one.
    Reset();
    if (res <= 0 || texels == nullptr)
        return;
    guid = id;
    resolution = res;
    const size_t count = size_t(6) * res * res;
    directions.resize(3 * count);
    weights.resize(count);
    colours.resize(3 * count);
    size_t i = 0;
    for (int face = 0; face < 6; ++face)
    {
        for (int y = 0; y < res; ++y)
        {
            for (int x = 0; x < res; ++x, ++i)
            {
                const float s = 2.0f * (x + 0.5f) / res - 1.0f;
                const float t = 2.0f * (y + 0.5f) / res - 1.0f;
                TexelDirection(face, s, t, &directions[3 * i]);
                // Texels near a face's edge cover less solid angle than those at its centre. The
                // weight is 1 at the centre and falls towards 3^-1.5, about 0.19, at a corner.
                weights[i] = 1.0f / std::pow(1.0f + s * s + t * t, 1.5f);
                for (int c = 0; c < 3; ++c)
                    colours[3 * i + c] = texels[4 * i + c];
            }
        }
    }
}

void Irradiance(const Scene& scene, const float position[3], const float normal[3], float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    const Environment* environment = scene.environment;
    if (environment != nullptr && environment->Present())
    {
        float sum[3] = {0, 0, 0};
        float total = 0.0f;
        for (size_t i = 0; i < environment->weights.size(); ++i)
        {
            const float facing = Dot(normal, &environment->directions[3 * i]);
            if (facing <= 0.0f)
                continue;
            const float w = facing * environment->weights[i];
            total += w;
            for (int c = 0; c < 3; ++c)
                sum[c] += w * environment->colours[3 * i + c];
        }
        // Dividing by the summed weights makes this an average: an environment of one constant
        // colour returns exactly that colour, whatever its resolution.
        if (total > 0.0f)
        {
            for (int c = 0; c < 3; ++c)
                out[c] = sum[c] / total;
        }
    }
    for (size_t l = 0; l < scene.numLights; ++l)
    {
        float colour[3], toLight[3];
        if (!LightArriving(scene.lights[l], position, colour, toLight))
            continue;
        const float facing = Dot(normal, toLight);
        if (facing <= 0.0f)
            continue;
        for (int c = 0; c < 3; ++c)
            out[c] += colour[c] * facing;
    }
}

void EncodeRGBM(const float rgb[3], uint8_t out[4])
{
    float m = 0.0f;
    for (int c = 0; c < 3; ++c)
        m = rgb[c] > m ? rgb[c] : m;
    m = m / kRGBMRange;
    m = m > 1.0f ? 1.0f : m;
    // Rounding the multiplier up keeps it at or above what the largest channel needs, so the
    // channels stay within 1. For a maximum of 2.5, 127.5 becomes 128 and the channel is stored as
    // 254. Above 5 the multiplier stops at 1 and channels are clipped one by one.
    const float stored = std::ceil(m * 255.0f) / 255.0f;
    for (int c = 0; c < 3; ++c)
    {
        float v = stored > 0.0f ? rgb[c] / (stored * kRGBMRange) : 0.0f;
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        out[c] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
    out[3] = static_cast<uint8_t>(stored * 255.0f + 0.5f);
}

void ProbeL1(const Scene& scene, const float position[3], float out[12])
{
    // Radiance projected on the constant and linear bands, then convolved
    // with the cosine lobe (π and 2π/3) and divided by π.
    const float y0 = 0.282095f, y1 = 0.488603f;
    float r[3][4] = {};
    auto add = [&](const float colour[3], const float d[3], float w) {
        for (int c = 0; c < 3; ++c)
        {
            r[c][0] += w * colour[c] * y0;
            r[c][1] += w * colour[c] * y1 * d[0];
            r[c][2] += w * colour[c] * y1 * d[1];
            r[c][3] += w * colour[c] * y1 * d[2];
        }
    };
    const Environment* environment = scene.environment;
    if (environment != nullptr && environment->Present())
    {
        float total = 0.0f;
        for (float w : environment->weights)
            total += w;
        // Scales the weights to sum to 4π, the whole sphere. A constant environment of 1 then
        // gives a constant coefficient of 4π × 0.282095, about 3.545.
        const float norm = 4.0f * kPi / total;
        for (size_t i = 0; i < environment->weights.size(); ++i)
            add(&environment->colours[3 * i], &environment->directions[3 * i], environment->weights[i] * norm);
    }
    for (size_t l = 0; l < scene.numLights; ++l)
    {
        float colour[3], toLight[3];
        // A light counts as a single direction with weight 1. There is no facing test because a
        // probe has no normal.
        if (LightArriving(scene.lights[l], position, colour, toLight))
            add(colour, toLight, 1.0f);
    }
    for (int c = 0; c < 3; ++c)
    {
        out[4 * c + 0] = r[c][0];
        // The linear bands keep (2π/3) / π = 2/3, while the constant band keeps π / π = 1 and is
        // copied as it is.
        for (int k = 1; k < 4; ++k)
            out[4 * c + k] = r[c][k] * (2.0f / 3.0f);
    }
}
}  // namespace Enlighten::solver

namespace Enlighten
{
const float InputLightFalloffTable::g_TableSampleIndices[kNumSamples] = {
    0.0f,      1 / 15.0f, 2 / 15.0f,  3 / 15.0f,  4 / 15.0f,  5 / 15.0f,  6 / 15.0f,  7 / 15.0f,
    8 / 15.0f, 9 / 15.0f, 10 / 15.0f, 11 / 15.0f, 12 / 15.0f, 13 / 15.0f, 14 / 15.0f, 1.0f};

InputLightFalloffTable::InputLightFalloffTable()
{
    m_Header[0] = m_Header[1] = 1;
    for (int i = 0; i < kNumSamples; ++i)
    {
        const float d = g_TableSampleIndices[i];
        // The curve would still be 1/26 at full range. Forcing the last entry to zero lets the
        // light fade out there without a step.
        m_Values[i] = i + 1 == kNumSamples ? 0.0f : 1.0f / (1.0f + 25.0f * d * d);
    }
}

float InputLightFalloffTable::Evaluate(float normalisedDistance) const
{
    if (normalisedDistance <= 0.0f)
        return m_Values[0];
    // This exit also keeps i + 1 inside the table below. A distance of 0.5 gives 7.5, the mean of
    // entries 7 and 8.
    if (normalisedDistance >= 1.0f)
        return m_Values[kNumSamples - 1];
    const float at = normalisedDistance * (kNumSamples - 1);
    const int i = static_cast<int>(at);
    const float f = at - i;
    return m_Values[i] * (1.0f - f) + m_Values[i + 1] * f;
}
}  // namespace Enlighten
