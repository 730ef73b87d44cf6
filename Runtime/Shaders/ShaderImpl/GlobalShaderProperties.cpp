/*
 * Writes the time and colour-space vectors that shaders read as built-in parameters into the
 * current device's value table. Each update takes the clocks from the installed source, derives
 * the vectors and stores them through WriteGlobal, which uses slot indices resolved by name once
 * and then kept. Without a device an update does nothing.
 */
#include "Runtime/Shaders/ShaderImpl/GlobalShaderProperties.h"

#include <cmath>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"

namespace Vendra
{
namespace
{
// While this is null, updates run on a default-constructed ShaderTimeValues.
ShaderTimeSource gTimeSource = nullptr;
constexpr float kPi = 3.14159265358979f;

// Keeps a frame time within 0.005 to 0.2. The lower bound also keeps the reciprocals finite: a
// delta of 0 becomes 0.005 and its reciprocal 200.
float ClampDelta(float dt)
{
    if (dt < 0.005f)
        return 0.005f;
    return dt > 0.2f ? 0.2f : dt;
}

int GlobalVectorIndex(const char* name)
{
    int index = -1;
    // This may run before any property name has been interned, so the lists are built here before
    // the lookup.
    InitializeBuiltinShaderParamNames();
    return IsVectorBuiltinParam(name, &index) ? index : -1;
}

// The values written every frame, looked up by name once: the built-in
// tables are fixed at build time.
enum GlobalVector
{
    // These values index the names array in GetGlobalVectorIndices, so both must keep the same
    // order; a new entry goes before kGlobalVectorCount.
    kGlobalTime,
    kGlobalSinTime,
    kGlobalCosTime,
    kGlobalPiTime,
    kGlobalDeltaTime,
    kGlobalColorSpaceGrey,
    kGlobalColorSpaceDouble,
    kGlobalColorSpaceLuminance,
    kGlobalLightGammaCorrection,
    kGlobalDielectricSpec,
    kGlobalVectorCount
};

struct GlobalVectorIndices
{
    int index[kGlobalVectorCount];
};

const GlobalVectorIndices& GetGlobalVectorIndices()
{
    static const GlobalVectorIndices indices = [] {
        const char* const names[kGlobalVectorCount] = {
            "_Time", "_SinTime", "_CosTime", "_PiTime", "ludra_DeltaTime", "ludra_ColorSpaceGrey",
            "ludra_ColorSpaceDouble", "ludra_ColorSpaceLuminance", "ludra_LightGammaCorrectionConsts",
            "ludra_ColorSpaceDielectricSpec"};
        GlobalVectorIndices found;
        for (int i = 0; i < kGlobalVectorCount; ++i)
            found.index[i] = GlobalVectorIndex(names[i]);
        return found;
    }();
    return indices;
}

void WriteGlobal(BuiltinShaderParamValues& values, GlobalVector which, const Vector4f& v)
{
    const int index = GetGlobalVectorIndices().index[which];
    // A name missing from the built-in tables has index -1 and is skipped.
    if (index >= 0)
        values.SetVectorParam(index, v);
}
}  // namespace

void SetShaderTimeSource(ShaderTimeSource source)
{
    gTimeSource = source;
}

void UpdateGlobalShaderProperties(float t)
{
    if (!IsGfxDevice())
        return;
    const ShaderTimeValues clocks = gTimeSource != nullptr ? gTimeSource() : ShaderTimeValues();
    // A negative argument asks for the source's own time; zero is a real time and is kept.
    if (t < 0.0f)
        t = float(clocks.time);
    const float dt = ClampDelta(clocks.deltaTime);
    const float sdt = ClampDelta(clocks.smoothDeltaTime);
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    // For t = 10 this stores (0.5, 10, 20, 30).
    WriteGlobal(values, kGlobalTime, Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    WriteGlobal(values, kGlobalSinTime, Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    WriteGlobal(values, kGlobalCosTime, Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Wraps t and its multiples at pi: for t = 4 the first component is about 0.858.
    WriteGlobal(values, kGlobalPiTime,
          Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    WriteGlobal(values, kGlobalDeltaTime, Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));
    const bool linear = Texture::GetActiveColorSpace() == 1;
    // Both branches write the same four vectors, so a change of colour space leaves no value from
    // the other one behind.
    if (linear)
    {
        WriteGlobal(values, kGlobalColorSpaceGrey, Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f));
        WriteGlobal(values, kGlobalColorSpaceDouble, Vector4f(4.5947938f, 4.5947938f, 4.5947938f, 2.0f));
        WriteGlobal(values, kGlobalColorSpaceLuminance, Vector4f(0.03968192f, 0.45802179f, 0.00609654f, 1.0f));
        WriteGlobal(values, kGlobalLightGammaCorrection, Vector4f(0.78539819f, 0.15915494f, 8.0f, 0.79788452f));
    }
    else
    {
        WriteGlobal(values, kGlobalColorSpaceGrey, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
        WriteGlobal(values, kGlobalColorSpaceDouble, Vector4f(2.0f, 2.0f, 2.0f, 2.0f));
        WriteGlobal(values, kGlobalColorSpaceLuminance, Vector4f(0.22f, 0.707f, 0.071f, 0.0f));
        WriteGlobal(values, kGlobalLightGammaCorrection,
              Vector4f(0.57937318f, 0.02177416f, 97.005867f, 0.60024792f));
    }
    // The last component is the remainder to one: about 0.96 in linear space and 0.779 otherwise.
    const float s = linear ? 0.04000205f : 0.22092226f;
    WriteGlobal(values, kGlobalDielectricSpec, Vector4f(s, s, s, 1.0f - s));
}
}  // namespace Vendra
