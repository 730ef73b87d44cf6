// GLSL for the fixed-function emulation on OpenGL ES: a vertex and a
// fragment shader text that do what a fixed-function record says (lights,
// texture-combiner stages, fog, alpha test). Pure functions of the record,
// the language version (300 and above: the OpenGL ES 3 dialect) and whether
// the per-draw matrices live in a uniform block.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/GfxDevice/ffp/FFPState.h"

namespace ffp
{
namespace gles
{
std::string BuildVProgSource(const State& state, int glslVersion, bool transformInUniformBlock);
std::string BuildFShaderSource(const State& state, int glslVersion);
}  // namespace gles

namespace combiner
{
// Which channels a combiner line writes.
enum Channels
{
    kRGBA = 0,
    kRGB = 1,
    kAlpha = 2
};

// The words a combiner line is written with, which differ by language.
struct Dialect
{
    std::string invert;         // "vec4(1.0) - "
    std::string constantColor;  // followed by the stage number
    std::string primaryColor;
    std::string vec4;
    std::string vec3;
};
const Dialect& GLSLDialect();
}  // namespace combiner

// One line of a stage's combination: "        color[.rgb|.a] = ...;\n".
std::string AddTextureCombinerBody(int stage, uint32_t descriptor, combiner::Channels channels);
std::string AddTextureCombinerBody(int stage, uint32_t descriptor, combiner::Channels channels,
                                   const combiner::Dialect& dialect);
}  // namespace ffp
