/*
 * Orders fixed-function records for use as map keys and fills in the values that lit and fogged
 * programs read. The three comparisons let the first differing scalar field decide and go on to
 * the combiner words of the used stages when the scalars tie. They differ in which scalars they
 * read, so two states that vary in a field one of them leaves out are the same key to it.
 */
#include "Runtime/GfxDevice/ffp/FFPState.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// -1, 0, 1 as a is below, equal to or above b.
template <typename T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int OrderStages(const ffp::State& a, const ffp::State& b)
{
    // The comparisons call this once stageCount has tied, so a's count holds for b as well. The
    // cap keeps the index inside the arrays.
    const int count = a.stageCount < ffp::kMaxStages ? a.stageCount : ffp::kMaxStages;
    for (int i = 0; i < count; ++i)
    {
        if (int c = Order(a.colorCombiner[i], b.colorCombiner[i]))
            return c;
        if (int c = Order(a.alphaCombiner[i], b.alphaCombiner[i]))
            return c;
    }
    return 0;
}
}  // namespace

namespace ffp
{
bool FullStateCompare::operator()(const State& a, const State& b) const
{
    for (int c : {Order(a.lightKinds, b.lightKinds), Order(a.cubeStages, b.cubeStages),
                  Order(a.stageCount, b.stageCount), Order(a.lightCount, b.lightCount), Order(a.fogMode, b.fogMode),
                  Order(a.alphaFunc, b.alphaFunc), Order(a.flags, b.flags)})
        if (c != 0)
            return c < 0;
    return OrderStages(a, b) < 0;
}

// alphaFunc is left out, since the GLES vertex text does not depend on it.
bool VertexStateCompare::operator()(const State& a, const State& b) const
{
    for (int c : {Order(a.lightKinds, b.lightKinds), Order(a.cubeStages, b.cubeStages),
                  Order(a.stageCount, b.stageCount), Order(a.lightCount, b.lightCount), Order(a.fogMode, b.fogMode),
                  Order(a.flags, b.flags)})
        if (c != 0)
            return c < 0;
    return OrderStages(a, b) < 0;
}

// Light fields and flags are left out: the GLES fragment text reads none of them, so a lit and an
// unlit state can share one.
bool FragmentStateCompare::operator()(const State& a, const State& b) const
{
    for (int c : {Order(a.cubeStages, b.cubeStages), Order(a.stageCount, b.stageCount), Order(a.fogMode, b.fogMode),
                  Order(a.alphaFunc, b.alphaFunc)})
        if (c != 0)
            return c < 0;
    return OrderStages(a, b) < 0;
}
}  // namespace ffp

void ffp::SetLightingAndFogValues(BuiltinShaderParamValues& values, bool lighting, const GfxMaterialParams& material,
                                  int lightCount, const GfxFogParams& fog)
{
    if (lighting)
    {
        values.SetVectorParam(kShaderVecFFMaterialEmission, material.emissive);
        values.SetVectorParam(kShaderVecFFMaterialEmission + 1, material.ambient);
        values.SetVectorParam(kShaderVecFFMaterialEmission + 2, material.diffuse);
        values.SetVectorParam(kShaderVecFFMaterialEmission + 3, material.specular);
        const float s = material.shininess;
        values.SetVectorParam(kShaderVecFFMaterialEmission + 4, Vector4f(s, s, s, s));
        for (int i = 0; i < lightCount && i < kMaxLights; ++i)
        {
            // The full-strength colour comes from the same values object, so it must be set before
            // this call.
            const Vector4f& c = values.GetVectorParam(kShaderVecLightColor0 + i);
            values.SetVectorParam(kShaderVecFFLightColor0 + i, Vector4f(c.x * 0.5f, c.y * 0.5f, c.z * 0.5f, c.w * 0.5f));
        }
    }
    if (fog.mode >= 1)
    {
        values.SetVectorParam(kShaderVecFFFogColor, Vector4f(fog.color.r, fog.color.g, fog.color.b, fog.color.a));
        float z = 0.0f;
        float w = 0.0f;
        const float range = fog.end - fog.start;
        // Start 10 and end 110 give z = -0.01 and w = 1.1, so depth 60 yields -0.6 + 1.1 = 0.5.
        // The threshold keeps the division away from zero.
        if (fog.mode == 1 && std::fabs(range) > 0.0001f)
        {
            z = -1.0f / range;
            w = fog.end / range;
        }
        // The shader uses exp2, so the exponent needs a factor of 1 / ln 2 = 1.442695. Mode 3
        // squares its product, hence the root of that, 1.2011224, in x.
        const float d = fog.density;
        values.SetVectorParam(kShaderVecFFFogParams, Vector4f(d * 1.2011224f, d * 1.4426950f, z, w));
    }
}
