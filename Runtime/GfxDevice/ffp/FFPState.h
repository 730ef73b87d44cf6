// The fixed-function settings of a draw condensed into one small value: the
// key of the programs generated for passes without a GPU program of their
// own. Records are compared field by field, never hashed; three orderings
// key the maps of whole programs and of their vertex and fragment halves.
#pragma once

#include <cstdint>

class BuiltinShaderParamValues;
struct GfxFogParams;
struct GfxMaterialParams;

namespace ffp
{
enum StateFlags : uint8_t
{
    kFfpLighting = 0x01,
    kFfpSpecular = 0x02,
    kFfpDirectionalOnly = 0x04,
    kFfpConstantColor = 0x08,
    kFfpColorMaterialAmbientDiffuse = 0x10,
    kFfpColorMaterialEmission = 0x20,
    kFfpHasNormals = 0x80
};

inline constexpr int kMaxStages = 4;
inline constexpr int kMaxLights = 8;

struct State
{
    uint32_t colorCombiner[kMaxStages];
    uint32_t alphaCombiner[kMaxStages];
    uint32_t lightKinds;  // 4 bits a light: 0 spot, 1 directional, other point
    uint8_t stageCount;
    uint8_t lightCount;
    uint8_t cubeStages;  // bit per stage
    int8_t fogMode;
    int8_t alphaFunc;
    uint8_t flags;

    int LightKind(int light) const { return int((lightKinds >> (4 * light)) & 15u); }
    bool IsCubeStage(int stage) const { return (cubeStages >> stage) & 1u; }
};

// Strict less-than orderings (first differing field decides; stages below
// the count compare colour then alpha).
struct FullStateCompare
{
    bool operator()(const State& a, const State& b) const;
};
struct VertexStateCompare
{
    bool operator()(const State& a, const State& b) const;
};
struct FragmentStateCompare
{
    bool operator()(const State& a, const State& b) const;
};
// The built-in values the generated programs of both back ends read: with
// lighting, the material's emission, ambient, diffuse, specular and
// shininess and each light's colour at half strength; with fog (mode 1 and
// up), its colour and parameters (density for exp, density / sqrt(ln 2) for
// exp2, and the linear factors -1 / (end - start), end / (end - start),
// zeros when start and end meet).
void SetLightingAndFogValues(BuiltinShaderParamValues& values, bool lighting, const GfxMaterialParams& material,
                             int lightCount, const GfxFogParams& fog);
}  // namespace ffp
